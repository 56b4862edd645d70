package enums

import "testing"

// The panic f ends with, nil when it returns.
func panicOf(f func()) (r interface{}) {
	defer func() { r = recover() }()
	f()
	return nil
}

func TestNumbersBecomeMembersOnlyWhenTheyNameOne(t *testing.T) {
	for _, c := range []struct {
		n    string
		want PhaseType
	}{
		{"0", PhaseType_Open},
		{"1", PhaseType_Closed},
		{"2", PhaseType_Settled},
	} {
		if got := FromNumber(c.n); got != c.want {
			t.Errorf("fromNumber(%s) = %d, want %d", c.n, got, c.want)
		}
	}
	for _, c := range []struct {
		name string
		f    func()
	}{
		{"fromNumber(3)", func() { FromNumber("3") }},
		{"fromNumber(2**64)", func() { FromNumber("18446744073709551616") }},
		{"fromNumber(2**64 + 1)", func() { FromNumber("18446744073709551617") }},
		{"fromSmall(3)", func() { FromSmall(3) }},
		{"fromSmall(255)", func() { FromSmall(255) }},
		{"isClosed(3)", func() { IsClosed(PhaseType(3)) }},
		{"isClosed(255)", func() { IsClosed(PhaseType(255)) }},
	} {
		if r := panicOf(c.f); r == nil {
			t.Errorf("%s returned, want a revert", c.name)
		}
	}
	if got := FromSmall(2); got != PhaseType_Settled {
		t.Errorf("fromSmall(2) = %d, want 2", got)
	}
	if !IsClosed(PhaseType_Closed) || IsClosed(PhaseType_Settled) {
		t.Errorf("isClosed answers wrongly for a member")
	}
}

func TestAdvancingPastTheLastMemberReverts(cur realm, t *testing.T) {
	Advance(cross(cur))
	Advance(cross(cur))
	if got := Phase(); got != PhaseType_Settled {
		t.Fatalf("after two advances phase = %d, want 2", got)
	}
	reverted := revive(func() { Advance(cross(cur)) }) != nil
	if !reverted {
		t.Errorf("a third advance returned, want a revert")
	}
	if got := Phase(); got != PhaseType_Settled {
		t.Errorf("phase after the refused advance = %d, want 2", got)
	}
	if revive(func() { Set(cross(cur), PhaseType(7)) }) == nil {
		t.Errorf("set(7) returned, want a revert")
	}
	if got := Phase(); got != PhaseType_Settled {
		t.Errorf("phase after set(7) = %d, want 2", got)
	}
}
