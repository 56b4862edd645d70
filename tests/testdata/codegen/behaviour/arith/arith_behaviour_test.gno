package arith

import (
	"strconv"
	"testing"
)

func mustPanic(t *testing.T, name, want string, f func()) {
	t.Helper()
	defer func() {
		r := recover()
		if r == nil {
			t.Errorf("%s: no panic, want %q", name, want)
			return
		}
		if s, _ := r.(string); s != want {
			t.Errorf("%s: panic %v, want %q", name, r, want)
		}
	}()
	f()
}

func n(v uint64) string { return strconv.FormatUint(v, 10) }

func TestCheckedWidths(t *testing.T) {
	if got := Add8(200, 55); got != 255 {
		t.Errorf("Add8 = %d", got)
	}
	mustPanic(t, "Add8", "solrt: uint8 addition overflow", func() { Add8(200, 56) })
	mustPanic(t, "Sub16", "solrt: uint16 subtraction underflow", func() { Sub16(1, 2) })
	if got := Mul24(4096, 4095); got != 16773120 {
		t.Errorf("Mul24 = %d", got)
	}
	mustPanic(t, "Mul24", "solrt: uintN overflow", func() { Mul24(4096, 4096) })
	mustPanic(t, "Add64", "solrt: uint64 addition overflow", func() { Add64(^uint64(0), 1) })
	max128 := "340282366920938463463374607431768211455"
	mustPanic(t, "Mul128", "solrt: uintN overflow", func() { Mul128(max128, n(2)) })
	if got := Mul128(n(1<<63), n(2)); got != "18446744073709551616" {
		t.Errorf("Mul128 = %s", got)
	}
	maxU := "115792089237316195423570985008687907853269984665640564039457584007913129639935"
	mustPanic(t, "Add256", "solrt: uint256 addition overflow", func() { Add256(maxU, n(1)) })
	mustPanic(t, "Sub256", "solrt: uint256 subtraction underflow", func() { Sub256(n(1), n(2)) })
	mustPanic(t, "Div256", "solrt: uint256 division by zero", func() { Div256(n(1), n(0)) })
	mustPanic(t, "Mod32", "solrt: modulo by zero", func() { Mod32(1, 0) })
	mustPanic(t, "Neg32", "solrt: int32 negation overflow", func() { Neg32(-2147483648) })
	if got := Neg32(-5); got != 5 {
		t.Errorf("Neg32 = %d", got)
	}
	mustPanic(t, "AddI8", "solrt: int8 addition overflow", func() { AddI8(100, 28) })
	if got := AddI8(-100, -28); got != -128 {
		t.Errorf("AddI8 = %d", got)
	}
}

func TestUncheckedWraps(t *testing.T) {
	if got := Wrap8(200, 100); got != 44 {
		t.Errorf("Wrap8 = %d, want 44", got)
	}
	if got := Wrap24(4096, 4097); got != 4096 {
		t.Errorf("Wrap24 = %d, want 4096 (wraps at 24 bits)", got)
	}
	if got := WrapSub256(n(0), n(1)); got != "115792089237316195423570985008687907853269984665640564039457584007913129639935" {
		t.Errorf("WrapSub256 = %s", got)
	}
	if got := WrapPow8(3, 5); got != 243 {
		t.Errorf("WrapPow8(3,5) = %d", got)
	}
	if got := WrapPow8(2, 9); got != 0 {
		t.Errorf("WrapPow8(2,9) = %d, want 0", got)
	}
}

func TestPowersBitsShifts(t *testing.T) {
	if got := Pow8(2, 7); got != 128 {
		t.Errorf("Pow8 = %d", got)
	}
	mustPanic(t, "Pow8", "solrt: uintN overflow", func() { Pow8(2, 8) })
	if got := Pow256(n(10), n(30)); got != "1000000000000000000000000000000" {
		t.Errorf("Pow256 = %s", got)
	}
	mustPanic(t, "Pow256", "solrt: uint256 multiplication overflow", func() { Pow256(n(2), n(256)) })
	a, o, x, c := Bits(n(12), n(10))
	if a != "8" || o != "14" || x != "6" {
		t.Errorf("Bits = %s %s %s", a, o, x)
	}
	if c != "115792089237316195423570985008687907853269984665640564039457584007913129639923" {
		t.Errorf("~12 = %s", c)
	}
	l, r := Shifts(n(3), 255)
	if l != "57896044618658097711785492504343953926634992332820282019728792003956564819968" || r != "0" {
		t.Errorf("Shifts = %s %s", l, r)
	}
	if got := Shift8(3, 7); got != 128 {
		t.Errorf("Shift8 = %d, want 128", got)
	}
	if got := Not16(1); got != 65534 {
		t.Errorf("Not16 = %d", got)
	}
}

