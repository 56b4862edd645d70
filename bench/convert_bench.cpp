// Cost of one whole conversion: `quarn convert <corpus> -o <out>` (no
// verification) over N contracts of the reliability corpus
// (tests/codegen/corpus/gen_corpus.py) in a single driver::Convert call, as
// the convert command makes it. It reports
//   - quarn's own time: the wall time minus the time of the child processes
//     (the compiler and every gofmt), and, as a cross-check, the CPU time
//     quarn itself used (quarn is single-threaded and waits for its
//     children, so its own work is that CPU time plus its file I/O);
//   - peak memory: the process's peak resident size against the size of the
//     compiler's standard-JSON answer.
// Limits checked: own time at most 5% of the wall time, peak memory at most
// 3x the compiler's answer; the exit status is 1 when either is exceeded.
//
// The compiler is timed by this same program: quarn is given a link to it
// named "solc", and in that role it runs the real compiler on the same
// standard streams, then logs the elapsed time and the size of the answer it
// wrote. gofmt is timed the way the generator meets it: after the
// conversion, every contract source it wrote (and the merged runtime, which
// is formatted once per run) goes through the same FormatGoSource again, one
// child each, timed from this side.
//
// The conversion runs R times (each into a fresh folder); the time limit is
// checked on the best run, since other work on the machine only ever adds
// wall time, and the median is shown beside it. Memory is checked on the
// first run, which starts from a fresh heap as a quarn process does.
//
// Usage: convert_bench [N] [R] [SOLC]   (defaults: 120, 3, the project's solcjs)

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "driver/convert.h"
#include "support/gofmt.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "support/subprocess.h"

namespace fs = std::filesystem;
using quarn::bench::Clock;

namespace {

constexpr const char* kLogVar = "QUARN_BENCH_LOG";
constexpr const char* kRealSolcVar = "QUARN_BENCH_SOLC";

double seconds(const timeval& tv) {
  return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
}

double cpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return seconds(ru.ru_utime) + seconds(ru.ru_stime);
}

// A "Vm...:" line of /proc/self/status, in KiB.
long statusKiB(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
  }
  return 0;
}

// The compiler's stand-in: runs the real compiler with our own standard
// streams and logs "<nanoseconds> <bytes of standard output>" (quarn sends
// the answer to a file).
int wrapSolc(int argc, char** argv) {
  const char* real = std::getenv(kRealSolcVar);
  const char* log = std::getenv(kLogVar);
  if (real == nullptr || log == nullptr) {
    std::fprintf(stderr, "convert_bench: solc stand-in without its environment\n");
    return 2;
  }
  quarn::support::Command cmd;
  cmd.argv = {real};
  for (int i = 1; i < argc; ++i) cmd.argv.push_back(argv[i]);
  cmd.inherit_stdio = true;
  auto start = Clock::now();
  auto run = quarn::support::Run(cmd);
  long long ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  struct stat sb{};
  long long bytes = fstat(STDOUT_FILENO, &sb) == 0 && S_ISREG(sb.st_mode) ? sb.st_size : 0;
  std::ofstream(log, std::ios::app) << ns << " " << bytes << "\n";
  if (!run.ok()) {
    std::fprintf(stderr, "%s\n", run.error().Message().c_str());
    return 127;
  }
  return run->exit_code;
}

struct Measure {
  double wall = 0, solc_s = 0, gofmt_s = 0, own_cpu = 0;
  size_t gofmt_runs = 0, packages = 0, files = 0;
  long long holes = 0, json_bytes = 0;
  long rss_before = 0, peak = 0;
  std::vector<std::pair<std::string, double>> stages;
  double own() const { return wall - solc_s - gofmt_s; }
};

