package byteslit

import "testing"

func TestBytesConstantsHoldTheirBytes(t *testing.T) {
	if ADMIN() != [32]byte{} {
		t.Errorf("ADMIN = %v, want 32 zero bytes", ADMIN())
	}
	want := [32]byte{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
		0x17, 0x18, 0x19, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x30, 0x31, 0x32}
	if FULL() != want {
		t.Errorf("FULL = %v, want %v", FULL(), want)
	}
	// A string fills from the left and the rest stays zero.
	if NAME() != [32]byte{'h', 'e', 'l', 'l', 'o'} {
		t.Errorf("NAME = %v", NAME())
	}
	if IFACE() != [4]byte{0x01, 0xff, 0xc9, 0xa7} {
		t.Errorf("IFACE = %v", IFACE())
	}
	if Two() != [2]byte{0xff, 0xff} || TwoStr() != [2]byte{'a', 'b'} {
		t.Errorf("two = %v, twoStr = %v", Two(), TwoStr())
	}
	if Hexed() != [3]byte{0x00, 0xff, 0x10} {
		t.Errorf("hexed = %v", Hexed())
	}
}

func TestBytesComparedWithLiterals(t *testing.T) {
	if !IsIface([4]byte{0x01, 0xff, 0xc9, 0xa7}) || IsIface([4]byte{0xa7, 0xc9, 0xff, 0x01}) {
		t.Errorf("isIface is wrong")
	}
	if NotFive([1]byte{0x05}) || !NotFive([1]byte{0x50}) {
		t.Errorf("notFive is wrong")
	}
	a, b, c := CastLiterals()
	if a != [4]byte{0x12, 0x34, 0x56, 0x78} || b != [4]byte{'a', 'b', 'c', 'd'} || c != [1]byte{} {
		t.Errorf("castLiterals = %v %v %v", a, b, c)
	}
}

func TestStringAndHexLiteralsAsDynamicBytes(cur realm, t *testing.T) {
	if got := EmptyNote(); got != "0" {
		t.Errorf("emptyNote = %s, want 0", got)
	}
	if got := HexNote(); got != "2" {
		t.Errorf("hexNote = %s, want 2", got)
	}
	Fill(cross(cur))
	if got := string(Data()); got != "abcde\xff" {
		t.Errorf("data = %q, want \"abcde\\xff\"", got)
	}
	if got := DataLength(); got != "6" {
		t.Errorf("data.length = %s, want 6", got)
	}
	x, y, b := Locals()
	if x != [2]byte{'a', 'b'} || y != [2]byte{0xff, 0xff} || string(b) != "xy" {
		t.Errorf("locals = %v %v %q", x, y, b)
	}
}
