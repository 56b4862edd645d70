package benchtoken

import (
	"testing"

	"gno.land/p/nt/testutils/v0"
)

const iters = 10

var (
	alice = testutils.TestAddress("alice")
	bob   = testutils.TestAddress("bob")
)

// The deployment records alice, who initialises the token with a supply of
// her own; both accounts hold tokens before the measured transfers.
func TestIdiomaticSetup(cur realm, t *testing.T) {
	deployer = alice
	testing.SetRealm(testing.NewUserRealm(alice))
	Init(cross(cur), "Bench", "BNC", 1000)
	Transfer(cross(cur), bob, 1)
}

func TestIdiomaticBaseline(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	for i := 0; i < iters; i++ {
	}
}

// One transfer, beside the loop of ten.
func TestIdiomaticTransferOnce(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Transfer(cross(cur), bob, 1)
}

func TestIdiomaticTransfer(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	for i := 0; i < iters; i++ {
		Transfer(cross(cur), bob, 1)
	}
}

func TestIdiomaticCheck(t *testing.T) {
	if BalanceOf(alice) != 1000-2-iters || BalanceOf(bob) != 2+iters {
		t.Fatalf("alice %d, bob %d", BalanceOf(alice), BalanceOf(bob))
	}
}
