#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "analyzer/analyzer.h"
#include "frontend/solc.h"
#include "test_support.h"

namespace quarn::analyzer {
namespace {

// CTest runs each test case in its own process and a compiler run takes a
// second or more, so each test compiles only the fixtures it reads, once per
// process, and analyses them together.
class AnalyzerSolcTest : public ::testing::Test {
 protected:
  static std::string Dir() { return testing::TestdataPath("analyzer"); }
  static std::string Path(const std::string& file) { return Dir() + "/" + file; }

  // The report of one compiler run over the given fixture files; null (and a
  // failed test) when the compiler rejects them.
  static const Report* Analyzed(std::vector<std::string> files) {
    static std::map<std::vector<std::string>, std::unique_ptr<Report>> cache;
    std::sort(files.begin(), files.end());
    auto [it, fresh] = cache.try_emplace(files);
    if (fresh) {
      frontend::Runner runner;
      runner.SolcPath = testing::SolcjsPath();
      std::vector<std::string> inputs;
      for (const std::string& f : files) inputs.push_back(Path(f));
      Result<frontend::CompileResult> compiled = runner.Compile(inputs);
      if (compiled.ok()) {
        it->second = std::make_unique<Report>(Analyze(*compiled));
      } else {
        ADD_FAILURE() << compiled.error().Message();
      }
    }
    return it->second.get();
  }

  static const ContractSummary& Contract(const Report& report, const std::string& name) {
    for (const ContractSummary& c : report.Contracts) {
      if (c.Name == name) return c;
    }
    ADD_FAILURE() << "no contract " << name;
    static ContractSummary none;
    return none;
  }
};

struct Want {
  Level level;
  std::string code;
  std::string contract;
  std::string function;
  std::string message;
  std::string location;  // relative to the fixture folder
  std::string suggestion;
};

void expectFindings(const std::vector<Finding>& got, const std::vector<Want>& want,
                    const std::string& dir) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const Finding& g = got[i];
    const Want& w = want[i];
    SCOPED_TRACE("finding " + std::to_string(i) + " " + w.code + " at " + w.location);
    EXPECT_EQ(g.Level, w.level);
    EXPECT_EQ(g.Code, w.code);
    EXPECT_EQ(g.Contract, w.contract);
    EXPECT_EQ(g.Function, w.function);
    EXPECT_EQ(g.Message, w.message);
    EXPECT_EQ(g.Location, dir + "/" + w.location);
    EXPECT_EQ(g.Suggestion, w.suggestion);
  }
}

