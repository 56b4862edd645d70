#pragma once

// How convert and verify tell what is left in the packages they verified:
// every TODO hole, the exported functions that reach one, the packages that
// are not ready to deploy, and a verdict that never calls a package with
// holes simply verified.

#include <cstddef>
#include <ostream>
#include <vector>

#include "resolve/hole_report.h"

namespace quarn::cli {

/// What WriteHoleReport counted.
struct HoleCounts {
  size_t Holes = 0;
  size_t NotReady = 0;
};

/// Writes, when any package holds a TODO stub:
///   TODO holes left (each panics when reached):
///     <file>:<line>: hole <id> [<reason>] [in <function>] [(Solidity <file>:<line>)]
///   Exported functions that reach a TODO hole:      (when any does)
///     <package>: <function> (holds hole <id>), ...
///   Not ready to deploy: <package>: <why>          (one per package)
/// and nothing otherwise. Every text from the files is made safe to print.
HoleCounts WriteHoleReport(std::ostream& out, const std::vector<resolve::PackageHoles>& report);

/// The last line after a passing verification: "Verified: every package
/// compiles and passes its tests; no TODO holes." or "Verified with TODO
/// holes: ... (listed above)[; N package(s) not ready to deploy]."
void WriteVerdict(std::ostream& out, const HoleCounts& left);

}  // namespace quarn::cli
