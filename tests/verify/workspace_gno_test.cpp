#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/gotext.h"
#include "support/paths.h"
#include "test_support.h"
#include "verify/workspace.h"

namespace quarn::verify {
namespace {
namespace fs = std::filesystem;
using quarn::testing::GnoPath;
using quarn::testing::ScopedEnv;
using quarn::testing::SourceDir;
using quarn::testing::TempDir;

std::string Fixture(const std::string& name) {
  return SourceDir() + "/tests/verify/testdata/" + name;
}

// gno prints its test report on standard error; both streams are read.
std::string Output(const support::ProcessResult& r) { return r.out + r.err; }

// The report line gno writes for one tested package ("ok      ./path  1.2s").
bool HasResultLine(const std::string& out, const std::string& word, const std::string& module) {
  for (const std::string& line : support::Split(out, "\n")) {
    if (support::HasPrefix(line, word + " ") &&
        line.find("./" + module + " ") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The realm imports grc20/v0 and ownable/v0, and its test testutils/v0; they
// and what they import (seqid, avl, ufmt, cford32, ...) come from GNOROOT, so
// the run needs no network.
TEST(RunGnoTestOffline, RealmUsingGrc20AndOwnablePasses) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.str().c_str());
  auto run = RunGnoTestOffline(GnoPath(), {Fixture("token")});
  ASSERT_TRUE(run.ok()) << run.error().Message();
  const std::string out = Output(run.value());
  EXPECT_TRUE(run->Success()) << out;
  EXPECT_NE(out.find("--- PASS: TestMintAndTransfer"), std::string::npos) << out;
  EXPECT_TRUE(HasResultLine(out, "ok", "gno.land/r/quarntest/token")) << out;
  EXPECT_EQ(out.find("downloading"), std::string::npos) << out;
  // Only the given package is tested, not the platform packages beside it.
  EXPECT_EQ(out.find("./gno.land/p/"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the workspace was left behind";
}

// One run over several packages reports each of them; a failing test makes
// the exit status non-zero and its message comes back in the output.
TEST(RunGnoTestOffline, BatchReportsEveryPackageAndTheFailure) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.str().c_str());
  auto run = RunGnoTestOffline(GnoPath(), {Fixture("failing"), Fixture("token")});
  ASSERT_TRUE(run.ok()) << run.error().Message();
  const std::string out = Output(run.value());
  EXPECT_FALSE(run->Success()) << out;
  EXPECT_NE(run->exit_code, 0);
  EXPECT_NE(out.find("--- FAIL: TestDouble"), std::string::npos) << out;
  EXPECT_NE(out.find("Describe(2) = \"2 doubled is 6\""), std::string::npos) << out;
  EXPECT_TRUE(HasResultLine(out, "FAIL", "gno.land/p/quarntest/failing")) << out;
  EXPECT_NE(out.find("--- PASS: TestMintAndTransfer"), std::string::npos) << out;
  EXPECT_TRUE(HasResultLine(out, "ok", "gno.land/r/quarntest/token")) << out;
  EXPECT_TRUE(fs::is_empty(tmp.path())) << "the workspace was left behind";
}

TEST(GnoRoot, NamesTheTreeHoldingThePlatformPackages) {
  auto root = GnoRoot(GnoPath());
  ASSERT_TRUE(root.ok()) << root.error().Message();
  EXPECT_TRUE(support::DirExists(root.value() + "/examples/gno.land/p/nt/grc20/v0")) << *root;
  EXPECT_TRUE(support::DirExists(root.value() + "/gnovm/stdlibs/chain")) << *root;
}

}  // namespace
}  // namespace quarn::verify
