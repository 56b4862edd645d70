#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "ir/print.h"
#include "passes/c3flatten.h"
#include "passes/crossing.h"
#include "passes/modifiers.h"
#include "passes/naming.h"

namespace quarn::passes::testing {
namespace {

using Strings = std::vector<std::string>;

std::unique_ptr<ir::Module> Flattened(const std::string& file) {
  auto m = Lowered(file);
  RunPasses(*m, {std::make_shared<C3FlattenPass>()});
  return m;
}

template <class T>
Strings NamesOf(const std::vector<T*>& list) {
  Strings out;
  for (const T* x : list) out.push_back(x->Name);
  return out;
}

std::string Body(const ir::Contract* c, const std::string& fn) {
  if (c == nullptr) return "";
  const ir::Function* f = FunctionNamed(*c, fn);
  return f == nullptr ? "" : ir::PrintStmts(f->Body);
}

TEST(Flatten, SuperChainCopiesFollowTheFunctions) {
  auto m = Flattened("c3_super.sol");
  ir::Contract* chain = ContractNamed(*m, "Chain");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(FunctionNames(*chain), (Strings{"f", "b", "a", "super_A_f", "super_B_f"}));
  EXPECT_EQ(Body(chain, "f"), R"ir(ReturnStmt
  Value: BinaryExpr Type=uint256 Op="*"
    Left: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function () returns (uint256)") Name="super_B_f"
    Right: LiteralExpr Type=int_const Kind="number" Value="2"
)ir");
  EXPECT_EQ(Body(chain, "super_B_f"), R"ir(ReturnStmt
  Value: BinaryExpr Type=uint256 Op="+"
    Left: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function () returns (uint256)") Name="super_A_f"
    Right: LiteralExpr Type=int_const Kind="number" Value="1"
)ir");
  const ir::Function* copy = FunctionNamed(*chain, "super_A_f");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Visibility, ir::Visibility::Private);
  EXPECT_EQ(NamesOf(chain->StateVars), Strings{"total"});
  EXPECT_EQ(NamesOf(chain->Events), Strings{"Touched"});
}

TEST(Flatten, DiamondSuperChainVisitsEveryBaseOnce) {
  // D is B, C over A, and B and C were flattened before D: D's chain still
  // runs C, B, A in linearization order.
  auto m = Flattened("c3_super.sol");
  ir::Contract* d = ContractNamed(*m, "D");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(FunctionNames(*d),
            (Strings{"f", "c", "b", "a", "super_A_f", "super_B_f", "super_C_f"}));
  EXPECT_EQ(Body(d, "super_C_f"), R"ir(ReturnStmt
  Value: BinaryExpr Type=uint256 Op="*"
    Left: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function () returns (uint256)") Name="super_B_f"
    Right: LiteralExpr Type=int_const Kind="number" Value="2"
)ir");
  EXPECT_EQ(Body(d, "super_B_f"), R"ir(ReturnStmt
  Value: BinaryExpr Type=uint256 Op="+"
    Left: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function () returns (uint256)") Name="super_A_f"
    Right: LiteralExpr Type=int_const Kind="number" Value="1"
)ir");
  EXPECT_EQ(NamesOf(d->StateVars), (Strings{"extra", "total"}));
  // B's own flattening is untouched by D's.
  ir::Contract* b = ContractNamed(*m, "B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(FunctionNames(*b), (Strings{"f", "b", "a", "super_A_f"}));
}

TEST(Flatten, SuperCallsInEveryPosition) {
  auto m = Flattened("c3_super_forms.sol");
  ir::Contract* top = ContractNamed(*m, "Top");
  ASSERT_NE(top, nullptr);
  // receive and fallback both survive: neither hides the other.
  EXPECT_EQ(FunctionNames(*top), (Strings{"receive", "fallback", "step", "f", "ok", "g",
                                          "super_Base_ok", "super_Base_step", "super_Mid_g"}));
  // Inside a for loop.
  EXPECT_EQ(Body(top, "step"), R"ir(ForStmt
  Init: VarDeclStmt
    Vars: Param Name="i" Type=uint256
    Init: LiteralExpr Type=int_const Kind="number" Value="0"
  Cond: BinaryExpr Type=bool Op="<"
    Left: IdentExpr Type=uint256 Name="i"
    Right: LiteralExpr Type=int_const Kind="number" Value="3"
  Post: ExprStmt
    Expr: UnaryExpr Type=uint256 Op="++"
      Operand: IdentExpr Type=uint256 Name="i"
  Body: ExprStmt
    Expr: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function () returns (uint256)") Name="super_Base_step"
ReturnStmt
  Value: IdentExpr Type=uint256 Name="n"
)ir");
  // super.g() inside f takes g's next implementation, Mid's, not f's.
  EXPECT_EQ(Body(top, "f"), R"ir(ReturnStmt
  Value: CallExpr Type=uint256
    Callee: IdentExpr Type=unknown("function () returns (uint256)") Name="super_Mid_g"
)ir");
  // Under a unary operator.
  EXPECT_EQ(Body(top, "ok"), R"ir(ReturnStmt
  Value: UnaryExpr Type=bool Op="!" Prefix=true
    Operand: CallExpr Type=bool
      Callee: IdentExpr Type=unknown("function () returns (bool)") Name="super_Base_ok"
)ir");
}

TEST(Flatten, SuperCopyKeepsItsModifiers) {
  auto m = Lowered("c3_super_forms.sol");
  RunPasses(*m, {std::make_shared<C3FlattenPass>(), std::make_shared<ModifiersPass>()});
  ir::Contract* open = ContractNamed(*m, "Open");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(FunctionNames(*open), (Strings{"withdraw", "super_Guarded_withdraw"}));
  const ir::Function* copy = FunctionNamed(*open, "super_Guarded_withdraw");
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Modifiers.size(), 1u);
  EXPECT_EQ(copy->Modifiers[0].Name, "onlyAdmin");
  // Solidity runs onlyAdmin on super.withdraw(); so does the copy.
  EXPECT_EQ(ir::PrintStmts(copy->Body), R"ir(ExprStmt
  Expr: CallExpr Type=unknown("tuple()")
    Callee: IdentExpr Type=unknown("function (bool) pure") Name="require"
    Args: BinaryExpr Type=bool Op="=="
      Left: MemberExpr Type=address Member="sender"
        Object: IdentExpr Type=unknown("msg") Name="msg"
      Right: IdentExpr Type=address Name="admin"
AssignStmt Op="="
  LHS: IdentExpr Type=address Name="admin"
  RHS: CallExpr Type=address IsTypeCast=true CastTarget=address
    Callee: IdentExpr Type=address Name="address"
    Args: LiteralExpr Type=int_const Kind="number" Value="0"
)ir");
}

TEST(Flatten, ConstructorArgumentsFromInheritanceListAndHeader) {
  auto m = Flattened("c3_ctor.sol");
  const char* base_block = R"ir(BlockStmt
  Stmts: VarDeclStmt
    Vars: Param Name="name_" Type=string
    Init: %s
  Stmts: VarDeclStmt
    Vars: Param Name="symbol_" Type=string
    Init: %s
  Stmts: AssignStmt Op="="
    LHS: IdentExpr Type=string Name="_name"
    RHS: IdentExpr Type=string Name="name_"
  Stmts: AssignStmt Op="="
    LHS: IdentExpr Type=string Name="_symbol"
    RHS: IdentExpr Type=string Name="symbol_"
)ir";
  auto expect_block = [&](const std::string& name_init, const std::string& symbol_init) {
    std::string s = base_block;
    s.replace(s.find("%s"), 2, name_init);
    s.replace(s.find("%s"), 2, symbol_init);
    return s;
  };

