/*
 * Parses signed 64-bit integers in base 10 or base 0. ParseInt strips one sign, and parseUint
 * picks the base from the prefix and accumulates digits with overflow checks. underscoreOK checks
 * where separators stand only after the digits have parsed, and it looks at the whole original
 * text.
 */
#include "support/parse_int.h"

#include "support/check.h"

namespace quarn::support {
namespace {

Error syntaxError() { return Error("parse error"); }
Error rangeError() { return Error("value out of range"); }

char lower(char c) { return static_cast<char>(c | ('x' - 'X')); }

// Whether the underscores of a base-0 text stand only between digits (or
// right after the base prefix).
bool underscoreOK(std::string_view s) {
  // saw holds the kind of the last character: '0' a digit, '_' a separator, '!' anything else and
  // '^' the start, so "_1" and "1__2" fail and "0x_1" passes.
  char saw = '^';
  size_t i = 0;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s = s.substr(1);
  bool hex = false;
  if (s.size() >= 2 && s[0] == '0' &&
      (lower(s[1]) == 'b' || lower(s[1]) == 'o' || lower(s[1]) == 'x')) {
    i = 2;
    saw = '0';
    hex = lower(s[1]) == 'x';
  }
  for (; i < s.size(); i++) {
    if ((s[i] >= '0' && s[i] <= '9') || (hex && lower(s[i]) >= 'a' && lower(s[i]) <= 'f')) {
      saw = '0';
      continue;
    }
    if (s[i] == '_') {
      if (saw != '0') return false;
      saw = '_';
      continue;
    }
    if (saw == '_') return false;
    saw = '!';
  }
  return saw != '_';
}

// The unsigned value of s (no sign), in base 10 or, for base 0, the base its
// prefix picks.
Result<uint64_t> parseUint(std::string_view s, int base) {
  if (s.empty()) return syntaxError();
  const std::string_view s0 = s;
  const bool base0 = base == 0;
  if (base0) {
    base = 10;
    if (s[0] == '0') {
      if (s.size() >= 3 && lower(s[1]) == 'b') {
        base = 2;
        s = s.substr(2);
      } else if (s.size() >= 3 && lower(s[1]) == 'o') {
        base = 8;
        s = s.substr(2);
      } else if (s.size() >= 3 && lower(s[1]) == 'x') {
        base = 16;
        s = s.substr(2);
      } else {
        // A lone leading 0 means octal: "0" yields 0, and "0x" alone fails because 'x' is digit
        // 33, above base 8.
        base = 8;
        s = s.substr(1);
      }
    }
  }
  const auto ubase = static_cast<uint64_t>(base);
  // n >= cutoff means n*base would exceed 64 bits; in base 10 the cutoff is 1844674407370955162.
  // The addition is checked separately, by n1 < n.
  const uint64_t cutoff = UINT64_MAX / ubase + 1;
  uint64_t n = 0;
  bool underscores = false;
  for (char c : s) {
    uint64_t d;
    if (c == '_' && base0) {
      underscores = true;
      continue;
    } else if (c >= '0' && c <= '9') {
      d = static_cast<uint64_t>(c - '0');
    } else if (lower(c) >= 'a' && lower(c) <= 'z') {
      d = static_cast<uint64_t>(lower(c) - 'a' + 10);
    } else {
      return syntaxError();
    }
    if (d >= ubase) return syntaxError();
    if (n >= cutoff) return rangeError();
    n *= ubase;
    const uint64_t n1 = n + d;
    if (n1 < n) return rangeError();
    n = n1;
  }
  // The digit loop skipped underscores; their placement is checked afterwards on s0, the text that
  // still has its prefix.
  if (underscores && !underscoreOK(s0)) return syntaxError();
  return n;
}

}  // namespace

Result<int64_t> ParseInt(std::string_view s, int base) {
  QUARN_CHECK(base == 0 || base == 10, "ParseInt takes base 0 or 10");
  if (s.empty()) return syntaxError();
  bool neg = false;
  if (s[0] == '+') {
    s = s.substr(1);
  } else if (s[0] == '-') {
    neg = true;
    s = s.substr(1);
  }
  auto un = parseUint(s, base);
  if (!un.ok()) return un.error();
  const uint64_t cutoff = uint64_t{1} << 63;
  if (!neg && *un >= cutoff) return rangeError();
  if (neg && *un > cutoff) return rangeError();
  // The negative limit is one larger: "-9223372036854775808" gives un = 2^63, and 0 - un wraps to
  // the same bit pattern, INT64_MIN.
  return neg ? static_cast<int64_t>(0 - *un) : static_cast<int64_t>(*un);
}

}  // namespace quarn::support
