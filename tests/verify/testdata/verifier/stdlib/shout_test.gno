package verifystd

import "testing"

func TestShout(t *testing.T) {
	if got := Shout("gno"); got != "GNO!" {
		t.Errorf("Shout(gno) = %q", got)
	}
}
