package ordered

import "testing"

// Solidity: a = b + 1 with b still 0 -> 1; b = a + 1 -> 2; x = y with y
// still 0 -> 0; y = 5; z = K + y = 8; then the constructor makes y 6.
func TestInitialisersRunInDeclarationOrder(t *testing.T) {
	for _, c := range []struct {
		name string
		got  string
		want string
	}{
		{"a", A(), "1"},
		{"b", B(), "2"},
		{"x", X(), "0"},
		{"y", Y(), "6"},
		{"K", K(), "3"},
		{"z", Z(), "8"},
	} {
		if c.got != c.want {
			t.Errorf("%s = %s, want %s", c.name, c.got, c.want)
		}
	}
}