  ir::Contract* t = ContractNamed(*m, "T");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(FunctionNames(*t), Strings{"constructor"});
  EXPECT_EQ(Body(t, "constructor"),
            expect_block(R"(LiteralExpr Type=string Kind="string" Value="Tok")",
                         R"(LiteralExpr Type=string Kind="string" Value="TK")") +
                R"ir(AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="x"
  RHS: LiteralExpr Type=int_const Kind="number" Value="1"
)ir");

  ir::Contract* h = ContractNamed(*m, "H");
  ASSERT_NE(h, nullptr);
  const ir::Function* ctor = FunctionNamed(*h, "constructor");
  ASSERT_NE(ctor, nullptr);
  EXPECT_TRUE(ctor->Modifiers.empty());
  EXPECT_EQ(ir::PrintStmts(ctor->Body),
            expect_block(R"(IdentExpr Type=string Name="n")",
                         R"(LiteralExpr Type=string Kind="string" Value="H")") +
                R"ir(AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="y"
  RHS: LiteralExpr Type=int_const Kind="number" Value="2"
)ir");
}

TEST(Flatten, UnresolvedBaseConstructorIsAHoleOnTheContract) {
  auto m = Flattened("c3_ctor.sol");
  ir::Contract* pending = ContractNamed(*m, "Pending");
  ASSERT_NE(pending, nullptr);
  ASSERT_EQ(pending->Holes.size(), 1u);
  EXPECT_EQ(ir::PrintHole(*pending->Holes[0]),
            "Hole ID=\"ctor_NeedsArg\" Reason=\"UNRESOLVED_BASE_CONSTRUCTOR\" "
            "OriginalSolidity=\"base constructor NeedsArg(...) requires 1 arg(s)\" "
            "ScopeSummary=\"constructor\"\n");
  const ir::Function* ctor = FunctionNamed(*pending, "constructor");
  ASSERT_NE(ctor, nullptr);
  ASSERT_EQ(ctor->Body.size(), 1u);
  const auto* hs = ctor->Body[0]->As<ir::HoleStmt>();
  ASSERT_NE(hs, nullptr);
  EXPECT_EQ(hs->Hole, pending->Holes[0]);
  EXPECT_TRUE(ctor->Holes.empty());

  // Relay hands its parameter on to NeedsArg, but Drift gives Relay a call,
  // which must run once: a hole for NeedsArg, then Relay's block (the call
  // kept as a statement, its unused parameter dropped).
  ir::Contract* drift = ContractNamed(*m, "Drift");
  ASSERT_NE(drift, nullptr);
  ASSERT_EQ(drift->Holes.size(), 1u);
  // The same base's hole in a second contract gets an ID of its own:
  // sha256("ctor_NeedsArg\n#2"), computed independently.
  EXPECT_EQ(drift->Holes[0]->ID, "a9e2db867160");
  EXPECT_EQ(Body(drift, "constructor"),
            "HoleStmt\n  Hole: " + ir::PrintHole(*drift->Holes[0]) + R"ir(BlockStmt
  Stmts: ExprStmt
    Expr: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function () view returns (uint256)") Name="gasleft"
)ir");
}