func TestConstantsAndConversions(t *testing.T) {
	a, b, c, d := Constants()
	if a != "1000000000000000000" || b != "255" || c != 1000000000 {
		t.Errorf("Constants = %s %s %d", a, b, c)
	}
	if d != "115792089237316195423570985008687907853269984665640564039457584007913129639934" {
		t.Errorf("max-1 = %s", d)
	}
	if got := Widen(255, n(1)); got != "256" {
		t.Errorf("Widen = %s", got)
	}
	x, y := Narrow("340282366920938463463374607431768211713")
	if x != 1 || y != "257" {
		t.Errorf("Narrow = %d %s, want 1 257", x, y)
	}
	if Pick(true, n(1), n(2)) != "1" || Pick(false, n(1), n(2)) != "2" {
		t.Errorf("Pick")
	}
}

// Exported functions take and give integers wider than 64 bits as decimal
// text (what a transaction carries); text that is not a value of the
// parameter's Solidity type reverts naming the parameter.
func TestDecimalTextSurface(t *testing.T) {
	const max256 = "115792089237316195423570985008687907853269984665640564039457584007913129639935"
	const two128 = "340282366920938463463374607431768211456"
	refused := []struct {
		name, want string
		f          func()
	}{
		{"letters", `parameter a: "12x" is not a uint256 in decimal`, func() { Add256("12x", "1") }},
		{"second parameter", `parameter b: "" is not a uint256 in decimal`, func() { Add256("1", "") }},
		{"negative", `parameter a: "-1" is not a uint256 in decimal`, func() { Sub256("-1", "0") }},
		{"2^256", `parameter a: "` + max256[:77] + `6" is not a uint256 in decimal`, func() { Add256(max256[:77]+"6", "0") }},
		{"uint128 2^128", `parameter a: "` + two128 + `" is not a uint128 in decimal`, func() { Mul128(two128, "1") }},
		{"hex", `parameter a: "0x1" is not a uint128 in decimal`, func() { Mul128("0x1", "1") }},
		{"external", `parameter b: "1.5" is not a uint256 in decimal`, func() { MulThenAdd("1", "1.5") }},
	}
	for _, c := range refused {
		mustPanic(t, c.name, c.want, c.f)
	}
	if got := Mul128("000"+two128[:38]+"5", "1"); got != two128[:38]+"5" {
		t.Errorf("uint128 max = %s", got)
	}
	if got := Add256(max256, "0"); got != max256 {
		t.Errorf("uint256 max = %s", got)
	}
	if got := AddThrice("5"); got != "15" {
		t.Errorf("AddThrice = %s", got)
	}
	mustPanic(t, "MulThenAdd", "solrt: uintN overflow", func() { MulThenAdd(two128[:38]+"5", "1") })
	// (2^64-1)^2 fits in uint128 ((2^64)^2 does not); plus 7 as uint256.
	if got := MulThenAdd("18446744073709551615", "7"); got != "340282366920938463426481119284349108232" {
		t.Errorf("MulThenAdd = %s", got)
	}
	mustPanic(t, "MulThenAdd 2^64", "solrt: uintN overflow", func() { MulThenAdd("18446744073709551616", "0") })
	mustPanic(t, "AddThrice", "solrt: uint256 addition overflow", func() { AddThrice("57896044618658097711785492504343953926634992332820282019728792003956564819968") })
}

func TestStateAccumulates(cur realm, t *testing.T) {
	Accumulate(cross(cur), n(5))
	if got := Accumulate(cross(cur), n(1)); got != "22" {
		t.Errorf("Accumulate = %s, want 22", got)
	}
	if Total() != "22" {
		t.Errorf("Total = %s", Total())
	}
}
