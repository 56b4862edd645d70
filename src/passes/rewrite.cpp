/*
 * Rewriter walks statements and expressions, taking a replacement from its expr or stmt hook when
 * one is given and otherwise rebuilding each node from its rewritten children through MapChildren.
 * renameLocal drives a Rewriter with a shadow name, so a redeclaration of the renamed local stops
 * the renaming for the rest of its scope. collectNames gathers the identifiers a tree uses and the
 * locals it declares. bindParams uses both to turn the parameters of inlined code into local
 * declarations, renaming a parameter where its name could capture another.
 */
#include "passes/rewrite.h"

#include <utility>

#include "ir/visit.h"
#include "passes/gno_names.h"

namespace quarn::passes {

ir::ExprList Rewriter::exprs(const ir::ExprList& list) const {
  ir::ExprList out;
  out.reserve(list.size());
  for (const ir::Expr* e : list) out.push_back(Expr(e));
  return out;
}

// A hook result replaces e whole and is not descended into; a null result falls through to
// rebuilding e from its rewritten children.
const ir::Expr* Rewriter::Expr(const ir::Expr* e) const {
  if (e == nullptr) return nullptr;
  if (expr) {
    if (const ir::Expr* r = expr(e)) return r;
  }
  return ir::MapChildren(module, e,
                         ir::Overloaded{
                             [&](const ir::Expr* child) { return Expr(child); },
                             [&](const ir::ExprList& list) { return exprs(list); },
                         });
}

bool Rewriter::declaresShadow(const ir::Stmt* s) const {
  if (shadow.empty() || s == nullptr) return false;
  const auto* d = s->As<ir::VarDeclStmt>();
  if (d == nullptr) return false;
  for (const ir::Param& v : d->Vars) {
    if (v.Name == shadow) return true;
  }
  return false;
}

// Stmts may splice zero or several statements in place of one, so any result other than exactly
// one is wrapped in a block, keeping the slot a single statement.
const ir::Stmt* Rewriter::Single(const ir::Stmt* s) const {
  if (s == nullptr) return nullptr;
  ir::StmtList out = Stmts({s});
  if (out.size() == 1) return out[0];
  return module.New(ir::BlockStmt{.Stmts = std::move(out)});
}

ir::StmtList Rewriter::Stmts(const ir::StmtList& list) const {
  ir::StmtList out;
  out.reserve(list.size());
  bool shadowed = false;
  for (const ir::Stmt* s : list) {
    // Once an earlier statement in this list declared the shadow name, every later statement is
    // kept as it is, and so is any null entry.
    if (shadowed || s == nullptr) {
      out.push_back(s);
      continue;
    }
    if (stmt) {
      if (std::optional<ir::StmtList> r = stmt(s)) {
        out.insert(out.end(), r->begin(), r->end());
        continue;
      }
    }
    // A single statement child that declares the shadowed name (a for
    // loop's init) hides it from the fields after it (condition, post, body).
    bool hidden = false;
    const ir::Stmt* n = ir::MapChildren(
        module, s,
        ir::Overloaded{
            [&](const ir::Stmt* child) {
              if (hidden) return child;
              // The declaring child is rewritten itself, initializer included, before hidden is
              // set, so only the children visited after it are left alone.
              const ir::Stmt* r = Single(child);
              if (declaresShadow(child)) hidden = true;
              return r;
            },
            [&](const ir::StmtList& list) { return hidden ? list : Stmts(list); },
            [&](const ir::Expr* child) { return hidden ? child : Expr(child); },
            [&](const ir::ExprList& list) { return hidden ? list : exprs(list); },
        });
    out.push_back(n);
    // Set only after n is pushed, so the declaring statement itself was rewritten and only its
    // later siblings are skipped.
    if (declaresShadow(s)) shadowed = true;
  }
  return out;
}

namespace {

// Identifiers name what they refer to; declarations name their locals.
auto nameCollector(std::set<std::string>& names) {
  return ir::Overloaded{
      [&](const ir::IdentExpr& k) { names.insert(k.Name); },
      [&](const ir::VarDeclStmt& k) {
        for (const ir::Param& v : k.Vars) names.insert(v.Name);
      },
      ir::Ignore<ir::BlockStmt, ir::UncheckedStmt, ir::HoleStmt, ir::ExprStmt, ir::ReturnStmt,
                 ir::WhileStmt, ir::EmitStmt, ir::RevertStmt, ir::AssignStmt, ir::IfStmt,
                 ir::ForStmt, ir::PlaceholderStmt, ir::BreakStmt, ir::ContinueStmt,
                 ir::LiteralExpr, ir::MemberExpr, ir::IndexExpr, ir::BinaryExpr, ir::UnaryExpr,
                 ir::TernaryExpr, ir::TupleExpr, ir::ArrayLitExpr, ir::CallExpr, ir::HoleExpr>{},
  };
}

}  // namespace

void collectNames(const ir::Expr* e, std::set<std::string>& names) {
  ir::Walk(e, nameCollector(names));
}

void collectNames(const ir::StmtList& list, std::set<std::string>& names) {
  ir::Walk(list, nameCollector(names));
}

ir::StmtList renameLocal(ir::Module& module, const ir::StmtList& list, const std::string& from,
                         const std::string& to) {
  Rewriter r{.module = module,
             .expr = [&](const ir::Expr* e) -> const ir::Expr* {
               const auto* id = e->As<ir::IdentExpr>();
               if (id == nullptr || id->Name != from) return nullptr;
               return module.New(ir::IdentExpr{.Type = id->Type, .Name = to});
             },
             .stmt = {},
             .shadow = from};
  return r.Stmts(list);
}

namespace {

// A name that could meet one of others once the generator declares them as
// locals.
bool clashes(const std::string& name, const std::set<std::string>& others) {
  for (const std::string& o : others) {
    if (localNamesClash(name, o)) return true;
  }
  return false;
}

}  // namespace

Binding bindParams(ir::Module& module, std::string_view owner,
                   const std::vector<ir::Param>& params, const ir::ExprList& args,
                   const ir::StmtList& code, const std::set<std::string>& outer) {
  Binding b;
  b.Code = code;
  std::set<std::string> used;
  // used holds what the code refers to or declares; taken adds the outer, argument and parameter
  // names, so a fresh name avoids all of them.
  collectNames(code, used);

  // Every name in sight, for choosing fresh ones.
  std::set<std::string> taken = outer;
  taken.insert(used.begin(), used.end());
  for (const ir::Expr* a : args) collectNames(a, taken);
  for (const ir::Param& p : params) taken.insert(p.Name);

  // Parameters or arguments beyond the shorter list are skipped.
  for (size_t i = 0; i < params.size() && i < args.size(); ++i) {
    const ir::Param& p = params[i];
    const ir::Expr* arg = args[i];
    // An unnamed or unused parameter gets no declaration; its argument survives only as a
    // statement when it is a real call, not a cast or struct constructor, so the call's effects
    // stay.
    if (p.Name.empty() || used.count(p.Name) == 0) {
      const auto* call = arg != nullptr ? arg->As<ir::CallExpr>() : nullptr;
      if (call != nullptr && !call->IsTypeCast && !call->IsStructCtor) {
        b.Decls.push_back(module.New(ir::ExprStmt{.Expr = arg}));
      }
      continue;
    }
    // A declaration named p.Name would capture these: the outer names and the identifiers of later
    // arguments, whose initialisers come after this declaration. With owner onlyAdmin and a later
    // argument a that clashes with parameter a, the parameter becomes onlyAdmin_a, or
    // onlyAdmin_a_2 if that clashes with a taken name.
    std::set<std::string> avoid = outer;
    for (size_t j = i + 1; j < args.size(); ++j) collectNames(args[j], avoid);
    std::string name = p.Name;
    if (clashes(name, avoid)) {
      std::string base = std::string(owner) + "_" + p.Name;
      name = base;
      for (int n = 2; clashes(name, taken); ++n) name = base + "_" + std::to_string(n);
      // The chosen name joins taken, so two renamed parameters never get the same name.
      taken.insert(name);
      // The code is renamed to match, except where it redeclares the parameter itself.
      b.Code = renameLocal(module, b.Code, p.Name, name);
    }
    ir::Param v = p;
    v.Name = name;
    // The local keeps the parameter's type but not its GoName.
    v.GoName.clear();
    b.Decls.push_back(module.New(ir::VarDeclStmt{.Vars = {v}, .IsStorage = false, .Init = arg}));
  }
  return b;
}

}  // namespace quarn::passes
