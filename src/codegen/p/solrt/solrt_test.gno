package solrt

import (
	"strconv"
	"testing"
)

// panicOf runs f and returns the text it panicked with and whether it
// panicked at all. A non-string panic value is reported as such.
func panicOf(f func()) (msg string, panicked bool) {
	defer func() {
		if r := recover(); r != nil {
			panicked = true
			if s, ok := r.(string); ok {
				msg = s
			} else {
				msg = "<non-string panic value>"
			}
		}
	}()
	f()
	return "", false
}

// checkPanic fails the test unless f panics with exactly want; an empty want
// means f must not panic.
func checkPanic(t *testing.T, name string, want string, f func()) {
	t.Helper()
	got, panicked := panicOf(f)
	switch {
	case want == "" && panicked:
		t.Errorf("%s: unexpected panic %q", name, got)
	case want != "" && !panicked:
		t.Errorf("%s: no panic, want %q", name, want)
	case want != "" && got != want:
		t.Errorf("%s: panic %q, want %q", name, got, want)
	}
}

func TestRequireAssertRevert(t *testing.T) {
	cases := []struct {
		name string
		f    func()
		want string
	}{
		{"require true", func() { Require(true, "unused") }, ""},
		{"require true empty", func() { Require(true, "") }, ""},
		{"require false with message", func() { Require(false, "Ownable: caller is not the owner") }, "Ownable: caller is not the owner"},
		{"require false empty", func() { Require(false, "") }, "solrt: require failed"},
		{"assert true", func() { Assert(true) }, ""},
		{"assert false", func() { Assert(false) }, "solrt: assert failed"},
		{"revert with message", func() { Revert("insufficient balance") }, "insufficient balance"},
		{"revert empty", func() { Revert("") }, "solrt: revert"},
	}
	for _, c := range cases {
		checkPanic(t, c.name, c.want, c.f)
	}
}

// u64Case runs one operation of some width, widened to uint64, and names
// the result or the panic it must produce.
type u64Case struct {
	name  string
	f     func() uint64
	want  uint64
	panic string
}

func runU64Cases(t *testing.T, cases []u64Case) {
	t.Helper()
	for _, c := range cases {
		var got uint64
		checkPanic(t, c.name, c.panic, func() { got = c.f() })
		if c.panic == "" && got != c.want {
			t.Errorf("%s = %d, want %d", c.name, got, c.want)
		}
	}
}

