package solrt

// I256 is a signed 256-bit integer in two's complement with Solidity's
// checked semantics; it also holds the narrower signed widths above 64 bits
// (int72 to int248), whose values stay sign-extended to 256 bits. It is a
// value type: methods never change the receiver. The words are little endian
// (w[0] is the least significant) and the zero value is 0.
type I256 struct {
	w [4]uint64
}

// I256Zero returns 0.
func I256Zero() I256 {
	return I256{}
}

// I256FromI64 returns v as an I256.
func I256FromI64(v int64) I256 {
	s := uint64(v >> 63)
	return I256{w: [4]uint64{uint64(v), s, s, s}}
}

// I256FromU64 returns v as an I256.
func I256FromU64(v uint64) I256 {
	return I256{w: [4]uint64{v, 0, 0, 0}}
}

// I256FromU256 returns the I256 with the same 256 bits as u: Solidity's
// int256(uint256) conversion, which reads a value of 2^255 or more as
// negative.
func I256FromU256(u U256) I256 {
	return I256{w: u.w}
}

// I256FromString parses a decimal number with an optional leading "-".
// Underscores are skipped; a value outside [-2^255, 2^255-1] panics.
func I256FromString(s string) I256 {
	neg := len(s) > 0 && s[0] == '-'
	if neg {
		s = s[1:]
	}
	m := U256FromString(s)
	if m.w[3]>>63 != 0 && !(neg && m.w[3] == 1<<63 && m.w[2]|m.w[1]|m.w[0] == 0) {
		panic("solrt: I256 literal out of range")
	}
	x := I256{w: m.w}
	if neg {
		return x.UncheckedNeg()
	}
	return x
}

// AsU256 returns the U256 with the same 256 bits as x: Solidity's
// uint256(int256) conversion (-1 becomes 2^256-1).
func (x I256) AsU256() U256 {
	return U256{w: x.w}
}

// IsNeg reports whether x < 0.
func (x I256) IsNeg() bool {
	return x.w[3]>>63 != 0
}

// IsZero reports whether x is 0.
func (x I256) IsZero() bool {
	return x.w[0]|x.w[1]|x.w[2]|x.w[3] == 0
}

// Cmp returns -1, 0 or +1 as x is smaller than, equal to or larger than y.
func (x I256) Cmp(y I256) int {
	// Flipping the sign bits maps two's complement order onto unsigned order.
	a, b := x.w[3]^(1<<63), y.w[3]^(1<<63)
	if a != b {
		if a < b {
			return -1
		}
		return 1
	}
	for i := 2; i >= 0; i-- {
		if x.w[i] < y.w[i] {
			return -1
		}
		if x.w[i] > y.w[i] {
			return 1
		}
	}
	return 0
}

// Eq reports whether x == y.
func (x I256) Eq(y I256) bool { return x.w == y.w }

// Neq reports whether x != y.
func (x I256) Neq(y I256) bool { return x.w != y.w }

// Lt reports whether x < y.
func (x I256) Lt(y I256) bool { return x.Cmp(y) < 0 }

// Lte reports whether x <= y.
func (x I256) Lte(y I256) bool { return x.Cmp(y) <= 0 }

// Gt reports whether x > y.
func (x I256) Gt(y I256) bool { return x.Cmp(y) > 0 }

// Gte reports whether x >= y.
func (x I256) Gte(y I256) bool { return x.Cmp(y) >= 0 }

// Low64 returns the low 64 bits of x. Solidity's narrowing to int64 or
// smaller keeps the low bits; int64(x.Low64()) is that value.
func (x I256) Low64() uint64 {
	return x.w[0]
}

// fitsBits reports whether x lies in [-2^(bits-1), 2^(bits-1)-1], that is
// whether every bit from bits-1 upwards equals the sign bit.
func (x I256) fitsBits(bits uint) bool {
	if bits == 0 || bits >= 256 {
		return true
	}
	return x.WrapBits(bits).w == x.w
}

// CheckBits returns x when it fits in a signed integer of the given width
// (int72, int128, ...) and panics otherwise. Widths of 0 or of 256 and more
// accept every value.
func (x I256) CheckBits(bits uint) I256 {
	if !x.fitsBits(bits) {
		panic("solrt: intN overflow")
	}
	return x
}

