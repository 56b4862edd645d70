// Copies between data locations. Solidity copies a value when it moves
// between storage and memory (and from one storage place to another), and
// shares it within memory and through storage pointers. Gno shares whatever a
// slice holds and copies everything else, so the writers make the copies
// Solidity makes with deep-copy helpers, and write storage pointers (locals
// and parameters declared `storage`) as Gno pointers.

#include <set>
#include <string>

#include "codegen/emit.h"
#include "ir/print.h"
#include "ir/visit.h"
#include "passes/gno_names.h"

namespace quarn::codegen {
namespace {

bool isDynamicBytes(const ir::TypeRef& t) {
  return t.Kind == ir::TypeKind::Bytes && t.BitSize == 0;
}

/// Whether e makes a new value that nothing else holds: `new T[](n)`, a
/// struct constructor or an inline array. Storing it needs no copy.
bool isFreshValue(const ir::Expr* e) {
  if (e->As<ir::ArrayLitExpr>() != nullptr) return true;
  const auto* call = e->As<ir::CallExpr>();
  if (call == nullptr) return false;
  if (call->IsStructCtor) return true;
  const auto* id = call->Callee != nullptr ? call->Callee->As<ir::IdentExpr>() : nullptr;
  return id != nullptr && id->Name == "new";
}

/// A struct or a fixed-size array: values in Gno, references in Solidity's
/// memory.
bool isGnoValueAggregate(const ir::TypeRef& t) {
  return t.Kind == ir::TypeKind::Struct || (t.Kind == ir::TypeKind::Array && t.ArrayLen > 0);
}

}  // namespace

std::string rootName(const ir::Expr* e) {
  while (e != nullptr) {
    if (const auto* id = e->As<ir::IdentExpr>()) return id->Name;
    if (const auto* ix = e->As<ir::IndexExpr>()) {
      e = ix->Base;
    } else if (const auto* m = e->As<ir::MemberExpr>()) {
      e = m->Object;
    } else {
      return "";
    }
  }
  return "";
}

std::set<std::string> writtenRoots(const ir::StmtList& body) {
  std::set<std::string> out;
  auto place = [&](const ir::Expr* e) {
    if (const auto* t = e != nullptr ? e->As<ir::TupleExpr>() : nullptr) {
      for (const ir::Expr* c : t->Components) out.insert(rootName(c));
    } else {
      out.insert(rootName(e));
    }
  };
  ir::Walk(body, ir::Overloaded{
                     [&](const ir::AssignStmt& k) { place(k.LHS); },
                     [&](const ir::UnaryExpr& k) {
                       if (k.Op == "++" || k.Op == "--" || k.Op == "delete") place(k.Operand);
                     },
                     [&](const ir::CallExpr& k) {
                       const auto* m =
                           k.Callee != nullptr ? k.Callee->As<ir::MemberExpr>() : nullptr;
                       if (m != nullptr && (m->Member == "push" || m->Member == "pop")) {
                         place(m->Object);
                       }
                     },
                     ir::Ignore<ir::BlockStmt, ir::UncheckedStmt, ir::HoleStmt, ir::ExprStmt,
                                ir::ReturnStmt, ir::WhileStmt, ir::EmitStmt, ir::RevertStmt,
                                ir::VarDeclStmt, ir::IfStmt, ir::ForStmt, ir::PlaceholderStmt,
                                ir::BreakStmt, ir::ContinueStmt, ir::LiteralExpr, ir::IdentExpr,
                                ir::MemberExpr, ir::IndexExpr, ir::BinaryExpr, ir::TernaryExpr,
                                ir::TupleExpr, ir::ArrayLitExpr, ir::HoleExpr>{},
                 });
  out.erase("");
  return out;
}

bool emitCtx::losesMemoryAlias(const ir::Expr* e, const ir::TypeRef& target,
                               const std::string& target_root, bool target_written) {
  if (e == nullptr || target.Location != ir::DataLocation::Memory ||
      !isGnoValueAggregate(target) || resolveExprType(e).Location != ir::DataLocation::Memory) {
    return false;
  }
  const std::string root = rootName(e);
  if (root.empty() || localNames.count(root) == 0) return false;
  return target_written || written.count(root) > 0 ||
         (!target_root.empty() && written.count(target_root) > 0);
}

bool emitCtx::writesParam(const ir::Function& f, size_t i) {
  auto it = paramWrites.find(&f);
  if (it == paramWrites.end()) it = paramWrites.emplace(&f, writtenRoots(f.Body)).first;
  return i < f.Params.size() && it->second.count(f.Params[i].Name) > 0;
}

bool emitCtx::sharesOnAssign(const ir::TypeRef& t) const {
  // A struct that holds itself does so through a dynamic array, which
  // already answers yes; a struct met again on the way adds nothing.
  std::set<std::string> seen;
  auto shares = [&](auto&& self, const ir::TypeRef& u) -> bool {
    if (isDynamicBytes(u)) return true;
    if (u.Kind == ir::TypeKind::Array) {
      return u.ArrayLen == 0 || (u.ElemType != nullptr && self(self, *u.ElemType));
    }
    if (u.Kind != ir::TypeKind::Struct) return false;
    auto it = structs.find(u.Name);
    if (it == structs.end() || !seen.insert(u.Name).second) return false;
    for (const ir::Param& f : it->second->Fields) {
      if (typeSupported(f.Type) && self(self, f.Type)) return true;
    }
    return false;
  };
  return shares(shares, t);
}

bool emitCtx::isReferenceKind(const ir::TypeRef& t) {
  return t.Kind == ir::TypeKind::Array || t.Kind == ir::TypeKind::Struct || isDynamicBytes(t);
}

bool emitCtx::isStoragePointer(const ir::TypeRef& t) {
  return t.Location == ir::DataLocation::StoragePointer && isReferenceKind(t);
}

std::string emitCtx::copiedFor(const ir::Expr* e, const ir::TypeRef& target, std::string text) {
  if (e == nullptr || !typeSupported(target) || !sharesOnAssign(target)) return text;
  const ir::DataLocation from = resolveExprType(e).Location;
  bool copy = false;
  switch (target.Location) {
    case ir::DataLocation::Storage:
      copy = !isFreshValue(e);
      break;
    case ir::DataLocation::Memory:
      copy = from == ir::DataLocation::Storage || from == ir::DataLocation::StoragePointer ||
             from == ir::DataLocation::Calldata;
      break;
    case ir::DataLocation::StoragePointer:
    case ir::DataLocation::Calldata:
    case ir::DataLocation::None:
      break;
  }
  if (!copy) return text;
  return copyHelper(target) + "(" + text + ")";
}

std::string emitCtx::copyHelper(const ir::TypeRef& t) {
  const std::string gt = gnoType(t);
  if (auto it = copyHelpers.find(gt); it != copyHelpers.end()) return it->second.name;
  // Two Gno types can give one word ("Order_2" and "Order2"): the later one
  // is numbered.
  std::string name = std::string(passes::kCopyPrefix) + typeWord(gt);
  for (int n = 2;; ++n) {
    bool taken = false;
    for (const auto& [type, h] : copyHelpers) taken = taken || h.name == name;
    if (!taken) break;
    name = std::string(passes::kCopyPrefix) + typeWord(gt) + "_" + std::to_string(n);
  }
  // Claimed before the members are looked at, so that a struct reached again
  // through its own array calls this helper instead of making another.
  copyHelpers[gt].name = name;
  std::string body;
  if (isDynamicBytes(t)) {
    body = "\treturn append([]byte(nil), v...)\n";
  } else if (t.Kind == ir::TypeKind::Array && t.ElemType != nullptr) {
    const ir::TypeRef& elem = *t.ElemType;
    const bool deep = sharesOnAssign(elem);
    if (t.ArrayLen == 0 && !deep) {
      body = "\treturn append(" + gt + "(nil), v...)\n";
    } else if (t.ArrayLen == 0) {
      body = "\tif v == nil {\n\t\treturn nil\n\t}\n\tout := make(" + gt +
             ", len(v))\n\tfor i := range v {\n\t\tout[i] = " + copyHelper(elem) +
             "(v[i])\n\t}\n\treturn out\n";
    } else {
      // v is already a copy of the array; its elements still share.
      body = "\tfor i := range v {\n\t\tv[i] = " + copyHelper(elem) + "(v[i])\n\t}\n\treturn v\n";
    }
  } else if (t.Kind == ir::TypeKind::Struct) {
    if (auto it = structs.find(t.Name); it != structs.end()) {
      for (const ir::Param& f : it->second->Fields) {
        if (!typeSupported(f.Type) || !sharesOnAssign(f.Type)) continue;
        body += "\tv." + f.GoName + " = " + copyHelper(f.Type) + "(v." + f.GoName + ")\n";
      }
    }
    body += "\treturn v\n";
  } else {
    body = "\treturn v\n";
  }
  copyHelpers[gt].text = "func " + name + "(v " + gt + ") " + gt + " {\n" + body + "}\n\n";
  return name;
}

std::string emitCtx::storagePointerTo(const ir::Expr* e, const ir::TypeRef& t) {
  if (const auto* id = e != nullptr ? e->As<ir::IdentExpr>() : nullptr;
      id != nullptr && (structRefLocals.count(id->Name) || arrayRefLocals.count(id->Name))) {
    return localNames[id->Name];
  }
  if (auto a = unwrapMappingAccess(e)) {
    if (t.Kind == ir::TypeKind::Struct && structs.count(a->value.Name) > 0) {
      const std::string& G = structs[a->value.Name]->GoName;
      // A view cannot write through the reference, and must not add an
      // entry to the mapping by reading a key that has none: it reads a copy
      // (the zero struct for a missing key).
      if (fn != nullptr && fn->ViewOrPure) {
        return "func() *" + G + " {\nv := " + std::string(passes::kStructGetPrefix) + G + "(" +
               a->target + ", " + a->key + ")\nreturn &v\n}()";
      }
      return std::string(passes::kStructGetOrInitPrefix) + G + "(" + a->target + ", " + a->key +
             ")";
    }
    return unsupported("UNSUPPORTED_STORAGE_REF", "storage reference into a mapping");
  }
  if (!isAssignable(e)) {
    return unsupported("UNSUPPORTED_STORAGE_REF", "storage reference to " + ir::TypeText(t));
  }
  bool saved = lvalue;
  lvalue = true;
  std::string text = "&" + emitExpr(e);
  lvalue = saved;
  return text;
}

}  // namespace quarn::codegen
