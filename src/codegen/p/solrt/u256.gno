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
	// Digits are taken one at a time, left to right. While the value is
	// small enough that ten times it plus a digit fits in 64 bits, plain
	// uint64 arithmetic does the work; from there on, checked U256
	// arithmetic, whose panics tell where the value left the range.
	const smallLimit = 1844674407370955161 // (2^64-1) / 10
	var small uint64
	i := 0
	for ; i < len(s); i++ {
		c := s[i]
		if c == '_' {
			continue
		}
		if c < '0' || c > '9' {
			panic("solrt: invalid U256 digit")
		}
		if small >= smallLimit {
			break
		}
		small = small*10 + uint64(c-'0')
	}
	r := U256FromU64(small)
	ten := U256FromU64(10)
	for ; i < len(s); i++ {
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

// ShiftCount returns u as a shift count: u itself when it fits in 64 bits,
// otherwise the largest uint64. Every count of 256 or more shifts all bits
// out, so the saturated count shifts like u would, and a huge count never
// panics.
func (u U256) ShiftCount() uint64 {
	if u.w[1]|u.w[2]|u.w[3] != 0 {
		return ^uint64(0)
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

// UncheckedPow returns u to the power exp modulo 2^256, as Solidity's **
// inside an unchecked block.
func (u U256) UncheckedPow(exp uint64) U256 {
	result := U256FromU64(1)
	base := u
	for exp != 0 {
		if exp&1 == 1 {
			result = result.UncheckedMul(base)
		}
		exp >>= 1
		if exp != 0 {
			base = base.UncheckedMul(base)
		}
	}
	return result
}

// And returns the bitwise and of u and v.
func (u U256) And(v U256) U256 {
	return U256{w: [4]uint64{u.w[0] & v.w[0], u.w[1] & v.w[1], u.w[2] & v.w[2], u.w[3] & v.w[3]}}
}

// Or returns the bitwise or of u and v.
func (u U256) Or(v U256) U256 {
	return U256{w: [4]uint64{u.w[0] | v.w[0], u.w[1] | v.w[1], u.w[2] | v.w[2], u.w[3] | v.w[3]}}
}

// Xor returns the bitwise exclusive or of u and v.
func (u U256) Xor(v U256) U256 {
	return U256{w: [4]uint64{u.w[0] ^ v.w[0], u.w[1] ^ v.w[1], u.w[2] ^ v.w[2], u.w[3] ^ v.w[3]}}
}

// Not returns the bitwise complement of u within 256 bits.
func (u U256) Not() U256 {
	return U256{w: [4]uint64{^u.w[0], ^u.w[1], ^u.w[2], ^u.w[3]}}
}

// Lsh returns u shifted left by n bits; bits beyond 256 are lost, as in
// Solidity (a shift by 256 or more gives 0).
func (u U256) Lsh(n uint64) U256 {
	if n >= 256 {
		return U256{}
	}
	var r U256
	words := int(n / 64)
	bits := n % 64
	for i := 3; i >= words; i-- {
		r.w[i] = u.w[i-words] << bits
		if bits != 0 && i-words-1 >= 0 {
			r.w[i] |= u.w[i-words-1] >> (64 - bits)
		}
	}
	return r
}

// Rsh returns u shifted right by n bits (a shift by 256 or more gives 0).
func (u U256) Rsh(n uint64) U256 {
	if n >= 256 {
		return U256{}
	}
	var r U256
	words := int(n / 64)
	bits := n % 64
	for i := 0; i+words < 4; i++ {
		r.w[i] = u.w[i+words] >> bits
		if bits != 0 && i+words+1 < 4 {
			r.w[i] |= u.w[i+words+1] << (64 - bits)
		}
	}
	return r
}

// Trunc keeps the low bits of u (Solidity's explicit narrowing, such as
// uint128(x)). Widths of 0 or of 256 and more keep u whole.
func (u U256) Trunc(bits uint) U256 {
	if bits == 0 || bits >= 256 {
		return u
	}
	return u.And(U256FromU64(1).Lsh(uint64(bits)).UncheckedSub(U256FromU64(1)))
}

// Low64 returns the low 64 bits of u (Solidity's narrowing to uint64 or
// smaller keeps the low bits; the caller converts further).
func (u U256) Low64() uint64 {
	return u.w[0]
}

// String returns the decimal text of u without leading zeros.
func (u U256) String() string {
	if u.w[1]|u.w[2]|u.w[3] == 0 {
		return FormatU64(u.w[0])
	}
	// Peel off base-10^19 chunks (the largest power of ten below 2^64) by
	// short division, least significant first; 2^256 needs five of them.
	const chunk = 10000000000000000000
	var parts [5]uint64
	n := 0
	w := u.w
	top := 3
	for top >= 0 {
		var rem uint64
		for i := top; i >= 0; i-- {
			w[i], rem = div128(rem, w[i], chunk)
		}
		parts[n] = rem
		n++
		for top >= 0 && w[top] == 0 {
			top--
		}
	}
	s := FormatU64(parts[n-1])
	for i := n - 2; i >= 0; i-- {
		d := FormatU64(parts[i])
		s += "0000000000000000000"[len(d):] + d
	}
	return s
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
// words (schoolbook multiplication over 64-bit words). Zero words at the top
// of b and zero words of a are skipped: they add nothing, and small factors
// such as 10 or 10^18 are common.
func mul256(a, b U256) [8]uint64 {
	var r [8]uint64
	nb := 4
	for nb > 0 && b.w[nb-1] == 0 {
		nb--
	}
	for i := 0; i < 4; i++ {
		if a.w[i] == 0 {
			continue
		}
		var carry uint64
		for j := 0; j < nb; j++ {
			hi, lo := mul64(a.w[i], b.w[j])
			var c uint64
			lo, c = add64(lo, r[i+j], 0)
			hi += c
			lo, c = add64(lo, carry, 0)
			hi += c
			r[i+j] = lo
			carry = hi
		}
		// Nothing has been written at or above word i+nb yet in this row.
		r[i+nb] = carry
	}
	return r
}

// divMod256 returns the quotient and remainder of a by b.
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
	if a.w[1]|a.w[2]|a.w[3] == 0 {
		return U256FromU64(a.w[0] / b.w[0]), U256FromU64(a.w[0] % b.w[0])
	}
	q, r := divWords(a.w[:], b)
	return U256{w: [4]uint64{q[0], q[1], q[2], q[3]}}, r
}

// divMod512 returns the quotient and remainder of the eight-word number n
// by d.
func divMod512(n [8]uint64, d U256) ([8]uint64, U256) {
	if d.IsZero() {
		panic("solrt: division by zero")
	}
	q, r := divWords(n[:], d)
	var out [8]uint64
	copy(out[:], q)
	return out, r
}

// divWords divides the little-endian number u (any number of words) by the
// non-zero d and returns the quotient, as many words as u, and the remainder.
// It is long division with 64-bit digits (Knuth's algorithm D): each
// quotient digit is estimated from the top two words of the partial
// remainder and the top word of the divisor, corrected at most twice with the
// divisor's second word, and in the rare case that is still one too large
// the divisor is added back.
func divWords(u []uint64, d U256) ([]uint64, U256) {
	q := make([]uint64, len(u))
	var r U256
	n := 4
	for d.w[n-1] == 0 {
		n--
	}
	m := len(u)
	for m > 0 && u[m-1] == 0 {
		m--
	}
	if n == 1 {
		var rem uint64
		for i := m - 1; i >= 0; i-- {
			q[i], rem = div128(rem, u[i], d.w[0])
		}
		r.w[0] = rem
		return q, r
	}
	if m < n {
		copy(r.w[:], u[:m])
		return q, r
	}

	// Normalise: shift both so that the divisor's top bit is set, which
	// keeps every digit estimate at most two above the true digit.
	s := leadingZeros64(d.w[n-1])
	vn := make([]uint64, n)
	un := make([]uint64, m+1)
	if s == 0 {
		copy(vn, d.w[:n])
		copy(un, u[:m])
	} else {
		for i := n - 1; i > 0; i-- {
			vn[i] = d.w[i]<<s | d.w[i-1]>>(64-s)
		}
		vn[0] = d.w[0] << s
		un[m] = u[m-1] >> (64 - s)
		for i := m - 1; i > 0; i-- {
			un[i] = u[i]<<s | u[i-1]>>(64-s)
		}
		un[0] = u[0] << s
	}

	vTop, vNext := vn[n-1], vn[n-2]
	for j := m - n; j >= 0; j-- {
		var qhat, rhat, c uint64
		// Once rhat reaches 2^64 the estimate can no longer be too large
		// by the second-word test, so the corrections stop.
		rhatOver := false
		if un[j+n] >= vTop {
			// The estimate would be 2^64 or more; 2^64-1 is the cap, and
			// its remainder is un[j+n-1] + vTop because un[j+n] == vTop.
			qhat = ^uint64(0)
			rhat, c = add64(un[j+n-1], vTop, 0)
			rhatOver = c != 0
		} else {
			qhat, rhat = div128(un[j+n], un[j+n-1], vTop)
		}
		for !rhatOver {
			ph, pl := mul64(qhat, vNext)
			if ph < rhat || (ph == rhat && pl <= un[j+n-2]) {
				break
			}
			qhat--
			rhat, c = add64(rhat, vTop, 0)
			rhatOver = c != 0
		}

		// Subtract qhat times the divisor from un[j .. j+n].
		var borrow, carry uint64
		for i := 0; i < n; i++ {
			ph, pl := mul64(qhat, vn[i])
			pl, c = add64(pl, carry, 0)
			carry = ph + c
			un[j+i], borrow = sub64(un[j+i], pl, borrow)
		}
		un[j+n], borrow = sub64(un[j+n], carry, borrow)
		if borrow != 0 {
			// qhat was one too large: add the divisor back once.
			qhat--
			c = 0
			for i := 0; i < n; i++ {
				un[j+i], c = add64(un[j+i], vn[i], c)
			}
			un[j+n] += c
		}
		q[j] = qhat
	}

	// The remainder is in un[0 .. n-1], still shifted left by s.
	for i := 0; i < n; i++ {
		if s == 0 {
			r.w[i] = un[i]
		} else {
			r.w[i] = un[i]>>s | un[i+1]<<(64-s)
		}
	}
	return q, r
}

// div128 divides the 128-bit number hi:lo by y and returns the quotient and
// remainder; hi must be smaller than y, so the quotient fits in 64 bits. The
// division runs on 32-bit half digits with the divisor normalised.
func div128(hi, lo, y uint64) (quo, rem uint64) {
	if hi == 0 {
		return lo / y, lo % y
	}
	const two32 = 1 << 32
	const mask32 = two32 - 1
	s := leadingZeros64(y)
	y <<= s
	yn1 := y >> 32
	yn0 := y & mask32
	un32 := hi
	un10 := lo
	if s != 0 {
		un32 = hi<<s | lo>>(64-s)
		un10 = lo << s
	}
	un1 := un10 >> 32
	un0 := un10 & mask32
	q1 := un32 / yn1
	rhat := un32 - q1*yn1
	for q1 >= two32 || q1*yn0 > two32*rhat+un1 {
		q1--
		rhat += yn1
		if rhat >= two32 {
			break
		}
	}
	un21 := un32*two32 + un1 - q1*y
	q0 := un21 / yn1
	rhat = un21 - q0*yn1
	for q0 >= two32 || q0*yn0 > two32*rhat+un0 {
		q0--
		rhat += yn1
		if rhat >= two32 {
			break
		}
	}
	return q1*two32 + q0, (un21*two32 + un0 - q0*y) >> s
}

// leadingZeros64 returns the number of leading zero bits of x (64 for 0).
func leadingZeros64(x uint64) uint {
	if x == 0 {
		return 64
	}
	var n uint
	if x <= 0x00000000ffffffff {
		n += 32
		x <<= 32
	}
	if x <= 0x0000ffffffffffff {
		n += 16
		x <<= 16
	}
	if x <= 0x00ffffffffffffff {
		n += 8
		x <<= 8
	}
	if x <= 0x0fffffffffffffff {
		n += 4
		x <<= 4
	}
	if x <= 0x3fffffffffffffff {
		n += 2
		x <<= 2
	}
	if x <= 0x7fffffffffffffff {
		n++
	}
	return n
}
