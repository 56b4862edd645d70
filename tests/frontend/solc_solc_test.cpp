#include "frontend/solc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/paths.h"
#include "test_support.h"

namespace quarn::frontend {
namespace {

using testing::ScopedCwd;
using testing::TempDir;

// A contract that imports the library's Ownable with no copy of it on disk. Tests reuse it to see
// which source serves that import: a shim, a remapped file or a package in node_modules.
const char kOwned[] = R"(// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;
import "@openzeppelin/contracts/access/Ownable.sol";
contract Vault is Ownable {
    constructor() Ownable(msg.sender) {}
    function ping() external view onlyOwner returns (uint256) { return 1; }
}
)";

// A Runner left at its defaults except the compiler path, which points at the test compiler.
Runner runner() {
  Runner r;
  r.SolcPath = testing::SolcjsPath();
  return r;
}

bool hasSource(const CompileResult& r, const std::string& name) {
  return r.Sources.count(name) > 0;
}

// A failed ASSERT in a void helper only returns from the helper, so the calling test goes on
// running after a failed chmod.
void makeExecutable(const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0755), 0); }

TEST(CompileTest, MissingLibraryImportIsServedFromShim) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  tmp.Write("Vault.sol", kOwned);
  auto r = runner().Compile({"Vault.sol"});
  ASSERT_TRUE(r.ok()) << r.error().Message();
  // Only imports that nothing on disk could resolve are listed here. The shim's text equals the
  // builtinShims entry and is marked IsShim. The user's file keeps its exact content and gets a
  // parsed AST whose root node is SourceUnit.
  EXPECT_EQ(r->ShimmedImports,
            (std::vector<std::string>{"@openzeppelin/contracts/access/Ownable.sol"}));
  ASSERT_TRUE(hasSource(*r, "@openzeppelin/contracts/access/Ownable.sol"));
  const auto& shim = r->Sources.at("@openzeppelin/contracts/access/Ownable.sol");
  EXPECT_TRUE(shim->IsShim);
  EXPECT_EQ(shim->Content, builtinShims().at("@openzeppelin/contracts/access/Ownable.sol"));
  const auto& vault = r->Sources.at("Vault.sol");
  EXPECT_FALSE(vault->IsShim);
  EXPECT_EQ(vault->Content, kOwned);
  ASSERT_NE(vault->AST, nullptr);
  EXPECT_EQ(vault->AST->NodeType(), "SourceUnit");
  EXPECT_EQ(r->TargetFiles, (std::vector<std::string>{"Vault.sol"}));
  EXPECT_EQ(r->CompilerBinary, testing::SolcjsPath());

  // With UseShims off, the same import reaches the compiler unresolved. The error starts with the
  // fixed header and carries the compiler's "not found" text naming the import.
  Runner no_shims = runner();
  no_shims.UseShims = false;
  auto failed = no_shims.Compile({"Vault.sol"});
  ASSERT_FALSE(failed.ok());
  const std::string& msg = failed.error().Message();
  EXPECT_EQ(msg.rfind("errores de compilación solc:\n", 0), 0u) << msg;
  EXPECT_NE(msg.find("@openzeppelin/contracts/access/Ownable.sol"), std::string::npos) << msg;
  EXPECT_NE(msg.find("not found"), std::string::npos) << msg;
}

TEST(CompileTest, RemappedFileBeatsShimAndRelativeImportsInsideLibrariesResolve) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  // The remapping rewrites the @openzeppelin/ prefix to lib/openzeppelin-contracts/, so the import
  // lands on the real file under contracts/access.
  tmp.Write("proj/remappings.txt", "@openzeppelin/=lib/openzeppelin-contracts/\n");
  const std::string real_ownable = R"(// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;
