#pragma once

// Shared compiler output for the IR tests. Every fixture under
// tests/testdata/ir is compiled in one solcjs run, once per test binary
// (solcjs takes over a second per run), and each fixture's module is lowered
// once and kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/solc.h"
#include "ir/ir.h"
#include "ir/lower.h"
#include "support/gotext.h"
#include "test_support.h"

namespace quarn::ir::testing {

/// The compile result of all IR fixtures. Fails the calling test when the
/// compiler is missing or rejects a fixture.
inline const frontend::CompileResult& AllFixtures() {
  static const std::shared_ptr<frontend::CompileResult> result = [] {
    std::vector<std::string> inputs;
    for (const auto& e : std::filesystem::directory_iterator(quarn::testing::TestdataPath("ir"))) {
      if (e.path().extension() == ".sol") inputs.push_back(e.path().string());
    }
    std::sort(inputs.begin(), inputs.end());
    frontend::Runner runner;
    runner.SolcPath = quarn::testing::SolcjsPath();
    auto compiled = runner.Compile(inputs);
    if (!compiled.ok()) {
      ADD_FAILURE() << "compiling the IR fixtures: " << compiled.error().Message();
      return std::make_shared<frontend::CompileResult>();
    }
    return std::make_shared<frontend::CompileResult>(std::move(compiled).value());
  }();
  return *result;
}

/// The source name of fixture file (e.g. "decls.sol"), or "" when absent.
inline std::string FixtureSourceName(const std::string& file) {
  for (const auto& name : AllFixtures().TargetFiles) {
    if (support::HasSuffix(name, "/" + file) || name == file) return name;
  }
  ADD_FAILURE() << "fixture " << file << " is not among the compiled target files";
  return "";
}

/// The compile result narrowed to one fixture file as the only target.
inline frontend::CompileResult FixtureOnly(const std::string& file) {
  frontend::CompileResult one = AllFixtures();
  one.TargetFiles = {FixtureSourceName(file)};
  return one;
}

/// The module lowered from one fixture file (lowered once, then shared).
inline const Module& Lowered(const std::string& file) {
  static std::map<std::string, std::unique_ptr<Module>> cache;
  auto& slot = cache[file];
  if (slot == nullptr) slot = std::make_unique<Module>(Lower(FixtureOnly(file)));
  return *slot;
}

/// The source text of a fixture as the compiler saw it.
inline const std::string& FixtureContent(const std::string& file) {
  static const std::string empty;
  auto it = AllFixtures().Sources.find(FixtureSourceName(file));
  return it == AllFixtures().Sources.end() ? empty : it->second->Content;
}

}  // namespace quarn::ir::testing
