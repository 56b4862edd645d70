#pragma once

#include <string>
#include <vector>

#include "support/error.h"
#include "support/subprocess.h"

namespace quarn::verify {

/// Runs `gno test <flags> <package>...` once over the given package folders inside a fresh
/// temporary gno workspace (a folder with gnowork.toml) that holds a copy of each package, placed
/// at its module path read from its gnomod.toml (`module = "..."`), plus every gno.land/p/... (and
/// gno.land/r/...) package they import, transitively, copied from the gno's GNOROOT examples
/// (`<GNOROOT>/examples/<import path>`), so that no import is fetched from the network. Only the
/// given packages' tests run (not the platform packages'). Fails only when the workspace cannot be
/// set up (no gnomod.toml, unreadable module line, an import found nowhere is NOT an error - gno
/// reports it); gno's own failure comes back as a non-zero exit in the ProcessResult, with gno's
/// output (paths inside it may name the temporary folder). The temporary folder is removed on every
/// path.
Result<support::ProcessResult> RunGnoTestOffline(const std::string& gno_path,
                                                  const std::vector<std::string>& package_dirs,
                                                  const std::vector<std::string>& flags = {"-v"});

/// Like RunGnoTestOffline, but runs several gno commands one after another in the same workspace
/// (built once): each entry of commands is gno's arguments before the package patterns, such as
/// {"lint"} or {"test", "-v"}. Stops after the first command that does not succeed; the answer
/// holds one ProcessResult per command that ran, in order.
Result<std::vector<support::ProcessResult>> RunGnoOffline(
    const std::string& gno_path, const std::vector<std::string>& package_dirs,
    const std::vector<std::vector<std::string>>& commands);

/// The gno's GNOROOT (`gno env GNOROOT`), cached per gno path for the process.
Result<std::string> GnoRoot(const std::string& gno_path);

/// The module path a package folder's gnomod.toml declares (its top-level
/// `module = "..."` line). Fails when the file cannot be read, has no module
/// line, or the line is not a quoted non-empty path.
Result<std::string> ReadModulePath(const std::string& package_dir);

}  // namespace quarn::verify