import "../utils/Context.sol";
abstract contract Ownable is Context {
    address private _owner;
    constructor(address initialOwner) { _owner = initialOwner; }
    modifier onlyOwner() { require(_msgSender() == _owner, "not owner"); _; }
}
)";
  tmp.Write("proj/lib/openzeppelin-contracts/contracts/access/Ownable.sol", real_ownable);
  tmp.Write("proj/lib/openzeppelin-contracts/contracts/utils/Context.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
            "abstract contract Context { function _msgSender() internal view returns (address) "
            "{ return msg.sender; } }\n");
  tmp.Write("proj/src/Vault.sol", kOwned);
  // The remappings file lies in proj, not in the working folder. It is therefore found from where
  // the input lies.
  auto r = runner().Compile({"proj/src"});
  ASSERT_TRUE(r.ok()) << r.error().Message();
  // The file on disk is taken over the shim, so nothing is shimmed and Ownable holds the real
  // text.
  EXPECT_TRUE(r->ShimmedImports.empty());
  const auto& own = r->Sources.at("@openzeppelin/contracts/access/Ownable.sol");
  EXPECT_FALSE(own->IsShim);
  EXPECT_EQ(own->Content, real_ownable);
  // The library's own relative import is known to the compiler under the
  // joined name, and quarn loaded it under that name.
  EXPECT_TRUE(hasSource(*r, "@openzeppelin/contracts/utils/Context.sol"));
}

TEST(CompileTest, SafeERC20ShimBringsIERC20AndIncludePathsResolve) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  tmp.Write("deps/my/Lib.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\nlibrary L { function one() "
            "internal pure returns (uint) { return 1; } }\n");
  tmp.Write("Pay.sol", R"(// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;
import "@openzeppelin/contracts/token/ERC20/utils/SafeERC20.sol";
import "my/Lib.sol";
contract Pay {
    using SafeERC20 for IERC20;
    function pay(IERC20 t, address to) external { t.safeTransfer(to, L.one()); }
}
)");
  Runner rn = runner();
  // Both include folders are tried for "my/Lib.sol". A folder in the list that does not exist is
  // not an error.
  rn.IncludePaths = {"missing-dir", "deps"};
  auto r = rn.Compile({"Pay.sol"});
  ASSERT_TRUE(r.ok()) << r.error().Message();
  // SafeERC20's shim itself imports IERC20, so both end up shimmed. IERC20 comes first in the
  // list.
  EXPECT_EQ(r->ShimmedImports,
            (std::vector<std::string>{"@openzeppelin/contracts/token/ERC20/IERC20.sol",
                                      "@openzeppelin/contracts/token/ERC20/utils/SafeERC20.sol"}));
  EXPECT_TRUE(hasSource(*r, "my/Lib.sol"));
  EXPECT_FALSE(r->Sources.at("my/Lib.sol")->IsShim);
}

TEST(CompileTest, PinnedPragmaIsRelaxedOnVersionMismatch) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  const std::string pinned =
      "// SPDX-License-Identifier: MIT\npragma solidity 0.8.19;\ncontract P { uint x; }\n";
  const std::string eq_pinned =
      "// SPDX-License-Identifier: MIT\npragma solidity =0.8.20;\nimport \"@openzeppelin/contracts/"
      "security/Pausable.sol\";\ncontract Q is Pausable {}\n";
  tmp.Write("P.sol", pinned);
  tmp.Write("Q.sol", eq_pinned);
  // P pins 0.8.19 and Q pins =0.8.20, both differing from the compiler's version. Each user file
  // is rewritten to ">=0.8.0", and the original version text, the "=" included, is recorded under
  // its file name.
  auto r = runner().Compile({"P.sol", "Q.sol"});
  ASSERT_TRUE(r.ok()) << r.error().Message();
  EXPECT_EQ(r->RelaxedPragmas,
            (std::map<std::string, std::string>{{"P.sol", "0.8.19"}, {"Q.sol", "=0.8.20"}}));
  EXPECT_EQ(r->Sources.at("P.sol")->Content,
            "// SPDX-License-Identifier: MIT\npragma solidity >=0.8.0;\ncontract P { uint x; }\n");
  // Shims are never rewritten.
  EXPECT_EQ(r->Sources.at("@openzeppelin/contracts/utils/Pausable.sol")->Content,
            builtinShims().at("@openzeppelin/contracts/utils/Pausable.sol"));

  // With RelaxPragma off, the mismatch surfaces as the compiler's own error.
  Runner strict = runner();
  strict.RelaxPragma = false;
  auto failed = strict.Compile({"P.sol"});
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().Message().find("requires different compiler version"), std::string::npos)
      << failed.error().Message();
}

