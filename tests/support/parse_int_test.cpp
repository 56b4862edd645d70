/*
 * Checks ParseInt against Go's strconv.ParseInt with 64-bit results. Base 0 takes the base from a
 * prefix (0x, 0b, 0o, or a bare leading 0 for octal) and allows single underscores between digits.
 * Base 10 accepts only an optional sign and decimal digits. A failure carries only the reason
 * text.
 */
#include "support/parse_int.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn::support {
namespace {

// Expected values are Go's strconv.ParseInt(s, base, 64).
TEST(ParseIntTest, Base0AndBase10) {
  struct Case {
    std::string text;
    int base;
    int64_t value;
    std::string error;  // empty when the text parses
  };
  // -0x8000000000000000 parses because 2^63, once negated, is exactly INT64_MIN, while the
  // positive form is one past INT64_MAX. "08" fails because the leading 0 makes it octal.
  const Case cases[] = {
      // base 0: prefixes, "_" between digits, the sign.
      {"0x10", 0, 16, ""},
      {"0b101", 0, 5, ""},
      {"0o17", 0, 15, ""},
      {"017", 0, 15, ""},
      {"0", 0, 0, ""},
      {"1_000", 0, 1000, ""},
      {"-0x_1", 0, -1, ""},
      {"+5", 0, 5, ""},
      {"_1", 0, 0, "parse error"},
      {"1__0", 0, 0, "parse error"},
      {"1_", 0, 0, "parse error"},
      {"0x", 0, 0, "parse error"},
      {"08", 0, 0, "parse error"},
      {"1.5", 0, 0, "parse error"},
      {"0x8000000000000000", 0, 0, "value out of range"},
      {"-0x8000000000000000", 0, INT64_MIN, ""},
      // base 10: digits only, no prefix, no "_".
      {"42", 10, 42, ""},
      {"-0", 10, 0, ""},
      {"+3", 10, 3, ""},
      {"007", 10, 7, ""},
      {"9223372036854775807", 10, INT64_MAX, ""},
      {"-9223372036854775808", 10, INT64_MIN, ""},
      {"9223372036854775808", 10, 0, "value out of range"},
      {"99999999999999999999", 10, 0, "value out of range"},
      {"0x10", 10, 0, "parse error"},
      {"1_000", 10, 0, "parse error"},
      {" 1", 10, 0, "parse error"},
      {"", 10, 0, "parse error"},
      {"-", 10, 0, "parse error"},
      {"", 0, 0, "parse error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " base " + std::to_string(c.base));
    auto v = ParseInt(c.text, c.base);
    if (c.error.empty()) {
      // The message is printed on failure so that a case which broke shows its reason.
      ASSERT_TRUE(v.ok()) << v.error().Message();
      EXPECT_EQ(*v, c.value);
    } else {
      ASSERT_FALSE(v.ok());
      EXPECT_EQ(v.error().Message(), c.error);
    }
  }
}

}  // namespace
}  // namespace quarn::support
