package safe

import (
	"chain"
	"strings"
	"testing"

	"gno.land/r/quarntest/native"
	"gno.land/r/quarntest/planter"
	"gno.land/r/quarntest/xrealm/coin"
)

var (
	safeAddr   = chain.PackageAddress("gno.land/r/quarntest/xrealm/safe")
	coinAddr   = chain.PackageAddress("gno.land/r/quarntest/xrealm/coin")
	nativeAddr = chain.PackageAddress("gno.land/r/quarntest/native")
	owner      = chain.PackageAddress("gno.land/r/quarntest/user/owner")
)

// deployWith puts the safe back to a fresh deployment keeping tokenAddr.
func deployWith(cur realm, t *testing.T, tokenAddr address) {
	deployer, initialized = owner, false
	deposited = sol.NewOrderedMap()
	testing.SetRealm(testing.NewUserRealm(owner))
	if r := revive(func() { Init(cross(cur), tokenAddr) }); r != nil {
		t.Fatalf("Init(%s): %v", tokenAddr, r)
	}
	if Token() != tokenAddr {
		t.Fatalf("Token() = %s, want %s", Token(), tokenAddr)
	}
}

func wantPanic(t *testing.T, what string, r any, part string) {
	t.Helper()
	if r == nil {
		t.Errorf("%s: no revert, want one mentioning %q", what, part)
		return
	}
	if msg := panicText(r); !strings.Contains(msg, part) {
		t.Errorf("%s: revert %q, want one mentioning %q", what, msg, part)
	}
}

// recovered runs f, which crosses no realm boundary, and gives its panic.
func recovered(f func()) (r any) {
	defer func() { r = recover() }()
	f()
	return nil
}

func panicText(r any) string {
	switch v := r.(type) {
	case string:
		return v
	case error:
		return v.Error()
	}
	return "?"
}

// The safe moves the converted coin as itself: it is the spender in
// transferFrom and the holder of what was deposited.
func TestSafeMovesTheConvertedCoin(cur realm, t *testing.T) {
	alice := chain.PackageAddress("gno.land/r/quarntest/user/alice")
	deployWith(cur, t, coinAddr)

	testing.SetRealm(testing.NewUserRealm(alice))
	coin.Mint(cross(cur), alice, "1000")
	coin.Approve(cross(cur), safeAddr, "600")
	if r := revive(func() { Deposit(cross(cur), "400") }); r != nil {
		t.Fatalf("deposit: %v", r)
	}
	for _, c := range []struct{ what, got, want string }{
		{"alice's coins", coin.BalanceOf(alice), "600"},
		{"safe's coins", coin.BalanceOf(safeAddr), "400"},
		{"allowance left", coin.Allowance(alice, safeAddr), "200"},
		{"held()", Held(), "400"},
		{"supply()", Supply(), "1000"},
		{"deposited", Deposited(alice), "400"},
	} {
		if c.got != c.want {
			t.Errorf("after deposit: %s = %s, want %s", c.what, c.got, c.want)
		}
	}

	testing.SetRealm(testing.NewUserRealm(alice))
	if r := revive(func() { Withdraw(cross(cur), "150") }); r != nil {
		t.Fatalf("withdraw: %v", r)
	}
	if got, want := coin.BalanceOf(alice), "750"; got != want {
		t.Errorf("after withdraw: alice's coins = %s, want %s", got, want)
	}
	if got, want := Held(), "250"; got != want {
		t.Errorf("after withdraw: held() = %s, want %s", got, want)
	}

	// More than the allowance left: the coin refuses, and the revert
	// crosses back into the safe (the whole call fails).
	testing.SetRealm(testing.NewUserRealm(alice))
	wantPanic(t, "deposit over the allowance", revive(func() { Deposit(cross(cur), "201") }),
		"Coin: allowance too low")
	if got, want := coin.BalanceOf(alice), "750"; got != want {
		t.Errorf("after the refused deposit: alice's coins = %s, want %s", got, want)
	}
}

