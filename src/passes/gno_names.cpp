/*
 * Turns Solidity identifiers and names into Go and Gno ones. Names are split at "_" and "$", the
 * first code point of each part is recased, and a suffix is appended when the result is a reserved
 * word. Package names are reduced to lowercase letters and digits. Package-level names that repeat
 * get numbered. Gno user package paths are checked against a regular expression.
 */
#include "passes/gno_names.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include <set>
#include <vector>

#include "support/gotext.h"
#include "support/regex.h"

namespace quarn::passes {

const std::vector<std::string_view> kRuntimeNames = {
    "Assert", "CheckSignedBitsI64", "CheckUnsignedBitsU64", "FormatBool", "FormatHex",
    "FormatI64", "FormatU64", "GRC20Amount", "I256", "I256FromI64", "I256FromString",
    "I256FromU256",
    "I256FromU64", "I256Param", "I256Zero", "KeyJoin", "MulDiv", "NewOrderedMap", "OrderedMap",
    "Require", "Revert", "SafeAddI16", "SafeAddI32", "SafeAddI64",
    "SafeAddI8", "SafeAddU16", "SafeAddU32", "SafeAddU64", "SafeAddU8", "SafeDivI16", "SafeDivI32",
    "SafeDivI64", "SafeDivI8", "SafeDivU16", "SafeDivU32", "SafeDivU64", "SafeDivU8",
    "SafeModI16", "SafeModI32", "SafeModI64",
    "SafeModI8", "SafeModU16", "SafeModU32", "SafeModU64", "SafeModU8", "SafeMulI16", "SafeMulI32",
    "SafeMulI64", "SafeMulI8", "SafeMulU16", "SafeMulU32", "SafeMulU64", "SafeMulU8", "SafeNegI16",
    "SafeNegI32", "SafeNegI64", "SafeNegI8", "SafePowI64", "SafePowU64", "SafeSubI16", "SafeSubI32",
    "SafeSubI64", "SafeSubI8", "SafeSubU16", "SafeSubU32", "SafeSubU64", "SafeSubU8", "U256",
    "U256FromString", "U256FromU64", "U256Param", "U256Zero", "WrapPowU64", "add256", "add64",
    "avlInsert", "avlNode", "balanceFactor", "div128", "divMod256", "divMod512", "divWords",
    "leadingZeros64", "maxInt16", "maxInt32", "maxInt64", "maxInt8", "minInt16",
    "minInt32", "minInt64", "minInt8", "mul256", "mul64", "mulI64OrPanic", "mulOrPanic",
    "nodeHeight", "rotateLeft", "rotateRight", "signedFromMagnitude", "sub256",
    "sub64", "updateHeight",
};

// "Render" never counts, even though it appears in kGeneratorPackageNames; any other word in that
// list does.
bool isGeneratorPackageName(std::string_view word) {
  for (std::string_view n : kGeneratorPackageNames) {
    if (n == word && n != "Render") return true;
  }
  return false;
}

namespace {

// Unicode simple case mapping of one code point. glibc's C.UTF-8 locale
// carries the Unicode tables; without it only ASCII letters change.
locale_t utf8Locale() {
  // Created once, on first use. A failed newlocale yields (locale_t)0, which is cached, so later
  // calls do not retry and fall back to ASCII-only casing.
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

char32_t toUpper(char32_t r) {
  // ASCII is recased by hand, so identifiers in plain ASCII come out the same whether or not the
  // locale exists: 'q' becomes 'Q', and '7' or '_' stay as they are.
  if (r < 0x80) return (r >= 'a' && r <= 'z') ? r - 'a' + 'A' : r;
  locale_t loc = utf8Locale();
  // Without the locale, a non-ASCII code point is returned unchanged.
  if (loc == static_cast<locale_t>(0)) return r;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(r), loc));
}

char32_t toLower(char32_t r) {
  if (r < 0x80) return (r >= 'A' && r <= 'Z') ? r - 'A' + 'a' : r;
  locale_t loc = utf8Locale();
  if (loc == static_cast<locale_t>(0)) return r;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(r), loc));
}

