// Package solrt provides runtime primitives in pure Gno (strictly Go 1.17)
// to preserve Solidity semantics in converted contracts: checked arithmetic
// for every integer width, require/revert/assert, an unsigned 256-bit
// integer, an ordered map standing in for mappings, collision-free composite
// keys and a registry of ERC-20 tokens reached by address.
//
// Every failure is a panic with a string; the package's own messages start
// with "solrt: ". A user message given to Require or Revert is raised as is.
package solrt

import "strconv"

// Require panics with msg (or a default message when msg is empty) unless
// cond holds.
func Require(cond bool, msg string) {
	if cond {
		return
	}
	if msg == "" {
		panic("solrt: require failed")
	}
	panic(msg)
}

// Assert panics unless cond holds.
func Assert(cond bool) {
	if !cond {
		panic("solrt: assert failed")
	}
}

// Revert always panics, with msg or a default message when msg is empty.
func Revert(msg string) {
	if msg == "" {
		panic("solrt: revert")
	}
	panic(msg)
}

// SafeAddU8 returns a+b, panicking when the sum does not fit in uint8.
func SafeAddU8(a, b uint8) uint8 {
	c := a + b
	if c < a {
		panic("solrt: uint8 addition overflow")
	}
	return c
}

// SafeSubU8 returns a-b, panicking when b is larger than a.
func SafeSubU8(a, b uint8) uint8 {
	if b > a {
		panic("solrt: uint8 subtraction underflow")
	}
	return a - b
}

// SafeMulU8 returns a*b, panicking when the product does not fit in uint8.
func SafeMulU8(a, b uint8) uint8 {
	p := uint16(a) * uint16(b)
	if p > 0xff {
		panic("solrt: uint8 multiplication overflow")
	}
	return uint8(p)
}

// SafeDivU8 returns a/b, panicking when b is zero.
func SafeDivU8(a, b uint8) uint8 {
	if b == 0 {
		panic("solrt: division by zero")
	}
	return a / b
}

// SafeModU8 returns a%b, panicking when b is zero.
func SafeModU8(a, b uint8) uint8 {
	if b == 0 {
		panic("solrt: modulo by zero")
	}
	return a % b
}

// SafeAddU16 returns a+b, panicking when the sum does not fit in uint16.
func SafeAddU16(a, b uint16) uint16 {
	c := a + b
	if c < a {
		panic("solrt: uint16 addition overflow")
	}
	return c
}

// SafeSubU16 returns a-b, panicking when b is larger than a.
func SafeSubU16(a, b uint16) uint16 {
	if b > a {
		panic("solrt: uint16 subtraction underflow")
	}
	return a - b
}

// SafeMulU16 returns a*b, panicking when the product does not fit in uint16.
func SafeMulU16(a, b uint16) uint16 {
	p := uint32(a) * uint32(b)
	if p > 0xffff {
		panic("solrt: uint16 multiplication overflow")
	}
	return uint16(p)
}

// SafeDivU16 returns a/b, panicking when b is zero.
func SafeDivU16(a, b uint16) uint16 {
	if b == 0 {
		panic("solrt: division by zero")
	}
	return a / b
}

// SafeModU16 returns a%b, panicking when b is zero.
func SafeModU16(a, b uint16) uint16 {
	if b == 0 {
		panic("solrt: modulo by zero")
	}
	return a % b
}

// SafeAddU32 returns a+b, panicking when the sum does not fit in uint32.
func SafeAddU32(a, b uint32) uint32 {
	c := a + b
	if c < a {
		panic("solrt: uint32 addition overflow")
	}
	return c
}

// SafeSubU32 returns a-b, panicking when b is larger than a.
func SafeSubU32(a, b uint32) uint32 {
	if b > a {
		panic("solrt: uint32 subtraction underflow")
	}
	return a - b
}

// SafeMulU32 returns a*b, panicking when the product does not fit in uint32.
func SafeMulU32(a, b uint32) uint32 {
	p := uint64(a) * uint64(b)
	if p > 0xffffffff {
		panic("solrt: uint32 multiplication overflow")
	}
	return uint32(p)
}

// SafeDivU32 returns a/b, panicking when b is zero.
func SafeDivU32(a, b uint32) uint32 {
	if b == 0 {
		panic("solrt: division by zero")
	}
	return a / b
}

// SafeModU32 returns a%b, panicking when b is zero.
func SafeModU32(a, b uint32) uint32 {
	if b == 0 {
		panic("solrt: modulo by zero")
	}
	return a % b
}

// SafeAddU64 returns a+b, panicking when the sum does not fit in uint64.
func SafeAddU64(a, b uint64) uint64 {
	c := a + b
	if c < a {
		panic("solrt: uint64 addition overflow")
	}
	return c
}

// SafeSubU64 returns a-b, panicking when b is larger than a.
func SafeSubU64(a, b uint64) uint64 {
	if b > a {
		panic("solrt: uint64 subtraction underflow")
	}
	return a - b
}

// SafeMulU64 returns a*b, panicking when the product does not fit in uint64.
// There is no wider native type, so the wrapped product is divided back.
func SafeMulU64(a, b uint64) uint64 {
	if a == 0 || b == 0 {
		return 0
	}
	c := a * b
	if c/a != b {
		panic("solrt: uint64 multiplication overflow")
	}
	return c
}

// SafeDivU64 returns a/b, panicking when b is zero.
func SafeDivU64(a, b uint64) uint64 {
	if b == 0 {
		panic("solrt: division by zero")
	}
	return a / b
}