// holes.sol raises every rule that lives inside a contract, in raise order.
// The list is exact, so it also shows what is not reported: the zero and
// short address literals, address(0), the array made with new, the second
// IERC20 cast of the contract, '.balance' on address(this) giving no
// self-call, and the signed integers wider than 64 bits (state variables
// signedTotal and debts, the signature of shift, the local of local), which
// quarn translates.
TEST_F(AnalyzerSolcTest, EveryContractRuleWithMessageSuggestionAndLocation) {
  const Report* report = Analyzed({"holes.sol"});
  ASSERT_NE(report, nullptr);
  const std::vector<Want> want = {
      {Level::Warn, "HARDCODED_EVM_ADDRESS", "Holes", "",
       "Hardcoded EVM address literal (0x5B38Da6a701c568545dCfcB03FcB875f56beddC4) in state "
       "variable 'treasury'",
       "holes.sol:18:31",
       "Replace the 0x... address with a gno.land Bech32 address (g1...) or pass it via Init()."},
      {Level::Warn, "CONSTRUCTOR_WITH_ARGS", "Holes", "constructor",
       "Constructor with 2 parameters (Gno 'func init()' takes no arguments)", "holes.sol:23:5",
       "quarn will generate an explicit Init(...) function guarded by deployer and "
       "'initialized'."},
      {Level::Warn, "PAYABLE_NATIVE_VALUE", "Holes", "constructor",
       "Function 'constructor' is payable (receives native coins via msg.value)", "holes.sol:23:5",
       "In Gno, attached coins are read via chain/banker (BankerTypeOriginSend) with explicit "
       "denom (e.g. ugnot)."},
      {Level::Hole, "UNSUPPORTED_FALLBACK", "Holes", "fallback",
       "Function 'fallback()' has no direct equivalent in Gno", "holes.sol:28:5",
       "Gno dispatches calls by explicit function name; expose a named method instead."},
      {Level::Hole, "UNSUPPORTED_FALLBACK", "Holes", "receive",
       "Function 'receive()' has no direct equivalent in Gno", "holes.sol:30:5",
       "Gno dispatches calls by explicit function name; expose a named method instead."},
      {Level::Warn, "PAYABLE_NATIVE_VALUE", "Holes", "receive",
       "Function 'receive' is payable (receives native coins via msg.value)", "holes.sol:30:5",
       "In Gno, attached coins are read via chain/banker (BankerTypeOriginSend) with explicit "
       "denom (e.g. ugnot)."},
      {Level::Hole, "UNSUPPORTED_YUL", "Holes", "shift", "Inline assembly (Yul) block in 'shift'",
       "holes.sol:33:9",
       "Use --ai=assist (HoleResolver) or rewrite the high-level logic with Gno primitives "
       "(banker/grc20)."},
      {Level::Hole, "UNSUPPORTED_SELFDESTRUCT", "Holes", "kill", "Use of selfdestruct in 'kill'",
       "holes.sol:39:9",
       "Replace with a 'paused/deprecated' flag and explicit withdrawal via banker."},
      {Level::Hole, "UNSUPPORTED_LOW_LEVEL_CALL", "Holes", "raw",
       "Low-level '.call()' on address in 'raw'", "holes.sol:43:18",
       "Use typed calls to Gno interfaces/packages or chain/banker for native coin transfers."},
      {Level::Hole, "UNSUPPORTED_DELEGATECALL", "Holes", "proxy",
       "Low-level '.delegatecall()' in 'proxy'", "holes.sol:47:18",
       "Gno does not support EVM delegatecall/proxies; use package composition or native "
       "governance."},
      {Level::Hole, "UNSUPPORTED_TRY_CATCH", "Holes", "attempt",
       "try/catch statement in 'attempt' (partial rollback semantics differ in GnoVM)",
       "holes.sol:51:9",
       "Refactor to return explicit Go/Gno errors instead of catching sub-call reverts."},
      {Level::Warn, "DYNAMIC_ERC20_CAST", "Holes", "attempt",
       "Dynamic cast IERC20(address) detected (runtime token dispatch by address)",
       "holes.sol:51:13",
       "quarn keeps the address and, at each call, reaches a contract converted in the same run "
       "or a GRC-20 token registered in grc20reg by the realm at that address; any other address "
       "reverts. Transfers made in internal or private functions stay holes."},
      {Level::Hole, "UNSUPPORTED_CREATE", "Holes", "deploy",
       "Dynamic deployment 'new Child(...)' in 'deploy'", "holes.sol:61:16",
       "In Gno, Realms cannot deploy other Realms at runtime; store managed structs inside a "
       "factory Realm."},
      {Level::Warn, "UNCHECKED_BLOCK", "Holes", "bump", "unchecked {} block in 'bump'",
       "holes.sol:65:9", "Mapped to Unchecked* operations in solrt (explicit wrap-around)."},
      // The comment before it holds a two-byte character: columns count bytes.
      {Level::Warn, "TX_ORIGIN_USAGE", "Holes", "origin", "Use of tx.origin in 'origin'",
       "holes.sol:76:25",
       "Mapped to runtime.OriginCaller(); verify whether you actually need origin or "
       "cur.Previous()."},
      {Level::Warn, "NATIVE_BALANCE_QUERY", "Holes", "funds",
       "Native balance query '.balance' in 'funds'", "holes.sol:80:16",
       "Mapped to banker.NewReadonlyBanker().GetCoin(addr, denom)."},
      {Level::Warn, "EXTERNAL_SELF_CALL", "Holes", "selfCall",
       "External self-call 'this.peek(...)' in 'selfCall'", "holes.sol:84:16",
       "Simplified in Gno to a direct local function call inside the same Realm."},
      {Level::Warn, "HARDCODED_EVM_ADDRESS", "Holes", "fixedTarget",
       "Hardcoded EVM address (0xAb8483F64d9C6d1EcF9b849Ae677dD3315835cb2) in 'fixedTarget'",
       "holes.sol:96:17", "Replace with a gno.land Bech32 address (g1...)."},
      // Reach: a catch block, a call's value option and a slice bound are
      // searched too; a new contract raises its own IERC20 cast finding.
      {Level::Hole, "UNSUPPORTED_TRY_CATCH", "Reach", "guarded",
       "try/catch statement in 'guarded' (partial rollback semantics differ in GnoVM)",
       "holes.sol:103:9",
       "Refactor to return explicit Go/Gno errors instead of catching sub-call reverts."},
      {Level::Warn, "DYNAMIC_ERC20_CAST", "Reach", "guarded",
       "Dynamic cast IERC20(address) detected (runtime token dispatch by address)",
       "holes.sol:103:13",
       "quarn keeps the address and, at each call, reaches a contract converted in the same run "
       "or a GRC-20 token registered in grc20reg by the realm at that address; any other address "
       "reverts. Transfers made in internal or private functions stay holes."},
      {Level::Warn, "TX_ORIGIN_USAGE", "Reach", "guarded", "Use of tx.origin in 'guarded'",
       "holes.sol:106:20",
       "Mapped to runtime.OriginCaller(); verify whether you actually need origin or "
       "cur.Previous()."},
      {Level::Hole, "UNSUPPORTED_LOW_LEVEL_CALL", "Reach", "sweep",
       "Low-level '.call()' on address in 'sweep'", "holes.sol:111:18",
       "Use typed calls to Gno interfaces/packages or chain/banker for native coin transfers."},
      {Level::Warn, "NATIVE_BALANCE_QUERY", "Reach", "sweep",
       "Native balance query '.balance' in 'sweep'", "holes.sol:111:33",
       "Mapped to banker.NewReadonlyBanker().GetCoin(addr, denom)."},
      {Level::Warn, "NATIVE_BALANCE_QUERY", "Reach", "head",
       "Native balance query '.balance' in 'head'", "holes.sol:115:23",
       "Mapped to banker.NewReadonlyBanker().GetCoin(addr, denom)."},
  };
  expectFindings(report->Findings, want, Dir());

  // shift's int256 parameter is translated, its assembly block is a hole;
  // local's int128 local is translated, so local is clean.
  const ContractSummary& holes = Contract(*report, "Holes");
  EXPECT_EQ(holes.TotalFunctions, 17);
  EXPECT_EQ(holes.HoleFunctions, 8);
  EXPECT_EQ(holes.CleanFunctions, 9);
  EXPECT_EQ(holes.HoleCount, 8);
  EXPECT_EQ(holes.WarnCount, 10);
  EXPECT_EQ(holes.StateVars, 6);

  // The interface's four function names give the ERC-20 label, but its
  // functions are not counted; the IERC20 casts give the SafeERC20 label.
  const ContractSummary& erc20 = Contract(*report, "IERC20");
  EXPECT_EQ(erc20.Kind, "interface");
  EXPECT_EQ(erc20.TotalFunctions, 0);
  EXPECT_EQ(erc20.DeterministicPct, 100);
  EXPECT_EQ(erc20.RecommendedMode, kModeDeterministic);
  EXPECT_EQ(report->DetectedStandards,
            (std::vector<std::string>{"ERC-20 (GRC-20 candidate)", "ERC-20 / SafeERC20"}));
}

