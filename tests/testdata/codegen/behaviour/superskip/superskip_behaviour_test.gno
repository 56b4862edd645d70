package superskip

import "testing"

func TestSuperPassesOverDeclarations(cur realm, t *testing.T) {
	if got := Value(cross(cur)); got != "42" {
		t.Errorf("Value() = %s, want 42 (Base's, through the interface)", got)
	}
	if got := Count(cross(cur)); got != "8" {
		t.Errorf("Count() = %s, want 8 (Base's 7 + 1, through the abstract contract)", got)
	}
}
