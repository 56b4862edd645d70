package solrt

import "testing"

func TestGRC20Amount(t *testing.T) {
	// 2^63-1 is the largest amount a GRC-20 ledger holds.
	cases := []struct {
		text  string
		want  int64
		panic string
	}{
		{"0", 0, ""},
		{"1", 1, ""},
		{"9223372036854775807", 9223372036854775807, ""},
		{"9223372036854775808", 0, "solrt: token amount 9223372036854775808 is larger than a GRC-20 token can move (int64)"},
		{"18446744073709551616", 0, "solrt: token amount 18446744073709551616 is larger than a GRC-20 token can move (int64)"},
		{"1000000000000000000000", 0, "solrt: token amount 1000000000000000000000 is larger than a GRC-20 token can move (int64)"},
	}
	for _, c := range cases {
		var got int64
		checkPanic(t, c.text, c.panic, func() { got = GRC20Amount(U256FromString(c.text)) })
		if c.panic == "" && got != c.want {
			t.Errorf("GRC20Amount(%s) = %d, want %d", c.text, got, c.want)
		}
	}
}
