package solrt

// U256 is an unsigned 256-bit integer with Solidity's checked semantics. It
// is a value type: methods never change the receiver. The words are little
// endian (w[0] is the least significant) and the zero value is 0.
type U256 struct {
	w [4]uint64
}

// U256Zero returns 0.
func U256Zero() U256 {
	return U256{}
}

// U256FromU64 returns v as a U256.
func U256FromU64(v uint64) U256 {
	return U256{w: [4]uint64{v, 0, 0, 0}}
}

// U256FromString parses a non-negative decimal number. Underscores are
// skipped, as Solidity allows them between digits; signs, hexadecimal and
// spaces are rejected, and a value of 2^256 or more panics with the overflow
// message of the step at which it leaves the range.
func U256FromString(s string) U256 {
	if len(s) == 0 {
		panic("solrt: empty U256 string")
	}
	ten := U256FromU64(10)
	var r U256
	for i := 0; i < len(s); i++ {
		c := s[i]
		if c == '_' {
			continue
		}
		if c < '0' || c > '9' {
			panic("solrt: invalid U256 digit")
		}
		r = r.Mul(ten).Add(U256FromU64(uint64(c - '0')))
	}
	return r
}

// IsZero reports whether u is 0.
func (u U256) IsZero() bool {
	return u.w[0]|u.w[1]|u.w[2]|u.w[3] == 0
}

// Cmp returns -1, 0 or +1 as u is smaller than, equal to or larger than v.
func (u U256) Cmp(v U256) int {
	for i := 3; i >= 0; i-- {
		if u.w[i] < v.w[i] {
			return -1
		}
		if u.w[i] > v.w[i] {
			return 1
		}
	}
	return 0
}

// Eq reports whether u == v.
func (u U256) Eq(v U256) bool { return u.Cmp(v) == 0 }

// Neq reports whether u != v.
func (u U256) Neq(v U256) bool { return u.Cmp(v) != 0 }

// Lt reports whether u < v.
func (u U256) Lt(v U256) bool { return u.Cmp(v) < 0 }

// Lte reports whether u <= v.
func (u U256) Lte(v U256) bool { return u.Cmp(v) <= 0 }

// Gt reports whether u > v.
func (u U256) Gt(v U256) bool { return u.Cmp(v) > 0 }

// Gte reports whether u >= v.
func (u U256) Gte(v U256) bool { return u.Cmp(v) >= 0 }

// Uint64 returns u as a uint64, panicking when it does not fit.
func (u U256) Uint64() uint64 {
	if u.w[1]|u.w[2]|u.w[3] != 0 {
		panic("solrt: U256 overflows uint64")
	}
	return u.w[0]
}

// CheckBits returns u when it fits in an unsigned integer of the given width
// (uint96, uint160, ...) and panics otherwise. Widths of 0 or of 256 and
// more accept every value.
func (u U256) CheckBits(bits uint) U256 {
	if bits == 0 || bits >= 256 {
		return u
	}
	i := bits / 64
	if off := bits % 64; off != 0 {
		if u.w[i]>>off != 0 {
			panic("solrt: uintN overflow")
		}
		i++
	}
	for ; i < 4; i++ {
		if u.w[i] != 0 {
			panic("solrt: uintN overflow")
		}
	}
	return u
}

// Add returns u+v, panicking on overflow.
func (u U256) Add(v U256) U256 {
	s, carry := add256(u, v)
	if carry != 0 {
		panic("solrt: uint256 addition overflow")
	}
	return s
}

// Sub returns u-v, panicking when v is larger than u.
func (u U256) Sub(v U256) U256 {
	d, borrow := sub256(u, v)
	if borrow != 0 {
		panic("solrt: uint256 subtraction underflow")
	}
	return d
}

// Mul returns u*v, panicking when the product needs more than 256 bits.
func (u U256) Mul(v U256) U256 {
	p := mul256(u, v)
	if p[4]|p[5]|p[6]|p[7] != 0 {
		panic("solrt: uint256 multiplication overflow")
	}
	return U256{w: [4]uint64{p[0], p[1], p[2], p[3]}}
}

// Div returns u/v rounded down, panicking when v is zero.
func (u U256) Div(v U256) U256 {
	q, _ := divMod256(u, v)
	return q
}

// Mod returns u%v, panicking when v is zero.
func (u U256) Mod(v U256) U256 {
	_, r := divMod256(u, v)
	return r
}

// UncheckedAdd returns u+v modulo 2^256.
func (u U256) UncheckedAdd(v U256) U256 {
	s, _ := add256(u, v)
	return s
}

// UncheckedSub returns u-v modulo 2^256.
func (u U256) UncheckedSub(v U256) U256 {
	d, _ := sub256(u, v)
	return d
}

// UncheckedMul returns u*v modulo 2^256.
func (u U256) UncheckedMul(v U256) U256 {
	p := mul256(u, v)
	return U256{w: [4]uint64{p[0], p[1], p[2], p[3]}}
}

// Pow returns u to the power exp, panicking when any step overflows (which
// happens exactly when the result needs more than 256 bits). Any base to the
// power 0 is 1.
func (u U256) Pow(exp uint64) U256 {
	result := U256FromU64(1)
	base := u
	for exp != 0 {
		if exp&1 == 1 {
			result = result.Mul(base)
		}
		exp >>= 1
		// No square after the last bit: it could overflow needlessly.
		if exp != 0 {
			base = base.Mul(base)
		}
	}
	return result
}

