package token

import (
	"testing"

	"gno.land/p/nt/ownable/v0"
	"gno.land/p/nt/testutils/v0"
)

func TestMintAndTransfer(cur realm, t *testing.T) {
	alice := testutils.TestAddress("alice")
	bob := testutils.TestAddress("bob")

	testing.SetRealm(testing.NewUserRealm(Admin))
	Mint(cross(cur), alice, 1000)

	testing.SetRealm(testing.NewUserRealm(alice))
	Transfer(cross(cur), bob, 250)
	if got := BalanceOf(alice); got != 750 {
		t.Errorf("alice holds %d, want 750", got)
	}
	if got := BalanceOf(bob); got != 250 {
		t.Errorf("bob holds %d, want 250", got)
	}
	if got := TotalSupply(); got != 1000 {
		t.Errorf("total supply %d, want 1000", got)
	}

	// Only the owner mints, and nobody spends more than it holds.
	if r := revive(func() { Mint(cross(cur), bob, 1) }); r != ownable.ErrUnauthorized {
		t.Errorf("mint by a holder: panic %v, want %v", r, ownable.ErrUnauthorized)
	}
	testing.SetRealm(testing.NewUserRealm(bob))
	if r := revive(func() { Transfer(cross(cur), alice, 251) }); r != "insufficient balance" {
		t.Errorf("overspending transfer: panic %v", r)
	}
	if BalanceOf(bob) != 250 || TotalSupply() != 1000 {
		t.Errorf("a refused call changed balances: bob %d, supply %d", BalanceOf(bob), TotalSupply())
	}
}
