package hashing

import (
	"encoding/hex"
	"strings"
	"testing"
)

// Expected digests come from golang.org/x/crypto/sha3's legacy Keccak-256
// (the EVM's keccak256, as go-ethereum computes it) and Go's crypto/sha256.
func hexOf(b [32]byte) string { return hex.EncodeToString(b[:]) }

func TestHashing(cur realm, t *testing.T) {
	for _, c := range []struct {
		name string
		got  [32]byte
		want string
	}{
		{"MINTER_ROLE", MINTERROLE(), "9f2df0fed2c77648de5860a4cc508cd0818c85b8b8a1ab4ceeef8d981c8956a6"},
		{"EMPTY", EMPTY(), "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
		{"NAME_HASH", NAMEHASH(), "f8e944574ce6fd89a895a727d2004016f6e3869c9b00e8ba05397912b1def215"},
		{"SHA_ABC", SHAABC(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
		{"RAW", RAW(), "0050c0bb1a7f44340fff58dc7250ec88a127ad18267a1cadbb0839d5d67566d8"},
		{"keccakOf(\"\")", KeccakOf(nil), "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
		{"keccakOf(00ff)", KeccakOf([]byte{0, 0xff}), "0050c0bb1a7f44340fff58dc7250ec88a127ad18267a1cadbb0839d5d67566d8"},
		{"keccakOf(200 x)", KeccakOf([]byte(strings.Repeat("x", 200))), "3c3800defb6a25a70a2737e0716eeb5d270559ad3cad8f6abddac58802d7158e"},
		{"keccakOfText(hello)", KeccakOfText("hello"), "1c8aff950685c2ed4bc3174f3472287b56d9517b9c948127319a09a7a36deac8"},
		{"shaOf(hello)", ShaOf([]byte("hello")), "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824"},
		{"shaOf(200 x)", ShaOf([]byte(strings.Repeat("x", 200))), "aa20c23e3201834050679e1d88941b9a6fed0557c9a705cb2c315e2e63fd486d"},
	} {
		if got := hexOf(c.got); got != c.want {
			t.Errorf("%s = %s, want %s", c.name, got, c.want)
		}
	}
	// A role granted under the folded constant is found under the digest
	// computed in the function.
	who := address("g1jg8mtutu9khhfwc4nxmuhcpftf0pajdhfvsqf5")
	if IsMinter(who) {
		t.Errorf("isMinter before grant")
	}
	Grant(cross(cur), who)
	if !IsMinter(who) {
		t.Errorf("isMinter after grant = false")
	}
}
