package holes

import (
	"strconv"
	"strings"
	"testing"
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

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
	return ""
}

func TestTranslatedFunctionsWork(cur realm, t *testing.T) {
	Set(cross(cur), n(7))
	if Stored() != "7" || Double(n(21)) != "42" {
		t.Errorf("stored %s", Stored())
	}
}

func TestHolesPanicLoudly(cur realm, t *testing.T) {
	for name, f := range map[string]func(){
		"assembly": func() { ViaAssembly() },
		"keccak":   func() { Hashed(n(1)) },
	} {
		if msg := panicText(f); !strings.HasPrefix(msg, "UNSUPPORTED") {
			t.Errorf("%s: panic %q, want an UNSUPPORTED reason", name, msg)
		}
	}
	r := revive(func() { LowLevel(cross(cur), address("g1x")) })
	if s, _ := r.(string); !strings.HasPrefix(s, "UNSUPPORTED") {
		t.Errorf("low-level call: %v", r)
	}
	r = revive(func() { Mixed(cross(cur), n(3)) })
	if s, _ := r.(string); !strings.HasPrefix(s, "UNSUPPORTED") {
		t.Errorf("mixed: %v", r)
	}
}
