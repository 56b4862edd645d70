// A newcomer's first commands, run as the README gives them: no --solc, no
// --gno, nothing on PATH but the system's own programs. The compiler and gno
// that scripts/setup.sh installed inside the tree are found from the binary.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace quarn::cli {
namespace {
namespace fs = std::filesystem;
using quarn::testing::RunQuarn;
using quarn::testing::SourceDir;
using quarn::testing::TempDir;

// node (which runs solcjs) lives here; solc, solcjs and gno do not.
const std::string kSystemPath = "PATH=/usr/local/bin:/usr/bin:/bin";

TEST(FirstRun, AnalyzeAndConvertFindTheToolsInTheTree) {
  for (const char* tool : {"solc", "solcjs", "gno"}) {
    for (const char* dir : {"/usr/local/bin/", "/usr/bin/", "/bin/"}) {
      ASSERT_FALSE(fs::exists(std::string(dir) + tool))
          << dir << tool << " is on the system PATH: this test cannot show the search in the tree";
    }
  }
  auto analyze = RunQuarn({"analyze", "examples/token"}, SourceDir(), {kSystemPath});
  EXPECT_EQ(analyze.exit_code, 0) << analyze.err;
  EXPECT_NE(analyze.out.find("Token"), std::string::npos) << analyze.out;

  TempDir tmp;
  auto convert = RunQuarn({"convert", SourceDir() + "/examples/token", "-o", tmp.str() + "/out",
                           "--verify"},
                          SourceDir(), {kSystemPath});
  EXPECT_EQ(convert.exit_code, 0) << convert.out << convert.err;
  EXPECT_NE(convert.out.find("ok "), std::string::npos) << convert.out;
}

// A Hardhat project: the import is installed in node_modules above the
// contracts folder. The conversion uses it and its summary says so.
TEST(FirstRun, NodeModulesImportIsUsedAndNamedInTheSummary) {
  TempDir tmp;
  tmp.Write("hh/node_modules/@acme/math/Math.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
            "library AcmeMath { function twice(uint256 x) internal pure returns (uint256) { "
            "return x + x; } }\n");
  tmp.Write("hh/contracts/Calc.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
            "import \"@acme/math/Math.sol\";\n"
            "contract Calc { uint256 public last; function f(uint256 x) public { last = "
            "AcmeMath.twice(x); } }\n");
  auto r = RunQuarn({"convert", "contracts/Calc.sol", "-o", "out", "--solc",
                     quarn::testing::SolcjsPath()},
                    tmp.str() + "/hh");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string dir = tmp.str() + "/hh/node_modules";
  EXPECT_NE(r.out.find("\nImports found in " + dir + " (used as --include-path " + dir + ")\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace quarn::cli