TEST(CompileTest, RangePragmasAndMixedErrorsAreNotRelaxed) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  // A caret range is never rewritten, so a range the compiler cannot meet still fails.
  tmp.Write("Caret.sol", "pragma solidity ^0.8.99;\ncontract C {}\n");
  auto caret = runner().Compile({"Caret.sol"});
  ASSERT_FALSE(caret.ok());
  EXPECT_NE(caret.error().Message().find("requires different compiler version"), std::string::npos);

  // The compiler stops at a version mismatch before checking types, so the
  // relaxed second run is the one that reports the real error.
  tmp.Write("Mixed/A.sol", "pragma solidity 0.8.19;\ncontract A {}\n");
  tmp.Write("Mixed/B.sol",
            "pragma solidity ^0.8.0;\ncontract B { function f() public { uint x = true; } }\n");
  // A's pin is relaxed and the run is repeated. The final message then begins with B's type error,
  // with no mismatch error ahead of it.
  auto mixed = runner().Compile({"Mixed"});
  ASSERT_FALSE(mixed.ok());
  EXPECT_EQ(
      mixed.error().Message().rfind(
          "errores de compilación solc:\nTypeError: Type bool is not implicitly convertible", 0),
      0u)
      << mixed.error().Message();
}

TEST(CompileTest, ManyInputsAreOneCompilerRun) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  for (int i = 0; i < 5; ++i) {
    tmp.Write("src/C" + std::to_string(i) + ".sol",
              "pragma solidity ^0.8.0;\ncontract C" + std::to_string(i) + " {}\n");
  }
  // A wrapper that counts its runs and hands over to the real compiler.
  std::string wrapper = tmp.Write("solc-wrapper", "#!/bin/sh\necho run >> \"" + tmp.str() +
                                                      "/runs\"\nexec \"" + testing::SolcjsPath() +
                                                      "\" \"$@\"\n");
  // The wrapper appends a line to "runs" on every start and then execs the real compiler with the
  // same arguments.
  makeExecutable(wrapper);
  Runner rn;
  rn.SolcPath = wrapper;
  auto r = rn.Compile({"src"});
  ASSERT_TRUE(r.ok()) << r.error().Message();
  // Sources holds exactly the five targets; no shim was needed.
  EXPECT_EQ(r->Sources.size(), 5u);
  // A single "run" line shows that all five inputs went to one compiler call.
  EXPECT_EQ(testing::ReadFile(tmp.str() + "/runs"), "run\n");
}

TEST(CompileTest, LargeInputReachesTheCompilerWhole) {
  // Several times a pipe's capacity: solcjs reads a non-blocking stdin and
  // must still see the whole input.
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  std::string big = "pragma solidity ^0.8.0;\n";
  // Each padding line is tens of bytes, so 6000 of them push the source past the 200000 bytes
  // checked below.
  for (int i = 0; i < 6000; ++i)
    big += "// padding line " + std::to_string(i) + " ..........................\n";
  big += "contract Big { function f() public pure returns (uint) { return 7; } }\n";
  tmp.Write("Big.sol", big);
  auto r = runner().Compile({"Big.sol"});
  ASSERT_TRUE(r.ok()) << r.error().Message();
  EXPECT_GT(big.size(), 200000u);
  // The content read back equals the input byte for byte, so nothing was cut off on the way in.
  EXPECT_EQ(r->Sources.at("Big.sol")->Content, big);
}

