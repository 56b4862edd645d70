"""Writes a Gno test file that checks solrt's I256 against Python's integers.

Solidity's signed arithmetic is computed here from its definition, with
arbitrary-precision integers: two's complement on 256 bits, checked results
inside [-2^255, 2^255-1], division truncated toward zero, a remainder with
the dividend's sign, an arithmetic right shift (rounding toward negative
infinity), wrapping modulo 2^256 for the unchecked forms. Operands favour the
edges: the minimum and maximum, -1, values around powers of two with either
sign, and the multi-word shapes of the unsigned vectors read as signed.
"""

import random

import u256_vectors

M = 1 << 256
HALF = 1 << 255
MIN, MAX = -HALF, HALF - 1
MASK64 = (1 << 64) - 1

ADD_OVER = "solrt: int256 addition overflow"
SUB_OVER = "solrt: int256 subtraction overflow"
MUL_OVER = "solrt: int256 multiplication overflow"
DIV_OVER = "solrt: int256 division overflow"
DIV_ZERO = "solrt: int256 division by zero"
MOD_ZERO = "solrt: int256 modulo by zero"
NEG_OVER = "solrt: int256 negation overflow"
POW_OVER = "solrt: int256 exponentiation overflow"
BITS_OVER = "solrt: intN overflow"


def signed(v):
    """The two's complement reading of v modulo 2^256."""
    v %= M
    return v - M if v >= HALF else v


def fits(v, bits=256):
    return -(1 << (bits - 1)) <= v < (1 << (bits - 1))


def checked(v, panic):
    return (v, "") if fits(v) else (None, panic)


def wrap_bits(v, bits):
    """v narrowed to a signed integer of the given width (low bits kept)."""
    v %= 1 << bits
    return v - (1 << bits) if v >= 1 << (bits - 1) else v


def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def tmod(a, b):
    r = abs(a) % abs(b)
    return -r if a < 0 else r


def operand(rng):
    kind = rng.randrange(5)
    if kind == 0:
        return rng.choice([0, 1, -1, 2, -2, MIN, MIN + 1, MAX, MAX - 1])
    if kind == 1:
        k = rng.randrange(256)
        return rng.choice([1, -1]) * (1 << k) + rng.randrange(-2, 3)
    if kind == 2:
        return rng.choice([1, -1]) * rng.getrandbits(rng.randrange(1, 256))
    return signed(u256_vectors.operand(rng))


def power(base, exp):
    """base**exp, or None once the magnitude passes 2^256 (the exponent may
    be huge; the loop stops as soon as the result is out of every range)."""
    if base in (0, 1):
        return base if exp else 1
    if base == -1:
        return -1 if exp & 1 else 1
    r = 1
    for _ in range(exp):
        r *= base
        if abs(r) > M:
            return None
    return r


def go_i256(v):
    v %= M
    w = [(v >> (64 * i)) & MASK64 for i in range(4)]
    return "I256{w: [4]uint64{%s}}" % ", ".join("0x%x" % x for x in w)


def go_str(s):
    return '"%s"' % s


def vectors(seed, count):
    rng = random.Random(seed)
    out = []  # (op, a, b, want or None, panic)

    def add(op, a, b, want, panic=""):
        out.append((op, a, b, want, panic))

    for _ in range(count):
        a, b = operand(rng), operand(rng)
        if rng.randrange(3) == 0:
            b = rng.choice([MAX, MIN]) - a + rng.randrange(-2, 3)  # sums at the edges
            b = signed(b)
        add("Add", a, b, *checked(a + b, ADD_OVER))
        add("UncheckedAdd", a, b, signed(a + b))

        a, b = operand(rng), operand(rng)
        if rng.randrange(3) == 0:
            b = signed(a - rng.choice([MAX, MIN]) + rng.randrange(-2, 3))
        add("Sub", a, b, *checked(a - b, SUB_OVER))
        add("UncheckedSub", a, b, signed(a - b))

        la = rng.randrange(1, 256)
        a = rng.choice([1, -1]) * rng.getrandbits(la)
        b = rng.choice([1, -1]) * rng.getrandbits(max(1, 256 - la + rng.randrange(-2, 3)))
        if rng.randrange(4) == 0:
            a, b = operand(rng), operand(rng)
        a, b = signed(a), signed(b)
        add("Mul", a, b, *checked(a * b, MUL_OVER))
        add("UncheckedMul", a, b, signed(a * b))

        a, b = operand(rng), operand(rng)
        if rng.randrange(4) == 0:
            a, b = rng.choice([MIN, MIN + 1, MAX, -1, 0]), rng.choice([-1, 1, 0, MIN, MAX])
        if b == 0:
            add("Div", a, b, None, DIV_ZERO)
            add("UncheckedDiv", a, b, None, DIV_ZERO)
            add("Mod", a, b, None, MOD_ZERO)
        else:
            add("Div", a, b, *checked(tdiv(a, b), DIV_OVER))
            add("UncheckedDiv", a, b, signed(tdiv(a, b)))
            add("Mod", a, b, tmod(a, b))

        a, b = operand(rng), operand(rng)
        add("And", a, b, a & b)
        add("Or", a, b, a | b)
        add("Xor", a, b, a ^ b)
        add("Not", a, 0, ~a)
        add("Neg", a, 0, *checked(-a, NEG_OVER))
        add("UncheckedNeg", a, 0, signed(-a))
        add("Cmp", a, b, (a > b) - (a < b))
        add("Cmp", a, a, 0)
        n = rng.choice([0, 1, 63, 64, 65, 127, 128, 191, 192, 254, 255, 256, 300, rng.randrange(257)])
        add("Lsh", a, n, signed(a << n))
        add("Rsh", a, n, a >> n)
        bits = rng.choice([8, 64, 72, 128, 136, 192, 200, 248, 255, 256, 8 * rng.randrange(9, 33)])
        if rng.randrange(2) == 0:
            # A value right at the width's edges.
            edge = 1 << (bits - 1)
            a = signed(rng.choice([edge, -edge]) + rng.randrange(-2, 3))
        add("CheckBits", a, bits, a if fits(a, bits) else None, "" if fits(a, bits) else BITS_OVER)
        add("WrapBits", a, bits, wrap_bits(a, bits))

    for _ in range(count):
        kind = rng.randrange(4)
        if kind == 0:
            base, exp = rng.choice([0, 1, -1]), rng.choice([0, 1, 2, 3, 255, MASK64])
        else:
            base = rng.choice([1, -1]) * (rng.randrange(2, 1 << 20) if kind == 1 else max(2, abs(operand(rng))))
            base = signed(base)
            if abs(base) < 2:
                base = -2
            top = 0  # the largest exponent whose power stays within 2^256
            while abs(base) ** (top + 1) <= M:
                top += 1
            exp = rng.randrange(0, 6) if kind == 3 else max(0, top + rng.randrange(-2, 3))
        r = power(base, exp)
        if r is None or not fits(r):
            add("Pow", base, exp, None, POW_OVER)
        else:
            add("Pow", base, exp, r)
        add("UncheckedPow", base, exp, signed(pow(base % M, exp, M)))

    strings = [0, 1, -1, MIN, MAX, MIN + 1, -(1 << 64), (1 << 64) - 1, -(10 ** 19), 10 ** 76, -(10 ** 76)]
    while len(strings) < count:
        strings.append(operand(rng))
    return out, strings


