// Gno types, zero values and identifiers of IR types and Solidity names.

#include <string>

#include "codegen/emit.h"
#include "support/gotext.h"

namespace quarn::codegen {
namespace {

/// Upper- or lower-cases the first character of s. Solidity identifiers are
/// ASCII, so the simple case mapping of ASCII letters is all there is to do.
std::string withFirst(std::string_view s, bool upper) {
  std::string out(s);
  if (!out.empty()) {
    char& c = out[0];
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string camel(std::string_view name, bool exported, const char* empty) {
  size_t i = 0;
  while (i < name.size() && name[i] == '_') ++i;
  std::string out;
  bool first = true;
  for (const std::string& piece : support::Split(name.substr(i), "_")) {
    if (piece.empty()) continue;
    out += withFirst(piece, first ? exported : true);
    first = false;
  }
  return out.empty() ? std::string(empty) : out;
}

}  // namespace

std::string exportCamel(std::string_view name) { return camel(name, true, "Exported"); }
std::string unexportCamel(std::string_view name) { return camel(name, false, "v"); }

ir::TypeRef innermostMapValue(const ir::TypeRef& t) {
  ir::TypeRef cur = t;
  while (cur.Kind == "mapping" && cur.ValueType) cur = *cur.ValueType;
  return cur;
}

std::string emitCtx::gnoType(const ir::TypeRef& t) const {
  const std::string& k = t.Kind;
  if (k == "bool" || k == "string" || k == "address") return k;
  if (k == "bytes") return t.BitSize > 0 ? "[" + std::to_string(t.BitSize) + "]byte" : "[]byte";
  if (k == "uint") {
    if (t.BitSize > 64) return rtPrefix + "U256";
    if (t.BitSize <= 8) return "uint8";
    if (t.BitSize <= 16) return "uint16";
    if (t.BitSize <= 32) return "uint32";
    return "uint64";
  }
  if (k == "int") {
    if (t.BitSize > 64) return "any /* UNSUPPORTED_WIDE_SIGNED_INT */";
    if (t.BitSize <= 8) return "int8";
    if (t.BitSize <= 16) return "int16";
    if (t.BitSize <= 32) return "int32";
    return "int64";
  }
  if (k == "array" && t.ElemType) return "[]" + gnoType(*t.ElemType);
  if (k == "mapping") return "*" + rtPrefix + "OrderedMap";
  // A struct or enum the contract does not declare (a library's, or a
  // user-defined value type) has no Gno declaration to name: it is held as
  // "any", and every operation on it becomes a hole.
  if (k == "enum") {
    auto it = enums.find(t.Name);
    return it != enums.end() ? it->second->GoName : "any";
  }
  if (k == "struct") {
    auto it = structs.find(t.Name);
    return it != structs.end() ? it->second->GoName : "any";
  }
  if (k == "contract" && t.Name == "IERC20") return rtPrefix + "ERC20Token";
  return "any";
}

bool emitCtx::typeSupported(const ir::TypeRef& t) const {
  const std::string& k = t.Kind;
  if (k == "bool" || k == "string" || k == "address" || k == "bytes") return true;
  if (k == "uint") return t.BitSize >= 1;
  if (k == "int") return t.BitSize >= 1 && t.BitSize <= 64;
  if (k == "array") return t.ElemType && typeSupported(*t.ElemType);
  if (k == "mapping") return true;
  if (k == "enum") return enums.count(t.Name) > 0;
  if (k == "struct") return structs.count(t.Name) > 0;
  if (k == "contract") return t.Name == "IERC20";
  return false;
}

std::string emitCtx::zeroValue(const ir::TypeRef& t) const {
  const std::string& k = t.Kind;
  if (k == "bool") return "false";
  if (k == "string") return "\"\"";
  if (k == "address") return "address(\"\")";
  if (k == "uint" && t.BitSize > 64) return rtPrefix + "U256{}";
  if (k == "uint" || k == "int" || k == "int_const") {
    return t.BitSize > 64 ? "nil" : gnoType(t) + "(0)";
  }
  if (k == "enum") return gnoType(t) + "(0)";
  if (k == "bytes" && t.BitSize > 0) return gnoType(t) + "{}";
  if (k == "struct" && structs.count(t.Name) > 0) return gnoType(t) + "{}";
  return "nil";
}

}  // namespace quarn::codegen
