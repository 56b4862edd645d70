#include "codegen/generator.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "passes/gno_names.h"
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

/// The exported package-level names the runtime text declares: functions
/// (not methods), types, and variables and constants, alone or in blocks.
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
    for (std::string_view kw : {"func ", "type ", "var ", "const "}) {
      if (support::HasPrefix(line, kw)) take(std::string_view(line).substr(kw.size()));
    }
  }
  return names;
}

/// The merged runtime with each exported package-level name X renamed to
/// kMergedRuntimePrefix + X, in code and comments; string and rune literals
/// and selectors (".X", a method or field) keep their text.
std::string unexportRuntime(std::string_view text) {
  const std::set<std::string> names = exportedDeclarations(text);
  const std::string prefix(passes::kMergedRuntimePrefix);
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
      const bool selector = i > 0 && text[i - 1] == '.';
      if (!selector && names.count(std::string(text.substr(i, j - i))) > 0) out += prefix;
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

Result<std::string> buildEmbeddedSolrt(const std::string& pkg) {
  // gofmt runs once per process: the merged text is the same for every
  // package apart from its package clause, which is swapped in afterwards.
  static std::mutex mu;
  static std::optional<std::string> formatted;  // for package kCachedRuntimePkg
  std::lock_guard<std::mutex> lock(mu);
  if (!formatted) {
    Result<std::string> raw = assembleRuntime(kCachedRuntimePkg);
    if (!raw.ok()) return raw;
    *raw = unexportRuntime(*raw);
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

}  // namespace quarn::codegen
