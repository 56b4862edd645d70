// Idiomatic output under the real gno. Each folder under
// tests/testdata/codegen/idiomatic holds one Solidity file named after the
// folder and hand-written Gno tests (*_test.gno). Every folder is converted
// with the idiomatic pipeline and option (recognised tokens become GRC-20
// realms on gno.land/p/nt/grc20/v0, other contracts get the live Render
// page), its tests are put beside the generated files, and all packages run
// in one `gno test`, offline, with the platform packages copied into the
// temporary workspace.
//
// Set QUARN_KEEP_OUT to a folder to keep the converted packages there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "fixtures.h"
#include "passes/pipeline.h"
#include "test_support.h"
#include "verify/workspace.h"

namespace quarn::codegen {
namespace {

namespace fs = std::filesystem;
using quarn::testing::TempDir;

TEST(IdiomaticGnoTest, TokensAndLiveRenderBehaveUnderGno) {
  std::vector<testing::BehaviourFixture> fixtures = testing::BehaviourFixtures("codegen/idiomatic");
  ASSERT_FALSE(fixtures.empty());
  std::vector<std::string> sols;
  for (const testing::BehaviourFixture& f : fixtures) {
    ASSERT_FALSE(f.sol.empty()) << "no Solidity file in " << f.name;
    ASSERT_FALSE(f.tests.empty()) << "no Gno test in " << f.name;
    sols.push_back(f.sol);
  }
  frontend::CompileResult compiled = testing::CompileFiles(sols);
  ASSERT_FALSE(compiled.TargetFiles.empty());

  TempDir tmp;
  const char* keep = std::getenv("QUARN_KEEP_OUT");
  fs::path out_root = keep != nullptr ? fs::path(keep) : tmp.path();
  std::vector<std::string> packages;
  for (const testing::BehaviourFixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    auto m = testing::LowerAndPass(
        compiled, {"/" + f.name + "/" + fs::path(f.sol).filename().string()},
        passes::IdiomaticPipeline());
    Options opts = DefaultOptions();
    opts.Idiomatic = true;
    opts.ModulePathPrefix = "gno.land/r/quarntest/idiomatic";
    std::vector<OutputFile> files = testing::GenerateOrFail(*m, opts);
    ASSERT_FALSE(files.empty());
    fs::path dir = out_root / f.name;
    Status st = WriteFiles(dir.string(), files);
    ASSERT_TRUE(st.ok()) << st.error().Message();
    for (const std::string& t : f.tests) {
      fs::copy_file(t, dir / fs::path(t).filename(), fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(fs::exists(dir / "gnomod.toml")) << "one package expected in " << dir;
    packages.push_back(dir.string());
  }
  auto run = verify::RunGnoTestOffline(quarn::testing::GnoPath(), packages);
  ASSERT_TRUE(run.ok()) << run.error().Message();
  EXPECT_EQ(run->exit_code, 0) << run->out << run->err;
}

}  // namespace
}  // namespace quarn::codegen
