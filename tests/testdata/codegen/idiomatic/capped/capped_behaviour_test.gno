package capped

import (
	"testing"

	"gno.land/p/nt/testutils/v0"
)

var (
	alice = testutils.TestAddress("alice")
	bob   = testutils.TestAddress("bob")
)

func n(v uint64) U256 { return U256FromU64(v) }

// caught runs fn and gives the text it panicked with, or "" when it did not.
func caught(fn func()) (msg string) {
	defer func() {
		if x := recover(); x != nil {
			msg, _ = x.(string)
		}
	}()
	r := revive(fn)
	if r == nil {
		return ""
	}
	if s, ok := r.(string); ok {
		return s
	}
	return "<panic of another type>"
}

// The Solidity: cap 1000, decimals 18, anyone may mint, and a mint that
// takes the supply past the cap reverts with ERC20ExceededCap(supply, cap).
func TestTheCapIsKept(cur realm, t *testing.T) {
	if Cap().String() != "1000" || Decimals() != 18 {
		t.Errorf("Cap = %s, Decimals = %d, want 1000 and 18", Cap().String(), Decimals())
	}
	testing.SetRealm(testing.NewUserRealm(alice))
	Mint(cross(cur), alice, n(600))
	Mint(cross(cur), bob, n(400))
	Transfer(cross(cur), bob, n(100))
	if TotalSupply().String() != "1000" || BalanceOf(alice).String() != "500" ||
		BalanceOf(bob).String() != "500" {
		t.Errorf("supply %s, alice %s, bob %s, want 1000, 500, 500", TotalSupply().String(),
			BalanceOf(alice).String(), BalanceOf(bob).String())
	}
	if got := caught(func() { Mint(cross(cur), bob, n(1)) }); got != "ERC20ExceededCap(1001, 1000)" {
		t.Errorf("mint past the cap: panic %q, want ERC20ExceededCap(1001, 1000)", got)
	}
}
