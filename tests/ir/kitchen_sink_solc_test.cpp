// Robustness: tests/testdata/ir/kitchen_sink.sol uses every Solidity 0.8
// statement and expression form; lowering must turn each into IR or a hole,
// leave no required child empty, and never fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fixtures.h"
#include "ir/lower.h"
#include "ir/print.h"
#include "support/regex.h"

namespace quarn::ir::testing {
namespace {

using frontend::Node;

/// Checks the invariants of a lowered contract while walking it, and records
/// which IR kinds and hole reasons occur.
class Checker {
 public:
  // Stores references to the contract and its source text, so both must outlive the Checker;
  // nothing is copied.
  Checker(const Contract& c, const std::string& source) : c_(c), source_(source) {}

  // Filled during Run with the names of each IR statement kind, expression kind and hole reason
  // reached; the test merges these across contracts and compares them with exact sets.
  std::set<std::string> stmt_kinds, expr_kinds, reasons;

  // Walks every place contract code can sit: base-constructor arguments, state-variable
  // initialisers, modifier bodies, then each function's modifier-call arguments and body. Only
  // function code passes the function, so holes found anywhere else must carry the scope
  // "contract". Afterwards every hole on the contract's own list is checked, including any that
  // the walk did not reach.
  void Run() {
    for (const auto& [base, args] : c_.BaseCtorArgs) Exprs(args, nullptr);
    for (const StateVar* v : c_.StateVars) OptExpr(v->InitialValue, nullptr);
    for (const ModifierDef* m : c_.Modifiers) Stmts(m->Body, nullptr);
    for (const Function* f : c_.Functions) {
      for (const ModifierCall& mc : f->Modifiers) Exprs(mc.Args, f);
      Stmts(f->Body, f);
    }
    for (const Hole* h : c_.Holes) CheckHole(h);
  }

 private:
  // Records the hole's reason. It then requires the ID to be exactly twelve lowercase hex digits
  // and the recorded Solidity to be non-empty and present verbatim in the source. A null hole
  // fails the assert and returns from this call only.
  void CheckHole(const Hole* h) {
    ASSERT_NE(h, nullptr);
    reasons.insert(h->Reason);
    // Static, so the pattern is built once and shared by every Checker.
    static const support::Regex kId("^[0-9a-f]{12}$");
    EXPECT_TRUE(kId.Match(h->ID)) << h->ID;
    EXPECT_FALSE(h->OriginalSolidity.empty()) << h->Reason;
    // A plain substring search, so lowering must copy the hole's Solidity text unchanged from the
    // source, not reprint it from the AST.
    EXPECT_NE(source_.find(h->OriginalSolidity), std::string::npos) << h->OriginalSolidity;
  }

  // A hole met inside the tree must also be registered on the contract's hole list. Inside a
  // function it must be on that function's list too, with a ScopeSummary equal to fnScopeName(fn).
  // Outside any function its ScopeSummary must be "contract".
  void Listed(const Hole* h, const Function* fn) {
    ASSERT_NE(h, nullptr);
    EXPECT_NE(std::find(c_.Holes.begin(), c_.Holes.end(), h), c_.Holes.end())
        << "hole not on contract " << c_.Name << ": " << h->OriginalSolidity;
    if (fn != nullptr) {
      EXPECT_NE(std::find(fn->Holes.begin(), fn->Holes.end(), h), fn->Holes.end())
          << "hole not on function " << fn->Name << ": " << h->OriginalSolidity;
      EXPECT_EQ(h->ScopeSummary, fnScopeName(fn));
    } else {
      EXPECT_EQ(h->ScopeSummary, "contract");
    }
  }

  // A null entry fails the assert and stops only this list; sibling lists and the rest of the walk
  // still run.
  void Stmts(const StmtList& list, const Function* fn) {
    for (const Stmt* s : list) {
      ASSERT_NE(s, nullptr) << "null statement in a list";
      Statement(s, fn);
    }
  }