// File-level findings come first: relaxed pragmas, then each shimmed import.
// Neither has a contract or function, nor counts in a contract.
TEST_F(AnalyzerSolcTest, FileLevelFindings) {
  const Report* report = Analyzed({"relaxed.sol", "shimmed.sol"});
  ASSERT_NE(report, nullptr);
  const char kShimAdvice[] =
      "Pass --include-path <node_modules|lib> to resolve the real implementation on disk.";
  const std::string shims[] = {"@openzeppelin/contracts/token/ERC20/IERC20.sol",
                               "@openzeppelin/contracts/token/ERC20/utils/SafeERC20.sol",
                               "@prb/math/contracts/PRBMath.sol"};
  ASSERT_EQ(report->Findings.size(), 5u);
  expectFindings({report->Findings[0]},
                 {{Level::Warn, "PRAGMA_RELAXED", "", "",
                   "Pinned pragma (0.8.20) temporarily relaxed to >=0.8.0 for the installed solc",
                   "relaxed.sol",
                   "Install the exact solc version or pass --strict-pragma to require an exact "
                   "match."}},
                 Dir());
  for (size_t i = 0; i < 3; ++i) {
    const Finding& f = report->Findings[i + 1];
    EXPECT_EQ(f.Code, "SHIM_IMPORT_USED");
    EXPECT_EQ(f.Level, Level::Warn);
    EXPECT_EQ(f.Message, "External import resolved via built-in shim: " + shims[i]);
    EXPECT_EQ(f.Location, shims[i]);
    EXPECT_EQ(f.Suggestion, kShimAdvice);
    EXPECT_EQ(f.Contract, "");
    EXPECT_EQ(f.Function, "");
  }
  EXPECT_EQ(report->ShimmedImports, std::vector<std::string>(std::begin(shims), std::end(shims)));

  const Finding& cast = report->Findings[4];
  EXPECT_EQ(cast.Code, "DYNAMIC_ERC20_CAST");
  EXPECT_EQ(cast.Contract, "Router");
  EXPECT_EQ(cast.Function, "route");
  EXPECT_EQ(cast.Location, Path("shimmed.sol") + ":9:32");
  EXPECT_EQ(Contract(*report, "Router").WarnCount, 1);
  EXPECT_EQ(Contract(*report, "Pinned").WarnCount, 0);
  EXPECT_EQ(report->WarnCount, 5);
  // The shimmed SafeERC20 import and PRBMath.mulDiv.
  EXPECT_EQ(report->DetectedStandards,
            (std::vector<std::string>{"ERC-20 / SafeERC20", "PRBMath (mulDiv -> solrt.MulDiv)"}));
}

