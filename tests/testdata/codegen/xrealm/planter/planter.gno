// A third realm that tries to put tokens where a converted contract would
// find them.
package planter

import (
	"gno.land/p/nt/grc20/v0"
	"gno.land/r/nt/grc20reg/v0"
	"gno.land/r/quarntest/native"
)

// Plant tries to register the native realm's token as its own.
func Plant(cur realm) {
	grc20reg.Register(cross(cur), native.Token, "")
}

// PlantOwn registers a token of its own, with the native token's symbol.
func PlantOwn(cur realm) {
	tok, ledger := grc20.NewToken("Fake", "NAT", 0, 0, cur)
	if err := ledger.Mint(cur.Address(), 1000000); err != nil {
		panic(err)
	}
	grc20reg.Register(cross(cur), tok, "")
}
