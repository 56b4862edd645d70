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

bool containsReturn(const ir::StmtList& list);

bool containsReturn(const ir::Stmt* s) {
  if (s == nullptr) return false;
  if (s->As<ir::ReturnStmt>() != nullptr) return true;
  bool found = false;
  ir::ForEachChild(*s, [&](std::string_view, const auto& field) {
    using F = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<F, ir::StmtList> || std::is_same_v<F, const ir::Stmt*>) {
      found = found || containsReturn(field);
    }
  });
  return found;
}

bool containsReturn(const ir::StmtList& list) {
  for (const ir::Stmt* s : list) {
    if (containsReturn(s)) return true;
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

constexpr std::string_view kTooLarge = "UNSUPPORTED_MODIFIER_EXPANSION";

// The label every copy of a wrapped function body carries until relabel gives
// each copy a name of its own (not a Gno identifier, so never a user's).
constexpr std::string_view kBodyMark = "<body>";

/// Gives every unnamed result of fn a name no identifier of the function uses,
/// so that a return inside a modifier ("return;") and the body's returns,
/// turned into assignments, can reach the results.
void nameResults(ir::Function& fn, const std::set<std::string>& taken) {
  for (size_t i = 0; i < fn.Returns.size(); ++i) {
    ir::Param& r = fn.Returns[i];
    if (!r.Name.empty()) continue;
    std::string name = "result" + std::to_string(i);
    while (taken.count(name) > 0) name += "_";
    r.Name = name;
  }
}

/// The function body as it runs in place of a placeholder. A return in the
/// body ends only that execution of the body: the results are assigned and
/// control goes on after the placeholder. The body becomes a loop that runs
/// once, each return an assignment to the results and a break out of it.
ir::StmtList wrapBody(ir::Module& module, const ir::Function& fn, const ir::StmtList& body) {
  Rewriter r{.module = module,
             .expr = {},
             .stmt = [&](const ir::Stmt* s) -> std::optional<ir::StmtList> {
               const auto* ret = s->As<ir::ReturnStmt>();
               if (ret == nullptr) return std::nullopt;
               ir::StmtList out;
               if (ret->Value != nullptr) {
                 const ir::Expr* lhs = nullptr;
                 if (fn.Returns.size() == 1) {
                   lhs = module.New(ir::IdentExpr{.Type = fn.Returns[0].Type,
                                                  .Name = fn.Returns[0].Name});
                 } else {
                   ir::ExprList comps;
                   for (const ir::Param& p : fn.Returns) {
                     comps.push_back(module.New(ir::IdentExpr{.Type = p.Type, .Name = p.Name}));
                   }
                   lhs = module.New(ir::TupleExpr{.Type = {}, .Components = std::move(comps)});
                 }
                 out.push_back(module.New(ir::AssignStmt{.Op = "=", .LHS = lhs, .RHS = ret->Value}));
               }
               out.push_back(module.New(ir::BreakStmt{.Label = std::string(kBodyMark)}));
               return out;
             },
             .shadow = {}};
  ir::StmtList inner = r.Stmts(body);
  // A body that ends in a return already leaves the loop there.
  if (body.empty() || body.back() == nullptr || body.back()->As<ir::ReturnStmt>() == nullptr) {
    inner.push_back(module.New(ir::BreakStmt{.Label = std::string(kBodyMark)}));
  }
  return {module.New(ir::ForStmt{.Init = nullptr,
                                 .Cond = nullptr,
                                 .Post = nullptr,
                                 .Body = std::move(inner),
                                 .Label = std::string(kBodyMark)})};
}

/// Names every wrapped body copy ("body", "body_2", ...) and points the
/// breaks inside it at that name: a modifier with several placeholders
/// writes the body more than once, and labels must differ.
ir::StmtList relabel(ir::Module& module, const ir::StmtList& list, const std::string& current,
                     int& counter);

const ir::Stmt* relabel(ir::Module& module, const ir::Stmt* s, const std::string& current,
                        int& counter) {
  if (s == nullptr) return nullptr;
  if (const auto* b = s->As<ir::BreakStmt>(); b != nullptr && b->Label == kBodyMark) {
    return module.New(ir::BreakStmt{.Label = current});
  }
  std::string inside = current;
  if (const auto* f = s->As<ir::ForStmt>(); f != nullptr && f->Label == kBodyMark) {
    ++counter;
    inside = counter == 1 ? "body" : "body_" + std::to_string(counter);
    ir::ForStmt copy = *f;
    copy.Label = inside;
    copy.Body = relabel(module, f->Body, inside, counter);
    return module.New(std::move(copy));
  }
  return ir::MapChildren(module, s, [&](const auto& field) {
    using F = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<F, ir::StmtList> || std::is_same_v<F, const ir::Stmt*>) {
      return relabel(module, field, inside, counter);
    } else {
      return field;
    }
  });
}

ir::StmtList relabel(ir::Module& module, const ir::StmtList& list, const std::string& current,
                     int& counter) {
  ir::StmtList out;
  for (const ir::Stmt* s : list) out.push_back(relabel(module, s, current, counter));
  return out;
}

void inlineModifiers(ir::Module& module, ir::Contract& c) {
  std::map<std::string, const ir::ModifierDef*> defs;
  for (const ir::ModifierDef* m : c.Modifiers) defs[m->Name] = m;

  for (ir::Function* fn : c.Functions) {
    if (fn->Modifiers.empty()) continue;
    ir::StmtList body = fn->Body;
    bool inlines = false;
    bool modifier_returns = false;
    for (const ir::ModifierCall& call : fn->Modifiers) {
      auto found = call.Name == "nonReentrant" ? defs.end() : defs.find(call.Name);
      if (found == defs.end()) continue;
      inlines = true;
      modifier_returns = modifier_returns || containsReturn(found->second->Body);
    }
    const bool body_returns = inlines && containsReturn(body);
    if (body_returns || modifier_returns) {
      std::set<std::string> taken;
      collectNames(body, taken);
      for (const ir::Param& p : fn->Params) taken.insert(p.Name);
      for (const ir::Param& p : fn->Returns) taken.insert(p.Name);
      for (const ir::ModifierCall& call : fn->Modifiers) {
        if (auto found = defs.find(call.Name); found != defs.end()) {
          collectNames(found->second->Body, taken);
          for (const ir::Param& p : found->second->Params) taken.insert(p.Name);
        }
      }
      nameResults(*fn, taken);
    }
    if (body_returns) body = wrapBody(module, *fn, body);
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
      ir::Hole made = ir::newHole(kTooLarge,
                                  "function " + fn->Name + " with modifiers " + names +
                                      ": inlined, more than " +
                                      std::to_string(kMaxExpandedStmts) + " statements",
                                  ir::fnScopeName(fn), c.Name);
      ir::ClaimHoleID(module.HoleIDs, made);
      ir::Hole* hole = module.New(std::move(made));
      ir::recordHole(&c, fn, hole);
      body = {module.New(ir::HoleStmt{.Hole = hole})};
    }
    if (body_returns && !too_large) {
      int counter = 0;
      body = relabel(module, body, "", counter);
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
