#pragma once

// The one traversal of statement and expression trees. Every scan, rewrite
// and printer of the IR goes through the child lists below, so a new field
// or kind is taught to all of them in one place, and a kind that is not
// listed here fails to compile.
//
// Three layers, from the bottom:
// - ForEachField(kind, fn): the sub-tree fields of one kind record, in
//   declaration order, with their field names. The only place that knows
//   which fields of a kind hold statements and expressions.
// - ForEachChild / MapChildren: the walker and modifier pair over one node.
//   ForEachChild reads the children; MapChildren builds a node whose children
//   were replaced (copy on change, so shared nodes are never edited).
// - Walk: a pre-order walk over whole trees that hands each node's kind
//   record to a visitor. The visitor must accept every kind (an Overloaded
//   with one arm per kind; Ignore<...> names kinds that need nothing), so a
//   forgotten kind fails to compile.
//
// Params (VarDeclStmt::Vars) and holes are records of their own, not
// sub-trees: they are not children here.

#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ir/ir.h"

namespace quarn::ir {

namespace detail {
template <class T>
inline constexpr bool kNotAKind = false;
}  // namespace detail

/// Calls fn(field_name, field) for every field of the kind record k that holds
/// sub-trees, in declaration order. A field is a `const Stmt*`, a `StmtList`,
/// a `const Expr*` or an `ExprList` (single children and list entries may be
/// null). K may be const (reading) or not (fn may then assign the field).
template <class K, class F>
void ForEachField(K& k, F&& fn) {
  using T = std::remove_const_t<K>;
  if constexpr (std::is_same_v<T, BlockStmt>) {
    fn("Stmts", k.Stmts);
  } else if constexpr (std::is_same_v<T, UncheckedStmt>) {
    fn("Body", k.Body);
  } else if constexpr (std::is_same_v<T, ExprStmt>) {
    fn("Expr", k.Expr);
  } else if constexpr (std::is_same_v<T, ReturnStmt>) {
    fn("Value", k.Value);
  } else if constexpr (std::is_same_v<T, WhileStmt>) {
    fn("Cond", k.Cond);
    fn("Body", k.Body);
  } else if constexpr (std::is_same_v<T, EmitStmt> || std::is_same_v<T, RevertStmt>) {
    fn("Args", k.Args);
  } else if constexpr (std::is_same_v<T, VarDeclStmt>) {
    fn("Init", k.Init);
  } else if constexpr (std::is_same_v<T, AssignStmt>) {
    fn("LHS", k.LHS);
    fn("RHS", k.RHS);
  } else if constexpr (std::is_same_v<T, IfStmt>) {
    fn("Cond", k.Cond);
    fn("Then", k.Then);
    fn("Else", k.Else);
  } else if constexpr (std::is_same_v<T, ForStmt>) {
    fn("Init", k.Init);
    fn("Cond", k.Cond);
    fn("Post", k.Post);
    fn("Body", k.Body);
  } else if constexpr (std::is_same_v<T, MemberExpr>) {
    fn("Object", k.Object);
  } else if constexpr (std::is_same_v<T, IndexExpr>) {
    fn("Base", k.Base);
    fn("Index", k.Index);
  } else if constexpr (std::is_same_v<T, BinaryExpr>) {
    fn("Left", k.Left);
    fn("Right", k.Right);
  } else if constexpr (std::is_same_v<T, UnaryExpr>) {
    fn("Operand", k.Operand);
  } else if constexpr (std::is_same_v<T, TernaryExpr>) {
    fn("Cond", k.Cond);
    fn("TrueExpr", k.TrueExpr);
    fn("FalseExpr", k.FalseExpr);
  } else if constexpr (std::is_same_v<T, TupleExpr>) {
    fn("Components", k.Components);
  } else if constexpr (std::is_same_v<T, ArrayLitExpr>) {
    fn("Elements", k.Elements);
  } else if constexpr (std::is_same_v<T, CallExpr>) {
    fn("Callee", k.Callee);
    fn("Args", k.Args);
  } else if constexpr (std::is_same_v<T, HoleStmt> || std::is_same_v<T, PlaceholderStmt> ||
                       std::is_same_v<T, BreakStmt> || std::is_same_v<T, ContinueStmt> ||
                       std::is_same_v<T, LiteralExpr> || std::is_same_v<T, IdentExpr> ||
                       std::is_same_v<T, HoleExpr>) {
    // Leaves: no sub-trees.
  } else {
    static_assert(detail::kNotAKind<T>, "ForEachField does not list this kind");
  }
}

/// Calls fn(field_name, field) for every sub-tree field of the statement, as
/// ForEachField does for its kind.
template <class F>
void ForEachChild(const Stmt& s, F&& fn) {
  std::visit([&](const auto& k) { ForEachField(k, fn); }, static_cast<const StmtVariant&>(s));
}

/// Calls fn(field_name, field) for every sub-tree field of the expression.
template <class F>
void ForEachChild(const Expr& e, F&& fn) {
  std::visit([&](const auto& k) { ForEachField(k, fn); }, static_cast<const ExprVariant&>(e));
}

namespace detail {
// Replaces each field of a copy of k by map(field); allocates the copy when a
// field changed, else gives back the original node.
template <class Node, class K, class M>
const Node* mapKind(Module& module, const Node* node, const K& k, M& map) {
  K copy = k;
  bool changed = false;
  ForEachField(copy, [&](std::string_view, auto& field) {
    auto mapped = map(std::as_const(field));
    if (mapped != field) {
      field = std::move(mapped);
      changed = true;
    }
  });
  return changed ? module.New(std::move(copy)) : node;
}
}  // namespace detail

/// The statement with every sub-tree field replaced by map(field), fields in
/// ForEachField order: map takes a `const Stmt*`, `const StmtList&`,
/// `const Expr*` or `const ExprList&` and returns the same type. When every
/// field comes back unchanged the statement itself is returned; otherwise a
/// new node with the other fields copied is allocated in module. Null gives
/// null.
template <class M>
const Stmt* MapChildren(Module& module, const Stmt* s, M&& map) {
  if (s == nullptr) return nullptr;
  return std::visit(
      [&](const auto& k) -> const Stmt* { return detail::mapKind(module, s, k, map); },
      static_cast<const StmtVariant&>(*s));
}

/// The expression with every sub-tree field replaced by map(field), as for
/// statements (an expression's fields are `const Expr*` and `ExprList`).
template <class M>
const Expr* MapChildren(Module& module, const Expr* e, M&& map) {
  if (e == nullptr) return nullptr;
  return std::visit(
      [&](const auto& k) -> const Expr* { return detail::mapKind(module, e, k, map); },
      static_cast<const ExprVariant&>(*e));
}

/// A visitor arm that accepts the listed kinds and does nothing with them:
/// Overloaded{[&](const IdentExpr& k) {...}, Ignore<LiteralExpr, HoleExpr>{}}.
template <class K>
struct IgnoreOne {
  void operator()(const K&) const {}
};
template <class... K>
struct Ignore : IgnoreOne<K>... {
  using IgnoreOne<K>::operator()...;
};

template <class V>
void Walk(const Stmt* s, V&& visit);
template <class V>
void Walk(const Expr* e, V&& visit);

namespace detail {
template <class V>
void walkField(const Stmt* s, V& visit) {
  Walk(s, visit);
}
template <class V>
void walkField(const Expr* e, V& visit) {
  Walk(e, visit);
}
template <class V>
void walkField(const StmtList& list, V& visit) {
  for (const Stmt* s : list) Walk(s, visit);
}
template <class V>
void walkField(const ExprList& list, V& visit) {
  for (const Expr* e : list) Walk(e, visit);
}
}  // namespace detail

/// Pre-order walk: calls visit(kind record) for the statement and then for
/// every statement and expression below it, children in ForEachField order.
/// Null nodes are skipped. visit must accept every statement and expression
/// kind.
template <class V>
void Walk(const Stmt* s, V&& visit) {
  if (s == nullptr) return;
  std::visit(
      [&](const auto& k) {
        visit(k);
        ForEachField(k, [&](std::string_view, const auto& field) {
          detail::walkField(field, visit);
        });
      },
      static_cast<const StmtVariant&>(*s));
}

/// Pre-order walk from one expression, as for statements.
template <class V>
void Walk(const Expr* e, V&& visit) {
  if (e == nullptr) return;
  std::visit(
      [&](const auto& k) {
        visit(k);
        ForEachField(k, [&](std::string_view, const auto& field) {
          detail::walkField(field, visit);
        });
      },
      static_cast<const ExprVariant&>(*e));
}

/// Walks every statement of the list in order.
template <class V>
void Walk(const StmtList& list, V&& visit) {
  for (const Stmt* s : list) Walk(s, visit);
}

}  // namespace quarn::ir