// WrapBits keeps the low bits of x and extends bit bits-1 as the sign:
// Solidity's explicit narrowing (int128(x)) and its wrapping arithmetic at
// a width below 256. Widths of 0 or of 256 and more keep x whole.
func (x I256) WrapBits(bits uint) I256 {
	if bits == 0 || bits >= 256 {
		return x
	}
	i := bits / 64
	off := bits % 64
	r := x
	var fill uint64
	if off == 0 {
		if r.w[i-1]>>63 != 0 {
			fill = ^uint64(0)
		}
	} else {
		// Shift the width's top bit to the word's top, then back
		// arithmetically, which copies it into the bits above.
		r.w[i] = uint64(int64(r.w[i]<<(64-off)) >> (64 - off))
		fill = uint64(int64(r.w[i]) >> 63)
		i++
	}
	for ; i < 4; i++ {
		r.w[i] = fill
	}
	return r
}

// abs returns |x| as a U256; the magnitude of -2^255 is 2^255, which fits.
func (x I256) abs() U256 {
	if x.IsNeg() {
		return x.UncheckedNeg().AsU256()
	}
	return x.AsU256()
}

// signedFromMagnitude returns m with the given sign, panicking with msg when
// the value is outside the int256 range.
func signedFromMagnitude(m U256, neg bool, msg string) I256 {
	if m.w[3]>>63 != 0 {
		if !(neg && m.w[3] == 1<<63 && m.w[2]|m.w[1]|m.w[0] == 0) {
			panic(msg)
		}
	}
	x := I256{w: m.w}
	if neg {
		return x.UncheckedNeg()
	}
	return x
}

// Add returns x+y, panicking when the sum leaves the int256 range.
func (x I256) Add(y I256) I256 {
	var r I256
	var c uint64
	r.w[0], c = add64(x.w[0], y.w[0], 0)
	r.w[1], c = add64(x.w[1], y.w[1], c)
	r.w[2], c = add64(x.w[2], y.w[2], c)
	r.w[3], _ = add64(x.w[3], y.w[3], c)
	// Overflow happens exactly when both operands have one sign and the
	// sum the other.
	if (^(x.w[3]^y.w[3])&(x.w[3]^r.w[3]))>>63 != 0 {
		panic("solrt: int256 addition overflow")
	}
	return r
}

// Sub returns x-y, panicking when the difference leaves the int256 range.
func (x I256) Sub(y I256) I256 {
	var r I256
	var b uint64
	r.w[0], b = sub64(x.w[0], y.w[0], 0)
	r.w[1], b = sub64(x.w[1], y.w[1], b)
	r.w[2], b = sub64(x.w[2], y.w[2], b)
	r.w[3], _ = sub64(x.w[3], y.w[3], b)
	// Overflow happens exactly when the operands differ in sign and the
	// difference does not have the sign of x.
	if ((x.w[3]^y.w[3])&(x.w[3]^r.w[3]))>>63 != 0 {
		panic("solrt: int256 subtraction overflow")
	}
	return r
}

// Mul returns x*y, panicking when the product leaves the int256 range.
func (x I256) Mul(y I256) I256 {
	p := mul256(x.abs(), y.abs())
	if p[4]|p[5]|p[6]|p[7] != 0 {
		panic("solrt: int256 multiplication overflow")
	}
	m := U256{w: [4]uint64{p[0], p[1], p[2], p[3]}}
	neg := x.IsNeg() != y.IsNeg() && !m.IsZero()
	return signedFromMagnitude(m, neg, "solrt: int256 multiplication overflow")
}

// Div returns x/y rounded toward zero, panicking when y is zero and for
// -2^255 / -1, whose quotient 2^255 does not fit.
func (x I256) Div(y I256) I256 {
	if y.IsZero() {
		panic("solrt: int256 division by zero")
	}
	q, _ := divMod256(x.abs(), y.abs())
	return signedFromMagnitude(q, x.IsNeg() != y.IsNeg() && !q.IsZero(),
		"solrt: int256 division overflow")
}

// Mod returns the remainder of x/y, which has the sign of x (or is 0),
// panicking when y is zero.
func (x I256) Mod(y I256) I256 {
	if y.IsZero() {
		panic("solrt: int256 modulo by zero")
	}
	_, r := divMod256(x.abs(), y.abs())
	if x.IsNeg() {
		return I256{w: r.w}.UncheckedNeg()
	}
	return I256{w: r.w}
}

// Neg returns -x, panicking for -2^255, whose negation does not fit.
func (x I256) Neg() I256 {
	if x.w[3] == 1<<63 && x.w[2]|x.w[1]|x.w[0] == 0 {
		panic("solrt: int256 negation overflow")
	}
	return x.UncheckedNeg()
}

