package solrt

import "testing"

// i64Case runs one signed operation of some width, widened to int64, and
// names the result or the panic it must produce.
type i64Case struct {
	name  string
	f     func() int64
	want  int64
	panic string
}

func runI64Cases(t *testing.T, cases []i64Case) {
	t.Helper()
	for _, c := range cases {
		var got int64
		checkPanic(t, c.name, c.panic, func() { got = c.f() })
		if c.panic == "" && got != c.want {
			t.Errorf("%s = %d, want %d", c.name, got, c.want)
		}
	}
}

func TestSignedNarrowWidths(t *testing.T) {
	runI64Cases(t, []i64Case{
		// int8
		{"i8 127+1", func() int64 { return int64(SafeAddI8(127, 1)) }, 0, "solrt: int8 addition overflow"},
		{"i8 -128+-1", func() int64 { return int64(SafeAddI8(-128, -1)) }, 0, "solrt: int8 addition overflow"},
		{"i8 127+-128", func() int64 { return int64(SafeAddI8(127, -128)) }, -1, ""},
		{"i8 -128-1", func() int64 { return int64(SafeSubI8(-128, 1)) }, 0, "solrt: int8 subtraction overflow"},
		{"i8 0-(-128)", func() int64 { return int64(SafeSubI8(0, -128)) }, 0, "solrt: int8 subtraction overflow"},
		{"i8 -1-(-128)", func() int64 { return int64(SafeSubI8(-1, -128)) }, 127, ""},
		{"i8 -128*-1", func() int64 { return int64(SafeMulI8(-128, -1)) }, 0, "solrt: int8 multiplication overflow"},
		{"i8 16*8", func() int64 { return int64(SafeMulI8(16, 8)) }, 0, "solrt: int8 multiplication overflow"},
		{"i8 -16*8", func() int64 { return int64(SafeMulI8(-16, 8)) }, -128, ""},
		{"i8 -128/-1", func() int64 { return int64(SafeDivI8(-128, -1)) }, 0, "solrt: int8 division overflow"},
		{"i8 -128/0", func() int64 { return int64(SafeDivI8(-128, 0)) }, 0, "solrt: division by zero"},
		{"i8 -7/2", func() int64 { return int64(SafeDivI8(-7, 2)) }, -3, ""},
		{"i8 -128%-1", func() int64 { return int64(SafeModI8(-128, -1)) }, 0, ""},
		{"i8 5%0", func() int64 { return int64(SafeModI8(5, 0)) }, 0, "solrt: modulo by zero"},
		{"i8 -7%2", func() int64 { return int64(SafeModI8(-7, 2)) }, -1, ""},
		{"i8 7%-2", func() int64 { return int64(SafeModI8(7, -2)) }, 1, ""},
		{"i8 -(-128)", func() int64 { return int64(SafeNegI8(-128)) }, 0, "solrt: int8 negation overflow"},
		{"i8 -(127)", func() int64 { return int64(SafeNegI8(127)) }, -127, ""},
		// int16
		{"i16 32767+1", func() int64 { return int64(SafeAddI16(32767, 1)) }, 0, "solrt: int16 addition overflow"},
		{"i16 -32768-1", func() int64 { return int64(SafeSubI16(-32768, 1)) }, 0, "solrt: int16 subtraction overflow"},
		{"i16 -32768*-1", func() int64 { return int64(SafeMulI16(-32768, -1)) }, 0, "solrt: int16 multiplication overflow"},
		{"i16 -128*256", func() int64 { return int64(SafeMulI16(-128, 256)) }, -32768, ""},
		{"i16 -32768/-1", func() int64 { return int64(SafeDivI16(-32768, -1)) }, 0, "solrt: int16 division overflow"},
		{"i16 1/0", func() int64 { return int64(SafeDivI16(1, 0)) }, 0, "solrt: division by zero"},
		{"i16 -32768%-1", func() int64 { return int64(SafeModI16(-32768, -1)) }, 0, ""},
		{"i16 1%0", func() int64 { return int64(SafeModI16(1, 0)) }, 0, "solrt: modulo by zero"},
		{"i16 -(-32768)", func() int64 { return int64(SafeNegI16(-32768)) }, 0, "solrt: int16 negation overflow"},
		// int32
		{"i32 max+1", func() int64 { return int64(SafeAddI32(maxInt32, 1)) }, 0, "solrt: int32 addition overflow"},
		{"i32 min+max", func() int64 { return int64(SafeAddI32(minInt32, maxInt32)) }, -1, ""},
		{"i32 max-(-1)", func() int64 { return int64(SafeSubI32(maxInt32, -1)) }, 0, "solrt: int32 subtraction overflow"},
		{"i32 min*min", func() int64 { return int64(SafeMulI32(minInt32, minInt32)) }, 0, "solrt: int32 multiplication overflow"},
		{"i32 65536*32768", func() int64 { return int64(SafeMulI32(65536, 32768)) }, 0, "solrt: int32 multiplication overflow"},
		{"i32 -65536*32768", func() int64 { return int64(SafeMulI32(-65536, 32768)) }, -2147483648, ""},
		{"i32 min/-1", func() int64 { return int64(SafeDivI32(minInt32, -1)) }, 0, "solrt: int32 division overflow"},
		{"i32 min/0", func() int64 { return int64(SafeDivI32(minInt32, 0)) }, 0, "solrt: division by zero"},
		{"i32 min%-1", func() int64 { return int64(SafeModI32(minInt32, -1)) }, 0, ""},
		{"i32 min%0", func() int64 { return int64(SafeModI32(minInt32, 0)) }, 0, "solrt: modulo by zero"},
		{"i32 -min", func() int64 { return int64(SafeNegI32(minInt32)) }, 0, "solrt: int32 negation overflow"},
	})
}