  // Overloaded has no catch-all lambda, so a new alternative added to StmtVariant stops this from
  // compiling until it gets a case here. Children that the IR requires go through Required.
  // Optional ones, such as a return value or a declaration's initialiser, go through OptExpr.
  void Statement(const Stmt* s, const Function* fn) {
    std::visit(Overloaded{
                   [&](const BlockStmt& k) {
                     note("BlockStmt");
                     Stmts(k.Stmts, fn);
                   },
                   [&](const UncheckedStmt& k) {
                     note("UncheckedStmt");
                     Stmts(k.Body, fn);
                   },
                   [&](const HoleStmt& k) {
                     note("HoleStmt");
                     Listed(k.Hole, fn);
                   },
                   [&](const ExprStmt& k) {
                     note("ExprStmt");
                     Required(k.Expr, fn);
                   },
                   [&](const ReturnStmt& k) {
                     note("ReturnStmt");
                     OptExpr(k.Value, fn);
                   },
                   [&](const WhileStmt& k) {
                     note("WhileStmt");
                     Required(k.Cond, fn);
                     Stmts(k.Body, fn);
                   },
                   [&](const EmitStmt& k) {
                     note("EmitStmt");
                     // Emit and revert must resolve to a name even when written as a qualified
                     // member such as ICallee.Pinged.
                     EXPECT_FALSE(k.EventName.empty());
                     Exprs(k.Args, fn);
                   },
                   [&](const RevertStmt& k) {
                     note("RevertStmt");
                     EXPECT_FALSE(k.ErrorName.empty());
                     Exprs(k.Args, fn);
                   },
                   [&](const VarDeclStmt& k) {
                     note("VarDeclStmt");
                     EXPECT_FALSE(k.Vars.empty());
                     // Each declared variable must carry a name, including every variable of a
                     // tuple declaration.
                     for (const Param& p : k.Vars) EXPECT_FALSE(p.Name.empty());
                     OptExpr(k.Init, fn);
                   },
                   [&](const AssignStmt& k) {
                     note("AssignStmt");
                     EXPECT_FALSE(k.Op.empty());
                     Required(k.LHS, fn);
                     Required(k.RHS, fn);
                   },
                   [&](const IfStmt& k) {
                     note("IfStmt");
                     Required(k.Cond, fn);
                     Stmts(k.Then, fn);
                     Stmts(k.Else, fn);
                   },
                   [&](const ForStmt& k) {
                     note("ForStmt");
                     // All three for-loop headers may be absent, as in for (;;). Init and Post are
                     // statements and are checked recursively like any other statement.
                     if (k.Init != nullptr) Statement(k.Init, fn);
                     OptExpr(k.Cond, fn);
                     if (k.Post != nullptr) Statement(k.Post, fn);
                     Stmts(k.Body, fn);
                   },
                   [&](const PlaceholderStmt&) { note("PlaceholderStmt"); },
                   [&](const BreakStmt&) { note("BreakStmt"); },
                   [&](const ContinueStmt&) { note("ContinueStmt"); },
               },
               static_cast<const StmtVariant&>(*s));
  }

  // Unlike tuple components, every element of these lists is required, so a null argument fails.
  void Exprs(const ExprList& list, const Function* fn) {
    for (const Expr* e : list) Required(e, fn);
  }

  void OptExpr(const Expr* e, const Function* fn) {
    if (e != nullptr) Required(e, fn);
  }

  // Fails on null with the function's name, or "contract code" outside functions. The assert
  // returns from this call only, so the rest of the tree is still checked.
  void Required(const Expr* e, const Function* fn) {
    ASSERT_NE(e, nullptr) << "missing expression in " << (fn ? fn->Name : "contract code");
    std::visit(Overloaded{
                   [&](const LiteralExpr& k) {
                     note_expr("LiteralExpr");
                     EXPECT_FALSE(k.Kind.empty());
                   },
                   [&](const IdentExpr& k) {
                     note_expr("IdentExpr");
                     EXPECT_FALSE(k.Name.empty());
                   },
                   [&](const MemberExpr& k) {
                     note_expr("MemberExpr");
                     Required(k.Object, fn);
                   },
                   [&](const IndexExpr& k) {
                     note_expr("IndexExpr");
                     Required(k.Base, fn);
                     Required(k.Index, fn);
                   },
                   [&](const BinaryExpr& k) {
                     note_expr("BinaryExpr");
                     Required(k.Left, fn);
                     Required(k.Right, fn);
                   },
                   [&](const UnaryExpr& k) {
                     note_expr("UnaryExpr");
                     Required(k.Operand, fn);
                   },
                   [&](const TernaryExpr& k) {
                     note_expr("TernaryExpr");
                     Required(k.Cond, fn);
                     Required(k.TrueExpr, fn);
                     Required(k.FalseExpr, fn);
                   },
                   [&](const TupleExpr& k) {
                     note_expr("TupleExpr");
                     // Omitted components are the only null entries allowed.
                     for (const Expr* comp : k.Components) OptExpr(comp, fn);
                   },
                   [&](const ArrayLitExpr& k) {
                     note_expr("ArrayLitExpr");
                     // The array type records the literal's length: [1, 2, 3] must have ArrayLen
                     // 3.
                     EXPECT_EQ(k.Type.ArrayLen, static_cast<int64_t>(k.Elements.size()));
                     Exprs(k.Elements, fn);
                   },
                   [&](const CallExpr& k) {
                     note_expr("CallExpr");
                     Required(k.Callee, fn);
                     Exprs(k.Args, fn);
                     // For a conversion such as uint8(x), the call's result type must be the cast
                     // target itself.
                     if (k.IsTypeCast) {
                       EXPECT_EQ(k.CastTarget, k.Type);
                     }
                   },
                   [&](const HoleExpr& k) {
                     note_expr("HoleExpr");
                     Listed(k.Hole, fn);
                   },
               },
               static_cast<const ExprVariant&>(*e));
  }

