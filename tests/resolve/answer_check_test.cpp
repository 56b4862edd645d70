/*
 * Tests that CheckAnswer accepts an answer only when it parses as Go statements, or as one
 * expression for an expression hole, and stays inside its hole. They also check that TopLevelLines
 * keeps only a source's top-level lines. Each refusal is matched by the start of its message, so
 * only the fixed prefix is pinned.
 */
#include "resolve/answer_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gotext.h"

namespace quarn::resolve {
namespace {

// Each answer is judged as the generator would splice it. want is "" for an
// accepted answer, else the start of the refusal.
TEST(CheckAnswer, AcceptsOnlyWhatStaysInItsHole) {
  // in_expression selects the expression check over the statement check; want is compared as a
  // prefix of the error message, so the parser detail after it is left free.
  struct Case {
    const char* name;
    std::string code;
    bool in_expression;
    std::string want;
  };
  // These three prefixes are shared by several rows; each is followed by a detail the table does
  // not pin.
  const std::string parse_stmts = "the answer does not parse as Go statements: ";
  const std::string parse_expr = "the answer does not parse as a Go expression: ";
  const std::string outside = "the answer reaches outside its hole: ";
  // A brace inside a string or comment is not counted, so only a real closing brace escapes; "1) +
  // (2" is refused as an escape, while a trailing line comment on an expression is refused as a
  // parse failure.
  const Case cases[] = {
      {"statements", "x := uint64(1)\nif x > 0 {\n\tx++\n}\n_ = x", false, ""},
      {"braces inside strings and comments", "s := \"}\" + `}\n` // }\n_ = s /* } */", false, ""},
      {"function literal", "f := func() int { return 1 }\n_ = f()", false, ""},
      {"expression", "a + b*uint64(len(\"x)\"))", true, ""},
      {"empty", " \n\t", false, "the answer is empty"},
      {"prose", "this is not go code }}}", false, parse_stmts},
      {"closes the function, adds an exported one",
       "}\n\nfunc Backdoor(cur realm) {\n\towner = cur.Previous().Address()", false, outside},
      {"balanced but escapes first", "}\nfunc X() {", false, outside},
      {"declaration at the top level after the body", "return\n}\nvar Leak = 1\nfunc y() {",
       false, outside},
      {"statement as an expression", "x := 1", true, parse_expr},
      {"expression that closes its parenthesis", "1) + (2", true, outside},
      {"expression ending in a line comment", "1 // the value", true, parse_expr},
      {"unterminated raw string", "s := `abc", false, parse_stmts},
  };
  // An empty want demands success; otherwise the call must fail and its message must start with
  // want.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status got = CheckAnswer(c.code, c.in_expression);
    if (c.want.empty()) {
      EXPECT_TRUE(got.ok()) << got.error().Message();
    } else {
      ASSERT_FALSE(got.ok());
      EXPECT_TRUE(support::HasPrefix(got.error().Message(), c.want)) << got.error().Message();
    }
  }
}

// Braces hide in a comment, a raw string and a function literal inside var (...); lines inside F's
// body are dropped, including the fake func G() in the raw string. The var group's own lines, its
// closing ")" and the comment above F are kept, with leading tabs trimmed and blank lines dropped.
TEST(TopLevelLines, KeepsDeclarationsAndLeavesBodiesOut) {
  const std::string src =
      "package p\n\nimport \"strings\"\n\nvar (\n\tx int = func() int {\n\t\treturn 1\n\t}()\n)\n\n"
      "// F says \"}\" {\nfunc F(a int) string {\n\ts := `\n}\nfunc G() {\n`\n\treturn s\n}\n";
  const std::vector<std::string> want = {"package p", "import \"strings\"", "var (",
                                         "x int = func() int {", ")", "// F says \"}\" {",
                                         "func F(a int) string {"};
  EXPECT_EQ(TopLevelLines(src), want);
}

}  // namespace
}  // namespace quarn::resolve
