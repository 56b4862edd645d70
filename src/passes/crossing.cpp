#include "passes/crossing.h"

namespace quarn::passes {
namespace {

bool isIdent(const ir::Expr* e, const char* name) {
  const auto* id = e != nullptr ? e->As<ir::IdentExpr>() : nullptr;
  return id != nullptr && id->Name == name;
}

void scanMember(ir::Contract& c, const ir::MemberExpr& m, BodyReads& reads) {
  if (const auto* obj = m.Object != nullptr ? m.Object->As<ir::IdentExpr>() : nullptr) {
    if (obj->Name == "msg" && m.Member == "sender") reads.Caller = true;
    if (obj->Name == "msg" && m.Member == "value") c.UsesBanker = true;
    if (obj->Name == "tx" && m.Member == "origin") c.UsesRuntimeUnsafe = true;
    if (obj->Name == "block" && m.Member == "number") c.UsesRuntime = true;
    if (obj->Name == "SafeERC20" || obj->Name == "PRBMath") c.UsesSolrt = true;
  }
  if (m.Member == "balance" && m.Object != nullptr && m.Object->ExprType().Kind == ir::TypeKind::Address) {
    c.UsesBanker = true;
    c.UsesSolrt = true;
  }
  scanExpr(c, m.Object, reads);
}

void scanCall(ir::Contract& c, const ir::CallExpr& call, BodyReads& reads) {
  if (isIdent(call.Callee, "require") || isIdent(call.Callee, "assert") ||
      isIdent(call.Callee, "revert")) {
    c.UsesSolrt = true;
  }
  if (call.IsTypeCast && call.CastTarget.Kind == ir::TypeKind::Contract && call.CastTarget.Name == "IERC20") {
    c.UsesSolrt = true;
  }
  if (call.IsTypeCast && call.CastTarget.Kind == ir::TypeKind::Address && call.Args.size() == 1 &&
      isIdent(call.Args[0], "this")) {
    reads.OwnAddress = true;
  }
  scanExpr(c, call.Callee, reads);
  for (const ir::Expr* a : call.Args) scanExpr(c, a, reads);
}

bool isArith(const std::string& op) {
  return op == "+" || op == "-" || op == "*" || op == "/" || op == "%" || op == "**";
}

}  // namespace

void scanExpr(ir::Contract& c, const ir::Expr* e, BodyReads& reads) {
  if (e == nullptr) return;
  std::visit(ir::Overloaded{
                 [&](const ir::BinaryExpr& k) {
                   if (isArith(k.Op)) c.UsesSolrt = true;
                   scanExpr(c, k.Left, reads);
                   scanExpr(c, k.Right, reads);
                 },
                 [&](const ir::UnaryExpr& k) {
                   if (k.Op == "++" || k.Op == "--" || k.Op == "-") c.UsesSolrt = true;
                   scanExpr(c, k.Operand, reads);
                 },
                 [&](const ir::TernaryExpr& k) {
                   scanExpr(c, k.Cond, reads);
                   scanExpr(c, k.TrueExpr, reads);
                   scanExpr(c, k.FalseExpr, reads);
                 },
                 [&](const ir::TupleExpr& k) {
                   for (const ir::Expr* x : k.Components) scanExpr(c, x, reads);
                 },
                 [&](const ir::IndexExpr& k) {
                   scanExpr(c, k.Base, reads);
                   scanExpr(c, k.Index, reads);
                 },
                 [&](const ir::MemberExpr& k) { scanMember(c, k, reads); },
                 [&](const ir::CallExpr& k) { scanCall(c, k, reads); },
                 [&](const auto&) {},
             },
             static_cast<const ir::ExprVariant&>(*e));
}

void scanStmts(ir::Contract& c, const ir::StmtList& list, BodyReads& reads) {
  for (const ir::Stmt* s : list) {
    if (s == nullptr) continue;
    std::visit(ir::Overloaded{
                   [&](const ir::ReturnStmt& k) { scanExpr(c, k.Value, reads); },
                   [&](const ir::ExprStmt& k) { scanExpr(c, k.Expr, reads); },
                   [&](const ir::AssignStmt& k) {
                     if (k.Op != "=") c.UsesSolrt = true;
                     scanExpr(c, k.LHS, reads);
                     scanExpr(c, k.RHS, reads);
                   },
                   [&](const ir::VarDeclStmt& k) {
                     for (const ir::Param& v : k.Vars) {
                       if (v.Type.IsU256()) c.UsesSolrt = true;
                     }
                     scanExpr(c, k.Init, reads);
                   },
                   [&](const ir::IfStmt& k) {
                     scanExpr(c, k.Cond, reads);
                     scanStmts(c, k.Then, reads);
                     scanStmts(c, k.Else, reads);
                   },
                   [&](const ir::ForStmt& k) {
                     if (k.Init != nullptr) scanStmts(c, {k.Init}, reads);
                     scanExpr(c, k.Cond, reads);
                     if (k.Post != nullptr) scanStmts(c, {k.Post}, reads);
                     scanStmts(c, k.Body, reads);
                   },
                   [&](const ir::WhileStmt& k) {
                     scanExpr(c, k.Cond, reads);
                     scanStmts(c, k.Body, reads);
                   },
                   [&](const ir::BlockStmt& k) { scanStmts(c, k.Stmts, reads); },
                   [&](const ir::UncheckedStmt& k) {
                     c.UsesSolrt = true;
                     scanStmts(c, k.Body, reads);
                   },
                   [&](const ir::EmitStmt& k) {
                     c.UsesChainEmit = true;
                     c.UsesSolrt = true;
                     for (const ir::Expr* a : k.Args) scanExpr(c, a, reads);
                   },
                   [&](const ir::RevertStmt& k) {
                     c.UsesSolrt = true;
                     for (const ir::Expr* a : k.Args) scanExpr(c, a, reads);
                   },
                   [&](const auto&) {},
               },
               static_cast<const ir::StmtVariant&>(*s));
  }
}

Status CrossingPass::Run(ir::Module& module) const {
  for (ir::Contract* c : module.Contracts) {
    for (const ir::StateVar* v : c->StateVars) {
      if (v->Type.IsU256() || v->Type.Kind == ir::TypeKind::Mapping) c->UsesSolrt = true;
    }
    for (ir::Function* fn : c->Functions) {
      if (fn->IsInit && !fn->Params.empty()) c->HasInitArgs = true;
      BodyReads reads;
      scanStmts(*c, fn->Body, reads);
      const bool exposed = fn->Visibility == ir::Visibility::Public || fn->Visibility == ir::Visibility::External;
      if (fn->IsInit && (!fn->Params.empty() || reads.Caller)) {
        fn->IsCrossing = true;
      } else if (exposed && (!fn->ViewOrPure || reads.Caller)) {
        fn->IsCrossing = true;
      }
      if (!fn->IsCrossing && (reads.Caller || reads.OwnAddress)) c->UsesRuntimeUnsafe = true;
    }
  }
  return Ok();
}

}  // namespace quarn::passes
