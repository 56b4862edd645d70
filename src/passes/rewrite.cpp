#include "passes/rewrite.h"

#include <utility>

#include "passes/naming.h"

namespace quarn::passes {

ir::ExprList Rewriter::exprs(const ir::ExprList& list) const {
  ir::ExprList out;
  out.reserve(list.size());
  for (const ir::Expr* e : list) out.push_back(Expr(e));
  return out;
}

const ir::Expr* Rewriter::Expr(const ir::Expr* e) const {
  if (e == nullptr) return nullptr;
  if (expr) {
    if (const ir::Expr* r = expr(e)) return r;
  }
  return std::visit(
      ir::Overloaded{
          [&](const ir::MemberExpr& k) -> const ir::Expr* {
            const ir::Expr* o = Expr(k.Object);
            if (o == k.Object) return e;
            ir::MemberExpr n = k;
            n.Object = o;
            return module.New(std::move(n));
          },
          [&](const ir::IndexExpr& k) -> const ir::Expr* {
            const ir::Expr* b = Expr(k.Base);
            const ir::Expr* i = Expr(k.Index);
            if (b == k.Base && i == k.Index) return e;
            ir::IndexExpr n = k;
            n.Base = b;
            n.Index = i;
            return module.New(std::move(n));
          },
          [&](const ir::BinaryExpr& k) -> const ir::Expr* {
            const ir::Expr* l = Expr(k.Left);
            const ir::Expr* r = Expr(k.Right);
            if (l == k.Left && r == k.Right) return e;
            ir::BinaryExpr n = k;
            n.Left = l;
            n.Right = r;
            return module.New(std::move(n));
          },
          [&](const ir::UnaryExpr& k) -> const ir::Expr* {
            const ir::Expr* o = Expr(k.Operand);
            if (o == k.Operand) return e;
            ir::UnaryExpr n = k;
            n.Operand = o;
            return module.New(std::move(n));
          },
          [&](const ir::TernaryExpr& k) -> const ir::Expr* {
            const ir::Expr* c = Expr(k.Cond);
            const ir::Expr* t = Expr(k.TrueExpr);
            const ir::Expr* f = Expr(k.FalseExpr);
            if (c == k.Cond && t == k.TrueExpr && f == k.FalseExpr) return e;
            ir::TernaryExpr n = k;
            n.Cond = c;
            n.TrueExpr = t;
            n.FalseExpr = f;
            return module.New(std::move(n));
          },
          [&](const ir::TupleExpr& k) -> const ir::Expr* {
            ir::ExprList cs = exprs(k.Components);
            if (cs == k.Components) return e;
            ir::TupleExpr n = k;
            n.Components = std::move(cs);
            return module.New(std::move(n));
          },
          [&](const ir::CallExpr& k) -> const ir::Expr* {
            const ir::Expr* callee = Expr(k.Callee);
            ir::ExprList args = exprs(k.Args);
            if (callee == k.Callee && args == k.Args) return e;
            ir::CallExpr n = k;
            n.Callee = callee;
            n.Args = std::move(args);
            return module.New(std::move(n));
          },
          [&](const auto&) -> const ir::Expr* { return e; },
      },
      static_cast<const ir::ExprVariant&>(*e));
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
    const ir::Stmt* n = std::visit(
        ir::Overloaded{
            [&](const ir::BlockStmt& k) -> const ir::Stmt* {
              ir::StmtList b = Stmts(k.Stmts);
              if (b == k.Stmts) return s;
              return module.New(ir::BlockStmt{.Stmts = std::move(b)});
            },
            [&](const ir::UncheckedStmt& k) -> const ir::Stmt* {
              ir::StmtList b = Stmts(k.Body);
              if (b == k.Body) return s;
              return module.New(ir::UncheckedStmt{.Body = std::move(b)});
            },
            [&](const ir::ExprStmt& k) -> const ir::Stmt* {
              const ir::Expr* x = Expr(k.Expr);
              if (x == k.Expr) return s;
              return module.New(ir::ExprStmt{.Expr = x});
            },
            [&](const ir::ReturnStmt& k) -> const ir::Stmt* {
              const ir::Expr* x = Expr(k.Value);
              if (x == k.Value) return s;
              return module.New(ir::ReturnStmt{.Value = x});
            },
            [&](const ir::WhileStmt& k) -> const ir::Stmt* {
              const ir::Expr* c = Expr(k.Cond);
              ir::StmtList b = Stmts(k.Body);
              if (c == k.Cond && b == k.Body) return s;
              return module.New(ir::WhileStmt{.Cond = c, .Body = std::move(b)});
            },
            [&](const ir::EmitStmt& k) -> const ir::Stmt* {
              ir::ExprList a = exprs(k.Args);
              if (a == k.Args) return s;
              return module.New(ir::EmitStmt{.EventName = k.EventName, .Args = std::move(a)});
            },
            [&](const ir::RevertStmt& k) -> const ir::Stmt* {
              ir::ExprList a = exprs(k.Args);
              if (a == k.Args) return s;
              return module.New(ir::RevertStmt{.ErrorName = k.ErrorName, .Args = std::move(a)});
            },
            [&](const ir::VarDeclStmt& k) -> const ir::Stmt* {
              const ir::Expr* x = Expr(k.Init);
              if (x == k.Init) return s;
              ir::VarDeclStmt n = k;
              n.Init = x;
              return module.New(std::move(n));
            },
            [&](const ir::AssignStmt& k) -> const ir::Stmt* {
              const ir::Expr* l = Expr(k.LHS);
              const ir::Expr* r = Expr(k.RHS);
              if (l == k.LHS && r == k.RHS) return s;
              return module.New(ir::AssignStmt{.Op = k.Op, .LHS = l, .RHS = r});
            },
            [&](const ir::IfStmt& k) -> const ir::Stmt* {
              const ir::Expr* c = Expr(k.Cond);
              ir::StmtList t = Stmts(k.Then);
              ir::StmtList f = Stmts(k.Else);
              if (c == k.Cond && t == k.Then && f == k.Else) return s;
              return module.New(ir::IfStmt{.Cond = c, .Then = std::move(t), .Else = std::move(f)});
            },
            [&](const ir::ForStmt& k) -> const ir::Stmt* {
              const ir::Stmt* init = Single(k.Init);
              if (declaresShadow(k.Init)) {
                if (init == k.Init) return s;
                ir::ForStmt n = k;
                n.Init = init;
                return module.New(std::move(n));
              }
              const ir::Expr* c = Expr(k.Cond);
              const ir::Stmt* post = Single(k.Post);
              ir::StmtList b = Stmts(k.Body);
              if (init == k.Init && c == k.Cond && post == k.Post && b == k.Body) return s;
              return module.New(
                  ir::ForStmt{.Init = init, .Cond = c, .Post = post, .Body = std::move(b)});
            },
            [&](const auto&) -> const ir::Stmt* { return s; },
        },
        static_cast<const ir::StmtVariant&>(*s));
    out.push_back(n);
    if (declaresShadow(s)) shadowed = true;
  }
  return out;
}

