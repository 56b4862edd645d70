package control

import (
	"chain"
	"strconv"
	"strings"
	"testing"
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

func TestEnumsAndBranches(cur realm, t *testing.T) {
	if Phase() != PhaseType_Setup {
		t.Errorf("initial phase %d", Phase())
	}
	Advance(cross(cur))
	Advance(cross(cur))
	if Phase() != PhaseType_Done {
		t.Errorf("phase %d", Phase())
	}
	if r := revive(func() { Advance(cross(cur)) }); r == nil || r.(string) != "already done" {
		t.Errorf("third advance: %v", r)
	}
}

func TestLoops(t *testing.T) {
	if got := SumOdd(n(10)); got != "25" {
		t.Errorf("SumOdd = %s, want 25", got)
	}
	if got := Countdown(7); got != 7 {
		t.Errorf("Countdown = %d", got)
	}
}

func TestConditionals(t *testing.T) {
	if MaxOf(n(3), n(9)) != "9" || MaxOf(n(9), n(3)) != "9" {
		t.Errorf("MaxOf")
	}
	if Sign(-5) != -1 || Sign(0) != 0 || Sign(7) != 1 {
		t.Errorf("Sign")
	}
}

func TestMappingIncrementsAndDelete(cur realm, t *testing.T) {
	who := address("g1hitter000000000000000000000000000000")
	testing.SetRealm(testing.NewUserRealm(who))
	Hit(cross(cur))
	if got := Hit(cross(cur)); got != "6" {
		t.Errorf("Hit = %s, want 6", got)
	}
	if got := HitViaHelper(cross(cur)); got != "9" || Hits(who) != "9" {
		t.Errorf("HitViaHelper = %s, want 9 (the caller's count)", got)
	}
	if Small(n(1)) != 3 {
		t.Errorf("small %d", Small(n(1)))
	}
	Record(cross(cur))
	Reset(cross(cur))
	if Hits(who) != "0" || Last() != "0" || Phase() != PhaseType_Setup {
		t.Errorf("after delete: %s %s %d", Hits(who), Last(), Phase())
	}
}

func TestComplementAndLiterals(t *testing.T) {
	a, b := Complement(5, n(0))
	if a != 250 || b != "115792089237316195423570985008687907853269984665640564039457584007913129639935" {
		t.Errorf("Complement = %d %s", a, b)
	}
	x, y, z, w := Literals()
	if x != "3735928559" || y != "200000000000000000000" || z != "1000000" || w != 127 {
		t.Errorf("Literals = %s %s %s %d", x, y, z, w)
	}
}

func TestChainValues(cur realm, t *testing.T) {
	// msg.value counts only coins a user sent straight to this realm.
	payer := address("g1payer00000000000000000000000000000000")
	testing.SetOriginCaller(payer)
	testing.SetRealm(testing.NewUserRealm(payer))
	testing.SetOriginSend(chain.Coins{chain.NewCoin("ugnot", 250)})
	Record(cross(cur))
	if Stamp() == 0 {
		t.Errorf("block.timestamp gave 0")
	}
	if Received() != "250" {
		t.Errorf("msg.value %s, want 250", Received())
	}
	// The same coins seen from a call that another realm makes: refused.
	testing.SetRealm(testing.NewCodeRealm("gno.land/r/quarntest/middle"))
	r := revive(func() { Record(cross(cur)) })
	if s, _ := r.(string); !strings.HasPrefix(s, "msg.value: coins are credited only when a user calls") {
		t.Errorf("msg.value through a realm: %v", r)
	}
	if Received() != "250" {
		t.Errorf("msg.value after the refused call %s", Received())
	}
	testing.SetOriginSend(nil)
	defer func() {
		if r := recover(); r == nil {
			t.Errorf("assert(false) did not revert")
		}
	}()
	AssertPositive(n(0))
}
