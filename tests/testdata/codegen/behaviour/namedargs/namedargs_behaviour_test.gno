package namedargs

import (
	"strconv"
	"testing"
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

// The panic f ends with, nil when it returns.
func panicOf(f func()) (r interface{}) {
	defer func() { r = recover() }()
	f()
	return nil
}

func TestNamedArgumentsReachTheirParameters(cur realm, t *testing.T) {
	if got := ViaNames(n(10), n(3)); got != "7" {
		t.Errorf("ViaNames(10, 3) = %s, want 7", got)
	}
	if r := panicOf(func() { ViaNames(n(3), n(10)) }); r == nil || r.(string) != "solrt: uint256 subtraction underflow" {
		t.Errorf("ViaNames(3, 10): %v, want the underflow", r)
	}
	if got := ViaLibrary(n(10), n(3)); got != "7" {
		t.Errorf("ViaLibrary(10, 3) = %s, want 7", got)
	}
	if got := ViaMixed(n(10)); got != "8" {
		t.Errorf("ViaMixed(10) = %s, want 8", got)
	}
	Store(cross(cur), n(5), 9)
	if LastFirst() != "5" || LastSecond() != 9 || !LastFlag() {
		t.Errorf("stored pair: %s %d %v", LastFirst(), LastSecond(), LastFlag())
	}
	if r := revive(func() { Check(cross(cur), n(3)) }); r == nil || r.(string) != "TooSmall(3, 10)" {
		t.Errorf("Check(3): %v", r)
	}
	Check(cross(cur), n(12))
}
