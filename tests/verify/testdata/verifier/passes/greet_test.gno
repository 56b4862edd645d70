package verifypass

import "testing"

func TestGreet(t *testing.T) {
	if got := Greet("gno"); got != "hello gno (3)" {
		t.Errorf("Greet(gno) = %q", got)
	}
}
