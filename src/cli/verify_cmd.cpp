#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/app.h"
#include "cli/differential_flags.h"
#include "cli/flags.h"
#include "cli/hole_summary.h"
#include "differential/model.h"
#include "frontend/solc.h"
#include "resolve/hole_report.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "support/context.h"
#include "verify/verifier.h"

namespace quarn::cli {
namespace {

// The Solidity sources convert recorded in the packages' header lines, read
// relative to the working folder (as convert was given them) or else to the
// output folder's parent.
std::vector<std::string> recordedSources(const std::string& dir) {
  std::vector<std::string> out;
  std::vector<std::string> dirs = {dir};
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.is_directory(ec)) dirs.push_back(e.path().string());
  }
  for (const std::string& d : dirs) {
    auto pkg = differential::ReadGnoPackage(d);
    if (!pkg.ok()) continue;
    for (const std::string& src : pkg->SourcePaths) {
      std::string path = src;
      if (!support::FileExists(path)) {
        path = support::JoinPath(support::DirPath(support::CleanPath(dir)), src);
      }
      if (support::FileExists(path) &&
          std::find(out.begin(), out.end(), path) == out.end()) {
        out.push_back(path);
      }
    }
  }
  return out;
}

// The hole report of every package (a folder holding gnomod.toml) at or
// below dir, in path order; a folder that cannot be read is left out.
std::vector<resolve::PackageHoles> holesBelow(const std::string& dir) {
  std::vector<std::string> packages;
  (void)support::Walk(dir, [&](const std::string& p, const support::WalkEntry& e,
                               const Error* err) -> Status {
    if (err == nullptr && !e.is_dir && support::BasePath(p) == "gnomod.toml") {
      packages.push_back(support::DirPath(p));
    }
    return Ok();
  });
  std::sort(packages.begin(), packages.end());
  std::vector<resolve::PackageHoles> report;
  for (const std::string& pkg : packages) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(pkg, ec)) {
      if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : names) {
      if (!support::HasSuffix(name, ".gno")) continue;
      const std::string path = support::JoinPath(pkg, name);
      Result<std::string> text = support::ReadFile(path);
      if (text.ok()) files.emplace_back(path, std::move(*text));
    }
    report.push_back(resolve::FindPackageHoles(pkg, files));
  }
  return report;
}

Status verifyDifferential(const std::string& dir, const std::string& source,
                          const std::string& solc, const DifferentialFlags& diff,
                          const std::string& gno, Io io) {
  std::vector<std::string> inputs;
  if (!source.empty()) {
    inputs.push_back(source);
  } else {
    inputs = recordedSources(dir);
  }
  if (inputs.empty()) {
    return Error("differential check: cannot find the Solidity sources of " + dir +
                 "; give them with --source PATH");
  }
  frontend::Runner runner;
  runner.SolcPath = solc;
  runner.WantBytecode = true;
  auto compiled = runner.Compile(inputs);
  if (!compiled.ok()) return compiled.error();
  return RunDifferentialCheck(*compiled, dir, diff, gno, io);
}

}  // namespace

Status runVerify(const std::vector<std::string>& args, Io io) {
  FlagSet fs("verify", io.err);
  fs.SetSynopsis("quarn verify [options] [dir]");
  std::string* gno = fs.String("gno", "", "Explicit path to gno binary");
  DifferentialFlags diff;
  diff.Register(fs);
  std::string* source =
      fs.String("source", "", "Solidity sources for --differential (default: those convert recorded)");
  std::string* solc = fs.String("solc", "", "Explicit path to solc or solcjs binary");
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  // Further positional arguments are ignored.
  const std::string dir = fs.Args().empty() ? "." : fs.Args().front();
  if (*diff.Enabled) return verifyDifferential(dir, *source, *solc, diff, *gno, io);

  verify::Verifier verifier(*gno);
  verify::VerifyOutcome outcome = verifier.VerifyDir(support::Context::Background(), dir);
  // gno's own words first, unchanged; the program entry adds the "error: "
  // line after them.
  if (outcome.Res) {
    if (!outcome.Res->Stdout.empty()) io.out << outcome.Res->Stdout << std::flush;
    if (!outcome.Res->Stderr.empty()) io.err << outcome.Res->Stderr << std::flush;
  }
  if (outcome.Err) return *outcome.Err;
  // gno passes a package whose TODO holes panic only when reached: a pass
  // with holes says so, and which packages cannot be deployed as they are.
  std::ostringstream holes;
  HoleCounts left = WriteHoleReport(holes, holesBelow(dir));
  if (left.Holes > 0) {
    io.out << holes.str();
    WriteVerdict(io.out, left);
    io.out << std::flush;
  }
  return Ok();
}

}  // namespace quarn::cli
