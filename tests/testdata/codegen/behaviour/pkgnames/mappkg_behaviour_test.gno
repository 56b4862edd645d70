package mappkg

import "testing"

var alice = address("g1alice000000000000000000000000000000000")

func TestMapPackage(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(alice))
	Put(cross(cur), "5")
	if Balances(alice) != "5" {
		t.Errorf("alice %s", Balances(alice))
	}
}
