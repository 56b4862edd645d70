#include "passes/modifiers.h"

#include <map>
#include <set>
#include <utility>

#include "passes/rewrite.h"

namespace quarn::passes {
namespace {

bool declaresDirectly(const ir::StmtList& list) {
  for (const ir::Stmt* s : list) {
    if (s != nullptr && s->As<ir::VarDeclStmt>() != nullptr) return true;
  }
  return false;
}

}  // namespace

ir::StmtList expandModifier(ir::Module& module, const ir::StmtList& modifier_body,
                            const ir::StmtList& body) {
  ir::StmtList insert = body;
  if (declaresDirectly(body)) insert = {module.New(ir::BlockStmt{.Stmts = body})};
  bool placed = false;
  Rewriter r{.module = module,
             .expr = {},
             .stmt = [&](const ir::Stmt* s) -> std::optional<ir::StmtList> {
               if (s->As<ir::PlaceholderStmt>() == nullptr) return std::nullopt;
               placed = true;
               return insert;
             },
             .shadow = {}};
  ir::StmtList out = r.Stmts(modifier_body);
  // The compiler rejects a modifier without any placeholder; should one come
  // through, the function body follows the modifier's statements.
  if (!placed) out.insert(out.end(), body.begin(), body.end());
  return out;
}

namespace {

void inlineModifiers(ir::Module& module, ir::Contract& c) {
  std::map<std::string, const ir::ModifierDef*> defs;
  for (const ir::ModifierDef* m : c.Modifiers) defs[m->Name] = m;

  for (ir::Function* fn : c.Functions) {
    if (fn->Modifiers.empty()) continue;
    ir::StmtList body = fn->Body;
    for (auto call = fn->Modifiers.rbegin(); call != fn->Modifiers.rend(); ++call) {
      if (call->Name == "nonReentrant") {
        c.UsesReentrancyGuard = true;
        c.UsesSolrt = true;
        continue;
      }
      auto found = defs.find(call->Name);
      if (found == defs.end()) continue;
      const ir::ModifierDef& mod = *found->second;

      ir::StmtList code = mod.Body;
      ir::StmtList decls;
      if (!mod.Params.empty() && mod.Params.size() == call->Args.size()) {
        // The function body goes inside the binding's scope: its names and the
        // function's parameters must not be captured by the bound names.
        std::set<std::string> outer;
        collectNames(body, outer);
        for (const ir::Param& p : fn->Params) outer.insert(p.Name);
        for (const ir::Param& p : fn->Returns) outer.insert(p.Name);
        Binding b = bindParams(module, mod.Name, mod.Params, call->Args, mod.Body, outer);
        code = std::move(b.Code);
        decls = std::move(b.Decls);
      }
      ir::StmtList expanded = expandModifier(module, code, body);
      if (decls.empty()) {
        body = std::move(expanded);
      } else {
        decls.insert(decls.end(), expanded.begin(), expanded.end());
        body = {module.New(ir::BlockStmt{.Stmts = std::move(decls)})};
      }
    }
    fn->Body = std::move(body);
  }
}

}  // namespace

Status ModifiersPass::Run(ir::Module& module) const {
  for (ir::Contract* c : module.Contracts) {
    if (!c->Support) inlineModifiers(module, *c);
  }
  return Ok();
}

}  // namespace quarn::passes
