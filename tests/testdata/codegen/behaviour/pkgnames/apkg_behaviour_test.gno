package apkg

import "testing"

// A inherits C's state and setter into a package of its own.
func TestInheritedSetter(cur realm, t *testing.T) {
	if Doubled() != "0" {
		t.Errorf("doubled before set %s", Doubled())
	}
	Set(cross(cur), "21")
	if Value() != "21" || Doubled() != "42" {
		t.Errorf("value %s doubled %s", Value(), Doubled())
	}
}
