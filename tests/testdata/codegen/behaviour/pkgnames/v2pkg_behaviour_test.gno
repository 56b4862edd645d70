package v2pkg

import "testing"

func TestVersion(t *testing.T) {
	if Version().String() != "2" {
		t.Errorf("version %s", Version().String())
	}
}