// SafeModU64 returns a%b, panicking when b is zero.
func SafeModU64(a, b uint64) uint64 {
	if b == 0 {
		panic("solrt: modulo by zero")
	}
	return a % b
}

// SafePowU64 returns base to the power exp, panicking when the result does
// not fit in uint64. Narrower widths check the result with
// CheckUnsignedBitsU64 and convert it.
func SafePowU64(base, exp uint64) uint64 {
	result := uint64(1)
	for exp != 0 {
		if exp&1 == 1 {
			if base != 0 && result > ^uint64(0)/base {
				panic("solrt: uint64 exponentiation overflow")
			}
			result *= base
		}
		exp >>= 1
		if exp != 0 {
			if base > 0xffffffff {
				// base*base overflows; it matters only if another bit needs it.
				panic("solrt: uint64 exponentiation overflow")
			}
			base = base * base
		}
	}
	return result
}

// WrapPowU64 returns base to the power exp modulo 2^64 (unchecked **). The
// low bits of the result are the same for every narrower width and for
// signed operands converted to uint64.
func WrapPowU64(base, exp uint64) uint64 {
	result := uint64(1)
	for exp != 0 {
		if exp&1 == 1 {
			result *= base
		}
		exp >>= 1
		base *= base
	}
	return result
}

// CheckUnsignedBitsU64 checks that v fits in an unsigned integer of the given
// width, for widths without a Gno type of their own (uint24, uint40, ...).
// Widths of 0 or of 64 and more accept every value.
func CheckUnsignedBitsU64(v uint64, bits uint) uint64 {
	if bits >= 1 && bits <= 63 && v >= uint64(1)<<bits {
		panic("solrt: uintN overflow")
	}
	return v
}

// FormatU64 returns the decimal text of v.
func FormatU64(v uint64) string {
	return strconv.FormatUint(v, 10)
}

// FormatI64 returns the decimal text of v, with a leading "-" when negative.
func FormatI64(v int64) string {
	return strconv.FormatInt(v, 10)
}

// FormatBool returns "true" or "false".
func FormatBool(v bool) string {
	return strconv.FormatBool(v)
}

// FormatHex returns b as "0x" followed by two lowercase hex digits per byte.
func FormatHex(b []byte) string {
	const digits = "0123456789abcdef"
	out := make([]byte, 2+2*len(b))
	out[0], out[1] = '0', 'x'
	for i, c := range b {
		out[2+2*i] = digits[c>>4]
		out[3+2*i] = digits[c&15]
	}
	return string(out)
}

// KeyJoin builds one map key out of several components, as nested mappings
// need. Each part is written as its byte length, ":" and the part itself,
// and parts are separated by "|". The length prefix makes the encoding
// injective: two different lists of parts never give the same key.
func KeyJoin(parts ...string) string {
	if len(parts) == 0 {
		return ""
	}
	buf := make([]byte, 0, 16*len(parts))
	for i, p := range parts {
		if i > 0 {
			buf = append(buf, '|')
		}
		buf = append(buf, strconv.Itoa(len(p))...)
		buf = append(buf, ':')
		buf = append(buf, p...)
	}
	return string(buf)
}

// U256Param reads the decimal text given for an unsigned integer parameter
// of an exported function, the Solidity type being uint<bits> (65 to 256
// bits): decimal digits only, at most 2^bits-1. Any other text panics with a
// message that names the parameter and the type.
func U256Param(text string, name string, bits uint) U256 {
	digits := text
	for len(digits) > 1 && digits[0] == '0' {
		digits = digits[1:]
	}
	// 2^256-1 has 78 digits.
	const max256 = "115792089237316195423570985008687907853269984665640564039457584007913129639935"
	ok := len(digits) > 0 && len(digits) <= len(max256)
	for i := 0; ok && i < len(digits); i++ {
		ok = digits[i] >= '0' && digits[i] <= '9'
	}
	if ok && len(digits) == len(max256) && digits > max256 {
		ok = false
	}
	if ok {
		v := U256FromString(digits)
		if bits >= 256 || v.Rsh(uint64(bits)).IsZero() {
			return v
		}
	}
	panic("parameter " + name + ": " + strconv.Quote(text) + " is not a uint" +
		strconv.Itoa(int(bits)) + " in decimal")
}

// I256Param reads the decimal text given for a signed integer parameter of
// an exported function, the Solidity type being int<bits> (65 to 256 bits):
// an optional "-" then decimal digits, between -2^(bits-1) and
// 2^(bits-1)-1. Any other text panics with a message that names the
// parameter and the type.
func I256Param(text string, name string, bits uint) I256 {
	digits := text
	neg := len(digits) > 0 && digits[0] == '-'
	if neg {
		digits = digits[1:]
	}
	for len(digits) > 1 && digits[0] == '0' {
		digits = digits[1:]
	}
	// 2^255 has 77 digits; the negative side reaches it, the positive one
	// stops one below.
	const min256 = "57896044618658097711785492504343953926634992332820282019728792003956564819968"
	ok := len(digits) > 0 && len(digits) <= len(min256)
	for i := 0; ok && i < len(digits); i++ {
		ok = digits[i] >= '0' && digits[i] <= '9'
	}
	if ok && len(digits) == len(min256) && (digits > min256 || (!neg && digits == min256)) {
		ok = false
	}
	if ok {
		m := U256FromString(digits)
		v := I256{w: m.w}
		if neg {
			v = v.UncheckedNeg()
		}
		if v.fitsBits(bits) {
			return v
		}
	}
	panic("parameter " + name + ": " + strconv.Quote(text) + " is not an int" +
		strconv.Itoa(int(bits)) + " in decimal")
}
