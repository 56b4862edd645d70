package modreturn

import (
	"strconv"
	"testing"
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

func TestReturnInBodyRunsTheRestOfTheModifiers(cur realm, t *testing.T) {
	// lock: the code after the placeholder unlocks again, so a second
	// deposit goes through.
	if got := Deposit(cross(cur), n(5)); got != "5" {
		t.Errorf("Deposit(5) = %s, want 5", got)
	}
	if r := revive(func() { Deposit(cross(cur), n(7)) }); r != nil {
		t.Errorf("second Deposit reverted: %v", r)
	}
	if Unlocked() != "1" || Total() != "12" {
		t.Errorf("after two deposits: unlocked %s, total %s; want 1, 12", Unlocked(), Total())
	}

	// twice: the body runs twice, the result is the second run's.
	if got := Bump(cross(cur)); got != "2" || Bumps() != "2" {
		t.Errorf("Bump() = %s, bumps %s; want 2, 2", got, Bumps())
	}

	// after100: the result is taken before the modifier adds 100.
	if got := AddAfter(cross(cur)); got != "1" || Extra() != "101" {
		t.Errorf("AddAfter() = %s, extra %s; want 1, 101", got, Extra())
	}
	// A return inside a loop of the body.
	if got := FirstOver(cross(cur), n(10)); got != "4" || Extra() != "201" {
		t.Errorf("FirstOver(10) = %s, extra %s; want 4, 201", got, Extra())
	}
	if got := FirstOver(cross(cur), n(100)); got != "99" || Extra() != "301" {
		t.Errorf("FirstOver(100) = %s, extra %s; want 99, 301", got, Extra())
	}
}

func TestReturnInModifierEndsTheFunction(cur realm, t *testing.T) {
	if got := Maybe(cross(cur), true); got != "0" || Fives() != "0" {
		t.Errorf("Maybe(true) = %s, fives %s; want 0, 0", got, Fives())
	}
	if got := Maybe(cross(cur), false); got != "7" || Fives() != "5" {
		t.Errorf("Maybe(false) = %s, fives %s; want 7, 5", got, Fives())
	}
	// The modifier returns after the body ran: the body's result stays.
	if got := Kept(cross(cur)); got != "5" {
		t.Errorf("Kept() = %s, want 5", got)
	}
}

func TestNestedModifiersAndNamedResults(cur realm, t *testing.T) {
	// outer twice: outer adds 1 before and 10 after both runs of the body.
	if got := Nested(cross(cur), n(3)); got != "6" || Runs() != "11" {
		t.Errorf("Nested(3) = %s, runs %s; want 6, 11", got, Runs())
	}
	// The body falls off its end: the named result is what it assigned.
	if got := Nested(cross(cur), n(0)); got != "1" || Runs() != "22" {
		t.Errorf("Nested(0) = %s, runs %s; want 1, 22", got, Runs())
	}
	a, b := Pair(cross(cur), true)
	if a != "2" || b != "1" || Runs() != "33" {
		t.Errorf("Pair(true) = %s, %s, runs %s; want 2, 1, 33", a, b, Runs())
	}
	a, b = Pair(cross(cur), false)
	if a != "1" || b != "2" {
		t.Errorf("Pair(false) = %s, %s; want 1, 2", a, b)
	}
}
