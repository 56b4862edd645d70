/*
 * Tests the IR traversal helpers on one small for loop. Walk is checked to report nodes parent
 * first, with children in field order. MapChildren is checked to rebuild a node only when a mapped
 * child differs. Tree builds every node in the Module it owns. The node i is shared by the loop's
 * init, condition, post step and call arguments, so Walk reports it each time it is reached.
 */
#include "ir/visit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace quarn::ir {
namespace {

TypeRef U256() { return MakeType(TypeKind::Uint, 256); }

// for (i = 0; i < n; ++i) { total += f(i, x); }
struct Tree {
  // Declared first because members are initialized in declaration order, and every later member
  // calls m.New.
  Module m;
  // One node used four times: in Init, Cond, Post and the call's arguments.
  const Expr* i = m.New(IdentExpr{.Type = U256(), .Name = "i"});
  const Expr* x = m.New(IdentExpr{.Type = U256(), .Name = "x"});
  const Expr* call =
      m.New(CallExpr{.Type = U256(), .Callee = m.New(IdentExpr{.Name = "f"}), .Args = {i, x}});
  const Stmt* assign = m.New(AssignStmt{
      .Op = "+=", .LHS = m.New(IdentExpr{.Type = U256(), .Name = "total"}), .RHS = call});
  const Stmt* loop = m.New(ForStmt{
      .Init = m.New(AssignStmt{.Op = "=", .LHS = i, .RHS = m.New(LiteralExpr{.Value = "0"})}),
      .Cond = m.New(BinaryExpr{.Op = "<", .Left = i, .Right = m.New(IdentExpr{.Name = "n"})}),
      .Post = m.New(ExprStmt{.Expr = m.New(UnaryExpr{.Op = "++", .Operand = i})}),
      .Body = {assign}});
};

// Ignore gives no-op handlers for the node kinds this test does not record.
TEST(WalkTest, PreOrderInFieldOrder) {
  Tree t;
  std::vector<std::string> seen;
  auto note = [&](const std::string& s) { seen.push_back(s); };
  Walk(t.loop, Overloaded{
                   [&](const ForStmt&) { note("for"); },
                   [&](const AssignStmt& k) { note("assign" + k.Op); },
                   [&](const ExprStmt&) { note("exprstmt"); },
                   [&](const IdentExpr& k) { note(k.Name); },
                   [&](const LiteralExpr& k) { note(k.Value); },
                   [&](const BinaryExpr& k) { note(k.Op); },
                   [&](const UnaryExpr& k) { note(k.Op); },
                   [&](const CallExpr&) { note("call"); },
                   Ignore<BlockStmt, UncheckedStmt, HoleStmt, ReturnStmt, WhileStmt, EmitStmt,
                          RevertStmt, VarDeclStmt, IfStmt, PlaceholderStmt, BreakStmt,
                          ContinueStmt, MemberExpr, IndexExpr, TernaryExpr, TupleExpr,
                          ArrayLitExpr, HoleExpr>{},
               });
  // Trace: ForStmt, then Init (assign "=", i, 0), Cond ("<", i, n), Post (exprstmt, "++", i), then
  // Body (assign "+=", total, call, callee f, args i and x).
  EXPECT_EQ(seen, (std::vector<std::string>{"for", "assign=", "i", "0", "<", "i", "n",
                                            "exprstmt", "++", "i", "assign+=", "total", "call",
                                            "f", "i", "x"}));
}

TEST(MapChildrenTest, CopiesOnlyWhatChanged) {
  Tree t;
  // Every child mapped to itself: the very same node comes back.
  auto same = Overloaded{
      [](const Stmt* s) { return s; },
      [](const StmtList& l) { return l; },
      [](const Expr* e) { return e; },
      [](const ExprList& l) { return l; },
  };
  // Mapping every child to itself returns the same pointer, so no node is allocated.
  EXPECT_EQ(MapChildren(t.m, t.loop, same), t.loop);
  EXPECT_EQ(MapChildren(t.m, t.call, same), t.call);
  // A null node maps to null.
  EXPECT_EQ(MapChildren(t.m, static_cast<const Stmt*>(nullptr), same), nullptr);

  // x replaced in the call's arguments: a new call with the other fields
  // kept, the original untouched.
  const Expr* y = t.m.New(IdentExpr{.Type = U256(), .Name = "y"});
  // Only Expr handlers are given, since a CallExpr has no statement children.
  const Expr* mapped = MapChildren(t.m, t.call,
                                   Overloaded{
                                       [](const Expr* e) { return e; },
                                       [&](const ExprList& l) {
                                         ExprList out = l;
                                         // Matches x by node identity, not by name.
                                         for (const Expr*& a : out) a = a == t.x ? y : a;
                                         return out;
                                       },
                                   });
  ASSERT_NE(mapped, t.call);
  const auto* call = mapped->As<CallExpr>();
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->Args, (ExprList{t.i, y}));
  // The unchanged callee is the very same node, not a copy.
  EXPECT_EQ(call->Callee, t.call->As<CallExpr>()->Callee);
  EXPECT_EQ(call->Type, U256());
  // The new call leaves the original's arguments as they were.
  EXPECT_EQ(t.call->As<CallExpr>()->Args, (ExprList{t.i, t.x}));
}

}  // namespace
}  // namespace quarn::ir
