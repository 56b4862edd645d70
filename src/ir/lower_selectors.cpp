// Selectors and interface ids are fixed by the declarations they name, and
// the compiler writes each function's, error's and event's selector into its
// AST: quarn takes them from there, so they are the EVM's exact values and
// cost nothing when the code runs.

#include <cstdint>
#include <cstdio>
#include <string>

#include "frontend/ast.h"
#include "ir/lower.h"

namespace quarn::ir {

using frontend::Node;
using frontend::NodeKind;

namespace {

// The selector the compiler wrote on a declaration ("" for none): functions
// and public state variables (their getters) have a 4-byte one, errors a
// 4-byte one, events their 32-byte topic.
std::string selectorOf(const Node* d) {
  switch (d->Type()) {
    case NodeKind::FunctionDefinition:
    case NodeKind::VariableDeclaration:
      return std::string(d->FunctionSelector());
    case NodeKind::ErrorDefinition:
      return std::string(d->ErrorSelector());
    case NodeKind::EventDefinition:
      return std::string(d->EventSelector());
    default:
      return "";
  }
}

bool isHex(const std::string& s, size_t digits) {
  if (s.size() != digits) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// The interface id of the interface def: the exclusive or of the selectors
// of the functions it declares itself (inherited ones do not count); "" when
// def is no interface or a selector is missing.
std::string interfaceIdOf(const Node* def) {
  if (def->Type() != NodeKind::ContractDefinition || def->ContractKind() != "interface") return "";
  uint32_t id = 0;
  for (const Node* m : def->Nodes()) {
    if (m == nullptr || m->Type() != NodeKind::FunctionDefinition) continue;
    const std::string sel(m->FunctionSelector());
    if (!isHex(sel, 8)) return "";
    id ^= static_cast<uint32_t>(std::stoul(sel, nullptr, 16));
  }
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", id);
  return buf;
}

}  // namespace

const Expr* lowerSelector(const LowerCtx& ctx, const Node* n, const TypeRef& t) {
  if (ctx.Link == nullptr || n == nullptr || n->Expression() == nullptr) return nullptr;
  const Node* of = n->Expression();
  std::string hex;
  if (n->MemberName() == "interfaceId") {
    // type(I): a call of the built-in "type" with the interface's name.
    const Node* callee = of->Type() == NodeKind::FunctionCall ? of->Expression() : nullptr;
    if (callee == nullptr || callee->Type() != NodeKind::Identifier || callee->Name() != "type" ||
        of->Arguments().size() != 1) {
      return nullptr;
    }
    const Node* def = ctx.Link->DeclarationOf(of->Arguments()[0]);
    if (def != nullptr) hex = interfaceIdOf(def);
  } else if (n->MemberName() == "selector") {
    const Node* def = ctx.Link->DeclarationOf(of);
    if (def != nullptr) hex = selectorOf(def);
    if (!isHex(hex, static_cast<size_t>(t.BitSize) * 2)) hex.clear();
  }
  // The value is written as the bytesN literal of its width (BitSize holds a
  // fixed bytes type's byte count).
  if (hex.empty() || t.Kind != TypeKind::Bytes || t.BitSize * 2 != static_cast<int64_t>(hex.size())) {
    return nullptr;
  }
  return ctx.Mod->New(LiteralExpr{.Type = t, .Kind = "number", .Value = "0x" + hex});
}

}  // namespace quarn::ir
