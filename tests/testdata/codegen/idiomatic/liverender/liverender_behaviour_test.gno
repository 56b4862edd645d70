package liverender

import "testing"

var (
	alice = address("g1alice0000000000000000000000000000000000")
	bob   = address("g1bob000000000000000000000000000000000000")
)

const head = "# LiveRender\n\n| Field | Value |\n| --- | --- |\n"

func TestLiveRenderFollowsTheState(cur realm, t *testing.T) {
	// The deployment: the constructor reads msg.sender, so it is Init, run
	// once by the deploying address (init records it as the deployer).
	deployer = alice
	testing.SetRealm(testing.NewUserRealm(bob))
	if r := revive(func() { Init(cross(cur)) }); r != "LiveRender: only deployer can initialize" {
		t.Errorf("Init by another address: %v", r)
	}
	testing.SetRealm(testing.NewUserRealm(alice))
	Init(cross(cur))
	if r := revive(func() { Init(cross(cur)) }); r != "LiveRender: already initialized" {
		t.Errorf("second Init: %v", r)
	}
	want := head +
		"| `total` | 0 |\n" +
		"| `balances` | 0 entries |\n" +
		"| `owner` | " + string(alice) + " |\n" +
		"| `phase` | 0 |\n" +
		"| `active` | false |\n" +
		"| `title` | ledger |\n" +
		"| `delta` | -5 |\n" +
		"| `small` | 7 |\n" +
		"| `history` | 0 items |\n" +
		"| `wide` | -1 |\n" +
		"| `out` | 0 |\n"
	if got := Render(""); got != want {
		t.Errorf("initial page:\n%s\nwant:\n%s", got, want)
	}

	testing.SetRealm(testing.NewUserRealm(alice))
	Deposit(cross(cur), "5")
	testing.SetRealm(testing.NewUserRealm(bob))
	Deposit(cross(cur), "7")
	Deposit(cross(cur), "30")
	SetPhase(cross(cur), PhaseType_Closed)
	SetActive(cross(cur), true)
	SetInfo(cross(cur), 9, "nine")
	want = head +
		"| `total` | 42 |\n" +
		"| `balances` | 2 entries |\n" +
		"| `owner` | " + string(alice) + " |\n" +
		"| `phase` | 2 |\n" +
		"| `active` | true |\n" +
		"| `title` | ledger |\n" +
		"| `delta` | -15 |\n" +
		"| `small` | 7 |\n" +
		"| `history` | 3 items |\n" +
		"| `wide` | -1 |\n" +
		"| `out` | 30 |\n"
	// Every path shows the same page, computed at the call.
	for _, path := range []string{"", "balances", "x/y"} {
		if got := Render(path); got != want {
			t.Errorf("page at %q after the calls:\n%s\nwant:\n%s", path, got, want)
		}
	}
}
