package v2pkg

import "testing"

func TestVersion(t *testing.T) {
	if Version() != "2" {
		t.Errorf("version %s", Version())
	}
}
