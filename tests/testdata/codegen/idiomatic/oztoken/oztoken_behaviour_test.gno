package oztoken

import (
	"strings"
	"testing"

	"gno.land/p/nt/testutils/v0"
)

var (
	deployerAddr = testutils.TestAddress("deployer")
	alice        = testutils.TestAddress("alice")
	bob          = testutils.TestAddress("bob")
	carol        = testutils.TestAddress("carol")
)

// panicText gives what revive caught as text: a string panic as it is, an
// error by its message.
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

func TestBeforeInit(cur realm, t *testing.T) {
	if got := Render(""); got != "# OzToken (GRC-20)\n\nPending initialization (Init).\n" {
		t.Errorf("Render before Init = %q", got)
	}
	calls := []struct {
		name string
		fn   func()
	}{
		{"Name", func() { Name() }},
		{"Symbol", func() { Symbol() }},
		{"Decimals", func() { Decimals() }},
		{"TotalSupply", func() { TotalSupply() }},
		{"BalanceOf", func() { BalanceOf(alice) }},
		{"Allowance", func() { Allowance(alice, bob) }},
		{"Transfer", func() { Transfer(cross(cur), bob, 1) }},
		{"Approve", func() { Approve(cross(cur), bob, 1) }},
		{"TransferFrom", func() { TransferFrom(cross(cur), alice, bob, 1) }},
		{"Mint", func() { Mint(cross(cur), bob, 1) }},
		{"Burn", func() { Burn(cross(cur), 1) }},
		{"Owner", func() { Owner() }},
		{"TransferOwnership", func() { TransferOwnership(cross(cur), bob) }},
	}
	testing.SetRealm(testing.NewUserRealm(alice))
	for _, c := range calls {
		expectPanic(t, c.name, "OzToken: not initialized", c.fn)
	}
}

func TestInitOnlyByDeployerOnce(cur realm, t *testing.T) {
	// init(cur) runs with no caller under gno test: no deployer is recorded,
	// so nobody may initialise.
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	expectPanic(t, "init without a recorded deployer", "OzToken: only deployer can initialize", func() {
		Init(cross(cur), "Oz Token", "OZT", 1000)
	})
	// The deployment: init(cur) records the deploying address.
	deployer = deployerAddr
	testing.SetRealm(testing.NewUserRealm(alice))
	expectPanic(t, "init by a stranger", "OzToken: only deployer can initialize", func() {
		Init(cross(cur), "Oz Token", "OZT", 1000)
	})
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	Init(cross(cur), "Oz Token", "OZT", 1000)
	expectPanic(t, "second init", "OzToken: already initialized", func() {
		Init(cross(cur), "Other", "OTH", 5)
	})

	if Name() != "Oz Token" || Symbol() != "OZT" || Decimals() != 18 {
		t.Errorf("metadata %q %q %d", Name(), Symbol(), Decimals())
	}
	if TotalSupply() != 1000 || BalanceOf(deployerAddr) != 1000 {
		t.Errorf("initial supply %d, deployer holds %d", TotalSupply(), BalanceOf(deployerAddr))
	}
	if Owner() != deployerAddr {
		t.Errorf("owner %s, want the deployer", Owner())
	}
	page := Render("")
	for _, want := range []string{"# Oz Token ($OZT)", "* **Decimals**: 18", "* **Total supply**: 1000", "* **Known accounts**: 1"} {
		if !strings.Contains(page, want) {
			t.Errorf("Render after Init lacks %q:\n%s", want, page)
		}
	}
}

func TestTransferApproveTransferFrom(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	if !Transfer(cross(cur), alice, 300) {
		t.Errorf("Transfer returned false")
	}
	if BalanceOf(deployerAddr) != 700 || BalanceOf(alice) != 300 {
		t.Errorf("after transfer: deployer %d, alice %d", BalanceOf(deployerAddr), BalanceOf(alice))
	}

	testing.SetRealm(testing.NewUserRealm(alice))
	expectPanic(t, "transfer above the balance", "insufficient balance", func() { Transfer(cross(cur), bob, 301) })
	if !Approve(cross(cur), bob, 100) || Allowance(alice, bob) != 100 {
		t.Errorf("allowance %d, want 100", Allowance(alice, bob))
	}

	// bob spends alice's allowance.
	testing.SetRealm(testing.NewUserRealm(bob))
	if !TransferFrom(cross(cur), alice, carol, 60) {
		t.Errorf("TransferFrom returned false")
	}
	if BalanceOf(alice) != 240 || BalanceOf(carol) != 60 || BalanceOf(bob) != 0 || Allowance(alice, bob) != 40 {
		t.Errorf("after transferFrom: alice %d carol %d bob %d allowance %d",
			BalanceOf(alice), BalanceOf(carol), BalanceOf(bob), Allowance(alice, bob))
	}
	expectPanic(t, "transferFrom above the allowance", "insufficient allowance", func() {
		TransferFrom(cross(cur), alice, carol, 41)
	})
	// Without an allowance of its own, carol cannot move alice's tokens.
	testing.SetRealm(testing.NewUserRealm(carol))
	expectPanic(t, "transferFrom without allowance", "insufficient allowance", func() {
		TransferFrom(cross(cur), alice, carol, 1)
	})
	if BalanceOf(alice) != 240 || BalanceOf(carol) != 60 || TotalSupply() != 1000 {
		t.Errorf("a refused transfer moved tokens: alice %d carol %d", BalanceOf(alice), BalanceOf(carol))
	}
}

func TestMintOnlyByOwnerBurnOwnTokens(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	expectPanic(t, "mint by a stranger", "ownable: caller is not owner", func() { Mint(cross(cur), alice, 5) })

	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	Mint(cross(cur), carol, 500)
	if TotalSupply() != 1500 || BalanceOf(carol) != 560 {
		t.Errorf("after mint: supply %d, carol %d", TotalSupply(), BalanceOf(carol))
	}

	// The caller burns its own tokens, nobody else's.
	testing.SetRealm(testing.NewUserRealm(carol))
	Burn(cross(cur), 60)
	if TotalSupply() != 1440 || BalanceOf(carol) != 500 || BalanceOf(alice) != 240 {
		t.Errorf("after burn: supply %d, carol %d, alice %d", TotalSupply(), BalanceOf(carol), BalanceOf(alice))
	}
	expectPanic(t, "burn above the balance", "insufficient balance", func() { Burn(cross(cur), 501) })
	if !strings.Contains(Render(""), "* **Total supply**: 1440") {
		t.Errorf("Render does not follow the supply:\n%s", Render(""))
	}
}

func TestOwnershipTransfer(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	expectPanic(t, "transfer of ownership by a stranger", "ownable: caller is not owner", func() {
		TransferOwnership(cross(cur), alice)
	})

	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	TransferOwnership(cross(cur), alice)
	if Owner() != alice {
		t.Fatalf("owner %s, want alice", Owner())
	}
	expectPanic(t, "mint by the former owner", "ownable: caller is not owner", func() { Mint(cross(cur), deployerAddr, 1) })

	testing.SetRealm(testing.NewUserRealm(alice))
	Mint(cross(cur), alice, 10)
	if BalanceOf(alice) != 250 || TotalSupply() != 1450 {
		t.Errorf("mint by the new owner: alice %d, supply %d", BalanceOf(alice), TotalSupply())
	}
}
