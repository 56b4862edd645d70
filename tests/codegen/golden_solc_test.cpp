// Golden files of the contract source. Each tests/testdata/codegen/golden/<name>.sol
// holds one concrete contract whose Go package name is <name>; beside it,
// <name>.gno is the contract file quarn writes for it (after gofmt). A first
// line "// golden: Key=value ..." changes the generator's options for that
// fixture (EmbedRuntime, GenerateRender, GenerateTests). All fixtures are
// compiled in one solcjs run.
//
// The compiler names each source by its absolute path, which the header line
// of the contract file repeats; the golden text holds the bare file name.
//
// QUARN_UPDATE_GOLDEN=1 rewrites the .gno files from the current output; read
// every diff before committing one.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "codegen/emit.h"
#include "codegen/generator.h"
#include "fixtures.h"
#include "support/gotext.h"
#include "test_support.h"

namespace quarn::codegen {
namespace {

namespace fs = std::filesystem;

struct Golden {
  std::string name;
  std::string sol;
  std::string gno;
  Options opts;
};

std::vector<Golden> Goldens() {
  std::vector<Golden> out;
  for (const std::string& sol : testing::GoldenFixtures()) {
    fs::path path(sol);
    Golden g;
    g.name = path.stem().string();
    g.sol = sol;
    g.gno = path.replace_extension(".gno").string();
    g.opts = testing::GoldenOptions(quarn::testing::ReadFile(g.sol));
    out.push_back(std::move(g));
  }
  return out;
}

TEST(GoldenTest, ContractFilesMatchTheirGoldenText) {
  std::vector<Golden> goldens = Goldens();
  ASSERT_GE(goldens.size(), 4u);
  std::vector<std::string> sols;
  for (const Golden& g : goldens) sols.push_back(g.sol);
  frontend::CompileResult compiled = testing::CompileFiles(sols);
  ASSERT_FALSE(compiled.TargetFiles.empty());

  const bool update = std::getenv("QUARN_UPDATE_GOLDEN") != nullptr &&
                      std::string(std::getenv("QUARN_UPDATE_GOLDEN")) == "1";
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.name);
    auto m = testing::LowerAndPass(compiled, {"/golden/" + g.name + ".sol"});
    std::vector<OutputFile> files = testing::GenerateOrFail(*m, g.opts);
    std::string got = testing::FileAt(files, g.name + ".gno");
    ASSERT_FALSE(got.empty());
    const std::string dir = fs::path(g.sol).parent_path().string() + "/";
    for (size_t at; (at = got.find(dir)) != std::string::npos;) got.erase(at, dir.size());
    if (update) {
      quarn::testing::WriteFile(g.gno, got);
      continue;
    }
    ASSERT_TRUE(fs::exists(g.gno)) << g.gno << " is missing; run with QUARN_UPDATE_GOLDEN=1";
    EXPECT_EQ(got, quarn::testing::ReadFile(g.gno))
        << "the generated text differs from " << g.gno
        << " (QUARN_UPDATE_GOLDEN=1 rewrites it; read the diff first)";
  }
}

}  // namespace
}  // namespace quarn::codegen
