package customerrors

import "testing"

// The panic f ends with, nil when it returns.
func panicOf(f func()) (r interface{}) {
	defer func() { r = recover() }()
	f()
	return nil
}

func TestCustomErrorsKeepTheirArguments(cur realm, t *testing.T) {
	stranger := address("g1stranger00000000000000000000000000000")
	SetOwner(cross(cur), address("g1owner0000000000000000000000000000000000"))
	testing.SetRealm(testing.NewUserRealm(stranger))
	r := revive(func() { Guarded(cross(cur)) })
	if want := "NotOwner(g1stranger00000000000000000000000000000)"; r == nil || r.(string) != want {
		t.Errorf("Guarded by a stranger: %v, want %s", r, want)
	}
	var got [32]byte
	got[0], got[31] = 0xab, 0x01
	for _, c := range []struct {
		name string
		f    func()
		want string
	}{
		{"Mismatch", func() { Mismatch([4]byte{0x01, 0xff, 0xc9, 0xa7}, got) }, "Mismatch(0x01ffc9a7, 0xab00000000000000000000000000000000000000000000000000000000000001, true)"},
		{"Named", func() { Named(-3) }, "Named(limit, -3, 1, 7)"},
		{"Bare", func() { Bare() }, "Bare"},
		{"Computed", func() { Computed([4]byte{0xde, 0xad, 0xbe, 0xef}, got) }, "Mismatch(0xdeadbeef, 0xab00000000000000000000000000000000000000000000000000000000000001, false)"},
		{"ToNobody", func() { ToNobody() }, "NotOwner(address(0))"},
	} {
		r := panicOf(c.f)
		if r == nil {
			t.Errorf("%s returned, want the revert %s", c.name, c.want)
			continue
		}
		if s, ok := r.(string); !ok || s != c.want {
			t.Errorf("%s reverted with %v, want %s", c.name, r, c.want)
		}
	}
}
