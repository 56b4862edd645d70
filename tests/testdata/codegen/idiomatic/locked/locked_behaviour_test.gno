package locked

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

// The Solidity: minting works, every transfer between two holders reverts
// "non-transferable", directly or through an allowance.
func TestHoldersCannotTransfer(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Mint(cross(cur), alice, n(10))
	if BalanceOf(alice) != "10" || TotalSupply() != "10" {
		t.Errorf("after mint: alice %s, supply %s, want 10 and 10", BalanceOf(alice),
			TotalSupply())
	}
	if got := caught(func() { Transfer(cross(cur), bob, n(1)) }); got != "non-transferable" {
		t.Errorf("transfer: panic %q, want non-transferable", got)
	}
	Approve(cross(cur), bob, n(5))
	testing.SetRealm(testing.NewUserRealm(bob))
	if got := caught(func() { TransferFrom(cross(cur), alice, bob, n(1)) }); got != "non-transferable" {
		t.Errorf("transferFrom: panic %q, want non-transferable", got)
	}
	if BalanceOf(bob) != "0" {
		t.Errorf("bob holds %s, want 0", BalanceOf(bob))
	}
}
