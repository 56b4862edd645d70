/*
 * Computes SHA-256 through OpenSSL's one-shot EVP_Digest and renders digests as lowercase hex;
 * Keccak256Hex also formats its digest with HexPrefix.
 */
#include "support/sha256.h"

#include <openssl/evp.h>

#include "support/check.h"

namespace quarn::support {

std::array<uint8_t, 32> Sha256(std::string_view data) {
  std::array<uint8_t, 32> out{};
  unsigned int len = 0;
  // EVP_Digest only fails on allocation failure or a broken OpenSSL install.
  int ok = EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_sha256(), nullptr);
  // A failed digest, or one of other than 32 bytes, aborts through the check instead of returning
  // an error.
  QUARN_CHECK(ok == 1 && len == out.size(), "SHA-256 digest failed");
  return out;
}

std::string HexPrefix(const std::array<uint8_t, 32>& digest, size_t n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // n is capped at 32; n = 4 gives 8 digits, and byte 0xab becomes "ab", high nibble first.
  if (n > digest.size()) n = digest.size();
  std::string out;
  out.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    out.push_back(kDigits[digest[i] >> 4]);
    out.push_back(kDigits[digest[i] & 0xf]);
  }
  return out;
}

std::string Sha256Hex(std::string_view data) { return HexPrefix(Sha256(data), 32); }

}  // namespace quarn::support
