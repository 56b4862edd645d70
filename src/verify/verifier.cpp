#include "verify/verifier.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "support/gotext.h"
#include "support/paths.h"
#include "support/subprocess.h"
#include "verify/gno_imports.h"

namespace quarn::verify {
namespace {

// The folder of the nearest gnowork.toml at or above dir, or "".
std::string enclosingWorkspace(const std::string& dir) {
  auto abs = support::AbsPath(dir);
  if (!abs.ok()) return "";
  std::string d = support::CleanPath(abs.value());
  while (true) {
    if (support::FileExists(support::JoinPath(d, "gnowork.toml"))) return d;
    std::string parent = support::DirPath(d);
    if (parent == d) return "";
    d = parent;
  }
}

// The module paths gno finds in a workspace: every gnomod.toml below root,
// leaving out nested workspaces (folders with their own gnowork.toml).
std::set<std::string> workspaceModules(const std::string& root) {
  std::set<std::string> modules;
  Status walked = support::Walk(
      root,
      [&](const std::string& path, const support::WalkEntry& entry, const Error* err) -> Status {
        if (err != nullptr) return Ok();  // what cannot be read cannot be found by gno either
        if (entry.is_dir) {
          if (path != root && support::FileExists(support::JoinPath(path, "gnowork.toml"))) {
            return support::SkipDir();
          }
          return Ok();
        }
        if (support::BasePath(path) == "gnomod.toml") {
          auto module = ReadModulePath(support::DirPath(path));
          if (module.ok()) modules.insert(module.value());
        }
        return Ok();
      });
  (void)walked;  // the callback never stops the walk
  return modules;
}

// A run in the offline workspace reports the package under its module path
// ("FAIL    ./gno.land/p/x/y 	0.01s", "gno.land/p/x/y/y.gno:3:1: ..."), where a
// run in the verified folder says "." and "y.gno:3:1" (or "./y" and
// "y/y.gno:3:1" for a package in a subfolder "y"). Puts those back, so that
// which way the package was run does not show. shown is the package's folder
// relative to the verified one ("." for the folder itself).
std::string asIfRunInPlace(const std::string& text, const std::string& module,
                           const std::string& shown) {
  const std::string token = "./" + module;
  const std::string prefix = module + "/";
  const std::string token_shown = shown == "." ? "." : "./" + shown;
  const std::string prefix_shown = shown == "." ? "" : shown + "/";
  auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    std::string_view line(text.data() + pos, end - pos);
    pos = end;
    // A package error that names the package before the position
    // ("<module>:<module>/<file>.gno:3:20-34: ...") keeps only the position.
    if (support::HasPrefix(line, module + ":" + prefix)) line = line.substr(module.size() + 1);
    // An error position at the start of a line: "<module>/<file>.gno:".
    if (support::HasPrefix(line, prefix)) {
      std::string_view rest = line.substr(prefix.size());
      size_t colon = rest.find(':');
      if (colon != std::string_view::npos && support::HasSuffix(rest.substr(0, colon), ".gno") &&
          rest.substr(0, colon).find_first_of(" \t") == std::string_view::npos) {
        out += prefix_shown;
        line = rest;
      }
    }
    // The package named as a pattern in a report line.
    size_t from = 0;
    while (true) {
      size_t at = line.find(token, from);
      if (at == std::string_view::npos) break;
      size_t after = at + token.size();
      bool starts = at == 0 || is_space(line[at - 1]);
      bool ends = after == line.size() || is_space(line[after]);
      if (starts && ends) {
        out.append(line.substr(from, at - from));
        out += token_shown;
      } else {
        out.append(line.substr(from, after - from));
      }
      from = after;
    }
    out.append(line.substr(from));
  }
  return out;
}

// The error of a run that did not pass, wrapping cause.
Error failure(const Result& res, Error cause) {
  const std::string joined = res.Stdout + "\n" + res.Stderr;
  bool missing_stdlib = false;
  for (const char* marker : kStdlibMarkers) {
    missing_stdlib = missing_stdlib || joined.find(marker) != std::string::npos;
  }
  // The type check says it differently: it cannot open the library's folder
  // below GNOROOT ("open <root>/gnovm/stdlibs/strings: no such file or directory").
  for (const std::string& line : support::Split(joined, "\n")) {
    missing_stdlib = missing_stdlib || (line.find("/gnovm/stdlibs/") != std::string::npos &&
                                        line.find("no such file or directory") != std::string::npos);
  }
  {
    if (missing_stdlib) {
      return Wrap(std::string("gno test falló porque GNOROOT no apunta a las stdlibs de gno "
                              "(ejecuta 'git clone --depth=1 ") +
                      kGnoRepoURL + " ~/.gno/src && export GNOROOT=$HOME/.gno/src'): ",
                  std::move(cause));
    }
  }
  return Wrap("gno test falló: ", std::move(cause));
}

// A runner that never got going: no output, and the reason as the cause.
VerifyOutcome notStarted(Error cause) {
  Result res;
  VerifyOutcome outcome;
  outcome.Err = failure(res, std::move(cause));
  outcome.Res = std::move(res);
  return outcome;
}

// The outcome of the type check and the test run (the test run is absent
// when the type check failed and stopped the verification).
VerifyOutcome finished(const std::vector<support::ProcessResult>& runs, std::string out,
                       std::string err) {
  VerifyOutcome outcome;
  Result res;
  res.Passed = !runs.empty() && runs.back().Success();
  res.Stdout = std::move(out);
  res.Stderr = std::move(err);
  if (!res.Passed) {
    // The first run is the type check; a package that does not compile stops there.
    std::string cause = runs.empty() ? "no gno command ran" : runs.back().StatusText();
    if (runs.size() == 1) cause = "gno lint: " + cause;
    outcome.Err = failure(res, Error(cause));
  }
  outcome.Res = std::move(res);
  return outcome;
}

// The gno packages a verification covers: the folder itself when it holds a
// gnomod.toml, otherwise every folder below it that does (hidden folders
// left out), in path order. Empty when there is none.
std::vector<std::string> packagesIn(const std::string& dir) {
  if (support::FileExists(support::JoinPath(dir, "gnomod.toml"))) return {dir};
  std::vector<std::string> found;
  (void)support::Walk(
      dir, [&](const std::string& path, const support::WalkEntry& entry, const Error* err) -> Status {
        if (err != nullptr || !entry.is_dir || entry.is_symlink) return Ok();
        if (path != dir && support::HasPrefix(support::BasePath(path), ".")) {
          return support::SkipDir();
        }
        if (path != dir && support::FileExists(support::JoinPath(path, "gnomod.toml"))) {
          found.push_back(path);
        }
        return Ok();
      });
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

bool NeedsOfflineWorkspace(const std::string& dir) {
  if (!support::FileExists(support::JoinPath(dir, "gnomod.toml"))) return false;
  auto module = ReadModulePath(dir);
  if (!module.ok()) return false;  // gno explains a broken manifest itself
  // gno reports an unreadable file better than we can: what can be read decides.
  std::vector<std::string> found;
  (void)CollectGnoImports(dir, true, found);
  std::set<std::string> imports;
  for (std::string& imp : found) {
    if (IsDomainImport(imp)) imports.insert(std::move(imp));
  }
  imports.erase(module.value());  // an external test package imports the package itself
  if (imports.empty()) return false;
  const std::string root = enclosingWorkspace(dir);
  if (!root.empty()) {
    for (const std::string& held : workspaceModules(root)) imports.erase(held);
  }
  return !imports.empty();
}

VerifyOutcome Verifier::VerifyDir(const support::Context& ctx, const std::string& dir) {
  std::string program = BinaryPath.empty() ? "gno" : BinaryPath;
  if (BinaryPath.empty() && !support::LookPath(program).ok()) {
    // A newcomer's first run: scripts/setup.sh put gno inside the tree.
    const std::string from = TreeFrom.empty() ? support::ExecutableDir() : TreeFrom;
    std::string beside = support::FindBesideTree(kTreeGno, from);
    if (beside.empty()) {
      return notStarted(Error(
          "exec: \"gno\": executable file not found in $PATH (tampoco se encontró " +
          std::string(kTreeGno) + " en " + support::SafeText(from) +
          " ni en sus carpetas superiores, donde lo instala scripts/setup.sh); indique gno con "
          "--gno <ruta>"));
    }
    program = beside;
  }
  // gno runs in the package folder (or a workspace): a relative path to it
  // means relative to where quarn was started.
  if (program.find('/') != std::string::npos && !support::IsAbsPath(program)) {
    auto abs = support::AbsPath(program);
    if (abs.ok()) program = abs.value();
  }
  if (ctx.Deadline && std::chrono::steady_clock::now() >= *ctx.Deadline) {
    return notStarted(Error("context deadline exceeded"));
  }

  // Every package is type-checked first (gno lint), then tested: "gno test"
  // over a package without test files says "no test files" and never
  // compiles it, so the tests alone prove nothing about such a package.
  const std::vector<std::vector<std::string>> steps = {{"lint"}, {"test", "-v"}};

  // A folder of several packages (convert's own layout: out/token,
  // out/vault, ...) or a package importing gno.land/... packages that no
  // enclosing workspace holds runs in one temporary offline workspace. A gno
  // that cannot be found is reported by the direct run below, in the same
  // words whichever way the package would have been run.
  const std::vector<std::string> packages = packagesIn(dir);
  const bool in_place = packages.empty() || (packages.size() == 1 && packages[0] == dir);
  if (support::LookPath(program).ok() && (!in_place || NeedsOfflineWorkspace(dir))) {
    // Module path -> the package's folder relative to dir, longest first so
    // that a module nested in another is put back before its parent.
    std::vector<std::pair<std::string, std::string>> shown;
    for (const std::string& pkg : packages) {
      auto module = ReadModulePath(pkg);
      if (!module.ok()) return notStarted(std::move(module).take_error());
      auto rel_path = support::RelPath(dir, pkg);
      std::string rel = rel_path.ok() ? rel_path.value() : pkg;
      shown.emplace_back(module.value(), rel);
    }
    std::sort(shown.begin(), shown.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    auto runs = RunGnoOffline(program, packages, steps);
    if (!runs.ok()) return notStarted(std::move(runs).take_error());
    std::string out, err;
    for (const support::ProcessResult& run : *runs) {
      out += run.out;
      err += run.err;
    }
    for (const auto& [module, rel] : shown) {
      out = asIfRunInPlace(out, module, rel);
      err = asIfRunInPlace(err, module, rel);
    }
    return finished(*runs, std::move(out), std::move(err));
  }

  std::vector<support::ProcessResult> runs;
  std::string out, err;
  for (const std::vector<std::string>& step : steps) {
    support::Command cmd;
    cmd.argv = {program};
    cmd.argv.insert(cmd.argv.end(), step.begin(), step.end());
    cmd.argv.push_back(step.front() == "lint" ? "." : "./...");
    cmd.dir = dir;
    auto run = support::Run(cmd);
    if (!run.ok()) return notStarted(std::move(run).take_error());
    out += run->out;
    err += run->err;
    runs.push_back(std::move(*run));
    if (!runs.back().Success()) break;
  }
  return finished(runs, std::move(out), std::move(err));
}

}  // namespace quarn::verify
