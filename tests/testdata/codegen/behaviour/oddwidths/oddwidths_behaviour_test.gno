package oddwidths

import (
	"testing"
)

// Expected values are Solidity's: the exact result reduced modulo 2^N for
// uintN (computed with Python's integers), or a revert.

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

const (
	max72  = "4722366482869645213695"
	max96  = "79228162514264337593543950335"
	max128 = "340282366920938463463374607431768211455"
	max160 = "1461501637330902918203684832716283019655932542975"
)

func TestUncheckedWrapsAtTheDeclaredWidth(t *testing.T) {
	if got := MaxPlusOne24(); got != 0 {
		t.Errorf("MaxPlusOne24 = %d, want 0", got)
	}
	if got := WrapAdd24(16777000, 1000); got != 784 {
		t.Errorf("WrapAdd24 = %d, want 784", got)
	}
	if got := WrapSub40(5, 7); got != 1099511627774 {
		t.Errorf("WrapSub40 = %d, want 2^40-2", got)
	}
	if got := Shl24(0xabcdef, 8); got != 13496064 {
		t.Errorf("Shl24 = %d, want 0xcdef00", got)
	}
	cases := []struct {
		name string
		got  func() string
		want string
	}{
		{"MaxPlusOne96", MaxPlusOne96, "0"},
		{"ZeroMinusOne160", ZeroMinusOne160, max160},
		{"WrapMul72", func() string { return WrapMul72("2361183241434822619193", "3") },
			"2361183241434822643883"},
		{"WrapAdd96", func() string { return WrapAdd96("79228162514264337593543950326", "25") }, "15"},
		{"WrapSub128", func() string { return WrapSub128("1", "2") }, max128},
		{"WrapMul128", func() string { return WrapMul128("1267650600228229401496703205383", "1073741829") },
			"6338253001141147007491032219683"},
		{"WrapMul248", func() string {
			return WrapMul248("226156424291633194186662080095093570025917938800079226639565593765455331331", "6")
		}, "18"},
		{"WrapPow96", func() string { return WrapPow96("3", 61) }, "47945312311384272949339349267"},
		{"Shl96 by 2", func() string { return Shl96("59421121885698253195157962757", 2) }, "20"},
		{"Shl96 by 200", func() string { return Shl96("59421121885698253195157962757", 200) }, "0"},
		{"Not72", func() string { return Not72("5") }, "4722366482869645213690"},
	}
	for _, c := range cases {
		if got := c.got(); got != c.want {
			t.Errorf("%s = %s, want %s", c.name, got, c.want)
		}
	}
}

func TestCheckedRevertsPastTheDeclaredWidth(t *testing.T) {
	if got := Add40(1099511627774, 1); got != 1099511627775 {
		t.Errorf("Add40 = %d, want 2^40-1", got)
	}
	mustPanic(t, "Add40", "solrt: uintN overflow", func() { Add40(1099511627775, 1) })
	if got := Add72("4722366482869645213694", "1"); got != max72 {
		t.Errorf("Add72 = %s, want 2^72-1", got)
	}
	mustPanic(t, "Add72", "solrt: uintN overflow", func() { Add72(max72, "1") })
	if got := Mul96("281474976710656", "281474976710655"); got != "79228162514264056118567239680" {
		t.Errorf("Mul96 = %s, want 2^48*(2^48-1)", got)
	}
	mustPanic(t, "Mul96", "solrt: uintN overflow", func() { Mul96("281474976710656", "281474976710656") })
	if got := Pow128("2", 127); got != "170141183460469231731687303715884105728" {
		t.Errorf("Pow128 = %s, want 2^127", got)
	}
	mustPanic(t, "Pow128", "solrt: uintN overflow", func() { Pow128("2", 128) })
}

func TestStateWrapsInPlace(cur realm, t *testing.T) {
	if got := LowerS96(cross(cur), "1"); got != max96 {
		t.Errorf("LowerS96(1) = %s, want 2^96-1", got)
	}
	if got := LowerS96(cross(cur), "39614081257132168796771975168"); got != "39614081257132168796771975167" {
		t.Errorf("LowerS96(2^95) = %s, want 2^95-1", got)
	}
	if got := S96(); got != "39614081257132168796771975167" {
		t.Errorf("S96 = %s, want 2^95-1", got)
	}
	if got := RaiseS24(cross(cur), 16777215); got != 16777215 {
		t.Errorf("RaiseS24 = %d", got)
	}
	if got := RaiseS24(cross(cur), 2); got != 1 {
		t.Errorf("RaiseS24 past the top = %d, want 1", got)
	}
	if got := RaiseM72(cross(cur), "7", max72); got != max72 {
		t.Errorf("RaiseM72 = %s", got)
	}
	if got := RaiseM72(cross(cur), "7", max72); got != "4722366482869645213694" {
		t.Errorf("RaiseM72 past the top = %s, want 2^72-2", got)
	}
	if got := RaiseS128(cross(cur), max128); got != max128 {
		t.Errorf("RaiseS128 = %s", got)
	}
	// A revert across the realm boundary is caught with revive.
	if r := revive(func() { RaiseS128(cross(cur), "1") }); r == nil || r.(string) != "solrt: uintN overflow" {
		t.Errorf("RaiseS128 past the top: %v, want a uintN overflow", r)
	}
	if got := S128(); got != max128 {
		t.Errorf("S128 after the revert = %s, want 2^128-1", got)
	}
}

func TestConversionsDownKeepTheLowBits(t *testing.T) {
	// 0xfedcba9876543210 four times.
	v := "115277457729594790117272911370839532189043261309930451181949783328023217713680"
	a, b, c, d, e := Down(v)
	if a != 5517840 || b != 654820258320 {
		t.Errorf("Down narrow = %d %d, want 0x543210 0x9876543210", a, b)
	}
	if c != "36621017359603154166306058768" || d != "338770000845734292534325025077361652240" ||
		e != "389994189445127470448574682531998615876948399490204049050461695171909399056" {
		t.Errorf("Down wide = %s %s %s", c, d, e)
	}
	x, y := Down64(0xfedcba9876543210)
	if x != 5517840 || y != 654820258320 {
		t.Errorf("Down64 = %d %d", x, y)
	}
	p, q := Down128("338770000845734292534325025077361652240")
	if p != "313512663723845890576" || q != "36621017359603154166306058768" {
		t.Errorf("Down128 = %s %s", p, q)
	}
}