// String returns the decimal text of u without leading zeros.
func (u U256) String() string {
	if u.IsZero() {
		return "0"
	}
	ten := U256FromU64(10)
	var digits [78]byte
	n := len(digits)
	for !u.IsZero() {
		q, r := divMod256(u, ten)
		n--
		digits[n] = byte('0' + r.w[0])
		u = q
	}
	return string(digits[n:])
}

// MulDiv returns floor(x*y/denom) with a 512-bit intermediate product, so it
// succeeds whenever the quotient itself fits in 256 bits.
func MulDiv(x, y, denom U256) U256 {
	if denom.IsZero() {
		panic("solrt: MulDiv division by zero")
	}
	q, _ := divMod512(mul256(x, y), denom)
	if q[4]|q[5]|q[6]|q[7] != 0 {
		panic("solrt: MulDiv result overflows uint256")
	}
	return U256{w: [4]uint64{q[0], q[1], q[2], q[3]}}
}

// add64 returns x+y+carry and the carry out (0 or 1); carry must be 0 or 1.
func add64(x, y, carry uint64) (sum, carryOut uint64) {
	sum = x + y + carry
	carryOut = ((x & y) | ((x | y) &^ sum)) >> 63
	return
}

// sub64 returns x-y-borrow and the borrow out (0 or 1); borrow must be 0 or 1.
func sub64(x, y, borrow uint64) (diff, borrowOut uint64) {
	diff = x - y - borrow
	borrowOut = ((^x & y) | (^(x ^ y) & diff)) >> 63
	return
}

// mul64 returns the 128-bit product of x and y as its high and low words,
// built from 32-bit halves.
func mul64(x, y uint64) (hi, lo uint64) {
	const mask32 = 1<<32 - 1
	x0 := x & mask32
	x1 := x >> 32
	y0 := y & mask32
	y1 := y >> 32
	w0 := x0 * y0
	t := x1*y0 + w0>>32
	w1 := t & mask32
	w2 := t >> 32
	w1 += x0 * y1
	hi = x1*y1 + w2 + w1>>32
	lo = x * y
	return
}

// add256 returns a+b modulo 2^256 and the carry out of the top word.
func add256(a, b U256) (U256, uint64) {
	var r U256
	var c uint64
	r.w[0], c = add64(a.w[0], b.w[0], 0)
	r.w[1], c = add64(a.w[1], b.w[1], c)
	r.w[2], c = add64(a.w[2], b.w[2], c)
	r.w[3], c = add64(a.w[3], b.w[3], c)
	return r, c
}

// sub256 returns a-b modulo 2^256 and the borrow out of the top word.
func sub256(a, b U256) (U256, uint64) {
	var r U256
	var c uint64
	r.w[0], c = sub64(a.w[0], b.w[0], 0)
	r.w[1], c = sub64(a.w[1], b.w[1], c)
	r.w[2], c = sub64(a.w[2], b.w[2], c)
	r.w[3], c = sub64(a.w[3], b.w[3], c)
	return r, c
}

// mul256 returns the full 512-bit product of a and b as eight little-endian
// words (schoolbook multiplication over 64-bit words).
func mul256(a, b U256) [8]uint64 {
	var r [8]uint64
	for i := 0; i < 4; i++ {
		if a.w[i] == 0 {
			continue
		}
		var carry uint64
		for j := 0; j < 4; j++ {
			hi, lo := mul64(a.w[i], b.w[j])
			var c uint64
			lo, c = add64(lo, r[i+j], 0)
			hi += c
			lo, c = add64(lo, carry, 0)
			hi += c
			r[i+j] = lo
			carry = hi
		}
		r[i+4] = carry
	}
	return r
}

// divMod256 returns the quotient and remainder of a by b by restoring binary
// long division, one bit per step.
func divMod256(a, b U256) (U256, U256) {
	if b.IsZero() {
		panic("solrt: uint256 division by zero")
	}
	switch a.Cmp(b) {
	case -1:
		return U256{}, a
	case 0:
		return U256FromU64(1), U256{}
	}
	var q, r U256
	for i := 255; i >= 0; i-- {
		r = r.shl1()
		r.w[0] |= a.bit(uint(i))
		if r.Cmp(b) >= 0 {
			r, _ = sub256(r, b)
			q = q.setBit(uint(i))
		}
	}
	return q, r
}

// divMod512 divides the eight-word number n by d, one bit per step. The
// partial remainder can reach 2^256 or more, so the bit shifted out of the
// top word is kept and forces the subtraction, which then wraps correctly.
func divMod512(n [8]uint64, d U256) ([8]uint64, U256) {
	if d.IsZero() {
		panic("solrt: division by zero")
	}
	var q [8]uint64
	var r U256
	for i := 511; i >= 0; i-- {
		top := r.w[3] >> 63
		r = r.shl1()
		r.w[0] |= (n[i/64] >> uint(i%64)) & 1
		if top == 1 || r.Cmp(d) >= 0 {
			r, _ = sub256(r, d)
			q[i/64] |= 1 << uint(i%64)
		}
	}
	return q, r
}

// shl1 returns u shifted left by one bit, dropping the top bit.
func (u U256) shl1() U256 {
	return U256{w: [4]uint64{
		u.w[0] << 1,
		u.w[1]<<1 | u.w[0]>>63,
		u.w[2]<<1 | u.w[1]>>63,
		u.w[3]<<1 | u.w[2]>>63,
	}}
}

// bit returns bit i (0 is the least significant) of u as 0 or 1.
func (u U256) bit(i uint) uint64 {
	return (u.w[i/64] >> (i % 64)) & 1
}

// setBit returns u with bit i set.
func (u U256) setBit(i uint) U256 {
	u.w[i/64] |= 1 << (i % 64)
	return u
}
