#pragma once

// Compiler output for the IR tests. CTest runs every test case in its own
// process and solcjs takes a second or more per run, so each test compiles
// only the fixture files it uses, once per process, and keeps the result
// (and the lowered module) for the other cases of the same run.

#include <gtest/gtest.h>

#include <algorithm>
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

/// The compile result of the given files of tests/testdata/ir, all targets
/// of one compiler run. Fails the calling test when the compiler is missing
/// or rejects a fixture (the result is then empty).
inline const frontend::CompileResult& Compiled(std::vector<std::string> files) {
  static std::map<std::vector<std::string>, std::unique_ptr<frontend::CompileResult>> cache;
  std::sort(files.begin(), files.end());
  auto& slot = cache[files];
  if (slot == nullptr) {
    std::vector<std::string> inputs;
    for (const auto& f : files) inputs.push_back(quarn::testing::TestdataPath("ir/" + f));
    frontend::Runner runner;
    runner.SolcPath = quarn::testing::SolcjsPath();
    auto compiled = runner.Compile(inputs);
    if (compiled.ok()) {
      slot = std::make_unique<frontend::CompileResult>(std::move(compiled).value());
    } else {
      ADD_FAILURE() << "compiling IR fixtures: " << compiled.error().Message();
      slot = std::make_unique<frontend::CompileResult>();
    }
  }
  return *slot;
}

/// The compile result of one fixture file, the only target.
inline const frontend::CompileResult& FixtureOnly(const std::string& file) {
  return Compiled({file});
}

/// The source name that a compile result gives fixture file, or "".
inline std::string SourceNameIn(const frontend::CompileResult& result, const std::string& file) {
  for (const auto& [name, src] : result.Sources) {
    if (support::HasSuffix(name, "/" + file) || name == file) return name;
  }
  ADD_FAILURE() << "fixture " << file << " is not among the compiled sources";
  return "";
}

/// The compiled source of one fixture file (compiled on its own).
inline const frontend::SourceOutput& FixtureSource(const std::string& file) {
  static const frontend::SourceOutput empty;
  const auto& result = FixtureOnly(file);
  auto it = result.Sources.find(SourceNameIn(result, file));
  return it == result.Sources.end() ? empty : *it->second;
}

/// The first contract of that name in m; an empty contract, with a test
/// failure, when there is none.
inline const Contract* ContractNamed(const Module& m, const std::string& name) {
  for (const Contract* c : m.Contracts) {
    if (c->Name == name) return c;
  }
  ADD_FAILURE() << "no contract " << name;
  static const Contract empty;
  return &empty;
}

/// The first function of c with that name; one without a name (constructor,
/// fallback, receive) is found by its kind. An empty function, with a test
/// failure, when there is none.
inline const Function* FunctionNamed(const Contract* c, const std::string& name_or_kind) {
  for (const Function* f : c->Functions) {
    if (f->Name == name_or_kind || (f->Name.empty() && KindText(f->Kind) == name_or_kind)) return f;
  }
  ADD_FAILURE() << "no function " << name_or_kind << " in " << c->Name;
  static const Function empty;
  return &empty;
}

/// The Name of each record of the list, in order.
template <class T>
std::vector<std::string> NamesOf(const std::vector<T*>& list) {
  std::vector<std::string> out;
  for (const T* x : list) out.push_back(x->Name);
  return out;
}

/// The module lowered from one fixture file (lowered once, then shared).
inline const Module& Lowered(const std::string& file) {
  static std::map<std::string, std::unique_ptr<Module>> cache;
  auto& slot = cache[file];
  if (slot == nullptr) slot = std::make_unique<Module>(Lower(FixtureOnly(file)));
  return *slot;
}

}  // namespace quarn::ir::testing
