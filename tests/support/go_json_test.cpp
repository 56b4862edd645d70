/*
 * Checks the Go-compatible JSON helpers against the exact text Go produces: string quoting, float
 * formatting in both JSON and strconv style, and the streaming JSONWriter. The writer tests share
 * writeOuter, which drives one nested document through the writer's chained Begin, Key, value and
 * End calls. Finish then returns the whole document, or the error recorded along the way. The same
 * calls give indented output for a two-space indent and compact output for an empty one, and both
 * end in a newline.
 */
#include "support/go_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quarn::support {
namespace {

// Expected texts are what Go 1.26's encoding/json and strconv print for the
// same inputs.

TEST(AppendJSONStringTest, MatchesGoEncoding) {
  struct Case {
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"a<b>&c", R"("a\u003cb\u003e\u0026c")"},
      {"q\"b\\s/", R"("q\"b\\s/")"},
      {std::string("\b\f\n\r\t\x00\x01\x1f\x7f", 9),
       "\"\\b\\f\\n\\r\\t\\u0000\\u0001\\u001f\x7f\""},
      {"\u00e9\u20ac\U0001F600", "\"\u00e9\u20ac\U0001F600\""},
      {"\u2028\u2029", R"("\u2028\u2029")"},
      {"\xff", R"("\ufffd")"},
      {"a\xc3", R"("a\ufffd")"},
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},  // an encoded surrogate is three bad bytes
      {"\uFFFD", "\"\uFFFD\""},                     // a real U+FFFD passes through
      {"->", R"("-\u003e")"},
      {"<node_modules|lib>", R"("\u003cnode_modules|lib\u003e")"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendJSONString(out, c.in);
    EXPECT_EQ(out, c.want) << "input " << c.in;
  }
  std::string raw;
  // With escape_html false, <, & and > are written as they are.
  AppendJSONString(raw, "<&>", /*escape_html=*/false);
  EXPECT_EQ(raw, R"("<&>")");
}

