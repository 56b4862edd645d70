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
	// Amounts cross the exported functions as decimal text.
	one = "1"
)

// Both accounts hold tokens before the measured transfers.
func TestOrdinarySetup(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Mint(cross(cur), alice, "1000")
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
	if BalanceOf(alice) != "988" || BalanceOf(bob) != "12" {
		t.Fatalf("alice %s, bob %s", BalanceOf(alice), BalanceOf(bob))
	}
}

// The pieces of the converted transfer, each as often as the transfer loop
// runs, so that they can be set against it.

var (
	sink     solU256
	sinkBool bool
	one256   = solU256FromU64(1)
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
	a := solU256FromU64(1000)
	for i := 0; i < iters; i++ {
		sinkBool = a.Gte(one256)
		sink = a.Sub(one256)
		sink = a.Add(one256)
	}
}

// The three Require checks.
func TestOrdinaryPartRequire(cur realm, t *testing.T) {
	enough := one256.Gte(one256)
	for i := 0; i < iters; i++ {
		solRequire((bob != address("")), "invalid address")
		solRequire((alice != bob), "cannot send transfer to self")
		solRequire(enough, "insufficient balance")
	}
}

// The event, with the amount written as decimal text.
func TestOrdinaryPartEmit(cur realm, t *testing.T) {
	for i := 0; i < iters; i++ {
		chain.Emit("Transfer", "from", string(alice), "to", string(bob), "value", one256.String())
	}
}

// The amount read from its decimal text, as the exported Transfer does.
func TestOrdinaryPartDecimalText(cur realm, t *testing.T) {
	for i := 0; i < iters; i++ {
		sink = solU256Param(one, "amount", 256)
	}
}
