package libtypes

import (
	"testing"
)

// Expected values worked out by hand from the Solidity: deposit(a) adds a to
// the state reserve, 2a to the caller's reserve in the mapping (through a
// storage pointer) and a+1 to the caller's position (a library bound to an
// imported file-level struct); each reserve add counts one update.

var (
	alice = address("g1alice000000000000000000000000000000000")
	bob   = address("g1bob00000000000000000000000000000000000")
)

func TestLibraryStructsInStorage(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Deposit(cross(cur), "10")
	Deposit(cross(cur), "5")
	testing.SetRealm(testing.NewUserRealm(bob))
	Deposit(cross(cur), "1")

	total, updates, mode := ReserveState()
	if total != "16" || updates != 3 || mode != 0 {
		t.Errorf("reserve: %s %d %d, want 16 3 0", total, updates, mode)
	}
	cases := []struct {
		who      address
		total    string
		updates  uint64
		position string
	}{
		{alice, "30", 2, "17"},
		{bob, "2", 1, "2"},
		{address("g1nobody00000000000000000000000000000000"), "0", 0, "0"},
	}
	for _, c := range cases {
		total, updates := ReserveOf(c.who)
		if total != c.total || updates != c.updates {
			t.Errorf("reserve of %s: %s %d, want %s %d", c.who, total, updates, c.total, c.updates)
		}
		if got := PositionTotal(c.who); got != c.position {
			t.Errorf("position of %s: %s, want %s", c.who, got, c.position)
		}
	}
}

func TestStorageMappingPassedToALibrary(cur realm, t *testing.T) {
	// credit(who, by): the library adds by to who's total and counts one
	// update through add(0); the local reference then adds 10 updates.
	carol := address("g1carol00000000000000000000000000000000")
	Credit(cross(cur), carol, "7")
	Credit(cross(cur), carol, "3")
	if total, updates := ReserveOf(carol); total != "10" || updates != 22 {
		t.Errorf("carol: %s %d, want 10 22", total, updates)
	}
	// Alice's reserve (30, 2 updates from the deposits above) gains 1 and 11 updates.
	Credit(cross(cur), alice, "1")
	if total, updates := ReserveOf(alice); total != "31" || updates != 13 {
		t.Errorf("alice: %s %d, want 31 13", total, updates)
	}
}

func TestEnumsAndSameNamedStructs(cur realm, t *testing.T) {
	// Both libraries declare Config; each keeps its own fields.
	Configure(cross(cur), 6, "1000")
	decimals, active, capVal := Settings()
	if decimals != 6 || !active || capVal != "1000" {
		t.Errorf("settings: %d %v %s, want 6 true 1000", decimals, active, capVal)
	}
	if _, _, mode := ReserveState(); mode != 1 {
		t.Errorf("mode after configure: %d, want 1 (On)", mode)
	}
	Freeze(cross(cur))
	if _, _, mode := ReserveState(); mode != 2 {
		t.Errorf("mode after freeze: %d, want 2 (Frozen)", mode)
	}
}

func TestMemoryCopyDoesNotWriteBack(cur realm, t *testing.T) {
	before, _, modeBefore := ReserveState()
	copied, kept := MemoryCopy()
	after, _, modeAfter := ReserveState()
	// The copy is the state's total plus 1000; the state keeps its total and mode.
	if kept != before || after != before || modeAfter != modeBefore {
		t.Errorf("state changed through a memory copy: %s -> %s (kept %s), mode %d -> %d",
			before, after, kept, modeBefore, modeAfter)
	}
	want := map[string]string{"0": "1000", "16": "1016"}[before]
	if want == "" || copied != want {
		t.Errorf("copy of total %s: %s", before, copied)
	}
}

func TestStructOfAnotherContract(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	AddNote(cross(cur), "42")
	testing.SetRealm(testing.NewUserRealm(bob))
	AddNote(cross(cur), "7")
	for i, want := range []struct {
		author address
		value  string
	}{{alice, "42"}, {bob, "7"}} {
		author, value := NoteAt([]string{"0", "1"}[i])
		if author != want.author || value != want.value {
			t.Errorf("note %d: %s %s, want %s %s", i, author, value, want.author, want.value)
		}
	}
}

func TestValueTypes(cur realm, t *testing.T) {
	var one, two [32]byte
	one[0] = 1
	two[31] = 2
	SetId(cross(cur), one, "99")
	SetId(cross(cur), two, "5")
	if ValueOf(one) != "99" || ValueOf(two) != "5" {
		t.Errorf("values by id: %s %s, want 99 5", ValueOf(one), ValueOf(two))
	}
	var other [32]byte
	other[0] = 2
	if ValueOf(other) != "0" {
		t.Errorf("unset id: %s", ValueOf(other))
	}
	if LastId() != two {
		t.Errorf("last id: %x", LastId())
	}

	// Shares wraps uint128: the checked sum reverts past 2^128 - 1.
	const max128 = "340282366920938463463374607431768211455"
	AddShares(cross(cur), "340282366920938463463374607431768211454")
	AddShares(cross(cur), "1")
	if SharesTotal() != max128 {
		t.Errorf("shares: %s, want %s", SharesTotal(), max128)
	}
	if r := revive(func() { AddShares(cross(cur), "1") }); r == nil {
		t.Errorf("uint128 overflow did not revert")
	}
	if SharesTotal() != max128 {
		t.Errorf("shares after the reverted add: %s", SharesTotal())
	}
}
