// A model's answer names the runtime plainly (Require, U256, U256FromU64),
// as it is asked to; the package reaches the runtime as sol.F / solX when it
// is merged and solrt.F / solrt.X when it is imported, so the splice
// qualifies the names or the package does not compile.

#include <gtest/gtest.h>

#include <string>

#include "codegen/generator.h"

namespace quarn::codegen {
namespace {

TEST(QualifyRuntimeNames, WritesTheRuntimeAsThePackageReachesIt) {
  struct Case {
    const char* name;
    const char* answer;
    const char* merged;
    const char* imported;
  };
  const Case cases[] = {
      {"functions and types",
       "var w U256 = U256FromU64(1)\nRequire(!v.IsZero(), \"zero\")",
       "var w solU256 = sol.U256FromU64(1)\nsol.Require(!v.IsZero(), \"zero\")",
       "var w solrt.U256 = solrt.U256FromU64(1)\nsolrt.Require(!v.IsZero(), \"zero\")"},
      {"an answer already qualified for the imported runtime",
       "solrt.Require(ok, \"m\"); x := solrt.U256FromU64(2)",
       "sol.Require(ok, \"m\"); x := sol.U256FromU64(2)",
       "solrt.Require(ok, \"m\"); x := solrt.U256FromU64(2)"},
      {"selectors, literals and comments keep their text",
       "s.Require(a.U256) // Require U256\nt := \"Require(U256)\" + `U256` /* KeyJoin */",
       "s.Require(a.U256) // Require U256\nt := \"Require(U256)\" + `U256` /* KeyJoin */",
       "s.Require(a.U256) // Require U256\nt := \"Require(U256)\" + `U256` /* KeyJoin */"},
      {"longer identifiers and the answer's own names",
       "myRequire(U256x); Requirement := 1; require := U256Zero()",
       "myRequire(U256x); Requirement := 1; require := sol.U256Zero()",
       "myRequire(U256x); Requirement := 1; require := solrt.U256Zero()"},
      {"a rune literal holding a quote", "c := '\"'; Revert(\"x\")", "c := '\"'; sol.Revert(\"x\")",
       "c := '\"'; solrt.Revert(\"x\")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QualifyRuntimeNames(c.answer, "sol", "sol."), c.merged) << c.name;
    EXPECT_EQ(QualifyRuntimeNames(c.answer, "solrt.", "solrt."), c.imported) << c.name;
  }
}

}  // namespace
}  // namespace quarn::codegen
