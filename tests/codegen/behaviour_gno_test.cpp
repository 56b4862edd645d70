// Behaviour of converted contracts under the real gno. Each folder under
// tests/testdata/codegen/behaviour holds one Solidity file named after the
// folder (with any files it imports) and hand-written
// Gno tests (*_test.gno) that call the generated functions and check what
// the Solidity does. Every folder is converted into its own package (one
// package per concrete contract when the file has several), its tests are put
// beside the generated files, and all packages run in one `gno test`
// (offline, in a temporary workspace).
//
// Set QUARN_KEEP_OUT to a folder to keep the converted packages there.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/generator.h"
#include "fixtures.h"
#include "test_support.h"
#include "verify/workspace.h"

namespace quarn::codegen {
namespace {

namespace fs = std::filesystem;
using quarn::testing::TempDir;

TEST(BehaviourTest, ConvertedContractsBehaveLikeTheirSolidity) {
  std::vector<testing::BehaviourFixture> fixtures = testing::BehaviourFixtures("codegen/behaviour");
  ASSERT_FALSE(fixtures.empty());
  std::vector<std::string> sols;
  for (const testing::BehaviourFixture& f : fixtures) sols.push_back(f.sol);
  frontend::CompileResult compiled = testing::CompileFiles(sols);
  ASSERT_FALSE(compiled.TargetFiles.empty());

  TempDir tmp;
  const char* keep = std::getenv("QUARN_KEEP_OUT");
  fs::path out_root = keep != nullptr ? fs::path(keep) : tmp.path();
  std::vector<std::string> packages;
  for (const testing::BehaviourFixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    auto m =
        testing::LowerAndPass(compiled, {"/" + f.name + "/" + fs::path(f.sol).filename().string()});
    Options opts = DefaultOptions();
    opts.ModulePathPrefix = "gno.land/r/quarntest/" + f.name;
    std::vector<OutputFile> files = testing::GenerateOrFail(*m, opts);
    ASSERT_FALSE(files.empty());
    fs::path dir = out_root / f.name;
    Status st = WriteFiles(dir.string(), files);
    ASSERT_TRUE(st.ok()) << st.error().Message();
    // One concrete contract writes its package into the folder itself, and
    // every test file goes beside it; several write one subfolder each, and
    // <pkg>_behaviour_test.gno goes into the subfolder <pkg>.
    const bool single = fs::exists(dir / "gnomod.toml");
    for (const std::string& t : f.tests) {
      std::string name = fs::path(t).filename().string();
      fs::path into = dir;
      if (!single) {
        constexpr std::string_view kSuffix = "_behaviour_test.gno";
        ASSERT_TRUE(support::HasSuffix(name, kSuffix)) << name << ": no package named";
        into = dir / name.substr(0, name.size() - kSuffix.size());
        ASSERT_TRUE(fs::exists(into / "gnomod.toml")) << name << ": no package " << into;
      }
      fs::copy_file(t, into / name, fs::copy_options::overwrite_existing);
    }
    if (single) {
      packages.push_back(dir.string());
    } else {
      for (const auto& e : fs::directory_iterator(dir)) {
        if (fs::exists(e.path() / "gnomod.toml")) packages.push_back(e.path().string());
      }
    }
  }
  auto run = verify::RunGnoTestOffline(quarn::testing::GnoPath(), packages);
  ASSERT_TRUE(run.ok()) << run.error().Message();
  EXPECT_EQ(run->exit_code, 0) << run->out << run->err;
}

}  // namespace
}  // namespace quarn::codegen