func TestUnsignedFixedWidth(t *testing.T) {
	const maxU64 = ^uint64(0)
	runU64Cases(t, []u64Case{
		// uint8
		{"u8 200+100", func() uint64 { return uint64(SafeAddU8(200, 100)) }, 0, "solrt: uint8 addition overflow"},
		{"u8 255+1", func() uint64 { return uint64(SafeAddU8(255, 1)) }, 0, "solrt: uint8 addition overflow"},
		{"u8 254+1", func() uint64 { return uint64(SafeAddU8(254, 1)) }, 255, ""},
		{"u8 1-2", func() uint64 { return uint64(SafeSubU8(1, 2)) }, 0, "solrt: uint8 subtraction underflow"},
		{"u8 2-2", func() uint64 { return uint64(SafeSubU8(2, 2)) }, 0, ""},
		{"u8 16*16", func() uint64 { return uint64(SafeMulU8(16, 16)) }, 0, "solrt: uint8 multiplication overflow"},
		{"u8 15*17", func() uint64 { return uint64(SafeMulU8(15, 17)) }, 255, ""},
		{"u8 0*255", func() uint64 { return uint64(SafeMulU8(0, 255)) }, 0, ""},
		{"u8 7/0", func() uint64 { return uint64(SafeDivU8(7, 0)) }, 0, "solrt: division by zero"},
		{"u8 255/16", func() uint64 { return uint64(SafeDivU8(255, 16)) }, 15, ""},
		{"u8 7%0", func() uint64 { return uint64(SafeModU8(7, 0)) }, 0, "solrt: modulo by zero"},
		{"u8 255%16", func() uint64 { return uint64(SafeModU8(255, 16)) }, 15, ""},
		// uint16
		{"u16 65535+1", func() uint64 { return uint64(SafeAddU16(65535, 1)) }, 0, "solrt: uint16 addition overflow"},
		{"u16 65534+1", func() uint64 { return uint64(SafeAddU16(65534, 1)) }, 65535, ""},
		{"u16 0-1", func() uint64 { return uint64(SafeSubU16(0, 1)) }, 0, "solrt: uint16 subtraction underflow"},
		{"u16 256*256", func() uint64 { return uint64(SafeMulU16(256, 256)) }, 0, "solrt: uint16 multiplication overflow"},
		{"u16 255*257", func() uint64 { return uint64(SafeMulU16(255, 257)) }, 65535, ""},
		{"u16 1/0", func() uint64 { return uint64(SafeDivU16(1, 0)) }, 0, "solrt: division by zero"},
		{"u16 1%0", func() uint64 { return uint64(SafeModU16(1, 0)) }, 0, "solrt: modulo by zero"},
		{"u16 1000%7", func() uint64 { return uint64(SafeModU16(1000, 7)) }, 6, ""},
		// uint32
		{"u32 max+1", func() uint64 { return uint64(SafeAddU32(0xffffffff, 1)) }, 0, "solrt: uint32 addition overflow"},
		{"u32 3-4", func() uint64 { return uint64(SafeSubU32(3, 4)) }, 0, "solrt: uint32 subtraction underflow"},
		{"u32 65536*65536", func() uint64 { return uint64(SafeMulU32(65536, 65536)) }, 0, "solrt: uint32 multiplication overflow"},
		{"u32 65535*65537", func() uint64 { return uint64(SafeMulU32(65535, 65537)) }, 0xffffffff, ""},
		{"u32 9/0", func() uint64 { return uint64(SafeDivU32(9, 0)) }, 0, "solrt: division by zero"},
		{"u32 9%0", func() uint64 { return uint64(SafeModU32(9, 0)) }, 0, "solrt: modulo by zero"},
		// uint64
		{"u64 max+1", func() uint64 { return SafeAddU64(maxU64, 1) }, 0, "solrt: uint64 addition overflow"},
		{"u64 max+max", func() uint64 { return SafeAddU64(maxU64, maxU64) }, 0, "solrt: uint64 addition overflow"},
		{"u64 max-1+1", func() uint64 { return SafeAddU64(maxU64-1, 1) }, maxU64, ""},
		{"u64 0-1", func() uint64 { return SafeSubU64(0, 1) }, 0, "solrt: uint64 subtraction underflow"},
		{"u64 max-max", func() uint64 { return SafeSubU64(maxU64, maxU64) }, 0, ""},
		{"u64 2^32*2^32", func() uint64 { return SafeMulU64(1<<32, 1<<32) }, 0, "solrt: uint64 multiplication overflow"},
		// 3 * 0x5555555555555556 = 2^64 + 2: the wrapped product is small but wrong.
		{"u64 3*0x5555555555555556", func() uint64 { return SafeMulU64(3, 0x5555555555555556) }, 0, "solrt: uint64 multiplication overflow"},
		{"u64 (2^32-1)*(2^32+1)", func() uint64 { return SafeMulU64(1<<32-1, 1<<32+1) }, maxU64, ""},
		{"u64 0*max", func() uint64 { return SafeMulU64(0, maxU64) }, 0, ""},
		{"u64 max*0", func() uint64 { return SafeMulU64(maxU64, 0) }, 0, ""},
		{"u64 max/0", func() uint64 { return SafeDivU64(maxU64, 0) }, 0, "solrt: division by zero"},
		{"u64 max/3", func() uint64 { return SafeDivU64(maxU64, 3) }, 0x5555555555555555, ""},
		{"u64 max%0", func() uint64 { return SafeModU64(maxU64, 0) }, 0, "solrt: modulo by zero"},
		{"u64 max%10", func() uint64 { return SafeModU64(maxU64, 10) }, 5, ""},
	})
}

func TestCheckUnsignedBitsU64(t *testing.T) {
	const maxU64 = ^uint64(0)
	runU64Cases(t, []u64Case{
		{"2^24 in 24 bits", func() uint64 { return CheckUnsignedBitsU64(1<<24, 24) }, 0, "solrt: uintN overflow"},
		{"2^24-1 in 24 bits", func() uint64 { return CheckUnsignedBitsU64(1<<24-1, 24) }, 1<<24 - 1, ""},
		{"max in 24 bits", func() uint64 { return CheckUnsignedBitsU64(maxU64, 24) }, 0, "solrt: uintN overflow"},
		{"1 in 1 bit", func() uint64 { return CheckUnsignedBitsU64(1, 1) }, 1, ""},
		{"2 in 1 bit", func() uint64 { return CheckUnsignedBitsU64(2, 1) }, 0, "solrt: uintN overflow"},
		{"2^63-1 in 63 bits", func() uint64 { return CheckUnsignedBitsU64(1<<63-1, 63) }, 1<<63 - 1, ""},
		{"2^63 in 63 bits", func() uint64 { return CheckUnsignedBitsU64(1<<63, 63) }, 0, "solrt: uintN overflow"},
		{"max with 0 bits", func() uint64 { return CheckUnsignedBitsU64(maxU64, 0) }, maxU64, ""},
		{"max with 64 bits", func() uint64 { return CheckUnsignedBitsU64(maxU64, 64) }, maxU64, ""},
		{"max with 200 bits", func() uint64 { return CheckUnsignedBitsU64(maxU64, 200) }, maxU64, ""},
	})
}

