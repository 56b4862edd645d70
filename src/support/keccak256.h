#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn::support {

/// The Keccak-256 digest of data as the EVM's keccak256 computes it: the
/// original Keccak padding (0x01 ... 0x80), not NIST SHA3-256's (0x06), at a
/// rate of 136 bytes. 32 raw bytes. Never fails.
std::array<uint8_t, 32> Keccak256(std::string_view data);

/// The digest of data as 64 lowercase hexadecimal digits, high nibble first.
std::string Keccak256Hex(std::string_view data);

}  // namespace quarn::support
