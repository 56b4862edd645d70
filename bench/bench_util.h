#pragma once

// Pieces the benchmark programs share: wall-clock timing, the reliability
// corpus as input, and a wrapper that times the compiler child process.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "frontend/solc.h"
#include "support/paths.h"
#include "support/subprocess.h"

namespace quarn::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

/// The project's pinned solcjs.
inline std::string DefaultSolc() {
  return std::string(QUARN_SOURCE_DIR) + "/tools/solc/node_modules/.bin/solcjs";
}

/// Writes n contracts of the reliability corpus (tests/codegen/corpus/
/// gen_corpus.py) into dir; false, after saying why on standard error, when
/// it cannot.
inline bool WriteCorpus(const std::filesystem::path& dir, int n) {
  auto python = support::LookPath("python3");
  if (!python.ok()) {
    std::fprintf(stderr, "python3 is needed to write the corpus: %s\n",
                 python.error().Message().c_str());
    return false;
  }
  support::Command gen;
  gen.argv = {*python, std::string(QUARN_SOURCE_DIR) + "/tests/codegen/corpus/gen_corpus.py",
              dir.string(), std::to_string(n)};
  auto written = support::Run(gen);
  if (!written.ok() || !written->Success()) {
    std::fprintf(stderr, "gen_corpus.py failed: %s\n",
                 written.ok() ? written->err.c_str() : written.error().Message().c_str());
    return false;
  }
  return true;
}

/// Writes work/solc-timed, a shell wrapper that runs solc and appends the
/// nanoseconds each run took to work/child_ns; returns its path.
inline std::filesystem::path WriteTimedSolc(const std::filesystem::path& work,
                                            const std::string& solc) {
  std::filesystem::path wrapper = work / "solc-timed";
  std::ofstream(wrapper) << "#!/bin/sh\ns=$(date +%s%N)\n'" << solc << "' \"$@\"\nrc=$?\n"
                         << "e=$(date +%s%N)\necho $((e - s)) >> '" << (work / "child_ns").string()
                         << "'\nexit $rc\n";
  std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
  return wrapper;
}

/// The seconds the compiler runs logged in work/child_ns took, all together;
/// runs, when given, receives how many there were.
inline double TimedSolcSeconds(const std::filesystem::path& work, int* runs = nullptr) {
  std::ifstream child(work / "child_ns");
  long long ns = 0, v = 0;
  int n = 0;
  while (child >> v) {
    ns += v;
    ++n;
  }
  if (runs != nullptr) *runs = n;
  return static_cast<double>(ns) / 1e9;
}

/// Compiles inputs through a timed wrapper around solc (files in work):
/// wall receives the whole compile's seconds, compiler the child's. Empty,
/// after saying why on standard error, when the compile fails.
inline std::optional<frontend::CompileResult> CompileTimed(const std::filesystem::path& work,
                                                           const std::string& solc,
                                                           const std::vector<std::string>& inputs,
                                                           bool use_shims, double* wall,
                                                           double* compiler) {
  frontend::Runner runner;
  runner.SolcPath = WriteTimedSolc(work, solc).string();
  runner.UseShims = use_shims;
  auto t0 = Clock::now();
  auto compiled = runner.Compile(inputs);
  *wall = SecondsSince(t0);
  if (!compiled.ok()) {
    std::fprintf(stderr, "compile failed: %s\n", compiled.error().Message().c_str());
    return std::nullopt;
  }
  *compiler = TimedSolcSeconds(work);
  return std::move(compiled).value();
}

/// gofmt's share of the merged runtime, which the generator formats once per
/// run: a first build minus a second (cached) one. Empty when the build fails.
inline std::optional<double> RuntimeGofmtSeconds() {
  auto t0 = Clock::now();
  if (!codegen::buildEmbeddedSolrt("bench").ok()) return std::nullopt;
  double first = SecondsSince(t0);
  t0 = Clock::now();
  if (!codegen::buildEmbeddedSolrt("bench").ok()) return std::nullopt;
  return first - SecondsSince(t0);
}

}  // namespace quarn::bench
