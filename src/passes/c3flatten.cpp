#include "passes/c3flatten.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <set>
#include <utility>

#include "ir/lower.h"
#include "ir/visit.h"
#include "passes/rewrite.h"

namespace quarn::passes {
namespace {

constexpr const char* kInconsistent = "jerarquía de herencia inconsistente (ciclo C3)";

Error linearizationFailed(const std::string& name, Error cause) {
  return Wrap("C3 linearization falló para " + name + ": ", std::move(cause));
}

// One implementation of a function name: the contract in the linearization
// that declares it (by name and by position) and its function.
struct FnImpl {
  std::string owner;
  size_t pos = 0;
  const ir::Function* fn = nullptr;
};
using ImplLists = std::map<std::string, std::vector<FnImpl>>;

// Appends the members of from that to lacks, by name, recording the names.
template <class T>
void appendMissing(std::vector<T*>& to, const std::vector<T*>& from, std::set<std::string>& seen) {
  for (T* m : from) {
    if (seen.insert(m->Name).second) to.push_back(m);
  }
}

template <class T>
std::set<std::string> namesOf(const std::vector<T*>& list) {
  std::set<std::string> out;
  for (const T* m : list) out.insert(m->Name);
  return out;
}

// Turns calls through super into calls of private copies of the overridden
// implementations. A call super.g() in the implementation owned by the
// contract at position pos of the linearization reaches the first
// implementation of g further up (declarations without a body are passed
// over), which is what Solidity calls.
class SuperRewrite {
 public:
  SuperRewrite(ir::Module& module, const ImplLists& impls) : module_(module), impls_(impls) {}

  ir::StmtList Body(const ir::StmtList& body, size_t pos) {
    Rewriter r{.module = module_, .expr = {}, .stmt = {}, .shadow = {}};
    r.expr = [this, &r, pos](const ir::Expr* e) { return call(r, e, pos); };
    return r.Stmts(body);
  }

  const std::map<std::string, ir::Function*>& Copies() const { return copies_; }

 private:
  const ir::Expr* call(const Rewriter& r, const ir::Expr* e, size_t pos) {
    const auto* c = e->As<ir::CallExpr>();
    if (c == nullptr || c->Callee == nullptr) return nullptr;
    const auto* member = c->Callee->As<ir::MemberExpr>();
    if (member == nullptr || member->Object == nullptr) return nullptr;
    const auto* obj = member->Object->As<ir::IdentExpr>();
    if (obj == nullptr || obj->Name != "super") return nullptr;
    auto list = impls_.find(member->Member);
    if (list == impls_.end()) return nullptr;
    const FnImpl* up = nullptr;
    for (const FnImpl& impl : list->second) {
      // A declaration without a body is no implementation: the call goes on
      // to the next contract that has one.
      if (impl.pos > pos && impl.fn->Implemented) {
        up = &impl;
        break;
      }
    }
    if (up == nullptr) return nullptr;

    std::string name = "super_" + up->owner + "_" + member->Member;
    if (copies_.count(name) == 0) {
      ir::Function* copy = cloneFunc(module_, *up->fn);
      copy->Name = name;
      copy->Visibility = ir::Visibility::Private;
      copies_[name] = copy;
      copy->Body = Body(copy->Body, up->pos);
    }
    ir::CallExpr n = *c;
    n.Callee = module_.New(ir::IdentExpr{.Type = member->Type, .Name = name});
    for (const ir::Expr*& a : n.Args) a = r.Expr(a);
    return module_.New(std::move(n));
  }

