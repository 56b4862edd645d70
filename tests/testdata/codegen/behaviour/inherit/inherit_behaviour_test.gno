package vault

import (
	"strconv"
	"testing"
)

var (
	deployerAddr = address("g1deployer0000000000000000000000000000000")
	admin        = address("g1admin00000000000000000000000000000000")
	stranger     = address("g1stranger00000000000000000000000000000")
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

func TestInitOnlyByDeployerOnce(cur realm, t *testing.T) {
	if r := revive(func() { Init(cross(cur), "v", n(10), admin) }); r == nil || r.(string) != "Vault: only deployer can initialize" {
		t.Errorf("init without a deployer: %v", r)
	}
	// The deployment: init(cur) would have recorded the deploying address.
	deployer = deployerAddr
	testing.SetRealm(testing.NewUserRealm(stranger))
	if r := revive(func() { Init(cross(cur), "v", n(10), admin) }); r == nil || r.(string) != "Vault: only deployer can initialize" {
		t.Errorf("init by a stranger: %v", r)
	}
	testing.SetRealm(testing.NewUserRealm(deployerAddr))
	Init(cross(cur), "vault", n(100), admin)
	if Name() != "vault" || Cap() != "100" || Owner() != admin {
		t.Errorf("after init: %q %s %s", Name(), Cap(), Owner())
	}
	if r := revive(func() { Init(cross(cur), "again", n(1), admin) }); r == nil || r.(string) != "Vault: already initialized" {
		t.Errorf("second init: %v", r)
	}
}

func TestModifiers(cur realm, t *testing.T) {
	testing.SetRealm(testing.NewUserRealm(stranger))
	if r := revive(func() { Pause(cross(cur), true) }); r == nil || r.(string) != "NotOwner" {
		t.Errorf("pause by stranger: %v", r)
	}
	Deposit(cross(cur), n(40))
	if Deposits(stranger) != "40" {
		t.Errorf("deposit %s", Deposits(stranger))
	}
	if r := revive(func() { Deposit(cross(cur), n(101)) }); r == nil || r.(string) != "over cap" {
		t.Errorf("over cap: %v", r)
	}
	testing.SetRealm(testing.NewUserRealm(admin))
	Pause(cross(cur), true)
	testing.SetRealm(testing.NewUserRealm(stranger))
	if r := revive(func() { Deposit(cross(cur), n(1)) }); r == nil || r.(string) != "paused" {
		t.Errorf("paused: %v", r)
	}
	if reentrancyLocked {
		t.Errorf("guard left locked after a revert")
	}
}

func TestSuperChains(cur realm, t *testing.T) {
	if got := Bump(cross(cur)); got != "101" {
		t.Errorf("Bump = %s, want 101", got)
	}
	if Count() != "11" {
		t.Errorf("count %s, want 11", Count())
	}
	testing.SetRealm(testing.NewUserRealm(admin))
	if r := revive(func() { TransferOwnership(cross(cur), address("")) }); r == nil || r.(string) != "zero owner" {
		t.Errorf("zero owner: %v", r)
	}
	TransferOwnership(cross(cur), stranger)
	if Owner() != stranger {
		t.Errorf("owner %s", Owner())
	}
}
