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
#include <set>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "fixtures.h"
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
  static const auto* known = new std::vector<KnownFailure>{
      // `for (uint256 i; i < len; )`: a loop variable declared without a value is written
      // as `for var i U256; ...`, which Go cannot parse.
      {"for-loop variable declared without a value",
       {"c009_accumulator/accumulator9", "c038_accumulator/samples38", "c067_accumulator/series67",
        "c096_accumulator/samples96", "c125_accumulator/accumulator125",
        "c154_accumulator/accumulator154", "c183_accumulator/samples183",
        "c212_accumulator/series212"}},
      // `uint16[3] public weights = [uint16(1), 2, 3];`: the inline array becomes a hole
      // (UNSUPPORTED_EXPR_TupleExpression) in the state variable's initialiser, which
      // panics while the package loads, so nothing of the contract can be used.
      {"inline array literal as a state initialiser is a hole that panics at load",
       {"c011_leaderboard/highscores11", "c040_leaderboard/highscores40",
        "c069_leaderboard/leaderboard69", "c098_leaderboard/highscores98",
        "c127_leaderboard/ranking127", "c156_leaderboard/leaderboard156",
        "c185_leaderboard/leaderboard185", "c214_leaderboard/ranking214"}},
      // `for (uint8 i = 0; i < k; i++)`, `int64 sum = 0;`: a local initialised with a literal
      // is declared with `:=` and so gets Go's int, which then mixes with its Solidity width
      // ("mismatched types int and uint8", "cannot use sum (variable of type int) as int64").
      {"local initialised with a literal is typed int",
       {"c019_numbers/puzzles19", "c048_numbers/puzzles48", "c077_numbers/numbertheory77",
        "c106_numbers/puzzles106", "c135_numbers/numbertheory135", "c164_numbers/numbertheory164",
        "c193_numbers/puzzles193", "c222_numbers/sequences222", "c076_pricefeed/oracle76",
        "c134_pricefeed/pricefeed134", "c163_pricefeed/pricefeed163",
        "stage_codegen_golden_faults_literal_locals/literallocals"}},
      // `uint8 bit; require(bit < 256)`: Solidity compares in a type wide enough for the
      // constant; the Go comparison keeps uint8 and the constant overflows it.
      {"narrow value compared with a constant beyond its width",
       {"c029_token/token29", "c037_mathlib/calculator37", "c100_pair/pair100",
        "c101_escrow/safepurchase101", "c153_mathlib/geometry153", "c218_crowdfund/kickstart218"}},
      // `contract Leaf is Mid {}` where Mid's constructor header passes NeedsArg(7), and
      // `constructor() Seeded(makeSeed(), 3)`: the base constructor call is a hole
      // (UNRESOLVED_BASE_CONSTRUCTOR, UNSUPPORTED_CALL) inside init, which panics at load.
      {"base constructor arguments become a hole in init",
       {"stage_passes_c3_ctor/leaf", "stage_passes_c3_ctor/usesseed",
        "stage_passes_standards/tokenunbound"}},
      // `address public shortOne = address(0x1234);`: the short address literal is a hole
      // (UNSUPPORTED_CONVERSION) in a state initialiser, which panics at load.
      {"short address literal as a state initialiser is a hole that panics at load",
       {"stage_analyzer_holes/holes"}},
      // `(uint256 a, uint256 b) = pair(); (a, b) = pair();`, `uint64 a = v; a = v + 1;`:
      // locals that are only written again: "declared and not used: a" (an assignment is
      // not a use in Go).
      {"locals that are assigned but never read",
       {"stage_ir_bodies/rows", "stage_codegen_golden_faults_unused_locals/unusedlocals"}},
      // `mapping(uint256 => uint8[9]) boards; boards[id][cell] = 1;`: the element is written
      // through the mapping's getter, `mapGetArr9Uint8(boards, id.String())[cell] = ...`, a
      // copy that Go cannot assign to (neither addressable nor a map index expression).
      {"element of a fixed array held in a mapping written through the getter's copy",
       {"c028_game/board28", "c057_game/arena57", "c086_game/tictactoe86", "c115_game/tictactoe115",
        "c144_game/tictactoe144", "c173_game/board173", "c202_game/tictactoe202",
        "c231_game/arena231"}},
      // `uint256 public time;` and locals named time or chain: the names meet the packages
      // the generated text imports ("time already declared through import of package time").
      {"declarations named like an imported package",
       {"stage_codegen_golden_faults_package_names/packagenames"}},
      // `function rotateLeft(uint64, uint64)`: the name meets a helper of the merged runtime
      // ("not enough arguments in call to rotateLeft").
      {"declarations named like the merged runtime's own",
       {"stage_codegen_golden_faults_runtime_names/runtimenames"}},
      // `(xs, g);` as a statement is written `_ = xs, g`: "assignment mismatch".
      {"tuple expression as a statement", {"stage_ir_types/types"}},
  };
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

