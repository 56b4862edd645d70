/*
 * Turns command-line paths into a sorted list of Solidity sources, finds the project root that
 * encloses a folder, reads that project's remapping and library settings, and picks the compiler
 * binary. findProjectRoot is shared: SourceLabel uses it to shorten paths on disk, and
 * DiscoverFoundryConfig uses it to locate remappings.txt and foundry.toml. Remappings from
 * parseRemappingLine already carry targets joined with the root, so applyRemappings only has to
 * splice paths together. foundry.toml is scanned with regular expressions, so only its bracketed
 * remappings and libs lists are seen.
 */
#include "frontend/project.h"

#include <algorithm>
#include <set>

#include "support/gotext.h"
#include "support/paths.h"
#include "support/regex.h"
#include "support/subprocess.h"

namespace quarn::frontend {
namespace {

using support::JoinPath;

const support::Regex& remappingsPattern() {
  // (?s) lets the lazy group span lines, so a multi-line list is caught; it ends at the first ']'
  // after the key, and group 1 is the list body.
  static const support::Regex re(R"((?s)remappings\s*=\s*\[(.*?)\])");
  return re;
}
const support::Regex& libsPattern() {
  static const support::Regex re(R"((?s)libs\s*=\s*\[(.*?)\])");
  return re;
}
const support::Regex& quotedPattern() {
  // Accepts either quote kind; group 1 is the entry, and an entry that itself contains a quote
  // character is not matched.
  static const support::Regex re(R"(["']([^"']+)["'])");
  return re;
}

bool skippedDirName(const std::string& name) {
  // Only the base name is compared, so a folder named out is skipped at any depth of the walk.
  return name == ".git" || name == "node_modules" || name == "out";
}

}  // namespace

Result<std::vector<std::string>> CollectSolidityFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  std::set<std::string> taken;
  // De-duplicates on the cleaned "/" form, so "a/./B.sol" and "a/B.sol" end up as one entry.
  auto add = [&](const std::string& p) {
    std::string clean = support::ToSlash(support::CleanPath(p));
    if (taken.insert(clean).second) files.push_back(clean);
  };
  for (const std::string& path : paths) {
    auto info = support::Stat(path);
    // One unreadable path aborts the whole collection instead of being skipped.
    if (!info.ok()) return Wrap("no se pudo leer " + support::Quote(path) + ": ", info.error());
    if (info->is_dir) {
      Status st = support::Walk(path, [&](const std::string& p, const support::WalkEntry& e,
                                          const Error* err) -> Status {
        // An error reported for any entry ends the walk, and the caller wraps it below.
        if (err != nullptr) return *err;
        if (e.is_dir) {
          if (skippedDirName(support::BasePath(p))) return support::SkipDir();
          return Ok();
        }
        // The extension test is exact, so a file ending in ".SOL" is not collected from a folder.
        if (support::ExtPath(p) == ".sol") add(p);
        return Ok();
      });
      if (!st.ok()) return Wrap("error recorriendo " + support::Quote(path) + ": ", st.error());
      continue;
    }
    add(path);
  }
  // Sorting makes the first entry the lexicographically smallest path; Runner::Compile discovers
  // the project configuration from that file's folder.
  std::sort(files.begin(), files.end());
  // Folders holding no .sol files also end here when nothing else was named.
  if (files.empty()) return Error("no se encontraron archivos .sol en las rutas indicadas");
  return files;
}

bool fileExists(const std::string& path) { return support::FileExists(path); }

std::string SourceLabel(const std::string& source_name) {
  const std::string path = support::FromSlash(source_name);
  // Names that are not files on disk, such as "@scope/pkg/X.sol", come back unchanged.
  if (!fileExists(path)) return source_name;
  auto abs = support::AbsPath(path);
  if (!abs.ok()) return support::BasePath(path);
  std::string root = findProjectRoot(support::DirPath(*abs));
  if (!root.empty()) {
    auto rel = support::RelPath(root, *abs);
    // With root /p and abs /p/src/A.sol the result is "src/A.sol"; ".." or a "../" prefix means
    // the file lies outside the root, so only the base name is used.
    if (rel.ok() && *rel != ".." && !support::HasPrefix(*rel, "../")) return support::ToSlash(*rel);
  }
  return support::BasePath(*abs);
}

