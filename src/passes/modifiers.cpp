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

// expandModifier, also telling whether any placeholder was found.
ir::StmtList expand(ir::Module& module, const ir::StmtList& modifier_body,
                    const ir::StmtList& body, bool* placed) {
  ir::StmtList insert = body;
  if (declaresDirectly(body)) insert = {module.New(ir::BlockStmt{.Stmts = body})};
  *placed = false;
  Rewriter r{.module = module,
             .expr = {},
             .stmt = [&](const ir::Stmt* s) -> std::optional<ir::StmtList> {
               if (s->As<ir::PlaceholderStmt>() == nullptr) return std::nullopt;
               *placed = true;
               return insert;
             },
             .shadow = {}};
  return r.Stmts(modifier_body);
}

// A fresh name for a result variable, unused in the body.
std::string freshResultName(const ir::Function& fn) {
  std::set<std::string> names;
  collectNames(fn.Body, names);
  for (const ir::Param& p : fn.Params) names.insert(p.Name);
  for (const ir::Param& p : fn.Returns) names.insert(p.Name);
  std::string name = "result";
  for (int n = 2; names.count(name) > 0; ++n) name = "result" + std::to_string(n);
  return name;
}

void inlineModifiers(ir::Module& module, ir::Contract& c) {
  std::map<std::string, const ir::ModifierDef*> defs;
  for (const ir::ModifierDef* m : c.Modifiers) defs[m->Name] = m;

  for (ir::Function* fn : c.Functions) {
    if (fn->Modifiers.empty()) continue;
    ir::StmtList body = fn->Body;
    bool body_dropped = false;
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
      bool placed = false;
      ir::StmtList expanded = expand(module, code, body, &placed);
      if (!placed) body_dropped = true;
      if (decls.empty()) {
        body = std::move(expanded);
      } else {
        decls.insert(decls.end(), expanded.begin(), expanded.end());
        body = {module.New(ir::BlockStmt{.Stmts = std::move(decls)})};
      }
    }
    fn->Body = std::move(body);

    // A function whose body never runs returns its zero values. The generator
    // ends a function with named results with a bare return, so one result
    // gets a name when none has one.
    if (body_dropped && !fn->Returns.empty()) {
      bool named = false;
      for (const ir::Param& r : fn->Returns) named = named || !r.Name.empty();
      if (!named) fn->Returns[0].Name = freshResultName(*fn);
    }
  }
}

}  // namespace

ir::StmtList expandModifier(ir::Module& module, const ir::StmtList& modifier_body,
                            const ir::StmtList& body) {
  bool placed = false;
  return expand(module, modifier_body, body, &placed);
}

Status ModifiersPass::Run(ir::Module& module) const {
  for (ir::Contract* c : module.Contracts) inlineModifiers(module, *c);
  return Ok();
}

}  // namespace quarn::passes
