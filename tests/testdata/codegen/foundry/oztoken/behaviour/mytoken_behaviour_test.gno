package mytoken

import (
	"strconv"
	"testing"
)

var (
	deployerAddr = address("g1deployer0000000000000000000000000000000")
	firstOwner   = address("g1owner000000000000000000000000000000000")
	alice        = address("g1alice000000000000000000000000000000000")
	bob          = address("g1bob00000000000000000000000000000000000")
	carol        = address("g1carol000000000000000000000000000000000")
	stranger     = address("g1stranger00000000000000000000000000000")
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

func expectPanic(t *testing.T, what string, want string, r interface{}) {
	t.Helper()
	if r == nil {
		t.Errorf("%s: no panic, want %q", what, want)
		return
	}
	if s, ok := r.(string); !ok || s != want {
		t.Errorf("%s: panic %v, want %q", what, r, want)
	}
}

func balance(a address) string { return BalanceOf(a) }

// One deployment, as on chain: the tests of this file run in order and share
// the realm's state.
func TestDeployWithOwner(cur realm, t *testing.T) {
	deployer = deployerAddr
	testing.SetRealm(testing.NewUserRealm(stranger))
	expectPanic(t, "init by a stranger", "MyToken: only deployer can initialize",
		revive(func() { Init(cross(cur), firstOwner) }))
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	Init(cross(cur), firstOwner)
	if Owner() != firstOwner {
		t.Errorf("owner %s", Owner())
	}
	if Name() != "MyToken" || Symbol() != "MTK" || Decimals() != 18 {
		t.Errorf("metadata %q %q %d", Name(), Symbol(), Decimals())
	}
	if TotalSupply() != "0" {
		t.Errorf("supply %s", TotalSupply())
	}
}

func TestMintOnlyByOwner(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	expectPanic(t, "mint by a stranger", "OwnableUnauthorizedAccount("+string(alice)+")",
		revive(func() { Mint(cross(cur), alice, n(5)) }))
	testing.SetRealm(testing.NewUserRealm(firstOwner))
	Mint(cross(cur), alice, n(100))
	expectPanic(t, "mint to zero", "ERC20InvalidReceiver(address(0))",
		revive(func() { Mint(cross(cur), address(""), n(1)) }))
	if balance(alice) != "100" || TotalSupply() != "100" {
		t.Errorf("after mint: %s %s", balance(alice), TotalSupply())
	}
}

func TestTransfer(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	if !Transfer(cross(cur), bob, n(30)) {
		t.Errorf("transfer returned false")
	}
	if balance(alice) != "70" || balance(bob) != "30" {
		t.Errorf("after transfer: %s %s", balance(alice), balance(bob))
	}
	expectPanic(t, "transfer beyond the balance", "ERC20InsufficientBalance("+string(alice)+", 70, 71)",
		revive(func() { Transfer(cross(cur), bob, n(71)) }))
	expectPanic(t, "transfer to zero", "ERC20InvalidReceiver(address(0))",
		revive(func() { Transfer(cross(cur), address(""), n(1)) }))
	if balance(alice) != "70" || TotalSupply() != "100" {
		t.Errorf("a failed transfer changed state: %s %s", balance(alice), TotalSupply())
	}
}

func TestApproveAndTransferFrom(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	if !Approve(cross(cur), carol, n(50)) {
		t.Errorf("approve returned false")
	}
	expectPanic(t, "approve zero spender", "ERC20InvalidSpender(address(0))",
		revive(func() { Approve(cross(cur), address(""), n(1)) }))
	if Allowance(alice, carol) != "50" {
		t.Errorf("allowance %s", Allowance(alice, carol))
	}
	testing.SetRealm(testing.NewUserRealm(carol))
	expectPanic(t, "spend beyond the allowance", "ERC20InsufficientAllowance("+string(carol)+", 50, 51)",
		revive(func() { TransferFrom(cross(cur), alice, carol, n(51)) }))
	if !TransferFrom(cross(cur), alice, carol, n(20)) {
		t.Errorf("transferFrom returned false")
	}
	if Allowance(alice, carol) != "30" || balance(alice) != "50" || balance(carol) != "20" {
		t.Errorf("after transferFrom: %s %s %s", Allowance(alice, carol), balance(alice), balance(carol))
	}
	// Bob never approved carol.
	expectPanic(t, "spend without allowance", "ERC20InsufficientAllowance("+string(carol)+", 0, 1)",
		revive(func() { TransferFrom(cross(cur), bob, carol, n(1)) }))
}

func TestOwnershipTransfer(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	expectPanic(t, "transfer ownership by a stranger", "OwnableUnauthorizedAccount("+string(alice)+")",
		revive(func() { TransferOwnership(cross(cur), alice) }))
	testing.SetRealm(testing.NewUserRealm(firstOwner))
	expectPanic(t, "transfer ownership to zero", "OwnableInvalidOwner(address(0))",
		revive(func() { TransferOwnership(cross(cur), address("")) }))
	TransferOwnership(cross(cur), bob)
	if Owner() != bob {
		t.Errorf("owner %s", Owner())
	}
	// The former owner lost the right to mint; the new one has it.
	expectPanic(t, "mint by the former owner", "OwnableUnauthorizedAccount("+string(firstOwner)+")",
		revive(func() { Mint(cross(cur), firstOwner, n(1)) }))
	testing.SetRealm(testing.NewUserRealm(bob))
	Mint(cross(cur), bob, n(1))
	if balance(bob) != "31" || TotalSupply() != "101" {
		t.Errorf("after the new owner's mint: %s %s", balance(bob), TotalSupply())
	}
	RenounceOwnership(cross(cur))
	if Owner() != address("") {
		t.Errorf("owner after renounce %s", Owner())
	}
	expectPanic(t, "mint after renounce", "OwnableUnauthorizedAccount("+string(bob)+")",
		revive(func() { Mint(cross(cur), bob, n(1)) }))
}