TEST(Flatten, ArgumentsABaseHeaderPassesOnReachTheFurtherBase) {
  auto m = Flattened("c3_ctor.sol");
  const char* needs_arg = R"ir(BlockStmt
  Stmts: VarDeclStmt
    Vars: Param Name="v_" Type=uint256
    Init: %s
  Stmts: AssignStmt Op="="
    LHS: IdentExpr Type=uint256 Name="v"
    RHS: IdentExpr Type=uint256 Name="v_"
)ir";
  auto block = [&](const std::string& init) {
    std::string s = needs_arg;
    s.replace(s.find("%s"), 2, init);
    return s;
  };
  // Mid's header gives the literal; Mid's own body is empty.
  ir::Contract* leaf = ContractNamed(*m, "Leaf");
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(leaf->Holes.empty());
  EXPECT_EQ(Body(leaf, "constructor"),
            block(R"(LiteralExpr Type=int_const Kind="number" Value="7")") + "BlockStmt\n");
  // Relay's header says r + 1, and Tip gives Relay 41.
  ir::Contract* tip = ContractNamed(*m, "Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->Holes.empty());
  EXPECT_EQ(Body(tip, "constructor"), block(R"ir(BinaryExpr Type=uint256 Op="+"
      Left: LiteralExpr Type=int_const Kind="number" Value="41"
      Right: LiteralExpr Type=int_const Kind="number" Value="1")ir") +
                                          "BlockStmt\n");
}

