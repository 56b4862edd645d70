package vpkg

import "testing"

var (
	deployerAddr = address("g1deployer0000000000000000000000000000000")
	theOwner     = address("g1owner000000000000000000000000000000000")
	stranger     = address("g1stranger00000000000000000000000000000")
)

func TestSetOnlyByTheOwner(cur realm, t *testing.T) {
	deployer = deployerAddr
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	Init(cross(cur), theOwner)
	if Owner() != theOwner {
		t.Errorf("owner %s", Owner())
	}

	testing.SetRealm(testing.NewUserRealm(stranger))
	r := revive(func() { Set(cross(cur), "7") })
	if s, ok := r.(string); !ok || s != "Ownable: caller is not the owner" {
		t.Errorf("set by a stranger: %v", r)
	}
	if X() != "0" {
		t.Errorf("x after the stranger's set: %s", X())
	}
	if reentrancyLocked {
		t.Errorf("the guard stayed locked after a revert")
	}

	testing.SetRealm(testing.NewUserRealm(theOwner))
	Set(cross(cur), "42")
	if X() != "42" {
		t.Errorf("x after the owner's set: %s", X())
	}
	if reentrancyLocked {
		t.Errorf("the guard stayed locked")
	}
}
