// Lowering and the passes over every Solidity fixture of tests/testdata, with
// the declarations of imported files and built-in shims lowered too (support
// contracts, library copies), built with AddressSanitizer and UBSan (see
// CMakeLists.txt here): lowering reads whatever the compiler answers and the
// passes share nodes between contracts, so a memory or arithmetic fault must
// show. Each fixture folder is compiled in one solcjs run (a file the
// compiler rejects together with its neighbours is tried alone); a Foundry
// project's lib/ holds imports, not fixtures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "frontend/solc.h"
#include "ir/lower.h"
#include "ir/print.h"
#include "passes/pipeline.h"
#include "test_support.h"

namespace quarn {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::vector<std::string>> fixtureFolders() {
  std::map<std::string, std::vector<std::string>> out;
  const fs::path root = quarn::testing::TestdataPath("");
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory() && it->path().filename() == "lib") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == ".sol") {
      out[it->path().parent_path().string()].push_back(it->path().string());
    }
  }
  for (auto& [dir, files] : out) std::sort(files.begin(), files.end());
  return out;
}

struct Totals {
  int files = 0;
  int modules = 0;
  int support = 0;
};

// Lowers the compile result, runs a pipeline over it and prints it (the
// printer visits every node the module holds).
void convert(const frontend::CompileResult& result, const passes::Pipeline& pipeline,
             Totals& totals) {
  ir::Module m = ir::Lower(result);
  for (const ir::Contract* c : m.Contracts) totals.support += c->Support;
  // An inconsistent hierarchy is an error the pipeline reports; either way
  // the module must stay sound.
  (void)pipeline.Run(m);
  EXPECT_FALSE(ir::PrintModule(m).empty());
  ++totals.modules;
}

TEST(EveryFixture, LowersAndPassesWithImportedDeclarations) {
  frontend::Runner runner;
  runner.SolcPath = quarn::testing::SolcjsPath();
  Totals totals;
  for (const auto& [dir, files] : fixtureFolders()) {
    SCOPED_TRACE(dir);
    std::vector<frontend::CompileResult> results;
    auto all = runner.Compile(files);
    if (all.ok()) {
      results.push_back(std::move(all).value());
      totals.files += static_cast<int>(files.size());
    } else {
      for (const std::string& f : files) {
        auto one = runner.Compile({f});
        if (!one.ok()) continue;  // a fixture of compiler errors
        results.push_back(std::move(one).value());
        ++totals.files;
      }
    }
    for (const frontend::CompileResult& r : results) {
      convert(r, passes::DefaultPipeline(), totals);
      convert(r, passes::IdiomaticPipeline(), totals);
    }
  }
  // The fixtures were found and compiled, and imported declarations took
  // part (bases from imported files and shims).
  EXPECT_GE(totals.files, 50);
  EXPECT_GT(totals.support, 0);
  std::printf("fixture files %d, modules %d, support contracts %d\n", totals.files, totals.modules,
              totals.support);
}

}  // namespace
}  // namespace quarn
