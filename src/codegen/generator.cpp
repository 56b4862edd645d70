#include "codegen/generator.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "support/embedded.h"
#include "support/gofmt.h"
#include "support/gotext.h"
#include "support/paths.h"

namespace quarn::codegen {
namespace {

constexpr const char* kManifestName = "gnomod.toml";
constexpr const char* kRuntimeFileName = "solrt_gen.gno";

/// The runtime sources, in the order they are merged.
constexpr const char* kRuntimeSources[] = {"p/solrt/solrt.gno", "p/solrt/signed.gno",
                                           "p/solrt/u256.gno", "p/solrt/map.gno",
                                           "p/solrt/erc20.gno"};

/// The package name the merged runtime is formatted under once; every other
/// package gets the same text with its own package clause.
constexpr const char* kCachedRuntimePkg = "solrt";

/// name inside the package directory dir ("" is the output folder itself).
std::string placeIn(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

/// The prefix without its trailing "/" characters, "/" and the package name.
std::string modulePath(const std::string& prefix, const std::string& pkg) {
  size_t end = prefix.find_last_not_of('/');
  std::string trimmed = end == std::string::npos ? "" : prefix.substr(0, end + 1);
  return trimmed + "/" + pkg;
}

std::string manifestText(const std::string& module_path) {
  return "module = " + support::Quote(module_path) + "\ngno = \"0.9\"\n";
}

/// The smoke test: the package compiles and, when it has one, Render answers.
std::string emitSmokeTest(const ir::Contract& c, bool generate_render) {
  std::string out = std::string(kGeneratedMark) + ". Basic smoke test for " + c.Name + ".\n";
  out += "package " + c.GoPkgName + "\n\n";
  out += "import \"testing\"\n\n";
  out += "func Test" + c.Name + "Compiles(t *testing.T) {\n";
  if (generate_render) {
    out += "\tif Render(\"\") == \"\" {\n";
    out += "\t\tt.Fatalf(\"Render returned empty output\")\n";
    out += "\t}\n";
  } else {
    out += "\t_ = t\n";
  }
  out += "}\n";
  return out;
}

/// The five runtime files as one unformatted source file of package pkg: the
/// files' own package clauses and strconv imports give way to one of each.
Result<std::string> assembleRuntime(const std::string& pkg) {
  std::string out = std::string(kGeneratedMark) + " (embedded solrt runtime, Go 1.17 / Gno).\n";
  out += "package " + pkg + "\n\n";
  out += "import \"strconv\"\n\n";
  for (const char* path : kRuntimeSources) {
    std::optional<std::string_view> text = support::ReadEmbedded(path);
    if (!text) {
      return Wrap(std::string("reading embedded runtime ") + path + ": ",
                  Error("open " + std::string(path) + ": file does not exist"));
    }
    for (const std::string& line : support::Split(*text, "\n")) {
      std::string_view trimmed = support::TrimSpace(line);
      if (support::HasPrefix(trimmed, "package ") || trimmed == "import \"strconv\"") continue;
      out += line;
      out += '\n';
    }
    out += '\n';
  }
  return out;
}

/// One contract's files, placed in the package directory pkg_dir.
Result<std::vector<OutputFile>> generateContract(const Generator& gen, const support::Context& ctx,
                                                 const ir::Contract& c,
                                                 const std::string& pkg_dir) {
  const Options& opts = gen.opts();
  std::vector<OutputFile> files;
  files.push_back({placeIn(pkg_dir, kManifestName),
                   manifestText(modulePath(opts.ModulePathPrefix, c.GoPkgName))});
  const std::string contract_file = placeIn(pkg_dir, c.GoPkgName + ".gno");
  const std::string test_file = placeIn(pkg_dir, c.GoPkgName + "_test.gno");

  if (opts.Idiomatic && c.IdiomaticGRC20) {
    // The token is replaced by a native GRC-20 realm, which never calls the
    // runtime.
    Result<std::string> text = gen.emitIdiomaticGRC20(c);
    if (!text.ok()) return std::move(text).take_error();
    files.push_back({contract_file, std::move(*text)});
    if (opts.GenerateTests) files.push_back({test_file, emitSmokeTest(c, opts.GenerateRender)});
    return files;
  }

  Result<ContractSource> src = gen.emitContractSource(ctx, c);
  if (!src.ok()) return std::move(src).take_error();
  files.push_back({contract_file, std::move(src->Content)});
  // The Init guard and the reentrancy guard call Require, so those flags need
  // the runtime even when the contract's own code does not.
  bool needs_runtime = src->UsesSolrt || c.UsesSolrt || c.HasInitArgs || c.UsesReentrancyGuard;
  if (opts.EmbedRuntime && needs_runtime) {
    Result<std::string> runtime = buildEmbeddedSolrt(c.GoPkgName);
    if (!runtime.ok()) return std::move(runtime).take_error();
    files.push_back({placeIn(pkg_dir, kRuntimeFileName), std::move(*runtime)});
  }
  if (opts.GenerateTests) files.push_back({test_file, emitSmokeTest(c, opts.GenerateRender)});
  return files;
}

// ---- Writing and cleaning -------------------------------------------------

/// A system error in the form of Go's *PathError: "<op> <path>: <reason>".
Error pathError(const std::string& op, const std::string& path, int err) {
  return Error(op + " " + path + ": " + support::ErrnoText(err));
}

/// Deletes a stale file; the error reads "remove stale <path>: remove <path>: ...".
Status removeStale(const std::string& path) {
  if (unlink(path.c_str()) != 0) {
    return Wrap("remove stale " + path + ": ", pathError("remove", path, errno));
  }
  return Ok();
}

/// A regular file (not a link, not a device) whose first line starts with
/// quarn's generated-code comment. Anything that cannot be read is treated as
/// the user's.
bool isQuarnGeneratedFile(const std::string& path) {
  struct stat sb;
  if (lstat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string head(kGeneratedMark.size(), '\0');
  size_t got = 0;
  while (got < head.size()) {
    ssize_t n = read(fd, head.data() + got, head.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return got == head.size() && head == kGeneratedMark;
}

/// The names in dir, or nothing when it cannot be listed.
std::optional<std::vector<std::string>> listDir(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (dirent* de = readdir(d)) {
    std::string n = de->d_name;
    if (n != "." && n != "..") names.push_back(std::move(n));
  }
  closedir(d);
  return names;
}

/// A folder that directly holds an entry named ".git" or "go.mod" belongs to a
/// project of the user's; cleaning never touches anything in it.
bool isUserProject(const std::string& dir) {
  struct stat sb;
  for (const char* marker : {".git", "go.mod"}) {
    if (lstat(support::JoinPath(dir, marker).c_str(), &sb) == 0) return true;
  }
  return false;
}

/// True when path holds nothing quarn must keep for the user: it is a file
/// this run writes (rel, relative to the output folder, is in kept), or a real
/// directory (not a link) whose entries all hold nothing in that sense.
/// Anything that cannot be examined counts as the user's.
bool holdsOnlyQuarnOutput(const std::string& path, const std::string& rel,
                          const std::set<std::string>& kept) {
  if (kept.count(rel) > 0) return true;
  struct stat sb;
  if (lstat(path.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return false;
  std::optional<std::vector<std::string>> names = listDir(path);
  if (!names) return false;
  for (const std::string& n : *names) {
    if (!holdsOnlyQuarnOutput(support::JoinPath(path, n), rel + "/" + n, kept)) return false;
  }
  return true;
}

/// Removes what an earlier run wrote below out_dir and this run does not
/// write again, without losing anything of the user's:
/// - nothing at all when out_dir is missing, is not a directory, or directly
///   holds ".git" or "go.mod" (then it is a project of the user's), and
///   nothing inside any folder below it that holds one of those;
/// - a stale ".gno" file only when it is a regular file whose first line is
///   quarn's generated-code comment (a hand-written one survives);
/// - a stale manifest only when, after that, nothing but this run's files
///   and empty folders remains beside it (a package of the user's keeps its
///   manifest);
/// - then every directory below out_dir that became empty, children first.
/// Symbolic links are never followed or deleted.
Status cleanStaleGnoFiles(const std::string& out_dir, const std::set<std::string>& kept) {
  struct stat sb;
  if (stat(out_dir.c_str(), &sb) != 0) {
    int err = errno;
    if (err == ENOENT) return Ok();
    return Wrap("stat " + out_dir + ": ", pathError("stat", out_dir, err));
  }
  if (!S_ISDIR(sb.st_mode)) return Ok();
  if (isUserProject(out_dir)) return Ok();

  std::vector<std::string> dirs;  // below the root, in walk order
  // Stale manifests in walk order: full path and path relative to out_dir.
  std::vector<std::pair<std::string, std::string>> manifests;
  bool at_root = true;
  Status walked = support::Walk(
      out_dir,
      [&](const std::string& path, const support::WalkEntry& entry, const Error* err) -> Status {
        if (err != nullptr) return *err;
        if (at_root) {
          at_root = false;
          return Ok();
        }
        if (entry.is_dir) {
          // A project of the user's inside the output folder (a repository
          // they cloned there, say) is left alone like the folder itself.
          if (isUserProject(path)) return support::SkipDir();
          dirs.push_back(path);
          return Ok();
        }
        Result<std::string> rel = support::RelPath(out_dir, path);
        if (!rel.ok()) return std::move(rel).take_error();
        std::string rel_slash = support::ToSlash(support::CleanPath(*rel));
        if (kept.count(rel_slash) > 0) return Ok();
        if (entry.is_symlink) return Ok();
        std::string base = support::BasePath(path);
        if (base == kManifestName) {
          manifests.emplace_back(path, rel_slash);
        } else if (support::HasSuffix(base, ".gno") && isQuarnGeneratedFile(path)) {
          QUARN_RETURN_IF_ERROR(removeStale(path));
        }
        return Ok();
      });
  QUARN_RETURN_IF_ERROR(walked);

  // Deepest manifests first, so that a nested package removed here no longer
  // counts as content beside its parent's manifest. (Walk order is not depth
  // order: "a/b/gnomod.toml" comes before "a/gnomod.toml".)
  auto depth = [](const std::string& rel) { return std::count(rel.begin(), rel.end(), '/'); };
  std::stable_sort(manifests.begin(), manifests.end(),
                   [&](const auto& x, const auto& y) { return depth(x.second) > depth(y.second); });
  for (const auto& [path, rel] : manifests) {
    std::string dir = support::DirPath(path);
    std::string rel_dir = support::DirPath(rel);
    std::optional<std::vector<std::string>> names = listDir(dir);
    if (!names) continue;
    bool alone = true;
    for (const std::string& n : *names) {
      if (n == kManifestName) continue;
      std::string rel_entry = rel_dir == "." ? n : rel_dir + "/" + n;
      if (!holdsOnlyQuarnOutput(support::JoinPath(dir, n), rel_entry, kept)) {
        alone = false;
        break;
      }
    }
    if (alone) QUARN_RETURN_IF_ERROR(removeStale(path));
  }

  for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) {
    std::optional<std::vector<std::string>> names = listDir(*it);
    if (names && names->empty()) rmdir(it->c_str());
  }
  return Ok();
}

}  // namespace

Options DefaultOptions() {
  Options opts;
  opts.ModulePathPrefix = std::string(kPlatformDomain) + "/r/ravo-quarn001";
  opts.Idiomatic = false;
  opts.EmbedRuntime = true;
  opts.RuntimeImport = std::string(kPlatformDomain) + "/p/ravo-quarn001/solrt";
  opts.GenerateRender = true;
  opts.GenerateTests = true;
  opts.Resolver = std::make_shared<resolve::NoopResolver>();
  return opts;
}

std::unique_ptr<Generator> NewGenerator(Options opts) {
  Options defaults = DefaultOptions();
  if (opts.ModulePathPrefix.empty()) opts.ModulePathPrefix = defaults.ModulePathPrefix;
  if (opts.RuntimeImport.empty()) opts.RuntimeImport = defaults.RuntimeImport;
  if (!opts.Resolver) opts.Resolver = defaults.Resolver;
  return std::make_unique<Generator>(std::move(opts));
}

Result<std::vector<OutputFile>> Generator::GenerateContext(const support::Context& ctx,
                                                           const ir::Module& module) const {
  // Interfaces and abstract contracts cannot be deployed: they get no package.
  std::vector<const ir::Contract*> selected;
  for (const ir::Contract* c : module.Contracts) {
    if (c->Kind == ir::ContractKind::Interface || c->Abstract || c->Support) continue;
    selected.push_back(c);
  }
  std::vector<OutputFile> files;
  for (const ir::Contract* c : selected) {
    // A single package sits in the output folder itself; several get one
    // folder each.
    std::string pkg_dir = selected.size() == 1 ? "" : c->GoPkgName;
    Result<std::vector<OutputFile>> one = generateContract(*this, ctx, *c, pkg_dir);
    if (!one.ok()) return Wrap("contrato " + c->Name + ": ", std::move(one).take_error());
    for (OutputFile& f : *one) files.push_back(std::move(f));
  }
  return files;
}

Result<std::vector<OutputFile>> Generator::Generate(const ir::Module& module) const {
  return GenerateContext(support::Context::Background(), module);
}

Result<std::string> buildEmbeddedSolrt(const std::string& pkg) {
  // gofmt runs once per process: the merged text is the same for every
  // package apart from its package clause, which is swapped in afterwards.
  static std::mutex mu;
  static std::optional<std::string> formatted;  // for package kCachedRuntimePkg
  std::lock_guard<std::mutex> lock(mu);
  if (!formatted) {
    Result<std::string> raw = assembleRuntime(kCachedRuntimePkg);
    if (!raw.ok()) return raw;
    // Text that gofmt rejects (or no gofmt at all) is kept as assembled; the
    // package's verification shows the problem.
    Result<std::string> pretty = support::FormatGoSource(*raw);
    formatted = pretty.ok() ? std::move(*pretty) : std::move(*raw);
  }
  const std::string clause = std::string("\npackage ") + kCachedRuntimePkg + "\n";
  size_t at = formatted->find(clause);
  QUARN_CHECK(at != std::string::npos, "merged runtime lost its package clause");
  std::string out = *formatted;
  out.replace(at, clause.size(), "\npackage " + pkg + "\n");
  return out;
}

Status WriteFiles(const std::string& out_dir, const std::vector<OutputFile>& files) {
  std::set<std::string> kept;
  for (const OutputFile& f : files) {
    kept.insert(support::ToSlash(support::CleanPath(support::FromSlash(f.RelPath))));
  }
  QUARN_RETURN_IF_ERROR(cleanStaleGnoFiles(out_dir, kept));
  for (const OutputFile& f : files) {
    std::string target = support::JoinPath(out_dir, support::FromSlash(f.RelPath));
    std::string dir = support::DirPath(target);
    Status made = support::MkdirAll(dir);
    if (!made.ok()) return Wrap("mkdir " + dir + ": ", std::move(made).take_error());
    Status written = support::WriteFile(target, f.Content);
    if (!written.ok()) return Wrap("write " + target + ": ", std::move(written).take_error());
  }
  return Ok();
}

}  // namespace quarn::codegen
