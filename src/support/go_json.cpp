/*
 * Produces the float text and string literals that Go's encoding/json writes. FormatFloat either
 * hands a fixed precision to to_chars or takes the shortest round-trip digits and lays them out
 * itself. JSONFloat picks a notation from the magnitude, and AppendJSONString escapes bytes.
 * JSONWriter appends to out_ while stack_ holds one Level per open object or array with its member
 * count. after_key_ links a Key to the value that follows it, done_ is set once the top-level
 * value closes, and Finish requires done_. A NaN or infinity is kept in error_, and only the first
 * one is kept.
 */
#include "support/go_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "support/check.h"
#include "support/gotext.h"

namespace quarn::support {
namespace {

const char kHex[] = "0123456789abcdef";

// The shortest round-trip digits of |f| (no leading zeros; "0" for zero) and
// the position of the decimal point relative to them, as Go's decimalSlice
// holds them: value = 0.d1d2... × 10^dp.
struct ShortestDigits {
  std::string digits;
  int dp = 0;
};

// to_chars without a precision gives the shortest round-trip form. For 1234.5 it gives
// "1.2345e+03", so digits is "12345" and dp is 3+1 = 4, since 0.12345×10^4 = 1234.5. Zero gives
// "0e+00", so digits is "0" and dp is 1.
ShortestDigits shortestDigits(double abs) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, abs, std::chars_format::scientific);
  QUARN_CHECK(r.ec == std::errc(), "to_chars failed");
  std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  size_t e = text.find('e');
  ShortestDigits out;
  for (char c : text.substr(0, e)) {
    if (c != '.') out.digits += c;
  }
  // atoi accepts the sign that to_chars writes, as in "+03" or "-07".
  out.dp = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  return out;
}

std::string withPrecision(double abs, std::chars_format format, int prec) {
  // 1e308 in plain notation with a few hundred decimals still fits.
  std::string buf(static_cast<size_t>(prec) + 400, '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), abs, format, prec);
  QUARN_CHECK(r.ec == std::errc(), "to_chars failed");
  buf.resize(static_cast<size_t>(r.ptr - buf.data()));
  return buf;
}

}  // namespace

std::string FormatFloat(double f, char fmt, int prec) {
  QUARN_CHECK(fmt == 'f' || fmt == 'e', std::string("unsupported float format ") + fmt);
  // NaN prints without a sign, whatever its sign bit.
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "+Inf" : "-Inf";
  // signbit is used, not f < 0, so negative zero prints as "-0".
  std::string out = std::signbit(f) ? "-" : "";
  double abs = std::fabs(f);
  if (prec >= 0) {
    out += withPrecision(abs, fmt == 'f' ? std::chars_format::fixed : std::chars_format::scientific,
                         prec);
    return out;
  }
  ShortestDigits d = shortestDigits(abs);
  const int nd = static_cast<int>(d.digits.size());
  if (fmt == 'e') {
    // d.ddde±XX with at least two exponent digits, as Go's %e.
    out += d.digits[0];
    if (nd > 1) {
      out += '.';
      out.append(d.digits, 1, std::string::npos);
    }
    int exp = abs == 0 ? 0 : d.dp - 1;
    out += 'e';
    out += exp < 0 ? '-' : '+';
    if (exp < 0) exp = -exp;
    if (exp < 10) out += '0';
    out += std::to_string(exp);
    return out;
  }
  // Plain notation: the integer digits (padded with zeros up to the point),
  // then as many fraction digits as the shortest form needs.
  if (d.dp > 0) {
    // Example: 1500 has digits "15" and dp 4, so the digits are padded to "1500". For dp <= 0 the
    // integer part is just "0".
    for (int i = 0; i < d.dp; ++i) out += i < nd ? d.digits[static_cast<size_t>(i)] : '0';
  } else {
    out += '0';
  }
  // Example: 0.00123 has digits "123" and dp -2, so frac is 5 and j runs from -2 to 2, which gives
  // ".00123". A negative j means a zero before the first digit.
  int frac = nd - d.dp;
  if (abs != 0 && frac > 0) {
    out += '.';
    for (int i = 1; i <= frac; ++i) {
      int j = d.dp + i - 1;
      out += (j >= 0 && j < nd) ? d.digits[static_cast<size_t>(j)] : '0';
    }
  }
  return out;
}

Result<std::string> JSONFloat(double f) {
  if (std::isnan(f) || std::isinf(f)) {
    std::string g = std::isnan(f) ? "NaN" : (f > 0 ? "+Inf" : "-Inf");
    return Error("json: unsupported value: " + g);
  }
  double abs = std::fabs(f);
  // Zero takes the plain branch even though it is below 1e-6. Example: 1e21 gives "1e+21", and
  // 1e-7 goes through the 'e' path.
  if (abs != 0 && (abs < 1e-6 || abs >= 1e21)) {
    std::string s = FormatFloat(f, 'e', -1);
    // Go drops the padding zero of a one-digit negative exponent: e-07 -> e-7.
    size_t n = s.size();
    // Only the pattern "e-0d" at the end matches, so "e-10" and positive exponents are left as
    // they are.
    if (n >= 4 && s[n - 4] == 'e' && s[n - 3] == '-' && s[n - 2] == '0') {
      s[n - 2] = s[n - 1];
      s.pop_back();
    }
    return s;
  }
  return FormatFloat(f, 'f', -1);
}