func TestFormat(t *testing.T) {
	cases := []struct{ got, want string }{
		{FormatU64(0), "0"},
		{FormatU64(1000), "1000"},
		{FormatU64(^uint64(0)), "18446744073709551615"},
		{FormatI64(0), "0"},
		{FormatI64(-42), "-42"},
		{FormatI64(minInt64), "-9223372036854775808"},
		{FormatI64(maxInt64), "9223372036854775807"},
		{FormatBool(true), "true"},
		{FormatBool(false), "false"},
	}
	for _, c := range cases {
		if c.got != c.want {
			t.Errorf("got %q, want %q", c.got, c.want)
		}
	}
}

func TestKeyJoin(t *testing.T) {
	cases := []struct {
		parts []string
		want  string
	}{
		{nil, ""},
		{[]string{""}, "0:"},
		{[]string{"ab", "c"}, "2:ab|1:c"},
		{[]string{"a|b", "c"}, "3:a|b|1:c"},
		{[]string{"a", "b|c"}, "1:a|3:b|c"},
		{[]string{"g1jg8mtutu9khhfwc4nxmuhcpftf0pajdhfvsqf5", "0123456789"}, "40:g1jg8mtutu9khhfwc4nxmuhcpftf0pajdhfvsqf5|10:0123456789"},
	}
	for _, c := range cases {
		if got := KeyJoin(c.parts...); got != c.want {
			t.Errorf("KeyJoin(%v) = %q, want %q", c.parts, got, c.want)
		}
	}
}

// Every list of up to three parts drawn from pieces that contain the
// separators (and look like length prefixes) must give its own key.
func TestKeyJoinCollisionFree(t *testing.T) {
	pieces := []string{"", "a", "|", ":", "1:a", "a|1:", "1", "10:", "|1:a"}
	var lists [][]string
	lists = append(lists, []string{})
	for _, p := range pieces {
		lists = append(lists, []string{p})
		for _, q := range pieces {
			lists = append(lists, []string{p, q})
			for _, r := range pieces {
				lists = append(lists, []string{p, q, r})
			}
		}
	}
	seen := make(map[string]string)
	for _, l := range lists {
		// The Go-quoted form of the list identifies it unambiguously.
		id := strconv.Itoa(len(l))
		for _, p := range l {
			id += " " + strconv.Quote(p)
		}
		key := KeyJoin(l...)
		if prev, ok := seen[key]; ok && prev != id {
			t.Fatalf("KeyJoin collision: %s and %s both give %q", prev, id, key)
		}
		seen[key] = id
	}
	if len(seen) != len(lists) {
		t.Fatalf("%d keys for %d lists", len(seen), len(lists))
	}
}

func TestPowNative(t *testing.T) {
	runU64Cases(t, []u64Case{
		{"2**63", func() uint64 { return SafePowU64(2, 63) }, 1 << 63, ""},
		{"2**64", func() uint64 { return SafePowU64(2, 64) }, 0, "solrt: uint64 exponentiation overflow"},
		{"0**0", func() uint64 { return SafePowU64(0, 0) }, 1, ""},
		{"1**max", func() uint64 { return SafePowU64(1, ^uint64(0)) }, 1, ""},
		{"0**max", func() uint64 { return SafePowU64(0, ^uint64(0)) }, 0, ""},
		{"10**19", func() uint64 { return SafePowU64(10, 19) }, 10000000000000000000, ""},
		{"10**20", func() uint64 { return SafePowU64(10, 20) }, 0, "solrt: uint64 exponentiation overflow"},
		{"2**32 squared", func() uint64 { return SafePowU64(1<<32, 2) }, 0, "solrt: uint64 exponentiation overflow"},
		{"3**40", func() uint64 { return SafePowU64(3, 40) }, 12157665459056928801, ""},
		{"3**41", func() uint64 { return SafePowU64(3, 41) }, 0, "solrt: uint64 exponentiation overflow"},
		{"wrap 2**64", func() uint64 { return WrapPowU64(2, 64) }, 0, ""},
		{"wrap 3**41", func() uint64 { return WrapPowU64(3, 41) }, 18026252303461234787, ""},
		{"wrap 7**0", func() uint64 { return WrapPowU64(7, 0) }, 1, ""},
	})
}