def write_test_file(path, seed, count):
    ops, strings = vectors(seed, count)
    out = []
    w = out.append
    w("// Code generated by i256_vectors.py (seed %d, %d per operation); do not edit.\n\n" % (seed, count))
    w("package solrt\n\nimport \"testing\"\n\n")
    w("type i256Vector struct {\n\top    string\n\ta, b  I256\n\twant  I256\n\tpanic string\n}\n\n")
    w("var i256Vectors = []i256Vector{\n")
    for op, a, b, want, panic in ops:
        w("\t{%s, %s, %s, %s, %s},\n" % (go_str(op), go_i256(a), go_i256(b), go_i256(want or 0), go_str(panic)))
    w("}\n\n")
    w("type i256StringVector struct {\n\tv    I256\n\ttext string\n}\n\n")
    w("var i256StringVectors = []i256StringVector{\n")
    for v in strings:
        w("\t{%s, %s},\n" % (go_i256(v), go_str(str(v))))
    w("}\n\n")
    w(RUNNERS)
    with open(path, "w") as f:
        f.write("".join(out))
    return len(ops) + len(strings)


RUNNERS = """func TestI256Vectors(t *testing.T) {
	for i, v := range i256Vectors {
		a, b := v.a, v.b
		n := b.Low64()
		var f func() I256
		switch v.op {
		case "Add":
			f = func() I256 { return a.Add(b) }
		case "UncheckedAdd":
			f = func() I256 { return a.UncheckedAdd(b) }
		case "Sub":
			f = func() I256 { return a.Sub(b) }
		case "UncheckedSub":
			f = func() I256 { return a.UncheckedSub(b) }
		case "Mul":
			f = func() I256 { return a.Mul(b) }
		case "UncheckedMul":
			f = func() I256 { return a.UncheckedMul(b) }
		case "Div":
			f = func() I256 { return a.Div(b) }
		case "UncheckedDiv":
			f = func() I256 { return a.UncheckedDiv(b) }
		case "Mod":
			f = func() I256 { return a.Mod(b) }
		case "And":
			f = func() I256 { return a.And(b) }
		case "Or":
			f = func() I256 { return a.Or(b) }
		case "Xor":
			f = func() I256 { return a.Xor(b) }
		case "Not":
			f = func() I256 { return a.Not() }
		case "Neg":
			f = func() I256 { return a.Neg() }
		case "UncheckedNeg":
			f = func() I256 { return a.UncheckedNeg() }
		case "Cmp":
			f = func() I256 { return I256FromI64(int64(a.Cmp(b))) }
		case "Lsh":
			f = func() I256 { return a.Lsh(n) }
		case "Rsh":
			f = func() I256 { return a.Rsh(n) }
		case "CheckBits":
			f = func() I256 { return a.CheckBits(uint(n)) }
		case "WrapBits":
			f = func() I256 { return a.WrapBits(uint(n)) }
		case "Pow":
			f = func() I256 { return a.Pow(n) }
		case "UncheckedPow":
			f = func() I256 { return a.UncheckedPow(n) }
		default:
			t.Fatalf("unknown operation %q", v.op)
		}
		var got I256
		msg, panicked := panicOf(func() { got = f() })
		switch {
		case panicked && msg != v.panic:
			t.Errorf("%s vector %d: panic %q, want %q", v.op, i, msg, v.panic)
		case !panicked && v.panic != "":
			t.Errorf("%s vector %d: got %s, want panic %q", v.op, i, got.String(), v.panic)
		case !panicked && got != v.want:
			t.Errorf("%s vector %d: got %s, want %s", v.op, i, got.String(), v.want.String())
		}
	}
}

func TestI256VectorsString(t *testing.T) {
	for i, v := range i256StringVectors {
		if got := v.v.String(); got != v.text {
			t.Errorf("String vector %d: got %s, want %s", i, got, v.text)
		}
		if got := I256FromString(v.text); got != v.v {
			t.Errorf("I256FromString vector %d (%s): got %s", i, v.text, got.String())
		}
	}
}
"""
