package transient

import "testing"

func TestTransientStateLastsOneTransaction(cur realm, t *testing.T) {
	if got := Bump(cross(cur)); got != "1" {
		t.Errorf("first Bump = %s, want 1", got)
	}
	if got := Bump(cross(cur)); got != "1" {
		t.Errorf("second Bump = %s, want 1 (a new transaction)", got)
	}
	// Two bumps inside one transaction see each other.
	if got := BumpTwice(cross(cur)); got != "2" {
		t.Errorf("BumpTwice = %s, want 2", got)
	}
	if got := Peek(); got != "0" {
		t.Errorf("Peek after the transactions = %s, want 0", got)
	}
	if Persisted() != "4" {
		t.Errorf("persisted = %s, want 4 (ordinary state stays)", Persisted())
	}
	if Enter(cross(cur)) || Enter(cross(cur)) {
		t.Errorf("Enter saw the flag of an earlier transaction")
	}
	if r := revive(func() { BumpThenFail(cross(cur)) }); r == nil || r.(string) != "failed" {
		t.Errorf("BumpThenFail: %v, want the revert", r)
	}
	if got := Peek(); got != "0" {
		t.Errorf("Peek after a reverted transaction = %s, want 0", got)
	}
}
