package optypes

import "testing"

// The panic f ends with, nil when it returns.
func panicOf(f func()) (r interface{}) {
	defer func() { r = recover() }()
	f()
	return nil
}

func TestOperationsUseTheCompilersCommonType(t *testing.T) {
	// uint8 * 1000 is checked at 16 bits: 65000 fits, 66000 does not.
	if got := Mixed(65); got != "65000" {
		t.Errorf("Mixed(65) = %s, want 65000", got)
	}
	if got := MixedLeft(65); got != "65000" {
		t.Errorf("MixedLeft(65) = %s, want 65000", got)
	}
	for _, c := range []struct {
		name string
		f    func()
	}{
		{"Mixed(66)", func() { Mixed(66) }},
		{"MixedLeft(66)", func() { MixedLeft(66) }},
		{"Sum(1, 65535)", func() { Sum(1, 65535) }},
		{"Doubled(64)", func() { Doubled(64) }},
		{"Widened(255, 16843010)", func() { Widened(255, 16843010) }},
	} {
		if r := panicOf(c.f); r == nil {
			t.Errorf("%s returned, want an overflow revert", c.name)
		}
	}
	// Unchecked, the uint16 product wraps: 66000 mod 65536.
	if got := Wrapped(66); got != "464" {
		t.Errorf("Wrapped(66) = %s, want 464", got)
	}
	if got := Sum(255, 65280); got != "65535" {
		t.Errorf("Sum(255, 65280) = %s, want 65535", got)
	}
	if got := Doubled(-64); got != -128 {
		t.Errorf("Doubled(-64) = %d, want -128", got)
	}
	if !Below(255) {
		t.Errorf("Below(255) = false, want true")
	}
	// uint8 * uint32 is a uint32 multiplication: 255 * 16843009 = 4294967295.
	if got := Widened(255, 16843009); got != 4294967295 {
		t.Errorf("Widened(255, 16843009) = %d, want 4294967295", got)
	}
}
