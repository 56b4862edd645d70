// Expression typing at emission time, and access to mappings kept in state.
//
// Every mapping state variable, however deeply nested, is one ordered map of
// the runtime; an access with n keys joins the n keys (as strings) into one
// composite key, and the leaf value is read or written with an accessor
// chosen by the value type.

#include <string>
#include <string_view>

#include "codegen/emit.h"
#include "ir/print.h"
#include "passes/gno_names.h"
#include "support/gotext.h"

namespace quarn::codegen {
namespace {

/// head + a slice of the fixed-size array code + ")", a string expression.
/// Go slices only an addressable array, a variable's: any other value (a
/// digest, a call's result, a conversion, a literal) is copied into a
/// parameter of array_type first.
std::string stringOfSlice(const std::string& head, const std::string& code,
                          const std::string& array_type) {
  constexpr std::string_view kNameChars =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.";
  if (!code.empty() && code.find_first_not_of(kNameChars) == std::string::npos) {
    return head + code + "[:])";
  }
  return "func(b " + array_type + ") string {\nreturn " + head + "b[:])\n}(" + code + ")";
}

bool isIdent(const ir::Expr* e, const char* name) {
  const auto* id = e != nullptr ? e->As<ir::IdentExpr>() : nullptr;
  return id != nullptr && id->Name == name;
}

}  // namespace

std::string typeWord(const std::string& gno) {
  std::string out;
  bool upper = true;
  for (char c : gno) {
    if (c == '[') {
      out += "Arr";
      upper = true;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out.push_back(upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
      upper = false;
    } else {
      upper = true;
    }
  }
  return out;
}

ir::TypeRef emitCtx::resolveExprType(const ir::Expr* e) {
  if (e == nullptr) return ir::NamedType(ir::TypeKind::Unknown, "");
  if (const auto* m = e->As<ir::MemberExpr>()) {
    if (m->Member == "length") return ir::MakeType(ir::TypeKind::Uint, 64);
    // The chain's block height and time are written as uint64 values.
    if (isIdent(m->Object, "block") && (m->Member == "number" || m->Member == "timestamp")) {
      return ir::MakeType(ir::TypeKind::Uint, 64);
    }
  }
  if (const auto* id = e->As<ir::IdentExpr>()) {
    if (auto it = localTypes.find(id->Name); it != localTypes.end()) return it->second;
    if (auto it = stateVars.find(id->Name); it != stateVars.end()) return it->second->Type;
  }
  if (const auto* b = e->As<ir::BinaryExpr>()) {
    const std::string& op = b->Op;
    if (op == "<" || op == ">" || op == "<=" || op == ">=" || op == "==" || op == "!=" ||
        op == "&&" || op == "||") {
      return ir::MakeType(ir::TypeKind::Bool);
    }
    if (op == "+" || op == "-" || op == "*" || op == "/" || op == "%" || op == "**" ||
        op == "&" || op == "|" || op == "^" || op == "<<" || op == ">>") {
      if (b->Type.Kind == ir::TypeKind::IntConst) return b->Type;
      return operandType(*b);
    }
  }
  if (const auto* u = e->As<ir::UnaryExpr>()) {
    if (u->Op == "-" || u->Op == "~" || u->Op == "++" || u->Op == "--") {
      if (u->Type.Kind != ir::TypeKind::IntConst) return resolveExprType(u->Operand);
    }
  }
  if (auto access = unwrapMappingAccess(e, /*with_keys=*/false)) return access->value;
  return e->ExprType();
}

std::optional<emitCtx::MapAccess> emitCtx::unwrapMappingAccess(const ir::Expr* e,
                                                               bool with_keys) {
  std::vector<const ir::Expr*> keys;
  const ir::Expr* cur = e;
  while (cur != nullptr) {
    const auto* ix = cur->As<ir::IndexExpr>();
    if (ix == nullptr) break;
    keys.insert(keys.begin(), ix->Index);
    cur = ix->Base;
  }
  if (keys.empty() || cur == nullptr) return std::nullopt;
  const auto* id = cur->As<ir::IdentExpr>();
  if (id == nullptr) return std::nullopt;
  ir::TypeRef t;
  std::string target;
  if (auto local = localTypes.find(id->Name); local != localTypes.end()) {
    // A mapping parameter or local is the caller's (or the state's) map.
    if (local->second.Kind != ir::TypeKind::Mapping || mapLocals.count(id->Name) == 0) {
      return std::nullopt;
    }
    t = local->second;
    target = localNames.count(id->Name) > 0 ? localNames[id->Name] : id->Name;
  } else {
    auto it = stateVars.find(id->Name);
    if (it == stateVars.end() || it->second->Type.Kind != ir::TypeKind::Mapping) {
      return std::nullopt;
    }
    t = it->second->Type;
    target = it->second->GoName;
  }
  // Check the shape before writing any key, so that a failed match writes
  // nothing (a key may hold a hole, which must be asked for only once).
  for (size_t i = 0; i < keys.size(); ++i) {
    if (t.Kind != ir::TypeKind::Mapping || !t.ValueType) return std::nullopt;
    t = *t.ValueType;
  }
  MapAccess a;
  a.target = std::move(target);
  a.value = t;
  // A value kept in a mapping is storage: reading it into memory copies it.
  a.value.Location = ir::DataLocation::Storage;
  if (with_keys) {
    std::vector<std::string> parts;
    for (const ir::Expr* k : keys) parts.push_back(emitAsString(k));
    a.key = parts.size() == 1 ? parts[0] : rt("KeyJoin") + "(" + support::Join(parts, ", ") + ")";
  }
  return a;
}

std::string emitCtx::mapTargetOf(const ir::Expr* e) {
  const auto* id = e != nullptr ? e->As<ir::IdentExpr>() : nullptr;
  if (id == nullptr) return "";
  if (auto local = localTypes.find(id->Name); local != localTypes.end()) {
    if (local->second.Kind != ir::TypeKind::Mapping || mapLocals.count(id->Name) == 0) return "";
    return localNames.count(id->Name) > 0 ? localNames[id->Name] : id->Name;
  }
  auto it = stateVars.find(id->Name);
  if (it == stateVars.end() || it->second->Type.Kind != ir::TypeKind::Mapping) return "";
  return it->second->GoName;
}

void emitCtx::mapAccessorNames(const ir::TypeRef& v, std::string* getter, std::string* setter) {
  std::string suffix;
  if (v.Kind == ir::TypeKind::Uint) {
    suffix = v.BitSize > 64 ? "U256" : "U" + std::to_string(gnoIntBits(v.BitSize));
  } else if (v.Kind == ir::TypeKind::Int && v.BitSize >= 1 && v.BitSize <= 64) {
    suffix = "I" + std::to_string(gnoIntBits(v.BitSize));
  } else if (v.Kind == ir::TypeKind::Bool) {
    suffix = "Bool";
  } else if (v.Kind == ir::TypeKind::String) {
    suffix = "String";
  }
  *getter = "Get" + suffix;
  *setter = "Set" + suffix;
}

std::string emitCtx::emitAsString(const ir::Expr* e) {
  ir::TypeRef t = resolveExprType(e);
  if (auto c = foldConstant(e); c && t.Kind == ir::TypeKind::IntConst) {
    return support::Quote(c->Decimal());
  }
  return valueText(emitExpr(e), t, false);
}

std::string emitCtx::valueText(const std::string& code, const ir::TypeRef& t, bool for_error) {
  if (for_error && t.Kind == ir::TypeKind::Bytes) {
    if (t.BitSize == 0) return rt("FormatHex") + "(" + code + ")";
    return stringOfSlice(rt("FormatHex") + "(", code, gnoType(t));
  }
  if (for_error && t.Kind == ir::TypeKind::Address) {
    // address(0) is the empty address in Gno, which would print as nothing
    // (`ERC20InvalidReceiver()`): it is written the way a Solidity user
    // writes it, which no real address can be mistaken for.
    return "func(a address) string { if a == \"\" { return \"address(0)\" }; return string(a) }(" +
           code + ")";
  }
  if (t.Kind == ir::TypeKind::Struct) {
    // A struct is written as the tuple of its members, (1, alice), the
    // value evaluated once.
    auto it = structs.find(t.Name);
    if (it == structs.end()) return unsupported("UNSUPPORTED_TYPE", ir::TypeText(t));
    std::vector<std::string> parts;
    for (const ir::Param& f : it->second->Fields) {
      parts.push_back(valueText("v." + f.GoName, f.Type, for_error));
    }
    return "func(v " + it->second->GoName + ") string {\nreturn \"(\" + " +
           support::Join(parts, " + \", \" + ") + " + \")\"\n}(" + code + ")";
  }
  if (t.Kind == ir::TypeKind::String) return code;
  if (t.Kind == ir::TypeKind::Address) return "string(" + code + ")";
  if (t.IsU256() || t.IsWideSigned()) return code + rtMethod("String") + "()";
  if (t.Kind == ir::TypeKind::Int) {
    return rt("FormatI64") + "(int64(" + code + "))";
  }
  if (t.Kind == ir::TypeKind::Bool) return rt("FormatBool") + "(" + code + ")";
  if (t.Kind == ir::TypeKind::Bytes) {
    // The raw bytes: distinct values give distinct keys.
    if (t.BitSize == 0) return "string(" + code + ")";
    return stringOfSlice("string(", code, gnoType(t));
  }
  if (t.Kind == ir::TypeKind::Uint || t.Kind == ir::TypeKind::IntConst ||
      (t.Kind == ir::TypeKind::Enum && enums.count(t.Name))) {
    return rt("FormatU64") + "(uint64(" + code + "))";
  }
  return unsupported("UNSUPPORTED_VALUE_AS_TEXT", ir::TypeText(t));
}

std::string emitCtx::emitMapRead(const MapAccess& a) {
  const ir::TypeRef& v = a.value;
  if (v.Kind == ir::TypeKind::Struct) {
    auto it = structs.find(v.Name);
    if (it == structs.end()) return unsupported("UNSUPPORTED_TYPE", ir::TypeText(v));
    return std::string(passes::kStructGetPrefix) + it->second->GoName + "(" + a.target + ", " +
           a.key + ")";
  }
  if (v.Kind == ir::TypeKind::Mapping) {
    return unsupported("UNSUPPORTED_MAPPING_VALUE", "a mapping read as a value");
  }
  std::string getter, setter;
  mapAccessorNames(v, &getter, &setter);
  if (getter != "Get") return a.target + rtMethod(getter) + "(" + a.key + ")";
  if (!typeSupported(v)) return unsupported("UNSUPPORTED_TYPE", ir::TypeText(v));
  // A value type without a typed getter: a typed reader written once per
  // contract (the zero value for a missing key).
  std::string gt = gnoType(v);
  auto [it, inserted] = genericReaders.emplace(gt, "");
  if (inserted) it->second = std::string(passes::kMapReaderPrefix) + typeWord(gt);
  return it->second + "(" + a.target + ", " + a.key + ")";
}

std::string emitCtx::emitMapWrite(const MapAccess& a, const std::string& value) {
  const ir::TypeRef& v = a.value;
  if (v.Kind == ir::TypeKind::Mapping) {
    return unsupported("UNSUPPORTED_MAPPING_VALUE", "a mapping assigned as a value");
  }
  if (v.Kind == ir::TypeKind::Struct) {
    auto it = structs.find(v.Name);
    if (it == structs.end()) return unsupported("UNSUPPORTED_TYPE", ir::TypeText(v));
    // The helper stores a copy: Solidity copies a memory struct into storage,
    // so later changes of the local must not reach the stored value.
    return std::string(passes::kStructSetPrefix) + it->second->GoName + "(" + a.target + ", " +
           a.key + ", " + value + ")";
  }
  std::string getter, setter;
  mapAccessorNames(v, &getter, &setter);
  return a.target + rtMethod(setter) + "(" + a.key + ", " + value + ")";
}

}  // namespace quarn::codegen
