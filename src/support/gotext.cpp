/*
 * Ports of Go's text helpers. DecodeRune is a strict UTF-8 decoder used by Quote, SafeText and
 * TrimSpace here and by AppendJSONString in go_json. IsPrint decides whether a rune is shown as it
 * is: SafeText keeps text unchanged only if all its runes pass, and Quote escapes each rune that
 * fails. Split, Join and the ASCII case helpers work on bytes only.
 */
#include "support/gotext.h"

namespace quarn::support {
namespace {
const char kHex[] = "0123456789abcdef";

// The white-space runes TrimSpace removes: ASCII tab through carriage return and space, plus the
// Unicode spaces listed here and U+2000 to U+200A.
bool isSpaceRune(char32_t r) {
  switch (r) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
  }
  return r >= 0x2000 && r <= 0x200A;
}
}  // namespace

std::pair<char32_t, int> DecodeRune(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c0 = b(i);
  if (c0 < 0x80) return {c0, 1};
  // cont checks the bound, so a sequence cut off at the end of s falls through to U+FFFD with
  // length 1.
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  // Lead bytes start at 0xC2 because 0xC0 and 0xC1 can only encode overlong forms of ASCII.
  if (c0 >= 0xC2 && c0 <= 0xDF && cont(i + 1)) {
    return {static_cast<char32_t>(((c0 & 0x1F) << 6) | (b(i + 1) & 0x3F)), 2};
  }
  if (c0 >= 0xE0 && c0 <= 0xEF && cont(i + 1) && cont(i + 2)) {
    char32_t r = ((c0 & 0x0F) << 12) | ((b(i + 1) & 0x3F) << 6) | (b(i + 2) & 0x3F);
    // Values below 0x800 are overlong forms, and U+D800 to U+DFFF are surrogates; both are
    // rejected. Example: E2 80 A8 decodes to U+2028 with length 3.
    if (r >= 0x800 && !(r >= 0xD800 && r <= 0xDFFF)) return {r, 3};
  }
  if (c0 >= 0xF0 && c0 <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
    char32_t r = ((c0 & 0x07) << 18) | ((b(i + 1) & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) |
                 (b(i + 3) & 0x3F);
    // The range rejects overlong four-byte forms and values above U+10FFFF.
    if (r >= 0x10000 && r <= 0x10FFFF) return {r, 4};
  }
  return {0xFFFD, 1};
}

void AppendRune(std::string& out, char32_t r) {
  // The byte count comes from the size of r. Example: U+00E9 is below 0x800, so it becomes C3 A9.
  if (r < 0x80) {
    out += static_cast<char>(r);
  } else if (r < 0x800) {
    out += static_cast<char>(0xC0 | (r >> 6));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += static_cast<char>(0xE0 | (r >> 12));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (r >> 18));
    out += static_cast<char>(0x80 | ((r >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  }
}

bool IsPrint(char32_t r) {
  if (r < 0x20 || r == 0x7F) return false;
  if (r < 0x7F) return true;
  if (r <= 0xA0 || r == 0xAD) return false;  // C1 controls, no-break space, soft hyphen
  if (r == 0x1680 || (r >= 0x2000 && r <= 0x200F) || (r >= 0x2028 && r <= 0x202F) ||
      (r >= 0x205F && r <= 0x206F) || r == 0x3000) {
    return false;  // separators and format characters
  }
  if (r >= 0xD800 && r <= 0xF8FF) return false;  // surrogates and private use
  if (r == 0xFEFF || (r >= 0xFFF9 && r <= 0xFFFB) || r == 0xFFFE || r == 0xFFFF) return false;
  if (r >= 0xE0000) return false;  // tags, variation selectors supplement, private use planes
  return r <= 0x10FFFF;
}

std::string SafeText(std::string_view s) {
  // At the first rune that fails, the whole input is quoted, not just that rune.
  for (size_t i = 0; i < s.size();) {
    auto [r, n] = DecodeRune(s, i);
    // A byte that failed to decode reads as U+FFFD of length 1.
    if ((r == 0xFFFD && n == 1) || !IsPrint(r)) return Quote(s);
    i += static_cast<size_t>(n);
  }
  return std::string(s);
}

std::string CommentText(std::string_view s) {
  std::string out = SafeText(s);
  for (size_t at = out.find("*/"); at != std::string::npos; at = out.find("*/", at + 3)) {
    out.replace(at, 2, "* /");
  }
  return out;
}

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    auto [r, n] = DecodeRune(s, i);
    if (r == 0xFFFD && n == 1) {
      // Go keeps a literal U+FFFD, but escapes a byte that failed to decode.
      if (!(s.size() - i >= 3 && static_cast<unsigned char>(s[i]) == 0xEF &&
            static_cast<unsigned char>(s[i + 1]) == 0xBF &&
            static_cast<unsigned char>(s[i + 2]) == 0xBD)) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
        i += 1;
        continue;
      }
    }
    i += static_cast<size_t>(n);
    // Quote and backslash are printable, so they must be escaped before the IsPrint test.
    if (r == '"' || r == '\\') {
      out += '\\';
      out += static_cast<char>(r);
      continue;
    }
    if (IsPrint(r)) {
      AppendRune(out, r);
      continue;
    }
    switch (r) {
      case '\a': out += "\\a"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\v': out += "\\v"; continue;
    }
    // Example: ESC (0x1B) becomes "\x1b".
    if (r < ' ' || r == 0x7F) {
      out += "\\x";
      out += kHex[(r >> 4) & 15];
      out += kHex[r & 15];
    } else if (r < 0x10000) {
      out += "\\u";
      for (int sh = 12; sh >= 0; sh -= 4) out += kHex[(r >> sh) & 15];
    } else {
      out += "\\U";
      for (int sh = 28; sh >= 0; sh -= 4) out += kHex[(r >> sh) & 15];
    }
  }
  out += '"';
  return out;
}

std::string ToLowerASCII(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool EqualFoldASCII(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view TrimSpace(std::string_view s) {
  size_t b = 0;
  while (b < s.size()) {
    auto [r, n] = DecodeRune(s, b);
    if (!isSpaceRune(r)) break;
    b += static_cast<size_t>(n);
  }
  size_t e = s.size();
  // The end is trimmed backwards rune by rune, but never past b.
  while (e > b) {
    // Step back to the start of the last rune.
    size_t k = e - 1;
    while (k > b && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80) --k;
    auto [r, n] = DecodeRune(s, k);
    // If the bytes from k do not form one rune that ends exactly at e, trimming stops there.
    if (k + static_cast<size_t>(n) != e || !isSpaceRune(r)) break;
    e = k;
  }
  return s.substr(b, e - b);
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t pos = s.find(sep, start);
    // An empty sep yields all of s as one piece. Example: Split("a,,b", ",") gives {"a", "", "b"}.
    if (pos == std::string_view::npos || sep.empty()) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, pos - start));
    start = pos + sep.size();
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The separator goes only between parts, so an empty list gives "".
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

}  // namespace quarn::support