  ir::Module& module_;
  const ImplLists& impls_;
  std::map<std::string, ir::Function*> copies_;
};

// Whether evaluating e twice is the same as evaluating it once: no calls
// other than conversions, no increments, deletions or holes.
bool repeatable(const ir::Expr* e) {
  bool ok = true;
  ir::Walk(e, ir::Overloaded{
                  [&](const ir::CallExpr& k) { ok = ok && (k.IsTypeCast || k.IsStructCtor); },
                  [&](const ir::UnaryExpr& k) {
                    ok = ok && k.Op != "++" && k.Op != "--" && k.Op != "delete";
                  },
                  [&](const ir::HoleExpr&) { ok = false; },
                  ir::Ignore<ir::LiteralExpr, ir::IdentExpr, ir::MemberExpr, ir::IndexExpr,
                             ir::BinaryExpr, ir::TernaryExpr, ir::TupleExpr, ir::ArrayLitExpr>{},
              });
  return ok;
}

// The expressions exprs with every reference to one of params replaced by
// the argument at the same position; nothing when an argument that is used
// could not be evaluated a second time without a change in behaviour.
std::optional<ir::ExprList> substituteParams(ir::Module& module,
                                             const std::vector<ir::Param>& params,
                                             const ir::ExprList& values,
                                             const ir::ExprList& exprs) {
  std::set<std::string> used;
  for (const ir::Expr* e : exprs) collectNames(e, used);
  std::map<std::string, const ir::Expr*> by_name;
  for (size_t i = 0; i < params.size() && i < values.size(); ++i) {
    if (params[i].Name.empty() || used.count(params[i].Name) == 0) continue;
    if (values[i] == nullptr || !repeatable(values[i])) return std::nullopt;
    by_name[params[i].Name] = values[i];
  }
  Rewriter r{.module = module,
             .expr = [&](const ir::Expr* e) -> const ir::Expr* {
               const auto* id = e->As<ir::IdentExpr>();
               if (id == nullptr) return nullptr;
               auto it = by_name.find(id->Name);
               return it == by_name.end() ? nullptr : it->second;
             },
             .stmt = {},
             .shadow = {}};
  ir::ExprList out;
  for (const ir::Expr* e : exprs) out.push_back(r.Expr(e));
  return out;
}

// An internal or private function that an imported base brings along but
// nothing in the contract reaches (OpenZeppelin's _msgData, _burn in a token
// that never burns) is left out: it could never run, and whatever it holds
// that has no Gno form would only add holes to the package. The contract's
// other functions, its modifiers and its state initializers are where the
// search starts; a function is reached when its name is used there.
std::vector<ir::Function*> dropUnreached(const ir::Contract& c, std::vector<ir::Function*> fns,
                                         const std::set<const ir::Function*>& droppable) {
  if (droppable.empty()) return fns;
  std::set<std::string> used;
  auto scan = [&](const ir::Function* f) {
    collectNames(f->Body, used);
    for (const ir::ModifierCall& m : f->Modifiers) {
      for (const ir::Expr* a : m.Args) collectNames(a, used);
    }
  };
  for (const ir::ModifierDef* m : c.Modifiers) collectNames(m->Body, used);
  for (const ir::StateVar* v : c.StateVars) collectNames(v->InitialValue, used);
  std::set<const ir::Function*> kept;
  for (const ir::Function* f : fns) {
    if (droppable.count(f) == 0) {
      kept.insert(f);
      scan(f);
    }
  }
  for (bool grew = true; grew;) {
    grew = false;
    for (const ir::Function* f : fns) {
      if (kept.count(f) == 0 && used.count(f->Name) > 0) {
        kept.insert(f);
        scan(f);
        grew = true;
      }
    }
  }
  std::vector<ir::Function*> out;
  for (ir::Function* f : fns) {
    if (kept.count(f) > 0) out.push_back(f);
  }
  return out;
}

}  // namespace

Result<std::vector<ir::Contract*>> c3Merge(std::vector<std::vector<ir::Contract*>> seqs) {
  std::vector<ir::Contract*> result;
  while (true) {
    seqs.erase(std::remove_if(seqs.begin(), seqs.end(), [](const auto& s) { return s.empty(); }),
               seqs.end());
    if (seqs.empty()) return result;
    ir::Contract* candidate = nullptr;
    for (const auto& s : seqs) {
      const std::string& head = s.front()->Name;
      bool in_tail = false;
      for (const auto& other : seqs) {
        for (size_t i = 1; i < other.size() && !in_tail; ++i) in_tail = other[i]->Name == head;
        if (in_tail) break;
      }
      if (!in_tail) {
        candidate = s.front();
        break;
      }
    }
    if (candidate == nullptr) return Error(kInconsistent);
    result.push_back(candidate);
    for (auto& s : seqs) {
      if (s.front()->Name == candidate->Name) s.erase(s.begin());
    }
  }
}

Result<std::vector<ir::Contract*>> linearizeC3(ir::Contract* contract,
                                               const ContractsByName& by_name,
                                               LinearizationMemo& memo) {
  const std::string& name = contract->Name;
  auto self = by_name.find(name);
  const bool memoised = self != by_name.end() && self->second == contract;
  if (memoised) {
    auto it = memo.find(name);
    if (it != memo.end()) {
      // An empty entry is a linearization still in progress: the base names
      // lead back to this contract.
      if (it->second.empty()) return linearizationFailed(name, Error(kInconsistent));
      return it->second;
    }
    memo[name] = {};
  }
  auto fail = [&](Error e) -> Result<std::vector<ir::Contract*>> {
    if (memoised) memo.erase(name);
    return e;
  };

  std::vector<ir::Contract*> bases;
  for (auto it = contract->BaseNames.rbegin(); it != contract->BaseNames.rend(); ++it) {
    auto found = by_name.find(*it);
    if (found != by_name.end()) bases.push_back(found->second);
  }
  std::vector<ir::Contract*> lin{contract};
  if (!bases.empty()) {
    std::vector<std::vector<ir::Contract*>> seqs;
    for (ir::Contract* base : bases) {
      auto l = linearizeC3(base, by_name, memo);
      if (!l.ok()) return fail(std::move(l).take_error());
      seqs.push_back(*l);
    }
    seqs.push_back(bases);
    auto merged = c3Merge(std::move(seqs));
    if (!merged.ok()) return fail(linearizationFailed(name, std::move(merged).take_error()));
    lin.insert(lin.end(), merged->begin(), merged->end());
  }
  if (memoised) memo[name] = lin;
  return lin;
}

ir::Function* cloneFunc(ir::Module& module, const ir::Function& fn) {
  return module.New<ir::Function>(fn);
}

void flattenInto(ir::Module& module, ir::Contract& c, const std::vector<const ir::Contract*>& lin) {
  // 1. Inherited members, the contract's own first, then by linearization.
  std::set<std::string> enums = namesOf(c.Enums), structs = namesOf(c.Structs),
                        events = namesOf(c.Events), errors = namesOf(c.Errors),
                        vars = namesOf(c.StateVars), mods = namesOf(c.Modifiers);
  for (size_t i = 1; i < lin.size(); ++i) {
    const ir::Contract* base = lin[i];
    if (base->UsesReentrancyGuard) c.UsesReentrancyGuard = true;
    appendMissing(c.Enums, base->Enums, enums);
    appendMissing(c.Structs, base->Structs, structs);
    appendMissing(c.Events, base->Events, events);
    appendMissing(c.Errors, base->Errors, errors);
    appendMissing(c.StateVars, base->StateVars, vars);
    appendMissing(c.Modifiers, base->Modifiers, mods);
  }

  // 2. Implementations by function name, most derived first. A public state
  // variable implements the function of its name (its getter overrides an
  // interface or abstract declaration), so such declarations are left out
  // and the getter is synthesized later.
  std::set<std::string> public_vars;
  for (const ir::StateVar* v : c.StateVars) {
    if (v->Visibility == ir::Visibility::Public) public_vars.insert(v->Name);
  }
  // Fallback and receive functions have no name; each is listed under its
  // kind (with a "#" no identifier has), so that neither hides the other.
  ImplLists impls;
  std::vector<std::string> order;
  for (size_t i = 0; i < lin.size(); ++i) {
    for (const ir::Function* f : lin[i]->Functions) {
      if (f->IsInit || public_vars.count(f->Name) > 0) continue;
      const std::string key = f->Name.empty() ? "#" + std::string(ir::KindText(f->Kind)) : f->Name;
      auto& list = impls[key];
      if (list.empty()) order.push_back(key);
      list.push_back(FnImpl{lin[i]->Name, i, f});
    }
  }

  // 3. Base constructors and their arguments.
  std::set<std::string> base_names;
  std::map<std::string, const ir::Function*> base_ctors;
  for (size_t i = 1; i < lin.size(); ++i) {
    base_names.insert(lin[i]->Name);
    for (const ir::Function* f : lin[i]->Functions) {
      if (f->IsInit) base_ctors[lin[i]->Name] = f;
    }
  }
  std::map<std::string, ir::ExprList> args;
  for (const ir::Contract* k : lin) {
    for (const auto& [base, a] : k->BaseCtorArgs) args.emplace(base, a);
  }
  ir::Function* ctor = nullptr;
  for (const ir::Function* f : c.Functions) {
    if (f->IsInit) {
      ctor = cloneFunc(module, *f);
      break;
    }
  }
  if (ctor != nullptr && !ctor->Modifiers.empty()) {
    std::vector<ir::ModifierCall> kept;
    for (const ir::ModifierCall& call : ctor->Modifiers) {
      if (base_names.count(call.Name) > 0) {
        args.emplace(call.Name, call.Args);
      } else {
        kept.push_back(call);
      }
    }
    ctor->Modifiers = std::move(kept);
  }
  // A base's constructor header may pass arguments on to a further base
  // (constructor(string memory n) Named(n, "x")). Those arguments are written
  // in terms of the base constructor's parameters; with the base's own
  // arguments known, they are restated in terms of those, most derived base
  // first, so that a chain of headers resolves.
  for (size_t i = 1; i < lin.size(); ++i) {
    auto found = base_ctors.find(lin[i]->Name);
    if (found == base_ctors.end()) continue;
    const ir::Function* bc = found->second;
    for (const ir::ModifierCall& call : bc->Modifiers) {
      if (base_names.count(call.Name) == 0 || args.count(call.Name) > 0) continue;
      if (bc->Params.empty()) {
        args.emplace(call.Name, call.Args);
        continue;
      }
      auto own = args.find(lin[i]->Name);
      if (own == args.end() || own->second.size() != bc->Params.size()) continue;
      if (auto restated = substituteParams(module, bc->Params, own->second, call.Args)) {
        args.emplace(call.Name, std::move(*restated));
      }
    }
  }

  ir::StmtList prologue;
  for (size_t i = lin.size() - 1; i >= 1; --i) {
    const std::string& base = lin[i]->Name;
    auto found = base_ctors.find(base);
    if (found == base_ctors.end()) continue;
    const ir::Function* bc = found->second;
    if (bc->Params.empty()) {
      prologue.push_back(module.New(ir::BlockStmt{.Stmts = bc->Body}));
      continue;
    }
    auto a = args.find(base);
    if (a != args.end() && a->second.size() == bc->Params.size()) {
      Binding b = bindParams(module, base, bc->Params, a->second, bc->Body, {});
      ir::StmtList block = std::move(b.Decls);
      block.insert(block.end(), b.Code.begin(), b.Code.end());
      prologue.push_back(module.New(ir::BlockStmt{.Stmts = std::move(block)}));
      continue;
    }
    ir::Hole* hole = module.New<ir::Hole>();
    hole->ID = "ctor_" + base;
    hole->Reason = "UNRESOLVED_BASE_CONSTRUCTOR";
    hole->OriginalSolidity = "base constructor " + base + "(...) requires " +
                             std::to_string(bc->Params.size()) + " arg(s)";
    hole->ScopeSummary = "constructor";
    ir::ClaimHoleID(module.HoleIDs, *hole);
    c.Holes.push_back(hole);
    prologue.push_back(module.New(ir::HoleStmt{.Hole = hole}));
  }
  if (!prologue.empty()) {
    if (ctor == nullptr) {
      ctor = module.New<ir::Function>();
      ctor->Kind = ir::FunctionKind::Constructor;
      ctor->IsInit = true;
      ctor->Visibility = ir::Visibility::Public;
    }
    prologue.insert(prologue.end(), ctor->Body.begin(), ctor->Body.end());
    ctor->Body = std::move(prologue);
  }

  // 4. The new function list: constructor, one implementation per name, then
  // the super copies by name.
  SuperRewrite super(module, impls);
  std::vector<ir::Function*> fns;
  std::set<const ir::Function*> unexposed_support;
  if (ctor != nullptr) fns.push_back(ctor);
  for (const std::string& name : order) {
    const FnImpl& first = impls[name].front();
    ir::Function* f = cloneFunc(module, *first.fn);
    f->Body = super.Body(f->Body, first.pos);
    fns.push_back(f);
    const bool unexposed =
        f->Visibility == ir::Visibility::Internal || f->Visibility == ir::Visibility::Private;
    if (lin[first.pos]->Support && unexposed && f->Kind == ir::FunctionKind::Function) {
      unexposed_support.insert(f);
    }
  }
  for (const auto& [name, copy] : super.Copies()) fns.push_back(copy);
  c.Functions = dropUnreached(c, std::move(fns), unexposed_support);
}

Status C3FlattenPass::Run(ir::Module& module) const {
  // A target contract wins over a support contract of the same name: the
  // support contract was lowered as the base of some contract, and the
  // target's own name must keep meaning the target.
  ContractsByName by_name;
  for (bool support : {true, false}) {
    for (ir::Contract* c : module.Contracts) {
      if (c->Support == support) by_name[c->Name] = c;
    }
  }
  LinearizationMemo memo;

  // Every contract is flattened from its bases as they were lowered: a base
  // that was flattened earlier in this run already carries its own bases,
  // and copying those again would run a constructor twice and send a super
  // chain past an implementation.
  std::deque<ir::Contract> originals;
  std::map<const ir::Contract*, const ir::Contract*> original_of;
  for (ir::Contract* c : module.Contracts) {
    originals.push_back(*c);
    original_of[c] = &originals.back();
  }

  for (ir::Contract* c : module.Contracts) {
    // Support contracts are read as bases (as lowered), never emitted.
    if (c->Support || c->Kind != ir::ContractKind::Contract || c->BaseNames.empty()) continue;
    auto lin = linearizeC3(c, by_name, memo);
    if (!lin.ok()) return std::move(lin).take_error();
    if (lin->size() <= 1) continue;
    std::vector<const ir::Contract*> bases{c};
    for (size_t i = 1; i < lin->size(); ++i) bases.push_back(original_of.at((*lin)[i]));
    flattenInto(module, *c, bases);
  }
  return Ok();
}

}  // namespace quarn::passes
