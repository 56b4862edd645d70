// Cost of a whole conversion and of generation per contract: writes N
// contracts of the reliability corpus (tests/codegen/corpus/gen_corpus.py),
// compiles them in one Runner::Compile, then converts each file on its own as
// `quarn convert <file>` would (lower, the default passes, Generate, WriteFiles)
// and splits the wall time into the compiler child process, gofmt child
// processes and quarn's own work.
//
// The compiler's time is taken by a wrapper around solcjs. gofmt's time is
// taken by formatting again, right after each Generate and through the same
// FormatGoSource the generator calls, every contract source it wrote (one
// gofmt run per package, as in Generate itself), plus the once-per-run
// formatting of the merged runtime; what is left of Generate's wall time is
// quarn's. Because that difference is smaller than the children's noise,
// Generate is also run with a formatter that does no work (cat under the
// name gofmt), which measures quarn's own part directly and shows what one
// child process costs by itself. Lowering, passes, generation and writing
// are run R times and the fastest run of each counts.
//
// Usage: codegen_bench [N] [R] [SOLC]   (defaults: 120, 3, the project's solcjs)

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
#include "frontend/solc.h"
#include "ir/lower.h"
#include "passes/pipeline.h"
#include "support/gofmt.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "support/subprocess.h"

namespace fs = std::filesystem;
using quarn::bench::Clock;

namespace {

// The compile result as compiling the target file alone would give it: that
// file is the only target and the only source (corpus files import nothing).
// Lowering looks at every source it is handed, so leaving the batch's other
// files in would charge each conversion for all of them.
quarn::frontend::CompileResult only(const quarn::frontend::CompileResult& all,
                                    const std::string& target) {
  quarn::frontend::CompileResult one = all;
  one.TargetFiles = {target};
  one.Sources.clear();
  if (auto it = all.Sources.find(target); it != all.Sources.end()) one.Sources.emplace(*it);
  return one;
}

struct Times {
  double lower = 0, passes = 0, generate = 0, gofmt = 0, write = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 120;
  int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::string solc =
      argc > 3 ? argv[3] : quarn::bench::DefaultSolc();
  fs::path work = fs::temp_directory_path() / ("quarn-codegen-bench-" + std::to_string(getpid()));
  fs::create_directories(work / "sol");

  if (!quarn::bench::WriteCorpus(work / "sol", n)) return 1;

  // The wrapper times the real compiler.
  double compile_wall = 0, compiler = 0;
  auto compiled = quarn::bench::CompileTimed(work, solc, {(work / "sol").string()}, true,
                                             &compile_wall, &compiler);
  if (!compiled) return 1;

  // The merged runtime is formatted once per run: its first build is gofmt,
  // a second one (cached) is what quarn adds per package.
  auto runtime_gofmt_s = quarn::bench::RuntimeGofmtSeconds();
  if (!runtime_gofmt_s) return 1;
  double runtime_gofmt = *runtime_gofmt_s;

  const std::vector<std::string>& targets = compiled->TargetFiles;
  Times best;
  size_t packages = 0, sources = 0, rejected = 0;
  std::vector<std::unique_ptr<quarn::ir::Module>> modules;  // of the last run, after the passes
  for (int r = 0; r < reps; ++r) {
    Times t;
    packages = 0;
    sources = 0;
    rejected = 0;
    modules.clear();
    fs::path out = work / ("gno" + std::to_string(r));
    for (size_t i = 0; i < targets.size(); ++i) {
      // Restricting the result is the benchmark's own bookkeeping, left out of the times.
      const quarn::frontend::CompileResult one = only(*compiled, targets[i]);
      auto s = Clock::now();
      auto module = std::make_unique<quarn::ir::Module>(quarn::ir::Lower(one));
      t.lower += quarn::bench::SecondsSince(s);
      s = Clock::now();
      quarn::Status st = quarn::passes::DefaultPipeline().Run(*module);
      t.passes += quarn::bench::SecondsSince(s);
      if (!st.ok()) {
        std::fprintf(stderr, "%s: %s\n", targets[i].c_str(), st.error().Message().c_str());
        return 1;
      }
      quarn::codegen::Options opts = quarn::codegen::DefaultOptions();
      opts.ModulePathPrefix = "gno.land/r/quarnbench/c" + std::to_string(i);
      auto generator = quarn::codegen::NewGenerator(opts);
      s = Clock::now();
      auto files = generator->Generate(*module);
      t.generate += quarn::bench::SecondsSince(s);
      if (!files.ok()) {
        std::fprintf(stderr, "%s: %s\n", targets[i].c_str(), files.error().Message().c_str());
        return 1;
      }
      s = Clock::now();
      st = quarn::codegen::WriteFiles((out / ("c" + std::to_string(i))).string(), *files);
      t.write += quarn::bench::SecondsSince(s);
      if (!st.ok()) {
        std::fprintf(stderr, "write: %s\n", st.error().Message().c_str());
        return 1;
      }
      // gofmt's share of this Generate, timed right after it so that both
      // see the same machine load: the same one child per contract source.
      // A source that gofmt rejects (Generate then keeps it unformatted)
      // costs a child all the same.
      s = Clock::now();
      for (const auto& f : *files) {
        std::string base = f.RelPath.substr(f.RelPath.rfind('/') + 1);
        if (base == "gnomod.toml") ++packages;
        if (quarn::support::HasSuffix(base, ".gno") &&
            !quarn::support::HasSuffix(base, "_test.gno") && base != "solrt_gen.gno") {
          ++sources;
          if (!quarn::support::FormatGoSource(f.Content).ok()) ++rejected;
        }
      }
      t.gofmt += quarn::bench::SecondsSince(s);
      modules.push_back(std::move(module));
    }
    if (r == 0 || t.lower < best.lower) best.lower = t.lower;
    if (r == 0 || t.passes < best.passes) best.passes = t.passes;
    // Generate and its gofmt children come from the same run.
    if (r == 0 || t.generate < best.generate) {
      best.generate = t.generate;
      best.gofmt = t.gofmt;
    }
    if (r == 0 || t.write < best.write) best.write = t.write;
  }

