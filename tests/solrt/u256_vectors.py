"""Writes a Gno test file that checks solrt's U256 against Python's integers.

Operands are drawn from a seeded generator that favours the shapes where
multi-word arithmetic goes wrong: words of all ones, lone top bits, values
just around powers of two and ten, operand sizes whose product or quotient
lands next to 2^256, and dividends built as q*d+r for long divisors. The
expected results are computed here with arbitrary-precision integers, so the
check is independent of the library under test.
"""

import random

M = 1 << 256
MASK64 = (1 << 64) - 1
ADD_OVER = "solrt: uint256 addition overflow"
SUB_UNDER = "solrt: uint256 subtraction underflow"
MUL_OVER = "solrt: uint256 multiplication overflow"
DIV_ZERO = "solrt: uint256 division by zero"
MULDIV_ZERO = "solrt: MulDiv division by zero"
MULDIV_OVER = "solrt: MulDiv result overflows uint256"

SPECIAL_WORDS = [0, 1, 2, 1 << 32, (1 << 32) - 1, 1 << 63, (1 << 63) - 1, MASK64, MASK64 - 1]


def operand(rng, bits=None):
    """One value below 2^256; bits, when given, is its approximate size."""
    if bits is not None:
        bits = max(0, min(256, bits))
        if bits == 0:
            return 0
        return rng.getrandbits(bits) | (1 << (bits - 1))
    kind = rng.randrange(6)
    if kind == 0:
        return operand(rng, rng.randrange(257))
    if kind == 1:
        words = [rng.choice(SPECIAL_WORDS + [rng.getrandbits(64)]) for _ in range(4)]
        return sum(w << (64 * i) for i, w in enumerate(words))
    if kind == 2:
        k = rng.randrange(257)
        return ((1 << k) + rng.randrange(-3, 4)) % M
    if kind == 3:
        k = rng.randrange(78)
        return (10 ** k + rng.randrange(-2, 3)) % M
    if kind == 4:
        return M - 1 - rng.getrandbits(rng.randrange(1, 65))
    return rng.getrandbits(64)


def structured(rng, words):
    """A value whose words all come from SPECIAL_WORDS; such operands reach
    the rare corrections of long division far more often than random ones."""
    return sum(rng.choice(SPECIAL_WORDS) << (64 * i) for i in range(words))


def divisor_pair(rng):
    """A dividend and divisor, often shaped for long-division corner cases."""
    kind = rng.randrange(5)
    if kind == 0:
        return operand(rng), operand(rng)
    if kind == 1:
        return structured(rng, 4), structured(rng, rng.randrange(1, 5))
    d = operand(rng)
    if kind == 2 and d:
        # Dividend = q*d + r, with the divisor's top word normalised or not.
        q = rng.getrandbits(max(1, 256 - d.bit_length()))
        r = rng.randrange(d)
        n = q * d + r
        return (n if n < M else n % M), d
    if kind == 3:
        # Divisor with a full top word and a dividend just above a multiple.
        d = (MASK64 << 192) | rng.getrandbits(192)
        return rng.choice([M - 1, d + rng.getrandbits(64), d - 1, d]), d
    return operand(rng), rng.choice([0, 1, 10, 10 ** 19, MASK64, 1 << 64, M - 1])


def go_u256(v):
    w = [(v >> (64 * i)) & MASK64 for i in range(4)]
    return "U256{w: [4]uint64{%s}}" % ", ".join("0x%x" % x for x in w)


def go_str(s):
    return '"%s"' % s


