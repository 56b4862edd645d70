// Reliability under the real gno: a corpus of real-world-shaped Solidity
// contracts (written at test time by corpus/gen_corpus.py) and every Solidity
// fixture of the other stages are converted (lower, passes, generate, write),
// one package per concrete contract, and all packages run their generated
// smoke test in one offline `gno test`. Every package must compile and pass,
// holes included (a hole panics only when it is called), except the packages
// in KnownFailures below.
//
// Set QUARN_KEEP_OUT to a folder to keep the Solidity, the converted packages
// and gno's output (gno_test.log) there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "fixtures.h"
#include "frontend/project.h"
#include "ir/lower.h"
#include "passes/pipeline.h"
#include "support/subprocess.h"
#include "test_support.h"
#include "verify/workspace.h"

namespace quarn::codegen {
namespace {

namespace fs = std::filesystem;
using quarn::testing::TempDir;

/// Packages that do not compile or do not pass their smoke test yet, grouped
/// by cause, each named "<source>/<go package>" (<source> is the corpus
/// file's stem, or "stage_<folders>_<stem>" for a stage fixture). A package
/// listed here that starts passing fails the test too, so that the list only
/// ever names what is still left to fix.
struct KnownFailure {
  const char* reason;
  std::vector<std::string> packages;
};

const std::vector<KnownFailure>& KnownFailures() {
  // None at present: every converted package compiles and passes its smoke test.
  static const auto* known = new std::vector<KnownFailure>{};
  return *known;
}

/// The known failures by package, with their reason.
std::map<std::string, std::string> KnownFailureReasons() {
  std::map<std::string, std::string> out;
  for (const KnownFailure& k : KnownFailures()) {
    for (const std::string& p : k.packages) out[p] = k.reason;
  }
  return out;
}

/// How many corpus contracts the generator script writes, and how many files
/// one compiler run takes.
constexpr int kCorpusSize = 240;
constexpr size_t kFilesPerCompile = 120;

/// One generated package and where it came from.
struct Package {
  std::string key;     // "<source>/<go package>"
  std::string dir;     // its folder on disk
  std::string module;  // its module path
  std::string sol;     // the Solidity file it was converted from
};

/// A lower-case path element made of letters, digits and underscores.
std::string PathElement(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += '_';
    }
  }
  return out;
}

