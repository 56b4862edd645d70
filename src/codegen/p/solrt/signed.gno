package solrt

// Limits of the signed widths that have a Gno type of their own.
const (
	minInt8  int8  = -128
	maxInt8  int8  = 127
	minInt16 int16 = -32768
	maxInt16 int16 = 32767
	minInt32 int32 = -2147483648
	maxInt32 int32 = 2147483647
	minInt64 int64 = -9223372036854775808
	maxInt64 int64 = 9223372036854775807
)

// SafeAddI8 returns a+b, panicking when the sum does not fit in int8.
func SafeAddI8(a, b int8) int8 {
	s := int16(a) + int16(b)
	if s < int16(minInt8) || s > int16(maxInt8) {
		panic("solrt: int8 addition overflow")
	}
	return int8(s)
}

// SafeSubI8 returns a-b, panicking when the difference does not fit in int8.
func SafeSubI8(a, b int8) int8 {
	d := int16(a) - int16(b)
	if d < int16(minInt8) || d > int16(maxInt8) {
		panic("solrt: int8 subtraction overflow")
	}
	return int8(d)
}

// SafeMulI8 returns a*b, panicking when the product does not fit in int8.
func SafeMulI8(a, b int8) int8 {
	p := int16(a) * int16(b)
	if p < int16(minInt8) || p > int16(maxInt8) {
		panic("solrt: int8 multiplication overflow")
	}
	return int8(p)
}

// SafeDivI8 returns a/b truncated toward zero, panicking when b is zero or
// when the quotient of the minimum by -1 does not fit.
func SafeDivI8(a, b int8) int8 {
	if b == 0 {
		panic("solrt: division by zero")
	}
	if a == minInt8 && b == -1 {
		panic("solrt: int8 division overflow")
	}
	return a / b
}

// SafeModI8 returns a%b with the sign of a, panicking when b is zero. The
// minimum modulo -1 is 0.
func SafeModI8(a, b int8) int8 {
	if b == 0 {
		panic("solrt: modulo by zero")
	}
	return a % b
}

// SafeNegI8 returns -a, panicking for the minimum, whose negation does not fit.
func SafeNegI8(a int8) int8 {
	if a == minInt8 {
		panic("solrt: int8 negation overflow")
	}
	return -a
}

// SafeAddI16 returns a+b, panicking when the sum does not fit in int16.
func SafeAddI16(a, b int16) int16 {
	s := int32(a) + int32(b)
	if s < int32(minInt16) || s > int32(maxInt16) {
		panic("solrt: int16 addition overflow")
	}
	return int16(s)
}

// SafeSubI16 returns a-b, panicking when the difference does not fit in int16.
func SafeSubI16(a, b int16) int16 {
	d := int32(a) - int32(b)
	if d < int32(minInt16) || d > int32(maxInt16) {
		panic("solrt: int16 subtraction overflow")
	}
	return int16(d)
}

// SafeMulI16 returns a*b, panicking when the product does not fit in int16.
func SafeMulI16(a, b int16) int16 {
	p := int32(a) * int32(b)
	if p < int32(minInt16) || p > int32(maxInt16) {
		panic("solrt: int16 multiplication overflow")
	}
	return int16(p)
}

// SafeDivI16 returns a/b truncated toward zero, panicking when b is zero or
// when the quotient of the minimum by -1 does not fit.
func SafeDivI16(a, b int16) int16 {
	if b == 0 {
		panic("solrt: division by zero")
	}
	if a == minInt16 && b == -1 {
		panic("solrt: int16 division overflow")
	}
	return a / b
}

// SafeModI16 returns a%b with the sign of a, panicking when b is zero. The
// minimum modulo -1 is 0.
func SafeModI16(a, b int16) int16 {
	if b == 0 {
		panic("solrt: modulo by zero")
	}
	return a % b
}

// SafeNegI16 returns -a, panicking for the minimum, whose negation does not fit.
func SafeNegI16(a int16) int16 {
	if a == minInt16 {
		panic("solrt: int16 negation overflow")
	}
	return -a
}

// SafeAddI32 returns a+b, panicking when the sum does not fit in int32.
func SafeAddI32(a, b int32) int32 {
	s := int64(a) + int64(b)
	if s < int64(minInt32) || s > int64(maxInt32) {
		panic("solrt: int32 addition overflow")
	}
	return int32(s)
}

// SafeSubI32 returns a-b, panicking when the difference does not fit in int32.
func SafeSubI32(a, b int32) int32 {
	d := int64(a) - int64(b)
	if d < int64(minInt32) || d > int64(maxInt32) {
		panic("solrt: int32 subtraction overflow")
	}
	return int32(d)
}

