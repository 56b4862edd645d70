/*
 * Generates, compares and shrinks ABI test values as text. The private Dec type is a small
 * base-10^9 integer used by PowerOfTwoText, randomBits, CompareDecimal and SmallerValues.
 * ParseAbiType sorts type text into kinds. BoundaryValues feeds RandomValue, whose choices are
 * drawn from the SplitMix64 Rng, so one seed replays the same values.
 */
#include "differential/values.h"

#include <algorithm>

#include "support/parse_int.h"

namespace quarn::differential {
namespace {

// A non-negative integer in base-10^9 limbs, least significant first: just
// enough arithmetic to write boundary values and random values of up to 256
// bits as decimal text.
struct Dec {
  // After trim no top limb is zero, so zero is the empty vector and str writes no leading zeros.
  std::vector<uint32_t> limbs;  // empty is zero
  static constexpr uint32_t kBase = 1000000000;

  void trim() {
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  }
  // Multiplies and adds in one pass by seeding the carry with add. With mul at most 2^16 and limbs
  // below 10^9, v stays well inside 64 bits. Example: {999999999} with mulAdd(1,1) gives v=10^9,
  // so the limb becomes 0 with carry 1, and the result is {0,1}, that is 10^9.
  void mulAdd(uint32_t mul, uint32_t add) {
    uint64_t carry = add;
    for (uint32_t& l : limbs) {
      uint64_t v = uint64_t(l) * mul + carry;
      l = uint32_t(v % kBase);
      carry = v / kBase;
    }
    while (carry > 0) {
      limbs.push_back(uint32_t(carry % kBase));
      carry /= kBase;
    }
    trim();
  }
  // Subtracts a small value; the caller makes sure the result is not negative.
  void subSmall(uint64_t v) {
    // Borrows across limbs by pushing 1 back into v. Example: {0,1} minus 1 takes 1 from limb 0,
    // which is too small, so limb 0 becomes 999999999 and v becomes 1. Limb 1 then drops to 0 and
    // trim leaves {999999999}.
    for (size_t i = 0; v > 0 && i < limbs.size(); ++i) {
      uint64_t take = v % kBase;
      v /= kBase;
      if (limbs[i] >= take) {
        limbs[i] -= uint32_t(take);
      } else {
        limbs[i] = uint32_t(limbs[i] + kBase - take);
        v += 1;
      }
    }
    trim();
  }
  uint32_t divSmall(uint32_t d) {
    uint64_t rem = 0;
    // Works from the most significant limb down, carrying the remainder times kBase into the next
    // limb. The remainder is returned, and the quotient is left in place.
    for (size_t i = limbs.size(); i-- > 0;) {
      uint64_t cur = limbs[i] + rem * kBase;
      limbs[i] = uint32_t(cur / d);
      rem = cur % d;
    }
    trim();
    return uint32_t(rem);
  }
  bool isZero() const { return limbs.empty(); }
  // The top limb is written unpadded and each lower limb is padded to nine digits, so {5,1} gives
  // "1000000005".
  std::string str() const {
    if (limbs.empty()) return "0";
    std::string s = std::to_string(limbs.back());
    for (size_t i = limbs.size() - 1; i-- > 0;) {
      std::string part = std::to_string(limbs[i]);
      s += std::string(9 - part.size(), '0') + part;
    }
    return s;
  }
  // Any non-digit is skipped, so "-12" reads as 12. Callers handle the sign themselves.
  static Dec parse(const std::string& text) {
    Dec d;
    for (char c : text) {
      if (c >= '0' && c <= '9') d.mulAdd(10, uint32_t(c - '0'));
    }
    return d;
  }
  // Built by n doublings, so 2^256 costs 256 passes.
  static Dec pow2(int n) {
    Dec d;
    d.limbs = {1};
    for (int i = 0; i < n; ++i) d.mulAdd(2, 0);
    return d;
  }
};

std::string hexBytes(const std::vector<uint8_t>& b) {
  static const char* kHex = "0123456789abcdef";
  std::string s = "0x";
  for (uint8_t v : b) {
    s += kHex[v >> 4];
    s += kHex[v & 15];
  }
  return s;
}

std::string randomBits(int bits, Rng& rng) {
  Dec d;
  // Shifts in at most 16 random bits per step, so the result stays below 2^bits. For bits=20 the
  // steps take 16 bits, then 4.
  for (int left = bits; left > 0; left -= 16) {
    int take = std::min(left, 16);
    d.mulAdd(1u << take, uint32_t(rng.Next() & ((1u << take) - 1)));
  }
  return d.str();
}

const char* const kStrings[] = {"", "a", "hello", "Quarn 0x1F", "\xc3\xa9t\xc3\xa9"};

}  // namespace

uint64_t Rng::Next() {
  // SplitMix64.
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Text is kept whatever the kind. Any text holding '[' or '(' stays Unsupported.
AbiType ParseAbiType(const std::string& text) {
  AbiType t;
  t.Text = text;
  // A bare prefix gives the default width ("uint" gives 256). A non-numeric suffix gives -1, which
  // fails the range checks that follow, as in "interface".
  auto width = [&](size_t prefix, int def) -> int {
    if (text.size() == prefix) return def;
    auto n = support::ParseInt(text.substr(prefix), 10);
    return n.ok() ? int(*n) : -1;
  };
  if (text.find('[') != std::string::npos || text.find('(') != std::string::npos) return t;
  if (text.rfind("uint", 0) == 0) {
    int b = width(4, 256);
    // Widths must be multiples of 8 from 8 to 256, so "uint7" and "uint264" stay Unsupported.
    if (b < 8 || b > 256 || b % 8 != 0) return t;
    t.K = AbiType::Kind::Uint;
    t.Bits = b;
  } else if (text.rfind("int", 0) == 0) {
    int b = width(3, 256);
    if (b < 8 || b > 256 || b % 8 != 0) return t;
    t.K = AbiType::Kind::Int;
    t.Bits = b;
  } else if (text == "bool") {
    t.K = AbiType::Kind::Bool;
  } else if (text == "address") {
    t.K = AbiType::Kind::Address;
  } else if (text == "string") {
    t.K = AbiType::Kind::String;
  } else if (text == "bytes") {
    // The exact "bytes" test must come before the prefix test, or dynamic bytes would be read as a
    // bytesN. Here "bytes0" and "bytes33" stay Unsupported.
    t.K = AbiType::Kind::Bytes;
  } else if (text.rfind("bytes", 0) == 0) {
    int n = width(5, -1);
    if (n < 1 || n > 32) return t;
    t.K = AbiType::Kind::FixedBytes;
    t.Size = n;
  }
  return t;
}

std::string PowerOfTwoText(int n, int64_t delta, bool negate) {
  // A positive delta is added one unit at a time, so its cost grows with delta. Negation only
  // prefixes "-" to a non-zero result. Example: (8,-1) gives "255" and (7,0,true) gives "-128".
  Dec d = Dec::pow2(n);
  if (delta >= 0) {
    for (int64_t i = 0; i < delta; ++i) d.mulAdd(1, 1);
  } else {
    d.subSmall(uint64_t(-delta));
  }
  std::string s = d.str();
  return negate && s != "0" ? "-" + s : s;
}

// Signs are compared first. Magnitudes are canonicalised through Dec, so "007" equals "7". After
// that, a longer canonical text is larger, and equal lengths compare as strings.
int CompareDecimal(const std::string& a, const std::string& b) {
  bool na = !a.empty() && a[0] == '-';
  bool nb = !b.empty() && b[0] == '-';
  if (na != nb) return na ? -1 : 1;
  std::string x = Dec::parse(a).str();
  std::string y = Dec::parse(b).str();
  int mag = x.size() != y.size() ? (x.size() < y.size() ? -1 : 1) : x.compare(y);
  mag = mag < 0 ? -1 : (mag > 0 ? 1 : 0);
  return na ? -mag : mag;
}

std::vector<std::string> BoundaryValues(const AbiType& t, const std::vector<std::string>& pool) {
  std::vector<std::string> out;
  auto add = [&](const std::string& v) {
    // Duplicates are dropped and first-seen order is kept, since some widths repeat earlier
    // values.
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  };
  switch (t.K) {
    case AbiType::Kind::Uint:
      add("0");
      add("1");
      add(PowerOfTwoText(t.Bits, -1));
      add(PowerOfTwoText(t.Bits, -2));
      // Widths step by 8 up to 64, then by 64, so uint256 visits 8..64, 128 and 192. Example:
      // uint16 adds 255, 256 and 257.
      for (int w = 8; w < t.Bits; w += (w < 64 ? 8 : 64)) {
        add(PowerOfTwoText(w, -1));
        add(PowerOfTwoText(w, 0));
        add(PowerOfTwoText(w, 1));
      }
      break;
    case AbiType::Kind::Int:
      add("0");
      add("1");
      add("-1");
      add(PowerOfTwoText(t.Bits - 1, -1));                 // max
      add(PowerOfTwoText(t.Bits - 1, 0, /*negate=*/true));  // min
      add(PowerOfTwoText(t.Bits - 1, -1, /*negate=*/true));  // min + 1
      // For each smaller width w this gives 2^(w-1)-1, 2^(w-1) and -2^(w-1). For int16 that is
      // 127, 128 and -128.
      for (int w = 8; w < t.Bits; w += (w < 64 ? 8 : 64)) {
        add(PowerOfTwoText(w - 1, -1));
        add(PowerOfTwoText(w - 1, 0));
        add(PowerOfTwoText(w - 1, 0, true));
      }
      break;
    case AbiType::Kind::Bool:
      add("false");
      add("true");
      break;
    case AbiType::Kind::Address:
      for (const std::string& a : pool) add(a);
      add("0x0000000000000000000000000000000000000000");
      break;
    case AbiType::Kind::String:
      for (const char* s : kStrings) add(s);
      break;
    case AbiType::Kind::Bytes:
      add("0x");
      add("0x00");
      add("0xdeadbeef");
      break;
    case AbiType::Kind::FixedBytes:
      // For bytes2 this gives 0x0000, 0xffff and 0x0001.
      add(hexBytes(std::vector<uint8_t>(size_t(t.Size), 0)));
      add(hexBytes(std::vector<uint8_t>(size_t(t.Size), 0xff)));
      {
        std::vector<uint8_t> one(size_t(t.Size), 0);
        one.back() = 1;
        add(hexBytes(one));
      }
      break;
    case AbiType::Kind::Unsupported:
      break;
  }
  return out;
}

std::string RandomValue(const AbiType& t, const std::vector<std::string>& pool, Rng& rng) {
  // Out of ten picks, integers take a boundary on 0-3, a small value on 4-7 and random bits on
  // 8-9. Bytes take a boundary on 0-4.
  uint64_t pick = rng.Below(10);
  std::vector<std::string> edges = BoundaryValues(t, pool);
  if (t.K == AbiType::Kind::Uint || t.K == AbiType::Kind::Int) {
    if (pick < 4) return edges[rng.Below(edges.size())];
    if (pick < 8) {
      // Small values: those that keep balances, counters and indexes
      // meaningful across a sequence.
      // int8 stops at 127: a larger value is no int8 and the Gno literal
      // would not compile.
      const uint64_t limit = t.Bits != 8 ? 1001 : t.K == AbiType::Kind::Int ? 128 : 256;
      return std::to_string(rng.Below(limit));
    }
    // A signed value draws Bits-1 bits, so its magnitude fits the type either way round.
    std::string v = randomBits(t.K == AbiType::Kind::Int ? t.Bits - 1 : t.Bits, rng);
    if (t.K == AbiType::Kind::Int && rng.Below(2) == 1 && v != "0") v = "-" + v;
    return v;
  }
  if (t.K == AbiType::Kind::FixedBytes || t.K == AbiType::Kind::Bytes) {
    if (pick < 5) return edges[rng.Below(edges.size())];
    // Dynamic bytes get a random length from 0 to 39.
    size_t n = t.K == AbiType::Kind::FixedBytes ? size_t(t.Size) : size_t(rng.Below(40));
    std::vector<uint8_t> b(n);
    for (uint8_t& v : b) v = uint8_t(rng.Next());
    return hexBytes(b);
  }
  // Unsupported kinds have no boundary values and get the empty string.
  if (edges.empty()) return "";
  return edges[rng.Below(edges.size())];
}

// The add helper never keeps the input value itself. Example: "-10" yields 0, -1, -5 and -9, while
// "1" yields only 0.
std::vector<std::string> SmallerValues(const AbiType& t, const std::string& value) {
  std::vector<std::string> out;
  auto add = [&](const std::string& v) {
    if (v != value && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  };
  switch (t.K) {
    case AbiType::Kind::Uint:
    case AbiType::Kind::Int: {
      bool neg = !value.empty() && value[0] == '-';
      add("0");
      add(neg ? "-1" : "1");
      Dec d = Dec::parse(value);
      if (d.isZero()) break;
      Dec half = d;
      half.divSmall(2);
      // A zero half or zero difference is written without "-", so "-1" never yields "-0".
      add((neg && !half.isZero() ? "-" : "") + half.str());
      Dec less = d;
      less.subSmall(1);
      add((neg && !less.isZero() ? "-" : "") + less.str());
      break;
    }
    case AbiType::Kind::Bool:
      add("false");
      break;
    case AbiType::Kind::String:
      add("");
      if (value.size() > 1) add(value.substr(0, value.size() / 2));
      break;
    case AbiType::Kind::Bytes:
      add("0x");
      // Keeps about half the hex digits, rounded to whole bytes: "0xdeadbeef" gives 2 + 8/4*2 = 6
      // characters, "0xdead".
      if (value.size() > 4) add(value.substr(0, 2 + (value.size() - 2) / 4 * 2));
      break;
    case AbiType::Kind::FixedBytes:
      add("0x" + std::string(size_t(t.Size) * 2, '0'));
      break;
    case AbiType::Kind::Address:
    case AbiType::Kind::Unsupported:
      break;
  }
  return out;
}

}  // namespace quarn::differential