/// Every Solidity fixture under tests/testdata, sorted.
std::vector<std::string> StageFixtures() {
  std::vector<std::string> files;
  fs::path root = quarn::testing::TestdataPath("");
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file() && e.path().extension() == ".sol") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// The fixture's name for package keys: "stage_<folders>_<stem>" below testdata.
std::string StageSource(const std::string& path) {
  fs::path rel = fs::path(path).lexically_relative(quarn::testing::TestdataPath(""));
  rel.replace_extension();
  return "stage_" + PathElement(rel.generic_string());
}

/// Compiles the files in one run. Some stage fixtures are meant to be
/// rejected by the compiler (a deliberate error): when the run fails, the
/// files the compiler names are left out and the rest compiled again.
/// rejected receives the files left out.
frontend::CompileResult CompileSkippingRejected(std::vector<std::string> paths,
                                                std::vector<std::string>* rejected) {
  frontend::Runner runner;
  runner.SolcPath = quarn::testing::SolcjsPath();
  auto compiled = runner.Compile(paths);
  if (!compiled.ok()) {
    std::string msg = compiled.error().Message();
    std::vector<std::string> keep;
    for (const std::string& p : paths) {
      std::string name = fs::path(p).filename().string();
      bool named = msg.find("/" + name + ":") != std::string::npos ||
                   msg.find(" " + name + ":") != std::string::npos;
      (named ? *rejected : keep).push_back(p);
    }
    if (keep.size() == paths.size()) {
      ADD_FAILURE() << "compiling failed without naming a file: " << msg;
      return {};
    }
    compiled = runner.Compile(keep);
    if (!compiled.ok()) {
      ADD_FAILURE() << "compiling " << support::Join(keep, ", ") << ": "
                    << compiled.error().Message();
      return {};
    }
  }
  return std::move(compiled).value();
}

/// Converts one Solidity file of the compile result into packages below
/// out_root/<source>; appends them to pkgs. The file is the compile result's
/// target whose name ends in "/" + rel. A generator error is a failure.
void Convert(const frontend::CompileResult& compiled, const std::string& sol,
             const std::string& rel, const std::string& source, const fs::path& out_root,
             std::vector<Package>& pkgs) {
  SCOPED_TRACE(sol);
  auto m = testing::LowerAndPass(compiled, {"/" + rel});
  Options opts = DefaultOptions();
  const std::string prefix = "gno.land/r/quarncorpus/" + source;
  opts.ModulePathPrefix = prefix;
  auto gen = NewGenerator(opts);
  auto files = gen->Generate(*m);
  if (!files.ok()) {
    ADD_FAILURE() << "generate " << sol << ": " << files.error().Message();
    return;
  }
  if (files->empty()) return;  // only interfaces, abstract contracts or free functions
  fs::path dir = out_root / source;
  Status st = WriteFiles(dir.string(), *files);
  ASSERT_TRUE(st.ok()) << st.error().Message();
  for (const OutputFile& f : *files) {
    if (fs::path(f.RelPath).filename() != "gnomod.toml") continue;
    fs::path pkg_dir = (dir / f.RelPath).parent_path();
    auto module = verify::ReadModulePath(pkg_dir.string());
    ASSERT_TRUE(module.ok()) << module.error().Message();
    std::string go_pkg = module->substr(module->rfind('/') + 1);
    pkgs.push_back({source + "/" + go_pkg, pkg_dir.string(), *module, sol});
  }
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
  std::vector<std::string> stage = StageFixtures();
  ASSERT_FALSE(stage.empty());

  std::vector<Package> pkgs;
  fs::path out_root = root / "gno";
  // The stage fixtures, in one compiler run (some are rejected on purpose).
  std::vector<std::string> rejected;
  {
    frontend::CompileResult compiled = CompileSkippingRejected(stage, &rejected);
    std::set<std::string> left_out(rejected.begin(), rejected.end());
    for (const std::string& sol : stage) {
      if (left_out.count(sol) > 0) continue;
      // Two stages may hold files of the same name: the path below testdata tells them apart.
      std::string rel =
          fs::path(sol).lexically_relative(quarn::testing::TestdataPath("")).generic_string();
      Convert(compiled, sol, rel, StageSource(sol), out_root, pkgs);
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
      Convert(compiled, sol, name.string(), PathElement(name.stem().string()), out_root, pkgs);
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
            << " corpus contracts, " << stage.size() - rejected.size() << " of " << stage.size()
            << " stage fixtures compiled; left out: " << support::Join(rejected, ", ") << ")\n";
  // A failing run with no package to blame still fails the test.
  if (failed == 0 && !run->Success()) ADD_FAILURE() << "gno test failed:\n" << out;
}

}  // namespace
}  // namespace quarn::codegen
