// Fixed-size arrays and memory array creation, from lowering to the
// generated text, and the analyzer's verdict on the same contract.

#include <gtest/gtest.h>

#include "analyzer/analyzer.h"
#include "fixtures.h"

namespace quarn::codegen {
namespace {

const ir::StateVar* varNamed(const ir::Contract& c, const std::string& name) {
  for (const ir::StateVar* v : c.StateVars) {
    if (v->Name == name) return v;
  }
  ADD_FAILURE() << "no state variable " << name;
  return nullptr;
}

TEST(ArraysTest, FixedLengthsCreationAndVerdictAgree) {
  const std::string sol = quarn::testing::TestdataPath("codegen/behaviour/arrays/Arrays.sol");
  frontend::CompileResult compiled = testing::CompileFiles({sol});
  auto m = testing::LowerAndPass(compiled, {"/Arrays.sol"});
  ASSERT_EQ(m->Contracts.size(), 1u);
  const ir::Contract& c = *m->Contracts[0];

  // Lengths, nested ones too: uint8[2][3] is three arrays of two.
  struct Case {
    std::string var;
    int64_t len;
    int64_t inner;
  };
  for (const Case& k : std::vector<Case>{{"triple", 3, 0}, {"grid", 3, 2}}) {
    const ir::StateVar* v = varNamed(c, k.var);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Type.ArrayLen, k.len) << k.var;
    ASSERT_TRUE(v->Type.ElemType);
    EXPECT_EQ(v->Type.ElemType->ArrayLen, k.inner) << k.var;
  }
  ASSERT_EQ(c.Structs.size(), 1u);
  EXPECT_EQ(c.Structs[0]->Fields[0].Type.ArrayLen, 4);

  // Creating a memory array is no hole, in lowering or in the analyzer.
  EXPECT_TRUE(c.Holes.empty()) << c.Holes.size() << " holes, first: " << c.Holes[0]->Reason;
  analyzer::Report report = analyzer::Analyze(compiled);
  ASSERT_EQ(report.Contracts.size(), 1u);
  EXPECT_EQ(report.Contracts[0].HoleCount, 0);
  EXPECT_EQ(report.Contracts[0].HoleFunctions, 0);

  std::vector<OutputFile> files = testing::GenerateOrFail(*m, DefaultOptions());
  std::string text = testing::FileAt(files, "arrays.gno");
  for (const char* want : {"[3]solU256", "[3][2]uint8", "Marks [4]uint8",
                           "make([]solU256, n.Uint64())", "make([]byte, n)", "buf [4][32]byte"}) {
    EXPECT_NE(text.find(want), std::string::npos) << want << " missing in\n" << text;
  }
  EXPECT_EQ(text.find("panic("), std::string::npos) << text;
}

}  // namespace
}  // namespace quarn::codegen
