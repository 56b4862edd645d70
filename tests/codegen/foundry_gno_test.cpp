// A Foundry project under the real gno: tests/testdata/codegen/foundry/oztoken
// holds src/ (two tokens built on OpenZeppelin 5's ERC20 and Ownable, one
// owned by a constructor argument, one by msg.sender, and a contract using
// its Math, SafeCast and Strings libraries), lib/ (the few
// OpenZeppelin files they import, copied unchanged) and remappings.txt. The
// project is compiled with its remappings and library folders, as convert
// does, the source files are converted, and the generated packages run under
// `gno test` with the hand-written tests in behaviour/ beside them.
//
// Set QUARN_KEEP_OUT to a folder to keep the converted packages there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "fixtures.h"
#include "frontend/project.h"
#include "support/subprocess.h"
#include "test_support.h"
#include "verify/workspace.h"

namespace quarn::codegen {
namespace {

namespace fs = std::filesystem;
using quarn::testing::TempDir;

TEST(FoundryTest, OpenZeppelinProjectConvertsAndBehaves) {
  const fs::path root = quarn::testing::TestdataPath("codegen/foundry/oztoken");
  frontend::FoundryConfig cfg = frontend::DiscoverFoundryConfig(root.string());
  ASSERT_FALSE(cfg.remappings.empty());
  frontend::Runner runner;
  runner.SolcPath = quarn::testing::SolcjsPath();
  runner.Remappings = cfg.remappings;
  runner.IncludePaths = cfg.libs;
  // Without shims: every import must come from lib/, never from a stand-in.
  runner.UseShims = false;
  auto sources = frontend::CollectSolidityFiles({(root / "src").string()});
  ASSERT_TRUE(sources.ok()) << sources.error().Message();
  auto compiled = runner.Compile(*sources);
  ASSERT_TRUE(compiled.ok()) << compiled.error().Message();
  EXPECT_TRUE(compiled->ShimmedImports.empty());

  auto m = testing::LowerAndPass(*compiled,
                                 {"/src/MyToken.sol", "/src/Numbers.sol", "/src/WizardToken.sol"});
  Options opts = DefaultOptions();
  opts.ModulePathPrefix = "gno.land/r/quarntest/foundry";
  std::vector<OutputFile> files = testing::GenerateOrFail(*m, opts);

  // Only the project's own concrete contracts become packages; ERC20,
  // Ownable, Context and the interfaces only lend their members.
  std::vector<std::string> manifests;
  for (const OutputFile& f : files) {
    if (support::HasSuffix(f.RelPath, "gnomod.toml")) manifests.push_back(f.RelPath);
  }
  EXPECT_EQ(manifests, (std::vector<std::string>{"mytoken/gnomod.toml", "numbers/gnomod.toml",
                                                  "wizardtoken/gnomod.toml"}));
  // The token carries what it inherits; no call is left to a package that
  // does not exist.
  const std::string token = testing::FileAt(files, "mytoken/mytoken.gno");
  // Amounts cross the exported functions as decimal text.
  for (const char* fn :
       {"func Transfer(cur realm, to address, value string) bool",
        "func TransferFrom(cur realm, from address, to address, value string) bool",
        "func Approve(cur realm, spender address, value string) bool",
        "func BalanceOf(account address) string", "func mint(",
        "func TransferOwnership(cur realm, newOwner address)"}) {
    EXPECT_NE(token.find(fn), std::string::npos) << fn;
  }
  // No hole anywhere: Context's _msgData (msg.data has no Gno form) is
  // inherited but never reached, so it is left out.
  EXPECT_EQ(token.find("msgData"), std::string::npos) << token;
  const std::string numbers = testing::FileAt(files, "numbers/numbers.gno");
  for (const std::string* text : {&token, &numbers}) {
    // The one panic allowed is an enum's range check (Rounding's).
    std::string rest = *text;
    for (size_t at; (at = rest.find("panic(\"Rounding: enum value out of range\")")) !=
                    std::string::npos;) {
      rest.erase(at, 6);
    }
    for (const char* absent : {"Math.", "SafeCast.", "Strings.", "UNSUPPORTED", "panic("}) {
      EXPECT_EQ(rest.find(absent), std::string::npos) << absent << "\n" << *text;
    }
  }

  TempDir tmp;
  const char* keep = std::getenv("QUARN_KEEP_OUT");
  const fs::path out = keep != nullptr ? fs::path(keep) / "foundry" : tmp.path();
  Status st = WriteFiles(out.string(), files);
  ASSERT_TRUE(st.ok()) << st.error().Message();
  std::vector<std::string> packages;
  for (const char* pkg : {"mytoken", "numbers", "wizardtoken"}) {
    const std::string test = std::string(pkg) + "_behaviour_test.gno";
    fs::copy_file(root / "behaviour" / test, out / pkg / test,
                  fs::copy_options::overwrite_existing);
    packages.push_back((out / pkg).string());
  }
  auto run = verify::RunGnoTestOffline(quarn::testing::GnoPath(), packages);
  ASSERT_TRUE(run.ok()) << run.error().Message();
  EXPECT_EQ(run->exit_code, 0) << run->out << run->err;
}

// The project as a user converts it: `quarn convert --verify` on its src/
// folder finds the remappings and lib/ itself, and gno passes the packages.
TEST(FoundryTest, ConvertVerifyPassesOnTheProject) {
  const fs::path root = quarn::testing::TestdataPath("codegen/foundry/oztoken");
  TempDir tmp;
  support::ProcessResult run = quarn::testing::RunQuarn(
      {"convert", "--verify", "--no-shims", "--solc", quarn::testing::SolcjsPath(), "--gno",
       quarn::testing::GnoPath(), "--module-prefix", "gno.land/r/quarntest/foundry", "-o",
       (tmp.path() / "out").string(), (root / "src").string()},
      tmp.str());
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("mytoken/mytoken.gno"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("numbers/numbers.gno"), std::string::npos) << run.out;
  // constructor() ... Ownable(msg.sender): the smoke test passes (the
  // constructor waits for Init instead of running without a caller).
  EXPECT_NE(run.out.find("wizardtoken/wizardtoken.gno"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(tmp.path() / "out" / "mytoken" / "mytoken.gno"));
}

}  // namespace
}  // namespace quarn::codegen
