#include "verify/workspace.h"

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "support/files.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "verify/gno_imports.h"

namespace quarn::verify {
namespace {
namespace fs = std::filesystem;

// A module or import path that can become a folder below the workspace: a
// clean relative path that never climbs out of it.
bool isPlaceablePath(const std::string& path) {
  if (path.empty() || support::IsAbsPath(path) || support::CleanPath(path) != path) return false;
  for (const std::string& part : support::Split(path, "/")) {
    if (part == "..") return false;
  }
  return true;
}

bool isGnoFile(const std::string& name) { return support::HasSuffix(name, ".gno"); }

// Copies a tested package's folder with its subfolders (filetests among
// them), leaving out hidden entries and any gnowork.toml: a nested workspace
// file would hide the platform packages next to it from gno.
Status copyPackageTree(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return Error("mkdir " + to + ": " + ec.message());
  for (auto it = fs::recursive_directory_iterator(from, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.' || name == "gnowork.toml") {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      ec.clear();
      continue;
    }
    fs::path rel = fs::relative(it->path(), from, ec);
    if (ec) return Error("copy " + it->path().string() + ": " + ec.message());
    fs::path target = fs::path(to) / rel;
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
    } else if (it->is_regular_file(ec)) {
      fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
    }
    if (ec) return Error("copy " + it->path().string() + ": " + ec.message());
  }
  if (ec) return Error("copy " + from + ": " + ec.message());
  return Ok();
}

// Copies one platform package from the examples: its gnomod.toml and .gno
// files, not its subfolders (those are other packages, or filetests gno does
// not run for an imported package). An example without gnomod.toml gets one
// naming its import path, so that the workspace finds it under that path.
Status copyPlatformPackage(const std::string& from, const std::string& to,
                           const std::string& import_path) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return Error("mkdir " + to + ": " + ec.message());
  bool has_gnomod = false;
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    std::string name = entry.path().filename().string();
    std::error_code st_ec;
    if (!entry.is_regular_file(st_ec) || !(isGnoFile(name) || name == "gnomod.toml")) continue;
    has_gnomod = has_gnomod || name == "gnomod.toml";
    fs::copy_file(entry.path(), fs::path(to) / name, fs::copy_options::overwrite_existing, st_ec);
    if (st_ec) return Error("copy " + entry.path().string() + ": " + st_ec.message());
  }
  if (ec) return Error("read folder " + from + ": " + ec.message());
  if (!has_gnomod) {
    QUARN_RETURN_IF_ERROR(support::WriteFile(
        to + "/gnomod.toml", "module = " + support::Quote(import_path) + "\ngno = \"0.9\"\n"));
  }
  return Ok();
}

std::mutex gno_root_mu;
std::map<std::string, std::string>& gnoRootCache() {
  static auto* cache = new std::map<std::string, std::string>();
  return *cache;
}

}  // namespace

Result<std::string> ReadModulePath(const std::string& package_dir) {
  const std::string file = support::JoinPath(package_dir, "gnomod.toml");
  auto text = support::ReadFile(file);
  if (!text.ok()) return text.error();
  int line_no = 0;
  for (const std::string& raw : support::Split(text.value(), "\n")) {
    ++line_no;
    std::string_view line = support::TrimSpace(raw);
    // The module key sits at the top level, before the first table.
    if (support::HasPrefix(line, "[")) break;
    if (!support::HasPrefix(line, "module")) continue;
    std::string_view rest = support::TrimSpace(line.substr(6));
    if (!support::HasPrefix(rest, "=")) continue;  // another key, such as "modules"
    rest = support::TrimSpace(rest.substr(1));
    const std::string where = file + ":" + std::to_string(line_no);
    char quote = rest.empty() ? '\0' : rest[0];
    size_t close = (quote == '"' || quote == '\'') ? rest.find(quote, 1) : std::string_view::npos;
    if (close == std::string_view::npos || close == 1) {
      return Error(where + ": unreadable module line: " + std::string(line));
    }
    std::string_view after = support::TrimSpace(rest.substr(close + 1));
    if (!after.empty() && after[0] != '#') {
      return Error(where + ": unreadable module line: " + std::string(line));
    }
    return std::string(rest.substr(1, close - 1));
  }
  return Error(file + ": no module line");
}

Result<std::string> GnoRoot(const std::string& gno_path) {
  {
    std::lock_guard<std::mutex> lock(gno_root_mu);
    auto it = gnoRootCache().find(gno_path);
    if (it != gnoRootCache().end()) return it->second;
  }
  support::Command cmd;
  cmd.argv = {gno_path, "env", "GNOROOT"};
  support::ProcessResult res;
  Status st = support::RunChecked(cmd, &res);
  if (!st.ok()) {
    std::string detail(support::TrimSpace(res.err));
    if (detail.empty()) return Wrap("gno env GNOROOT: ", std::move(st).take_error());
    return WrapMessage("gno env GNOROOT: " + st.error().Message() + ": " + detail,
                       std::move(st).take_error());
  }
  std::string root(support::TrimSpace(res.out));
  if (root.empty()) return Error("gno env GNOROOT: printed nothing");
  std::lock_guard<std::mutex> lock(gno_root_mu);
  gnoRootCache()[gno_path] = root;
  return root;
}