TEST_F(AnalyzerSolcTest, PercentagesAndModes) {
  const Report* report = Analyzed({"percent.sol"});
  ASSERT_NE(report, nullptr);
  const double two = 2, three = 3, one = 1, hundred = 100;
  struct Case {
    std::string name;
    int64_t clean, total, holes;
    double pct;
    std::string_view mode;
  };
  const Case cases[] = {
      {"TwoOfThree", 2, 3, 1, two / three * hundred, kModeHybrid},
      {"Half", 1, 2, 2, 50, kModeHybrid},
      {"OneOfThree", 1, 3, 3, one / three * hundred, kModeAIAssisted},
      // A mapping to int256 is translated: nothing to report.
      {"WideState", 2, 2, 0, 100, kModeDeterministic},
      {"AllClean", 1, 1, 0, 100, kModeDeterministic},
      {"NoFunctions", 0, 0, 0, 100, kModeDeterministic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ContractSummary& s = Contract(*report, c.name);
    EXPECT_EQ(s.CleanFunctions, c.clean);
    EXPECT_EQ(s.TotalFunctions, c.total);
    EXPECT_EQ(s.HoleFunctions, c.total - c.clean);
    EXPECT_EQ(s.HoleCount, c.holes);
    EXPECT_EQ(s.DeterministicPct, c.pct);
    EXPECT_EQ(s.RecommendedMode, c.mode);
  }
  EXPECT_EQ(Contract(*report, "NoFunctions").Kind, "library");

  // The overall figure is clean over total functions.
  EXPECT_EQ(report->TotalFunctions, 11);
  EXPECT_EQ(report->CleanFunctions, 7);
  EXPECT_EQ(report->HoleFunctions, 4);
  EXPECT_EQ(report->WarnCount, 0);
  EXPECT_EQ(report->HoleCount, 6);
  EXPECT_EQ(report->DeterministicPct, 7.0 / 11.0 * 100);
}

// Base names and the function set give the standards of standards.sol:
// Pausable and ReentrancyGuard from bases, ERC-721 from ownerOf (a public
// mapping's getter), safeTransferFrom and tokenURI.
TEST_F(AnalyzerSolcTest, DeclarationsEventsAndStandards) {
  const Report* report = Analyzed({"events.sol", "standards.sol"});
  ASSERT_NE(report, nullptr);
  const ContractSummary& base = Contract(*report, "Base");
  EXPECT_TRUE(base.Abstract);
  EXPECT_EQ(base.Enums, 1);
  EXPECT_EQ(base.Structs, 1);
  EXPECT_EQ(base.Modifiers, 1);
  EXPECT_EQ(base.Events, 3);          // two file-level events before it, one of its own
  EXPECT_EQ(base.TotalFunctions, 1);  // an abstract contract's unimplemented function counts
  EXPECT_TRUE(base.Bases.empty());

  const ContractSummary& derived = Contract(*report, "Derived");
  EXPECT_FALSE(derived.Abstract);
  // Three file-level events before it and two of its own; the one after the
  // contract does not count.
  EXPECT_EQ(derived.Events, 5);
  EXPECT_EQ(derived.StateVars, 1);
  EXPECT_EQ(derived.Bases, std::vector<std::string>{"Base"});
  EXPECT_EQ(derived.File, Path("events.sol"));

  EXPECT_EQ(Contract(*report, "Collectible").Bases,
            (std::vector<std::string>{"ReentrancyGuard", "Pausable"}));

  // Contracts in file order, then declaration order.
  std::vector<std::string> names;
  for (const ContractSummary& c : report->Contracts) names.push_back(c.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Base", "Derived", "ReentrancyGuard", "Pausable",
                                             "Collectible"}));
  EXPECT_EQ(report->Files, (std::vector<std::string>{Path("events.sol"), Path("standards.sol")}));
  EXPECT_EQ(report->Compiler, testing::SolcjsPath());
  EXPECT_EQ(report->Findings.size(), 0u);

  EXPECT_EQ(report->DetectedStandards,
            (std::vector<std::string>{"ERC-721 (GRC-721 candidate)", "OpenZeppelin Pausable",
                                      "OpenZeppelin ReentrancyGuard"}));
}

}  // namespace
}  // namespace quarn::analyzer
