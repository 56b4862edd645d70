#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quarn::differential {

/// An elementary ABI type as the differential check generates and compares
/// values of it. Values travel as text: integers in decimal (signed with a
/// leading "-"), booleans "true"/"false", addresses and bytes as lower-case
/// 0x-prefixed hex, strings as they are.
struct AbiType {
  enum class Kind { Uint, Int, Bool, Address, String, Bytes, FixedBytes, Unsupported };
  Kind K = Kind::Unsupported;
  int Bits = 0;   ///< integer width
  int Size = 0;   ///< bytesN length
  std::string Text;  ///< the ABI's type text ("uint8", "bytes32", "tuple", "uint256[]")
};

/// Reads an ABI type text; arrays, tuples, functions and fixed-point types are
/// Kind::Unsupported.
AbiType ParseAbiType(const std::string& text);

/// A deterministic random source: SplitMix64, so a seed gives the same values
/// on every platform and standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  /// A value in [0, n); n > 0.
  uint64_t Below(uint64_t n) { return Next() % n; }

 private:
  uint64_t state_;
};

/// The boundary values of an integer, bool, bytes or string type: 0, 1, max,
/// max-1, powers of two and their neighbours at the type's byte widths, and
/// for signed types min, min+1 and -1. Addresses: the given pool and the zero
/// address.
std::vector<std::string> BoundaryValues(const AbiType& t, const std::vector<std::string>& pool);

/// One value for a parameter: a boundary value, a small number, or random
/// bits of the type's width, chosen by rng.
std::string RandomValue(const AbiType& t, const std::vector<std::string>& pool, Rng& rng);

/// Smaller candidates for a value, smallest first (0, 1, halves, the value
/// minus one, shorter strings), used to shrink a reproduction; never the
/// value itself.
std::vector<std::string> SmallerValues(const AbiType& t, const std::string& value);

/// Decimal text of 2^n + delta for 0 <= n <= 256, |delta| small; negate
/// gives -(2^n) + delta's sign-adjusted form (-(2^n + delta)).
std::string PowerOfTwoText(int n, int64_t delta, bool negate = false);

/// Compares two decimal integer texts by value (signs allowed): <0, 0, >0.
int CompareDecimal(const std::string& a, const std::string& b);

}  // namespace quarn::differential
