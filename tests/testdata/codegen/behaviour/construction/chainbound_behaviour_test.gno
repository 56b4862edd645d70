package chainbound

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

func TestConstructorHoleIsReportedByEveryCall(cur realm, t *testing.T) {
	for name, f := range map[string]func(){
		"count":            func() { Count() },
		"INITIAL_CHAIN_ID": func() { INITIALCHAINID() },
	} {
		if msg := panicText(f); !strings.HasPrefix(msg, "UNSUPPORTED") {
			t.Errorf("%s: panic %q, want the constructor's hole", name, msg)
		}
	}
	r := revive(func() { Bump(cross(cur)) })
	if s, _ := r.(string); !strings.HasPrefix(s, "UNSUPPORTED") {
		t.Errorf("bump: %v, want the constructor's hole", r)
	}
}
