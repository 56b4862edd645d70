package shapes

import (
	"strconv"
	"strings"
	"testing"
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

func panicText(f func()) (msg string) {
	defer func() {
		if r := recover(); r != nil {
			msg, _ = r.(string)
			if msg == "" {
				msg = "non-string panic"
			}
		}
	}()
	f()
	return "(no panic)"
}

// return g() with g returning nothing runs g, once per call.
func TestReturnOfACallWithoutValue(cur realm, t *testing.T) {
	Twice(cross(cur))
	if got := Counter(); got != "2" {
		t.Errorf("counter after twice() = %s, want 2", got)
	}
	Twice(cross(cur))
	if got := Counter(); got != "4" {
		t.Errorf("counter after two twice() = %s, want 4", got)
	}
}

// Unchecked arithmetic on constant operands wraps as in Solidity; checked
// negation of the minimum reverts.
func TestUncheckedConstantsWrap(t *testing.T) {
	if got := WrapNeg(); got != -128 {
		t.Errorf("unchecked -int8(-128) = %d, want -128", got)
	}
	a, b := WrapAdd()
	if a != -128 || b != 254 {
		t.Errorf("unchecked int8(127)+1, uint8(255)*2 = %d, %d, want -128, 254", a, b)
	}
	if msg := panicText(func() { CheckedNeg() }); msg == "(no panic)" {
		t.Errorf("checked -int8(-128) did not revert")
	}
}

// A fixed array copied into a dynamic one is a copy with the same length.
func TestFixedArrayIntoDynamic(cur realm, t *testing.T) {
	CopyFixed(cross(cur))
	if got := DynLength(); got != "9" {
		t.Errorf("dyn.length = %s, want 9", got)
	}
	if got := DynAt(n(3)); got != "7" {
		t.Errorf("dyn[3] = %s, want 7 (the copy must not follow later writes)", got)
	}
	if got := DynAt(n(8)); got != "0" {
		t.Errorf("dyn[8] = %s, want 0", got)
	}
}

// Inline arrays of uint8 and uint16 values stored into uint32 arrays.
func TestInlineArraysIntoWiderElements(cur realm, t *testing.T) {
	Literals(cross(cur))
	if SmallAt(n(0)) != 1 || SmallAt(n(2)) != 300 {
		t.Errorf("small = %d, %d, want 1, 300", SmallAt(n(0)), SmallAt(n(2)))
	}
	if r := panicText(func() { SmallAt(n(3)) }); r == "(no panic)" {
		t.Errorf("small has more than 3 elements")
	}
	if FiveAt(n(2)) != 3 || FiveAt(n(3)) != 0 || FiveAt(n(4)) != 0 {
		t.Errorf("five = ..., %d, %d, %d, want 3, 0, 0", FiveAt(n(2)), FiveAt(n(3)), FiveAt(n(4)))
	}
}

// What has no Gno form is a hole that reports itself when called.
func TestShapesWithoutAGnoFormAreHoles(cur realm, t *testing.T) {
	for name, f := range map[string]func(){
		"writeThroughRef":  func() { WriteThroughRef(cross(cur)) },
		"writeThroughSlot": func() { WriteThroughSlot(cross(cur)) },
		"otherDimensions":  func() { OtherDimensions(cross(cur)) },
	} {
		r := revive(f)
		if s, _ := r.(string); !strings.HasPrefix(s, "UNSUPPORTED") {
			t.Errorf("%s: %v, want a hole", name, r)
		}
	}
	if msg := panicText(func() { HugeAt(n(1)) }); !strings.HasPrefix(msg, "UNSUPPORTED") {
		t.Errorf("hugeAt: %q, want a hole", msg)
	}
}