// Pow returns x to the power exp, panicking when the result leaves the
// int256 range. Any base to the power 0 is 1.
func (x I256) Pow(exp uint64) I256 {
	const msg = "solrt: int256 exponentiation overflow"
	neg := x.IsNeg() && exp&1 == 1
	result := U256FromU64(1)
	base := x.abs()
	for exp != 0 {
		if exp&1 == 1 {
			result = mulOrPanic(result, base, msg)
		}
		exp >>= 1
		// No square after the last bit: it could overflow needlessly.
		if exp != 0 {
			base = mulOrPanic(base, base, msg)
		}
	}
	return signedFromMagnitude(result, neg, msg)
}

// mulOrPanic returns a*b, panicking with msg when it needs more than 256 bits.
func mulOrPanic(a, b U256, msg string) U256 {
	p := mul256(a, b)
	if p[4]|p[5]|p[6]|p[7] != 0 {
		panic(msg)
	}
	return U256{w: [4]uint64{p[0], p[1], p[2], p[3]}}
}

// UncheckedAdd returns x+y modulo 2^256.
func (x I256) UncheckedAdd(y I256) I256 {
	s, _ := add256(x.AsU256(), y.AsU256())
	return I256{w: s.w}
}

// UncheckedSub returns x-y modulo 2^256.
func (x I256) UncheckedSub(y I256) I256 {
	d, _ := sub256(x.AsU256(), y.AsU256())
	return I256{w: d.w}
}

// UncheckedMul returns x*y modulo 2^256 (two's complement multiplication is
// the unsigned one on the same bits).
func (x I256) UncheckedMul(y I256) I256 {
	return I256{w: x.AsU256().UncheckedMul(y.AsU256()).w}
}

// UncheckedDiv returns x/y rounded toward zero, with -2^255 / -1 wrapping to
// -2^255 as in an unchecked block; a zero divisor still panics.
func (x I256) UncheckedDiv(y I256) I256 {
	if y.IsZero() {
		panic("solrt: int256 division by zero")
	}
	q, _ := divMod256(x.abs(), y.abs())
	r := I256{w: q.w}
	if x.IsNeg() != y.IsNeg() {
		return r.UncheckedNeg()
	}
	return r
}

// UncheckedNeg returns -x modulo 2^256 (-(-2^255) is -2^255).
func (x I256) UncheckedNeg() I256 {
	// Two's complement: the words below the lowest non-zero one stay 0,
	// that word is negated, the words above it are complemented.
	var r I256
	i := 0
	for i < 4 && x.w[i] == 0 {
		i++
	}
	if i == 4 {
		return r
	}
	r.w[i] = ^x.w[i] + 1
	for i++; i < 4; i++ {
		r.w[i] = ^x.w[i]
	}
	return r
}

// UncheckedPow returns x to the power exp modulo 2^256.
func (x I256) UncheckedPow(exp uint64) I256 {
	return I256{w: x.AsU256().UncheckedPow(exp).w}
}

// And returns the bitwise and of x and y.
func (x I256) And(y I256) I256 { return I256{w: x.AsU256().And(y.AsU256()).w} }

// Or returns the bitwise or of x and y.
func (x I256) Or(y I256) I256 { return I256{w: x.AsU256().Or(y.AsU256()).w} }

// Xor returns the bitwise exclusive or of x and y.
func (x I256) Xor(y I256) I256 { return I256{w: x.AsU256().Xor(y.AsU256()).w} }

// Not returns the bitwise complement of x (-x-1).
func (x I256) Not() I256 { return I256{w: x.AsU256().Not().w} }

// Lsh returns x shifted left by n bits modulo 2^256; Solidity does not check
// a left shift for overflow.
func (x I256) Lsh(n uint64) I256 {
	return I256{w: x.AsU256().Lsh(n).w}
}

// Rsh returns x shifted right by n bits, arithmetically: the result rounds
// toward negative infinity, so a negative value shifted by 255 or more gives
// -1, as Solidity's >> on signed integers does.
func (x I256) Rsh(n uint64) I256 {
	if !x.IsNeg() {
		return I256{w: x.AsU256().Rsh(n).w}
	}
	// ~(~x >> n): the complement is non-negative and shifts in zeros.
	return I256{w: x.AsU256().Not().Rsh(n).Not().w}
}

// String returns the decimal text of x, with a leading "-" when negative.
func (x I256) String() string {
	if x.IsNeg() {
		return "-" + x.abs().String()
	}
	return x.AsU256().String()
}