TEST(CompileTest, BrokenCompilersGiveErrorsNotCrashes) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  tmp.Write("A.sol", "pragma solidity ^0.8.0;\ncontract A {}\n");
  struct Case {
    std::string script;
    std::string want_prefix;
  };
  // The first three scripts make output that cannot be used: text that is not JSON, no output at
  // all, or a field of the wrong type ("parameters" as a number). They fail while parsing. The
  // fourth exits non-zero and fails while running. Each message starts with its stage's prefix,
  // followed directly by the compiler path.
  const Case cases[] = {
      {"#!/bin/sh\necho 'garbage output'\n", "error parseando salida JSON de "},
      {"#!/bin/sh\ncat >/dev/null\n", "error parseando salida JSON de "},
      {"#!/bin/sh\necho '{\"sources\": {\"A.sol\": {\"ast\": {\"parameters\": 7}}}}'\n",
       "error parseando salida JSON de "},
      {"#!/bin/sh\necho '  boom  ' >&2\nexit 2\n", "error ejecutando "},
  };
  int i = 0;
  for (const Case& c : cases) {
    std::string path = tmp.Write("fake" + std::to_string(i++), c.script);
    makeExecutable(path);
    Runner rn;
    rn.SolcPath = path;
    auto r = rn.Compile({"A.sol"});
    ASSERT_FALSE(r.ok()) << c.script;
    EXPECT_EQ(r.error().Message().rfind(c.want_prefix + path, 0), 0u) << r.error().Message();
  }
  // fake3 is the fourth script, the one that exits with status 2. Its message adds the
  // "--standard-json" argument and the exit status, then stderr with the spaces around "boom"
  // trimmed.
  Runner exits;
  exits.SolcPath = tmp.str() + "/fake3";
  EXPECT_EQ(exits.Compile({"A.sol"}).error().Message(),
            "error ejecutando " + exits.SolcPath + " --standard-json: exit status 2\nboom");
  // fake1 reads its input and prints nothing. Empty output is reported as an unexpected end of
  // JSON input.
  Runner empty;
  empty.SolcPath = tmp.str() + "/fake1";
  EXPECT_EQ(empty.Compile({"A.sol"}).error().Message(),
            "error parseando salida JSON de " + empty.SolcPath + ": unexpected end of JSON input");

  // A compiler that cannot be started fails before any output. The message carries the start-up
  // error text and ends with a newline.
  Runner missing;
  missing.SolcPath = "/nonexistent/solc";
  auto r = missing.Compile({"A.sol"});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Message(),
            "error ejecutando /nonexistent/solc --standard-json: fork/exec /nonexistent/solc: no "
            "such file or directory\n");
}