// Replaces the first code point of part by its upper or lower case form.
std::string recaseFirst(std::string_view part, bool upper) {
  // DecodeRune gives the first code point and its length in bytes, and the bytes after it are
  // copied as they are. So "owner" with upper set becomes "Owner", while "eRC" stays "eRC".
  auto [r, n] = support::DecodeRune(part, 0);
  std::string out;
  support::AppendRune(out, upper ? toUpper(r) : toLower(r));
  out.append(part.substr(static_cast<size_t>(n)));
  return out;
}

// The non-empty parts of name after its leading underscores, split at "_".
// Solidity also allows "$" in identifiers (solady's `_$`, the `$` of
// ERC-7201 storage pointers); Go does not, so each "$" becomes a part of its
// own, the word kDollarWord: `$` -> dollar, `total$` -> totalDollar.
std::vector<std::string> identParts(std::string_view name) {
  std::vector<std::string> parts;
  std::string cur;
  for (char ch : name) {
    // Runs of separators produce no empty parts: "__total$_supply" gives "total", kDollarWord and
    // "supply".
    if (ch == '_' || ch == '$') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
      if (ch == '$') parts.emplace_back(kDollarWord);
    } else {
      cur.push_back(ch);
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

// A path element that gno takes for a version of the element before it:
// "v" and a number without leading zeros (v0, v1, v12).
bool isVersionElement(std::string_view s) {
  if (s.size() < 2 || s[0] != 'v') return false;
  // A zero right after "v" is a version only on its own: "v0" qualifies and "v01" does not. "v"
  // alone and "vx" fail the checks.
  if (s[1] == '0') return s.size() == 2;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

std::string withReservedSuffix(std::string s) {
  // isReservedWord covers Go keywords, predeclared identifiers and the Gno names listed with them.
  if (isReservedWord(s)) s += kReservedSuffix;
  return s;
}

}  // namespace

bool isGoKeyword(std::string_view word) {
  static const std::set<std::string, std::less<>> kKeywords = {
      "break", "case", "chan", "const", "continue", "default", "defer", "else", "fallthrough",
      "for", "func", "go", "goto", "if", "import", "interface", "map", "package", "range",
      "return", "select", "struct", "switch", "type", "var"};
  return kKeywords.count(word) > 0;
}

bool isReservedWord(std::string_view word) {
  if (isGoKeyword(word)) return true;
  static const std::set<std::string, std::less<>> kWords = {
      "realm", "cur", "revive", "cross", "address",
      "append", "cap", "close", "complex", "copy", "delete", "imag", "len", "make", "new",
      "panic", "print", "println", "real", "recover",
      "any", "bool", "byte", "error", "rune", "string", "true", "false", "nil", "iota", "int",
      "int8", "int16", "int32", "int64", "uint", "uint8", "uint16", "uint32", "uint64",
      "uintptr", "float32", "float64"};
  return kWords.count(word) > 0;
}

std::string exportIdent(std::string_view name) { return withReservedSuffix(exportCamel(name)); }

std::string unexportIdent(std::string_view name) {
  // No parts: "" or underscores only.
  if (name.find_first_not_of('_') == std::string_view::npos) return "val";
  return withReservedSuffix(unexportCamel(name));
}

std::string exportCamel(std::string_view name) {
  std::vector<std::string> parts = identParts(name);
  // A name with no parts, such as "_" or "$"-free underscores, still gets a usable exported
  // identifier.
  if (parts.empty()) return "Exported";
  std::string out;
  // "total_supply" becomes "TotalSupply", and "total$" becomes "Total" followed by kDollarWord
  // with its first letter raised.
  for (const std::string& p : parts) out += recaseFirst(p, true);
  return out;
}

std::string unexportCamel(std::string_view name) {
  std::vector<std::string> parts = identParts(name);
  if (parts.empty()) return "v";
  std::string out;
  // The first part is lowered and the others raised, so "Total_supply" becomes "totalSupply". Only
  // first code points change, so "ERC20_x" becomes "eRC20X".
  for (size_t i = 0; i < parts.size(); ++i) out += recaseFirst(parts[i], i > 0);
  return out;
}

std::string enumMemberIdent(std::string_view member) {
  std::string out;
  for (char ch : member) {
    // Only "$" is replaced; underscores and letter case are kept, so "A_$" becomes "A_" followed
    // by the capitalized kDollarWord.
    if (ch == '$') {
      out += recaseFirst(kDollarWord, true);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

std::string sanitizeLocalIdent(std::string_view name) {
  // "_" stays the blank identifier instead of becoming "val".
  if (name == "_") return "_";
  return unexportIdent(name);
}

std::string sanitizePkgName(std::string_view name) {
  std::string out;
  for (char ch : name) {
    // ASCII letters are lowered, and every other byte that is not a lowercase letter or a digit is
    // dropped, non-ASCII included: "My-Token2" becomes "mytoken2".
    char l = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9')) out.push_back(l);
  }
  if (out.empty()) return "contract";
  // A name may not start with a digit: "20x" becomes "c20x".
  if (out[0] >= '0' && out[0] <= '9') out.insert(0, "c");
  // Names like "a" (too short), "go" (a keyword) or "v2" (read as a version) get kPkgSuffix
  // appended.
  if (out.size() < 2 || isGoKeyword(out) || isVersionElement(out)) out += kPkgSuffix;
  return out;
}

std::string packageLevelUnexported(std::string_view name) {
  std::string s = unexportIdent(name);
  // At package level "init" names Go's init function, and unexportIdent does not treat it as
  // reserved.
  if (s == "init") s += kReservedSuffix;
  return s;
}

bool localNamesClash(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const std::string ga = unexportIdent(a);
  const std::string gb = unexportIdent(b);
  const std::string local(kLocalSuffix);
  // Names clash when they map to the same Go name, or when one maps to the other plus
  // kLocalSuffix: "_owner" and "owner" both become "owner".
  return ga == gb || gb == ga + local || ga == gb + local;
}

std::string PackageNames::Take(const std::string& plain) {
  // The count is kept per instance: "x" is returned as "x", then "x_2", then "x_3".
  int n = ++count_[plain];
  return n > 1 ? plain + "_" + std::to_string(n) : plain;
}

namespace {

// A package path element: a letter, then letters and digits, with single "-"
// or "_" between alphanumerics.
constexpr std::string_view kPathName = "[a-z][a-z0-9]*(?:[_-][a-z0-9]+)*";
// One or more labels of lowercase letters, digits or "-", each followed by a dot, then a top-level
// label of 2 to 63 letters.
constexpr std::string_view kPathDomain = "(?:[a-z0-9-]+\\.)+[a-z]{2,63}";

const support::Regex& userPkgPathPattern() {
  // Anchored at both ends: a domain, a single-letter segment, then one or more path elements, as
  // in "gno.land/r/demo/foo".
  static const support::Regex re("^" + std::string(kPathDomain) + "/[a-z]/" +
                                 std::string(kPathName) + "(?:/" + std::string(kPathName) +
                                 ")*$");
  return re;
}

}  // namespace

bool isGnoUserPkgPath(std::string_view path) { return userPkgPathPattern().Match(path); }

bool isGnoModulePrefix(std::string_view prefix) {
  while (!prefix.empty() && prefix.back() == '/') prefix.remove_suffix(1);
  // "pkg" stands for any package name the generator gives.
  return isGnoUserPkgPath(std::string(prefix) + "/pkg");
}

}  // namespace quarn::passes