TEST(JSONFloatTest, MatchesGoEncoding) {
  // The operands are variables, as in the Go input where the value was computed at run time. The
  // order of operations changes the last digit: 2/3*100 prints 66.66666666666666, but 100*2/3
  // prints 66.66666666666667.
  const double two = 2, three = 3, hundred = 100, one = 1;
  struct Case {
    double in;
    std::string want;
  };
  // Plain decimal is used from 1e-6 up to, but not including, 1e21. Outside that range the
  // shortest exponent form is used, with no padded exponent. For example, 1e-6 gives 0.000001,
  // 9.99e-7 gives 9.99e-7, and 1e21 gives 1e+21.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {100, "100"},
      {75, "75"},
      {two / three * hundred, "66.66666666666666"},
      {one / three * hundred, "33.33333333333333"},
      {hundred * two / three, "66.66666666666667"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {12345.678, "12345.678"},
      {1e15 + 0.3, "1000000000000000.2"},
      {1e-6, "0.000001"},
      {1e-5, "0.00001"},
      {0.000001234, "0.000001234"},
      {9.99e-7, "9.99e-7"},
      {1e-7, "1e-7"},
      {-1e-7, "-1e-7"},
      {1.5e-10, "1.5e-10"},
      {5e-324, "5e-324"},
      {1e20, "100000000000000000000"},
      {123456789012345678901.0, "123456789012345680000"},
      {1e21 - 131072, "999999999999999900000"},  // the largest double below 1e21
      {1e21, "1e+21"},
      {3e21, "3e+21"},
      {1e23, "1e+23"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) {
    Result<std::string> got = JSONFloat(c.in);
    ASSERT_TRUE(got.ok()) << c.want;
    EXPECT_EQ(*got, c.want);
  }
  // NaN and the infinities have no JSON form, so the call returns an error instead of text.
  Result<std::string> nan = JSONFloat(std::nan(""));
  ASSERT_FALSE(nan.ok());
  EXPECT_EQ(nan.error().Message(), "json: unsupported value: NaN");
  Result<std::string> inf = JSONFloat(-std::numeric_limits<double>::infinity());
  ASSERT_FALSE(inf.ok());
  EXPECT_EQ(inf.error().Message(), "json: unsupported value: -Inf");
}

TEST(FormatFloatTest, MatchesGoStrconv) {
  const double two = 2, three = 3, hundred = 100, one = 1;
  struct Case {
    double in;
    char fmt;
    int prec;
    std::string want;
  };
  // 0.35 is stored a little below 0.35, so it gives 0.3. 0.125 is exact, so it is a real tie and
  // gives 0.12. Precision -1 asks for the shortest digits that round-trip. Unlike JSONFloat, 'e'
  // pads the exponent to two digits, as in 1e-04.
  const Case cases[] = {
      // Fixed precision rounds the exact binary value, ties to even.
      {0.25, 'f', 1, "0.2"},
      {0.35, 'f', 1, "0.3"},
      {0.05, 'f', 1, "0.1"},
      {0.15, 'f', 1, "0.1"},
      {12.25, 'f', 1, "12.2"},
      {12.35, 'f', 1, "12.3"},
      {4.35, 'f', 1, "4.3"},
      {2.5, 'f', 0, "2"},
      {3.5, 'f', 0, "4"},
      {0.125, 'f', 2, "0.12"},
      {two / three * hundred, 'f', 1, "66.7"},
      {one / three * hundred, 'f', 1, "33.3"},
      {100, 'f', 1, "100.0"},
      {0, 'f', 1, "0.0"},
      {99.95, 'f', 1, "100.0"},
      {-0.04, 'f', 1, "-0.0"},
      {1e22, 'f', 1, "10000000000000000000000.0"},
      {1e23, 'f', 1, "99999999999999991611392.0"},
      // Shortest forms.
      {1e23, 'f', -1, "100000000000000000000000"},
      {1.2345e-300, 'e', -1, "1.2345e-300"},
      {two / three * hundred, 'e', -1, "6.666666666666666e+01"},
      {1.234e-6, 'e', -1, "1.234e-06"},
      {0, 'e', -1, "0e+00"},
      {12.5, 'e', 3, "1.250e+01"},
      {0.000123, 'e', 0, "1e-04"},
      {std::nan(""), 'f', 1, "NaN"},
      {std::numeric_limits<double>::infinity(), 'f', 1, "+Inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatFloat(c.in, c.fmt, c.prec), c.want) << c.in << " " << c.fmt << " " << c.prec;
  }
}

// The value Go's encoder was given:
//   Outer{X: "<x>", In: []Inner{{A: "1", B: []string{"p", "q"}, C: []int{}}, {A: "2"}},
//         M: map[string]int{}, F: 2.0/3*100 (at run time), N: -5}
// with B omitempty, Z omitempty and every other field plain.
void writeOuter(JSONWriter& w) {
  const double two = 2, three = 3;
  w.BeginObject();
  w.Key("x").String("<x>");
  w.Key("in").BeginArray();
  // StringsOrNull writes an array here because the list is not empty.
  w.BeginObject().Key("a").String("1").Key("b").StringsOrNull({"p", "q"});
  w.Key("c").BeginArray().EndArray().EndObject();
  w.BeginObject().Key("a").String("2").Key("c").Null().EndObject();
  w.EndArray();
  w.Key("e").Null();
  w.Key("m").BeginObject().EndObject();
  // The float goes through the same JSON float formatting, giving 66.66666666666666.
  w.Key("f").Float(two / three * 100);
  w.Key("t").Bool(false);
  w.Key("n").Int(-5);
  w.EndObject();
}

TEST(JSONWriterTest, IndentedLikeGoEncoder) {
  JSONWriter w("  ");
  writeOuter(w);
  Result<std::string> doc = w.Finish();
  ASSERT_TRUE(doc.ok());
  // Empty containers stay on one line as [] and {}, and each nested level adds one more copy of
  // the indent string.
  EXPECT_EQ(*doc,
            "{\n  \"x\": \"\\u003cx\\u003e\",\n  \"in\": [\n    {\n      \"a\": \"1\",\n      "
            "\"b\": [\n        \"p\",\n        \"q\"\n      ],\n      \"c\": []\n    },\n    {\n  "
            "    \"a\": \"2\",\n      \"c\": null\n    }\n  ],\n  \"e\": null,\n  \"m\": {},\n  "
            "\"f\": 66.66666666666666,\n  \"t\": false,\n  \"n\": -5\n}\n");
}

TEST(JSONWriterTest, CompactLikeGoEncoder) {
  // An empty indent string selects compact output, which still ends in a newline.
  JSONWriter w("");
  writeOuter(w);
  Result<std::string> doc = w.Finish();
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(*doc,
            "{\"x\":\"\\u003cx\\u003e\",\"in\":[{\"a\":\"1\",\"b\":[\"p\",\"q\"],\"c\":[]},{\"a\":"
            "\"2\",\"c\":null}],\"e\":null,\"m\":{},\"f\":66.66666666666666,\"t\":false,\"n\":-5}"
            "\n");
}

TEST(JSONWriterTest, UnencodableFloatFailsTheDocument) {
  JSONWriter w;
  // Calls after the failing Float still chain. The error surfaces from Finish instead of a partly
  // written document.
  w.BeginObject().Key("pct").Float(std::nan("")).Key("n").Int(1).EndObject();
  Result<std::string> doc = w.Finish();
  ASSERT_FALSE(doc.ok());
  EXPECT_EQ(doc.error().Message(), "json: unsupported value: NaN");
}

TEST(JSONWriterTest, StringsOrNullWritesNullForEmptyList) {
  JSONWriter w;
  // The default JSONWriter indents by two spaces, as the expected text shows. An empty list
  // becomes null and a one-item list becomes an array.
  w.BeginArray().StringsOrNull({}).StringsOrNull({"a&b"}).EndArray();
  Result<std::string> doc = w.Finish();
  ASSERT_TRUE(doc.ok());
  EXPECT_EQ(*doc, "[\n  null,\n  [\n    \"a\\u0026b\"\n  ]\n]\n");
}

}  // namespace
}  // namespace quarn::support
