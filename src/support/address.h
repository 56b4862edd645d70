#pragma once

// Addresses on the gno chain.

#include <string>
#include <string_view>

namespace quarn::support {

/// The bech32 text (BIP-173, human-readable part hrp) of data, 8-bit bytes
/// regrouped into 5-bit words with a six-word checksum.
std::string Bech32(std::string_view hrp, std::string_view data);

/// The address of the realm or package at pkg_path, as the chain derives it
/// (gno v1.7.1's DerivePkgCryptoAddr): the first 20 bytes of
/// SHA-256("pkgPath:" + path), in bech32 with the prefix "g".
std::string PackageAddress(std::string_view pkg_path);

}  // namespace quarn::support