// One conversion of work/sol into work/out<r>, with its children timed.
std::optional<Measure> measureOnce(const fs::path& work, int r, const std::string& log) {
  quarn::driver::ConvertOptions opts;
  opts.Inputs = {(work / "sol").string()};
  opts.OutDir = (work / ("out" + std::to_string(r))).string();
  opts.Compiler.SolcPath = (work / "bin" / "solc").string();
  opts.Gen = quarn::codegen::DefaultOptions();
  // Where the wall time goes, stage by stage.
  std::vector<std::pair<std::string, Clock::time_point>> marks;
  opts.Progress = [&](const std::string& line) { marks.emplace_back(line, Clock::now()); };

  Measure m;
  // Each run's own peak: writing 5 to clear_refs resets the process's peak
  // resident size (VmHWM) to its current size.
  std::ofstream("/proc/self/clear_refs") << "5";
  m.rss_before = statusKiB("VmRSS");
  const double cpu0 = cpuSeconds();
  const auto t0 = Clock::now();
  quarn::driver::ConvertOutcome got =
      quarn::driver::Convert(quarn::support::Context::Background(), opts);
  const auto t1 = Clock::now();
  m.wall = std::chrono::duration<double>(t1 - t0).count();
  m.own_cpu = cpuSeconds() - cpu0;
  m.peak = statusKiB("VmHWM");
  if (!got.ok()) {
    std::fprintf(stderr, "convert failed: %s\n", got.Err->Message().c_str());
    return std::nullopt;
  }
  for (size_t i = 0; i < marks.size(); ++i) {
    const Clock::time_point end = i + 1 < marks.size() ? marks[i + 1].second : t1;
    const double secs = std::chrono::duration<double>(end - marks[i].second).count();
    m.stages.emplace_back(marks[i].first, secs);
  }
  {
    std::ifstream in(log);
    long long ns = 0, bytes = 0;
    while (in >> ns >> bytes) {
      m.solc_s += static_cast<double>(ns) / 1e9;
      m.json_bytes = std::max(m.json_bytes, bytes);
    }
  }
  // gofmt: one child per contract source plus one for the merged runtime.
  std::vector<const std::string*> formatted;
  bool runtime_seen = false;
  for (const auto& f : got.Res->Files) {
    const std::string base = quarn::support::BasePath(f.RelPath);
    if (base == "gnomod.toml") ++m.packages;
    if (!quarn::support::HasSuffix(base, ".gno") || quarn::support::HasSuffix(base, "_test.gno")) {
      continue;
    }
    if (base == "solrt_gen.gno") {
      if (runtime_seen) continue;
      runtime_seen = true;
    }
    formatted.push_back(&f.Content);
  }
  const auto g0 = Clock::now();
  for (const std::string* src : formatted) (void)quarn::support::FormatGoSource(*src);
  m.gofmt_s = quarn::bench::SecondsSince(g0);
  m.gofmt_runs = formatted.size();
  m.files = got.Res->Files.size();
  m.holes = got.Res->TotalHoles;
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self_name = fs::path(argv[0]).filename().string();
  if (self_name == "solc") return wrapSolc(argc, argv);

  int n = argc > 1 ? std::atoi(argv[1]) : 120;
  int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::string solc =
      argc > 3 ? argv[3] : quarn::bench::DefaultSolc();
  fs::path work = fs::temp_directory_path() / ("quarn-convert-bench-" + std::to_string(getpid()));
  fs::create_directories(work / "sol");
  fs::create_directories(work / "bin");

  if (!quarn::bench::WriteCorpus(work / "sol", n)) return 1;

  const fs::path self = fs::read_symlink("/proc/self/exe");
  fs::create_symlink(self, work / "bin" / "solc");
  const std::string log = (work / "solc.log").string();
  setenv(kLogVar, log.c_str(), 1);
  setenv(kRealSolcVar, solc.c_str(), 1);

  Measure first;
  std::vector<double> own_shares;
  long peak = 0;
  for (int r = 0; r < reps; ++r) {
    std::ofstream(log, std::ios::trunc).close();
    std::optional<Measure> m = measureOnce(work, r, log);
    if (!m) return 1;
    own_shares.push_back(100.0 * m->own() / m->wall);
    std::printf("run %d: wall %.3f s, solcjs %.3f s, gofmt %.3f s (%zu runs), quarn %.3f s = "
                "%.1f%% (CPU %.3f s = %.1f%%), peak %.1f MiB\n",
                r + 1, m->wall, m->solc_s, m->gofmt_s, m->gofmt_runs, m->own(),
                own_shares.back(), m->own_cpu, 100.0 * m->own_cpu / m->wall,
                static_cast<double>(m->peak) / 1024.0);
    peak = std::max(peak, m->peak);
    if (r == 0) first = std::move(*m);
  }
  std::vector<double> sorted = own_shares;
  std::sort(sorted.begin(), sorted.end());
  const double best_share = sorted.front();
  const double median_share = sorted[sorted.size() / 2];
  // A quarn process converts once: the first run's peak is the one it
  // meets. Later runs start from the heap the earlier ones left behind.
  const double json_mib = static_cast<double>(first.json_bytes) / (1024.0 * 1024.0);
  const double peak_mib = static_cast<double>(first.peak) / 1024.0;
  const double mem_ratio = peak_mib / json_mib;

  std::printf("corpus: %d Solidity files -> %zu packages, %zu files, %lld holes per run\n", n,
              first.packages, first.files, first.holes);
  std::printf("stages of run 1 (wall, children included):\n");
  for (const auto& [name, secs] : first.stages) std::printf("  %-56s %7.3f\n", name.c_str(), secs);
  std::printf("quarn's own time: %.1f%% of the wall time at best, %.1f%% median, over %d run(s)\n",
              best_share, median_share, reps);
  std::printf("memory (run 1): compiler JSON answer %.1f MiB, resident before %.1f MiB, peak "
              "%.1f MiB = %.2fx the answer; highest peak of any run %.1f MiB\n",
              json_mib, static_cast<double>(first.rss_before) / 1024.0, peak_mib, mem_ratio,
              static_cast<double>(peak) / 1024.0);
  const bool time_ok = best_share <= 5.0;
  const bool mem_ok = mem_ratio <= 3.0;
  std::printf("own time <= 5%% of wall: %s; peak memory <= 3x answer: %s\n",
              time_ok ? "yes" : "NO", mem_ok ? "yes" : "NO");
  std::error_code ec;
  fs::remove_all(work, ec);
  return time_ok && mem_ok ? 0 : 1;
}
