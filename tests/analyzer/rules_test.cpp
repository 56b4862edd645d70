/*
 * Tests two analyzer helpers. detectImportStandard maps an import path to the label of the first
 * table row that matches it. AddConvertHoles merges holes found during conversion into an existing
 * Report and updates finding lists, hole counts, clean-function counts, percentages and the
 * recommended mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/analyzer.h"

namespace quarn::analyzer {
namespace {

TEST(DetectImportStandardTest, FirstMatchingRowWins) {
  struct Case {
    std::string path;
    std::string want;
  };
  // A path may match more than one row, yet it gets only one label. For example,
  // "./Pausable/Ownable2Step.sol" gives the Ownable label. SafeERC20 and IERC20 share a label, and
  // an ERC721 path matches nothing, which gives an empty string.
  const Case cases[] = {
      {"@openzeppelin/contracts/utils/ReentrancyGuard.sol", "OpenZeppelin ReentrancyGuard"},
      {"@openzeppelin/contracts/token/ERC20/utils/SafeERC20.sol", "ERC-20 / SafeERC20"},
      {"@openzeppelin/contracts/token/ERC20/IERC20.sol", "ERC-20 / SafeERC20"},
      {"@openzeppelin/contracts/access/Ownable.sol",
       "OpenZeppelin Ownable (ownable package candidate)"},
      {"@openzeppelin/contracts/security/Pausable.sol", "OpenZeppelin Pausable"},
      {"@prb/math/contracts/PRBMath.sol", "PRBMath (mulDiv -> solrt.MulDiv)"},
      {"lib/OWNABLE/ReentrancyGuard.sol", "OpenZeppelin ReentrancyGuard"},
      {"./Pausable/Ownable2Step.sol", "OpenZeppelin Ownable (ownable package candidate)"},
      {"@openzeppelin/contracts/token/ERC721/ERC721.sol", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(detectImportStandard(c.path), c.want) << c.path;
}

// Holes convert writes join the report: one the rules already found (same
// code, file and line) is not counted twice; one in a clean function makes
// it a hole function; one outside the counted functions (a library copy, a
// state variable) is counted on the contract, which then is not 100%.
TEST(AddConvertHolesTest, CountsWhatTheRulesDidNotSee) {
  // base() leaves the report-level function totals unset, yet the cases below expect
  // TotalFunctions to be 4 and CleanFunctions to match the contract. AddConvertHoles must
  // therefore recompute them from the contracts.
  auto base = [] {
    Report r;
    ContractSummary c;
    c.Name = "Vault";
    c.TotalFunctions = 4;
    c.CleanFunctions = 3;
    c.HoleFunctions = 1;
    c.HoleCount = 1;
    c.CleanFunctionNames = {"deposit", "withdraw", "constructor"};
    c.DeterministicPct = 75;
    c.RecommendedMode = std::string(kModeHybrid);
    r.Contracts.push_back(c);
    r.HoleCount = 1;
    Finding f;
    f.Level = Level::Hole;
    f.Code = "UNSUPPORTED_YUL";
    f.Contract = "Vault";
    f.Function = "sweep";
    f.Location = "src/Vault.sol:40:9";
    r.Findings.push_back(f);
    return r;
  };
  struct Case {
    const char* name;
    std::vector<ConvertHole> holes;
    int64_t clean, hole_functions, holes_counted;
    double pct;
    const char* mode;
  };
  const ConvertHole yul{"Vault", "sweep", "UNSUPPORTED_YUL", "src/Vault.sol", 40, "assembly {}"};
  const ConvertHole in_deposit{"Vault", "deposit", "UNSUPPORTED_TYPE", "src/Vault.sol", 12, "x"};
  const ConvertHole in_copy{"Vault", "add", "UNSUPPORTED_ASSIGNMENT", "src/Lib.sol", 7, "y"};
  // Worked example for "in a clean function": deposit leaves the clean set, so CleanFunctions goes
  // from 3 to 2 and HoleFunctions from 1 to 2. The percentage becomes 2/4*100 = 50, and the
  // finding count goes from 1 to 2. A hole in "add" or in another contract adds a finding but
  // leaves Vault's functions and percentage unchanged.
  const Case cases[] = {
      {"already reported", {yul}, 3, 1, 1, 75, "hybrid"},
      {"in a clean function", {in_deposit}, 2, 2, 2, 50, "hybrid"},
      {"twice in one function", {in_deposit, in_deposit}, 2, 2, 2, 50, "hybrid"},
      {"outside the functions", {in_copy}, 3, 1, 2, 75, "hybrid"},
      {"both", {in_deposit, in_copy, yul}, 2, 2, 3, 50, "hybrid"},
      {"another contract's", {{"Other", "f", "UNSUPPORTED_TYPE", "a.sol", 1, "z"}}, 3, 1, 2, 75,
       "hybrid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Report r = base();
    AddConvertHoles(r, c.holes);
    const ContractSummary& v = r.Contracts[0];
    EXPECT_EQ(v.CleanFunctions, c.clean);
    EXPECT_EQ(v.HoleFunctions, c.hole_functions);
    EXPECT_EQ(r.HoleCount, c.holes_counted);
    EXPECT_EQ(r.Findings.size(), static_cast<size_t>(c.holes_counted));
    EXPECT_DOUBLE_EQ(v.DeterministicPct, c.pct);
    EXPECT_EQ(r.CleanFunctions, c.clean);
    EXPECT_EQ(r.TotalFunctions, 4);
    // rfind with position 0 checks only that the mode starts with the expected word.
    EXPECT_TRUE(v.RecommendedMode.rfind(c.mode, 0) == 0) << v.RecommendedMode;
  }

  // A contract that was all clean is no longer "deterministic" with a hole
  // outside its functions: the existing rule for state-variable holes.
  Report clean;
  // This contract is fully clean. A hole outside its functions still drops it to 0% and
  // AI-assisted. The new finding's location is the file and line joined by a colon, with no
  // column.
  ContractSummary c;
  c.Name = "Vault";
  c.TotalFunctions = 1;
  c.CleanFunctions = 1;
  c.CleanFunctionNames = {"deposit"};
  c.DeterministicPct = 100;
  c.RecommendedMode = std::string(kModeDeterministic);
  clean.Contracts.push_back(c);
  AddConvertHoles(clean, {in_copy});
  EXPECT_EQ(clean.Contracts[0].DeterministicPct, 0);
  EXPECT_EQ(clean.Contracts[0].RecommendedMode, kModeAIAssisted);
  EXPECT_EQ(clean.Findings.size(), 1u);
  EXPECT_EQ(clean.Findings[0].Location, "src/Lib.sol:7");
  EXPECT_EQ(clean.Findings[0].Code, "UNSUPPORTED_ASSIGNMENT");
}

}  // namespace
}  // namespace quarn::analyzer
