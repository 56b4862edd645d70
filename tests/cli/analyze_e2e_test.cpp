#include <gtest/gtest.h>

#include "support/subprocess.h"
#include "test_support.h"

namespace quarn::cli {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs the built quarn binary with args in dir (the source folder when empty).
Outcome quarn(const std::vector<std::string>& args, const std::string& dir = "") {
  support::ProcessResult r = testing::RunQuarn(args, dir.empty() ? testing::SourceDir() : dir);
  return {r.exit_code, r.out, r.err};
}

// The command line with its positional arguments, then Go's
// flag.PrintDefaults for the analyze flag set.
const char kAnalyzeSummary[] = R"(Usage of analyze:
  quarn analyze [options] <file.sol | directory> [...]

  -include-path value
    	Additional directory for resolving imports (repeatable)
  -json
    	Emit report as JSON
  -no-shims
    	Disable built-in shims for @openzeppelin/@prb/math
  -solc string
    	Explicit path to solc or solcjs binary
  -strict-pragma
    	Do not relax pinned 0.8.x pragmas when solc version differs
)";

TEST(AnalyzeCommandTest, UsageHelpAndFlagErrors) {
  Outcome none = quarn({"analyze"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "error: usage: quarn analyze [options] <file.sol | directory> [...]\n");

  Outcome help = quarn({"analyze", "-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, "");
  EXPECT_EQ(help.err, kAnalyzeSummary);

  Outcome bogus = quarn({"analyze", "a.sol", "--bogus", "x"});
  EXPECT_EQ(bogus.status, 1);
  EXPECT_EQ(bogus.err, std::string("flag provided but not defined: -bogus\n") + kAnalyzeSummary +
                           "error: flag provided but not defined: -bogus\n");
}

// Replaces every "{SOLC}" and "{FILE}" in text.
std::string fill(std::string text, const std::string& solc, const std::string& file = "") {
  for (auto [key, value] :
       {std::pair<std::string, std::string>{"{SOLC}", solc}, {"{FILE}", file}}) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      text.replace(at, key.size(), value);
      at += value.size();
    }
  }
  return text;
}

// A file with no contract: no table in the text form, null lists and no
// optional keys in JSON. The JSON run also puts its flags after the path.
TEST(AnalyzeCommandTest, FileWithoutContracts) {
  const std::string solc = testing::SolcjsPath();
  const std::string file = testing::TestdataPath("analyzer/cli/nothing.sol");

  Outcome json = quarn({"analyze", file, "--json", "--solc", solc});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out, fill(R"({
  "compiler": "{SOLC}",
  "files": [
    "{FILE}"
  ],
  "contracts": null,
  "total_functions": 0,
  "clean_functions": 0,
  "hole_functions": 0,
  "warn_count": 0,
  "hole_count": 0,
  "deterministic_pct": 100,
  "findings": null
}
)",
                           solc, file));

  Outcome text = quarn({"analyze", "--solc", solc, file});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, fill(R"(quarn analyze — Solidity -> Gno Migration Report
Compiler: {SOLC} | Files: 1 | Contracts: 0

Summary: 100.0% deterministic (0/0 clean functions, 0 warns, 0 holes)

No warnings or holes. Ready for deterministic transpilation.
)",
                           solc));
  EXPECT_EQ(text.err, "");
}

// The README's first command: the bundled example, run from the source folder.
TEST(AnalyzeCommandTest, BundledExample) {
  const std::string solc = testing::SolcjsPath();
  Outcome r = quarn({"analyze", "examples/token", "--solc", solc});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, fill(R"(quarn analyze — Solidity -> Gno Migration Report
Compiler: {SOLC} | Files: 1 | Contracts: 2

CONTRACT  KIND      FUNCS (OK/TOTAL)  WARNS  HOLES  DETERMINISTIC  RECOMMENDED MODE
--------  ----      ----------------  -----  -----  -------------  ----------------
Ownable   contract  2/2               0      0      100.0%         deterministic (--ai=off)
Token     contract  7/7               2      0      100.0%         deterministic (--ai=off)

Summary: 100.0% deterministic (9/9 clean functions, 2 warns, 0 holes)
Detected standards / libraries: ERC-20 (GRC-20 candidate), OpenZeppelin Ownable (ownable package candidate)

[WARNS — 2] Semantic nuances to review:
  - CONSTRUCTOR_WITH_ARGS      examples/token/Token.sol:42:5
    Constructor with 3 parameters (Gno 'func init()' takes no arguments)
    -> quarn will generate an explicit Init(...) function guarded by deployer and 'initialized'.
  - UNCHECKED_BLOCK            examples/token/Token.sol:62:9
    unchecked {} block in 'transferFrom'
    -> Mapped to Unchecked* operations in solrt (explicit wrap-around).
)",
                        solc));
}

// What convert turns into holes is reported even where no rule of the
// analysis looks: the two holes of convertholes.sol (a user-defined operator
// in plus, a mapping inside a mapping passed to a library in bumpNested)
// make their functions hole functions, and the report is not "Ready".
TEST(AnalyzeCommandTest, HolesConvertWritesAreReported) {
  const std::string solc = testing::SolcjsPath();
  const std::string file = testing::TestdataPath("analyzer/cli/convertholes.sol");
  Outcome r = quarn({"analyze", "--solc", solc, file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("Ready for deterministic transpilation"), std::string::npos) << r.out;
  // Book.bump, Ops.bumpFlat clean; Ops.plus and Ops.bumpNested not.
  EXPECT_NE(r.out.find("Summary: 50.0% deterministic (2/4 clean functions, 0 warns, 2 holes)"),
            std::string::npos)
      << r.out;
  for (const char* reason : {"UNSUPPORTED_USER_OPERATOR", "UNSUPPORTED_MAPPING_VALUE"}) {
    EXPECT_NE(r.out.find(reason), std::string::npos) << reason << "\n" << r.out;
  }
  EXPECT_NE(r.out.find("convertholes.sol:26"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("convertholes.sol:30"), std::string::npos) << r.out;

  // convert agrees on the count.
  testing::TempDir out;
  Outcome conv = quarn({"convert", "--solc", solc, file, "-o", out.path().string()});
  ASSERT_EQ(conv.status, 0) << conv.err;
  EXPECT_NE(conv.out.find("Holes: 2 total"), std::string::npos) << conv.out;
}

// A compiler error is the command's error, unchanged, and ends with status 1.
TEST(AnalyzeCommandTest, CompileErrorFailsTheCommand) {
  Outcome r = quarn({"analyze", "--solc", testing::SolcjsPath(),
                     testing::TestdataPath("analyzer/cli/broken.sol")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("error: errores de compilación solc:\nDeclarationError: Undeclared "
                        "identifier.",
                        0),
            0u)
      << r.err;
}

}  // namespace
}  // namespace quarn::cli