def vectors(seed, count):
    rng = random.Random(seed)
    binary = []  # (op, a, b, want or None, panic)

    def add(op, a, b, want, panic=""):
        binary.append((op, a, b, want, panic))

    for _ in range(count):
        a, b = operand(rng), operand(rng)
        if rng.randrange(3) == 0:
            b = (M - a + rng.randrange(-2, 3)) % M  # sums around 2^256
        s = a + b
        add("Add", a, b, s if s < M else None, "" if s < M else ADD_OVER)
        add("UncheckedAdd", a, b, s % M)

        a, b = operand(rng), operand(rng)
        if rng.randrange(3) == 0:
            b = (a + rng.randrange(-2, 3)) % M  # differences around zero
        d = a - b
        add("Sub", a, b, d if d >= 0 else None, "" if d >= 0 else SUB_UNDER)
        add("UncheckedSub", a, b, d % M)

        la = rng.randrange(257)
        a = operand(rng, la)
        b = operand(rng, 256 - la + rng.randrange(-2, 3)) if rng.randrange(4) else operand(rng)
        p = a * b
        add("Mul", a, b, p if p < M else None, "" if p < M else MUL_OVER)
        add("UncheckedMul", a, b, p % M)

        a, b = divisor_pair(rng)
        add("Div", a, b, a // b if b else None, "" if b else DIV_ZERO)
        a, b = divisor_pair(rng)
        add("Mod", a, b, a % b if b else None, "" if b else DIV_ZERO)

        a, b = operand(rng), operand(rng)
        add("And", a, b, a & b)
        add("Or", a, b, a | b)
        add("Xor", a, b, a ^ b)
        add("Not", a, 0, (M - 1) ^ a)
        n = rng.choice([0, 1, 63, 64, 65, 127, 128, 191, 192, 255, 256, 300, rng.randrange(257)])
        add("Lsh", a, n, (a << n) % M)
        add("Rsh", a, n, a >> n)
        bits = rng.choice([1, 8, 64, 96, 128, 160, 255, 256, rng.randrange(1, 257)])
        add("Trunc", a, bits, a % (1 << bits))
        e = rng.choice([0, 1, 2, 3, 255, 256, rng.randrange(0, 1000)])
        add("UncheckedPow", a, e, pow(a, e, M))

    pows = []  # (base, exp, want or None, panic)
    for _ in range(count):
        kind = rng.randrange(4)
        if kind == 0:
            base, exp = rng.choice([0, 1]), rng.choice([0, 1, 2, 255, MASK64])
        else:
            base = rng.randrange(2, 1 << 20) if kind == 1 else max(2, operand(rng))
            top = 0  # the largest exponent that still fits
            while base ** (top + 1) < M:
                top += 1
            exp = rng.randrange(0, 6) if kind == 3 else max(0, top + rng.randrange(-2, 3))
        r = base ** exp
        pows.append((base, exp, r if r < M else None, "" if r < M else MUL_OVER))

    muldivs = []  # (x, y, denom, want or None, panic)
    for _ in range(count):
        x, y = operand(rng), operand(rng)
        kind = rng.randrange(9)
        if kind == 8:
            x, y = structured(rng, 4), structured(rng, 4)
        p = x * y
        if kind < 2:
            d = operand(rng)
        elif kind < 4 and p >> 256:
            # Quotient right around 2^256.
            d = (p >> 256) + rng.randrange(0, 3)
        elif kind < 6:
            d = operand(rng, max(1, p.bit_length() - 256 + rng.randrange(-2, 3)))
        elif kind < 7:
            d = rng.choice([1, M - 1, x or 1, y or 1])
        elif kind < 8:
            d = rng.choice([0, 1])
        else:
            d = structured(rng, rng.randrange(1, 5))
        d %= M
        if d == 0:
            muldivs.append((x, y, d, None, MULDIV_ZERO))
        else:
            q = p // d
            muldivs.append((x, y, d, q if q < M else None, "" if q < M else MULDIV_OVER))

    strings = [0, 1, 9, 10, M - 1, MASK64, 1 << 64, 10 ** 19 - 1, 10 ** 19, 10 ** 38, 10 ** 77]
    while len(strings) < count:
        strings.append(operand(rng))
    return binary, pows, muldivs, strings


def write_test_file(path, seed, count):
    binary, pows, muldivs, strings = vectors(seed, count)
    out = []
    w = out.append
    w("// Code generated by u256_vectors.py (seed %d, %d per operation); do not edit.\n\n" % (seed, count))
    w("package solrt\n\nimport \"testing\"\n\n")
    w("type binVector struct {\n\top    string\n\ta, b  U256\n\twant  U256\n\tpanic string\n}\n\n")
    w("var binVectors = []binVector{\n")
    for op, a, b, want, panic in binary:
        w("\t{%s, %s, %s, %s, %s},\n" % (go_str(op), go_u256(a), go_u256(b), go_u256(want or 0), go_str(panic)))
    w("}\n\n")
    w("type powVector struct {\n\tbase  U256\n\texp   uint64\n\twant  U256\n\tpanic string\n}\n\n")
    w("var powVectors = []powVector{\n")
    for base, exp, want, panic in pows:
        w("\t{%s, %d, %s, %s},\n" % (go_u256(base), exp, go_u256(want or 0), go_str(panic)))
    w("}\n\n")
    w("type mulDivVector struct {\n\tx, y, denom U256\n\twant        U256\n\tpanic       string\n}\n\n")
    w("var mulDivVectors = []mulDivVector{\n")
    for x, y, d, want, panic in muldivs:
        w("\t{%s, %s, %s, %s, %s},\n" % (go_u256(x), go_u256(y), go_u256(d), go_u256(want or 0), go_str(panic)))
    w("}\n\n")
    w("type stringVector struct {\n\tv    U256\n\ttext string\n}\n\n")
    w("var stringVectors = []stringVector{\n")
    for v in strings:
        w("\t{%s, %s},\n" % (go_u256(v), go_str(str(v))))
    w("}\n\n")
    w(RUNNERS)
    with open(path, "w") as f:
        f.write("".join(out))
    return len(binary) + len(pows) + len(muldivs) + len(strings)


RUNNERS = """func checkVector(t *testing.T, what string, i int, want U256, wantPanic string, f func() U256) {
	var got U256
	msg, panicked := panicOf(func() { got = f() })
	switch {
	case panicked && msg != wantPanic:
		t.Errorf("%s vector %d: panic %q, want %q", what, i, msg, wantPanic)
	case !panicked && wantPanic != "":
		t.Errorf("%s vector %d: got %s, want panic %q", what, i, got.String(), wantPanic)
	case !panicked && got != want:
		t.Errorf("%s vector %d: got words %v, want %v", what, i, got.w, want.w)
	}
}

func TestVectorsBinary(t *testing.T) {
	for i, v := range binVectors {
		a, b := v.a, v.b
		var f func() U256
		switch v.op {
		case "Add":
			f = func() U256 { return a.Add(b) }
		case "UncheckedAdd":
			f = func() U256 { return a.UncheckedAdd(b) }
		case "Sub":
			f = func() U256 { return a.Sub(b) }
		case "UncheckedSub":
			f = func() U256 { return a.UncheckedSub(b) }
		case "Mul":
			f = func() U256 { return a.Mul(b) }
		case "UncheckedMul":
			f = func() U256 { return a.UncheckedMul(b) }
		case "Div":
			f = func() U256 { return a.Div(b) }
		case "Mod":
			f = func() U256 { return a.Mod(b) }
		case "And":
			f = func() U256 { return a.And(b) }
		case "Or":
			f = func() U256 { return a.Or(b) }
		case "Xor":
			f = func() U256 { return a.Xor(b) }
		case "Not":
			f = func() U256 { return a.Not() }
		case "Lsh":
			f = func() U256 { return a.Lsh(b.Uint64()) }
		case "Rsh":
			f = func() U256 { return a.Rsh(b.Uint64()) }
		case "Trunc":
			f = func() U256 { return a.Trunc(uint(b.Uint64())) }
		case "UncheckedPow":
			f = func() U256 { return a.UncheckedPow(b.Uint64()) }
		default:
			t.Fatalf("unknown operation %q", v.op)
		}
		checkVector(t, v.op, i, v.want, v.panic, f)
	}
}

func TestVectorsPow(t *testing.T) {
	for i, v := range powVectors {
		base, exp := v.base, v.exp
		checkVector(t, "Pow", i, v.want, v.panic, func() U256 { return base.Pow(exp) })
	}
}

func TestVectorsMulDiv(t *testing.T) {
	for i, v := range mulDivVectors {
		x, y, d := v.x, v.y, v.denom
		checkVector(t, "MulDiv", i, v.want, v.panic, func() U256 { return MulDiv(x, y, d) })
	}
}

func TestVectorsString(t *testing.T) {
	for i, v := range stringVectors {
		if got := v.v.String(); got != v.text {
			t.Errorf("String vector %d: got %s, want %s", i, got, v.text)
		}
		if got := U256FromString(v.text); got != v.v {
			t.Errorf("U256FromString vector %d (%s): got words %v", i, v.text, got.w)
		}
	}
}
"""
