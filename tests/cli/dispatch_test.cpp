#include <gtest/gtest.h>

#include <sstream>

#include "cli/app.h"

namespace quarn::cli {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = Main(args, Io{out, err});
  return {status, out.str(), err.str()};
}

TEST(DispatchTest, UsageTextIsExact) {
  const std::string& u = UsageText();
  EXPECT_EQ(u.substr(0, u.find('\n')),
            "quarn \xE2\x80\x94 Deterministic Solidity -> Gno transpiler & migration suite "
            "(https://quarn.dev)");
  EXPECT_EQ(std::count(u.begin(), u.end(), '\n'), 11);
  EXPECT_NE(u.find("\n\nUsage:\n  quarn <command> [options]\n\nCommands:\n"), std::string::npos);
  EXPECT_NE(u.find("  version            Print quarn version\n"), std::string::npos);
}

TEST(DispatchTest, UsageVersionAndUnknown) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{}, 1, UsageText(), ""},
      {{"help"}, 0, UsageText(), ""},
      {{"-h"}, 0, UsageText(), ""},
      {{"--help"}, 0, UsageText(), ""},
      {{"version"}, 0, "quarn v0.5.0\n", ""},
      {{"--version"}, 0, "quarn v0.5.0\n", ""},
      {{"-v"}, 0, "quarn v0.5.0\n", ""},
      // A wrong command word is an error: all of it on standard error, with
      // the error prefix, and a word that holds control characters quoted.
      {{"Convert", "a.sol"}, 1, "", "error: unknown command: Convert\n\n" + UsageText()},
      {{"bogus"}, 1, "", "error: unknown command: bogus\n\n" + UsageText()},
      {{"x\x1b[2Jy\n"}, 1, "", "error: unknown command: \"x\\x1b[2Jy\\n\"\n\n" + UsageText()},
  };
  for (const Case& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(DispatchTest, CommandFrame) {
  // Help of a command: its summary on stderr, status 0.
  Outcome help = run({"convert", "-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err.rfind("Usage of convert:\n", 0), 0u);
  EXPECT_NE(help.err.find("  -max-retries int\n    \tMaximum AI repair retries when 'gno test' "
                          "fails (default 2)\n"),
            std::string::npos);
  EXPECT_NE(help.err.find("  -include-path value\n"), std::string::npos);

  // An undefined flag after the inputs: Go's message, the summary, then the error line.
  Outcome bogus = run({"convert", "a.sol", "--bogus", "x"});
  EXPECT_EQ(bogus.status, 1);
  EXPECT_EQ(bogus.err.rfind("flag provided but not defined: -bogus\nUsage of convert:\n", 0), 0u);
  EXPECT_NE(bogus.err.find("\nerror: flag provided but not defined: -bogus\n"), std::string::npos);

  // A value-taking flag left without a value.
  Outcome missing = run({"convert", "-o"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("error: flag needs an argument: -o\n"), std::string::npos);

  // Usage errors of each command.
  EXPECT_EQ(run({"convert"}).err,
            "error: usage: quarn convert [options] <file.sol | directory> [...]\n");
  EXPECT_EQ(run({"convert", "--ai=Assist"}).err,
            "error: usage: quarn convert [options] <file.sol | directory> [...]\n");
  EXPECT_EQ(run({"analyze"}).err,
            "error: usage: quarn analyze [options] <file.sol | directory> [...]\n");
  EXPECT_EQ(run({"deploy"}).err, "error: usage: quarn deploy [options] <pkg-dir>\n");
  // Help names the positional arguments, on the line after the heading.
  const std::pair<const char*, const char*> synopses[] = {
      {"convert", "quarn convert [options] <file.sol | directory> [...]"},
      {"analyze", "quarn analyze [options] <file.sol | directory> [...]"},
      {"verify", "quarn verify [options] [dir]"},
      {"deploy", "quarn deploy [options] <pkg-dir>"},
  };
  for (const auto& [cmd, synopsis] : synopses) {
    Outcome h = run({cmd, "--help"});
    EXPECT_EQ(h.status, 0) << cmd;
    EXPECT_EQ(h.out, "") << cmd;
    EXPECT_EQ(h.err.rfind(std::string("Usage of ") + cmd + ":\n  " + synopsis + "\n\n  -", 0),
              0u)
        << h.err;
  }
}

}  // namespace
}  // namespace quarn::cli
