package solrt

import "testing"

// fakeToken is a test double that records calls and answers transfers with
// a fixed result.
type fakeToken struct {
	ok    bool
	calls []string
}

func (f *fakeToken) TotalSupply() U256                     { return U256FromU64(1000) }
func (f *fakeToken) BalanceOf(account address) U256        { return U256FromU64(uint64(len(account))) }
func (f *fakeToken) Allowance(owner, spender address) U256 { return U256Zero() }

func (f *fakeToken) Transfer(to address, amount U256) bool {
	f.calls = append(f.calls, "transfer "+string(to)+" "+amount.String())
	return f.ok
}

func (f *fakeToken) TransferFrom(from, to address, amount U256) bool {
	f.calls = append(f.calls, "transferFrom "+string(from)+" "+string(to)+" "+amount.String())
	return f.ok
}

func TestERC20Registry(t *testing.T) {
	const addr = address("g1tokenaddressfortests00000000000000000")
	checkPanic(t, "unregistered", "solrt: ERC20 token not registered for address g1unknown",
		func() { ResolveERC20("g1unknown") })

	first := &fakeToken{ok: true}
	RegisterERC20(addr, first)
	if got := ResolveERC20(addr); got != ERC20Token(first) {
		t.Errorf("ResolveERC20 did not return the registered token")
	}
	second := &fakeToken{ok: true}
	RegisterERC20(addr, second)
	if got := ResolveERC20(addr); got != ERC20Token(second) {
		t.Errorf("a second registration did not replace the first")
	}
	if got := ResolveERC20(addr).TotalSupply(); got.Uint64() != 1000 {
		t.Errorf("calls through the resolved token reach the double: TotalSupply = %s", got.String())
	}

	// A nil registration counts as no registration.
	const nilAddr = address("g1nilregistration")
	RegisterERC20(nilAddr, nil)
	checkPanic(t, "nil registration", "solrt: ERC20 token not registered for address g1nilregistration",
		func() { ResolveERC20(nilAddr) })
}

func TestSafeERC20(t *testing.T) {
	amount := U256FromString("1000000000000000000000")
	good := &fakeToken{ok: true}
	bad := &fakeToken{ok: false}
	checkPanic(t, "transfer ok", "", func() { SafeERC20Transfer(good, "g1to", amount) })
	checkPanic(t, "transferFrom ok", "", func() { SafeERC20TransferFrom(good, "g1from", "g1to", amount) })
	checkPanic(t, "transfer refused", "SafeERC20: transfer failed", func() { SafeERC20Transfer(bad, "g1to", amount) })
	checkPanic(t, "transferFrom refused", "SafeERC20: transferFrom failed",
		func() { SafeERC20TransferFrom(bad, "g1from", "g1to", amount) })

	wantGood := []string{"transfer g1to 1000000000000000000000", "transferFrom g1from g1to 1000000000000000000000"}
	if len(good.calls) != len(wantGood) {
		t.Fatalf("calls = %v, want %v", good.calls, wantGood)
	}
	for i := range wantGood {
		if good.calls[i] != wantGood[i] {
			t.Errorf("call %d = %q, want %q", i, good.calls[i], wantGood[i])
		}
	}
	if len(bad.calls) != 2 {
		t.Errorf("refusing token saw %d calls, want 2", len(bad.calls))
	}
}
