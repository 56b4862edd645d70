// A native GRC-20 token realm, written by hand: it registers its token in
// grc20reg from its own realm, and lets anyone take coins from a faucet.
package native

import (
	"gno.land/p/nt/grc20/v0"
	"gno.land/r/nt/grc20reg/v0"
)

var (
	Token  *grc20.Token
	ledger *grc20.PrivateLedger
)

func init(cur realm) {
	Token, ledger = grc20.NewToken("Native", "NAT", 0, 0, cur)
	grc20reg.Register(cross(cur), Token, "")
}

func Faucet(cur realm, amount int64) {
	if err := ledger.Mint(cur.Previous().Address(), amount); err != nil {
		panic(err)
	}
}

func Approve(cur realm, spender address, amount int64) {
	if err := ledger.Approve(cur.Previous().Address(), spender, amount); err != nil {
		panic(err)
	}
}

func BalanceOf(who address) int64 {
	return Token.BalanceOf(who)
}
