package capped

import (
	"strconv"
	"testing"

	"gno.land/p/nt/testutils/v0"
)

var (
	alice = testutils.TestAddress("alice")
	bob   = testutils.TestAddress("bob")
)

// Integers wider than 64 bits cross the call surface as decimal text.
func n(v uint64) string { return strconv.FormatUint(v, 10) }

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
	if Cap() != "1000" || Decimals() != 18 {
		t.Errorf("Cap = %s, Decimals = %d, want 1000 and 18", Cap(), Decimals())
	}
	testing.SetRealm(testing.NewUserRealm(alice))
	Mint(cross(cur), alice, n(600))
	Mint(cross(cur), bob, n(400))
	Transfer(cross(cur), bob, n(100))
	if TotalSupply() != "1000" || BalanceOf(alice) != "500" ||
		BalanceOf(bob) != "500" {
		t.Errorf("supply %s, alice %s, bob %s, want 1000, 500, 500", TotalSupply(),
			BalanceOf(alice), BalanceOf(bob))
	}
	if got := caught(func() { Mint(cross(cur), bob, n(1)) }); got != "ERC20ExceededCap(1001, 1000)" {
		t.Errorf("mint past the cap: panic %q, want ERC20ExceededCap(1001, 1000)", got)
	}
}