void AppendJSONString(std::string& out, std::string_view s, bool escape_html) {
  out += '"';
  // start marks the first byte not yet copied, so runs of bytes that need no escaping are appended
  // in one piece.
  size_t start = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      bool safe = b >= 0x20 && b != '"' && b != '\\' &&
                  !(escape_html && (b == '<' || b == '>' || b == '&'));
      if (safe) {
        ++i;
        continue;
      }
      out.append(s, start, i - start);
      switch (b) {
        case '\\':
        case '"':
          out += '\\';
          out += static_cast<char>(b);
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += "\\u00";
          out += kHex[b >> 4];
          out += kHex[b & 0xF];
      }
      ++i;
      start = i;
      continue;
    }
    auto [r, n] = DecodeRune(s, i);
    // DecodeRune reports a byte it could not decode as U+FFFD with length 1. Each such byte is
    // replaced on its own, while a real U+FFFD (length 3) passes through.
    if (r == 0xFFFD && n == 1) {
      out.append(s, start, i - start);
      out += "\\ufffd";
      i += 1;
      start = i;
      continue;
    }
    if (r == 0x2028 || r == 0x2029) {
      out.append(s, start, i - start);
      // r is 0x2028 or 0x2029 here, so its low nibble completes the escape as 8 or 9.
      out += "\\u202";
      out += kHex[r & 0xF];
      i += static_cast<size_t>(n);
      start = i;
      continue;
    }
    i += static_cast<size_t>(n);
  }
  out.append(s, start, std::string::npos);
  out += '"';
}

JSONWriter::JSONWriter(std::string indent) : indent_(std::move(indent)) {}

void JSONWriter::newline(size_t depth) {
  // With an empty indent no newline is ever written, which gives the compact form.
  if (indent_.empty()) return;
  out_ += '\n';
  for (size_t i = 0; i < depth; ++i) out_ += indent_;
}

void JSONWriter::beforeValue() {
  QUARN_CHECK(!done_, "JSONWriter: value after the end of the document");
  if (after_key_) {
    after_key_ = false;
    return;
  }
  // The top-level value needs no comma and no newline.
  if (stack_.empty()) return;  // the document's own value
  Level& top = stack_.back();
  QUARN_CHECK(!top.object, "JSONWriter: object member without a key");
  // The post-increment counts this member, so every member after the first gets a leading comma.
  if (top.count++ > 0) out_ += ',';
  newline(stack_.size());
}

JSONWriter& JSONWriter::Key(std::string_view name) {
  QUARN_CHECK(!stack_.empty() && stack_.back().object && !after_key_,
              "JSONWriter: key outside an object");
  Level& top = stack_.back();
  // Key counts the member itself, so the value that follows takes the after_key_ branch and adds
  // no comma or newline.
  if (top.count++ > 0) out_ += ',';
  newline(stack_.size());
  AppendJSONString(out_, name);
  out_ += indent_.empty() ? ":" : ": ";
  after_key_ = true;
  return *this;
}

JSONWriter& JSONWriter::BeginObject() {
  beforeValue();
  out_ += '{';
  stack_.push_back({true, 0});
  return *this;
}

JSONWriter& JSONWriter::BeginArray() {
  beforeValue();
  out_ += '[';
  stack_.push_back({false, 0});
  return *this;
}

JSONWriter& JSONWriter::EndObject() {
  QUARN_CHECK(!stack_.empty() && stack_.back().object && !after_key_,
              "JSONWriter: unbalanced EndObject");
  bool empty = stack_.back().count == 0;
  stack_.pop_back();
  // An empty container closes on its own line, giving "{}" or "[]".
  if (!empty) newline(stack_.size());
  out_ += '}';
  if (stack_.empty()) done_ = true;
  return *this;
}

JSONWriter& JSONWriter::EndArray() {
  QUARN_CHECK(!stack_.empty() && !stack_.back().object, "JSONWriter: unbalanced EndArray");
  bool empty = stack_.back().count == 0;
  stack_.pop_back();
  if (!empty) newline(stack_.size());
  out_ += ']';
  if (stack_.empty()) done_ = true;
  return *this;
}

JSONWriter& JSONWriter::String(std::string_view s) {
  beforeValue();
  AppendJSONString(out_, s);
  if (stack_.empty()) done_ = true;
  return *this;
}

JSONWriter& JSONWriter::Int(int64_t v) {
  beforeValue();
  out_ += std::to_string(v);
  if (stack_.empty()) done_ = true;
  return *this;
}

JSONWriter& JSONWriter::Float(double v) {
  beforeValue();
  Result<std::string> text = JSONFloat(v);
  if (text.ok()) {
    out_ += *text;
  } else if (!error_) {
    error_ = text.error();
  }
  if (stack_.empty()) done_ = true;
  return *this;
}

JSONWriter& JSONWriter::Bool(bool v) {
  beforeValue();
  out_ += v ? "true" : "false";
  if (stack_.empty()) done_ = true;
  return *this;
}

JSONWriter& JSONWriter::Null() {
  beforeValue();
  out_ += "null";
  if (stack_.empty()) done_ = true;
  return *this;
}

JSONWriter& JSONWriter::StringsOrNull(const std::vector<std::string>& list) {
  // An empty list is written as null, not [].
  if (list.empty()) return Null();
  BeginArray();
  for (const std::string& s : list) String(s);
  return EndArray();
}

Result<std::string> JSONWriter::Finish() {
  QUARN_CHECK(done_, "JSONWriter: Finish before the document is complete");
  if (error_) return *error_;
  return out_ + "\n";
}

}  // namespace quarn::support