func TestSigned64(t *testing.T) {
	runI64Cases(t, []i64Case{
		{"max+1", func() int64 { return SafeAddI64(maxInt64, 1) }, 0, "solrt: int64 addition overflow"},
		{"min+-1", func() int64 { return SafeAddI64(minInt64, -1) }, 0, "solrt: int64 addition overflow"},
		{"max+min", func() int64 { return SafeAddI64(maxInt64, minInt64) }, -1, ""},
		{"max+0", func() int64 { return SafeAddI64(maxInt64, 0) }, maxInt64, ""},
		{"min-1", func() int64 { return SafeSubI64(minInt64, 1) }, 0, "solrt: int64 subtraction overflow"},
		{"max-(-1)", func() int64 { return SafeSubI64(maxInt64, -1) }, 0, "solrt: int64 subtraction overflow"},
		{"0-min", func() int64 { return SafeSubI64(0, minInt64) }, 0, "solrt: int64 subtraction overflow"},
		{"-1-min", func() int64 { return SafeSubI64(-1, minInt64) }, maxInt64, ""},
		{"min*-1", func() int64 { return SafeMulI64(minInt64, -1) }, 0, "solrt: int64 multiplication overflow"},
		{"-1*min", func() int64 { return SafeMulI64(-1, minInt64) }, 0, "solrt: int64 multiplication overflow"},
		{"2^32*2^31", func() int64 { return SafeMulI64(1<<32, 1<<31) }, 0, "solrt: int64 multiplication overflow"},
		{"-2^32*2^31", func() int64 { return SafeMulI64(-(1 << 32), 1<<31) }, minInt64, ""},
		{"min*1", func() int64 { return SafeMulI64(minInt64, 1) }, minInt64, ""},
		{"0*min", func() int64 { return SafeMulI64(0, minInt64) }, 0, ""},
		{"max*-1", func() int64 { return SafeMulI64(maxInt64, -1) }, -maxInt64, ""},
		{"3*0x2aaaaaaaaaaaaaab", func() int64 { return SafeMulI64(3, 0x2aaaaaaaaaaaaaab) }, 0, "solrt: int64 multiplication overflow"},
		{"min/-1", func() int64 { return SafeDivI64(minInt64, -1) }, 0, "solrt: int64 division overflow"},
		{"min/0", func() int64 { return SafeDivI64(minInt64, 0) }, 0, "solrt: division by zero"},
		{"min/2", func() int64 { return SafeDivI64(minInt64, 2) }, -(1 << 62), ""},
		{"min%-1", func() int64 { return SafeModI64(minInt64, -1) }, 0, ""},
		{"min%0", func() int64 { return SafeModI64(minInt64, 0) }, 0, "solrt: modulo by zero"},
		{"-7%3", func() int64 { return SafeModI64(-7, 3) }, -1, ""},
		{"-min", func() int64 { return SafeNegI64(minInt64) }, 0, "solrt: int64 negation overflow"},
		{"-max", func() int64 { return SafeNegI64(maxInt64) }, minInt64 + 1, ""},
	})
}

func TestCheckSignedBitsI64(t *testing.T) {
	runI64Cases(t, []i64Case{
		{"-2^23 in 24 bits", func() int64 { return CheckSignedBitsI64(-(1 << 23), 24) }, -(1 << 23), ""},
		{"2^23-1 in 24 bits", func() int64 { return CheckSignedBitsI64(1<<23-1, 24) }, 1<<23 - 1, ""},
		{"2^23 in 24 bits", func() int64 { return CheckSignedBitsI64(1<<23, 24) }, 0, "solrt: intN overflow"},
		{"-2^23-1 in 24 bits", func() int64 { return CheckSignedBitsI64(-(1<<23)-1, 24) }, 0, "solrt: intN overflow"},
		{"-1 in 1 bit", func() int64 { return CheckSignedBitsI64(-1, 1) }, -1, ""},
		{"1 in 1 bit", func() int64 { return CheckSignedBitsI64(1, 1) }, 0, "solrt: intN overflow"},
		{"-2^62 in 63 bits", func() int64 { return CheckSignedBitsI64(-(1 << 62), 63) }, -(1 << 62), ""},
		{"2^62 in 63 bits", func() int64 { return CheckSignedBitsI64(1<<62, 63) }, 0, "solrt: intN overflow"},
		{"min in 63 bits", func() int64 { return CheckSignedBitsI64(minInt64, 63) }, 0, "solrt: intN overflow"},
		{"min with 0 bits", func() int64 { return CheckSignedBitsI64(minInt64, 0) }, minInt64, ""},
		{"max with 64 bits", func() int64 { return CheckSignedBitsI64(maxInt64, 64) }, maxInt64, ""},
	})
}

func TestPowSigned(t *testing.T) {
	runI64Cases(t, []i64Case{
		{"(-2)**63", func() int64 { return SafePowI64(-2, 63) }, minInt64, ""},
		{"2**63", func() int64 { return SafePowI64(2, 63) }, 0, "solrt: int64 exponentiation overflow"},
		{"(-3)**3", func() int64 { return SafePowI64(-3, 3) }, -27, ""},
		{"(-1)**max", func() int64 { return SafePowI64(-1, ^uint64(0)) }, -1, ""},
		{"7**0", func() int64 { return SafePowI64(7, 0) }, 1, ""},
		{"10**18", func() int64 { return SafePowI64(10, 18) }, 1000000000000000000, ""},
		{"10**19", func() int64 { return SafePowI64(10, 19) }, 0, "solrt: int64 exponentiation overflow"},
	})
}
