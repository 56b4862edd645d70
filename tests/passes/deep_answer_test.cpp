// Lowering and the passes over compiler answers nested as deep as the AST
// decoder accepts (1000 nodes). Every stage after the decoder recurses once
// per level on the one stack; an answer nested 10000 deep once crashed a
// conversion, and the decoder's limit is only a fix while every stage
// manages the deepest tree it lets through. Hand-written answers: no
// compiler writes trees this deep.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/solc.h"
#include "ir/lower.h"
#include "ir/print.h"
#include "passes/pipeline.h"

namespace quarn::passes {
namespace {

// SourceUnit > ContractDefinition > FunctionDefinition > Block > statement:
// the statement may nest 996 nodes more.
constexpr int kRoom = 996;

std::string function(const std::string& name, const std::string& stmt) {
  return R"({"nodeType":"FunctionDefinition","name":")" + name +
         R"(","kind":"function","visibility":"public","stateMutability":"nonpayable",)"
         R"("parameters":{"nodeType":"ParameterList","parameters":[]},)"
         R"("returnParameters":{"nodeType":"ParameterList","parameters":[]},)"
         R"("body":{"nodeType":"Block","statements":[)" +
         stmt + "]}}";
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(DeepAnswerTest, LoweringAndPassesTakeTheDeepestTreeTheDecoderAccepts) {
  const std::string ident =
      R"({"nodeType":"Identifier","name":"x","typeDescriptions":{"typeString":"int256"}})";
  // f: an expression statement holding 994 unary minus around x.
  const std::string unary = repeat(R"({"nodeType":"UnaryOperation","operator":"-","prefix":true,)"
                                   R"("typeDescriptions":{"typeString":"int256"},"subExpression":)",
                                   kRoom - 2);
  const std::string f = function("f", R"({"nodeType":"ExpressionStatement","expression":)" + unary +
                                          ident + repeat("}", kRoom - 2) + "}");
  // g: 995 blocks, each the only statement of the one around it.
  const std::string blocks = repeat(R"({"nodeType":"Block","statements":[)", kRoom - 1);
  const std::string g = function("g", blocks + R"({"nodeType":"Break"})" + repeat("]}", kRoom - 1));
  const std::string answer =
      R"({"sources":{"deep.sol":{"id":0,"ast":{"nodeType":"SourceUnit","nodes":[)"
      R"({"nodeType":"ContractDefinition","name":"Deep","contractKind":"contract","nodes":[)" +
      f + "," + g + "]}]}}}}";

  auto ast = std::make_shared<frontend::Ast>();
  auto decoded = frontend::DecodeStandardJSONOutput(answer, *ast);
  ASSERT_TRUE(decoded.ok()) << decoded.error().Message();
  ASSERT_EQ(decoded->Sources.size(), 1u);
  frontend::CompileResult result;
  auto src = std::make_shared<frontend::SourceOutput>();
  src->Path = "deep.sol";
  src->AST = decoded->Sources[0].AST;
  result.Sources["deep.sol"] = src;
  result.TargetFiles = {"deep.sol"};
  result.Arena = ast;

  for (bool idiomatic : {false, true}) {
    SCOPED_TRACE(idiomatic ? "idiomatic" : "default");
    ir::Module module = ir::Lower(result);
    ASSERT_EQ(module.Contracts.size(), 1u);
    Pipeline pipeline = idiomatic ? IdiomaticPipeline() : DefaultPipeline();
    Status ran = pipeline.Run(module);
    ASSERT_TRUE(ran.ok()) << ran.error().Message();
    const std::string text = ir::PrintModule(module);
    EXPECT_EQ(count(text, "UnaryExpr"), static_cast<size_t>(kRoom - 2));
    EXPECT_EQ(count(text, "BreakStmt"), 1u);
  }
}

}  // namespace
}  // namespace quarn::passes