std::string findProjectRoot(const std::string& dir) {
  std::string current = dir;
  while (true) {
    if (fileExists(JoinPath(current, "foundry.toml"))) return current;
    if (fileExists(JoinPath(current, "remappings.txt"))) return current;
    std::string parent = support::DirPath(current);
    // DirPath of the top folder returns that same folder, which ends the climb with no root found.
    if (parent == current) return "";
    current = parent;
  }
}

bool parseRemappingLine(const std::string& root, const std::string& line, Remapping* out) {
  std::string s(support::TrimSpace(line));
  if (s.empty() || s[0] == '#') return false;
  size_t colon = s.find(':');
  size_t eq = s.find('=');
  // A context is dropped only when its colon comes before '=': "ctx:@oz/=lib/oz/" becomes
  // "@oz/=lib/oz/", while in "a=C:/x" the colon is kept.
  if (colon != std::string::npos && eq != std::string::npos && colon < eq) {
    s = s.substr(colon + 1);
  }
  eq = s.find('=');
  // eq == 0 means the prefix is empty.
  if (eq == std::string::npos || eq == 0) return false;
  std::string prefix(support::TrimSpace(std::string_view(s).substr(0, eq)));
  std::string target(support::TrimSpace(std::string_view(s).substr(eq + 1)));
  if (prefix.empty() || target.empty()) return false;
  if (support::IsAbsPath(target)) {
    *out = Remapping{prefix, target};
    return true;
  }
  *out = Remapping{prefix, JoinPath(root, support::FromSlash(target))};
  return true;
}

bool applyRemappings(const std::string& import_path, const std::vector<Remapping>& remappings,
                     std::string* out) {
  for (const Remapping& r : remappings) {
    // The first matching prefix wins, not the longest, so list order decides; Compile puts the
    // caller's remappings before the discovered ones.
    if (support::HasPrefix(import_path, r.Prefix)) {
      *out = JoinPath(r.Target, support::FromSlash(import_path.substr(r.Prefix.size())));
      return true;
    }
  }
  return false;
}

FoundryConfig DiscoverFoundryConfig(const std::string& dir) {
  FoundryConfig cfg;
  auto abs = support::AbsPath(dir);
  if (!abs.ok()) return cfg;
  std::string root = findProjectRoot(*abs);
  if (root.empty()) return cfg;
  // Rules from remappings.txt are appended before those from foundry.toml, so they win under
  // first-match lookup.
  if (auto text = support::ReadFile(JoinPath(root, "remappings.txt")); text.ok()) {
    for (const std::string& line : support::Split(*text, "\n")) {
      Remapping r;
      if (parseRemappingLine(root, line, &r)) cfg.remappings.push_back(r);
    }
  }
  auto toml = support::ReadFile(JoinPath(root, "foundry.toml"));
  // Without a readable foundry.toml the root's lib folder is not added either.
  if (!toml.ok()) return cfg;
  if (auto m = remappingsPattern().FindSubmatch(*toml)) {
    for (const auto& q : quotedPattern().FindAllSubmatch((*m)[1])) {
      Remapping r;
      if (parseRemappingLine(root, q[1], &r)) cfg.remappings.push_back(r);
    }
  }
  if (auto m = libsPattern().FindSubmatch(*toml)) {
    for (const auto& q : quotedPattern().FindAllSubmatch((*m)[1])) {
      cfg.libs.push_back(JoinPath(root, support::FromSlash(q[1])));
    }
  }
  std::string lib = JoinPath(root, "lib");
  if (support::DirExists(lib)) cfg.libs.push_back(lib);
  return cfg;
}

Result<std::string> ResolveBinary(const std::string& explicit_path, const std::string& tree_from) {
  // An explicit path is returned as given, without checking that it exists.
  if (!explicit_path.empty()) return explicit_path;
  // solc is preferred over solcjs when both are on PATH.
  for (const char* name : {"solc", "solcjs"}) {
    auto found = support::LookPath(name);
    if (found.ok()) return found.value();
  }
  // A newcomer's first run: scripts/setup.sh put solcjs inside the tree.
  std::string beside = support::FindBesideTree(kTreeSolcjs, tree_from);
  if (!beside.empty()) return beside;
  std::string where = tree_from.empty() ? std::string("junto al ejecutable de quarn")
                                        : "en " + support::SafeText(tree_from) +
                                              " ni en sus carpetas superiores";
  return Error(std::string("no se encontró 'solc' ni 'solcjs' en el PATH (tampoco ") +
               kTreeSolcjs + " " + where +
               ", donde lo instala scripts/setup.sh); indique el compilador con --solc <ruta>");
}

}  // namespace quarn::frontend
