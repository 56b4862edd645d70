package apkg

import "testing"

// A inherits C's state and setter into a package of its own.
func TestInheritedSetter(cur realm, t *testing.T) {
	if Doubled().String() != "0" {
		t.Errorf("doubled before set %s", Doubled().String())
	}
	Set(cross(cur), U256FromU64(21))
	if Value().String() != "21" || Doubled().String() != "42" {
		t.Errorf("value %s doubled %s", Value().String(), Doubled().String())
	}
}
