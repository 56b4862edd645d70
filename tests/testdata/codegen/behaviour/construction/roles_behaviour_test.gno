package roles

import (
	"strings"
	"testing"
)

func panicText(f func()) (msg string) {
	defer func() {
		if r := recover(); r != nil {
			msg, _ = r.(string)
			if msg == "" {
				msg = "non-string panic"
			}
		}
	}()
	f()
	return "(no panic)"
}

// The package loads (this test runs at all), and every function reports the
// hole that stopped the construction instead of running on zero state.
func TestConstructionHoleIsReportedByEveryCall(cur realm, t *testing.T) {
	if Render("") == "" {
		t.Errorf("Render is empty")
	}
	for name, f := range map[string]func(){
		"MINTER_ROLE": func() { MINTERROLE() },
		"value":       func() { Value() },
	} {
		if msg := panicText(f); !strings.HasPrefix(msg, "UNSUPPORTED") {
			t.Errorf("%s: panic %q, want the construction's hole", name, msg)
		}
	}
	r := revive(func() { Set(cross(cur), "1") })
	if s, _ := r.(string); !strings.HasPrefix(s, "UNSUPPORTED") {
		t.Errorf("set: %v, want the construction's hole", r)
	}
}
