#include "passes/crossing.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "ir/visit.h"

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
  if (m.Member == "balance" && m.Object != nullptr &&
      m.Object->ExprType().Kind == ir::TypeKind::Address) {
    c.UsesBanker = true;
    c.UsesSolrt = true;
  }
}

void scanCall(ir::Contract& c, const ir::CallExpr& call, BodyReads& reads) {
  if (isIdent(call.Callee, "require") || isIdent(call.Callee, "assert") ||
      isIdent(call.Callee, "revert")) {
    c.UsesSolrt = true;
  }
  if (call.IsTypeCast && call.CastTarget.Kind == ir::TypeKind::Contract &&
      call.CastTarget.Name == "IERC20") {
    c.UsesSolrt = true;
  }
  if (call.IsTypeCast && call.CastTarget.Kind == ir::TypeKind::Address && call.Args.size() == 1 &&
      isIdent(call.Args[0], "this")) {
    reads.OwnAddress = true;
  }
  if (const auto* id = call.Callee != nullptr ? call.Callee->As<ir::IdentExpr>() : nullptr) {
    reads.Calls.insert(id->Name);
  } else if (const auto* m = call.Callee != nullptr ? call.Callee->As<ir::MemberExpr>() : nullptr;
             m != nullptr && isIdent(m->Object, "this")) {
    reads.Calls.insert(m->Member);
  }
}

bool isArith(const std::string& op) {
  return op == "+" || op == "-" || op == "*" || op == "/" || op == "%" || op == "**";
}

// What each kind of node tells about the contract's needs and the function's
// reads; the walk reaches every node below.
auto scanner(ir::Contract& c, BodyReads& reads) {
  return ir::Overloaded{
      [&](const ir::AssignStmt& k) {
        if (k.Op != "=") c.UsesSolrt = true;
      },
      [&](const ir::VarDeclStmt& k) {
        for (const ir::Param& v : k.Vars) {
          if (v.Type.IsU256() || v.Type.IsWideSigned()) c.UsesSolrt = true;
        }
      },
      [&](const ir::UncheckedStmt&) { c.UsesSolrt = true; },
      [&](const ir::EmitStmt&) {
        c.UsesChainEmit = true;
        c.UsesSolrt = true;
      },
      [&](const ir::RevertStmt&) { c.UsesSolrt = true; },
      [&](const ir::BinaryExpr& k) {
        if (isArith(k.Op)) c.UsesSolrt = true;
      },
      [&](const ir::UnaryExpr& k) {
        if (k.Op == "++" || k.Op == "--" || k.Op == "-") c.UsesSolrt = true;
      },
      [&](const ir::MemberExpr& k) { scanMember(c, k, reads); },
      [&](const ir::CallExpr& k) { scanCall(c, k, reads); },
      ir::Ignore<ir::BlockStmt, ir::HoleStmt, ir::ExprStmt, ir::ReturnStmt, ir::WhileStmt,
                 ir::IfStmt, ir::ForStmt, ir::PlaceholderStmt, ir::BreakStmt, ir::ContinueStmt,
                 ir::LiteralExpr, ir::IdentExpr, ir::IndexExpr, ir::TernaryExpr, ir::TupleExpr,
                 ir::ArrayLitExpr, ir::HoleExpr>{},
  };
}

/// A function that calls a crossing function of its own contract needs the
/// realm value to pass on, so it becomes crossing too (until nothing
/// changes). The call stays within the realm: Gno calls a crossing function
/// with `cur` without switching realms, as a Solidity internal call keeps
/// msg.sender. calls holds each function's BodyReads::Calls.
void propagateCrossing(ir::Contract& c,
                       const std::map<const ir::Function*, std::set<std::string>>& calls) {
  std::map<std::string, const ir::Function*> by_name;
  for (const ir::Function* f : c.Functions) {
    if (!f->Name.empty()) by_name[f->Name] = f;
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (ir::Function* f : c.Functions) {
      auto called = calls.find(f);
      if (f->IsCrossing || called == calls.end()) continue;
      for (const std::string& name : called->second) {
        auto it = by_name.find(name);
        if (it != by_name.end() && it->second->IsCrossing) {
          f->IsCrossing = true;
          changed = true;
          break;
        }
      }
    }
  }
}

}  // namespace

void scanExpr(ir::Contract& c, const ir::Expr* e, BodyReads& reads) {
  ir::Walk(e, scanner(c, reads));
}

void scanStmts(ir::Contract& c, const ir::StmtList& list, BodyReads& reads) {
  ir::Walk(list, scanner(c, reads));
}

Status CrossingPass::Run(ir::Module& module) const {
  for (ir::Contract* c : module.Contracts) {
    if (c->Support) continue;
    for (const ir::StateVar* v : c->StateVars) {
      if (v->Type.IsU256() || v->Type.IsWideSigned() || v->Type.Kind == ir::TypeKind::Mapping) {
        c->UsesSolrt = true;
      }
    }
    std::map<const ir::Function*, std::set<std::string>> calls;
    std::set<std::string> caller_readers;  // functions reading msg.sender themselves
    for (ir::Function* fn : c->Functions) {
      if (fn->IsInit && !fn->Params.empty()) c->HasInitArgs = true;
      BodyReads reads;
      scanStmts(*c, fn->Body, reads);
      if (reads.Caller && !fn->IsInit) caller_readers.insert(fn->Name);
      if (reads.Caller && fn->IsInit) c->HasInitArgs = true;
      const bool exposed =
          fn->Visibility == ir::Visibility::Public || fn->Visibility == ir::Visibility::External;
      if (fn->IsInit && (!fn->Params.empty() || reads.Caller)) {
        fn->IsCrossing = true;
      } else if (exposed && (!fn->ViewOrPure || reads.Caller)) {
        fn->IsCrossing = true;
      }
      if (!fn->IsCrossing && (reads.Caller || reads.OwnAddress)) c->UsesRuntimeUnsafe = true;
      calls[fn] = std::move(reads.Calls);
    }
    propagateCrossing(*c, calls);
    // A constructor that reads its caller (itself or through the functions
    // it calls) becomes Init too, run once by the deployer after publishing:
    // the package's init has no caller under `gno test`, and an owner taken
    // from it would be empty.
    for (bool changed = true; changed;) {
      changed = false;
      for (const auto& [f, names] : calls) {
        if (f->IsInit || caller_readers.count(f->Name) > 0) continue;
        for (const std::string& n : names) {
          if (caller_readers.count(n) == 0) continue;
          caller_readers.insert(f->Name);
          changed = true;
          break;
        }
      }
    }
    for (const auto& [f, names] : calls) {
      if (!f->IsInit) continue;
      for (const std::string& n : names) {
        if (caller_readers.count(n) > 0) c->HasInitArgs = true;
      }
    }
  }
  return Ok();
}

}  // namespace quarn::passes
