package solrt

import (
	"strconv"
	"testing"
)

func TestOrderedMapNil(t *testing.T) {
	var m *OrderedMap
	if m.Size() != 0 {
		t.Errorf("nil map Size = %d", m.Size())
	}
	if v, ok := m.Get("k"); v != nil || ok {
		t.Errorf("nil map Get = %v, %v", v, ok)
	}
	if !m.GetU256("k").IsZero() || m.GetU64("k") != 0 || m.GetBool("k") || m.GetString("k") != "" {
		t.Errorf("nil map typed getters do not return zero values")
	}
}

func TestOrderedMapSetGet(t *testing.T) {
	m := NewOrderedMap()
	m.Set("a", 1)
	m.Set("a", 2)
	if m.Size() != 1 {
		t.Fatalf("Size after setting one key twice = %d", m.Size())
	}
	if v, ok := m.Get("a"); !ok || v.(int) != 2 {
		t.Errorf("Get(a) = %v, %v; want 2, true", v, ok)
	}
	// Keys that differ only by a prefix or by byte order.
	m.Set("", 0)
	m.Set("ab", 3)
	m.Set("B", 4)
	if m.Size() != 4 {
		t.Errorf("Size = %d, want 4", m.Size())
	}
	for _, k := range []string{"", "a", "ab", "B"} {
		if _, ok := m.Get(k); !ok {
			t.Errorf("key %q lost", k)
		}
	}
	if v, ok := m.Get("b"); ok || v != nil {
		t.Errorf("absent key b gave %v, %v", v, ok)
	}
}

func TestOrderedMapTypedAccessors(t *testing.T) {
	m := NewOrderedMap()
	// Every getter returns its zero value for a missing key ...
	if !m.GetU256("x").IsZero() || m.GetU64("x") != 0 || m.GetU32("x") != 0 || m.GetU16("x") != 0 ||
		m.GetU8("x") != 0 || m.GetI64("x") != 0 || m.GetI32("x") != 0 || m.GetI16("x") != 0 ||
		m.GetI8("x") != 0 || m.GetBool("x") || m.GetString("x") != "" {
		t.Errorf("a getter returned a non-zero value for a missing key")
	}
	// ... and for a key that holds nil.
	m.Set("nil", nil)
	if !m.GetU256("nil").IsZero() || m.GetI8("nil") != 0 || m.GetString("nil") != "" {
		t.Errorf("a getter returned a non-zero value for a nil entry")
	}

	big := U256FromString("340282366920938463463374607431768211457")
	m.SetU256("u256", big)
	m.SetU64("u64", ^uint64(0))
	m.SetU32("u32", 0xffffffff)
	m.SetU16("u16", 0xffff)
	m.SetU8("u8", 0xff)
	m.SetI64("i64", minInt64)
	m.SetI32("i32", minInt32)
	m.SetI16("i16", minInt16)
	m.SetI8("i8", minInt8)
	m.SetBool("bool", true)
	m.SetString("string", "héllo")
	if !m.GetU256("u256").Eq(big) || m.GetU64("u64") != ^uint64(0) || m.GetU32("u32") != 0xffffffff ||
		m.GetU16("u16") != 0xffff || m.GetU8("u8") != 0xff || m.GetI64("i64") != minInt64 ||
		m.GetI32("i32") != minInt32 || m.GetI16("i16") != minInt16 || m.GetI8("i8") != minInt8 ||
		!m.GetBool("bool") || m.GetString("string") != "héllo" {
		t.Errorf("a typed value did not round-trip")
	}
	if m.Size() != 12 {
		t.Errorf("Size = %d, want 12", m.Size())
	}
	// A value of another type under the key is an error, not a silent zero.
	if _, panicked := panicOf(func() { m.GetU64("u32") }); !panicked {
		t.Errorf("GetU64 of a uint32 entry did not panic")
	}
	if _, panicked := panicOf(func() { m.GetU256("string") }); !panicked {
		t.Errorf("GetU256 of a string entry did not panic")
	}
}

// checkAVL verifies order, stored heights and balance of the subtree at n,
// and returns its height and number of nodes.
func checkAVL(t *testing.T, n *avlNode, lo, hi *string) (int, int) {
	if n == nil {
		return 0, 0
	}
	if (lo != nil && n.key <= *lo) || (hi != nil && n.key >= *hi) {
		t.Fatalf("key %q out of order", n.key)
	}
	lh, lc := checkAVL(t, n.left, lo, &n.key)
	rh, rc := checkAVL(t, n.right, &n.key, hi)
	h := lh + 1
	if rh > lh {
		h = rh + 1
	}
	if n.height != h {
		t.Fatalf("node %q stores height %d, real height %d", n.key, n.height, h)
	}
	if lh-rh > 1 || rh-lh > 1 {
		t.Fatalf("node %q unbalanced: %d vs %d", n.key, lh, rh)
	}
	return h, lc + rc + 1
}

func TestOrderedMapStaysBalanced(t *testing.T) {
	// Zero-padded numbers arrive in ascending key order, which degrades an
	// unbalanced tree into a list. The other orders are smaller because
	// every insertion is slow in the VM.
	pad := func(i int) string {
		s := strconv.Itoa(i)
		for len(s) < 5 {
			s = "0" + s
		}
		return "k" + s
	}
	orders := []struct {
		name string
		n    int
		key  func(i, n int) string
	}{
		{"ascending", 10000, func(i, n int) string { return pad(i) }},
		{"descending", 2000, func(i, n int) string { return pad(n - 1 - i) }},
		// 7919 is prime to n, so this visits every key once in a scattered order.
		{"scattered", 2000, func(i, n int) string { return pad(i * 7919 % n) }},
	}
	for _, o := range orders {
		n := o.n
		m := NewOrderedMap()
		for i := 0; i < n; i++ {
			m.SetU64(o.key(i, n), uint64(i))
		}
		if m.Size() != n {
			t.Fatalf("%s: Size = %d, want %d", o.name, m.Size(), n)
		}
		h, count := checkAVL(t, m.root, nil, nil)
		if count != n {
			t.Fatalf("%s: tree holds %d nodes", o.name, count)
		}
		// An AVL tree of n nodes is less than 1.4405*log2(n+2) high: 19
		// for 10000 nodes, 15 for 2000.
		limit := 19
		if n == 2000 {
			limit = 15
		}
		if h > limit {
			t.Errorf("%s: height %d for %d keys", o.name, h, n)
		}
		for i := 0; i < n; i += 97 {
			if got := m.GetU64(o.key(i, n)); got != uint64(i) {
				t.Fatalf("%s: key %s holds %d, want %d", o.name, o.key(i, n), got, i)
			}
		}
	}
}
