#include "frontend/solc.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>
#include <set>

#include "support/gotext.h"
#include "support/paths.h"
#include "support/regex.h"
#include "support/subprocess.h"

namespace quarn::frontend {
namespace {

using support::Quote;

const support::Regex& importPattern() {
  // Matches import "x";, import {A} from "x"; and import * as X from "x"; group 1 is the path, and
  // (?m) anchors ^ at each line start.
  static const support::Regex re(
      R"re((?m)^\s*import\s+(?:[^"';]+\s+from\s+)?["']([^"']+)["']\s*;)re");
  return re;
}

const support::Regex& pragmaPattern() {
  // Only exact 0.8.x pins match, such as "0.8.19" or "=0.8.19"; "^0.8.0" and ">=0.8.0" are left
  // alone, and group 1 includes any '='.
  static const support::Regex re(R"((?m)^\s*pragma\s+solidity\s+(=?\s*0\.8\.\d+)\s*;)");
  return re;
}

// The compiler's sources, by source name, with where each text came from.
struct SourceMap {
  // Besides holding the texts, its keys mark which names are already loaded, which stops
  // re-queuing.
  std::map<std::string, std::string> text;
  std::set<std::string> shims;
  std::vector<std::string> shimmed;  // in discovery order; sorted at the end
};

struct Loaded {
  std::string name;
  std::string text;
  bool is_shim = false;
};

// A temporary file removed when it goes out of scope.
class TempFile {
 public:
  Status Create(const std::string& pattern_prefix, const std::string& suffix) {
    const char* dir = getenv("TMPDIR");
    std::string tmpl =
        std::string(dir && *dir ? dir : "/tmp") + "/" + pattern_prefix + "XXXXXX" + suffix;
    // mkstemps fills in XXXXXX while keeping a suffix of the given length, and it creates the file
    // exclusively; the descriptor is closed because only the path is used afterwards.
    int fd = mkstemps(tmpl.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return Error("open " + tmpl + ": " + support::ErrnoText(errno));
    close(fd);
    path_ = tmpl;
    return Ok();
  }
  ~TempFile() {
    // path_ stays empty when Create failed, so nothing is unlinked then.
    if (!path_.empty()) unlink(path_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool isRelativeImport(const std::string& p) {
  // A bare name such as "A.sol" counts as non-relative.
  return support::HasPrefix(p, "./") || support::HasPrefix(p, "../");
}

// Folders that hold packages in the npm layout (node_modules) or the Foundry
// layout (lib), at start and at every folder above it, nearest first. The
// file system's root is left out: its lib is the system's.
std::vector<std::string> packageDirsAbove(const std::string& start) {
  std::vector<std::string> out;
  auto abs = support::AbsPath(start);
  if (!abs.ok()) return out;
  std::string dir = *abs;
  // /lib and /node_modules are never added: starting at /home/u/p/src, the loop checks
  // /home/u/p/src, /home/u/p, /home/u and /home, with node_modules before lib in each.
  while (dir != "/") {
    for (const char* name : {"node_modules", "lib"}) {
      std::string d = support::JoinPath(dir, name);
      if (support::DirExists(d)) out.push_back(d);
    }
    std::string parent = support::DirPath(dir);
    // Stops at any folder that is its own parent, even if it is not "/".
    if (parent == dir) break;
    dir = parent;
  }
  return out;
}

class ImportResolver {
 public:
  ImportResolver(const Runner& runner, const std::vector<Remapping>& remappings,
                 const std::vector<std::string>& include_dirs,
                 const std::vector<std::string>& package_dirs)
      : runner_(runner),
        remappings_(remappings),
        include_dirs_(include_dirs),
        package_dirs_(package_dirs) {}

  // The package folders that served at least one import, in the order of
  // package_dirs.
  std::vector<std::string> usedPackageDirs() const {
    std::vector<std::string> out;
    for (const std::string& d : package_dirs_) {
      // The output follows package_dirs order, not the order in which the folders were first used.
      if (used_.count(d) > 0) out.push_back(d);
    }
    return out;
  }

  // Finds an import's text on disk (through remappings, include directories
  // and the working directory) or among the shims.
  std::optional<Loaded> loadImport(const std::string& import_path,
                                   const std::string& importer) const {
    if (isRelativeImport(import_path)) {
      // Importer "src/A.sol" with "./lib/B.sol" gives "src/lib/B.sol", and this "/" name becomes
      // the source name sent to the compiler.
      std::string name = support::ToSlash(
          support::JoinPath(support::DirPath(importer), import_path));
      if (auto text = support::ReadFile(support::FromSlash(name)); text.ok()) {
        return Loaded{name, std::move(*text), false};
      }
      // A relative import inside a file that was itself reached through a
      // remapping or an include directory: the joined name is what the
      // compiler will ask for, so look that name up the same way.
      if (!isRelativeImport(name) && !support::IsAbsPath(name)) {
        // Importer "@oz/token/X.sol" with "./IERC20.sol" gives "@oz/token/IERC20.sol", which is no
        // path on disk and is found through remappings or packages instead.
        if (auto found = loadNonRelative(name)) return found;
      }
    }
    // A relative import found neither way reaches here unchanged, as "./x".
    return loadNonRelative(import_path);
  }

 private:
  std::optional<Loaded> loadNonRelative(const std::string& import_path) const {
    std::string mapped;
    // The sources are tried in this order, and the first hit wins: remappings, include folders,
    // the working directory, package folders, then shims; the loaded name stays the import path
    // and not the mapped disk path.
    if (applyRemappings(import_path, remappings_, &mapped)) {
      // An unreadable mapped file falls through to the later sources rather than failing.
      if (auto text = support::ReadFile(mapped); text.ok())
        return Loaded{import_path, std::move(*text)};
    }
    for (const std::string& dir : include_dirs_) {
      if (auto text = support::ReadFile(support::JoinPath(dir, import_path)); text.ok()) {
        return Loaded{import_path, std::move(*text)};
      }
    }
    if (auto text = support::ReadFile(support::FromSlash(import_path)); text.ok()) {
      return Loaded{import_path, std::move(*text)};
    }
    // An npm or Foundry package installed beside the project ("@scope/pkg/...",
    // "forge-std/..."), used as if its folder had been given with
    // --include-path. What the user installed wins over the built-in shims.
    if (!isRelativeImport(import_path) && !support::IsAbsPath(import_path)) {
      for (const std::string& dir : package_dirs_) {
        if (auto text = support::ReadFile(support::JoinPath(dir, import_path)); text.ok()) {
          // used_ is mutable because loading is const; it feeds usedPackageDirs.
          used_.insert(dir);
          return Loaded{import_path, std::move(*text)};
        }
      }
    }
    if (runner_.UseShims) {
      const auto& shims = builtinShims();
      if (auto it = shims.find(import_path); it != shims.end()) {
        return Loaded{import_path, it->second, true};
      }
    }
    return std::nullopt;
  }

  // All four members are references, so the resolver must not outlive what it was built from; in
  // Compile they are locals that live past its last use.
  const Runner& runner_;
  const std::vector<Remapping>& remappings_;
  const std::vector<std::string>& include_dirs_;
  const std::vector<std::string>& package_dirs_;
  mutable std::set<std::string> used_;
};

// Loads the import closure of every source, breadth first. Imports that
// cannot be found are left for the compiler to report.
void resolveImports(SourceMap& sources, const ImportResolver& resolver) {
  std::deque<std::string> queue;
  // The seed is every named file, each already present in sources.text.
  for (const auto& [name, text] : sources.text) queue.push_back(name);
  while (!queue.empty()) {
    std::string name = queue.front();
    queue.pop_front();
    const std::string text = sources.text[name];
    for (const auto& m : importPattern().FindAllSubmatch(text)) {
      auto loaded = resolver.loadImport(m[1], name);
      // Unresolved imports are skipped, and names already present are not reloaded, so cycles and
      // shared imports load once and the first text found for a name stays.
      if (!loaded || sources.text.count(loaded->name)) continue;
      sources.text[loaded->name] = std::move(loaded->text);
      if (loaded->is_shim) {
        sources.shims.insert(loaded->name);
        sources.shimmed.push_back(loaded->name);
      }
      // Every newly loaded text, shims included, is scanned for imports in turn.
      queue.push_back(loaded->name);
    }
  }
}

using ArtifactMap = std::map<std::string, std::map<std::string, ContractArtifact>>;

/// Reads the "contracts" part of an answer file: ABI and bytecode per
/// contract. The source trees and diagnostics are skipped while parsing.
Result<ArtifactMap> readArtifacts(const std::string& path) {
  auto text = support::ReadFile(path);
  if (!text.ok()) return text.error();
  // Parsing starts at the first '{', so any text before the JSON object is ignored.
  size_t start = text->find('{');
  if (start == std::string::npos) return Error("no JSON object in the answer");
  ArtifactMap out;
  try {
    // At depth 1, returning false for the "sources" and "errors" keys drops their values during
    // the parse, so the large AST trees are never built here.
    auto skip_trees = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
      return !(depth == 1 && event == nlohmann::json::parse_event_t::key &&
               (parsed == "sources" || parsed == "errors"));
    };
    nlohmann::json root = nlohmann::json::parse(text->begin() + static_cast<long>(start),
                                                text->end(), skip_trees);
    if (!root.contains("contracts")) return out;
    for (const auto& [src, contracts] : root["contracts"].items()) {
      for (const auto& [name, c] : contracts.items()) {
        ContractArtifact a;
        // The ABI is kept as serialised JSON text.
        if (c.contains("abi")) a.ABI = c["abi"].dump();
        if (c.contains("evm") && c["evm"].contains("bytecode") &&
            c["evm"]["bytecode"].contains("object")) {
          a.Bytecode = c["evm"]["bytecode"]["object"].get<std::string>();
        }
        out[src][name] = std::move(a);
      }
    }
  } catch (const std::exception& e) {
    // This also catches type errors from get<std::string> when "object" is not a string.
    return Error(e.what());
  }
  return out;
}

Result<StandardJSONOutput> runStandardJSON(const std::string& solc, const SourceMap& sources,
                                           Ast& ast, bool want_bytecode, ArtifactMap* artifacts) {
  nlohmann::json input;
  input["language"] = "Solidity";
  nlohmann::json srcs = nlohmann::json::object();
  // Every text is inlined as "content", so the compiler reads no files itself.
  for (const auto& [name, text] : sources.text) srcs[name] = {{"content", text}};
  input["sources"] = std::move(srcs);
  // The "" key requests the source-level AST for every file, while the contract-level "*" key adds
  // the ABI and bytecode object only when they are wanted.
  nlohmann::json selection = {{"", nlohmann::json::array({"ast"})}};
  if (want_bytecode) selection["*"] = nlohmann::json::array({"abi", "evm.bytecode.object"});
  input["settings"] = {{"outputSelection", {{"*", std::move(selection)}}}};
  std::string payload;
  try {
    // With error_handler_t::replace, invalid UTF-8 in a source is written as U+FFFD instead of
    // throwing.
    payload = input.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    return Wrap("error serializando Standard JSON: ", Error(e.what()));
  }

  TempFile out;
  if (Status st = out.Create("quarn-solc-", ".json"); !st.ok()) {
    return Wrap("error creando archivo temporal para salida de " + solc + ": ", st.error());
  }
  // The input goes through a file too: solcjs makes its standard input
  // non-blocking and fails with EAGAIN when a pipe is momentarily empty.
  TempFile in;
  if (Status st = in.Create("quarn-solc-in-", ".json"); !st.ok()) {
    return Wrap("error creando archivo temporal para entrada de " + solc + ": ", st.error());
  }
  if (Status st = support::WriteFile(in.path(), payload); !st.ok()) {
    return Wrap("error escribiendo entrada de " + solc + ": ", st.error());
  }
  support::Command cmd;
  cmd.argv = {solc, "--standard-json"};
  cmd.stdin_path = in.path();
  cmd.stdout_path = out.path();
  auto run = support::Run(cmd);
  if (!run.ok() || !run->Success()) {
    // The cause is either a failure to launch or an unsuccessful exit; stderr is appended only
    // when the process ran.
    Error cause = run.ok() ? Error(run->StatusText()) : run.error();
    std::string err_text = run.ok() ? std::string(support::TrimSpace(run->err)) : "";
    return WrapMessage("error ejecutando " + solc + " --standard-json: " + cause.Message() + "\n" +
                           err_text,
                       cause);
  }
  // The answer is decoded from the file as it is read: large answers never
  // sit in memory twice (as text and as trees).
  if (auto st = support::Stat(out.path()); !st.ok()) {
    return Wrap("error leyendo salida de " + solc + ": ", st.error());
  }
  // The trees are allocated into ast; artifacts come from a second pass over the same file.
  auto decoded = DecodeStandardJSONOutputFile(out.path(), ast);
  if (!decoded.ok()) return Wrap("error parseando salida JSON de " + solc + ": ", decoded.error());
  if (want_bytecode) {
    auto read = readArtifacts(out.path());
    if (!read.ok()) return Wrap("error parseando salida JSON de " + solc + ": ", read.error());
    *artifacts = std::move(read).value();
  }
  return std::move(decoded).value();
}

}  // namespace

bool hasOnlyPragmaMismatchErrors(const std::vector<Diagnostic>& diags) {
  bool any = false;
  for (const Diagnostic& d : diags) {
    // Warnings are ignored; with no errors at all the result is false, so no relaxing happens.
    if (d.Severity != "error") continue;
    any = true;
    if (d.ErrorCode != "5333" &&
        d.Message.find("requires different compiler version") == std::string::npos) {
      return false;
    }
  }
  return any;
}

bool relaxPinnedPragma(const std::string& text, std::string* new_text, std::string* old_version) {
  auto idx = pragmaPattern().FindSubmatchIndex(text);
  if (!idx) return false;
  size_t gs = static_cast<size_t>((*idx)[2]);
  size_t ge = static_cast<size_t>((*idx)[3]);
  *old_version = std::string(support::TrimSpace(std::string_view(text).substr(gs, ge - gs)));
  *new_text = text.substr(0, gs) + ">=0.8.0" + text.substr(ge);
  return true;
}

std::shared_ptr<Runner> NewRunner(std::string solc_path, std::vector<std::string> include_paths,
                                  std::vector<Remapping> remappings, bool use_shims,
                                  bool relax_pragma) {
  auto r = std::make_shared<Runner>();
  r->SolcPath = std::move(solc_path);
  r->IncludePaths = std::move(include_paths);
  r->Remappings = std::move(remappings);
  r->UseShims = use_shims;
  r->RelaxPragma = relax_pragma;
  return r;
}

Result<CompileResult> Runner::Compile(const std::vector<std::string>& inputs) const {
  // The compiler is resolved before any file is read, so a missing binary is reported first.
  auto solc = ResolveBinary(SolcPath);
  if (!solc.ok()) return solc.error();
  auto files = CollectSolidityFiles(inputs);
  if (!files.ok()) return files.error();

  SourceMap sources;
  for (const std::string& f : *files) {
    auto text = support::ReadFile(support::FromSlash(f));
    if (!text.ok()) return Wrap("error leyendo " + Quote(f) + ": ", text.error());
    sources.text[f] = std::move(*text);
  }

  // The caller's entries come first, so they win under first-match lookup and include-folder
  // order.
  std::vector<Remapping> remappings = Remappings;
  std::vector<std::string> include_dirs = IncludePaths;
  // front() is valid because collection fails on an empty list; only the first sorted file's
  // project contributes configuration.
  FoundryConfig cfg = DiscoverFoundryConfig(support::DirPath(support::FromSlash(files->front())));
  remappings.insert(remappings.end(), cfg.remappings.begin(), cfg.remappings.end());
  include_dirs.insert(include_dirs.end(), cfg.libs.begin(), cfg.libs.end());

  const std::vector<std::string> package_dirs =
      packageDirsAbove(support::DirPath(support::FromSlash(files->front())));
  ImportResolver resolver(*this, remappings, include_dirs, package_dirs);
  resolveImports(sources, resolver);

  CompileResult result;
  auto ast = std::make_shared<Ast>();
  auto answer = runStandardJSON(*solc, sources, *ast, WantBytecode, &result.Artifacts);
  if (!answer.ok()) return answer.error();

  if (RelaxPragma && hasOnlyPragmaMismatchErrors(answer->Errors)) {
    bool rewritten = false;
    for (auto& [name, text] : sources.text) {
      // Shims are never rewritten; only sources from disk are.
      if (sources.shims.count(name)) continue;
      std::string new_text, old_version;
      if (relaxPinnedPragma(text, &new_text, &old_version)) {
        text = std::move(new_text);
        result.RelaxedPragmas[name] = old_version;
        rewritten = true;
      }
    }
    if (rewritten) {
      // The first answer's trees are no longer needed: start a fresh arena.
      ast = std::make_shared<Ast>();
      // The second run replaces both answer and artifacts; errors that remain are reported below.
      answer = runStandardJSON(*solc, sources, *ast, WantBytecode, &result.Artifacts);
      if (!answer.ok()) return answer.error();
    }
  }

  std::vector<std::string> errors;
  for (const Diagnostic& d : answer->Errors) {
    if (d.Severity != "error") continue;
    std::string msg(support::TrimSpace(d.FormattedMessage));
    // The formatted message is preferred, with the plain message used when it is blank.
    errors.push_back(msg.empty() ? d.Message : msg);
  }
  if (!errors.empty()) {
    std::string text = "errores de compilación solc:\n" + support::Join(errors, "\n");
    // The compiler only says it has no file callback; say where quarn looked.
    if (text.find("File import callback not supported") != std::string::npos) {
      text += "\nsugerencia: los imports se buscan con las remappings, las carpetas de "
              "--include-path y las carpetas node_modules y lib en la carpeta del primer archivo "
              "y sus carpetas superiores; indique la carpeta que contiene el paquete con "
              "--include-path (por ejemplo --include-path node_modules)";
    }
    return Error(text);
  }

  // Sorting makes the report independent of discovery order.
  std::sort(sources.shimmed.begin(), sources.shimmed.end());
  result.CompilerBinary = *solc;
  result.TargetFiles = std::move(*files);
  result.Errors = std::move(answer->Errors);
  result.ShimmedImports = std::move(sources.shimmed);
  result.PackageDirs = resolver.usedPackageDirs();
  for (OutputSource& src : answer->Sources) {
    auto out = std::make_shared<SourceOutput>();
    out->ID = src.ID;
    out->Path = src.Name;
    out->AST = src.AST;
    if (auto it = sources.text.find(src.Name); it != sources.text.end()) out->Content = it->second;
    out->IsShim = sources.shims.count(src.Name) > 0;
    out->Label = out->IsShim ? src.Name : SourceLabel(src.Name);
    result.Sources[src.Name] = std::move(out);
  }
  // The AST pointers point into this arena, so moving it into the result keeps them alive.
  result.Arena = std::move(ast);
  return result;
}

}  // namespace quarn::frontend
