#include "codegen/generator.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "codegen/emit.h"
#include "ir/print.h"
#include "passes/gno_names.h"
#include "resolve/go_scan.h"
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
                                           "p/solrt/u256.gno",  "p/solrt/i256.gno",
                                           "p/solrt/map.gno",   "p/solrt/erc20.gno"};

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
  std::string out = std::string(kGeneratedMark) + ". Basic smoke test for " +
                    support::CommentText(c.Name) + ".\n";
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

bool isIdentByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// The exported package-level names the runtime text declares other than
/// functions: types, and variables and constants, alone or in blocks.
std::set<std::string> exportedDeclarations(std::string_view text) {
  std::set<std::string> names;
  auto take = [&](std::string_view rest) {
    size_t n = 0;
    while (n < rest.size() && isIdentByte(rest[n])) ++n;
    if (n > 0 && rest[0] >= 'A' && rest[0] <= 'Z') names.insert(std::string(rest.substr(0, n)));
  };
  bool in_block = false;
  for (const std::string& line : support::Split(text, "\n")) {
    if (in_block) {
      if (support::HasPrefix(line, ")")) {
        in_block = false;
      } else if (support::HasPrefix(line, "\t") && line.size() > 1 && line[1] != '/') {
        take(std::string_view(line).substr(1));
      }
      continue;
    }
    if (line == "const (" || line == "var (" || line == "type (") {
      in_block = true;
      continue;
    }
    for (std::string_view kw : {"type ", "var ", "const "}) {
      if (support::HasPrefix(line, kw)) take(std::string_view(line).substr(kw.size()));
    }
  }
  return names;
}

/// The package-level functions (not methods) a runtime text declares,
/// exported or not, by their names in the library's sources.
std::set<std::string> topLevelFunctions(std::string_view text) {
  std::set<std::string> names;
  for (const std::string& line : support::Split(text, "\n")) {
    if (!support::HasPrefix(line, "func ") || support::HasPrefix(line, "func (")) continue;
    size_t n = 5;
    while (n < line.size() && isIdentByte(line[n])) ++n;
    if (n > 5) names.insert(line.substr(5, n - 5));
  }
  return names;
}

/// What names finds in each runtime file, together.
std::set<std::string> acrossRuntime(std::set<std::string> (*names)(std::string_view)) {
  std::set<std::string> out;
  for (const char* path : kRuntimeSources) {
    std::optional<std::string_view> text = support::ReadEmbedded(path);
    if (!text) continue;
    std::set<std::string> some = names(*text);
    out.insert(some.begin(), some.end());
  }
  return out;
}

/// The functions of the runtime files, read once.
const std::set<std::string>& runtimeFunctions() {
  static const std::set<std::string> names = acrossRuntime(topLevelFunctions);
  return names;
}

