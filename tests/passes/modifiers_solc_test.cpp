#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures.h"
#include "ir/print.h"
#include "passes/modifiers.h"

namespace quarn::passes::testing {
namespace {

struct InlineCase {
  const char* fn;
  const char* body;
};

// Each case: a function of contract Mods and its body after the pass.
const InlineCase kInlineCases[] = {

    // a then b: a's statements outermost, the body in the middle.
    InlineCase{"ab", R"ir(AssignStmt Op="+="
  LHS: IdentExpr Type=uint256 Name="count"
  RHS: LiteralExpr Type=int_const Kind="number" Value="1"
AssignStmt Op="+="
  LHS: IdentExpr Type=uint256 Name="count"
  RHS: LiteralExpr Type=int_const Kind="number" Value="3"
AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="count"
  RHS: LiteralExpr Type=int_const Kind="number" Value="5"
AssignStmt Op="+="
  LHS: IdentExpr Type=uint256 Name="count"
  RHS: LiteralExpr Type=int_const Kind="number" Value="4"
AssignStmt Op="+="
  LHS: IdentExpr Type=uint256 Name="count"
  RHS: LiteralExpr Type=int_const Kind="number" Value="2"
)ir"},
    InlineCase{"guarded", R"ir(ExprStmt
  Expr: CallExpr Type=unknown("tuple()")
    Callee: IdentExpr Type=unknown("function (bool,string memory) pure") Name="require"
    Args: BinaryExpr Type=bool Op="=="
      Left: MemberExpr Type=address Member="sender"
        Object: IdentExpr Type=unknown("msg") Name="msg"
      Right: IdentExpr Type=address Name="owner"
    Args: LiteralExpr Type=string Kind="string" Value="not owner"
AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="count"
  RHS: LiteralExpr Type=int_const Kind="number" Value="6"
)ir"},
    // The placeholder inside the if is where the body goes: the body
    // runs only when not paused.
    InlineCase{"pausable", R"ir(IfStmt
  Cond: UnaryExpr Type=bool Op="!" Prefix=true
    Operand: IdentExpr Type=bool Name="paused"
  Then: AssignStmt Op="="
    LHS: IdentExpr Type=uint256 Name="count"
    RHS: LiteralExpr Type=int_const Kind="number" Value="7"
)ir"},
    // Two placeholders: the body twice, each copy in its own block so
    // that its local x is declared once per scope.
    InlineCase{"doubled", R"ir(BlockStmt
  Stmts: VarDeclStmt
    Vars: Param Name="x" Type=uint256
    Init: LiteralExpr Type=int_const Kind="number" Value="1"
  Stmts: AssignStmt Op="+="
    LHS: IdentExpr Type=uint256 Name="count"
    RHS: IdentExpr Type=uint256 Name="x"
BlockStmt
  Stmts: VarDeclStmt
    Vars: Param Name="x" Type=uint256
    Init: LiteralExpr Type=int_const Kind="number" Value="1"
  Stmts: AssignStmt Op="+="
    LHS: IdentExpr Type=uint256 Name="count"
    RHS: IdentExpr Type=uint256 Name="x"
)ir"},
    // The modifier's local x and the function's local x live in
    // different scopes.
    InlineCase{"shadowed", R"ir(VarDeclStmt
  Vars: Param Name="x" Type=uint256
  Init: LiteralExpr Type=int_const Kind="number" Value="10"
AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="count"
  RHS: IdentExpr Type=uint256 Name="x"
BlockStmt
  Stmts: VarDeclStmt
    Vars: Param Name="x" Type=uint256
    Init: LiteralExpr Type=int_const Kind="number" Value="2"
  Stmts: AssignStmt Op="+="
    LHS: IdentExpr Type=uint256 Name="count"
    RHS: IdentExpr Type=uint256 Name="x"
)ir"},
    // nonReentrant is left for the generator's guard, even when the
    // contract defines a modifier of that name.
    InlineCase{"locked", R"ir(AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="count"
  RHS: LiteralExpr Type=int_const Kind="number" Value="9"
)ir"},
    // The modifier parameter amount would capture the function's own
    // amount in the body, so it is bound under another name.
    InlineCase{"atLeastOne", R"ir(BlockStmt
  Stmts: VarDeclStmt
    Vars: Param Name="atLeast_amount" Type=uint256
    Init: BinaryExpr Type=uint256 Op="+"
      Left: IdentExpr Type=uint256 Name="amount"
      Right: LiteralExpr Type=int_const Kind="number" Value="1"
  Stmts: ExprStmt
    Expr: CallExpr Type=unknown("tuple()")
      Callee: IdentExpr Type=unknown("function (bool) pure") Name="require"
      Args: BinaryExpr Type=bool Op=">="
        Left: IdentExpr Type=uint256 Name="count"
        Right: IdentExpr Type=uint256 Name="atLeast_amount"
  Stmts: AssignStmt Op="="
    LHS: IdentExpr Type=uint256 Name="count"
    RHS: IdentExpr Type=uint256 Name="amount"
)ir"},
    // price keeps its name; the unused parameter declares nothing, but
    // its argument, a call, is still evaluated.
    InlineCase{"priced", R"ir(BlockStmt
  Stmts: VarDeclStmt
    Vars: Param Name="price" Type=uint256
    Init: LiteralExpr Type=int_const Kind="number" Value="10"
  Stmts: ExprStmt
    Expr: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function () returns (uint256)") Name="tick"
  Stmts: ExprStmt
    Expr: CallExpr Type=unknown("tuple()")
      Callee: IdentExpr Type=unknown("function (bool) pure") Name="require"
      Args: BinaryExpr Type=bool Op=">="
        Left: IdentExpr Type=uint256 Name="count"
        Right: IdentExpr Type=uint256 Name="price"
  Stmts: AssignStmt Op="="
    LHS: IdentExpr Type=uint256 Name="count"
    RHS: LiteralExpr Type=int_const Kind="number" Value="11"
)ir"},
};

TEST(ModifiersPass, BodiesAfterInlining) {
  auto m = Lowered("modifiers.sol");
  RunPasses(*m, {std::make_shared<ModifiersPass>()});
  ir::Contract* c = ContractNamed(*m, "Mods");
  ASSERT_NE(c, nullptr);
  for (const InlineCase& tc : kInlineCases) {
    SCOPED_TRACE(tc.fn);
    ir::Function* f = FunctionNamed(*c, tc.fn);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ir::PrintStmts(f->Body), tc.body);
  }
}

TEST(ModifiersPass, NonReentrantFlagsContractAndStaysListed) {
  auto m = Lowered("modifiers.sol");
  ir::Contract* c = ContractNamed(*m, "Mods");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->UsesReentrancyGuard);
  EXPECT_FALSE(c->UsesSolrt);
  RunPasses(*m, {std::make_shared<ModifiersPass>()});
  EXPECT_TRUE(c->UsesReentrancyGuard);
  EXPECT_TRUE(c->UsesSolrt);
  ir::Function* f = FunctionNamed(*c, "locked");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Modifiers.size(), 1u);
  EXPECT_EQ(f->Modifiers[0].Name, "nonReentrant");
  // Other calls stay listed too; the body no longer depends on them.
  ir::Function* ab = FunctionNamed(*c, "ab");
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->Modifiers.size(), 2u);
}

