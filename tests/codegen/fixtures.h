#pragma once

// Conversion of Solidity fixtures for the generator's tests: the real solcjs
// compiles them, lowering and the conversion's passes run, and the generator
// writes the packages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "frontend/solc.h"
#include "ir/lower.h"
#include "passes/pipeline.h"
#include "support/gotext.h"
#include "test_support.h"

namespace quarn::codegen::testing {

/// The compile result of the given files (absolute paths), in one solcjs run.
/// Fails the calling test when the compiler rejects them.
inline frontend::CompileResult CompileFiles(const std::vector<std::string>& paths) {
  frontend::Runner runner;
  runner.SolcPath = quarn::testing::SolcjsPath();
  auto compiled = runner.Compile(paths);
  if (!compiled.ok()) {
    ADD_FAILURE() << "compiling " << support::Join(paths, ", ") << ": "
                  << compiled.error().Message();
    return frontend::CompileResult{};
  }
  return std::move(compiled).value();
}

/// A module lowered from the target files of result whose names end in one of
/// the suffixes, with the conversion's passes (or the given pipeline, such as
/// the idiomatic one) run over it.
inline std::unique_ptr<ir::Module> LowerAndPass(
    const frontend::CompileResult& result, const std::vector<std::string>& suffixes,
    const passes::Pipeline& pipeline = passes::DefaultPipeline()) {
  frontend::CompileResult only = result;
  only.TargetFiles.clear();
  for (const std::string& name : result.TargetFiles) {
    for (const std::string& s : suffixes) {
      if (support::HasSuffix(name, s)) only.TargetFiles.push_back(name);
    }
  }
  auto m = std::make_unique<ir::Module>(ir::Lower(only));
  Status st = pipeline.Run(*m);
  EXPECT_TRUE(st.ok()) << st.error().Message();
  return m;
}

/// Generates the module's packages; fails the calling test on an error.
inline std::vector<OutputFile> GenerateOrFail(const ir::Module& m, Options opts) {
  auto gen = NewGenerator(std::move(opts));
  auto files = gen->Generate(m);
  if (!files.ok()) {
    ADD_FAILURE() << files.error().Message();
    return {};
  }
  return std::move(files).value();
}

/// The content of the generated file at rel, or "" (with a test failure).
inline std::string FileAt(const std::vector<OutputFile>& files, const std::string& rel) {
  for (const OutputFile& f : files) {
    if (f.RelPath == rel) return f.Content;
  }
  std::string names;
  for (const OutputFile& f : files) names += " " + f.RelPath;
  ADD_FAILURE() << "no generated file " << rel << " among" << names;
  return "";
}

/// A fixture folder of Gno behaviour tests: <name>/<Name>.sol (named after
/// the folder, case aside; other .sol files there are its imports) and
/// hand-written *_test.gno files.
struct BehaviourFixture {
  std::string name;
  std::string sol;
  std::vector<std::string> tests;
};

/// The fixture folders under tests/testdata/<rel>, in name order.
inline std::vector<BehaviourFixture> BehaviourFixtures(const std::string& rel) {
  namespace fs = std::filesystem;
  std::vector<BehaviourFixture> out;
  std::vector<fs::path> dirs;
  for (const auto& e : fs::directory_iterator(quarn::testing::TestdataPath(rel))) {
    if (e.is_directory()) dirs.push_back(e.path());
  }
  std::sort(dirs.begin(), dirs.end());
  for (const fs::path& d : dirs) {
    BehaviourFixture f{.name = d.filename().string(), .sol = "", .tests = {}};
    for (const auto& e : fs::directory_iterator(d)) {
      std::string n = e.path().filename().string();
      std::string lower;
      for (char ch : n)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
      if (lower == f.name + ".sol") f.sol = e.path().string();
      if (support::HasSuffix(n, "_test.gno")) f.tests.push_back(e.path().string());
    }
    out.push_back(std::move(f));
  }
  return out;
}

/// The golden fixtures, tests/testdata/codegen/golden/*.sol, in name order.
inline std::vector<std::string> GoldenFixtures() {
  std::vector<std::string> out;
  for (const auto& e :
       std::filesystem::directory_iterator(quarn::testing::TestdataPath("codegen/golden"))) {
    if (e.path().extension() == ".sol") out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

/// The options a golden fixture's first line "// golden: Key=true ..." asks
/// for, over the defaults (EmbedRuntime, GenerateRender, GenerateTests).
inline Options GoldenOptions(const std::string& sol_text) {
  Options o = DefaultOptions();
  std::string first = sol_text.substr(0, sol_text.find('\n'));
  const std::string marker = "// golden:";
  if (!support::HasPrefix(first, marker)) return o;
  for (const std::string& word : support::Split(first.substr(marker.size()), " ")) {
    if (word.empty()) continue;
    size_t eq = word.find('=');
    std::string key = word.substr(0, eq);
    bool on = eq != std::string::npos && word.substr(eq + 1) == "true";
    if (key == "EmbedRuntime") {
      o.EmbedRuntime = on;
    } else if (key == "GenerateRender") {
      o.GenerateRender = on;
    } else if (key == "GenerateTests") {
      o.GenerateTests = on;
    } else {
      ADD_FAILURE() << "unknown golden option " << word;
    }
  }
  return o;
}

}  // namespace quarn::codegen::testing
