// Gno types and zero values of IR types.

#include <string>

#include "codegen/emit.h"
#include "support/gotext.h"

namespace quarn::codegen {

ir::TypeRef innermostMapValue(const ir::TypeRef& t) {
  ir::TypeRef cur = t;
  while (cur.Kind == ir::TypeKind::Mapping && cur.ValueType) cur = *cur.ValueType;
  return cur;
}

int64_t gnoIntBits(int64_t bits) {
  if (bits <= 8) return 8;
  if (bits <= 16) return 16;
  if (bits <= 32) return 32;
  return 64;
}

namespace {

/// Gno allocates a fixed-size array whole, when it is declared; a state
/// array larger than this many elements (nested arrays multiplied out) could
/// not even load (Gno refuses a type larger than the address space), so it
/// has no Gno form.
constexpr int64_t kMaxFixedArrayElements = int64_t{1} << 16;

/// Whether the fixed-size array t (and the fixed arrays inside it) holds
/// more than kMaxFixedArrayElements elements.
bool fixedArrayTooLarge(const ir::TypeRef& t) {
  int64_t total = 1;
  for (const ir::TypeRef* cur = &t; cur->Kind == ir::TypeKind::Array && cur->ElemType;
       cur = cur->ElemType.get()) {
    if (cur->ArrayLen == 0) break;
    if (cur->ArrayLen > kMaxFixedArrayElements || total > kMaxFixedArrayElements / cur->ArrayLen) {
      return true;
    }
    total *= cur->ArrayLen;
  }
  return false;
}

}  // namespace

std::string emitCtx::gnoType(const ir::TypeRef& t) const {
  using K = ir::TypeKind;
  switch (t.Kind) {
    case K::Bool:
    case K::String:
    case K::Address:
      return std::string(ir::KindText(t.Kind));
    case K::Bytes:
      return t.BitSize > 0 ? "[" + std::to_string(t.BitSize) + "]byte" : "[]byte";
    case K::Uint:
      if (t.BitSize > 64) return rt("U256");
      return "uint" + std::to_string(gnoIntBits(t.BitSize));
    case K::Int:
      if (t.BitSize > 64) return rt("I256");
      return "int" + std::to_string(gnoIntBits(t.BitSize));
    case K::Array:
      // A fixed-size array is a Gno array: it starts with its N zero
      // elements and is copied on assignment, as in Solidity.
      if (!t.ElemType || fixedArrayTooLarge(t)) return "any";
      if (t.ArrayLen > 0) return "[" + std::to_string(t.ArrayLen) + "]" + gnoType(*t.ElemType);
      return "[]" + gnoType(*t.ElemType);
    case K::Mapping:
      return "*" + rt("OrderedMap");
    // A struct or enum the contract does not declare (a library's, or a
    // user-defined value type) has no Gno declaration to name: it is held as
    // "any", and every operation on it becomes a hole.
    case K::Enum: {
      auto it = enums.find(t.Name);
      return it != enums.end() ? it->second->GoName : "any";
    }
    case K::Struct: {
      auto it = structs.find(t.Name);
      return it != structs.end() ? it->second->GoName : "any";
    }
    case K::Contract:
      // A token is kept as its address and looked up at each call.
      return isTokenType(t) ? "address" : "any";
    case K::Zero:
    case K::IntConst:
    case K::Unknown:
      return "any";
  }
  return "any";
}

bool emitCtx::typeSupported(const ir::TypeRef& t) const {
  using K = ir::TypeKind;
  switch (t.Kind) {
    case K::Bool:
    case K::String:
    case K::Address:
    case K::Bytes:
    case K::Mapping:
      return true;
    case K::Uint:
      return t.BitSize >= 1;
    case K::Int:
      return t.BitSize >= 1;
    case K::Array:
      return t.ElemType && !fixedArrayTooLarge(t) && typeSupported(*t.ElemType);
    case K::Enum:
      return enums.count(t.Name) > 0;
    case K::Struct:
      return structs.count(t.Name) > 0;
    case K::Contract:
      return isTokenType(t);
    case K::Zero:
    case K::IntConst:
    case K::Unknown:
      return false;
  }
  return false;
}

std::string emitCtx::zeroValue(const ir::TypeRef& t) const {
  using K = ir::TypeKind;
  switch (t.Kind) {
    case K::Bool:
      return "false";
    case K::String:
      return "\"\"";
    case K::Address:
      return "address(\"\")";
    case K::Uint:
      return t.BitSize > 64 ? rt("U256Zero") + "()" : gnoType(t) + "(0)";
    case K::Int:
      return t.BitSize > 64 ? rt("I256Zero") + "()" : gnoType(t) + "(0)";
    case K::Enum:
      return enums.count(t.Name) > 0 ? gnoType(t) + "(0)" : "nil";
    case K::Bytes:
      return t.BitSize > 0 ? gnoType(t) + "{}" : "nil";
    case K::Struct:
      return structs.count(t.Name) > 0 ? gnoType(t) + "{}" : "nil";
    case K::Array:
      return t.ArrayLen > 0 && typeSupported(t) ? gnoType(t) + "{}" : "nil";
    case K::Zero:
    case K::IntConst:
    case K::Unknown:
    case K::Contract:
      return isTokenType(t) ? "address(\"\")" : "nil";
    case K::Mapping:
      return "nil";
  }
  return "nil";
}

}  // namespace quarn::codegen
