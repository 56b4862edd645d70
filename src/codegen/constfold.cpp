// Folding of the compiler's constant integer expressions. Solidity computes
// them exactly at compile time (10 ** 18, 1 << 255, type(uint256).max - 1
// aside); Gno has no "**" operator and no 256-bit constants, so quarn folds
// them into one decimal number before writing them.

#include <algorithm>
#include <optional>
#include <string>

#include "codegen/emit.h"

namespace quarn::codegen {
namespace {

using Words = std::vector<uint32_t>;

/// Results larger than this many bits are not folded (Solidity's own limit
/// for rational constants is 4096 bits).
constexpr size_t kMaxBits = 4096;

// Drops high zero words so that zero is the empty vector and every nonzero magnitude ends in a
// nonzero word; the size comparison in cmpMag relies on this.
void trim(Words& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// Compares two trimmed little-endian magnitudes, returning -1, 0 or 1: first by word count, then
// word by word from the most significant end.
int cmpMag(const Words& a, const Words& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Words addMag(const Words& a, const Words& b) {
  // One extra word holds the final carry; trim removes it when it stays zero.
  Words out(std::max(a.size(), b.size()) + 1, 0);
  uint64_t carry = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    uint64_t s = carry;
    if (i < a.size()) s += a[i];
    if (i < b.size()) s += b[i];
    out[i] = static_cast<uint32_t>(s);
    carry = s >> 32;
  }
  trim(out);
  return out;
}

/// a - b for a >= b.
Words subMag(const Words& a, const Words& b) {
  // With the precondition a >= b the last borrow is always zero, so the result fits in a's words.
  Words out(a.size(), 0);
  int64_t borrow = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int64_t d = static_cast<int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = d < 0 ? 1 : 0;
    // On a negative difference, borrowing 2^32 from the next word brings the word back into range.
    if (d < 0) d += int64_t{1} << 32;
    out[i] = static_cast<uint32_t>(d);
  }
  trim(out);
  return out;
}

// Schoolbook multiplication: each word of a is multiplied by all of b and added into out, which is
// offset by i words.
Words mulMag(const Words& a, const Words& b) {
  if (a.empty() || b.empty()) return {};
  Words out(a.size() + b.size(), 0);
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.size(); ++j) {
      // The sum stays below 2^64: (2^32-1) + (2^32-1)^2 + (2^32-1) equals 2^64-1.
      uint64_t cur = out[i + j] + static_cast<uint64_t>(a[i]) * b[j] + carry;
      out[i + j] = static_cast<uint32_t>(cur);
      carry = cur >> 32;
    }
    size_t k = i + b.size();
    // Carry left after a row ripples upward; out has a.size()+b.size() words, which is enough for
    // the product.
    while (carry != 0) {
      uint64_t cur = out[k] + carry;
      out[k++] = static_cast<uint32_t>(cur);
      carry = cur >> 32;
    }
  }
  trim(out);
  return out;
}

// Counts whole lower words, then the top word's bits; for example {0, 5} gives 32 + 3 = 35.
size_t bitLen(const Words& a) {
  if (a.empty()) return 0;
  size_t n = (a.size() - 1) * 32;
  uint32_t top = a.back();
  while (top != 0) {
    ++n;
    top >>= 1;
  }
  return n;
}

// Bits past the end read as zero, so callers may ask about any index.
bool bit(const Words& a, size_t i) {
  return i / 32 < a.size() && ((a[i / 32] >> (i % 32)) & 1U) != 0;
}

Words shl(const Words& a, size_t n) {
  if (a.empty()) return {};
  // Shifting by whole words moves word i to i + n/32, and the sub-word shift spills into the next
  // word, so one extra word is allocated.
  Words out(a.size() + n / 32 + 1, 0);
  for (size_t i = 0; i < a.size(); ++i) {
    uint64_t v = static_cast<uint64_t>(a[i]) << (n % 32);
    out[i + n / 32] |= static_cast<uint32_t>(v);
    out[i + n / 32 + 1] |= static_cast<uint32_t>(v >> 32);
  }
  trim(out);
  return out;
}

Words shr(const Words& a, size_t n) {
  // A shift past every word gives zero.
  if (n / 32 >= a.size()) return {};
  Words out(a.size() - n / 32, 0);
  for (size_t i = 0; i < out.size(); ++i) {
    uint64_t v = a[i + n / 32];
    // The next higher word is joined in so that the bits it shifts down fill the top of out[i].
    if (i + n / 32 + 1 < a.size()) v |= static_cast<uint64_t>(a[i + n / 32 + 1]) << 32;
    out[i] = static_cast<uint32_t>(v >> (n % 32));
  }
  trim(out);
  return out;
}

