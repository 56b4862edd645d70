package structsurface

import "testing"

// Expected values worked out by hand from the Solidity. open(amount, label)
// by a caller adds amount to the caller's entry and 2*amount to the state
// entry, sets outer to ((3, amount), amount+1) and wrapped.only to
// amount+4; the getters leave out the array and mapping members.

var (
	alice = address("g1alice000000000000000000000000000000000")
	bob   = address("g1bob00000000000000000000000000000000000")
)

func revertOf(f func()) (r interface{}) {
	defer func() { r = recover() }()
	f()
	return nil
}

func TestGettersReturnTheMembers(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Open(cross(cur), "10", "first")
	Open(cross(cur), "5", "second")

	amount, since, owner, open, label := Entry()
	if amount != "30" || since != 0 || owner != "" || !open || label != "second" {
		t.Errorf("Entry() = %s %d %q %v %q, want 30 0 \"\" true second", amount, since, owner, open, label)
	}
	inner, c := Outer()
	if inner.A != 3 || inner.B.String() != "5" || c != "6" {
		t.Errorf("Outer() = (%d, %s) %s, want (3, 5) 6", inner.A, inner.B.String(), c)
	}
	// Only the uint128 member is left of Wrapped: it comes back alone.
	if got := Wrapped(); got != "9" {
		t.Errorf("Wrapped() = %s, want 9", got)
	}
	cases := []struct {
		who    address
		amount string
		since  uint64
		owner  address
		open   bool
		label  string
	}{
		{alice, "15", 5, alice, true, "second"},
		{bob, "0", 0, "", false, ""},
	}
	for _, c := range cases {
		amount, since, owner, open, label := Entries(c.who)
		if amount != c.amount || since != c.since || owner != c.owner || open != c.open || label != c.label {
			t.Errorf("Entries(%s) = %s %d %q %v %q, want %s %d %q %v %q", c.who, amount, since, owner,
				open, label, c.amount, c.since, c.owner, c.open, c.label)
		}
	}
}

func TestFunctionNamedLikeAStructKeepsItsName(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(bob))
	Write(cross(cur), "4", "four")
	Write(cross(cur), "9", "nine")
	if got := Note("4"); got != "four" {
		t.Errorf("Note(4) = %q, want four", got)
	}
	if got := Note("5"); got != "" {
		t.Errorf("Note(5) = %q, want empty", got)
	}
	if id, text := Last(); id != "9" || text != "nine" {
		t.Errorf("Last() = %s %q, want 9 nine", id, text)
	}
	if id, text := Notes("4"); id != "4" || text != "four" {
		t.Errorf("Notes(4) = %s %q, want 4 four", id, text)
	}
	if got := Count(); got != "2" {
		t.Errorf("Count() = %s, want 2", got)
	}
}

func TestStructArgumentsOfErrors(cur realm, t *testing.T) {
	Write(cross(cur), "3", "three")
	cases := []struct {
		id   string
		to   address
		want string
	}{
		{"3", alice, "Refused((3, three), g1alice000000000000000000000000000000000, 7)"},
		{"8", "", "Refused((0, ), address(0), 7)"},
	}
	for _, c := range cases {
		r := revertOf(func() { Refuse(c.id, c.to) })
		if s, ok := r.(string); !ok || s != c.want {
			t.Errorf("Refuse(%s) reverted with %v, want %s", c.id, r, c.want)
		}
	}
}

func TestViewsThroughAStorageReferenceAddNoEntry(cur realm, t *testing.T) {
	carol := address("g1carol00000000000000000000000000000000")
	testing.SetRealm(testing.NewUserRealm(carol))
	Open(cross(cur), "7", "c")
	stranger := address("g1stranger00000000000000000000000000000")
	if got := AmountOf(stranger); got != "0" {
		t.Errorf("AmountOf(stranger) = %s, want 0", got)
	}
	if got := LabelOf(stranger); got != "" {
		t.Errorf("LabelOf(stranger) = %q, want empty", got)
	}
	// A view changes no state: the mapping holds no entry for the stranger.
	if _, ok := entries.Get(string(stranger)); ok {
		t.Errorf("reading the stranger's entry in a view added it to the mapping")
	}
	if got := AmountOf(carol); got != "7" {
		t.Errorf("AmountOf(carol) = %s, want 7", got)
	}
}