/// Runs the corpus generator into dir; the written files, sorted.
std::vector<std::string> WriteCorpus(const fs::path& dir) {
  auto python = support::LookPath("python3");
  if (!python.ok()) {
    ADD_FAILURE() << "python3 is needed to write the contract corpus: " << python.error().Message();
    return {};
  }
  support::Command cmd;
  cmd.argv = {python.value(), quarn::testing::SourceDir() + "/tests/codegen/corpus/gen_corpus.py",
              dir.string(), std::to_string(kCorpusSize)};
  auto run = support::Run(cmd);
  if (!run.ok() || !run->Success()) {
    ADD_FAILURE() << "gen_corpus.py: " << (run.ok() ? run->err : run.error().Message());
    return {};
  }
  std::vector<std::string> files;
  for (const std::string& line : support::Split(run->out, "\n")) {
    if (!line.empty()) files.push_back((dir / line).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// Stage fixtures that compile together: the loose files, or one project (a
/// folder holding foundry.toml or remappings.txt, compiled on its own so that
/// its remappings apply).
struct StageGroup {
  std::string root;  // the project's folder; "" for the loose files
  std::vector<std::string> files;
};

/// Every Solidity fixture under tests/testdata, sorted, by group. A
/// project's dependencies (below its lib folder) are not fixtures.
std::vector<StageGroup> StageFixtures() {
  std::map<std::string, std::vector<std::string>> by_root;
  fs::path testdata = quarn::testing::TestdataPath("");
  for (const auto& e : fs::recursive_directory_iterator(testdata)) {
    if (!e.is_regular_file() || e.path().extension() != ".sol") continue;
    std::string root = frontend::findProjectRoot(e.path().parent_path().string());
    if (!root.empty() && !support::HasPrefix(root, testdata.string())) root.clear();
    if (!root.empty()) {
      std::string below_lib = e.path().lexically_relative(fs::path(root) / "lib").generic_string();
      if (!below_lib.empty() && !support::HasPrefix(below_lib, "..")) continue;
    }
    by_root[root].push_back(e.path().string());
  }
  std::vector<StageGroup> groups;
  for (auto& [root, files] : by_root) {
    std::sort(files.begin(), files.end());
    groups.push_back({root, std::move(files)});
  }
  return groups;
}

/// The fixture's name for package keys: "stage_<folders>_<stem>" below testdata.
std::string StageSource(const std::string& path) {
  fs::path rel = fs::path(path).lexically_relative(quarn::testing::TestdataPath(""));
  rel.replace_extension();
  return "stage_" + PathElement(rel.generic_string());
}

/// Whether the compiler's error text blames the file for something other
/// than its version pragma (a pinned pragma alone is relaxed by the runner
/// once nothing else fails). Each diagnostic starts on a line of its own at
/// the left margin; its location lines are indented.
bool BlamesFile(const std::string& msg, const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  std::vector<std::string> chunks;
  for (const std::string& line : support::Split(msg, "\n")) {
    if (chunks.empty() || (!line.empty() && line[0] != ' ' && line[0] != '|'))
      chunks.emplace_back();
    chunks.back() += line + "\n";
  }
  for (const std::string& c : chunks) {
    if (c.find("requires different compiler version") != std::string::npos) continue;
    if (c.find("/" + name + ":") != std::string::npos ||
        c.find(" " + name + ":") != std::string::npos) {
      return true;
    }
  }
  return false;
}

/// Compiles the files in one run. Some stage fixtures are meant to be
/// rejected by the compiler (a deliberate error): while the run fails, the
/// files the compiler blames are left out and the rest compiled again.
/// rejected receives the files left out.
frontend::CompileResult CompileSkippingRejected(std::vector<std::string> paths,
                                                std::vector<std::string>* rejected) {
  frontend::Runner runner;
  runner.SolcPath = quarn::testing::SolcjsPath();
  for (int attempt = 0; attempt < 4; ++attempt) {
    auto compiled = runner.Compile(paths);
    if (compiled.ok()) return std::move(compiled).value();
    std::string msg = compiled.error().Message();
    std::vector<std::string> keep;
    for (const std::string& p : paths) (BlamesFile(msg, p) ? *rejected : keep).push_back(p);
    if (keep.size() == paths.size() || keep.empty()) {
      ADD_FAILURE() << "compiling the stage fixtures failed without blaming a file: " << msg;
      return {};
    }
    paths = std::move(keep);
  }
  ADD_FAILURE() << "the stage fixtures still do not compile after leaving out "
                << support::Join(*rejected, ", ");
  return {};
}

/// Converts one Solidity file of the compile result into packages below
/// out_root/<source>; appends them to pkgs. The file is the compile result's
/// target whose name ends in rel. A generator error is a failure. A pass that
/// refuses the module (such as an inheritance cycle, which quarn reports to
/// its user) is not: its error comes back, and nothing is generated.
std::optional<std::string> Convert(const frontend::CompileResult& compiled, const std::string& sol,
                                   const std::string& rel, const std::string& source,
                                   const fs::path& out_root, std::vector<Package>& pkgs) {
  SCOPED_TRACE(sol);
  frontend::CompileResult only = compiled;
  only.TargetFiles.clear();
  for (const std::string& name : compiled.TargetFiles) {
    if (support::HasSuffix(name, rel)) only.TargetFiles.push_back(name);
  }
  EXPECT_EQ(only.TargetFiles.size(), 1u) << "target files named like " << rel;
  auto m = std::make_unique<ir::Module>(ir::Lower(only));
  Status passed = passes::DefaultPipeline().Run(*m);
  if (!passed.ok()) return passed.error().Message();
  Options opts = DefaultOptions();
  const std::string prefix = "gno.land/r/quarncorpus/" + source;
  opts.ModulePathPrefix = prefix;
  auto gen = NewGenerator(opts);
  auto files = gen->Generate(*m);
  if (!files.ok()) {
    ADD_FAILURE() << "generate " << sol << ": " << files.error().Message();
    return std::nullopt;
  }
  if (files->empty()) return std::nullopt;  // only interfaces, abstract contracts, free functions
  fs::path dir = out_root / source;
  Status st = WriteFiles(dir.string(), *files);
  if (!st.ok()) {
    ADD_FAILURE() << st.error().Message();
    return std::nullopt;
  }
  for (const OutputFile& f : *files) {
    if (fs::path(f.RelPath).filename() != "gnomod.toml") continue;
    fs::path pkg_dir = (dir / f.RelPath).parent_path();
    auto module = verify::ReadModulePath(pkg_dir.string());
    if (!module.ok()) {
      ADD_FAILURE() << module.error().Message();
      continue;
    }
    std::string go_pkg = module->substr(module->rfind('/') + 1);
    pkgs.push_back({source + "/" + go_pkg, pkg_dir.string(), *module, sol});
  }
  return std::nullopt;
}

/// What `gno test` said about one package.
struct Outcome {
  bool passed = false;
  /// The lines gno printed for the package before its result line.
  std::vector<std::string> lines;
};

/// gno's output by module path. gno ends each tested package with a result
/// line, "ok <./path> <time>" when it compiled and its tests passed, "FAIL
/// <./path> ..." otherwise, after the package's own messages (compile
/// errors, failed tests, panics).
std::map<std::string, Outcome> ParseGnoTest(const std::string& out) {
  std::map<std::string, Outcome> by_module;
  std::vector<std::string> pending;
  for (const std::string& line : support::Split(out, "\n")) {
    std::string_view l = support::TrimSpace(line);
    bool ok = support::HasPrefix(l, "ok ");
    bool fail = support::HasPrefix(l, "FAIL ");
    std::string_view rest = ok || fail ? support::TrimSpace(l.substr(ok ? 3 : 5)) : "";
    if (!support::HasPrefix(rest, "./")) {
      if (!l.empty()) pending.push_back(line);
      continue;
    }
    std::string module(rest.substr(2, rest.find_first_of(" \t") - 2));
    Outcome& o = by_module[module];
    o.passed = ok;
    o.lines = std::move(pending);
    pending.clear();
  }
  return by_module;
}

/// The first lines gno printed about a failed package, indented.
std::string FirstLines(const Outcome& o, size_t max_lines) {
  std::string text;
  for (size_t i = 0; i < o.lines.size() && i < max_lines; ++i) text += "    " + o.lines[i] + "\n";
  if (o.lines.empty()) text += "    (gno printed nothing before its result line)\n";
  return text;
}

TEST(CorpusTest, EveryConvertedPackageCompilesAndPassesItsSmokeTest) {
  TempDir tmp;
  const char* keep = std::getenv("QUARN_KEEP_OUT");
  fs::path root = keep != nullptr ? fs::path(keep) : tmp.path();
  std::vector<std::string> corpus = WriteCorpus(root / "sol");
  ASSERT_EQ(corpus.size(), static_cast<size_t>(kCorpusSize));
  std::vector<StageGroup> stage = StageFixtures();
  ASSERT_FALSE(stage.empty());

  std::vector<Package> pkgs;
  fs::path out_root = root / "gno";
  // The stage fixtures, one compiler run per group (and one more per round of files the
  // compiler rejects on purpose).
  size_t stage_files = 0;
  std::vector<std::string> rejected;           // by the compiler
  std::vector<std::string> refused_by_passes;  // with the passes' error
  for (const StageGroup& group : stage) {
    stage_files += group.files.size();
    frontend::CompileResult compiled = CompileSkippingRejected(group.files, &rejected);
    std::set<std::string> left_out(rejected.begin(), rejected.end());
    for (const std::string& sol : group.files) {
      if (left_out.count(sol) > 0) continue;
      // Two stages may hold files of the same name: the path below testdata (below the
      // project, whose source names are relative to it) tells them apart.
      std::string rel = group.root.empty()
                            ? "/" + fs::path(sol)
                                        .lexically_relative(quarn::testing::TestdataPath(""))
                                        .generic_string()
                            : fs::path(sol).lexically_relative(group.root).generic_string();
      std::optional<std::string> refused =
          Convert(compiled, sol, rel, StageSource(sol), out_root, pkgs);
      if (refused) refused_by_passes.push_back(sol + " (" + *refused + ")");
    }
  }
  // The corpus, kFilesPerCompile files per compiler run; every file must compile.
  for (size_t first = 0; first < corpus.size(); first += kFilesPerCompile) {
    std::vector<std::string> batch(
        corpus.begin() + first, corpus.begin() + std::min(corpus.size(), first + kFilesPerCompile));
    frontend::CompileResult compiled = testing::CompileFiles(batch);
    ASSERT_EQ(compiled.TargetFiles.size(), batch.size());
    for (const std::string& sol : batch) {
      fs::path name = fs::path(sol).filename();
      std::optional<std::string> refused = Convert(
          compiled, sol, "/" + name.string(), PathElement(name.stem().string()), out_root, pkgs);
      EXPECT_FALSE(refused) << sol << ": " << *refused;
    }
  }
  ASSERT_GE(pkgs.size(), static_cast<size_t>(kCorpusSize));

  std::vector<std::string> dirs;
  for (const Package& p : pkgs) dirs.push_back(p.dir);
  auto run = verify::RunGnoTestOffline(quarn::testing::GnoPath(), dirs, {});
  ASSERT_TRUE(run.ok()) << run.error().Message();
  // gno writes everything to standard error; standard output is read too in case that changes.
  const std::string out = run->err + "\n" + run->out;
  const std::map<std::string, Outcome> outcomes = ParseGnoTest(out);
  if (keep != nullptr) quarn::testing::WriteFile(root / "gno_test.log", out);

  const std::map<std::string, std::string> known_failures = KnownFailureReasons();
  size_t failed = 0;
  for (const Package& p : pkgs) {
    auto it = outcomes.find(p.module);
    bool ok = it != outcomes.end() && it->second.passed;
    auto known = known_failures.find(p.key);
    if (!ok) ++failed;
    if (!ok && known == known_failures.end()) {
      ADD_FAILURE() << "package " << p.key << " (from " << p.sol
                    << ") does not compile or fails its smoke test:\n"
                    << (it == outcomes.end() ? "    (no result line from gno)\n"
                                             : FirstLines(it->second, 12));
    } else if (ok && known != known_failures.end()) {
      ADD_FAILURE() << "package " << p.key << " passes now; take it off the known failures ("
                    << known->second << ")";
    }
  }
  for (const auto& [key, reason] : known_failures) {
    bool exists =
        std::any_of(pkgs.begin(), pkgs.end(), [&](const Package& p) { return p.key == key; });
    EXPECT_TRUE(exists) << "known failure " << key << " names no generated package";
  }
  std::cout << "corpus: " << pkgs.size() - failed << " of " << pkgs.size()
            << " packages compile and pass their smoke test (" << corpus.size()
            << " corpus contracts, " << stage_files - rejected.size() << " of " << stage_files
            << " stage fixtures compiled; rejected by the compiler: "
            << support::Join(rejected, ", ")
            << "; refused by the passes: " << support::Join(refused_by_passes, ", ") << ")\n";
  // A failing run with no package to blame still fails the test.
  if (failed == 0 && !run->Success()) ADD_FAILURE() << "gno test failed:\n" << out;
}

}  // namespace
}  // namespace quarn::codegen
