package copies

import (
	"strconv"
	"strings"
	"testing"
)

// Expected values follow Solidity's data-location rules, worked out by hand
// from the constructor's state (xs = [1, 2, 3]; o.inner = {[10], 20},
// o.pair = [30, 0], o.n = 40; data = 0x0102). Every function leaves the
// state it reads as the constructor left it, so the order of calls below
// does not change any expected value.

type pairCase struct {
	name string
	call func() (string, string)
	a, b uint64
}

func TestCopiesBetweenStorageAndMemory(cur realm, t *testing.T) {
	cases := []pairCase{
		// A memory copy of a storage array changes only the copy.
		{"memoryCopyOfStorage", MemoryCopyOfStorage, 1, 101},
		// Storing a memory array copies it: later writes to the memory one stay there.
		{"storeFromMemory", func() (string, string) { return StoreFromMemory(cross(cur)) }, 5, 0},
		// ys = xs copies: writing and growing ys leaves xs alone.
		{"storageToStorage", func() (string, string) { return StorageToStorage(cross(cur)) }, 1, 3},
		// A storage pointer is the state itself: push and writes land in ys.
		{"pointerAliases", func() (string, string) { return PointerAliases(cross(cur)) }, 77, 2},
		// Two memory names of one array see each other's writes.
		{"memoryAliases", MemoryAliases, 5, 6},
		// o2 = o copies the nested array too.
		{"structToStorage", func() (string, string) { return StructToStorage(cross(cur)) }, 10, 1},
		// A struct storage pointer writes into o2 (o.inner.k + 1, pair[1]).
		{"structPointer", func() (string, string) { return StructPointer(cross(cur)) }, 21, 5},
		// A memory copy returned by an internal function is the caller's own.
		{"returnedCopy", ReturnedCopy, 1, 1000},
		// Storage pointers can be moved to another array.
		{"rebind(false)", func() (string, string) { return Rebind(cross(cur), false) }, 5, 0},
		{"rebind(true)", func() (string, string) { return Rebind(cross(cur), true) }, 0, 5},
	}
	for _, c := range cases {
		a, b := c.call()
		if a != strconv.FormatUint(c.a, 10) || b != strconv.FormatUint(c.b, 10) {
			t.Errorf("%s = (%s, %s), want (%d, %d)", c.name, a, b, c.a, c.b)
		}
	}
}

func TestStructCopies(cur realm, t *testing.T) {
	// The memory copy of o, nested array and fixed array included, is
	// written; o keeps every value.
	v, k, p, n := StructToMemory()
	if v != "10" || k != "20" || p != "30" || n != "40" {
		t.Errorf("StructToMemory = (%s, %s, %s, %s), want (10, 20, 30, 40)", v, k,
			p, n)
	}
	// byId[1] = m stores a copy; reading byId[1] into memory copies it out.
	stored, storedN, orig := StructThroughMapping(cross(cur))
	if stored != "10" || storedN != "40" || orig != "10" {
		t.Errorf("StructThroughMapping = (%s, %s, %s), want (10, 40, 10)", stored,
			storedN, orig)
	}
	// lists[1] = xs copies; lists[1][0] = 300 changes only the mapping's copy,
	// and the memory copy of it is written alone.
	x0, l0, l1 := ArraysThroughMapping(cross(cur))
	if x0 != "1" || l0 != "300" || l1 != "2" {
		t.Errorf("ArraysThroughMapping = (%s, %s, %s), want (1, 300, 2)", x0, l0,
			l1)
	}
	// grid.push(xs) pushes a copy of xs.
	x0, g0, g1 := NestedPush(cross(cur))
	if x0 != "1" || g0 != "500" || g1 != "2" {
		t.Errorf("NestedPush = (%s, %s, %s), want (1, 500, 2)", x0, g0, g1)
	}
}

func TestParameters(cur realm, t *testing.T) {
	// A memory parameter given ys gets a copy (ys[0] stays 0); a storage
	// parameter is ys itself (push 9, ys[0] + 1); struct storage parameters
	// write into o2.inner and byId[2].inner.
	afterMemory, n, first, k2, k6 := Params(cross(cur))
	got := []string{afterMemory, n, first, k2, k6}
	want := []string{"0", "2", "1", "4", "6"}
	for i := range want {
		if got[i] != want[i] {
			t.Errorf("Params = %v, want %v", got, want)
			break
		}
	}
}

func TestBytesCopy(t *testing.T) {
	stored, local := BytesCopy()
	if stored[0] != 0x01 || local[0] != 0xff {
		t.Errorf("BytesCopy = (%x, %x), want (01, ff)", stored[0], local[0])
	}
}

func panicText(f func()) (msg string) {
	defer func() {
		if r := recover(); r != nil {
			msg, _ = r.(string)
		}
	}()
	f()
	return ""
}

func TestMemoryAliases(t *testing.T) {
	// Solidity gives 6, 3 and 9 here (the write shows through the other
	// name); a Gno value copy would give 5, 0 and 1.
	for name, f := range map[string]func(){
		"structAliasWritten": func() { StructAliasWritten() },
		"fixedAliasWritten":  func() { FixedAliasWritten() },
		"calleeWrites":       func() { CalleeWrites() },
	} {
		if msg := panicText(f); !strings.HasPrefix(msg, "UNSUPPORTED_MEMORY_ALIAS") {
			t.Errorf("%s: panic %q, want the UNSUPPORTED_MEMORY_ALIAS hole", name, msg)
		}
	}
	if got := AliasRead(); got != "15" {
		t.Errorf("AliasRead = %s, want 15", got)
	}
}
