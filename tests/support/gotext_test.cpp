#include "support/gotext.h"

#include <gtest/gtest.h>

namespace quarn::support {
namespace {

// Expected values are what Go's strconv.Quote prints for the same input.
TEST(QuoteTest, MatchesGo) {
  struct Case {
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"tab\there\n", R"("tab\there\n")"},
      {std::string("\x00\x07\x7f", 3), R"("\x00\a\x7f")"},
      {"h\xC3\xA9llo \xE2\x9C\x93", "\"h\xC3\xA9llo \xE2\x9C\x93\""},
      {"\xC2\xA0\xE2\x80\xA8\xEF\xBB\xBF", R"("\u00a0\u2028\ufeff")"},
      {"\xff\xfe", R"("\xff\xfe")"},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
      {"\xC2\xAD", R"("\u00ad")"},
      {"\xEF\xBF\xBD", "\"\xEF\xBF\xBD\""},
      {"", R"("")"},
  };
  for (const Case& c : cases) EXPECT_EQ(Quote(c.in), c.want) << c.want;
}

TEST(TrimSpaceTest, TrimsAsciiAndUnicodeSpace) {
  EXPECT_EQ(TrimSpace("  \t a b \n"), "a b");
  EXPECT_EQ(TrimSpace("\xC2\xA0x\xE3\x80\x80"), "x");
  EXPECT_EQ(TrimSpace("   "), "");
}

TEST(SplitTest, KeepsEmptyPieces) {
  EXPECT_EQ(Split("a\n\nb\n", "\n"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(Split("", ":"), (std::vector<std::string>{""}));
}

// Only ASCII letters fold: bytes of other characters must match exactly.
TEST(CaseTest, ASCIILettersOnly) {
  EXPECT_EQ(ToLowerASCII("Content-Type: ÀB"), "content-type: Àb");
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Authorization", "authorization", true}, {"GNO_CODE", "gno_code", true},
      {"gno_code", "gno_cod", false},           {"À", "à", false},
      {"[", "{", false},  // one ASCII case apart, but not letters
  };
  for (const auto& c : cases) EXPECT_EQ(EqualFoldASCII(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// Text that goes into a generated comment: anything that could end the line
// or hide code (line breaks, bidirectional overrides, bad bytes) turns the
// whole text into its quoted form; "*/" can never close a block comment.
TEST(CommentTextTest, NothingEndsOrDisguisesTheComment) {
  struct Case {
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"contracts/Token.sol", "contracts/Token.sol"},
      {"h\xC3\xA9llo \xE2\x9C\x93.sol", "h\xC3\xA9llo \xE2\x9C\x93.sol"},
      {"a \"b\" \\c", "a \"b\" \\c"},
      {"T.sol\nfunc Backdoor(cur realm) {}", R"("T.sol\nfunc Backdoor(cur realm) {}")"},
      {"a\rb", R"("a\rb")"},
      {"a\xE2\x80\xA8" "b", R"("a\u2028b")"},
      {"x\xE2\x80\xAEgol.sol", R"("x\u202egol.sol")"},
      {"bad\xff", R"("bad\xff")"},
      {"m */ func X() {} /*", "m * / func X() {} /*"},
      {"a\n*/", R"("a\n* /")"},
      {"**/*/", "** /* /"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CommentText(c.in), c.want) << c.want;
}

}  // namespace
}  // namespace quarn::support