// An npm (Hardhat) layout: the package lies in node_modules at or above the
// project, not in the working folder. It is used as an include folder would
// be, wins over a shim of the same path, and is reported; an import found
// nowhere ends with a hint naming --include-path.
TEST(CompileTest, PackagesInNodeModulesAreFoundAndReported) {
  TempDir tmp;
  tmp.Write("app/node_modules/@acme/math/contracts/Math.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
            "import \"./Base.sol\";\nlibrary AcmeMath { function twice(uint256 x) internal pure "
            "returns (uint256) { return AcmeBase.add(x, x); } }\n");
  tmp.Write("app/node_modules/@acme/math/contracts/Base.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
            "library AcmeBase { function add(uint256 a, uint256 b) internal pure returns "
            "(uint256) { return a + b; } }\n");
  // Installed beside the project, this beats the built-in shim.
  tmp.Write("app/node_modules/@openzeppelin/contracts/access/Ownable.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
            "abstract contract Ownable { address public installedOwner; "
            "constructor(address o) { installedOwner = o; } modifier onlyOwner() { _; } }\n");
  tmp.Write("app/contracts/Calc.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
            "import \"@acme/math/contracts/Math.sol\";\n"
            "contract Calc { function f(uint256 x) public pure returns (uint256) { return "
            "AcmeMath.twice(x); } }\n");
  tmp.Write("app/contracts/Vault.sol", kOwned);
  // The working folder is app/contracts, so node_modules lies one folder above it.
  ScopedCwd cwd(tmp.path() / "app" / "contracts");
  auto r = runner().Compile({"Calc.sol", "Vault.sol"});
  ASSERT_TRUE(r.ok()) << r.error().Message();
  // Math.sol's relative import "./Base.sol" is resolved inside the package and recorded under the
  // joined package name.
  EXPECT_TRUE(hasSource(*r, "@acme/math/contracts/Math.sol"));
  EXPECT_TRUE(hasSource(*r, "@acme/math/contracts/Base.sol"));
  EXPECT_TRUE(r->ShimmedImports.empty());
  EXPECT_NE(r->Sources.at("@openzeppelin/contracts/access/Ownable.sol")->Content.find(
                "installedOwner"),
            std::string::npos);
  // The node_modules folder that supplied packages is reported once, as an absolute path.
  EXPECT_EQ(r->PackageDirs, std::vector<std::string>{tmp.str() + "/app/node_modules"});

  tmp.Write("app/contracts/Lost.sol",
            "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
            "import \"@nowhere/pkg/Y.sol\";\ncontract Lost {}\n");
  // The import matches no package, shim or include path. The error names it and suggests the
  // include-path flag.
  auto lost = runner().Compile({"Lost.sol"});
  ASSERT_FALSE(lost.ok());
  EXPECT_NE(lost.error().Message().find("\"@nowhere/pkg/Y.sol\" not found"), std::string::npos)
      << lost.error().Message();
  EXPECT_NE(lost.error().Message().find("--include-path node_modules"), std::string::npos)
      << lost.error().Message();
}

TEST(PragmaTest, RelaxPinnedPragma) {
  struct Case {
    std::string in;
    bool changed;
    std::string out, old;
  };
  const Case cases[] = {
      {"pragma solidity 0.8.19;\n", true, "pragma solidity >=0.8.0;\n", "0.8.19"},
      {"  pragma  solidity = 0.8.7 ;\n", true, "  pragma  solidity >=0.8.0 ;\n", "= 0.8.7"},
      {"pragma solidity ^0.8.19;\n", false, "", ""},
      {"pragma solidity >=0.8.0 <0.9.0;\n", false, "", ""},
      {"// pragma solidity 0.8.1;\n", false, "", ""},
      {"pragma solidity 0.8.1;\npragma solidity 0.8.2;\n", true,
       "pragma solidity >=0.8.0;\npragma solidity 0.8.2;\n", "0.8.1"},
  };
  for (const Case& c : cases) {
    std::string out, old;
    EXPECT_EQ(relaxPinnedPragma(c.in, &out, &old), c.changed) << c.in;
    if (c.changed) {
      EXPECT_EQ(out, c.out);
      EXPECT_EQ(old, c.old);
    }
  }
  // At least one error is required, so an empty list or warnings alone give false. An error counts
  // as a mismatch by code 5333 or by the "requires different compiler version" message. Warnings
  // are ignored, and any other error makes the result false.
  EXPECT_FALSE(hasOnlyPragmaMismatchErrors({}));
  EXPECT_FALSE(hasOnlyPragmaMismatchErrors({{"warning", "", "5333", "", ""}}));
  EXPECT_TRUE(hasOnlyPragmaMismatchErrors(
      {{"error", "", "5333", "", ""},
       {"error", "", "", "Source file requires different compiler version", ""},
       {"warning", "", "1878", "", ""}}));
  EXPECT_FALSE(
      hasOnlyPragmaMismatchErrors({{"error", "", "5333", "", ""}, {"error", "", "7407", "x", ""}}));
}

}  // namespace
}  // namespace quarn::frontend
