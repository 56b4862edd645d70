package dollar

import "testing"

// Each "$" is the word Dollar; a name taken twice that way gets a suffix
// (the struct Slot$ and the function slot$, the enum Mode$ and the getter of
// mode$).
func TestNamesWithDollarSigns(cur realm, t *testing.T) {
	alice := address("g1alice000000000000000000000000000000000")
	testing.SetRealm(testing.NewUserRealm(alice))
	SetDollar(cross(cur), "5", "7")
	// total$ = 5*10 + 7; dollar = total$ + 1; the slot keeps both arguments.
	if got := TotalDollar(); got != "57" {
		t.Errorf("total$ = %s, want 57", got)
	}
	if got := Dollar(); got != "58" {
		t.Errorf("dollar = %s, want 58", got)
	}
	v, w := SlotDollar(alice)
	if v != "5" || w != "7" {
		t.Errorf("slot$(alice) = (%s, %s), want (5, 7)", v, w)
	}
	if got := ModeDollar(); got != ModeDollarType_BDollar {
		t.Errorf("mode$ = %d, want B$", got)
	}
	r := revive(func() { SetDollar(cross(cur), "999", "0") })
	if s, ok := r.(string); !ok || s != "Bad$(999)" {
		t.Errorf("set$(999, 0) reverted with %v, want Bad$(999)", r)
	}
}