  // quarn's own part of Generate, measured directly: the same modules
  // generated with a formatter that does no work (cat, found first on PATH
  // under the name gofmt). That time still holds one trivial child per
  // package, so it bounds quarn's own work from above; running cat alone on
  // the same texts gives that child's cost.
  double generate_nofmt = 0, cat_children = 0;
  auto cat = quarn::support::LookPath("cat");
  if (!cat.ok()) {
    std::fprintf(stderr, "cat is needed for the no-format run: %s\n",
                 cat.error().Message().c_str());
    return 1;
  }
  fs::create_directories(work / "nofmt");
  fs::create_symlink(*cat, work / "nofmt" / "gofmt");
  const char* old_path_env = std::getenv("PATH");
  const std::string old_path = old_path_env != nullptr ? old_path_env : "";
  setenv("PATH", ((work / "nofmt").string() + ":" + old_path).c_str(), 1);
  for (int r = 0; r < reps; ++r) {
    double gen = 0, children = 0;
    for (size_t i = 0; i < modules.size(); ++i) {
      quarn::codegen::Options opts = quarn::codegen::DefaultOptions();
      opts.ModulePathPrefix = "gno.land/r/quarnbench/c" + std::to_string(i);
      auto generator = quarn::codegen::NewGenerator(opts);
      auto s = Clock::now();
      auto files = generator->Generate(*modules[i]);
      gen += quarn::bench::SecondsSince(s);
      if (!files.ok()) return 1;
      s = Clock::now();
      for (const auto& f : *files) {
        std::string base = f.RelPath.substr(f.RelPath.rfind('/') + 1);
        if (quarn::support::HasSuffix(base, ".gno") &&
            !quarn::support::HasSuffix(base, "_test.gno") && base != "solrt_gen.gno") {
          (void)quarn::support::FormatGoSource(f.Content);
        }
      }
      children += quarn::bench::SecondsSince(s);
    }
    if (r == 0 || gen < generate_nofmt) {
      generate_nofmt = gen;
      cat_children = children;
    }
  }
  setenv("PATH", old_path.c_str(), 1);

  const double gofmt = best.gofmt;
  double generate_own = std::max(0.0, best.generate - gofmt);
  double gofmt_all = gofmt + runtime_gofmt;
  double compile_own = compile_wall - compiler;
  double own = compile_own + best.lower + best.passes + generate_own + best.write;
  double total = compiler + gofmt_all + own;
  auto pct = [&](double v) { return 100.0 * v / total; };

  std::printf(
      "corpus: %zu Solidity files, %zu packages (%zu contract sources, %zu rejected by "
      "gofmt), %d run(s) of the in-process phases, fastest counted\n",
      targets.size(), packages, sources, rejected, reps);
  std::printf("%-34s %9s %7s\n", "phase", "seconds", "share");
  std::printf("%-34s %9.3f %6.1f%%\n", "compile: solcjs child", compiler, pct(compiler));
  std::printf("%-34s %9.3f %6.1f%%\n", "compile: quarn (input, decode)", compile_own,
              pct(compile_own));
  std::printf("%-34s %9.3f %6.1f%%\n", "lower", best.lower, pct(best.lower));
  std::printf("%-34s %9.3f %6.1f%%\n", "passes", best.passes, pct(best.passes));
  std::printf("%-34s %9.3f %6.1f%%\n", "generate: quarn", generate_own, pct(generate_own));
  std::printf("%-34s %9.3f %6.1f%%\n", "generate: gofmt children", gofmt, pct(gofmt));
  std::printf("%-34s %9.3f %6.1f%%\n", "runtime gofmt (once per run)", runtime_gofmt,
              pct(runtime_gofmt));
  std::printf("%-34s %9.3f %6.1f%%\n", "write", best.write, pct(best.write));
  std::printf("%-34s %9.3f  (of which a trivial child per package %.3f)\n",
              "generate with a no-op formatter", generate_nofmt, cat_children);
  std::printf("%-34s %9.3f\n", "total", total);
  std::printf("shares: quarn %.1f%%, gofmt %.1f%%, compiler %.1f%%\n", pct(own), pct(gofmt_all),
              pct(compiler));
  double per = 1e3 / static_cast<double>(sources);
  std::printf(
      "generation per contract: %.2f ms (quarn %.2f ms + gofmt %.2f ms); "
      "whole conversion per contract: %.2f ms\n",
      best.generate * per, generate_own * per, gofmt * per, total * per);
  std::printf(
      "quarn's own generation per contract, measured with a no-op formatter: at most %.3f ms, "
      "%.3f ms without its trivial child\n",
      generate_nofmt * per, std::max(0.0, generate_nofmt - cat_children) * per);
  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
