/*
 * Checks the flag parser against the texts a Go flag set prints: parse errors give the message
 * line and then the sorted summary, help gives the summary alone, and the syntax forms, the "--"
 * marker, repeatable values and reorderFlagArgs each get a case. Every case builds a fresh RefSet,
 * so no parsed value or buffered output carries over from one case to the next.
 */
#include "cli/flags.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/app.h"

namespace quarn::cli {
namespace {

// A flag set shaped like Go's reference program that produced the expected
// texts below (flag.NewFlagSet("convert", flag.ContinueOnError)).
struct RefSet {
  std::ostringstream out;
  // The flag set writes into out, which must therefore be declared first, since members are built
  // in declaration order.
  FlagSet fs{"convert", out};
  StringSliceFlag inc;
  RefSet() {
    fs.String("o", "./out", "Output directory for generated Gno files");
    fs.Bool("v", false, "single letter bool");
    fs.Bool("idiomatic", false, "Emit idiomatic");
    fs.Int("max-retries", 2, "Maximum retries");
    fs.Int("zero", 0, "zero int");
    fs.String("empty", "", "empty string");
    fs.Var(&inc, "include-path", "Additional directory for resolving imports (repeatable)");
  }
};

// Flags are listed by name; a one-letter bool keeps its usage on the heading line, value flags
// name their type ("value" for Var), and a default is shown only when it is not zero or empty, so
// -zero and -empty show none.
const char kRefSummary[] =
    "Usage of convert:\n"
    "  -empty string\n"
    "    \tempty string\n"
    "  -idiomatic\n"
    "    \tEmit idiomatic\n"
    "  -include-path value\n"
    "    \tAdditional directory for resolving imports (repeatable)\n"
    "  -max-retries int\n"
    "    \tMaximum retries (default 2)\n"
    "  -o string\n"
    "    \tOutput directory for generated Gno files (default \"./out\")\n"
    "  -v\tsingle letter bool\n"
    "  -zero int\n"
    "    \tzero int\n";

TEST(FlagSetTest, ParseErrorsPrintGoMessagesThenSummary) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"-bogus", "x"}, "flag provided but not defined: -bogus"},
      {{"-o"}, "flag needs an argument: -o"},
      {{"-max-retries", "abc"}, "invalid value \"abc\" for flag -max-retries: parse error"},
      {{"-max-retries=0x1_0", "-idiomatic=maybe"},
       "invalid boolean value \"maybe\" for -idiomatic: parse error"},
      {{"-max-retries", "99999999999999999999"},
       "invalid value \"99999999999999999999\" for flag -max-retries: value out of range"},
      {{"---x"}, "bad flag syntax: ---x"},
  };
  for (const Case& c : cases) {
    RefSet s;
    Status st = s.fs.Parse(c.args);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().Message(), c.message);
    // The message line comes first on the flag set's stream, then the whole summary.
    EXPECT_EQ(s.out.str(), c.message + "\n" + kRefSummary);
  }
}

TEST(FlagSetTest, HelpPrintsSummaryOnly) {
  for (const char* h : {"-h", "-help", "--help"}) {
    RefSet s;
    Status st = s.fs.Parse({h});
    ASSERT_FALSE(st.ok());
    // Help still fails the parse, marked flag-help, and prints no message line.
    EXPECT_TRUE(st.error().Is("flag-help"));
    EXPECT_EQ(s.out.str(), kRefSummary);
  }
}

TEST(FlagSetTest, SyntaxForms) {
  RefSet s;
  ASSERT_TRUE(
      s.fs.Parse({"--o=x", "-v", "--max-retries", "-3", "-idiomatic=false", "pos", "-zero", "1"})
          .ok());
  EXPECT_EQ(s.fs.Lookup("o")->value->String(), "x");
  EXPECT_EQ(s.fs.Lookup("v")->value->String(), "true");
  EXPECT_EQ(s.fs.Lookup("max-retries")->value->String(), "-3");
  // Parsing stops at the first positional argument.
  EXPECT_EQ(s.fs.Args(), (std::vector<std::string>{"pos", "-zero", "1"}));
  // Passing the flag counts even with a false value; -zero lies after the first positional and was
  // never parsed, and "-o" is not a flag name.
  EXPECT_TRUE(flagPassed(s.fs, "idiomatic"));
  EXPECT_FALSE(flagPassed(s.fs, "zero"));
  EXPECT_FALSE(flagPassed(s.fs, "-o"));
}

TEST(FlagSetTest, DoubleDashIsConsumed) {
  RefSet s;
  // "--" ends the flags and is dropped, so the dash-led file stays positional.
  ASSERT_TRUE(s.fs.Parse({"-o", "out", "--", "-strange.sol"}).ok());
  EXPECT_EQ(s.fs.Args(), (std::vector<std::string>{"-strange.sol"}));
}

TEST(FlagSetTest, StringSliceKeepsEveryOccurrence) {
  RefSet s;
  ASSERT_TRUE(s.fs.Parse({"--include-path", "a", "-include-path=b", "--include-path", "a,b"}).ok());
  // Each occurrence is kept whole, commas included; String joins them with commas, so the joined
  // text cannot tell "a,b" from two values.
  EXPECT_EQ(s.inc.values, (std::vector<std::string>{"a", "b", "a,b"}));
  EXPECT_EQ(s.inc.String(), "a,b,a,b");
}

TEST(ReorderFlagArgsTest, Cases) {
  struct Case {
    std::vector<std::string> in;
    std::vector<std::string> want;
  };
  // Flags move ahead of the positionals in order, each taking the next argument when it needs a
  // value (even "-1" or after an undefined flag); "--" and all after it stay in place, and a lone
  // "-" counts as positional.
  const Case cases[] = {
      {{"a.sol", "-o", "out", "b.sol"}, {"-o", "out", "a.sol", "b.sol"}},
      {{"a.sol", "--v", "b.sol"}, {"--v", "a.sol", "b.sol"}},
      {{"--o=x", "a.sol"}, {"--o=x", "a.sol"}},
      {{"a.sol", "--max-retries", "-1"}, {"--max-retries", "-1", "a.sol"}},
      {{"a.sol", "--bogus", "x"}, {"--bogus", "x", "a.sol"}},
      {{"a.sol", "-o"}, {"-o", "a.sol"}},
      {{"-o", "out", "--", "-strange.sol"}, {"-o", "out", "--", "-strange.sol"}},
      {{"a.sol", "--", "b.sol"}, {"a.sol", "--", "b.sol"}},
      {{"x", "-h", "y"}, {"-h", "x", "y"}},
      {{"-", "--help"}, {"--help", "-"}},
  };
  for (const Case& c : cases) {
    RefSet s;
    EXPECT_EQ(reorderFlagArgs(s.fs, c.in), c.want);
  }
}

}  // namespace
}  // namespace quarn::cli
