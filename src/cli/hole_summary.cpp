#include "cli/hole_summary.h"

#include <string>

#include "support/gotext.h"

namespace quarn::cli {
namespace {

/// "<file>:<line>" of a hole's Solidity construct; empty when unknown.
std::string solidityPlace(const resolve::HoleSite& h) {
  // No source file means no place, so the hole line drops its "(Solidity …)" part; a line of 0 is
  // left off, giving "a.sol" rather than "a.sol:0".
  if (h.SourceFile.empty()) return "";
  std::string place = support::SafeText(h.SourceFile);
  if (h.SourceLine > 0) place += ":" + std::to_string(h.SourceLine);
  return place;
}

}  // namespace

HoleCounts WriteHoleReport(std::ostream& out, const std::vector<resolve::PackageHoles>& report) {
  HoleCounts left;
  std::vector<std::string> not_ready;
  for (const resolve::PackageHoles& p : report) {
    left.Holes += p.Sites.size();
    if (!p.ReadyToDeploy()) {
      // Collected now but printed last, after the hole list and the blocked functions.
      not_ready.push_back(support::SafeText(p.Package) + ": " + resolve::ConstructionProblem(p));
    }
  }
  left.NotReady = not_ready.size();
  // With no holes nothing is written, even for packages that are not ready, but their count is
  // still returned.
  if (left.Holes == 0) return left;
  out << "TODO holes left (each panics when reached):\n";
  for (const resolve::PackageHoles& p : report) {
    for (const resolve::HoleSite& h : p.Sites) {
      out << "  " << support::SafeText(h.File) << ":" << h.Line << ": hole "
          << support::SafeText(h.ID);
      if (!h.Reason.empty()) out << " " << support::SafeText(h.Reason);
      if (!h.Function.empty()) out << " in " << support::SafeText(h.Function);
      const std::string from = solidityPlace(h);
      if (!from.empty()) out << " (Solidity " << from << ")";
      out << "\n";
    }
  }
  bool header = false;
  for (const resolve::PackageHoles& p : report) {
    if (p.Blocked.empty()) continue;
    // The heading is written once, before the first package that has blocked functions, and not at
    // all when none has.
    if (!header) out << "Exported functions that reach a TODO hole:\n";
    header = true;
    std::vector<std::string> names;
    for (const resolve::BlockedFunction& b : p.Blocked) {
      names.push_back(support::SafeText(resolve::DescribeBlocked(b)));
    }
    out << "  " << support::SafeText(p.Package) << ": " << support::Join(names, ", ") << "\n";
  }
  for (const std::string& line : not_ready) out << "Not ready to deploy: " << line << "\n";
  return left;
}

void WriteVerdict(std::ostream& out, const HoleCounts& left) {
  if (left.Holes == 0) {
    out << "Verified: every package compiles and passes its tests; no TODO holes.\n";
    return;
  }
  // Singular and plural follow the count: 1 gives "1 hole panics", 3 gives "3 holes panic".
  out << "Verified with TODO holes: every package compiles and passes its tests, but "
      << left.Holes << (left.Holes == 1 ? " hole panics" : " holes panic")
      << " when reached (listed above)";
  if (left.NotReady > 0) {
    out << "; " << left.NotReady << (left.NotReady == 1 ? " package is" : " packages are")
        << " not ready to deploy";
  }
  out << ".\n";
}

}  // namespace quarn::cli
