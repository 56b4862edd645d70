#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn::support {

/// The SHA-256 digest of data, 32 raw bytes. Never fails.
std::array<uint8_t, 32> Sha256(std::string_view data);

/// The digest of data as 64 lowercase hexadecimal digits, high nibble first.
std::string Sha256Hex(std::string_view data);

/// Lowercase hexadecimal text of the first n bytes of a digest (n is capped
/// at 32): two digits per byte, high nibble first.
std::string HexPrefix(const std::array<uint8_t, 32>& digest, size_t n);

}  // namespace quarn::support
