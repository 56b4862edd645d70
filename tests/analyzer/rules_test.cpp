#include <gtest/gtest.h>

#include "analyzer/analyzer.h"

namespace quarn::analyzer {
namespace {

TEST(DetectWideSignedTypeTest, ScansTypeStringWords) {
  struct Case {
    std::string type_string;
    std::string want;  // "" when no hit
  };
  const Case cases[] = {
      {"int256", "int256"},
      {"int", "int256"},
      {"int128", "int128"},
      {"int65", "int65"},
      {"int64", ""},
      {"int8", ""},
      {"uint256", ""},
      {"internal", ""},
      {"int128x", ""},
      {"Int256", ""},   // upper case splits the word: "nt256"
      {"int0064", ""},  // the number is 64
      {"mapping(address => int256)", "int256"},
      {"int32[] memory", ""},
      {"function (uint256,int) pure returns (int128)", "int256"},  // the first hit wins
      {"struct Pool.int_state", "int256"},
      {"", ""},
  };
  for (const Case& c : cases) {
    frontend::TypeDescriptions td{"", c.type_string};
    WideSignedHit got = detectWideSignedType(nullptr, &td);
    EXPECT_EQ(got.hit, !c.want.empty()) << c.type_string;
    EXPECT_EQ(got.type_text, c.want) << c.type_string;
  }
  EXPECT_FALSE(detectWideSignedType(nullptr, nullptr).hit);
}

TEST(DetectImportStandardTest, FirstMatchingRowWins) {
  struct Case {
    std::string path;
    std::string want;
  };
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

}  // namespace
}  // namespace quarn::analyzer