// A native GRC-20 token registered in grc20reg by its own realm is moved
// through the registry's wrappers for the safe.
func TestSafeMovesARegisteredGRC20Token(cur realm, t *testing.T) {
	bob := chain.PackageAddress("gno.land/r/quarntest/user/bob")
	deployWith(cur, t, nativeAddr)

	testing.SetRealm(testing.NewUserRealm(bob))
	native.Faucet(cross(cur), 1000)
	native.Approve(cross(cur), safeAddr, 500)
	if r := revive(func() { Deposit(cross(cur), "300") }); r != nil {
		t.Fatalf("deposit: %v", r)
	}
	if got, want := native.BalanceOf(bob), int64(700); got != want {
		t.Errorf("bob's tokens = %d, want %d", got, want)
	}
	if got, want := native.BalanceOf(safeAddr), int64(300); got != want {
		t.Errorf("safe's tokens = %d, want %d", got, want)
	}
	if got, want := Held(), "300"; got != want {
		t.Errorf("held() = %s, want %s", got, want)
	}

	testing.SetRealm(testing.NewUserRealm(bob))
	if r := revive(func() { Withdraw(cross(cur), "100") }); r != nil {
		t.Fatalf("withdraw: %v", r)
	}
	if got, want := native.BalanceOf(bob), int64(800); got != want {
		t.Errorf("after withdraw: bob's tokens = %d, want %d", got, want)
	}

	// 2^63 does not fit the ledger's int64: the call reverts instead of
	// moving a truncated amount.
	testing.SetRealm(testing.NewUserRealm(bob))
	wantPanic(t, "deposit of 2^63", revive(func() { Deposit(cross(cur), "9223372036854775808") }),
		"larger than a GRC-20 token can move")
	// Beyond the allowance the token itself refuses.
	testing.SetRealm(testing.NewUserRealm(bob))
	wantPanic(t, "deposit over the allowance", revive(func() { Deposit(cross(cur), "201") }),
		"insufficient allowance")
	if got, want := native.BalanceOf(bob), int64(800); got != want {
		t.Errorf("after refused deposits: bob's tokens = %d, want %d", got, want)
	}
}

// No third realm can put a token where the safe looks: the registry keys a
// token by the realm that registered it, and the safe keeps no table of its
// own.
func TestPlantedTokensAreNotReached(cur realm, t *testing.T) {
	carol := chain.PackageAddress("gno.land/r/quarntest/user/carol")
	wantPanic(t, "registering another realm's token", revive(func() { planter.Plant(cross(cur)) }),
		"token must be registered from its own realm")
	// The planter's own token, under the same symbol, stays under the
	// planter's address.
	if r := revive(func() { planter.PlantOwn(cross(cur)) }); r != nil {
		t.Fatalf("PlantOwn: %v", r)
	}

	deployWith(cur, t, nativeAddr)
	testing.SetRealm(testing.NewUserRealm(carol))
	native.Faucet(cross(cur), 50)
	native.Approve(cross(cur), safeAddr, 50)
	if r := revive(func() { Deposit(cross(cur), "50") }); r != nil {
		t.Fatalf("deposit: %v", r)
	}
	if got := native.BalanceOf(carol); got != 0 {
		t.Errorf("carol's native tokens = %d, want 0 (the native token moved)", got)
	}

	// An address with no realm of this run and no registered token.
	nowhere := chain.PackageAddress("gno.land/r/quarntest/nowhere")
	deployWith(cur, t, nowhere)
	testing.SetRealm(testing.NewUserRealm(carol))
	wantPanic(t, "deposit to an unknown token", revive(func() { Deposit(cross(cur), "1") }),
		"no token at address "+string(nowhere))
	wantPanic(t, "reading an unknown token", recovered(func() { Held() }), "no token at address")
}
