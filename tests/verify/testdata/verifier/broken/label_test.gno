package verifybroken

import "testing"

func TestLabel(t *testing.T) {
	if Label(1) == "" {
		t.Errorf("empty label")
	}
}
