/*
 * Checks that FormatText and FormatJSON turn three sample reports into exactly the expected report
 * text and JSON, character for character. Each builder function makes a fresh Report, and each
 * Case pairs one builder with its two expected outputs. The two table-driven tests run every case
 * through one formatter each. A last test gives FormatJSON a stream that has already failed and
 * expects an error status back.
 */
#include "analyzer/format.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarn::analyzer {
namespace {

// The expected texts are what the same records give through Go: fmt's
// Fprintf verbs, text/tabwriter (0, 0, 2, ' ', 0) and encoding/json's
// encoder with a two-space indent.

Report fullReport() {
  // The percentages are computed from named doubles in this order because the last digit depends
  // on it: 2/3 is 0.6666666666666666, and times 100 that gives 66.66666666666666, which is the
  // JSON value expected below. Written as 200/3, the same value would end in 7. The same holds for
  // 1/3*100, which gives 33.33333333333333.
  const double two = 2, three = 3, one = 1, hundred = 100;
  Report r;
  // The compiler path is printed unchanged in the text header and in the JSON, while the text
  // shows only the number of files.
  r.Compiler = "/opt/solc/bin/solcjs";
  r.Files = {"src/Vault.sol", "src/Token.sol"};
  ContractSummary t;
  t.Name = "T";
  t.Kind = "contract";
  t.File = "src/Token.sol";
  t.Bases = {"ERC20", "Ownable"};
  // Only some counts appear in the text table: the FUNCS column is CleanFunctions/TotalFunctions
  // (2/3), followed by WarnCount and HoleCount. StateVars, Events and HoleFunctions show up only
  // in the JSON.
  t.StateVars = 2;
  t.Events = 1;
  t.TotalFunctions = 3;
  t.CleanFunctions = 2;
  t.HoleFunctions = 1;
  t.WarnCount = 1;
  t.HoleCount = 1;
  t.DeterministicPct = two / three * hundred;
  t.RecommendedMode = std::string(kModeHybrid);
  ContractSummary v;
  // A 26-character name sets the width of the CONTRACT column to 28, its length plus the tabwriter
  // padding of 2. The other rows and the header are padded to the same width.
  v.Name = "AVeryLongVaultContractName";
  v.Kind = "library";
  v.File = "src/Vault.sol";
  // Only this contract has the "abstract" key in the JSON. The other two leave it out, and they
  // also leave out "bases" because theirs is empty.
  v.Abstract = true;
  v.Structs = 1;
  v.Enums = 2;
  v.Modifiers = 3;
  v.TotalFunctions = 3;
  v.CleanFunctions = 1;
  v.HoleFunctions = 2;
  v.HoleCount = 3;
  v.DeterministicPct = one / three * hundred;
  v.RecommendedMode = std::string(kModeAIAssisted);
  // A contract with no functions still gets a row, which reads 0/0 and 100.0%.
  ContractSummary i;
  i.Name = "I";
  i.Kind = "interface";
  i.File = "src/Vault.sol";
  // The value 100 is written as "100" in the JSON, with no decimal part, and as "100.0%" in the
  // text.
  i.DeterministicPct = 100;
  i.RecommendedMode = std::string(kModeDeterministic);
  r.Contracts = {t, v, i};
  r.DetectedStandards = {"ERC-20 (GRC-20 candidate)", "PRBMath (mulDiv -> solrt.MulDiv)"};
  // Shimmed imports appear only in the JSON, under "shimmed_imports"; the text has no line for
  // them.
  r.ShimmedImports = {"@prb/math/contracts/PRBMath.sol"};
  r.TotalFunctions = 6;
  r.CleanFunctions = 3;
  r.HoleFunctions = 3;
  r.WarnCount = 2;
  r.HoleCount = 4;
  // 3/6*100 is exactly 50, so the summary reads 50.0% in the text and 50 in the JSON.
  r.DeterministicPct = 3.0 / 6 * 100;
  // The findings mix warns and holes. The text prints all holes first and then all warns, keeping
  // the order each group has here. Each code is padded to a fixed width, and
  // UNSUPPORTED_WIDE_SIGNED_INT is printed in full with one space after it. Empty contract,
  // function and suggestion fields are left out of the JSON, and an empty suggestion prints no
  // "->" line in the text. The quotes and & in the TX_ORIGIN message are escaped in the JSON.
  r.Findings = {
      {Level::Warn, "SHIM_IMPORT_USED", "", "",
       "External import resolved via built-in shim: @prb/math/contracts/PRBMath.sol",
       "@prb/math/contracts/PRBMath.sol",
       "Pass --include-path <node_modules|lib> to resolve the real implementation on disk."},
      {Level::Hole, "UNSUPPORTED_WIDE_SIGNED_INT", "T", "",
       "Signed integer >64 bits (int256) on state variable 'x' (I256 not yet in solrt)",
       "src/Token.sol:4:5", "Use int64 or smaller."},
      {Level::Warn, "TX_ORIGIN_USAGE", "T", "who", "Use of tx.origin in 'who' & \"friends\"",
       "src/Token.sol:9:16", ""},
      {Level::Hole, "UNSUPPORTED_YUL", "AVeryLongVaultContractName", "f",
       "Inline assembly (Yul) block in 'f'", "src/Vault.sol:12:9",
       "Use --ai=assist (HoleResolver)"},
  };
  return r;
}

// No contracts and no findings: the lists stay unset.
Report emptyReport() {
  // With no contracts and no findings, the JSON has null for both lists and leaves out the
  // standards and shim keys. The text prints no table and ends with the "No warnings or holes"
  // line.
  Report r;
  r.Compiler = "solc";
  r.Files = {"lib.sol"};
  r.DeterministicPct = 100;
  return r;
}

// Warnings but no holes and no contracts.
Report warnOnlyReport() {
  // With one warn and no holes, the text has a WARNS section but no HOLES section and no "No
  // warnings" line.
  Report r;
  r.Compiler = "solc";
  r.Files = {"a.sol", "b.sol"};
  r.WarnCount = 1;
  r.DeterministicPct = 100;
  r.Findings = {{Level::Warn, "PRAGMA_RELAXED", "", "",
                 "Pinned pragma (=0.8.19) temporarily relaxed to >=0.8.0 for the installed solc",
                 "a.sol", "Install the exact solc version."}};
  return r;
}

struct Case {
  const char* name;
  // A function pointer is stored rather than a Report, so each test builds its own fresh report
  // for every case.
  Report (*make)();
  std::string text;
  std::string json;
};

// The raw strings use the "go" delimiter because the expected JSON itself contains `)"` (after
// "solrt)", for example), which would end a plain R"( literal early.
const Case kCases[] = {
    {"full", fullReport,
     R"go(quarn analyze — Solidity -> Gno Migration Report
Compiler: /opt/solc/bin/solcjs | Files: 2 | Contracts: 3

CONTRACT                    KIND       FUNCS (OK/TOTAL)  WARNS  HOLES  DETERMINISTIC  RECOMMENDED MODE
--------                    ----       ----------------  -----  -----  -------------  ----------------
T                           contract   2/3               1      1      66.7%          hybrid (--ai=assist for isolated holes)
AVeryLongVaultContractName  library    1/3               0      3      33.3%          ai-assisted (--ai=assist / idiomatic rewrite)
I                           interface  0/0               0      0      100.0%         deterministic (--ai=off)

Summary: 50.0% deterministic (3/6 clean functions, 2 warns, 4 holes)
Detected standards / libraries: ERC-20 (GRC-20 candidate), PRBMath (mulDiv -> solrt.MulDiv)

[HOLES — 2] Constructs without 1:1 deterministic translation:
  - UNSUPPORTED_WIDE_SIGNED_INT src/Token.sol:4:5
    Signed integer >64 bits (int256) on state variable 'x' (I256 not yet in solrt)
    -> Use int64 or smaller.
  - UNSUPPORTED_YUL            src/Vault.sol:12:9
    Inline assembly (Yul) block in 'f'
    -> Use --ai=assist (HoleResolver)

[WARNS — 2] Semantic nuances to review:
  - SHIM_IMPORT_USED           @prb/math/contracts/PRBMath.sol
    External import resolved via built-in shim: @prb/math/contracts/PRBMath.sol
    -> Pass --include-path <node_modules|lib> to resolve the real implementation on disk.
  - TX_ORIGIN_USAGE            src/Token.sol:9:16
    Use of tx.origin in 'who' & "friends"
)go",
     R"go({
  "compiler": "/opt/solc/bin/solcjs",
  "files": [
    "src/Vault.sol",
    "src/Token.sol"
  ],
  "contracts": [
    {
      "name": "T",
      "kind": "contract",
      "file": "src/Token.sol",
      "bases": [
        "ERC20",
        "Ownable"
      ],
      "state_vars": 2,
      "structs": 0,
      "enums": 0,
      "modifiers": 0,
      "events": 1,
      "total_functions": 3,
      "clean_functions": 2,
      "hole_functions": 1,
      "warn_count": 1,
      "hole_count": 1,
      "deterministic_pct": 66.66666666666666,
      "recommended_mode": "hybrid (--ai=assist for isolated holes)"
    },
    {
      "name": "AVeryLongVaultContractName",
      "kind": "library",
      "file": "src/Vault.sol",
      "abstract": true,
      "state_vars": 0,
      "structs": 1,
      "enums": 2,
      "modifiers": 3,
      "events": 0,
      "total_functions": 3,
      "clean_functions": 1,
      "hole_functions": 2,
      "warn_count": 0,
      "hole_count": 3,
      "deterministic_pct": 33.33333333333333,
      "recommended_mode": "ai-assisted (--ai=assist / idiomatic rewrite)"
    },
    {
      "name": "I",
      "kind": "interface",
      "file": "src/Vault.sol",
      "state_vars": 0,
      "structs": 0,
      "enums": 0,
      "modifiers": 0,
      "events": 0,
      "total_functions": 0,
      "clean_functions": 0,
      "hole_functions": 0,
      "warn_count": 0,
      "hole_count": 0,
      "deterministic_pct": 100,
      "recommended_mode": "deterministic (--ai=off)"
    }
  ],
  "detected_standards": [
    "ERC-20 (GRC-20 candidate)",
    "PRBMath (mulDiv -\u003e solrt.MulDiv)"
  ],
  "shimmed_imports": [
    "@prb/math/contracts/PRBMath.sol"
  ],
  "total_functions": 6,
  "clean_functions": 3,
  "hole_functions": 3,
  "warn_count": 2,
  "hole_count": 4,
  "deterministic_pct": 50,
  "findings": [
    {
      "level": "warn",
      "code": "SHIM_IMPORT_USED",
      "message": "External import resolved via built-in shim: @prb/math/contracts/PRBMath.sol",
      "location": "@prb/math/contracts/PRBMath.sol",
      "suggestion": "Pass --include-path \u003cnode_modules|lib\u003e to resolve the real implementation on disk."
    },
    {
      "level": "hole",
      "code": "UNSUPPORTED_WIDE_SIGNED_INT",
      "contract": "T",
      "message": "Signed integer \u003e64 bits (int256) on state variable 'x' (I256 not yet in solrt)",
      "location": "src/Token.sol:4:5",
      "suggestion": "Use int64 or smaller."
    },
    {
      "level": "warn",
      "code": "TX_ORIGIN_USAGE",
      "contract": "T",
      "function": "who",
      "message": "Use of tx.origin in 'who' \u0026 \"friends\"",
      "location": "src/Token.sol:9:16"
    },
    {
      "level": "hole",
      "code": "UNSUPPORTED_YUL",
      "contract": "AVeryLongVaultContractName",
      "function": "f",
      "message": "Inline assembly (Yul) block in 'f'",
      "location": "src/Vault.sol:12:9",
      "suggestion": "Use --ai=assist (HoleResolver)"
    }
  ]
}
)go"},
    {"empty", emptyReport,
     R"go(quarn analyze — Solidity -> Gno Migration Report
Compiler: solc | Files: 1 | Contracts: 0

Summary: 100.0% deterministic (0/0 clean functions, 0 warns, 0 holes)

No warnings or holes. Ready for deterministic transpilation.
)go",
     R"go({
  "compiler": "solc",
  "files": [
    "lib.sol"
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
)go"},
    {"warnOnly", warnOnlyReport,
     R"go(quarn analyze — Solidity -> Gno Migration Report
Compiler: solc | Files: 2 | Contracts: 0

Summary: 100.0% deterministic (0/0 clean functions, 1 warns, 0 holes)

[WARNS — 1] Semantic nuances to review:
  - PRAGMA_RELAXED             a.sol
    Pinned pragma (=0.8.19) temporarily relaxed to >=0.8.0 for the installed solc
    -> Install the exact solc version.
)go",
     R"go({
  "compiler": "solc",
  "files": [
    "a.sol",
    "b.sol"
  ],
  "contracts": null,
  "total_functions": 0,
  "clean_functions": 0,
  "hole_functions": 0,
  "warn_count": 1,
  "hole_count": 0,
  "deterministic_pct": 100,
  "findings": [
    {
      "level": "warn",
      "code": "PRAGMA_RELAXED",
      "message": "Pinned pragma (=0.8.19) temporarily relaxed to \u003e=0.8.0 for the installed solc",
      "location": "a.sol",
      "suggestion": "Install the exact solc version."
    }
  ]
}
)go"},
};

TEST(FormatTest, TextMatchesGo) {
  for (const Case& c : kCases) {
    std::ostringstream out;
    // The whole output is compared with the expected text in one go, and the case name is attached
    // to any failure.
    FormatText(out, c.make());
    EXPECT_EQ(out.str(), c.text) << c.name;
  }
}

TEST(FormatTest, JSONMatchesGo) {
  for (const Case& c : kCases) {
    std::ostringstream out;
    // If the status is not ok, ASSERT_TRUE ends the whole test at that point, so later cases are
    // not checked.
    ASSERT_TRUE(FormatJSON(out, c.make()).ok()) << c.name;
    EXPECT_EQ(out.str(), c.json) << c.name;
  }
}

TEST(FormatTest, JSONReportsAFailedStream) {
  std::ostringstream out;
  // Setting badbit does not throw, since an ostringstream's exception mask is empty by default.
  // The failure therefore has to come back through the returned status.
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(FormatJSON(out, emptyReport()).ok());
}

}  // namespace
}  // namespace quarn::analyzer
