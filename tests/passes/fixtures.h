#pragma once

// Compiler output for the pass tests: the Solidity fixtures under
// tests/testdata/passes, compiled by the real solcjs. Each test lowers a
// fresh module, since the passes change the module in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/solc.h"
#include "ir/ir.h"
#include "ir/lower.h"
#include "ir/print.h"
#include "passes/pass.h"
#include "passes/pipeline.h"
#include "support/gotext.h"
#include "test_support.h"

namespace quarn::passes::testing {

/// The compile result of the given fixture files (names under
/// tests/testdata/passes), compiled together in one solcjs run, once per test
/// binary. Fails the calling test when the compiler is missing or rejects a
/// fixture. ctest runs every test in its own process, so each test compiles
/// only the fixtures it reads.
inline const frontend::CompileResult& Compiled(const std::vector<std::string>& files) {
  static std::map<std::vector<std::string>, std::shared_ptr<frontend::CompileResult>> cache;
  auto& slot = cache[files];
  if (slot == nullptr) {
    std::vector<std::string> inputs;
    for (const std::string& f : files)
      inputs.push_back(quarn::testing::TestdataPath("passes/" + f));
    frontend::Runner runner;
    runner.SolcPath = quarn::testing::SolcjsPath();
    auto compiled = runner.Compile(inputs);
    if (compiled.ok()) {
      slot = std::make_shared<frontend::CompileResult>(std::move(compiled).value());
    } else {
      ADD_FAILURE() << "compiling " << support::Join(files, ", ") << ": "
                    << compiled.error().Message();
      slot = std::make_shared<frontend::CompileResult>();
    }
  }
  return *slot;
}

/// A fresh module lowered from the given fixture files, in the given order.
inline std::unique_ptr<ir::Module> Lowered(const std::vector<std::string>& files) {
  frontend::CompileResult only = Compiled(files);
  only.TargetFiles.clear();
  for (const std::string& file : files) {
    bool found = false;
    for (const auto& name : Compiled(files).TargetFiles) {
      if (support::HasSuffix(name, "/" + file) || name == file) {
        only.TargetFiles.push_back(name);
        found = true;
      }
    }
    if (!found) ADD_FAILURE() << "fixture " << file << " was not compiled";
  }
  return std::make_unique<ir::Module>(ir::Lower(only));
}

inline std::unique_ptr<ir::Module> Lowered(const std::string& file) {
  return Lowered(std::vector<std::string>{file});
}

/// Runs the passes in order over the module; fails the test on an error.
inline void RunPasses(ir::Module& m, const std::vector<std::shared_ptr<const Pass>>& passes) {
  Status st = NewPipeline(passes).Run(m);
  ASSERT_TRUE(st.ok()) << st.error().Message();
}

/// The contract of that name (the last one when several share it).
inline ir::Contract* ContractNamed(const ir::Module& m, const std::string& name) {
  ir::Contract* found = nullptr;
  for (ir::Contract* c : m.Contracts) {
    if (c->Name == name) found = c;
  }
  if (found == nullptr) ADD_FAILURE() << "no contract " << name;
  return found;
}

/// The first function of that Solidity name in the contract; a function
/// without a name (constructor, fallback, receive) is found by its kind.
inline ir::Function* FunctionNamed(const ir::Contract& c, const std::string& name) {
  for (ir::Function* f : c.Functions) {
    if (f->Name == name || (f->Name.empty() && ir::KindText(f->Kind) == name)) return f;
  }
  ADD_FAILURE() << "no function " << name << " in " << c.Name;
  return nullptr;
}

/// The Solidity names of the contract's functions, in order ("constructor"
/// for the constructor, the kind for fallback and receive).
inline std::vector<std::string> FunctionNames(const ir::Contract& c) {
  std::vector<std::string> out;
  for (const ir::Function* f : c.Functions)
    out.push_back(f->Name.empty() ? std::string(ir::KindText(f->Kind)) : f->Name);
  return out;
}

}  // namespace quarn::passes::testing
