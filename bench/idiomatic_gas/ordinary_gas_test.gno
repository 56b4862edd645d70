package benchtoken

import (
	"chain"
	"testing"

	"gno.land/p/nt/testutils/v0"
)

const iters = 10

var (
	alice = testutils.TestAddress("alice")
	bob   = testutils.TestAddress("bob")
	one   = U256FromU64(1)
)

// Both accounts hold tokens before the measured transfers.
func TestOrdinarySetup(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Mint(cross(cur), alice, U256FromU64(1000))
	Transfer(cross(cur), bob, one)
}

func TestOrdinaryBaseline(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	for i := 0; i < iters; i++ {
	}
}

// One transfer, beside the loop of ten.
func TestOrdinaryTransferOnce(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Transfer(cross(cur), bob, one)
}

func TestOrdinaryTransfer(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	for i := 0; i < iters; i++ {
		Transfer(cross(cur), bob, one)
	}
}

func TestOrdinaryCheck(t *testing.T) {
	if BalanceOf(alice).String() != "988" || BalanceOf(bob).String() != "12" {
		t.Fatalf("alice %s, bob %s", BalanceOf(alice).String(), BalanceOf(bob).String())
	}
}

// The pieces of the converted transfer, each as often as the transfer loop
// runs, so that they can be set against it.

var (
	sink     U256
	sinkBool bool
)

// The shell of the piece tests: the same loop with nothing in it.
func TestOrdinaryEmptyLoop(cur realm, t *testing.T) {
	for i := 0; i < iters; i++ {
	}
}

// One balance read and one balance write of an account, as the transfer does
// twice.
func TestOrdinaryPartMapReadWrite(cur realm, t *testing.T) {
	for i := 0; i < iters; i++ {
		balanceOf.SetU256(string(bob), balanceOf.GetU256(string(bob)))
	}
}

// The balance check and the two updates of the amounts.
func TestOrdinaryPartU256Arith(cur realm, t *testing.T) {
	a := U256FromU64(1000)
	for i := 0; i < iters; i++ {
		sinkBool = a.Gte(one)
		sink = a.Sub(one)
		sink = a.Add(one)
	}
}

// The three Require checks.
func TestOrdinaryPartRequire(cur realm, t *testing.T) {
	enough := one.Gte(one)
	for i := 0; i < iters; i++ {
		Require((bob != address("")), "invalid address")
		Require((alice != bob), "cannot send transfer to self")
		Require(enough, "insufficient balance")
	}
}

// The event, with the amount written as decimal text.
func TestOrdinaryPartEmit(cur realm, t *testing.T) {
	for i := 0; i < iters; i++ {
		chain.Emit("Transfer", "from", string(alice), "to", string(bob), "value", one.String())
	}
}
