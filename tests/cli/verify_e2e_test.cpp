#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/app.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "support/subprocess.h"
#include "test_support.h"

namespace quarn::cli {
namespace {
using quarn::testing::GnoPath;
using quarn::testing::RunQuarn;
using quarn::testing::SourceDir;
using quarn::testing::TempDir;

std::string Fixture(const std::string& name) {
  return SourceDir() + "/tests/verify/testdata/verifier/" + name;
}

const char kHint[] =
    "error: gno test falló porque GNOROOT no apunta a las stdlibs de gno (ejecuta 'git clone "
    "--depth=1 https://github.com/gnolang/gno ~/.gno/src && export "
    "GNOROOT=$HOME/.gno/src'): gno lint: exit status 1\n";

// quarn verify on real packages under the real gno: gno's report is passed
// through unchanged (gno writes it on standard error) and a failure ends with
// quarn's own "error: " line and exit status 1.
TEST(VerifyCommand, RealPackages) {
  TempDir empty_root;
  const std::string gno = GnoPath();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    int exit_code;
    std::vector<std::string> shown;  // texts gno's report must hold
    std::string last_line;           // "" when the run passes
  };
  const Case cases[] = {
      {"passes",
       {"verify", "--gno", gno, Fixture("passes")},
       {},
       0,
       {"--- PASS: TestGreet", "\nok      . "},
       ""},
      {"fails",
       {"verify", Fixture("fails"), "--gno", gno},
       {},
       1,
       {"Max(3, 7) = 3, want 7", "--- FAIL: TestMax", "\nFAIL    . "},
       "error: gno test falló: exit status 1\n"},
      {"does not compile",
       {"verify", "-gno=" + gno, Fixture("broken")},
       {},
       1,
       {"label.gno:7:57: undefined: missingPrefix"},
       "error: gno test falló: gno lint: exit status 1\n"},
      {"does not compile and has no tests",
       {"verify", "--gno", gno, Fixture("untested_broken")},
       {},
       1,
       {"twice.gno:6:32: cannot use \"twice\""},
       "error: gno test falló: gno lint: exit status 1\n"},
      {"empty GNOROOT",
       {"verify", "--gno", gno, Fixture("stdlib")},
       {"GNOROOT=" + empty_root.str()},
       1,
       {"gnovm/stdlibs/strings: no such file or directory"},
       kHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ProcessResult r = RunQuarn(c.args, "", c.env);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(r.out, "");
    for (const std::string& text : c.shown) {
      EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err;
    }
    if (c.last_line.empty()) {
      EXPECT_EQ(r.err.find("error:"), std::string::npos) << r.err;
    } else {
      EXPECT_TRUE(support::HasSuffix(r.err, "\n" + c.last_line)) << r.err;
      EXPECT_EQ(r.err.find("error:"), r.err.size() - c.last_line.size()) << r.err;
    }
  }
}

// The folder convert writes (one package per contract: out/token,
// out/ownable) is verified as it stands, every package in it; without test
// files the packages are still type-checked, so a fault put into one of them
// fails the folder.
TEST(VerifyCommand, ConvertOutputFolderOfPackages) {
  TempDir tmp;
  const std::string out = tmp.str() + "/out";
  support::ProcessResult conv =
      RunQuarn({"convert", "--solc", quarn::testing::SolcjsPath(), "--no-tests", "-o", out,
                SourceDir() + "/examples/token"});
  ASSERT_EQ(conv.exit_code, 0) << conv.out << conv.err;
  ASSERT_TRUE(support::FileExists(out + "/token/gnomod.toml")) << conv.out;
  ASSERT_TRUE(support::FileExists(out + "/ownable/gnomod.toml")) << conv.out;

  support::ProcessResult r = RunQuarn({"verify", "--gno", GnoPath(), out});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("./token"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("./ownable"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("gnowork.toml"), std::string::npos) << r.err;

  auto text = support::ReadFile(out + "/token/token.gno");
  ASSERT_TRUE(text.ok());
  ASSERT_TRUE(support::WriteFile(out + "/token/token.gno",
                                 *text + "\nfunc Broken() int { return \"x\" }\n")
                  .ok());
  r = RunQuarn({"verify", "--gno", GnoPath(), out});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find("token/token.gno:"), std::string::npos) << r.err;
  EXPECT_TRUE(support::HasSuffix(r.err, "error: gno test falló: gno lint: exit status 1\n"))
      << r.err;
}

// A folder of packages that gno passes although one of them holds TODO holes:
// verify lists the holes and the functions that reach them, names the
// package whose Init reaches one as not ready to deploy, and ends with a
// verdict that is not a plain pass (exit 0: a hole is no gno failure). The
// package without holes adds nothing.
TEST(VerifyCommand, PassWithHolesSaysWhatIsLeft) {
  TempDir tmp;
  const std::string out = tmp.str() + "/out";
  support::ProcessResult conv = RunQuarn(
      {"convert", "--solc", quarn::testing::SolcjsPath(), "-o", out,
       SourceDir() + "/tests/driver/testdata/inithole/InitHole.sol",
       SourceDir() + "/tests/testdata/cli/Counter.sol"});
  ASSERT_EQ(conv.exit_code, 0) << conv.out << conv.err;
  ASSERT_TRUE(support::FileExists(out + "/inithole/gnomod.toml")) << conv.out;
  ASSERT_TRUE(support::FileExists(out + "/counter/gnomod.toml")) << conv.out;

  support::ProcessResult r = RunQuarn({"verify", "--gno", GnoPath(), out});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string pkg = out + "/inithole";
  EXPECT_NE(r.out.find("TODO holes left (each panics when reached):\n  " + pkg + "/inithole.gno:"),
            std::string::npos)
      << r.out;
  // Init and Get carry uint256 text on the call surface; their typed bodies
  // hold the hole and the helper call.
  EXPECT_NE(r.out.find("Exported functions that reach a TODO hole:\n  " + pkg +
                       ": Init (through initTyped, which holds hole "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(", Get (through getTyped -> helper, which holds hole "), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Not ready to deploy: " + pkg + ": Init reaches TODO hole "),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("/counter"), std::string::npos) << r.out;
  EXPECT_TRUE(support::HasSuffix(
      r.out, "Verified with TODO holes: every package compiles and passes its tests, but 2 holes "
             "panic when reached (listed above); 1 package is not ready to deploy.\n"))
      << r.out;
}

TEST(VerifyCommand, WithoutADirectoryTestsTheCurrentOne) {
  support::ProcessResult r = RunQuarn({"verify", "--gno", GnoPath()}, Fixture("fails"));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("--- FAIL: TestMax"), std::string::npos) << r.err;
}

// A relative --gno is taken from where quarn was started, not from the
// package folder gno runs in.
TEST(VerifyCommand, RelativeGnoPathIsFromTheWorkingFolder) {
  auto rel = support::RelPath(SourceDir(), GnoPath());
  ASSERT_TRUE(rel.ok());
  ASSERT_NE(rel->find('/'), std::string::npos) << *rel;
  support::ProcessResult r =
      RunQuarn({"verify", "--gno", *rel, "tests/verify/testdata/verifier/fails"}, SourceDir());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("--- FAIL: TestMax"), std::string::npos) << r.err;
}

// Both streams sent to one place show the order: the runner's standard
// output, then its standard error, each unchanged, then the error line.
// Arguments after the directory are ignored.
TEST(VerifyCommand, RunnerOutputThenTheErrorLine) {
  TempDir tmp;
  const std::string fake =
      tmp.Write("gno", "#!/bin/sh\nprintf 'out 1\\nout 2'\nprintf 'err\\n' >&2\nexit 4\n");
  chmod(fake.c_str(), 0755);
  std::ostringstream both;
  int code = Main({"verify", "--gno", fake, tmp.str(), "ignored", "also-ignored"}, Io{both, both});
  EXPECT_EQ(code, 1);
  EXPECT_EQ(both.str(), "out 1\nout 2err\nerror: gno test falló: gno lint: exit status 4\n");

  const std::string quiet = tmp.Write("quiet", "#!/bin/sh\nexit 0\n");
  chmod(quiet.c_str(), 0755);
  std::ostringstream out, err;
  EXPECT_EQ(Main({"verify", "--gno", quiet, tmp.str()}, Io{out, err}), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace quarn::cli
