#pragma once

// Tree rewriting shared by inheritance flattening and modifier inlining.
// Statement and expression nodes are shared between bodies, so a rewrite
// never edits a node: it builds a new node for every node whose subtree
// changed and keeps the others as they are.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ir/ir.h"

namespace quarn::passes {

/// A bottom-up copy-on-change rewrite of statements and expressions.
struct Rewriter {
  ir::Module& module;
  /// A replacement for an expression, or null to descend into it.
  std::function<const ir::Expr*(const ir::Expr*)> expr;
  /// Statements to splice in place of a statement, or nullopt to descend.
  std::function<std::optional<ir::StmtList>(const ir::Stmt*)> stmt;
  /// When set, a declaration of this local name ends the rewrite for the rest
  /// of its scope (the declaration's own initializer is still rewritten).
  std::string shadow;

  const ir::Expr* Expr(const ir::Expr* e) const;
  ir::StmtList Stmts(const ir::StmtList& list) const;
  /// One statement that must stay one statement (a for loop's init or post).
  const ir::Stmt* Single(const ir::Stmt* s) const;

 private:
  ir::ExprList exprs(const ir::ExprList& list) const;
  bool declaresShadow(const ir::Stmt* s) const;
};

/// Adds every name that the statements refer to (identifiers) or declare
/// (locals) to names.
void collectNames(const ir::StmtList& list, std::set<std::string>& names);
/// Adds every identifier name inside the expression to names.
void collectNames(const ir::Expr* e, std::set<std::string>& names);

/// The statements with every reference to the local from renamed to, except
/// where a declaration of from shadows it.
ir::StmtList renameLocal(ir::Module& module, const ir::StmtList& list, const std::string& from,
                         const std::string& to);

/// Parameters bound to arguments, for code that is inlined where the
/// parameters are not declared (a base constructor body, a modifier body).
struct Binding {
  /// One declaration per parameter that the code uses, initialised from its
  /// argument; an unused parameter whose argument is a call keeps the call as
  /// a statement, other unused arguments are dropped (an unused Gno local
  /// does not compile).
  ir::StmtList Decls;
  /// The code with renamed parameters substituted.
  ir::StmtList Code;
};

/// Binds params to args (equal in number) for code. A parameter keeps its
/// name unless that could capture a name which code placed in the same scope
/// refers to from outside (outer) or which a later argument uses; then it
/// becomes "<owner>_<name>" (with "_2", "_3" ... until the name is free).
Binding bindParams(ir::Module& module, std::string_view owner,
                   const std::vector<ir::Param>& params, const ir::ExprList& args,
                   const ir::StmtList& code, const std::set<std::string>& outer);

}  // namespace quarn::passes
