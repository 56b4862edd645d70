// Package token is a small GRC-20 realm: its owner mints, holders transfer.
package token

import (
	"gno.land/p/nt/grc20/v0"
	"gno.land/p/nt/ownable/v0"
)

// Admin owns the token (testutils.TestAddress("owner")).
const Admin = address("g1damkuetjta047h6lta047h6lta047h6lwwxf76")

var (
	Token  *grc20.Token
	ledger *grc20.PrivateLedger
	Owner  = ownable.NewWithAddress(Admin)
)

func init(cur realm) {
	Token, ledger = grc20.NewToken("Quarn Test", "QTST", 2, 0, cur)
}

// Mint creates amount new tokens for to; only the owner may.
func Mint(cur realm, to address, amount int64) {
	Owner.AssertOwnedBy(cur.Previous().Address())
	check(ledger.Mint(to, amount))
}

// Transfer moves amount from the caller to to.
func Transfer(cur realm, to address, amount int64) {
	check(ledger.Transfer(cur.Previous().Address(), to, amount))
}

func BalanceOf(owner address) int64 { return Token.BalanceOf(owner) }

func TotalSupply() int64 { return Token.TotalSupply() }

func check(err error) {
	if err != nil {
		panic(err.Error())
	}
}
