// Times `quarn analyze` on a generated corpus and splits the wall time into
// the compiler child process and quarn's own work (collecting files,
// building the standard-JSON input, decoding the answer, analysing and
// printing). Also reports the process's peak memory against the size of the
// compiler's JSON answer.
//
// The compiler is run through a small shell wrapper that records when the
// real compiler starts and ends and how many bytes it answered. The wrapper's
// own start-up and its copying of the input and the answer count as quarn's
// work, so the split errs against quarn.
//
//   analyze_bench [--files N] [--reps R] [--solc PATH]
//
// N files of five contracts each (default 24, so 120 contracts); R timed
// runs of the whole command (default 3); PATH the compiler (default the
// project's pinned solcjs).

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analyze_corpus.h"
#include "bench_util.h"
#include "analyzer/analyzer.h"
#include "analyzer/format.h"
#include "cli/app.h"
#include "frontend/solc.h"

namespace fs = std::filesystem;
using quarn::bench::Clock;

namespace {

long peakRssKiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

struct ChildRun {
  double seconds = 0;
  long answer_bytes = 0;
};

// The wrapper appends "start_ns end_ns answer_bytes" per compiler run.
std::vector<ChildRun> readChildLog(const fs::path& log) {
  std::vector<ChildRun> runs;
  std::ifstream in(log);
  long long start = 0, end = 0;
  long bytes = 0;
  while (in >> start >> end >> bytes) runs.push_back({(end - start) / 1e9, bytes});
  return runs;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int files = 24;
  int reps = 3;
  std::string solc = quarn::bench::DefaultSolc();
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--files") {
      files = std::atoi(argv[i + 1]);
    } else if (flag == "--reps") {
      reps = std::atoi(argv[i + 1]);
    } else if (flag == "--solc") {
      solc = argv[i + 1];
    } else {
      std::cerr << "unknown flag " << flag << "\n";
      return 2;
    }
  }
  if (files < 1 || reps < 1) {
    std::cerr << "--files and --reps must be at least 1\n";
    return 2;
  }

  std::string tmpl = (fs::temp_directory_path() / "quarn-analyze-bench-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path work = tmpl;
  const fs::path corpus = work / "corpus";
  const fs::path log = work / "child.log";
  const fs::path wrapper = work / "solcjs";
  quarn::bench::writeCorpus(corpus, files);
  {
    std::ofstream w(wrapper);
    // solcjs reads its standard input with one synchronous read loop on a
    // descriptor it has made non-blocking, so input arriving through a pipe
    // in pieces makes it fail with EAGAIN. The wrapper hands it a file.
    w << "#!/bin/sh\n"
      << "cat > '" << (work / "input.json").string() << "'\n"
      << "s=$(date +%s%N)\n"
      << "'" << solc << "' \"$@\" < '" << (work / "input.json").string() << "' > '"
      << (work / "answer.json").string() << "'\n"
      << "rc=$?\n"
      << "e=$(date +%s%N)\n"
      << "echo \"$s $e $(wc -c < '" << (work / "answer.json").string() << "')\" >> '"
      << log.string() << "'\n"
      << "cat '" << (work / "answer.json").string() << "'\n"
      << "exit $rc\n";
  }
  fs::permissions(wrapper, fs::perms::owner_all);

  const long rss_before = peakRssKiB();
  std::ofstream null_out("/dev/null");
  std::ostringstream err;
  quarn::cli::Io io{null_out, err};
  const std::vector<std::string> args = {corpus.string(), "--solc", wrapper.string()};

  std::vector<double> walls, childs, owns;
  long peak_after_first = 0;
  long answer_bytes = 0;
  size_t seen_runs = 0;
  for (int r = 0; r < reps; ++r) {
    auto start = Clock::now();
    quarn::Status st = quarn::cli::runAnalyze(args, io);
    double wall = quarn::bench::SecondsSince(start);
    if (!st.ok()) {
      std::cerr << "analyze failed: " << st.error().Message() << "\n" << err.str();
      return 1;
    }
    if (r == 0) peak_after_first = peakRssKiB();
    std::vector<ChildRun> runs = readChildLog(log);
    double child = 0;
    for (size_t k = seen_runs; k < runs.size(); ++k) {
      child += runs[k].seconds;
      answer_bytes = runs[k].answer_bytes;
    }
    seen_runs = runs.size();
    walls.push_back(wall);
    childs.push_back(child);
    owns.push_back(wall - child);
  }

  // The same work step by step, for a breakdown of quarn's share.
  quarn::frontend::Runner runner;
  runner.SolcPath = wrapper.string();
  auto t0 = Clock::now();
  auto compiled = runner.Compile({corpus.string()});
  double compile_wall = quarn::bench::SecondsSince(t0);
  if (!compiled.ok()) {
    std::cerr << compiled.error().Message() << "\n";
    return 1;
  }
  std::vector<ChildRun> runs = readChildLog(log);
  double compile_child = runs.back().seconds;
  t0 = Clock::now();
  quarn::analyzer::Report report = quarn::analyzer::Analyze(*compiled);
  double analyze_s = quarn::bench::SecondsSince(t0);
  t0 = Clock::now();
  quarn::analyzer::FormatText(null_out, report);
  double text_s = quarn::bench::SecondsSince(t0);
  t0 = Clock::now();
  quarn::Status js = quarn::analyzer::FormatJSON(null_out, report);
  double json_s = quarn::bench::SecondsSince(t0);
  if (!js.ok()) {
    std::cerr << js.error().Message() << "\n";
    return 1;
  }

  const double wall = median(walls), child = median(childs), own = median(owns);
  const double answer_mib = answer_bytes / 1048576.0;
  const double peak_mib = peak_after_first / 1024.0;
  const double base_mib = rss_before / 1024.0;
  std::printf("corpus: %d files, %zu contracts, %lld functions, %lld findings\n", files,
              report.Contracts.size(), static_cast<long long>(report.TotalFunctions),
              static_cast<long long>(report.Findings.size()));
  std::printf("compiler answer: %.2f MiB\n", answer_mib);
  std::printf(
      "analyze command (median of %d): wall %.3f s, compiler %.3f s, quarn %.3f s = %.2f%%\n", reps,
      wall, child, own, 100 * own / wall);
  std::printf("  per run quarn share:");
  for (size_t k = 0; k < walls.size(); ++k) std::printf(" %.2f%%", 100 * owns[k] / walls[k]);
  std::printf("\n");
  std::printf(
      "breakdown: compile without child %.3f s, Analyze %.4f s, FormatText %.4f s, "
      "FormatJSON %.4f s\n",
      compile_wall - compile_child, analyze_s, text_s, json_s);
  std::printf(
      "peak RSS after the first run: %.1f MiB = %.2fx the answer (%.1f MiB before the "
      "run, growth %.1f MiB = %.2fx)\n",
      peak_mib, peak_mib / answer_mib, base_mib, peak_mib - base_mib,
      (peak_mib - base_mib) / answer_mib);

  std::error_code ec;
  fs::remove_all(work, ec);
  return 0;
}
