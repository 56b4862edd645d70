// GnoVM gas of one ERC-20 `transfer` on three routes: the token of
// bench/idiomatic_gas/BenchToken.sol converted on the ordinary route (U256
// amounts and ordered maps of the embedded runtime), the same token converted
// with the idiomatic option (a GRC-20 realm on gno.land/p/nt/grc20/v0), and a
// hand-written realm on grc20/v0 (bench/idiomatic_gas/handwritten).
//
// Each package gets a hand-written gas test (bench/idiomatic_gas/*_gas_test.gno)
// whose TestXxxTransfer repeats one transfer between two funded accounts ten
// times, beside TestXxxBaseline, the same test without the calls. All three
// packages run in one offline `gno test -v`; the figure per transfer is the
// gas that gno reports for the transfer test, less the baseline, divided by
// ten. The ordinary route's test also times the pieces its transfer is made
// of (TestOrdinaryPart...), less an empty loop (TestOrdinaryEmptyLoop). Gas is deterministic.
//
// Usage: idiomatic_gas_bench [KEEP_DIR]   (keeps the packages there when given)

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "frontend/solc.h"
#include "ir/lower.h"
#include "passes/pipeline.h"
#include "support/gotext.h"
#include "verify/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr int kIters = 10;

const fs::path kBenchDir = fs::path(QUARN_SOURCE_DIR) / "bench" / "idiomatic_gas";

/// Converts the token on one route into dir and puts the route's gas test
/// beside it.
bool convert(const quarn::frontend::CompileResult& compiled, bool idiomatic, const fs::path& dir,
             const std::string& gas_test) {
  quarn::ir::Module m = quarn::ir::Lower(compiled);
  quarn::passes::Pipeline pipeline =
      idiomatic ? quarn::passes::IdiomaticPipeline() : quarn::passes::DefaultPipeline();
  if (auto st = pipeline.Run(m); !st.ok()) {
    std::fprintf(stderr, "passes: %s\n", st.error().Message().c_str());
    return false;
  }
  quarn::codegen::Options opts = quarn::codegen::DefaultOptions();
  opts.Idiomatic = idiomatic;
  opts.GenerateTests = false;
  opts.ModulePathPrefix =
      std::string("gno.land/r/quarnbench/") + (idiomatic ? "idiomatic" : "ordinary");
  auto files = quarn::codegen::NewGenerator(opts)->Generate(m);
  if (!files.ok()) {
    std::fprintf(stderr, "generate: %s\n", files.error().Message().c_str());
    return false;
  }
  if (auto st = quarn::codegen::WriteFiles(dir.string(), *files); !st.ok()) {
    std::fprintf(stderr, "write: %s\n", st.error().Message().c_str());
    return false;
  }
  fs::copy_file(kBenchDir / gas_test, dir / gas_test, fs::copy_options::overwrite_existing);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string src = fs::path(QUARN_SOURCE_DIR).string();
  const std::string gno = src + "/tools/gno/bin/gno";
  fs::path work = argc > 1 ? fs::path(argv[1])
                           : fs::temp_directory_path() /
                                 ("quarn-idiomatic-gas-" + std::to_string(getpid()));
  fs::create_directories(work);

  quarn::frontend::Runner runner;
  runner.SolcPath = src + "/tools/solc/node_modules/.bin/solcjs";
  auto compiled = runner.Compile({(kBenchDir / "BenchToken.sol").string()});
  if (!compiled.ok()) {
    std::fprintf(stderr, "compile: %s\n", compiled.error().Message().c_str());
    return 1;
  }
  if (!convert(*compiled, false, work / "ordinary", "ordinary_gas_test.gno") ||
      !convert(*compiled, true, work / "idiomatic", "idiomatic_gas_test.gno")) {
    return 1;
  }
  fs::copy(kBenchDir / "handwritten", work / "handwritten",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  auto run = quarn::verify::RunGnoTestOffline(
      gno, {(work / "ordinary").string(), (work / "idiomatic").string(),
            (work / "handwritten").string()});
  if (argc <= 1) fs::remove_all(work);
  if (!run.ok()) {
    std::fprintf(stderr, "gno test: %s\n", run.error().Message().c_str());
    return 1;
  }
  const std::string out = run->out + "\n" + run->err;
  if (run->exit_code != 0) {
    std::fprintf(stderr, "gno test failed:\n%s\n", out.c_str());
    return 1;
  }

  // "--- PASS: TestName (0.01s)" then "--- GAS:  N" for that test.
  std::map<std::string, long long> gas;
  std::vector<std::string> order;
  std::string name;
  static const std::regex pass_re(R"(--- PASS: (Test\w+) )");
  static const std::regex gas_re(R"(--- GAS:\s+(\d+))");
  for (const std::string& line : quarn::support::Split(out, "\n")) {
    std::smatch m;
    if (std::regex_search(line, m, pass_re)) {
      name = m[1];
    } else if (std::regex_search(line, m, gas_re) && !name.empty()) {
      gas[name] = std::stoll(m[1]);
      order.push_back(name);
      name.clear();
    }
  }

  auto per_call = [&](const std::string& test, const std::string& base) -> double {
    if (gas.count(test) == 0 || gas.count(base) == 0) return -1;
    return static_cast<double>(gas[test] - gas[base]) / kIters;
  };
  auto once = [&](const std::string& test, const std::string& base) -> long long {
    if (gas.count(test) == 0 || gas.count(base) == 0) return -1;
    return gas[test] - gas[base];
  };
  std::printf("GnoVM gas of transfer (gno test -v; the baseline test, the same test without\n"
              "the calls, subtracted)\n\n");
  std::printf("| Route | one call | per call in a loop of %d | baseline test |\n", kIters);
  std::printf("|---|---:|---:|---:|\n");
  const struct {
    const char* label;
    const char* prefix;
  } routes[] = {{"(a) ordinary route (U256, ordered maps)", "TestOrdinary"},
                {"(b) idiomatic route (grc20/v0)", "TestIdiomatic"},
                {"(c) hand-written realm on grc20/v0", "TestHand"}};
  std::map<std::string, double> loop;
  for (const auto& r : routes) {
    const std::string p = r.prefix;
    loop[p] = per_call(p + "Transfer", p + "Baseline");
    std::printf("| %s | %lld | %.0f | %lld |\n", r.label, once(p + "TransferOnce", p + "Baseline"),
                loop[p], gas.count(p + "Baseline") ? gas[p + "Baseline"] : -1);
  }
  if (loop["TestHand"] > 0) {
    std::printf("\nper call in the loop: (a)/(c) = %.2f, (b)/(c) = %.2f\n",
                loop["TestOrdinary"] / loop["TestHand"], loop["TestIdiomatic"] / loop["TestHand"]);
  }

  std::printf("\nPieces of the ordinary route's transfer, per call:\n\n");
  std::printf("| Piece | gas |\n|---|---:|\n");
  for (const std::string& t : order) {
    if (!quarn::support::HasPrefix(t, "TestOrdinaryPart")) continue;
    std::printf("| %s | %.0f |\n", t.substr(std::string("TestOrdinaryPart").size()).c_str(),
                per_call(t, "TestOrdinaryEmptyLoop"));
  }
  return 0;
}
