// Cost of converting a Foundry project whose contracts build on OpenZeppelin
// 5 (tests/testdata/codegen/foundry/oztoken: an ERC20 + Ownable token and a
// contract using Math, SafeCast and Strings, with the library files under
// lib/ and remappings.txt), as `quarn convert <project>/src` does it: one
// compile of the project (the runner finds the remappings and lib/), then
// lowering (with the support contracts and library copies), the default
// passes, generation and writing. The wall time is split into the compiler
// child process, gofmt child processes and quarn's own work, as
// codegen_bench does: a wrapper around solcjs times the compiler, and gofmt's
// share of generation is measured by formatting the generated sources again.
// The in-process phases run R times and the fastest run counts.
//
// Usage: foundry_bench [R] [SOLC]   (defaults: 5, the project's solcjs)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"
#include "codegen/generator.h"
#include "frontend/project.h"
#include "frontend/solc.h"
#include "ir/lower.h"
#include "passes/pipeline.h"
#include "support/gofmt.h"
#include "support/gotext.h"

namespace fs = std::filesystem;
using quarn::bench::Clock;

namespace {

struct Times {
  double lower = 0, passes = 0, generate = 0, write = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::string solc =
      argc > 2 ? argv[2] : quarn::bench::DefaultSolc();
  const fs::path project = fs::path(QUARN_SOURCE_DIR) / "tests/testdata/codegen/foundry/oztoken";
  fs::path work = fs::temp_directory_path() / ("quarn-foundry-bench-" + std::to_string(getpid()));
  fs::create_directories(work);

  // The wrapper times the real compiler.
  double compile_wall = 0, compiler = 0;
  auto compiled = quarn::bench::CompileTimed(work, solc, {(project / "src").string()}, false,
                                             &compile_wall, &compiler);
  if (!compiled) return 1;

  // The merged runtime is formatted once per run.
  auto runtime_gofmt_s = quarn::bench::RuntimeGofmtSeconds();
  if (!runtime_gofmt_s) return 1;
  double runtime_gofmt = *runtime_gofmt_s;

  Times best;
  size_t contracts = 0, support = 0, functions = 0, packages = 0;
  std::vector<std::string> sources;
  for (int r = 0; r < reps; ++r) {
    Times t;
    sources.clear();
    auto s = Clock::now();
    auto module = std::make_unique<quarn::ir::Module>(quarn::ir::Lower(*compiled));
    t.lower = quarn::bench::SecondsSince(s);
    s = Clock::now();
    quarn::Status st = quarn::passes::DefaultPipeline().Run(*module);
    t.passes = quarn::bench::SecondsSince(s);
    if (!st.ok()) {
      std::fprintf(stderr, "passes: %s\n", st.error().Message().c_str());
      return 1;
    }
    contracts = module->Contracts.size();
    support = 0;
    functions = 0;
    for (const quarn::ir::Contract* c : module->Contracts) {
      support += c->Support;
      if (!c->Support) functions += c->Functions.size();
    }
    quarn::codegen::Options opts = quarn::codegen::DefaultOptions();
    opts.ModulePathPrefix = "gno.land/r/quarnbench";
    auto generator = quarn::codegen::NewGenerator(opts);
    s = Clock::now();
    auto files = generator->Generate(*module);
    t.generate = quarn::bench::SecondsSince(s);
    if (!files.ok()) {
      std::fprintf(stderr, "generate: %s\n", files.error().Message().c_str());
      return 1;
    }
    s = Clock::now();
    st = quarn::codegen::WriteFiles((work / ("out" + std::to_string(r))).string(), *files);
    t.write = quarn::bench::SecondsSince(s);
    if (!st.ok()) {
      std::fprintf(stderr, "write: %s\n", st.error().Message().c_str());
      return 1;
    }
    packages = 0;
    for (const auto& f : *files) {
      std::string base = f.RelPath.substr(f.RelPath.rfind('/') + 1);
      if (base == "gnomod.toml") ++packages;
      if (quarn::support::HasSuffix(base, ".gno") &&
          !quarn::support::HasSuffix(base, "_test.gno") && base != "solrt_gen.gno") {
        sources.push_back(f.Content);
      }
    }
    if (r == 0 || t.lower < best.lower) best.lower = t.lower;
    if (r == 0 || t.passes < best.passes) best.passes = t.passes;
    if (r == 0 || t.generate < best.generate) best.generate = t.generate;
    if (r == 0 || t.write < best.write) best.write = t.write;
  }

  // gofmt's share of Generate: one child per contract source.
  double gofmt = 0;
  for (int r = 0; r < reps; ++r) {
    auto s = Clock::now();
    for (const std::string& src : sources) (void)quarn::support::FormatGoSource(src);
    double d = quarn::bench::SecondsSince(s);
    if (r == 0 || d < gofmt) gofmt = d;
  }

  double generate_own = std::max(0.0, best.generate - gofmt);
  double gofmt_all = gofmt + runtime_gofmt;
  double compile_own = compile_wall - compiler;
  double own = compile_own + best.lower + best.passes + generate_own + best.write;
  double total = compiler + gofmt_all + own;
  auto pct = [&](double v) { return 100.0 * v / total; };

  std::printf(
      "project: %zu Solidity sources compiled (%zu targets), %zu contracts lowered (%zu support), "
      "%zu packages with %zu functions; %d run(s) of the in-process phases, fastest counted\n",
      compiled->Sources.size(), compiled->TargetFiles.size(), contracts, support, packages,
      functions, reps);
  std::printf("%-34s %9s %7s\n", "phase", "seconds", "share");
  std::printf("%-34s %9.3f %6.1f%%\n", "compile: solcjs child", compiler, pct(compiler));
  std::printf("%-34s %9.3f %6.1f%%\n", "compile: quarn (input, decode)", compile_own,
              pct(compile_own));
  std::printf("%-34s %9.4f %6.2f%%\n", "lower", best.lower, pct(best.lower));
  std::printf("%-34s %9.4f %6.2f%%\n", "passes", best.passes, pct(best.passes));
  std::printf("%-34s %9.4f %6.2f%%\n", "generate: quarn", generate_own, pct(generate_own));
  std::printf("%-34s %9.3f %6.1f%%\n", "generate: gofmt children", gofmt, pct(gofmt));
  std::printf("%-34s %9.3f %6.1f%%\n", "runtime gofmt (once per run)", runtime_gofmt,
              pct(runtime_gofmt));
  std::printf("%-34s %9.4f %6.2f%%\n", "write", best.write, pct(best.write));
  std::printf("%-34s %9.3f\n", "total", total);
  std::printf("shares: quarn %.2f%%, gofmt %.1f%%, compiler %.1f%%\n", pct(own), pct(gofmt_all),
              pct(compiler));
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
