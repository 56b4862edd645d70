#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/error.h"

namespace quarn::support {

/// Go's strconv.FormatFloat(f, fmt, prec, 64) for the formats 'f' and 'e'.
/// prec -1 gives the fewest digits that read back to the same double; any
/// other precision rounds the exact binary value, ties to even (like Go and
/// like C's printf). NaN and infinities read "NaN", "+Inf", "-Inf".
std::string FormatFloat(double f, char fmt, int prec);

/// The text encoding/json writes for a float64: shortest round-trip digits,
/// plain notation for 1e-6 <= |f| < 1e21 (and zero), exponent notation
/// otherwise with a one-digit negative exponent kept short ("1e-7", not
/// "1e-07"). NaN and infinities fail with Go's "json: unsupported value: NaN".
Result<std::string> JSONFloat(double f);

/// Appends s as a JSON string literal the way encoding/json writes it: '"'
/// and '\\' escaped, \b \f \n \r \t, other control bytes as \u00XX (lower-case
/// hex), invalid UTF-8 bytes as \ufffd each, U+2028 and U+2029 always
/// escaped, and with escape_html also '<', '>' and '&' as \u003c \u003e
/// \u0026. DEL and all other characters pass through unchanged.
void AppendJSONString(std::string& out, std::string_view s, bool escape_html = true);

/// Writes one JSON document the way Go's json.Encoder with SetIndent("",
/// indent) writes a value: keys in the order they are written, one member
/// per line indented by depth, "key": value with one blank after the colon,
/// empty objects and arrays as {} and [], and a newline after the document.
/// An empty indent gives Go's compact form ({"a":1}). Strings are escaped by
/// AppendJSONString with HTML escaping on.
///
/// Calls must form one well-nested value (a Key before every object member,
/// none elsewhere); breaking that is a programming error and aborts.
class JSONWriter {
 public:
  explicit JSONWriter(std::string indent = "  ");

  JSONWriter& BeginObject();
  JSONWriter& EndObject();
  JSONWriter& BeginArray();
  JSONWriter& EndArray();
  /// The name of the next object member.
  JSONWriter& Key(std::string_view name);

  JSONWriter& String(std::string_view s);
  JSONWriter& Int(int64_t v);
  /// A float64 as JSONFloat writes it; NaN or an infinity records an error
  /// that Finish returns.
  JSONWriter& Float(double v);
  JSONWriter& Bool(bool v);
  JSONWriter& Null();
  /// A list of strings, or null when the list is empty (Go's nil slice).
  JSONWriter& StringsOrNull(const std::vector<std::string>& list);

  /// The finished document with its trailing newline, or the first error met
  /// while writing (the text written so far is then discarded, as Go's
  /// encoder writes nothing for a value it cannot encode).
  Result<std::string> Finish();

 private:
  struct Level {
    bool object;
    int count;
  };
  void beforeValue();
  void newline(size_t depth);

  std::string indent_;
  std::string out_;
  std::vector<Level> stack_;
  bool after_key_ = false;
  bool done_ = false;
  std::optional<Error> error_;
};

}  // namespace quarn::support