TEST(Flatten, SupportBasesLendTheirMembers) {
  auto m = Lowered("c3_support.sol");
  // Bases in an imported file and a shim follow the targets; the imported
  // Twin is renamed, since a target contract has its name.
  EXPECT_EQ(NamesOf(m->Contracts), (Strings{"Owned", "Twin", "Twinned", "Base", "Ownable",
                                            "UsesTwin", "Root", "Twin_2"}));
  RunPasses(*m, {std::make_shared<C3FlattenPass>()});

  ir::Contract* owned = ContractNamed(*m, "Owned");
  ASSERT_NE(owned, nullptr);
  // Root's unusedHelper and Base's twice are internal and reached by
  // nothing: left out. store (called by set) and the library copy it calls
  // stay, the copy once though Base and Root both carried it.
  EXPECT_EQ(FunctionNames(*owned),
            (Strings{"constructor", "set", "owner", "Twice_times", "store", "peek"}));
  EXPECT_EQ(NamesOf(owned->Modifiers), Strings{"onlyOwner"});
  EXPECT_EQ(NamesOf(owned->StateVars), (Strings{"_owner", "total"}));
  // The shim's constructor runs with the argument of Owned's header.
  EXPECT_NE(Body(owned, "constructor").find("Name=\"initialOwner\""), std::string::npos);

  // Support contracts are left as lowered.
  EXPECT_EQ(FunctionNames(*ContractNamed(*m, "Base")), (Strings{"twice", "Twice_times"}));
  // The imported Twin, not the target of the same name, is UsesTwin's base.
  EXPECT_EQ(FunctionNames(*ContractNamed(*m, "Twinned")), (Strings{"fromImport"}));

  // The later passes work on the targets only: the shim's onlyOwner is
  // inlined into set, while the shim's own contract gets no package, no
  // names, no crossing functions.
  RunPasses(*m, {std::make_shared<ModifiersPass>(), std::make_shared<CrossingPass>(),
                 std::make_shared<NamingPass>()});
  EXPECT_NE(Body(owned, "set").find("Ownable: caller is not the owner"), std::string::npos);
  EXPECT_EQ(owned->GoPkgName, "owned");
  const ir::Contract* shim = ContractNamed(*m, "Ownable");
  EXPECT_TRUE(shim->GoPkgName.empty());
  for (const ir::Function* f : shim->Functions) {
    EXPECT_TRUE(f->GoName.empty()) << f->Name;
    EXPECT_FALSE(f->IsCrossing) << f->Name;
  }
}

TEST(Flatten, SynthesizedConstructorRunsTheBaseBody) {
  auto m = Flattened("c3_ctor.sol");
  ir::Contract* q = ContractNamed(*m, "Q0");
  ASSERT_NE(q, nullptr);
  ASSERT_EQ(FunctionNames(*q), Strings{"constructor"});
  EXPECT_EQ(ir::PrintFunction(*q->Functions[0]),
            R"ir(Function Kind="constructor" IsInit=true Visibility="public"
  Body: BlockStmt
    Stmts: AssignStmt Op="="
      LHS: IdentExpr Type=uint256 Name="s"
      RHS: LiteralExpr Type=int_const Kind="number" Value="5"
)ir");
}

