// Keccak-256 with the original padding, as the EVM's keccak256 uses it. The
// OpenSSL quarn links (3.0) offers only the NIST SHA-3 variants, whose
// padding differs, so the permutation is written here: Keccak-f[1600] on 25
// 64-bit lanes, 24 rounds of theta, rho and pi, chi and iota.

#include "support/keccak256.h"

#include "support/sha256.h"

namespace quarn::support {
namespace {

constexpr size_t kRate = 136;  // bytes absorbed per permutation (1600 - 2*256 bits)

constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001ULL, 0x0000000000008082ULL, 0x800000000000808aULL, 0x8000000080008000ULL,
    0x000000000000808bULL, 0x0000000080000001ULL, 0x8000000080008081ULL, 0x8000000000008009ULL,
    0x000000000000008aULL, 0x0000000000000088ULL, 0x0000000080008009ULL, 0x000000008000000aULL,
    0x000000008000808bULL, 0x800000000000008bULL, 0x8000000000008089ULL, 0x8000000000008003ULL,
    0x8000000000008002ULL, 0x8000000000000080ULL, 0x000000000000800aULL, 0x800000008000000aULL,
    0x8000000080008081ULL, 0x8000000000008080ULL, 0x0000000080000001ULL, 0x8000000080008008ULL,
};

/// Rotation offsets of rho and the lane order of pi, walked together from
/// lane 1 as the reference description does.
constexpr int kRho[24] = {1,  3,  6,  10, 15, 21, 28, 36, 45, 55, 2,  14,
                          27, 41, 56, 8,  25, 43, 62, 18, 39, 61, 20, 44};
constexpr int kPi[24] = {10, 7,  11, 17, 18, 3, 5,  16, 8,  21, 24, 4,
                         15, 23, 19, 13, 12, 2, 20, 14, 22, 9,  6,  1};

uint64_t rotl(uint64_t x, int n) { return (x << n) | (x >> (64 - n)); }

void keccakF(uint64_t a[25]) {
  for (uint64_t rc : kRoundConstants) {
    uint64_t c[5];
    for (int x = 0; x < 5; ++x) c[x] = a[x] ^ a[x + 5] ^ a[x + 10] ^ a[x + 15] ^ a[x + 20];
    for (int x = 0; x < 5; ++x) {
      const uint64_t d = c[(x + 4) % 5] ^ rotl(c[(x + 1) % 5], 1);
      for (int y = 0; y < 25; y += 5) a[y + x] ^= d;
    }
    uint64_t cur = a[1];
    for (int i = 0; i < 24; ++i) {
      const uint64_t next = a[kPi[i]];
      a[kPi[i]] = rotl(cur, kRho[i]);
      cur = next;
    }
    for (int y = 0; y < 25; y += 5) {
      uint64_t row[5];
      for (int x = 0; x < 5; ++x) row[x] = a[y + x];
      for (int x = 0; x < 5; ++x) a[y + x] = row[x] ^ (~row[(x + 1) % 5] & row[(x + 2) % 5]);
    }
    a[0] ^= rc;
  }
}

/// XORs one block of kRate bytes into the state, lanes little endian.
void absorb(uint64_t a[25], const uint8_t* block) {
  for (size_t i = 0; i < kRate / 8; ++i) {
    uint64_t lane = 0;
    for (int b = 7; b >= 0; --b) lane = (lane << 8) | block[i * 8 + static_cast<size_t>(b)];
    a[i] ^= lane;
  }
  keccakF(a);
}

}  // namespace

std::array<uint8_t, 32> Keccak256(std::string_view data) {
  uint64_t a[25] = {};
  const auto* p = reinterpret_cast<const uint8_t*>(data.data());
  size_t left = data.size();
  for (; left >= kRate; left -= kRate, p += kRate) absorb(a, p);
  // The last block: the rest, then Keccak's pad10*1 with the domain byte
  // 0x01 (both padding bits land in one byte when one byte is free).
  uint8_t last[kRate] = {};
  for (size_t i = 0; i < left; ++i) last[i] = p[i];
  last[left] ^= 0x01;
  last[kRate - 1] ^= 0x80;
  absorb(a, last);
  std::array<uint8_t, 32> out{};
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<uint8_t>(a[i / 8] >> (8 * (i % 8)));
  }
  return out;
}

std::string Keccak256Hex(std::string_view data) { return HexPrefix(Keccak256(data), 32); }

}  // namespace quarn::support
