package solrt

// GRC20Amount gives an ERC-20 amount as the int64 a native GRC-20 token
// moves, and panics when it does not fit: a token call must revert rather
// than move a truncated amount.
func GRC20Amount(v U256) int64 {
	if !v.Rsh(63).IsZero() {
		panic("solrt: token amount " + v.String() + " is larger than a GRC-20 token can move (int64)")
	}
	return int64(v.Uint64())
}
