// Sequences per second on each side of the differential check, on
// examples/token: the contract is converted once, then checked with a small
// and a larger number of sequences (one EVM run and one gno run each), so the
// fixed cost of starting gno and the cost per sequence can be told apart.
//
//   differential_bench [runs...]   (default: 8 32)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench_util.h"
#include "differential/differential.h"
#include "driver/convert.h"
#include "support/context.h"

using namespace quarn;

// Converts the token example once and keeps the compile result through the OnCompiled callback. It
// then uses that result and the written output directory to find the Token target. Each requested
// run count goes through CheckContract on that one target, with the same options apart from Runs.
// Each row prints both sides' rates, and later rows also print gno's cost per extra sequence.
int main(int argc, char** argv) {
  std::vector<int> runs;
  // atoi turns a non-numeric argument into a run count of 0.
  for (int i = 1; i < argc; ++i) runs.push_back(std::atoi(argv[i]));
  if (runs.empty()) runs = {8, 32};
  const std::string root = QUARN_SOURCE_DIR;
  std::filesystem::path out = std::filesystem::temp_directory_path() / "quarn-differential-bench";
  // Clears any earlier output so the directory holds only this conversion's packages.
  std::filesystem::remove_all(out);

  driver::ConvertOptions opts;
  opts.Inputs = {root + "/examples/token"};
  opts.OutDir = out.string();
  opts.Compiler.SolcPath = bench::DefaultSolc();
  opts.Compiler.WantBytecode = true;
  opts.Gen = codegen::DefaultOptions();
  std::optional<frontend::CompileResult> compiled;
  opts.OnCompiled = [&](const frontend::CompileResult& c) { compiled = c; };
  auto t0 = bench::Clock::now();
  driver::ConvertOutcome conv = driver::Convert(support::Context::Background(), opts);
  // Both checks are needed: only the callback sets compiled, so a conversion can report success
  // and still leave it empty.
  if (!conv.ok() || !compiled) {
    std::fprintf(stderr, "convert failed: %s\n", conv.Err ? conv.Err->Message().c_str() : "?");
    return 1;
  }
  std::printf("convert (compile with bytecode, generate, write): %.2f s\n", bench::SecondsSince(t0));
  auto targets = differential::FindTargets(*compiled, out.string());
  if (!targets.ok()) {
    std::fprintf(stderr, "%s\n", targets.error().Message().c_str());
    return 1;
  }
  std::optional<differential::Target> token;
  for (const auto& t : *targets) {
    // If several targets are named Token, the last one found is used.
    if (t.Contract == "Token") token = t;
  }
  if (!token) {
    std::fprintf(stderr, "no Token package in %s\n", out.c_str());
    return 1;
  }
  differential::Options d;
  d.GnoPath = root + "/tools/gno/bin/gno";
  d.EvmPath = differential::DefaultEvmPath("");
  d.Seed = 1;
  std::printf("%6s %6s %10s %10s %12s %12s\n", "runs", "calls", "evm s", "gno s", "evm seq/s",
              "gno seq/s");
  double prev_gno = 0, prev_runs = 0;
  for (int n : runs) {
    d.Runs = n;
    auto rep = differential::CheckContract(*token, d);
    if (!rep.ok()) {
      std::fprintf(stderr, "%s\n", rep.error().Message().c_str());
      return 1;
    }
    std::printf("%6d %6d %10.3f %10.3f %12.1f %12.2f%s\n", n, rep->Calls, rep->EvmSeconds,
                rep->GnoSeconds, n / rep->EvmSeconds, n / rep->GnoSeconds,
                rep->Diverged ? "  (diverged: includes shrinking)" : "");
    // With the default counts 8 and 32, gno times of 2.0 s then 3.2 s give 1.2 / 24 = 0.05 s per
    // extra sequence, or 20 seq/s.
    if (prev_runs > 0 && n > prev_runs) {
      std::printf("       gno per extra sequence: %.3f s (%.2f seq/s beyond gno's start)\n",
                  (rep->GnoSeconds - prev_gno) / (n - prev_runs),
                  (n - prev_runs) / (rep->GnoSeconds - prev_gno));
    }
    // Updated on every row, so a smaller count is compared with the row just before it, not the
    // largest so far.
    prev_gno = rep->GnoSeconds;
    prev_runs = n;
  }
  std::filesystem::remove_all(out);
  return 0;
}
