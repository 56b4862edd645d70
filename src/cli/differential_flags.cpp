/*
 * Registers the differential-check flags and runs that check. Register stores pointers owned by
 * the FlagSet, and RunDifferentialCheck reads them, so it must run only after the flags are
 * parsed. The check settles the gno and EVM helper paths, a run count and a seed, then finds the
 * converted packages that match the compiled contracts. It runs them, prints the report, and turns
 * any diverged or unchecked contract into an error.
 */
#include "cli/differential_flags.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "differential/differential.h"
#include "support/parse_int.h"

namespace quarn::cli {

void DifferentialFlags::Register(FlagSet& fs) {
  Enabled = fs.Bool("differential", false,
                    "Run the converted contracts side by side with their Solidity on an EVM");
  Runs = fs.Int("runs", 24, "Call sequences per contract for --differential");
  Seed = fs.String("seed", "", "Seed of the --differential sequences (default: from the clock)");
  Evm = fs.String("evm", "", "Explicit path to the EVM helper (default: tools/evm/bin/evmrun)");
}

namespace {

// gno for the check: the flag, then the tree's own tools/gno/bin/gno next to
// the quarn binary, then PATH.
std::string gnoPath(const std::string& flag) {
  if (!flag.empty()) return flag;
  std::error_code ec;
  namespace fs = std::filesystem;
  // /proc/self/exe names the running binary on Linux; if it cannot be read, ec is set, the folder
  // walk is skipped and the plain name "gno" is left to PATH.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Climbs from the binary's folder toward the root, which is never tried: /a/bin/quarn tries
    // /a/bin/tools/gno/bin/gno, then /a/tools/gno/bin/gno.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
      fs::path cand = dir / "tools/gno/bin/gno";
      if (fs::exists(cand, ec)) return cand.string();
    }
  }
  return "gno";
}

}  // namespace

Status RunDifferentialCheck(const frontend::CompileResult& compiled, const std::string& out_dir,
                            const DifferentialFlags& flags, const std::string& gno_flag, Io io) {
  differential::Options opts;
  opts.GnoPath = gnoPath(gno_flag);
  opts.EvmPath = differential::DefaultEvmPath(*flags.Evm);
  // A zero or negative --runs still gives one sequence per contract.
  opts.Runs = int(std::max<int64_t>(1, *flags.Runs));
  if (flags.Seed->empty()) {
    // Clock ticks reduced modulo 1000000007, so a clock seed is always below that bound and is
    // printed below for repeating the run.
    opts.Seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007;
  } else {
    auto seed = support::ParseInt(*flags.Seed, 10);
    if (!seed.ok() || *seed < 0) return Error("--seed must be a non-negative integer");
    opts.Seed = uint64_t(*seed);
  }
  // Progress lines are wired only when the stream is the process's own standard error and that is
  // a terminal; otherwise Progress stays unset.
  if (&io.err == &std::cerr && isatty(STDERR_FILENO) != 0) {
    std::ostream* err = &io.err;
    opts.Progress = [err](const std::string& line) {
      *err << "quarn differential: " << line << "\n" << std::flush;
    };
  }
  io.out << "differential: seed " << opts.Seed << " (--seed " << opts.Seed
         << " repeats this run)\n";
  auto targets = differential::FindTargets(compiled, out_dir);
  if (!targets.ok()) return targets.error();
  if (targets->empty()) return Error("differential check: no contract of the sources matches a package in " + out_dir);
  auto rep = differential::RunDifferential(*targets, opts);
  if (!rep.ok()) return Wrap("differential check: ", rep.error());
  io.out << rep->Text() << std::flush;
  int diverged = 0;
  int failed = 0;
  // Counted over every contract so that the error reports both totals.
  for (const auto& c : rep->Contracts) {
    diverged += c.Diverged ? 1 : 0;
    failed += c.Failed ? 1 : 0;
  }
  if (diverged > 0 || failed > 0) {
    std::string msg = "differential check: " + std::to_string(diverged) + " contract(s) diverge";
    if (failed > 0) msg += ", " + std::to_string(failed) + " could not be checked";
    return Error(msg);
  }
  return Ok();
}

}  // namespace quarn::cli
