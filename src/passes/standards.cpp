#include "passes/standards.h"

#include "ir/visit.h"

#include <map>
#include <optional>
#include <set>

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

void detect(ir::Contract& c) {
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
  if (erc20 && c.Holes.empty()) {
    c.IdiomaticGRC20 = true;
    c.HasMint = names.count("mint") > 0;
    c.HasBurn = names.count("burn") > 0;
    c.DecimalsDefault = 6;
    auto d = vars.find("decimals");
    if (d != vars.end() && d->second->InitialValue != nullptr) {
      if (const auto* lit = d->second->InitialValue->As<ir::LiteralExpr>()) {
        if (auto v = decimalsValue(lit->Value)) c.DecimalsDefault = *v;
      }
    }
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
  if (c.IdiomaticGRC20 && c.HasMint && !ownable) {
    for (const ir::Function* f : c.Functions) {
      if (f->Name == "mint" && (!f->Modifiers.empty() || readsSender(f->Body))) {
        c.IdiomaticGRC20 = false;
      }
    }
  }
}

}  // namespace

Status StandardsPass::Run(ir::Module& module) const {
  for (ir::Contract* c : module.Contracts) {
    if (c->Kind == ir::ContractKind::Contract && !c->Abstract && !c->Support) detect(*c);
  }
  return Ok();
}

}  // namespace quarn::passes