TEST(Flatten, BoundParametersNeverCaptureArguments) {
  auto m = Flattened("c3_ctor.sol");
  // Pair(b_, a_) from Swap(b_, a_): binding a_ first would make the second
  // argument read the new a_, so Pair's a_ is bound under another name.
  EXPECT_EQ(Body(ContractNamed(*m, "Swap"), "constructor"), R"ir(BlockStmt
  Stmts: VarDeclStmt
    Vars: Param Name="Pair_a_" Type=uint256
    Init: IdentExpr Type=uint256 Name="b_"
  Stmts: VarDeclStmt
    Vars: Param Name="b_" Type=uint256
    Init: IdentExpr Type=uint256 Name="a_"
  Stmts: AssignStmt Op="="
    LHS: IdentExpr Type=uint256 Name="a"
    RHS: IdentExpr Type=uint256 Name="Pair_a_"
  Stmts: AssignStmt Op="="
    LHS: IdentExpr Type=uint256 Name="b"
    RHS: IdentExpr Type=uint256 Name="b_"
)ir");
  // An unused parameter declares no local (Gno rejects unused locals); its
  // argument, a call, still runs.
  EXPECT_EQ(Body(ContractNamed(*m, "UsesSeed"), "constructor"), R"ir(BlockStmt
  Stmts: ExprStmt
    Expr: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function () pure returns (uint256)") Name="makeSeed"
  Stmts: VarDeclStmt
    Vars: Param Name="salt" Type=uint256
    Init: LiteralExpr Type=int_const Kind="number" Value="3"
  Stmts: ExprStmt
    Expr: CallExpr Type=unknown("tuple()")
      Callee: IdentExpr Type=unknown("function (bool) pure") Name="require"
      Args: BinaryExpr Type=bool Op=">"
        Left: IdentExpr Type=uint256 Name="salt"
        Right: LiteralExpr Type=int_const Kind="number" Value="0"
)ir");
}

TEST(Flatten, MembersAndPublicStateVariablesImplementingInterfaceFunctions) {
  auto m = Flattened("c3_members.sol");
  ir::Contract* token = ContractNamed(*m, "Token");
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(NamesOf(token->StateVars), (Strings{"totalSupply", "balanceOf", "guard", "mode"}));
  EXPECT_EQ(NamesOf(token->Enums), Strings{"Mode"});
  EXPECT_EQ(NamesOf(token->Structs), Strings{"Entry"});
  EXPECT_EQ(NamesOf(token->Errors), Strings{"Denied"});
  EXPECT_EQ(NamesOf(token->Events), Strings{"Transfer"});
  EXPECT_EQ(NamesOf(token->Modifiers), Strings{"onlyGuard"});
  // totalSupply and balanceOf come from the public variables' getters, not
  // from the interface's bodiless declarations.
  EXPECT_EQ(FunctionNames(*token), Strings{"transfer"});
  // Shared declarations are the bases' own objects.
  ir::Contract* guarded = ContractNamed(*m, "Guarded");
  ASSERT_NE(guarded, nullptr);
  EXPECT_EQ(token->StateVars[2], guarded->StateVars[0]);
  EXPECT_EQ(token->Modifiers[0], guarded->Modifiers[0]);
  // The contract's own function is a clone with its own lists.
  EXPECT_NE(token->Functions[0], nullptr);
  ir::Contract* lib = ContractNamed(*m, "Lib");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(FunctionNames(*lib), Strings{"twice"});
}

TEST(Flatten, CycleThroughSameNamedContractsFails) {
  // c3_cycle_a: Y, X is Y. c3_cycle_b: Y is X. By name, X is Y(b) and Y(b)
  // is X.
  auto m = Lowered(Strings{"c3_cycle_a.sol", "c3_cycle_b.sol"});
  Status st = NewPipeline({std::make_shared<C3FlattenPass>()}).Run(*m);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().Message(),
            "pass c3flatten: C3 linearization falló para X: jerarquía de herencia inconsistente "
            "(ciclo C3)");
}

}  // namespace
}  // namespace quarn::passes::testing
