package storage

import (
	"strconv"
	"testing"
)

var (
	alice = address("g1alice000000000000000000000000000000000")
	bob   = address("g1bob00000000000000000000000000000000000")
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

// num reads a uint256 result given as decimal text (small in these tests).
func num(s string) uint64 {
	v, err := strconv.ParseUint(s, 10, 64)
	if err != nil {
		panic("not a small decimal: " + s)
	}
	return v
}


func TestBalancesAndErrors(cur realm, t *testing.T) {
	Mint(cross(cur), alice, n(100))
	testing.SetRealm(testing.NewUserRealm(alice))
	if !Transfer(cross(cur), bob, n(30)) {
		t.Fatal("transfer returned false")
	}
	if Balances(alice) != "70" || Balances(bob) != "30" {
		t.Errorf("balances %s %s", Balances(alice), Balances(bob))
	}
	r := revive(func() { Transfer(cross(cur), bob, n(71)) })
	if r == nil || r.(string) != "InsufficientBalance(70, 71)" {
		t.Errorf("overspend: %v", r)
	}
	if Balances(alice) != "70" {
		t.Errorf("balance changed by a reverted transfer")
	}
}

func TestNestedAllowances(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Approve(cross(cur), bob, n(50))
	if Allowances(alice, bob) != "50" || Allowances(bob, alice) != "0" {
		t.Errorf("allowances")
	}
	testing.SetRealm(testing.NewUserRealm(bob))
	Spend(cross(cur), alice, n(20))
	if Allowances(alice, bob) != "30" {
		t.Errorf("after spend %s", Allowances(alice, bob))
	}
	r := revive(func() { Spend(cross(cur), alice, n(31)) })
	if r == nil || r.(string) != "allowance too low" {
		t.Errorf("overspend allowance: %v", r)
	}
}

func TestStructsInMappings(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Open(cross(cur), "first")
	Open(cross(cur), "second")
	bal, nonce, frozen, label := Account(alice)
	if bal != "20" || nonce != 2 || frozen || label != "second" {
		t.Errorf("account %s %d %v %q", bal, nonce, frozen, label)
	}
	Freeze(cross(cur), alice)
	_, nonce, frozen, _ = Account(alice)
	if nonce != 7 || !frozen {
		t.Errorf("after freeze %d %v", nonce, frozen)
	}
	if NestedNonce(n(2), alice) != 2 || NestedNonce(n(1), alice) != 1 || NestedNonce(n(3), alice) != 0 {
		t.Errorf("nested nonces")
	}
	if got := CopyIsIndependent(cross(cur)); got != "1" {
		t.Errorf("memory struct stored by reference: %s", got)
	}
}

func TestAddressEnumAndArrayValues(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	SetDelegate(cross(cur), bob)
	if Delegates(alice) != bob || Delegates(bob) != address("") {
		t.Errorf("delegates")
	}
	SetStatus(cross(cur), n(1), StatusType_Active)
	if Statuses(n(1)) != StatusType_Active || Statuses(n(2)) != StatusType_None || Status() != StatusType_Active {
		t.Errorf("statuses")
	}
	ClearStatus(cross(cur), n(1))
	if Statuses(n(1)) != StatusType_None {
		t.Errorf("delete")
	}
	Push(cross(cur), n(4))
	Push(cross(cur), n(5))
	if HistoryOf(alice) != "2" {
		t.Errorf("history %s", HistoryOf(alice))
	}
}

func TestArrays(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(bob))
	base := num(Count()) // earlier tests pushed too
	before := Sum()
	Push(cross(cur), n(1))
	Push(cross(cur), n(2))
	Push(cross(cur), n(3))
	if num(Count()) != base+3 || num(Sum())-num(before) != 6 || Items(n(base+1)) != "2" {
		t.Errorf("count %s sum %s", Count(), Sum())
	}
	Bump(cross(cur), n(base))
	if Items(n(base)) != "2" || num(Count()) != base+4 || Items(n(base+3)) != "7" {
		t.Errorf("storage ref: %s %s", Items(n(base)), Count())
	}
	for num(Count()) > 0 {
		Pop(cross(cur))
	}
	if r := revive(func() { Pop(cross(cur)) }); r == nil {
		t.Errorf("pop on empty did not revert")
	}
	func() {
		// A plain (non-crossing) call: recover catches its panic.
		defer func() {
			if recover() == nil {
				t.Errorf("out-of-range read did not revert")
			}
		}()
		Items(n(0))
	}()
	AddAccount(cross(cur), n(9))
	b, nonce := AccountAt(n(0))
	if b != "9" || nonce != 3 {
		t.Errorf("struct array %s %d", b, nonce)
	}
	Note(cross(cur))
}
