package selectors

import (
	"crypto/keccak256"
	"testing"
)

// The first four bytes of the Keccak-256 of a signature: its selector.
func sel(signature string) [4]byte {
	h := keccak256.Sum256([]byte(signature))
	var out [4]byte
	copy(out[:], h[:4])
	return out
}

func xor(a, b [4]byte) [4]byte {
	return [4]byte{a[0] ^ b[0], a[1] ^ b[1], a[2] ^ b[2], a[3] ^ b[3]}
}

func TestSelectorsAreTheHashesOfTheSignatures(t *testing.T) {
	idA := xor(sel("f(uint256)"), sel("g()"))
	idB := sel("h(address)")
	for _, c := range []struct {
		name      string
		got, want [4]byte
	}{
		{"type(IA).interfaceId", IdOfA(), idA},
		{"type(IB).interfaceId", IdOfB(), idB},
		{"this.f.selector", SelectorOfF(), sel("f(uint256)")},
		{"IA.g.selector", SelectorOfG(), sel("g()")},
		{"this.total.selector", SelectorOfTotal(), sel("total()")},
		{"Refused.selector", SelectorOfRefused(), sel("Refused(uint256,address)")},
	} {
		if c.got != c.want {
			t.Errorf("%s = %x, want %x", c.name, c.got, c.want)
		}
	}
	if got, want := TopicOfMoved(), keccak256.Sum256([]byte("Moved(address,uint256)")); got != want {
		t.Errorf("Moved.selector = %x, want %x", got, want)
	}
	for _, c := range []struct {
		id   [4]byte
		want bool
	}{
		{idA, true},
		{idB, true},
		{xor(idA, idB), false},
		{sel("f(uint256)"), false},
		{[4]byte{}, false},
	} {
		if got := SupportsInterface(c.id); got != c.want {
			t.Errorf("supportsInterface(%x) = %v, want %v", c.id, got, c.want)
		}
	}
}
