package wizardtoken

import "testing"

var (
	deployerAddr = address("g1deployer0000000000000000000000000000000")
	stranger     = address("g1stranger00000000000000000000000000000")
)

func expectPanic(t *testing.T, what string, want string, r interface{}) {
	t.Helper()
	if s, ok := r.(string); !ok || s != want {
		t.Errorf("%s: panic %v, want %q", what, r, want)
	}
}

// The constructor reads msg.sender, so it runs as Init, once, by the address
// that published the package (init records it); on chain that is the
// deployer's first call after addpkg.
func TestDeployerOwnsAndHolds(cur realm, t *testing.T) {
	deployer = deployerAddr
	if Owner() != address("") || TotalSupply() != "0" {
		t.Errorf("before Init: owner %q, supply %s", Owner(), TotalSupply())
	}
	testing.SetRealm(testing.NewUserRealm(stranger))
	expectPanic(t, "Init by a stranger", "WizardToken: only deployer can initialize",
		revive(func() { Init(cross(cur)) }))
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	Init(cross(cur))
	expectPanic(t, "second Init", "WizardToken: already initialized",
		revive(func() { Init(cross(cur)) }))
	if Owner() != deployerAddr || BalanceOf(deployerAddr) != "1000" || TotalSupply() != "1000" {
		t.Errorf("after Init: owner %q, balance %s, supply %s", Owner(), BalanceOf(deployerAddr),
			TotalSupply())
	}
	if Name() != "Wizard" || Symbol() != "WIZ" {
		t.Errorf("metadata %q %q", Name(), Symbol())
	}
	testing.SetRealm(testing.NewUserRealm(stranger))
	expectPanic(t, "mint by a stranger", "OwnableUnauthorizedAccount("+string(stranger)+")",
		revive(func() { Mint(cross(cur), stranger, "1") }))
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	Mint(cross(cur), stranger, "1")
	if BalanceOf(stranger) != "1" || TotalSupply() != "1001" {
		t.Errorf("after mint: %s %s", BalanceOf(stranger), TotalSupply())
	}
}
