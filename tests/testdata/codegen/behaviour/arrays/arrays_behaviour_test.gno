package arrays

import (
	"strconv"
	"testing"
)

func n(v uint64) string { return strconv.FormatUint(v, 10) }

func mustRevert(t *testing.T, name string, f func()) {
	t.Helper()
	defer func() {
		if recover() == nil {
			t.Errorf("%s did not revert", name)
		}
	}()
	f()
}

func TestFixedArrays(cur realm, t *testing.T) {
	if Triple(n(2)) != "0" {
		t.Errorf("fixed array not zero-filled")
	}
	FillTriple(cross(cur))
	if Triple(n(0)) != "10" || Triple(n(2)) != "30" || TripleSum() != "60" {
		t.Errorf("triple %s %s", Triple(n(2)), TripleSum())
	}
	FillGrid(cross(cur))
	if GridAt(n(2), n(1)) != 5 || GridAt(n(0), n(0)) != 0 || Grid(n(1), n(1)) != 3 {
		t.Errorf("grid")
	}
	rows, cols := GridLengths()
	if rows != "3" || cols != "2" {
		t.Errorf("grid lengths %s %s", rows, cols)
	}
	Mark(cross(cur), n(3), 9)
	a, b, l, id := Marks()
	if a != 0 || b != 9 || l != "4" || id != "1" {
		t.Errorf("marks %d %d %s %s", a, b, l, id)
	}
	buf := Buffer()
	if len(buf) != 4 {
		t.Errorf("buffer length %d", len(buf))
	}
	if got := CopyIsIndependent(cross(cur)); got != "10" {
		t.Errorf("memory copy changed storage: %s", got)
	}
	mustRevert(t, "index 3 of uint256[3]", func() { OutOfRange(n(3)) })
}

func TestNewArrays(t *testing.T) {
	total, l := Made(n(5))
	if total != "30" || l != "5" {
		t.Errorf("Made = %s %s", total, l)
	}
	bl, b1 := BytesOf(3)
	if bl != "3" || b1[0] != 0x41 {
		t.Errorf("BytesOf = %s %v", bl, b1)
	}
}

func TestInlineArrays(t *testing.T) {
	if got := WeightSum(); got != "303" {
		t.Errorf("WeightSum = %s, want 303", got)
	}
	sum, cell, pair := Inlined(n(5))
	if sum != "100000000000000000011" || cell != 3 || pair != "15" {
		t.Errorf("Inlined(5) = %s %d %s", sum, cell, pair)
	}
}
