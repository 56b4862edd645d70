#include "passes/modifiers.h"

#include <map>
#include <set>
#include <type_traits>
#include <utility>

#include "ir/lower.h"
#include "ir/visit.h"
#include "passes/rewrite.h"

namespace quarn::passes {
namespace {

bool declaresDirectly(const ir::StmtList& list) {
  for (const ir::Stmt* s : list) {
    if (s != nullptr && s->As<ir::VarDeclStmt>() != nullptr) return true;
  }
  return false;
}

/// The statements of a tree, nested ones included, and its placeholders.
struct Size {
  size_t stmts = 0;
  size_t placeholders = 0;
};

void measure(const ir::Stmt* s, Size& size);

void measure(const ir::StmtList& list, Size& size) {
  for (const ir::Stmt* s : list) measure(s, size);
}

void measure(const ir::Stmt* s, Size& size) {
  if (s == nullptr) return;
  if (s->As<ir::PlaceholderStmt>() != nullptr) {
    ++size.placeholders;
    return;
  }
  ++size.stmts;
  ir::ForEachChild(*s, [&](std::string_view, const auto& field) {
    using F = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<F, ir::StmtList> || std::is_same_v<F, const ir::Stmt*>) {
      measure(field, size);
    }
  });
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

constexpr std::string_view kTooLarge = "UNSUPPORTED_MODIFIER_EXPANSION";

void inlineModifiers(ir::Module& module, ir::Contract& c) {
  std::map<std::string, const ir::ModifierDef*> defs;
  for (const ir::ModifierDef* m : c.Modifiers) defs[m->Name] = m;

  for (ir::Function* fn : c.Functions) {
    if (fn->Modifiers.empty()) continue;
    ir::StmtList body = fn->Body;
    // The statements the body has once written out: a modifier with several
    // placeholders writes the body once for each, so a chain of them grows
    // it exponentially (24 modifiers "_; _;" would write it 16 million times).
    Size start;
    measure(body, start);
    size_t body_size = start.stmts + start.placeholders;
    bool too_large = false;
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
      Size m;
      measure(code, m);
      const size_t copies = m.placeholders == 0 ? 1 : m.placeholders;
      // As expandModifier writes it: the body goes in as a block when it
      // declares locals, and bound parameters open a block of their own.
      const size_t copy_size = body_size + (declaresDirectly(body) ? 1 : 0);
      const size_t grown = m.stmts + (decls.empty() ? 0 : decls.size() + 1) + copies * copy_size;
      if (grown > kMaxExpandedStmts) {
        too_large = true;
        break;
      }
      body_size = grown;
      ir::StmtList expanded = expandModifier(module, code, body);
      if (decls.empty()) {
        body = std::move(expanded);
      } else {
        decls.insert(decls.end(), expanded.begin(), expanded.end());
        body = {module.New(ir::BlockStmt{.Stmts = std::move(decls)})};
      }
    }
    if (too_large) {
      std::string names;
      for (const ir::ModifierCall& call : fn->Modifiers) {
        names += (names.empty() ? "" : ", ") + call.Name;
      }
      ir::Hole* hole = module.New(ir::newHole(kTooLarge,
                                              "function " + fn->Name + " with modifiers " + names +
                                                  ": inlined, more than " +
                                                  std::to_string(kMaxExpandedStmts) + " statements",
                                              ir::fnScopeName(fn)));
      ir::recordHole(&c, fn, hole);
      body = {module.New(ir::HoleStmt{.Hole = hole})};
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
