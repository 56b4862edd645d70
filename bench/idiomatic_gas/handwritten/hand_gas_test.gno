package handwritten

import (
	"testing"

	"gno.land/p/nt/testutils/v0"
)

const iters = 10

var (
	alice = testutils.TestAddress("alice")
	bob   = testutils.TestAddress("bob")
)

// Both accounts hold tokens before the measured transfers.
func TestHandSetup(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Faucet(cross(cur), 1000)
	Transfer(cross(cur), bob, 1)
}

func TestHandBaseline(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	for i := 0; i < iters; i++ {
	}
}

// One transfer, beside the loop of ten.
func TestHandTransferOnce(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Transfer(cross(cur), bob, 1)
}

func TestHandTransfer(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	for i := 0; i < iters; i++ {
		Transfer(cross(cur), bob, 1)
	}
}

func TestHandCheck(t *testing.T) {
	if BalanceOf(alice) != 1000-2-iters || BalanceOf(bob) != 2+iters {
		t.Fatalf("alice %d, bob %d", BalanceOf(alice), BalanceOf(bob))
	}
}