Result<std::vector<support::ProcessResult>> RunGnoOffline(
    const std::string& gno_path, const std::vector<std::string>& package_dirs,
    const std::vector<std::vector<std::string>>& commands) {
  if (package_dirs.empty()) return Error("gno test: no package folder given");
  // gno runs inside the workspace, so a relative path to it must be made absolute first.
  std::string gno = gno_path;
  if (gno.find('/') != std::string::npos && !support::IsAbsPath(gno)) {
    auto abs = support::AbsPath(gno);
    if (!abs.ok()) return abs.error();
    gno = abs.value();
  }

  // Module path -> the folder it comes from, for the tested packages.
  std::map<std::string, std::string> tested;
  std::vector<std::string> order;
  for (const std::string& dir : package_dirs) {
    auto module = ReadModulePath(dir);
    if (!module.ok()) return Wrap("package " + dir + ": ", std::move(module).take_error());
    if (!isPlaceablePath(module.value())) {
      return Error("package " + dir + ": module path " + support::Quote(module.value()) +
                   " cannot be placed in a workspace");
    }
    auto [it, inserted] = tested.emplace(module.value(), dir);
    if (!inserted) {
      return Error("packages " + it->second + " and " + dir + " both declare module " +
                   module.value());
    }
    order.push_back(module.value());
  }

  support::TempFolder ws;
  if (Status st = ws.Create(support::SystemTempDir(), "quarn-gnotest-"); !st.ok()) {
    return Wrap("create temporary workspace: ", std::move(st).take_error());
  }
  QUARN_RETURN_IF_ERROR(support::WriteFile(ws.path() + "/gnowork.toml", ""));

  std::deque<std::string> pending;
  for (const std::string& module : order) {
    const std::string& dir = tested[module];
    QUARN_RETURN_IF_ERROR(copyPackageTree(dir, support::JoinPath(ws.path(), module)));
    std::vector<std::string> imports;
    QUARN_RETURN_IF_ERROR(CollectGnoImports(dir, true, imports));
    pending.insert(pending.end(), imports.begin(), imports.end());
  }

  // Packages beside the tested ones (the other realms one conversion wrote
  // into the same output folder, which a realm calls by import), by module
  // path: they serve imports before the examples do. Their tests do not run.
  std::map<std::string, std::string> beside;
  for (const std::string& dir : package_dirs) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(support::DirPath(dir), ec)) {
      std::error_code st_ec;
      if (!entry.is_directory(st_ec) || entry.is_symlink(st_ec)) continue;
      const std::string sub = entry.path().string();
      if (!support::FileExists(support::JoinPath(sub, "gnomod.toml"))) continue;
      auto module = ReadModulePath(sub);
      if (module.ok() && isPlaceablePath(module.value())) beside.emplace(module.value(), sub);
    }
  }

  // Platform packages, breadth first; what the examples do not hold is left
  // for gno to report.
  std::set<std::string> seen;
  std::string examples;
  while (!pending.empty()) {
    std::string imp = std::move(pending.front());
    pending.pop_front();
    if (!IsDomainImport(imp) || tested.count(imp) || !seen.insert(imp).second) continue;
    if (!isPlaceablePath(imp)) continue;
    if (auto it = beside.find(imp); it != beside.end()) {
      std::string to = support::JoinPath(ws.path(), imp);
      QUARN_RETURN_IF_ERROR(copyPlatformPackage(it->second, to, imp));
      std::vector<std::string> imports;
      QUARN_RETURN_IF_ERROR(CollectGnoImports(to, false, imports));
      pending.insert(pending.end(), imports.begin(), imports.end());
      continue;
    }
    if (examples.empty()) {
      auto root = GnoRoot(gno);
      if (!root.ok()) return root.error();
      examples = support::JoinPath(root.value(), "examples");
    }
    std::string from = support::JoinPath(examples, imp);
    if (!support::DirExists(from)) continue;
    std::string to = support::JoinPath(ws.path(), imp);
    QUARN_RETURN_IF_ERROR(copyPlatformPackage(from, to, imp));
    std::vector<std::string> imports;
    QUARN_RETURN_IF_ERROR(CollectGnoImports(to, false, imports));
    pending.insert(pending.end(), imports.begin(), imports.end());
  }

  std::vector<support::ProcessResult> results;
  for (const std::vector<std::string>& args : commands) {
    support::Command cmd;
    cmd.argv = {gno};
    cmd.argv.insert(cmd.argv.end(), args.begin(), args.end());
    for (const std::string& module : order) cmd.argv.push_back("./" + module);
    cmd.dir = ws.path();
    auto run = support::Run(cmd);
    if (!run.ok()) return run.error();
    results.push_back(std::move(*run));
    if (!results.back().Success()) break;
  }
  return results;
}

Result<support::ProcessResult> RunGnoTestOffline(const std::string& gno_path,
                                                  const std::vector<std::string>& package_dirs,
                                                  const std::vector<std::string>& flags) {
  std::vector<std::string> args = {"test"};
  args.insert(args.end(), flags.begin(), flags.end());
  auto runs = RunGnoOffline(gno_path, package_dirs, {args});
  if (!runs.ok()) return runs.error();
  if (runs->empty()) return Error("gno test: no command ran");
  return std::move(runs->front());
}

}  // namespace quarn::verify