/// The merged runtime's text for a realm. Each exported type, variable and
/// constant X is renamed to kMergedRuntimePrefix + X (in code and comments),
/// so no other realm can reach it. Each package-level function F becomes the
/// method F of the type kMergedRuntimeType ("func (solrt) F(", called as
/// "sol.F(" through the constant kMergedRuntimeValue; a composite literal
/// "solrt{}" could not stand in an if or for header). gno.land charges a
/// realm's storage deposit for each package-level function and variable it
/// stores (several hundred bytes for the smallest function), while methods
/// are stored with their type, so a package pays for one type and one
/// constant instead of one object per helper. The method of
/// an unexported type is out of other realms' reach as well. String and rune
/// literals and selectors (".X", a method or field) keep their text, and
/// comments keep the functions' plain names.
std::string mergeRuntime(std::string_view text) {
  const std::set<std::string> names = exportedDeclarations(text);
  const std::set<std::string> funcs = topLevelFunctions(text);
  const std::string prefix(passes::kMergedRuntimePrefix);
  const std::string holder(passes::kMergedRuntimeType);
  const std::string value(passes::kMergedRuntimeValue);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  size_t i = 0;
  auto copyUntil = [&](size_t end) {
    out.append(text.substr(i, end - i));
    i = end;
  };
  bool line_comment = false;
  bool block_comment = false;
  while (i < text.size()) {
    const char c = text[i];
    if (line_comment && c == '\n') line_comment = false;
    if (block_comment && text.compare(i, 2, "*/") == 0) {
      block_comment = false;
      copyUntil(i + 2);
      continue;
    }
    const bool comment = line_comment || block_comment;
    if (!comment && text.compare(i, 2, "//") == 0) {
      line_comment = true;
      copyUntil(i + 2);
      continue;
    }
    if (!comment && text.compare(i, 2, "/*") == 0) {
      block_comment = true;
      copyUntil(i + 2);
      continue;
    }
    if (!comment && (c == '"' || c == '\'' || c == '`')) {
      size_t j = i + 1;
      while (j < text.size() && text[j] != c) j += (text[j] == '\\' && c != '`') ? 2 : 1;
      copyUntil(std::min(j + 1, text.size()));
      continue;
    }
    if (isIdentByte(c) && (i == 0 || !isIdentByte(text[i - 1]))) {
      size_t j = i;
      while (j < text.size() && isIdentByte(text[j])) ++j;
      const std::string word(text.substr(i, j - i));
      const bool selector = i > 0 && text[i - 1] == '.';
      if (!selector && !comment && funcs.count(word) > 0) {
        const bool declared = i >= 5 && text.compare(i - 5, 5, "func ") == 0 &&
                              (i == 5 || text[i - 6] == '\n');
        out += declared ? "(" + holder + ") " : value + ".";
      } else if (!selector && names.count(word) > 0) {
        out += prefix;
      }
      copyUntil(j);
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

/// One contract's files, placed in the package directory pkg_dir. The
/// contract's own source is left unformatted and its index in the answer
/// put in *unformatted (or -1 when every file is final).
Result<std::vector<OutputFile>> generateContract(const Generator& gen, const support::Context& ctx,
                                                 const ir::Contract& c, const std::string& pkg_dir,
                                                 int* unformatted) {
  *unformatted = -1;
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

  Result<ContractSource> src = gen.emitContractSource(ctx, c, /*format=*/false);
  if (!src.ok()) return std::move(src).take_error();
  *unformatted = static_cast<int>(files.size());
  files.push_back({contract_file, std::move(src->Content)});
  // The merged runtime holds what the writers recorded using (the Init and
  // reentrancy guards' Require included) and what that needs in turn; a
  // package that uses nothing of it gets no runtime file.
  if (opts.EmbedRuntime) {
    Result<std::optional<std::string>> runtime = buildPrunedSolrt(c.GoPkgName, src->Runtime);
    if (!runtime.ok()) return std::move(runtime).take_error();
    if (*runtime) files.push_back({placeIn(pkg_dir, kRuntimeFileName), std::move(**runtime)});
  }
  if (opts.GenerateTests) files.push_back({test_file, emitSmokeTest(c, opts.GenerateRender)});
  return files;
}

}  // namespace

std::string PackagePath(const std::string& module_prefix, const std::string& pkg) {
  return modulePath(module_prefix, pkg);
}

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

namespace {

/// The contracts that get a package: interfaces and abstract contracts
/// cannot be deployed.
std::vector<const ir::Contract*> deployable(const ir::Module& module) {
  std::vector<const ir::Contract*> selected;
  for (const ir::Contract* c : module.Contracts) {
    if (c->Kind == ir::ContractKind::Interface || c->Abstract || c->Support) continue;
    selected.push_back(c);
  }
  return selected;
}

/// A parameter type as Solidity writes it, for messages.
std::string solidityType(const ir::TypeRef& t) {
  switch (t.Kind) {
    case ir::TypeKind::Uint:
      return "uint" + std::to_string(t.BitSize);
    case ir::TypeKind::Int:
      return "int" + std::to_string(t.BitSize);
    case ir::TypeKind::Array:
      if (!t.ElemType) break;
      return solidityType(*t.ElemType) + "[" +
             (t.ArrayLen > 0 ? std::to_string(t.ArrayLen) : std::string()) + "]";
    case ir::TypeKind::Mapping:
      if (!t.KeyType || !t.ValueType) break;
      return "mapping(" + solidityType(*t.KeyType) + " => " + solidityType(*t.ValueType) + ")";
    case ir::TypeKind::Struct:
    case ir::TypeKind::Enum:
    case ir::TypeKind::Contract:
      if (!t.Name.empty()) return t.Name;
      break;
    default:
      break;
  }
  return ir::TypeText(t);
}

}  // namespace

bool ChainCarries(const ir::TypeRef& t) {
  switch (t.Kind) {
    case ir::TypeKind::Bool:
    case ir::TypeKind::String:
    case ir::TypeKind::Address:
    case ir::TypeKind::Enum:
    case ir::TypeKind::Bytes:
    case ir::TypeKind::Uint:
      return true;
    case ir::TypeKind::Int:
      return t.BitSize >= 1 && t.BitSize <= 64;
    default:
      return false;
  }
}

std::vector<std::string> ChainUncallable(const ir::Module& module, const Options& opts) {
  std::vector<std::string> out;
  for (const ir::Contract* c : deployable(module)) {
    // The GRC-20 route writes its own fixed surface.
    if (opts.Idiomatic && c->IdiomaticGRC20) continue;
    for (const ir::Function* f : c->Functions) {
      if (f->GoName.empty() || f->GoName[0] < 'A' || f->GoName[0] > 'Z') continue;
      std::vector<std::string> refused;
      for (const ir::Param& p : f->Params) {
        if (!ChainCarries(p.Type)) refused.push_back(p.Name + " " + solidityType(p.Type));
      }
      if (!refused.empty()) {
        out.push_back(c->GoPkgName + "." + f->GoName + "(" + support::Join(refused, ", ") + ")");
      }
    }
  }
  return out;
}

Result<std::vector<OutputFile>> Generator::GenerateContext(const support::Context& ctx,
                                                           const ir::Module& module) const {
  std::vector<const ir::Contract*> selected = deployable(module);
  // Contracts that calls of tokens by address may reach directly: those
  // written in the ordinary way (a GRC-20 template realm has other
  // signatures) that call no tokens themselves, so that no two realms of the
  // run import each other.
  peers_.clear();
  for (const ir::Contract* c : selected) {
    if (opts_.Idiomatic && c->IdiomaticGRC20) continue;
    if (callsTokens(*c)) continue;
    peers_.push_back({c, modulePath(opts_.ModulePathPrefix, c->GoPkgName)});
  }
  std::vector<OutputFile> files;
  std::vector<size_t> to_format;
  for (const ir::Contract* c : selected) {
    // A single package sits in the output folder itself; several get one
    // folder each.
    std::string pkg_dir = selected.size() == 1 ? "" : c->GoPkgName;
    int unformatted = -1;
    Result<std::vector<OutputFile>> one = generateContract(*this, ctx, *c, pkg_dir, &unformatted);
    if (!one.ok()) return Wrap("contrato " + c->Name + ": ", std::move(one).take_error());
    if (unformatted >= 0) to_format.push_back(files.size() + static_cast<size_t>(unformatted));
    for (OutputFile& f : *one) files.push_back(std::move(f));
  }
  // Every contract source goes through one gofmt process, however many
  // packages the run writes. Text gofmt rejects is kept as assembled; the
  // package's verification shows the problem.
  std::vector<std::string_view> texts;
  for (size_t i : to_format) texts.push_back(files[i].Content);
  std::vector<Result<std::string>> pretty = support::FormatGoSources(texts);
  for (size_t n = 0; n < to_format.size(); ++n) {
    if (pretty[n].ok()) files[to_format[n]].Content = std::move(*pretty[n]);
  }
  return files;
}

Result<std::vector<OutputFile>> Generator::Generate(const ir::Module& module) const {
  return GenerateContext(support::Context::Background(), module);
}

namespace {

/// The merged runtime formatted once per process, under the package name
/// kCachedRuntimePkg; every package gets the same text with its own clause.
Result<const std::string*> formattedRuntime() {
  static std::mutex mu;
  static std::optional<std::string> formatted;
  std::lock_guard<std::mutex> lock(mu);
  if (!formatted) {
    Result<std::string> raw = assembleRuntime(kCachedRuntimePkg);
    if (!raw.ok()) return raw.error();
    const std::string holder(passes::kMergedRuntimeType);
    *raw = mergeRuntime(*raw) + "\n// " + holder +
           " holds the runtime's functions as methods, called through sol.\ntype " + holder +
           " uint8\n\nconst " + std::string(passes::kMergedRuntimeValue) + " " + holder +
           " = 0\n";
    // Text that gofmt rejects (or no gofmt at all) is kept as assembled; the
    // package's verification shows the problem.
    Result<std::string> pretty = support::FormatGoSource(*raw);
    formatted = pretty.ok() ? std::move(*pretty) : std::move(*raw);
  }
  return &*formatted;
}

std::string withClause(std::string text, const std::string& pkg) {
  const std::string clause = std::string("\npackage ") + kCachedRuntimePkg + "\n";
  size_t at = text.find(clause);
  QUARN_CHECK(at != std::string::npos, "merged runtime lost its package clause");
  text.replace(at, clause.size(), "\npackage " + pkg + "\n");
  return text;
}

/// One top-level declaration of the merged runtime: its text (with its doc
/// comment and the blank lines after it), what it declares and every
/// identifier its code mentions (comments and literals left out).
struct RuntimeDecl {
  std::string Text;
  std::vector<std::string> Names;  ///< package-level names; empty for a method
  std::string Receiver;            ///< a method's receiver type, without "*"
  std::string Method;              ///< a method's name
  std::set<std::string> Refs;
};

/// The merged runtime cut into its header (up to the import) and its
/// top-level declarations, in order.
struct RuntimeParts {
  std::string Head;    ///< comment and package clause
  std::string Import;  ///< the import line, with the blank line after it
  std::vector<RuntimeDecl> Decls;
};

std::string identAt(std::string_view s, size_t at) {
  size_t n = at;
  while (n < s.size() && isIdentByte(s[n])) ++n;
  return std::string(s.substr(at, n - at));
}

/// Every identifier of Go code, words in comments and literals left out.
std::set<std::string> identifiersOf(std::string_view text) {
  const std::string code = codeOnly(text);
  std::set<std::string> out;
  size_t i = 0;
  while (i < code.size()) {
    if (!isIdentByte(code[i])) {
      ++i;
    } else if (code[i] >= '0' && code[i] <= '9') {
      while (i < code.size() && isIdentByte(code[i])) ++i;  // a number
    } else {
      std::string id = identAt(code, i);
      i += id.size();
      out.insert(std::move(id));
    }
  }
  return out;
}

RuntimeParts splitRuntime(const std::string& text) {
  RuntimeParts parts;
  std::vector<std::string> lines = support::Split(text, "\n");
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    if (support::HasPrefix(lines[i], "import ")) break;
    parts.Head += lines[i] + "\n";
  }
  if (i < lines.size()) parts.Import = lines[i++] + "\n";
  while (i < lines.size() && lines[i].empty()) parts.Import += lines[i++] + "\n";
  auto isDeclStart = [](const std::string& l) {
    return support::HasPrefix(l, "func ") || support::HasPrefix(l, "type ") ||
           support::HasPrefix(l, "var ") || support::HasPrefix(l, "const ");
  };
  // A declaration starts at its doc comment (the comment lines right above
  // it) and runs to the next one's start.
  std::vector<size_t> starts;
  for (size_t k = i; k < lines.size(); ++k) {
    if (!isDeclStart(lines[k])) continue;
    size_t from = k;
    while (from > i && support::HasPrefix(lines[from - 1], "//")) --from;
    starts.push_back(from);
  }
  for (size_t d = 0; d < starts.size(); ++d) {
    size_t end = d + 1 < starts.size() ? starts[d + 1] : lines.size();
    // The last split piece is the text after the final newline.
    if (end == lines.size() && end > starts[d] && lines.back().empty()) --end;
    RuntimeDecl decl;
    size_t head = starts[d];
    for (size_t k = starts[d]; k < end; ++k) {
      // Comment lines stay in the library's sources: every byte a realm
      // publishes costs a storage deposit.
      if (!support::HasPrefix(support::TrimSpace(lines[k]), "//")) decl.Text += lines[k] + "\n";
      if (head == starts[d] && isDeclStart(lines[k])) head = k;
    }
    const std::string& l = lines[head];
    if (support::HasPrefix(l, "func (")) {
      size_t close = l.find(')');
      std::string recv = l.substr(6, close - 6);
      recv = recv.substr(recv.rfind(' ') + 1);
      if (!recv.empty() && recv[0] == '*') recv.erase(0, 1);
      decl.Receiver = recv;
      decl.Method = identAt(l, close + 2);
    } else if (l == "const (" || l == "var (" || l == "type (") {
      for (size_t k = head + 1; k < end && lines[k] != ")"; ++k) {
        std::string_view entry = support::TrimSpace(lines[k]);
        if (support::HasPrefix(entry, "//")) continue;
        // "a, b int = 1, 2": the names before the type or the "=".
        for (size_t at = 0;;) {
          std::string name = identAt(entry, at);
          if (name.empty()) break;
          at += name.size();
          decl.Names.push_back(std::move(name));
          if (entry.compare(at, 2, ", ") != 0) break;
          at += 2;
        }
      }
    } else {
      decl.Names.push_back(identAt(l, l.find(' ') + 1));
    }
    decl.Refs = identifiersOf(decl.Text);
    parts.Decls.push_back(std::move(decl));
  }
  return parts;
}

}  // namespace

bool IsRuntimeFunction(const std::string& name) { return runtimeFunctions().count(name) > 0; }

std::string QualifyRuntimeNames(std::string_view code, const std::string& name_prefix,
                                const std::string& func_prefix) {
  static const std::set<std::string> exported = acrossRuntime(exportedDeclarations);
  auto isExported = [](const std::string& w) { return !w.empty() && w[0] >= 'A' && w[0] <= 'Z'; };
  auto qualified = [&](const std::string& w) -> std::string {
    if (!isExported(w)) return "";
    if (IsRuntimeFunction(w)) return func_prefix + w;
    if (exported.count(w) > 0) return name_prefix + w;
    return "";
  };
  std::string out;
  out.reserve(code.size() + code.size() / 8);
  resolve::GoScan scan;
  for (size_t i = 0; i < code.size();) {
    const char c = code[i];
    if (scan.in != resolve::GoScan::In::Code || !isIdentByte(c) ||
        (i > 0 && isIdentByte(code[i - 1]))) {
      // Comments and literals pass through as the lexer reads them.
      size_t at = i;
      scan.Feed(code, &at);
      out.append(code.substr(i, at + 1 - i));
      i = at + 1;
      continue;
    }
    size_t j = i;
    while (j < code.size() && isIdentByte(code[j])) ++j;
    std::string word(code.substr(i, j - i));
    const bool selector = i > 0 && code[i - 1] == '.';
    if (!selector && word == "solrt" && j < code.size() && code[j] == '.') {
      // The imported runtime's own qualifier: the name after it is taken
      // as if it stood alone.
      size_t k = j + 1;
      while (k < code.size() && isIdentByte(code[k])) ++k;
      std::string q = qualified(std::string(code.substr(j + 1, k - j - 1)));
      if (!q.empty()) {
        out += q;
        i = k;
        continue;
      }
    }
    std::string q = selector ? "" : qualified(word);
    out += q.empty() ? word : q;
    i = j;
  }
  return out;
}

Result<std::string> buildEmbeddedSolrt(const std::string& pkg) {
  Result<const std::string*> text = formattedRuntime();
  if (!text.ok()) return text.error();
  return withClause(**text, pkg);
}

Result<std::optional<std::string>> buildPrunedSolrt(const std::string& pkg,
                                                    const RuntimeUses& uses) {
  Result<const std::string*> text = formattedRuntime();
  if (!text.ok()) return text.error();
  if (uses.All) return std::optional<std::string>(withClause(**text, pkg));
  static std::mutex mu;
  static std::optional<RuntimeParts> parts_cache;
  std::lock_guard<std::mutex> lock(mu);
  if (!parts_cache) parts_cache = splitRuntime(**text);
  const RuntimeParts& parts = *parts_cache;

  // The merged runtime declares each function F as a method of
  // kMergedRuntimeType (called through kMergedRuntimeValue), and each other
  // exported name X as prefix + X.
  std::set<std::string> names;
  std::set<std::string> methods = uses.Methods;
  for (const std::string& n : uses.Names) {
    const bool exported = !n.empty() && n[0] >= 'A' && n[0] <= 'Z';
    if (IsRuntimeFunction(n)) {
      names.insert(std::string(passes::kMergedRuntimeType));
      names.insert(std::string(passes::kMergedRuntimeValue));
      methods.insert(n);
    } else {
      names.insert(exported ? std::string(passes::kMergedRuntimePrefix) + n : n);
    }
  }
  // A String or Error method is called by whatever prints the value.
  methods.insert("String");
  methods.insert("Error");
  std::vector<bool> kept(parts.Decls.size(), false);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t d = 0; d < parts.Decls.size(); ++d) {
      if (kept[d]) continue;
      const RuntimeDecl& decl = parts.Decls[d];
      bool needed = false;
      if (!decl.Method.empty()) {
        needed = names.count(decl.Receiver) > 0 && methods.count(decl.Method) > 0;
      } else {
        for (const std::string& n : decl.Names) needed = needed || names.count(n) > 0;
      }
      if (!needed) continue;
      kept[d] = true;
      changed = true;
      // A word of the code may name a package-level declaration or, after
      // a dot, a method: it keeps both.
      for (const std::string& r : decl.Refs) {
        names.insert(r);
        methods.insert(r);
      }
    }
  }
  std::string body;
  bool strconv = false;
  for (size_t d = 0; d < parts.Decls.size(); ++d) {
    if (!kept[d]) continue;
    body += parts.Decls[d].Text;
    strconv = strconv || parts.Decls[d].Refs.count("strconv") > 0;
  }
  if (body.empty()) return std::optional<std::string>();
  // The last declaration ends the file with one newline.
  while (support::HasSuffix(body, "\n\n")) body.pop_back();
  return std::optional<std::string>(
      withClause(parts.Head + (strconv ? parts.Import : "") + body, pkg));
}

}  // namespace quarn::codegen
