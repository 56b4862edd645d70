// Contracts that call tokens by address, under the real gno with several
// realms in one workspace. tests/testdata/codegen/xrealm holds Bank.sol (a
// converted coin and a safe that keeps a token's address), two hand-written
// realms (a native GRC-20 token registered in grc20reg, and a realm that
// tries to plant tokens) and the safe's Gno tests, which check what the
// Solidity does: the safe is msg.sender at the token, moves both kinds of
// token, and reverts where the token call fails or reaches nothing.
//
// Set QUARN_KEEP_OUT to a folder to keep the packages there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "fixtures.h"
#include "test_support.h"
#include "verify/workspace.h"

namespace quarn::codegen {
namespace {

namespace fs = std::filesystem;
using quarn::testing::TempDir;

TEST(CrossRealmTokens, SafeMovesConvertedAndRegisteredTokens) {
  const fs::path fixture = quarn::testing::TestdataPath("codegen/xrealm");
  frontend::CompileResult compiled = testing::CompileFiles({(fixture / "Bank.sol").string()});
  ASSERT_FALSE(compiled.TargetFiles.empty());
  auto m = testing::LowerAndPass(compiled, {"Bank.sol"});
  Options opts = DefaultOptions();
  opts.ModulePathPrefix = "gno.land/r/quarntest/xrealm";
  std::vector<OutputFile> files = testing::GenerateOrFail(*m, opts);
  ASSERT_FALSE(files.empty());

  // The safe reaches the coin of its own run by import, and grc20reg.
  const std::string safe = testing::FileAt(files, "safe/safe.gno");
  EXPECT_NE(safe.find("\"gno.land/r/quarntest/xrealm/coin\""), std::string::npos) << safe;
  EXPECT_NE(safe.find("\"gno.land/r/nt/grc20reg/v0\""), std::string::npos) << safe;
  // The coin calls no token, so it imports no realm.
  EXPECT_EQ(testing::FileAt(files, "coin/coin.gno").find("grc20reg"), std::string::npos);

  TempDir tmp;
  const char* keep = std::getenv("QUARN_KEEP_OUT");
  fs::path out = keep != nullptr ? fs::path(keep) : tmp.path();
  Status st = WriteFiles(out.string(), files);
  ASSERT_TRUE(st.ok()) << st.error().Message();
  fs::copy_file(fixture / "safe_xrealm_test.gno", out / "safe" / "safe_xrealm_test.gno",
                fs::copy_options::overwrite_existing);
  for (const char* realm : {"native", "planter"}) {
    fs::create_directories(out / realm);
    fs::copy(fixture / realm, out / realm,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  // The realms beside the safe (coin, native, planter) join the workspace
  // as its imports; only the safe's tests run.
  auto run = verify::RunGnoTestOffline(quarn::testing::GnoPath(), {(out / "safe").string()});
  ASSERT_TRUE(run.ok()) << run.error().Message();
  EXPECT_EQ(run->exit_code, 0) << run->out << run->err;
  // The three behaviour tests ran (gno writes their lines to either stream).
  const std::string said = run->out + run->err;
  for (const char* name : {"TestSafeMovesTheConvertedCoin", "TestSafeMovesARegisteredGRC20Token",
                           "TestPlantedTokensAreNotReached"}) {
    EXPECT_NE(said.find(std::string("--- PASS: ") + name), std::string::npos) << name << "\n"
                                                                             << said;
  }
}

}  // namespace
}  // namespace quarn::codegen