/// Quotient and remainder by binary long division; d must not be zero.
std::pair<Words, Words> divMod(const Words& n, const Words& d) {
  // Walks n's bits from the top: r takes each bit in turn, and whenever r reaches d the divisor is
  // subtracted and that quotient bit is set.
  Words q, r;
  for (size_t i = bitLen(n); i-- > 0;) {
    r = shl(r, 1);
    if (bit(n, i)) {
      if (r.empty()) r.push_back(0);
      r[0] |= 1U;
    }
    if (cmpMag(r, d) >= 0) {
      r = subMag(r, d);
      if (q.size() <= i / 32) q.resize(i / 32 + 1, 0);
      q[i / 32] |= 1U << (i % 32);
    }
  }
  trim(q);
  return {q, r};
}

// Splits into low and high 32-bit words; for example 0 becomes the empty magnitude.
Words fromU64(uint64_t v) {
  Words m{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
  trim(m);
  return m;
}

BigInt make(bool neg, Words m) {
  BigInt b;
  b.Mag = std::move(m);
  // A zero result is never negative, so -0 and 0 compare and print the same.
  b.Neg = neg && !b.Mag.empty();
  return b;
}

BigInt add(const BigInt& a, const BigInt& b) {
  // Equal signs add magnitudes; otherwise the smaller magnitude comes off the larger, which keeps
  // subMag's precondition, and the larger operand's sign is kept.
  if (a.Neg == b.Neg) return make(a.Neg, addMag(a.Mag, b.Mag));
  if (cmpMag(a.Mag, b.Mag) >= 0) return make(a.Neg, subMag(a.Mag, b.Mag));
  return make(b.Neg, subMag(b.Mag, a.Mag));
}

BigInt negate(BigInt a) {
  a.Neg = !a.Neg && !a.Mag.empty();
  return a;
}

// Returns nullopt for division by zero, for operands that are negative or too large where
// unsupported, and for unknown operators, so the caller leaves the expression unfolded.
std::optional<BigInt> binary(const std::string& op, const BigInt& a, const BigInt& b) {
  if (op == "+") return add(a, b);
  if (op == "-") return add(a, negate(b));
  if (op == "*") return make(a.Neg != b.Neg, mulMag(a.Mag, b.Mag));
  if (op == "/" || op == "%") {
    if (b.IsZero()) return std::nullopt;
    // Divides magnitudes only, then assigns signs: -7 / 2 gives 3 negated to -3, and -7 % 2 gives
    // -1.
    auto [q, r] = divMod(a.Mag, b.Mag);
    // Solidity truncates towards zero; the remainder takes the dividend's sign.
    return op == "/" ? make(a.Neg != b.Neg, q) : make(a.Neg, r);
  }
  if (op == "**") {
    if (b.Neg) return std::nullopt;
    auto e = b.U64();
    if (!e) return std::nullopt;
    // Bases 0 and 1 (including -1) are settled without the loop, for any exponent: x**0 is 1,
    // otherwise the magnitude is unchanged and the sign stays negative only for an odd exponent.
    if (a.Mag.empty() || (a.Mag.size() == 1 && a.Mag[0] == 1)) {
      return make(a.Neg && (*e % 2 == 1), *e == 0 ? fromU64(1) : a.Mag);
    }
    // Rejects results that would clearly exceed the bit limit before any multiplying; for 10 **
    // 18, bitLen(10) = 4 and 4 * 18 = 72, so it folds in 18 multiplications.
    if (*e > kMaxBits || bitLen(a.Mag) * *e > kMaxBits + 64) return std::nullopt;
    Words result = fromU64(1);
    for (uint64_t i = 0; i < *e; ++i) result = mulMag(result, a.Mag);
    return make(a.Neg && (*e % 2 == 1), result);
  }
  if (op == "<<" || op == ">>") {
    // Shifts and bitwise operators are folded only for non-negative operands, where magnitude bits
    // equal two's-complement bits.
    if (a.Neg || b.Neg) return std::nullopt;
    auto n = b.U64();
    if (!n || *n > kMaxBits) return std::nullopt;
    return make(false, op == "<<" ? shl(a.Mag, *n) : shr(a.Mag, *n));
  }
  if (op == "&" || op == "|" || op == "^") {
    if (a.Neg || b.Neg) return std::nullopt;
    Words out(std::max(a.Mag.size(), b.Mag.size()), 0);
    for (size_t i = 0; i < out.size(); ++i) {
      uint32_t x = i < a.Mag.size() ? a.Mag[i] : 0;
      uint32_t y = i < b.Mag.size() ? b.Mag[i] : 0;
      out[i] = op == "&" ? (x & y) : op == "|" ? (x | y) : (x ^ y);
    }
    trim(out);
    return make(false, out);
  }
  return std::nullopt;
}

}  // namespace

// Public constructor; the result is never negative.
BigInt BigInt::FromU64(uint64_t v) { return make(false, fromU64(v)); }

