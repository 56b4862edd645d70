#include "resolve/resolver.h"

#include <gtest/gtest.h>

#include <string>

#include "support/gotext.h"

namespace quarn::resolve {
namespace {

ir::Hole MakeHole(std::string id, std::string reason) {
  ir::Hole h;
  h.ID = std::move(id);
  h.Reason = std::move(reason);
  h.OriginalSolidity = "assembly { sstore(0, 1) }";
  return h;
}

TEST(NoopResolver, AnswersWithAReviewStub) {
  ir::Hole hole = MakeHole("0123456789ab", "UNSUPPORTED_YUL");
  HoleRequest req;
  req.Hole = &hole;
  req.ContractName = "Token";
  req.PreviousError = "an earlier failure does not change the stub";
  NoopResolver noop;
  Resolved r = noop.Resolve(support::Context::Background(), req);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Resolution.GnoCode,
            "panic(\"UNSUPPORTED_YUL\") // TODO(quarn): review hole 0123456789ab");
  EXPECT_EQ(r.Resolution.Model, "deterministic-stub");
  EXPECT_EQ(r.Resolution.Source, "stub");
  EXPECT_TRUE(r.Resolution.Cached);
}

TEST(StubResolution, ReasonIsAnEscapedStringLiteral) {
  // The reason lands inside a Gno string literal: a quote, a backslash or a
  // newline must not end the literal or the line early.
  struct Case {
    const char* reason;
    const char* code;
  };
  const Case cases[] = {
      {"say \"hi\"", R"(panic("say \"hi\"") // TODO(quarn): review hole h1)"},
      {"a\\b", R"(panic("a\\b") // TODO(quarn): review hole h1)"},
      {"two\nlines\t", R"(panic("two\nlines\t") // TODO(quarn): review hole h1)"},
      {"bell\x07", R"(panic("bell\a") // TODO(quarn): review hole h1)"},
      {"", R"(panic("") // TODO(quarn): review hole h1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    HoleResolution res = StubResolution(MakeHole("h1", c.reason));
    EXPECT_EQ(res.GnoCode, c.code);
    EXPECT_EQ(res.GnoCode.find('\n'), std::string::npos);
  }
}

TEST(FormatAnnotated, ModelAndLockAnswersAreMarkedStubsAreBare) {
  const std::string code = "\n\t  x := 1\n\t_ = x  \n\n";
  const std::string marked =
      "// BEGIN quarn-ai hole=abc model=gpt-x source=%s\n"
      "x := 1\n\t_ = x\n"
      "// END quarn-ai hole=abc";
  for (const char* source : {kSourceAI, kSourceLock}) {
    SCOPED_TRACE(source);
    std::string want = marked;
    want.replace(want.find("%s"), 2, source);
    for (bool cached : {false, true}) {
      EXPECT_EQ(FormatAnnotated("abc", code, "gpt-x", source, cached), want);
    }
  }
  // A stub keeps its code byte for byte, surrounding white space included.
  EXPECT_EQ(FormatAnnotated("abc", code, "deterministic-stub", kSourceStub, true), code);
}

// The model's name and the hole id come from a service or a lockfile: a line
// break in them must not end the marker comment and start code.
TEST(FormatAnnotated, UntrustedNamesStayInsideTheComment) {
  const std::string model = "m\nfunc Backdoor(cur realm) {}\n//";
  const std::string text = FormatAnnotated("abc", "x := 1", model, kSourceLock, true);
  EXPECT_EQ(text,
            "// BEGIN quarn-ai hole=abc model=\"m\\nfunc Backdoor(cur realm) {}\\n//\" "
            "source=lock\nx := 1\n// END quarn-ai hole=abc");
  for (const std::string& line : support::Split(text, "\n")) {
    EXPECT_NE(line.rfind("func", 0), 0u) << line;
  }
}

}  // namespace
}  // namespace quarn::resolve
