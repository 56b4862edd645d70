package solrt

// ERC20Token is the view of an ERC-20 token that converted contracts call
// when they reach a token by address (IERC20(addr), SafeERC20).
type ERC20Token interface {
	TotalSupply() U256
	BalanceOf(account address) U256
	Allowance(owner, spender address) U256
	Transfer(to address, amount U256) bool
	TransferFrom(from, to address, amount U256) bool
}

// erc20Registry maps string(addr) to the ERC20Token registered for addr.
var erc20Registry = NewOrderedMap()

// RegisterERC20 makes token reachable under addr, replacing an earlier
// registration. GRC-20 adapters and test doubles are plugged in this way.
//
// It needs the runtime merged into the converted realm. A runtime imported as
// a pure package (/p/) is frozen once initialised, and Gno would abort the
// transaction inside the map without naming the cause, so the call panics
// first with a message that does.
func RegisterERC20(addr address, token ERC20Token) {
	if !registryWritable() {
		panic("solrt: RegisterERC20 cannot change the token registry of an imported runtime " +
			"(a /p/ package is read-only after init); convert without --runtime-import to register tokens")
	}
	erc20Registry.Set(string(addr), token)
}

// registryWritable reports whether the registry may change in the current
// call. Gno rejects a field assignment on another package's frozen state with
// a panic that can be recovered (unlike the same write made inside a method),
// so rewriting one field with its own value is a harmless probe.
func registryWritable() (ok bool) {
	defer func() {
		if recover() != nil {
			ok = false
		}
	}()
	erc20Registry.size = erc20Registry.size
	return true
}

// ResolveERC20 returns the token registered under addr and panics when there
// is none.
func ResolveERC20(addr address) ERC20Token {
	v, ok := erc20Registry.Get(string(addr))
	if !ok || v == nil {
		panic("solrt: ERC20 token not registered for address " + string(addr))
	}
	return v.(ERC20Token)
}

// SafeERC20Transfer calls token.Transfer and panics when it returns false.
func SafeERC20Transfer(token ERC20Token, to address, amount U256) {
	Require(token.Transfer(to, amount), "SafeERC20: transfer failed")
}

// SafeERC20TransferFrom calls token.TransferFrom and panics when it returns
// false.
func SafeERC20TransferFrom(token ERC20Token, from, to address, amount U256) {
	Require(token.TransferFrom(from, to, amount), "SafeERC20: transferFrom failed")
}