// Accepts hex, or decimal with an optional fraction and exponent, and returns nullopt unless the
// value is a whole number within kMaxBits bits; underscores are dropped first.
std::optional<BigInt> BigInt::Parse(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c != '_') s.push_back(c);
  }
  if (s.empty()) return std::nullopt;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    Words m;
    for (size_t i = 2; i < s.size(); ++i) {
      char c = s[i];
      uint32_t d;
      if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
      else return std::nullopt;
      // Each hex digit shifts the value four bits left and adds the digit; the bit check stops
      // overlong literals early.
      m = addMag(shl(m, 4), fromU64(d));
      if (bitLen(m) > kMaxBits) return std::nullopt;
    }
    return make(false, m);
  }
  int64_t exp10 = 0;
  if (size_t e = s.find_first_of("eE"); e != std::string::npos) {
    std::string ex = s.substr(e + 1);
    s.resize(e);
    bool neg = !ex.empty() && ex[0] == '-';
    if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.erase(0, 1);
    // Exponents of one to four digits are accepted, with an optional sign.
    if (ex.empty() || ex.size() > 4) return std::nullopt;
    for (char c : ex) {
      if (c < '0' || c > '9') return std::nullopt;
      exp10 = exp10 * 10 + (c - '0');
    }
    if (neg) exp10 = -exp10;
  }
  std::string digits = s;
  if (size_t dot = s.find('.'); dot != std::string::npos) {
    digits = s.substr(0, dot) + s.substr(dot + 1);
    // Removing the point moves the exponent down by the number of fraction digits: "1.5e3" becomes
    // digits "15" with exp10 = 2, then "1500".
    exp10 -= static_cast<int64_t>(s.size() - dot - 1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  if (exp10 > 1300) return std::nullopt;
  // Trailing zeros cancel a negative exponent; "2.50e-1" becomes "250" with exp10 -3, and reaches
  // "2" at -1 before being rejected as a fraction, while any form of zero folds to "0".
  while (exp10 < 0) {
    if (digits.size() > 1 && digits.back() == '0') {
      digits.pop_back();
      ++exp10;
    } else if (digits == "0") {
      exp10 = 0;
    } else {
      return std::nullopt;  // a fraction remains
    }
  }
  digits.append(static_cast<size_t>(exp10), '0');
  Words m;
  const Words ten = fromU64(10);
  for (char c : digits) {
    m = addMag(mulMag(m, ten), fromU64(static_cast<uint64_t>(c - '0')));
    if (bitLen(m) > kMaxBits) return std::nullopt;
  }
  return make(false, m);
}

// Peels off base-10^9 chunks from the low end; every chunk except the highest is zero-padded to
// nine digits, so 1000000005 becomes "1" followed by "000000005".
std::string BigInt::Decimal() const {
  if (Mag.empty()) return "0";
  std::string out;
  Words cur = Mag;
  const std::vector<uint32_t> billion = fromU64(1000000000);
  while (!cur.empty()) {
    auto [q, r] = divMod(cur, billion);
    uint64_t chunk = r.empty() ? 0 : r[0];
    std::string part = std::to_string(chunk);
    if (!q.empty()) part.insert(0, 9 - part.size(), '0');
    out.insert(0, part);
    cur = std::move(q);
  }
  return Neg ? "-" + out : out;
}

// Fails for negative values and for magnitudes above two words; the words are joined most
// significant first.
std::optional<uint64_t> BigInt::U64() const {
  if (Neg || Mag.size() > 2) return std::nullopt;
  uint64_t v = 0;
  for (size_t i = Mag.size(); i-- > 0;) v = (v << 32) | Mag[i];
  return v;
}

size_t BigInt::BitLen() const { return bitLen(Mag); }

std::optional<BigInt> foldConstant(const ir::Expr* e) {
  if (e == nullptr) return std::nullopt;
  // Only number literals fold; any other literal kind stops folding.
  if (const auto* lit = e->As<ir::LiteralExpr>()) {
    if (lit->Kind != "number") return std::nullopt;
    return BigInt::Parse(lit->Value);
  }
  if (const auto* u = e->As<ir::UnaryExpr>()) {
    auto v = foldConstant(u->Operand);
    if (!v) return std::nullopt;
    if (u->Op == "-") return negate(*v);
    // ~x of a constant is -x - 1, as for any two's-complement integer.
    if (u->Op == "~") return add(negate(*v), make(true, fromU64(1)));
    return std::nullopt;
  }
  if (const auto* t = e->As<ir::TupleExpr>()) {
    // A one-element tuple is a parenthesised expression, so it folds as its inner expression.
    if (t->Components.size() == 1) return foldConstant(t->Components[0]);
    return std::nullopt;
  }
  if (const auto* b = e->As<ir::BinaryExpr>()) {
    // Only the compiler's constants are folded: an expression with a typed
    // operand is computed at run time with Solidity's width rules.
    if (b->Type.Kind != ir::TypeKind::IntConst) return std::nullopt;
    auto l = foldConstant(b->Left);
    auto r = foldConstant(b->Right);
    if (!l || !r) return std::nullopt;
    auto v = binary(b->Op, *l, *r);
    // Results above kMaxBits bits are left unfolded, which also bounds the shifts and bitwise
    // results.
    if (!v || v->BitLen() > kMaxBits) return std::nullopt;
    return v;
  }
  return std::nullopt;
}

}  // namespace quarn::codegen