void collectNames(const ir::Expr* e, std::set<std::string>& names) {
  if (e == nullptr) return;
  std::visit(ir::Overloaded{
                 [&](const ir::IdentExpr& k) { names.insert(k.Name); },
                 [&](const ir::MemberExpr& k) { collectNames(k.Object, names); },
                 [&](const ir::IndexExpr& k) {
                   collectNames(k.Base, names);
                   collectNames(k.Index, names);
                 },
                 [&](const ir::BinaryExpr& k) {
                   collectNames(k.Left, names);
                   collectNames(k.Right, names);
                 },
                 [&](const ir::UnaryExpr& k) { collectNames(k.Operand, names); },
                 [&](const ir::TernaryExpr& k) {
                   collectNames(k.Cond, names);
                   collectNames(k.TrueExpr, names);
                   collectNames(k.FalseExpr, names);
                 },
                 [&](const ir::TupleExpr& k) {
                   for (const ir::Expr* c : k.Components) collectNames(c, names);
                 },
                 [&](const ir::CallExpr& k) {
                   collectNames(k.Callee, names);
                   for (const ir::Expr* a : k.Args) collectNames(a, names);
                 },
                 [&](const auto&) {},
             },
             static_cast<const ir::ExprVariant&>(*e));
}

void collectNames(const ir::StmtList& list, std::set<std::string>& names) {
  for (const ir::Stmt* s : list) {
    if (s == nullptr) continue;
    std::visit(ir::Overloaded{
                   [&](const ir::BlockStmt& k) { collectNames(k.Stmts, names); },
                   [&](const ir::UncheckedStmt& k) { collectNames(k.Body, names); },
                   [&](const ir::ExprStmt& k) { collectNames(k.Expr, names); },
                   [&](const ir::ReturnStmt& k) { collectNames(k.Value, names); },
                   [&](const ir::WhileStmt& k) {
                     collectNames(k.Cond, names);
                     collectNames(k.Body, names);
                   },
                   [&](const ir::EmitStmt& k) {
                     for (const ir::Expr* a : k.Args) collectNames(a, names);
                   },
                   [&](const ir::RevertStmt& k) {
                     for (const ir::Expr* a : k.Args) collectNames(a, names);
                   },
                   [&](const ir::VarDeclStmt& k) {
                     for (const ir::Param& v : k.Vars) names.insert(v.Name);
                     collectNames(k.Init, names);
                   },
                   [&](const ir::AssignStmt& k) {
                     collectNames(k.LHS, names);
                     collectNames(k.RHS, names);
                   },
                   [&](const ir::IfStmt& k) {
                     collectNames(k.Cond, names);
                     collectNames(k.Then, names);
                     collectNames(k.Else, names);
                   },
                   [&](const ir::ForStmt& k) {
                     collectNames(ir::StmtList{k.Init}, names);
                     collectNames(k.Cond, names);
                     collectNames(ir::StmtList{k.Post}, names);
                     collectNames(k.Body, names);
                   },
                   [&](const auto&) {},
               },
               static_cast<const ir::StmtVariant&>(*s));
  }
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

// The Gno spellings a name can take as a local: the generator declares a
// local under its unexported form, with "Local" appended when that form is a
// state variable's or a reserved word.
bool clashes(const std::string& name, const std::set<std::string>& others) {
  if (others.count(name) > 0) return true;
  std::string go = unexportIdent(name);
  for (const std::string& o : others) {
    std::string og = unexportIdent(o);
    if (og == go || og == go + "Local" || go == og + "Local") return true;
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
  collectNames(code, used);

  // Every name in sight, for choosing fresh ones.
  std::set<std::string> taken = outer;
  taken.insert(used.begin(), used.end());
  for (const ir::Expr* a : args) collectNames(a, taken);
  for (const ir::Param& p : params) taken.insert(p.Name);

  for (size_t i = 0; i < params.size() && i < args.size(); ++i) {
    const ir::Param& p = params[i];
    const ir::Expr* arg = args[i];
    if (p.Name.empty() || used.count(p.Name) == 0) {
      const auto* call = arg != nullptr ? arg->As<ir::CallExpr>() : nullptr;
      if (call != nullptr && !call->IsTypeCast && !call->IsStructCtor) {
        b.Decls.push_back(module.New(ir::ExprStmt{.Expr = arg}));
      }
      continue;
    }
    std::set<std::string> avoid = outer;
    for (size_t j = i + 1; j < args.size(); ++j) collectNames(args[j], avoid);
    std::string name = p.Name;
    if (clashes(name, avoid)) {
      std::string base = std::string(owner) + "_" + p.Name;
      name = base;
      for (int n = 2; clashes(name, taken); ++n) name = base + "_" + std::to_string(n);
      taken.insert(name);
      b.Code = renameLocal(module, b.Code, p.Name, name);
    }
    ir::Param v = p;
    v.Name = name;
    v.GoName.clear();
    b.Decls.push_back(module.New(ir::VarDeclStmt{.Vars = {v}, .IsStorage = false, .Init = arg}));
  }
  return b;
}

}  // namespace quarn::passes