TEST(ModifiersPass, SharedModifierStatementsAreNotCopied) {
  auto m = Lowered("modifiers.sol");
  ir::Contract* c = ContractNamed(*m, "Mods");
  ASSERT_NE(c, nullptr);
  const ir::ModifierDef* a = nullptr;
  for (const ir::ModifierDef* d : c->Modifiers) {
    if (d->Name == "a") a = d;
  }
  ASSERT_NE(a, nullptr);
  const ir::StmtList before = a->Body;
  RunPasses(*m, {std::make_shared<ModifiersPass>()});
  // The modifier keeps its placeholder, and its first statement is the very
  // node that now opens ab's body.
  EXPECT_EQ(a->Body, before);
  ir::Function* ab = FunctionNamed(*c, "ab");
  ASSERT_NE(ab, nullptr);
  ASSERT_FALSE(ab->Body.empty());
  EXPECT_EQ(ab->Body.front(), a->Body.front());
}

TEST(ModifiersPass, UndefinedModifierIsIgnored) {
  // A modifier whose definition the module lacks (its base was out of
  // sight) is left alone here; the generator makes the function a hole.
  ir::Module m;
  ir::Contract* c = m.New<ir::Contract>();
  c->Name = "Vault";
  c->Kind = ir::ContractKind::Contract;
  ir::Function* f = m.New<ir::Function>();
  f->Name = "withdraw";
  f->Kind = ir::FunctionKind::Function;
  f->Visibility = ir::Visibility::External;
  f->Modifiers.push_back(ir::ModifierCall{.Name = "onlyOwner", .Args = {}});
  const ir::Stmt* body = m.New(ir::BreakStmt{});
  f->Body = {body};
  c->Functions.push_back(f);
  m.Contracts.push_back(c);
  RunPasses(m, {std::make_shared<ModifiersPass>()});
  EXPECT_EQ(f->Body, ir::StmtList{body});
  EXPECT_FALSE(c->UsesSolrt);
}

