#include "passes/standards.h"

#include "ir/visit.h"

#include <map>
#include <optional>
#include <set>

#include "support/gotext.h"
#include "support/parse_int.h"

namespace quarn::passes {
namespace {

// The value of a decimal integer text (an optional sign, then digits) when
// it lies within 0 to 18.
std::optional<int64_t> decimalsValue(const std::string& text) {
  auto v = support::ParseInt(text);
  if (!v.ok() || *v < 0 || *v > 18) return std::nullopt;
  return *v;
}

/// Whether the statements read msg.sender anywhere.
bool readsSender(const ir::StmtList& body) {
  bool found = false;
  ir::Walk(
      body,
      ir::Overloaded{
          [&](const ir::MemberExpr& m) {
            const auto* id = m.Object != nullptr ? m.Object->As<ir::IdentExpr>() : nullptr;
            if (id != nullptr && id->Name == "msg" && m.Member == "sender") found = true;
          },
          ir::Ignore<ir::BlockStmt, ir::UncheckedStmt, ir::HoleStmt, ir::ExprStmt, ir::ReturnStmt,
                     ir::WhileStmt, ir::EmitStmt, ir::RevertStmt, ir::VarDeclStmt, ir::AssignStmt,
                     ir::IfStmt, ir::ForStmt, ir::PlaceholderStmt, ir::BreakStmt, ir::ContinueStmt,
                     ir::LiteralExpr, ir::IdentExpr, ir::IndexExpr, ir::BinaryExpr, ir::UnaryExpr,
                     ir::TernaryExpr, ir::TupleExpr, ir::ArrayLitExpr, ir::CallExpr,
                     ir::HoleExpr>{},
      });
  return found;
}

bool isIdentNamed(const ir::Expr* e, std::string_view name) {
  const auto* id = e != nullptr ? e->As<ir::IdentExpr>() : nullptr;
  return id != nullptr && id->Name == name;
}

/// The names of the functions the statements call by name (f(...)).
std::set<std::string> calledNames(const ir::StmtList& body) {
  std::set<std::string> out;
  ir::Walk(body, ir::Overloaded{
                     [&](const ir::CallExpr& k) {
                       if (const auto* id =
                               k.Callee != nullptr ? k.Callee->As<ir::IdentExpr>() : nullptr) {
                         out.insert(id->Name);
                       }
                     },
                     ir::Ignore<ir::BlockStmt, ir::UncheckedStmt, ir::HoleStmt, ir::ExprStmt,
                                ir::ReturnStmt, ir::WhileStmt, ir::EmitStmt, ir::RevertStmt,
                                ir::VarDeclStmt, ir::AssignStmt, ir::IfStmt, ir::ForStmt,
                                ir::PlaceholderStmt, ir::BreakStmt, ir::ContinueStmt,
                                ir::LiteralExpr, ir::IdentExpr, ir::MemberExpr, ir::IndexExpr,
                                ir::BinaryExpr, ir::UnaryExpr, ir::TernaryExpr, ir::TupleExpr,
                                ir::ArrayLitExpr, ir::HoleExpr>{},
                 });
  return out;
}

/// Every name the statements use as an identifier.
std::set<std::string> usedNames(const ir::StmtList& body) {
  std::set<std::string> out;
  ir::Walk(body,
           ir::Overloaded{
               [&](const ir::IdentExpr& k) { out.insert(k.Name); },
               ir::Ignore<ir::BlockStmt, ir::UncheckedStmt, ir::HoleStmt, ir::ExprStmt,
                          ir::ReturnStmt, ir::WhileStmt, ir::EmitStmt, ir::RevertStmt,
                          ir::VarDeclStmt, ir::AssignStmt, ir::IfStmt, ir::ForStmt,
                          ir::PlaceholderStmt, ir::BreakStmt, ir::ContinueStmt, ir::LiteralExpr,
                          ir::MemberExpr, ir::IndexExpr, ir::BinaryExpr, ir::UnaryExpr,
                          ir::TernaryExpr, ir::TupleExpr, ir::ArrayLitExpr, ir::CallExpr,
                          ir::HoleExpr>{},
           });
  return out;
}

/// Whether some function of c assigns the variable name as a whole.
bool assignedAnywhere(const ir::Contract& c, const std::string& name) {
  bool found = false;
  for (const ir::Function* f : c.Functions) {
    ir::Walk(f->Body,
             ir::Overloaded{
                 [&](const ir::AssignStmt& k) { found = found || isIdentNamed(k.LHS, name); },
                 [&](const ir::UnaryExpr& k) {
                   found = found || ((k.Op == "++" || k.Op == "--" || k.Op == "delete") &&
                                     isIdentNamed(k.Operand, name));
                 },
                 ir::Ignore<ir::BlockStmt, ir::UncheckedStmt, ir::HoleStmt, ir::ExprStmt,
                            ir::ReturnStmt, ir::WhileStmt, ir::EmitStmt, ir::RevertStmt,
                            ir::VarDeclStmt, ir::IfStmt, ir::ForStmt, ir::PlaceholderStmt,
                            ir::BreakStmt, ir::ContinueStmt, ir::LiteralExpr, ir::IdentExpr,
                            ir::MemberExpr, ir::IndexExpr, ir::BinaryExpr, ir::TernaryExpr,
                            ir::TupleExpr, ir::ArrayLitExpr, ir::CallExpr, ir::HoleExpr>{},
             });
  }
  return found;
}

/// The value a body that is exactly `return <literal>;` returns, as text.
std::optional<std::string> returnedLiteral(const ir::StmtList& body) {
  if (body.size() != 1 || body[0] == nullptr) return std::nullopt;
  const auto* r = body[0]->As<ir::ReturnStmt>();
  const auto* lit = r != nullptr && r->Value != nullptr ? r->Value->As<ir::LiteralExpr>() : nullptr;
  if (lit == nullptr || lit->Kind != "number") return std::nullopt;
  return lit->Value;
}

/// Whether constructor parameters are the template Init's own: a name, a
/// symbol and an initial supply.
bool initShaped(const std::vector<ir::Param>& params) {
  return params.size() == 3 && params[0].Type.Kind == ir::TypeKind::String &&
         params[1].Type.Kind == ir::TypeKind::String && params[2].Type.Kind == ir::TypeKind::Uint;
}

/// Every contract c inherits from, directly or not, found in the module by
/// name (a base the module does not hold is left out).
std::vector<const ir::Contract*> ancestors(const ir::Module& module, const ir::Contract& c) {
  std::map<std::string, const ir::Contract*> by_name;
  for (const ir::Contract* k : module.Contracts) {
    if (k != &c) by_name.emplace(k->Name, k);
  }
  std::vector<const ir::Contract*> out;
  std::set<std::string> seen;
  std::vector<std::string> todo = c.BaseNames;
  while (!todo.empty()) {
    std::string n = todo.back();
    todo.pop_back();
    if (!seen.insert(n).second) continue;
    auto it = by_name.find(n);
    if (it == by_name.end()) continue;
    out.push_back(it->second);
    for (const std::string& b : it->second->BaseNames) todo.push_back(b);
  }
  return out;
}

/// Why the GRC-20 template would not behave exactly like the token c: one
/// sentence per difference, empty when there is none. The template offers
/// name, symbol, decimals (a constant), totalSupply, balanceOf, allowance,
/// transfer, approve and transferFrom on its own ledger, mint(to, amount)
/// and burn(amount) when the token has them, owner and transferOwnership
/// when it is owned, and an Init that takes name, symbol and supply.
std::vector<std::string> templateDifferences(const ir::Module& module, const ir::Contract& c,
                                             bool ownable, int64_t* decimals) {
  std::vector<std::string> why;
  std::map<std::string, const ir::Function*> fns;
  for (const ir::Function* f : c.Functions) {
    if (!f->Name.empty()) fns.emplace(f->Name, f);
    if (f->IsInit && !f->Params.empty() && !initShaped(f->Params)) {
      std::vector<std::string> names;
      for (const ir::Param& p : f->Params) names.push_back(p.Name);
      why.push_back("the constructor takes " + support::Join(names, ", ") +
                    ", which the template's Init (name, symbol, supply) does not");
    }
  }

  // Every function a caller can reach must be one the template has.
  std::set<std::string> offered = {"name",      "symbol",   "decimals", "totalSupply",
                                   "balanceOf", "allowance", "transfer", "approve",
                                   "transferFrom", "mint",  "burn"};
  if (ownable) {
    offered.insert("owner");
    offered.insert("transferOwnership");
  }
  std::set<std::string> extra;
  for (const ir::Function* f : c.Functions) {
    const bool exposed =
        f->Visibility == ir::Visibility::Public || f->Visibility == ir::Visibility::External;
    if (!exposed || f->IsInit) continue;
    if (f->Kind != ir::FunctionKind::Function || offered.count(f->Name) == 0) {
      extra.insert(f->Name.empty() ? std::string(ir::KindText(f->Kind)) : f->Name);
    }
  }
  for (const ir::StateVar* v : c.StateVars) {
    if (v->Visibility == ir::Visibility::Public && offered.count(v->Name) == 0) {
      extra.insert(v->Name);
    }
  }
  for (const std::string& n : extra) {
    why.push_back("public function " + n + " has no counterpart in the template");
  }
  if (auto m = fns.find("mint"); m != fns.end() && m->second->Params.size() != 2) {
    why.push_back("mint does not take (to, amount)");
  }
  if (auto b = fns.find("burn"); b != fns.end() && b->second->Params.size() != 1) {
    why.push_back("burn does not take (amount)");
  }

  // A hook or a ledger function the token (or a base between it and the
  // ledger) overrides changes what every transfer does.
  static const std::set<std::string> kLedger = {
      "_update",  "_beforeTokenTransfer", "_afterTokenTransfer", "_transfer", "_mint",
      "_burn",    "_approve",             "_spendAllowance",     "transfer",  "transferFrom",
      "approve",  "balanceOf",            "allowance",           "totalSupply"};
  std::vector<const ir::Contract*> bases = ancestors(module, c);
  for (const ir::Function* f : c.Functions) {
    if (kLedger.count(f->Name) == 0 || !f->IsOverride) continue;
    for (const ir::Contract* b : bases) {
      bool replaced = false;
      for (const ir::Function* g : b->Functions) {
        replaced = replaced || (g->Name == f->Name && g->Implemented && !g->Body.empty() &&
                                g->Body != f->Body);
      }
      if (replaced) {
        why.push_back(f->Name + " is overridden (" + b->Name + " has its own)");
        break;
      }
    }
  }

  // decimals: a constant the template can be given, or none at all.
  *decimals = 6;
  std::optional<std::string> text;
  bool declared = false;
  for (const ir::StateVar* v : c.StateVars) {
    if (v->Name != "decimals") continue;
    declared = true;
    const auto* lit = v->InitialValue != nullptr ? v->InitialValue->As<ir::LiteralExpr>() : nullptr;
    if (lit != nullptr && (v->Constant || !assignedAnywhere(c, "decimals"))) {
      text = lit->Value;
    }
  }
  if (!declared) {
    if (auto f = fns.find("decimals"); f != fns.end()) {
      declared = true;
      text = returnedLiteral(f->second->Body);
    }
  }
  if (declared) {
    std::optional<int64_t> v = text ? decimalsValue(*text) : std::nullopt;
    if (!v || *v == 0) {
      why.push_back("decimals is not a constant from 1 to 18 the template can carry");
    } else {
      *decimals = *v;
    }
  }

  // The state a transfer reads: the template keeps balances, allowances and
  // the total supply, nothing else.
  std::set<std::string> path;
  std::vector<std::string> todo = {"transfer", "transferFrom", "approve"};
  while (!todo.empty()) {
    std::string n = todo.back();
    todo.pop_back();
    auto f = fns.find(n);
    if (f == fns.end() || !path.insert(n).second) continue;
    for (const std::string& called : calledNames(f->second->Body)) todo.push_back(called);
  }
  std::string supply_var = "totalSupply";
  if (auto ts = fns.find("totalSupply"); ts != fns.end() && ts->second->Body.size() == 1) {
    const auto* r = ts->second->Body[0]->As<ir::ReturnStmt>();
    if (r != nullptr && r->Value != nullptr) {
      if (const auto* id = r->Value->As<ir::IdentExpr>()) supply_var = id->Name;
    }
  }
  std::set<std::string> read_extra;
  for (const std::string& n : path) {
    for (const std::string& used : usedNames(fns[n]->Body)) {
      for (const ir::StateVar* v : c.StateVars) {
        if (v->Name != used) continue;
        const bool ledger = v->Type.Kind == ir::TypeKind::Mapping && !v->Constant;
        if (!ledger && v->Name != supply_var) read_extra.insert(v->Name);
      }
    }
  }
  for (const std::string& v : read_extra) {
    why.push_back("a transfer reads " + v + ", which the template does not keep");
  }
  return why;
}

void detect(const ir::Module& module, ir::Contract& c) {
  std::set<std::string> names;
  for (const ir::Function* f : c.Functions) {
    if (!f->Name.empty()) names.insert(f->Name);
  }
  std::map<std::string, const ir::StateVar*> vars;
  for (const ir::StateVar* v : c.StateVars) {
    if (v->Visibility == ir::Visibility::Public) names.insert(v->Name);
    vars[v->Name] = v;
  }

  bool erc20 = true;
  for (const char* n : {"transfer", "approve", "transferFrom", "balanceOf", "totalSupply"}) {
    erc20 = erc20 && names.count(n) > 0;
  }
  if (erc20 && !c.Holes.empty()) {
    c.IdiomaticFallback = "it holds holes";
  } else if (erc20) {
    c.IdiomaticGRC20 = true;
    c.HasMint = names.count("mint") > 0;
    c.HasBurn = names.count("burn") > 0;
    c.DecimalsDefault = 6;
  }

  bool ownable = false;
  for (const std::string& b : c.BaseNames) ownable = ownable || b == "Ownable";
  if (!ownable && vars.count("owner") > 0) {
    for (const ir::ModifierDef* m : c.Modifiers) {
      ownable = ownable || m->Name == "onlyOwner" || m->Name == "require_owner";
    }
  }
  if (ownable) c.IdiomaticOwnable = true;

  // The GRC-20 realm checks Mint's caller only through ownership. A mint the
  // Solidity guards some other way (a minter role, a modifier, a check of
  // msg.sender) would lose its guard there, so such a token keeps the
  // ordinary translation, which carries the guard over.
  std::vector<std::string> why;
  if (c.IdiomaticGRC20 && c.HasMint && !ownable) {
    for (const ir::Function* f : c.Functions) {
      if (f->Name == "mint" && (!f->Modifiers.empty() || readsSender(f->Body))) {
        why.push_back("mint is guarded by something other than ownership");
      }
    }
  }
  // An owned token's template Mint lets the owner alone mint: the Solidity
  // mint must say exactly that.
  if (c.IdiomaticGRC20 && c.HasMint && ownable) {
    for (const ir::Function* f : c.Functions) {
      if (f->Name == "mint" && (f->Modifiers.size() != 1 || f->Modifiers[0].Name != "onlyOwner")) {
        why.push_back("mint is not guarded by onlyOwner alone, as the template's Mint is");
      }
    }
  }
  // The template replaces the token only where it does exactly what the
  // token does; otherwise the ordinary translation keeps the token's own
  // logic, and the summary says why.
  if (c.IdiomaticGRC20) {
    int64_t decimals = 6;
    for (std::string& w : templateDifferences(module, c, ownable, &decimals)) {
      why.push_back(std::move(w));
    }
    c.DecimalsDefault = decimals;
  }
  if (!why.empty()) {
    c.IdiomaticGRC20 = false;
    c.IdiomaticFallback = support::Join(why, "; ");
  }
}

}  // namespace

Status StandardsPass::Run(ir::Module& module) const {
  for (ir::Contract* c : module.Contracts) {
    if (c->Kind == ir::ContractKind::Contract && !c->Abstract && !c->Support) detect(module, *c);
  }
  return Ok();
}

}  // namespace quarn::passes
