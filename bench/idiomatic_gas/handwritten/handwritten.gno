// A GRC-20 token written by hand on gno.land/p/nt/grc20/v0, in the manner of
// the platform's own example tokens: the ledger's caller teller moves the
// caller's tokens.
package handwritten

import "gno.land/p/nt/grc20/v0"

var (
	Token      *grc20.Token
	ledger     *grc20.PrivateLedger
	userTeller grc20.Teller
)

func init(cur realm) {
	Token, ledger = grc20.NewToken("Hand", "HND", 6, 0, cur)
	userTeller = ledger.CallerTeller()
}

func BalanceOf(owner address) int64 {
	return userTeller.BalanceOf(owner)
}

func Transfer(cur realm, to address, amount int64) {
	checkErr(userTeller.Transfer(0, cur, to, amount))
}

// Faucet gives the caller amount new tokens (for the benchmark's accounts).
func Faucet(cur realm, amount int64) {
	checkErr(ledger.Mint(cur.Previous().Address(), amount))
}

func checkErr(err error) {
	if err != nil {
		panic(err.Error())
	}
}
