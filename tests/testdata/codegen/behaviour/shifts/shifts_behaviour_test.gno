package shifts

import (
	"strconv"
	"testing"
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

// 2**64, 2**128 and 2**256 - 1: shift amounts beyond 64 bits.
const (
	two64  = "18446744073709551616"
	two128 = "340282366920938463463374607431768211456"
	maxU   = "115792089237316195423570985008687907853269984665640564039457584007913129639935"
)

func TestHugeShiftAmounts(t *testing.T) {
	for _, c := range []struct {
		name string
		got  string
		want string
	}{
		{"shl(1, 2**64)", Shl(n(1), two64), "0"},
		{"shl(max, 2**128)", Shl(maxU, two128), "0"},
		{"shl(1, max)", Shl(n(1), maxU), "0"},
		{"shr(max, 2**64)", Shr(maxU, two64), "0"},
		{"shr(max, max)", Shr(maxU, maxU), "0"},
		{"shl(1, 256)", Shl(n(1), n(256)), "0"},
		{"shl(3, 255)", Shl(n(3), n(255)), "57896044618658097711785492504343953926634992332820282019728792003956564819968"},
		{"shr(2**128, 127)", Shr(two128, n(127)), "2"},
		{"shl(5, 0)", Shl(n(5), n(0)), "5"},
	} {
		if c.got != c.want {
			t.Errorf("%s = %s, want %s", c.name, c.got, c.want)
		}
	}
	if got := Shl8(255, n(4)); got != 240 {
		t.Errorf("shl8(255, 4) = %d, want 240", got)
	}
	if got := Shl8(255, two64); got != 0 {
		t.Errorf("shl8(255, 2**64) = %d, want 0", got)
	}
	if got := Shr64(^uint64(0), two64); got != 0 {
		t.Errorf("shr64(max, 2**64) = %d, want 0", got)
	}
	for _, c := range []struct {
		x    int64
		s    string
		want int64
	}{
		{-5, two64, -1},
		{-5, maxU, -1},
		{5, two64, 0},
		{-5, n(1), -3},
		{-9223372036854775808, n(63), -1},
		{9223372036854775807, n(62), 1},
	} {
		if got := Sar(c.x, c.s); got != c.want {
			t.Errorf("sar(%d, %s) = %d, want %d", c.x, c.s, got, c.want)
		}
	}
}
