package modreturn

import "testing"

func n(v uint64) U256 { return U256FromU64(v) }

func TestReturnInBodyRunsTheRestOfTheModifiers(cur realm, t *testing.T) {
	// lock: the code after the placeholder unlocks again, so a second
	// deposit goes through.
	if got := Deposit(cross(cur), n(5)); got.String() != "5" {
		t.Errorf("Deposit(5) = %s, want 5", got.String())
	}
	if r := revive(func() { Deposit(cross(cur), n(7)) }); r != nil {
		t.Errorf("second Deposit reverted: %v", r)
	}
	if Unlocked().String() != "1" || Total().String() != "12" {
		t.Errorf("after two deposits: unlocked %s, total %s; want 1, 12", Unlocked().String(), Total().String())
	}

	// twice: the body runs twice, the result is the second run's.
	if got := Bump(cross(cur)); got.String() != "2" || Bumps().String() != "2" {
		t.Errorf("Bump() = %s, bumps %s; want 2, 2", got.String(), Bumps().String())
	}

	// after100: the result is taken before the modifier adds 100.
	if got := AddAfter(cross(cur)); got.String() != "1" || Extra().String() != "101" {
		t.Errorf("AddAfter() = %s, extra %s; want 1, 101", got.String(), Extra().String())
	}
	// A return inside a loop of the body.
	if got := FirstOver(cross(cur), n(10)); got.String() != "4" || Extra().String() != "201" {
		t.Errorf("FirstOver(10) = %s, extra %s; want 4, 201", got.String(), Extra().String())
	}
	if got := FirstOver(cross(cur), n(100)); got.String() != "99" || Extra().String() != "301" {
		t.Errorf("FirstOver(100) = %s, extra %s; want 99, 301", got.String(), Extra().String())
	}
}

func TestReturnInModifierEndsTheFunction(cur realm, t *testing.T) {
	if got := Maybe(cross(cur), true); got.String() != "0" || Fives().String() != "0" {
		t.Errorf("Maybe(true) = %s, fives %s; want 0, 0", got.String(), Fives().String())
	}
	if got := Maybe(cross(cur), false); got.String() != "7" || Fives().String() != "5" {
		t.Errorf("Maybe(false) = %s, fives %s; want 7, 5", got.String(), Fives().String())
	}
	// The modifier returns after the body ran: the body's result stays.
	if got := Kept(cross(cur)); got.String() != "5" {
		t.Errorf("Kept() = %s, want 5", got.String())
	}
}

func TestNestedModifiersAndNamedResults(cur realm, t *testing.T) {
	// outer twice: outer adds 1 before and 10 after both runs of the body.
	if got := Nested(cross(cur), n(3)); got.String() != "6" || Runs().String() != "11" {
		t.Errorf("Nested(3) = %s, runs %s; want 6, 11", got.String(), Runs().String())
	}
	// The body falls off its end: the named result is what it assigned.
	if got := Nested(cross(cur), n(0)); got.String() != "1" || Runs().String() != "22" {
		t.Errorf("Nested(0) = %s, runs %s; want 1, 22", got.String(), Runs().String())
	}
	a, b := Pair(cross(cur), true)
	if a.String() != "2" || b.String() != "1" || Runs().String() != "33" {
		t.Errorf("Pair(true) = %s, %s, runs %s; want 2, 1, 33", a.String(), b.String(), Runs().String())
	}
	a, b = Pair(cross(cur), false)
	if a.String() != "1" || b.String() != "2" {
		t.Errorf("Pair(false) = %s, %s; want 1, 2", a.String(), b.String())
	}
}
