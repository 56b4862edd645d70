#pragma once

#include <cstdint>
#include <string>

#include "cli/app.h"
#include "cli/flags.h"
#include "frontend/solc.h"
#include "support/error.h"

namespace quarn::cli {

/// The flags of the differential check, shared by convert and verify.
struct DifferentialFlags {
  bool* Enabled = nullptr;
  int64_t* Runs = nullptr;
  std::string* Seed = nullptr;
  std::string* Evm = nullptr;

  /// Registers --differential, --runs, --seed and --evm on fs.
  void Register(FlagSet& fs);
};

/// Runs the differential check over the packages below out_dir that match
/// the compiled contracts and prints its report on io.out (a progress line
/// per contract on a terminal). Fails with "differential check: <n>
/// contract(s) diverge" when any does, and when the check cannot run.
Status RunDifferentialCheck(const frontend::CompileResult& compiled, const std::string& out_dir,
                            const DifferentialFlags& flags, const std::string& gno_flag, Io io);

}  // namespace quarn::cli