  // Sets de-duplicate, so each kind is recorded once however often it occurs.
  void note(const char* kind) { stmt_kinds.insert(kind); }
  void note_expr(const char* kind) { expr_kinds.insert(kind); }

  const ir::Contract& c_;
  const std::string& source_;
};

// Collects the type name of every AST node that Walk visits; repeats collapse in the set.
std::set<std::string> astNodeTypes(const Node* root) {
  std::set<std::string> out;
  frontend::Walk(root, [&](const Node* n) {
    out.insert(std::string(n->NodeType()));
    return true;
  });
  return out;
}

// Guards the lowering tests below: if the fixture lost a form, those tests would pass without
// exercising it.
TEST(KitchenSinkTest, FixtureUsesEveryStatementAndExpressionForm) {
  const auto& src = FixtureSource("kitchen_sink.sol");
  const std::set<std::string> seen = astNodeTypes(src.AST);
  const char* forms[] = {
      // statements
      "Block", "UncheckedBlock", "VariableDeclarationStatement", "ExpressionStatement",
      "IfStatement", "ForStatement", "WhileStatement", "DoWhileStatement", "Continue", "Break",
      "Return", "EmitStatement", "RevertStatement", "TryStatement", "TryCatchClause",
      "InlineAssembly", "PlaceholderStatement",
      // expressions
      "Literal", "Identifier", "MemberAccess", "IndexAccess", "IndexRangeAccess", "FunctionCall",
      "FunctionCallOptions", "NewExpression", "UnaryOperation", "BinaryOperation", "Conditional",
      "Assignment", "TupleExpression", "ElementaryTypeNameExpression",
      // declarations and type names around them
      "ImportDirective", "UserDefinedValueTypeDefinition", "UsingForDirective",
      "FunctionDefinition", "ModifierDefinition", "ModifierInvocation", "StructDefinition",
      "EnumDefinition", "EventDefinition", "ErrorDefinition", "VariableDeclaration",
      "InheritanceSpecifier", "FunctionTypeName", "Mapping", "ArrayTypeName", "UserDefinedTypeName",
      "ElementaryTypeName"};
  // seen is a set, so count is 0 or 1 and 1 means the form occurs at least once.
  for (const char* f : forms) EXPECT_EQ(seen.count(f), 1u) << "fixture lacks " << f;
}

TEST(KitchenSinkTest, EveryFormLowersToIrOrAHole) {
  const std::string file = "kitchen_sink.sol";
  const Module& m = Lowered(file);
  const auto& src = FixtureSource(file);
  ASSERT_EQ(m.Contracts.size(), 6u);

  // Unions over all contracts, because a form may appear in only one contract; the exact
  // comparisons below then fail on a kind that is never produced or on an unexpected reason.
  std::set<std::string> stmt_kinds, expr_kinds, reasons;
  for (const Contract* c : m.Contracts) {
    Checker check(*c, src.Content);
    check.Run();
    stmt_kinds.insert(check.stmt_kinds.begin(), check.stmt_kinds.end());
    expr_kinds.insert(check.expr_kinds.begin(), check.expr_kinds.end());
    reasons.insert(check.reasons.begin(), check.reasons.end());
  }
  // Exact equality: every IR statement kind must be produced somewhere, so adding a kind to
  // lowering also means adding it here and to the fixture.
  EXPECT_EQ(stmt_kinds, (std::set<std::string>{"BlockStmt", "UncheckedStmt", "HoleStmt", "ExprStmt",
                                               "ReturnStmt", "WhileStmt", "EmitStmt", "RevertStmt",
                                               "VarDeclStmt", "AssignStmt", "IfStmt", "ForStmt",
                                               "PlaceholderStmt", "BreakStmt", "ContinueStmt"}));
  EXPECT_EQ(expr_kinds, (std::set<std::string>{
                            "LiteralExpr", "IdentExpr", "MemberExpr", "IndexExpr", "BinaryExpr",
                            "UnaryExpr", "TernaryExpr", "TupleExpr", "ArrayLitExpr", "CallExpr",
                            "HoleExpr"}));
  // What the fixture's untranslatable forms become.
  EXPECT_EQ(reasons, (std::set<std::string>{
                         "UNSUPPORTED_DELEGATECALL",  // who.delegatecall("")
                         "UNSUPPORTED_EXPR_FunctionCallOptions",  // f{value: ...}(...)
                         "UNSUPPORTED_EXPR_IndexAccess",          // abi.decode(d, (uint256[]))
                         "UNSUPPORTED_EXPR_IndexRangeAccess",     // data[1:], data[:2], data[1:3]
                         "UNSUPPORTED_FALLBACK",                  // receive and fallback
                         "UNSUPPORTED_LOW_LEVEL_CALL",            // who.staticcall("")
                         "UNSUPPORTED_SELFDESTRUCT",
                         "UNSUPPORTED_STMT_DoWhileStatement",
                         "UNSUPPORTED_TRY_CATCH",
                         "UNSUPPORTED_USER_OPERATOR",  // Price.wrap(1) + price
                         "UNSUPPORTED_YUL",
                     }));
}

TEST(KitchenSinkTest, NoStatementIsDropped) {
  // Each function body and modifier body has as many IR statements as the
  // AST has, unless the whole function became one hole.
  const std::string file = "kitchen_sink.sol";
  const Module& m = Lowered(file);
  const auto& src = FixtureSource(file);
  // Pairs AST contract definitions with IR contracts by position, so lowering must keep source
  // order; null and non-contract top-level nodes are skipped.
  size_t ci = 0;
  for (const Node* n : src.AST->Nodes()) {
    if (n == nullptr || n->NodeType() != "ContractDefinition") continue;
    ASSERT_LT(ci, m.Contracts.size());
    const Contract* c = m.Contracts[ci++];
    ASSERT_EQ(c->Name, n->Name());
    // fi and mi likewise pair function and modifier definitions with the IR lists in declaration
    // order.
    size_t fi = 0, mi = 0;
    for (const Node* member : n->Nodes()) {
      if (member->NodeType() == "FunctionDefinition") {
        ASSERT_LT(fi, c->Functions.size());
        const Function* f = c->Functions[fi++];
        // A receive or fallback function is lowered to one HoleStmt that is also its only hole, so
        // its statement count cannot match the AST. It is skipped, as are bodiless functions, but
        // fi still advances past both.
        const bool whole_hole = f->Body.size() == 1 && f->Body[0]->As<HoleStmt>() != nullptr &&
                                f->Holes.size() == 1 &&
                                f->Body[0]->As<HoleStmt>()->Hole == f->Holes[0] &&
                                (f->Kind == FunctionKind::Fallback ||
                                 f->Kind == FunctionKind::Receive);
        if (member->Body() == nullptr || whole_hole) continue;
        // Only top-level statements are counted: a body of three statements whose second is a
        // do-while still needs three IR statements, one of them a HoleStmt.
        EXPECT_EQ(f->Body.size(), member->Body()->Statements().size()) << c->Name << "." << f->Name;
      } else if (member->NodeType() == "ModifierDefinition") {
        ASSERT_LT(mi, c->Modifiers.size());
        // Every modifier here is expected to have a body, since Body() is used without a null
        // check.
        EXPECT_EQ(c->Modifiers[mi++]->Body.size(), member->Body()->Statements().size());
      }
    }
    // After its own functions, a contract holds the private copies of the
    // library and free functions it calls.
    std::vector<std::string> copies;
    // Functions beyond the last matched definition are the appended copies; each must be private.
    // Library copies are named Library_function and free functions keep their name.
    for (size_t i = fi; i < c->Functions.size(); ++i) {
      EXPECT_EQ(c->Functions[i]->Visibility, Visibility::Private);
      copies.push_back(c->Functions[i]->Name);
    }
    if (c->Name == "KitchenSink") {
      EXPECT_EQ(copies, (std::vector<std::string>{"freeDouble", "MathLib_clampAdd", "Helper_help",
                                                  "MathLib_isZero"}));
    } else {
      EXPECT_TRUE(copies.empty()) << c->Name;
    }
    // Every IR modifier must have matched a ModifierDefinition, with no extras.
    EXPECT_EQ(mi, c->Modifiers.size());
  }
  // Every IR contract must have matched an AST contract definition, with none left over.
  EXPECT_EQ(ci, m.Contracts.size());
}

TEST(KitchenSinkTest, UnitsAndQualifiedNames) {
  const Module& m = Lowered("kitchen_sink.sol");
  const Contract* sink = nullptr;
  for (const Contract* c : m.Contracts) {
    if (c->Name == "KitchenSink") sink = c;
  }
  ASSERT_NE(sink, nullptr);
  // The checks below search the printed contract text, so they depend on the printer's exact
  // quoting, labels and indentation.
  const std::string text = PrintContract(*sink);
  // 1 wei + 2 gwei + 3 ether + 1 seconds + 2 minutes + 3 hours + 4 days + 5 weeks,
  // and 0.5 ether: the unit is applied to the value.
  for (const char* v : {"\"2000000000\"", "\"3000000000000000000\"", "\"120\"", "\"10800\"",
                        "\"345600\"", "\"3024000\"", "\"500000000000000000\""}) {
    // Worked values: 2 gwei = 2×10^9, 3 ether = 3×10^18, 2 minutes = 120, 3 hours = 10800, 4 days
    // = 345600, 5 weeks = 5×604800 = 3024000, and 0.5 ether = 5×10^17. The Kind prefix makes each
    // match a number literal rather than other text.
    EXPECT_NE(text.find(std::string("Kind=\"number\" Value=") + v), std::string::npos) << v;
  }
  // Literals without a unit keep the compiler's text.
  for (const char* v : {"\"1e18\"", "\"2.5e3\"", "\"0xff\"", "\"1_000\""}) {
    // Exponent, hex and underscore spellings are kept as written, not normalised to decimal.
    EXPECT_NE(text.find(std::string("Kind=\"number\" Value=") + v), std::string::npos) << v;
  }
  // emit FileEvent({note: ..., id: ...}) passes its arguments in the order
  // of the event's parameters (id, note), whatever order they are written in.
  EXPECT_NE(text.find("    Body: EmitStmt EventName=\"FileEvent\"\n"
                      "      Args: LiteralExpr Type=int_const Kind=\"number\" Value=\"2\"\n"
                      "      Args: LiteralExpr Type=string Kind=\"string\" Value=\"named\"\n"),
            std::string::npos)
      << text;
  // emit ICallee.Pinged(...) and revert MathLib.Overflow(...) name the event
  // and error by their member name.
  EXPECT_NE(text.find("    Body: EmitStmt EventName=\"Pinged\"\n"), std::string::npos);
  // The revert is matched as the Then branch of an if, six spaces deep.
  EXPECT_NE(text.find("      Then: RevertStmt ErrorName=\"Overflow\"\n"), std::string::npos);
}

TEST(KitchenSinkTest, LoweringIsDeterministicAndCoversAllFixturesAtOnce) {
  // The module from Lowered and a fresh Lower of FixtureOnly must print identically, which catches
  // order that depends on iteration or addresses.
  const std::string once = PrintModule(Lowered("kitchen_sink.sol"));
  EXPECT_EQ(PrintModule(Lower(FixtureOnly("kitchen_sink.sol"))), once);

  // All fixtures as the targets of one compilation, the imported library
  // included: contracts come file by file in target order.
  const auto& all = Compiled(
      {"bodies.sol", "decls.sol", "kitchen_sink.sol", "kitchen_sink_lib.sol", "types.sol"});
  // One compilation with five targets, including the library that kitchen_sink.sol imports.
  Module m = Lower(all);
  std::vector<std::string> files;
  std::vector<std::string> names;
  for (const Contract* c : m.Contracts) {
    // A path is recorded only when it differs from the previous contract's, so equality with
    // TargetFiles means the contracts are grouped by file in target order; a file whose contracts
    // were split apart would appear twice.
    if (files.empty() || files.back() != c->SourcePath) files.push_back(c->SourcePath);
    names.push_back(c->Name);
  }
  EXPECT_EQ(files, all.TargetFiles);
  // Exact names in order: within a file, contracts keep declaration order.
  EXPECT_EQ(names, (std::vector<std::string>{"Pair",        "IFlash",
                                             "Rows",  // bodies
                                             "Ownable",     "ReentrancyGuard",
                                             "Vault",       "Token",
                                             "IThing",      "Lib",  // decls
                                             "Base2",       "Named",
                                             "ICallee",     "MathLib",
                                             "Base",        "Child",
                                             "KitchenSink", "Layout",    // sink
                                             "Helper",                   // its library
                                             "IERC20",      "Types"}));  // types
}

}  // namespace
}  // namespace quarn::ir::testing
