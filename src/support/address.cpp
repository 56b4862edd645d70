/*
 * Turns raw bytes into bech32 text. Bech32 regroups 8-bit bytes into 5-bit words, runs polymod
 * over the expanded prefix, the words and six zero words, and appends six checksum characters.
 * PackageAddress hashes a package path and passes the hash's first 20 bytes through Bech32.
 */
#include "support/address.h"

#include <cstdint>
#include <vector>

#include "support/sha256.h"

namespace quarn::support {

namespace {

constexpr const char* kCharset = "qpzry9x8gf2tvdw0s3jn54khce6mua7l";

uint32_t polymod(const std::vector<uint8_t>& values) {
  static const uint32_t kGen[5] = {0x3b6a57b2, 0x26508e6d, 0x1ea119fa, 0x3d4233dd, 0x2a1462b3};
  uint32_t chk = 1;
  for (uint8_t v : values) {
    const uint32_t top = chk >> 25;
    chk = ((chk & 0x1ffffff) << 5) ^ v;
    for (int i = 0; i < 5; ++i) {
      if ((top >> i) & 1) chk ^= kGen[i];
    }
  }
  return chk;
}

}  // namespace

std::string Bech32(std::string_view hrp, std::string_view data) {
  std::vector<uint8_t> words;
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : data) {
    acc = (acc << 8) | c;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      words.push_back(static_cast<uint8_t>((acc >> bits) & 31));
    }
  }
  // Leftover bits are zero-padded on the right; 20 bytes are 160 bits, exactly 32 words, so an
  // address gets no padding word.
  if (bits > 0) words.push_back(static_cast<uint8_t>((acc << (5 - bits)) & 31));

  std::vector<uint8_t> values;
  for (unsigned char c : hrp) values.push_back(c >> 5);
  values.push_back(0);
  for (unsigned char c : hrp) values.push_back(c & 31);
  values.insert(values.end(), words.begin(), words.end());
  values.insert(values.end(), 6, 0);
  const uint32_t mod = polymod(values) ^ 1;

  std::string out(hrp);
  out += '1';
  for (uint8_t w : words) out += kCharset[w];
  // The checksum, kept within 30 bits by polymod, is emitted five bits at a time, highest first.
  for (int i = 0; i < 6; ++i) out += kCharset[(mod >> (5 * (5 - i))) & 31];
  return out;
}

std::string PackageAddress(std::string_view pkg_path) {
  std::array<uint8_t, 32> sum = Sha256(std::string("pkgPath:") + std::string(pkg_path));
  return Bech32("g", std::string_view(reinterpret_cast<const char*>(sum.data()), 20));
}

}  // namespace quarn::support
