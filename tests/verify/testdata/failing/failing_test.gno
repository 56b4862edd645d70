package failing

import "testing"

func TestDouble(t *testing.T) {
	if got := Describe(2); got != "2 doubled is 4" {
		t.Errorf("Describe(2) = %q", got)
	}
}
