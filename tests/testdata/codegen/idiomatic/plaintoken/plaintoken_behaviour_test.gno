package plaintoken

import (
	"strings"
	"testing"

	"gno.land/p/nt/testutils/v0"
)

var (
	deployerAddr = testutils.TestAddress("deployer")
	alice        = testutils.TestAddress("alice")
	bob          = testutils.TestAddress("bob")
)

func panicText(r interface{}) string {
	switch v := r.(type) {
	case nil:
		return "<no panic>"
	case string:
		return v
	case error:
		return v.Error()
	}
	return "<panic of another type>"
}

// caught runs fn and gives what it panicked with, or nil: revive catches a
// panic that leaves a crossing call, recover one of a plain function.
func caught(fn func()) (r interface{}) {
	defer func() {
		if x := recover(); x != nil {
			r = x
		}
	}()
	return revive(fn)
}

func expectPanic(t *testing.T, what string, want string, fn func()) {
	t.Helper()
	if got := panicText(caught(fn)); got != want {
		t.Errorf("%s: panic %q, want %q", what, got, want)
	}
}

func TestPlainTokenLifecycle(cur realm, t *testing.T) {
	if got := Render("any/path"); got != "# PlainToken (GRC-20)\n\nPending initialization (Init).\n" {
		t.Errorf("Render before Init = %q", got)
	}
	testing.SetRealm(testing.NewUserRealm(alice))
	for name, fn := range map[string]func(){
		"Decimals":     func() { Decimals() },
		"BalanceOf":    func() { BalanceOf(alice) },
		"Transfer":     func() { Transfer(cross(cur), bob, 1) },
		"TransferFrom": func() { TransferFrom(cross(cur), alice, bob, 1) },
		"Mint":         func() { Mint(cross(cur), alice, 1) },
	} {
		expectPanic(t, name, "PlainToken: not initialized", fn)
	}

	deployer = deployerAddr
	testing.SetRealm(testing.NewUserRealm(bob))
	expectPanic(t, "init by a stranger", "PlainToken: only deployer can initialize", func() { Init(cross(cur), "Plain", "PLN", 0) })
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	// No initial supply: nothing is minted.
	Init(cross(cur), "Plain", "PLN", 0)
	expectPanic(t, "second init", "PlainToken: already initialized", func() { Init(cross(cur), "Plain", "PLN", 0) })
	if Decimals() != 6 || TotalSupply() != 0 || BalanceOf(deployerAddr) != 0 {
		t.Errorf("after Init: decimals %d, supply %d", Decimals(), TotalSupply())
	}

	// Without an owner, anyone may mint.
	testing.SetRealm(testing.NewUserRealm(alice))
	Mint(cross(cur), alice, 50)
	Transfer(cross(cur), bob, 20)
	Approve(cross(cur), bob, 15)
	testing.SetRealm(testing.NewUserRealm(bob))
	TransferFrom(cross(cur), alice, bob, 15)
	if BalanceOf(alice) != 15 || BalanceOf(bob) != 35 || Allowance(alice, bob) != 0 || TotalSupply() != 50 {
		t.Errorf("alice %d, bob %d, allowance %d, supply %d", BalanceOf(alice), BalanceOf(bob), Allowance(alice, bob), TotalSupply())
	}
	expectPanic(t, "transfer to self", "cannot send transfer to self", func() { Transfer(cross(cur), bob, 1) })
	expectPanic(t, "negative amount", "invalid amount", func() { Transfer(cross(cur), alice, -1) })

	page := Render("")
	for _, want := range []string{"# Plain ($PLN)", "* **Decimals**: 6", "* **Total supply**: 50", "* **Known accounts**: 2"} {
		if !strings.Contains(page, want) {
			t.Errorf("Render after Init lacks %q:\n%s", want, page)
		}
	}
}