// SafeMulI32 returns a*b, panicking when the product does not fit in int32.
func SafeMulI32(a, b int32) int32 {
	p := int64(a) * int64(b)
	if p < int64(minInt32) || p > int64(maxInt32) {
		panic("solrt: int32 multiplication overflow")
	}
	return int32(p)
}

// SafeDivI32 returns a/b truncated toward zero, panicking when b is zero or
// when the quotient of the minimum by -1 does not fit.
func SafeDivI32(a, b int32) int32 {
	if b == 0 {
		panic("solrt: division by zero")
	}
	if a == minInt32 && b == -1 {
		panic("solrt: int32 division overflow")
	}
	return a / b
}

// SafeModI32 returns a%b with the sign of a, panicking when b is zero. The
// minimum modulo -1 is 0.
func SafeModI32(a, b int32) int32 {
	if b == 0 {
		panic("solrt: modulo by zero")
	}
	return a % b
}

// SafeNegI32 returns -a, panicking for the minimum, whose negation does not fit.
func SafeNegI32(a int32) int32 {
	if a == minInt32 {
		panic("solrt: int32 negation overflow")
	}
	return -a
}

// SafeAddI64 returns a+b, panicking when the sum does not fit in int64.
func SafeAddI64(a, b int64) int64 {
	if (b > 0 && a > maxInt64-b) || (b < 0 && a < minInt64-b) {
		panic("solrt: int64 addition overflow")
	}
	return a + b
}

// SafeSubI64 returns a-b, panicking when the difference does not fit in int64.
func SafeSubI64(a, b int64) int64 {
	if (b < 0 && a > maxInt64+b) || (b > 0 && a < minInt64+b) {
		panic("solrt: int64 subtraction overflow")
	}
	return a - b
}

// SafeMulI64 returns a*b, panicking when the product does not fit in int64.
// There is no wider native type, so the wrapped product is divided back;
// the pair (minimum, -1) is caught first because that division would wrap too.
func SafeMulI64(a, b int64) int64 {
	if a == 0 || b == 0 {
		return 0
	}
	if (a == minInt64 && b == -1) || (a == -1 && b == minInt64) {
		panic("solrt: int64 multiplication overflow")
	}
	c := a * b
	if c/a != b {
		panic("solrt: int64 multiplication overflow")
	}
	return c
}

// SafeDivI64 returns a/b truncated toward zero, panicking when b is zero or
// when the quotient of the minimum by -1 does not fit.
func SafeDivI64(a, b int64) int64 {
	if b == 0 {
		panic("solrt: division by zero")
	}
	if a == minInt64 && b == -1 {
		panic("solrt: int64 division overflow")
	}
	return a / b
}

// SafeModI64 returns a%b with the sign of a, panicking when b is zero. The
// minimum modulo -1 is 0.
func SafeModI64(a, b int64) int64 {
	if b == 0 {
		panic("solrt: modulo by zero")
	}
	return a % b
}

// SafeNegI64 returns -a, panicking for the minimum, whose negation does not fit.
func SafeNegI64(a int64) int64 {
	if a == minInt64 {
		panic("solrt: int64 negation overflow")
	}
	return -a
}

// mulI64OrPanic returns a*b, panicking with msg when it does not fit.
func mulI64OrPanic(a, b int64, msg string) int64 {
	if a == 0 || b == 0 {
		return 0
	}
	c := a * b
	if c/b != a || (a == -1 && b == minInt64) || (b == -1 && a == minInt64) {
		panic(msg)
	}
	return c
}

// SafePowI64 returns base to the power exp, panicking when the result does
// not fit in int64.
func SafePowI64(base int64, exp uint64) int64 {
	result := int64(1)
	for exp != 0 {
		if exp&1 == 1 {
			result = mulI64OrPanic(result, base, "solrt: int64 exponentiation overflow")
		}
		exp >>= 1
		if exp != 0 {
			if base > 0xffffffff || base < -0xffffffff {
				panic("solrt: int64 exponentiation overflow")
			}
			base = base * base
		}
	}
	return result
}

// CheckSignedBitsI64 checks that v fits in a signed integer of the given
// width, for widths without a Gno type of their own (int24, int40, ...).
// Widths of 0 or of 64 and more accept every value.
func CheckSignedBitsI64(v int64, bits uint) int64 {
	if bits >= 1 && bits <= 63 {
		lim := int64(1) << (bits - 1)
		if v < -lim || v > lim-1 {
			panic("solrt: intN overflow")
		}
	}
	return v
}
