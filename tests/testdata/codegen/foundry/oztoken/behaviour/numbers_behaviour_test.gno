package numbers

import "testing"

func u(s string) string { return s }

func catchPanic(f func()) (r interface{}) {
	defer func() { r = recover() }()
	f()
	return nil
}

const maxU256 = "115792089237316195423570985008687907853269984665640564039457584007913129639935"

func TestMulDivThroughUsingForAndDirect(t *testing.T) {
	cases := []struct{ a, b, d, want string }{
		{"10", "3", "4", "7"},
		{"0", "5", "3", "0"},
		// The product overflows 256 bits; the quotient does not.
		{maxU256, "2", "4", "57896044618658097711785492504343953926634992332820282019728792003956564819967"},
	}
	for _, c := range cases {
		if got := Share(u(c.a), u(c.b), u(c.d)); got != c.want {
			t.Errorf("Share(%s, %s, %s) = %s, want %s", c.a, c.b, c.d, got, c.want)
		}
		if got := ShareDirect(u(c.a), u(c.b), u(c.d)); got != c.want {
			t.Errorf("ShareDirect(%s, %s, %s) = %s, want %s", c.a, c.b, c.d, got, c.want)
		}
	}
	if catchPanic(func() { Share(u("1"), u("1"), u("0")) }) == nil {
		t.Errorf("division by zero did not revert")
	}
	if catchPanic(func() { ShareDirect(u(maxU256), u(maxU256), u("1")) }) == nil {
		t.Errorf("a quotient beyond 256 bits did not revert")
	}
	if got := Larger(u("3"), u("8")); got != "11" {
		t.Errorf("Larger = %s", got)
	}
}

func TestSafeCast(t *testing.T) {
	if got := Narrow(u("340282366920938463463374607431768211455")); got != "340282366920938463463374607431768211455" {
		t.Errorf("Narrow(max uint128) = %s", got)
	}
	r := catchPanic(func() { Narrow(u("340282366920938463463374607431768211456")) })
	if s, ok := r.(string); !ok || s != "SafeCastOverflowedUintDowncast(128, 340282366920938463463374607431768211456)" {
		t.Errorf("Narrow beyond uint128: %v", r)
	}
	if got := NarrowDirect(u("18446744073709551615")); got != 18446744073709551615 {
		t.Errorf("NarrowDirect(max uint64) = %d", got)
	}
	r = catchPanic(func() { NarrowDirect(u("18446744073709551616")) })
	if s, ok := r.(string); !ok || s != "SafeCastOverflowedUintDowncast(64, 18446744073709551616)" {
		t.Errorf("NarrowDirect beyond uint64: %v", r)
	}
}

func TestToString(t *testing.T) {
	for _, v := range []string{"0", "7", "10", "1234567890", maxU256} {
		if got := Label(u(v)); got != v {
			t.Errorf("Label(%s) = %q", v, got)
		}
		if got := LabelDirect(u(v)); got != v {
			t.Errorf("LabelDirect(%s) = %q", v, got)
		}
	}
}