// Each modifier "_; _;" doubles the inlined body. Past 10000 statements the
// function keeps none of its modifiers and its body becomes one hole: 24 such
// modifiers once made a conversion run for minutes and take gigabytes.
TEST(ModifiersPass, ExponentialExpansionBecomesAHole) {
  auto m = Lowered("modifiers_doubled.sol");
  RunPasses(*m, {std::make_shared<ModifiersPass>()});
  ir::Contract* c = ContractNamed(*m, "Doubled");
  ASSERT_NE(c, nullptr);
  ir::Function* few = FunctionNamed(*c, "few");
  ir::Function* many = FunctionNamed(*c, "many");
  ASSERT_NE(few, nullptr);
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(few->Body.size(), 8u);
  EXPECT_TRUE(few->Holes.empty());
  ASSERT_EQ(many->Body.size(), 1u);
  const auto* hole = many->Body[0]->As<ir::HoleStmt>();
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(hole->Hole->Reason, "UNSUPPORTED_MODIFIER_EXPANSION");
  EXPECT_EQ(hole->Hole->ScopeSummary, "many");
  EXPECT_NE(hole->Hole->OriginalSolidity.find("twice0, twice1"), std::string::npos);
  EXPECT_EQ(many->Holes, std::vector<ir::Hole*>{hole->Hole});
  EXPECT_NE(std::find(c->Holes.begin(), c->Holes.end(), hole->Hole), c->Holes.end());
}

TEST(ModifiersPass, ExpansionLimitCountsEveryCopy) {
  // n modifiers "_; _;" on a one-statement body write it 2^n times: 13 give
  // 8192 statements (inlined), 14 give 16384 (over the limit).
  for (int count : {13, 14}) {
    ir::Module m;
    ir::Contract* c = m.New<ir::Contract>();
    c->Name = "C";
    c->Kind = ir::ContractKind::Contract;
    ir::Function* f = m.New<ir::Function>();
    f->Name = "f";
    f->Kind = ir::FunctionKind::Function;
    f->Body = {m.New(ir::BreakStmt{})};
    for (int i = 0; i < count; ++i) {
      ir::ModifierDef* d = m.New<ir::ModifierDef>();
      d->Name = "twice" + std::to_string(i);
      d->Body = {m.New(ir::PlaceholderStmt{}), m.New(ir::PlaceholderStmt{})};
      c->Modifiers.push_back(d);
      f->Modifiers.push_back(ir::ModifierCall{.Name = d->Name, .Args = {}});
    }
    c->Functions.push_back(f);
    m.Contracts.push_back(c);
    RunPasses(m, {std::make_shared<ModifiersPass>()});
    if (count == 13) {
      EXPECT_EQ(f->Body.size(), 8192u);
      EXPECT_TRUE(c->Holes.empty());
    } else {
      ASSERT_EQ(f->Body.size(), 1u);
      EXPECT_NE(f->Body[0]->As<ir::HoleStmt>(), nullptr);
      EXPECT_EQ(c->Holes.size(), 1u);
    }
  }
}

TEST(ExpandModifier, WithoutPlaceholderAppendsBody) {
  // The compiler rejects such a modifier; the expansion still keeps both.
  ir::Module m;
  const ir::Stmt* mod = m.New(ir::ContinueStmt{});
  const ir::Stmt* body = m.New(ir::BreakStmt{});
  EXPECT_EQ(expandModifier(m, {mod}, {body}), (ir::StmtList{mod, body}));
}

}  // namespace
}  // namespace quarn::passes::testing
