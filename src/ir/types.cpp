#include "ir/types.h"

#include <algorithm>
#include <string>
#include <vector>

#include "support/gotext.h"
#include "support/parse_int.h"

namespace quarn::ir {
namespace {

using support::HasPrefix;
using support::TrimSpace;

// Arrays and mappings nest at most this deep in one type; deeper ones become
// unknown types. No contract comes near it, while a type text of 100000
// "[]" once overflowed the stack and a thousand made a conversion take
// seconds (every later stage walks types recursively).
constexpr int kMaxTypeNesting = 32;

thread_local TypeDecls* current_decls = nullptr;

constexpr std::string_view kStructIdPrefix = "t_struct$_";
constexpr std::string_view kEnumIdPrefix = "t_enum$_";
constexpr std::string_view kValueTypeIdPrefix = "t_userDefinedValueType$_";

/// The decimal integer s (an optional sign, then digits, fitting 64 bits),
/// or 0 for any other text.
int64_t atoiOrZero(std::string_view s) {
  auto v = support::ParseInt(s);
  return v.ok() ? *v : 0;
}

/// strings.Fields: the runs of non-white-space text.
std::vector<std::string_view> fields(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  while (i < s.size()) {
    while (i < s.size() && space(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !space(s[i])) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

/// The second white-space-separated field of s, or "".
std::string secondField(std::string_view s) {
  auto f = fields(s);
  return f.size() >= 2 ? std::string(f[1]) : std::string();
}

/// How many mapping and array levels a type-name subtree has.
int nesting(const frontend::Node* n) {
  if (n == nullptr) return 0;
  switch (n->Type()) {
    case frontend::NodeKind::Mapping:
      return 1 + std::max(nesting(n->KeyType()), nesting(n->ValueType()));
    case frontend::NodeKind::ArrayTypeName:
      return 1 + nesting(n->BaseType());
    default:
      return 0;
  }
}

}  // namespace

TypeDeclScope::TypeDeclScope(TypeDecls* decls) : saved_(current_decls) { current_decls = decls; }
TypeDeclScope::~TypeDeclScope() { current_decls = saved_; }

std::string DeclaredTypeName(const frontend::Node* def) {
  if (current_decls != nullptr) {
    if (std::string name = current_decls->StructOrEnumName(def->ID()); !name.empty()) return name;
  }
  return std::string(def->Name());
}

int64_t DeclIdOfIdentifier(std::string_view identifier, std::string_view prefix) {
  size_t at = identifier.find(prefix);
  if (at == std::string_view::npos) return 0;
  // The name follows, then "_$" and the id's digits; a "$" inside a name is
  // written "$$$", so "_$" followed by a digit ends the name.
  for (size_t i = identifier.find("_$", at + prefix.size()); i != std::string_view::npos;
       i = identifier.find("_$", i + 1)) {
    size_t j = i + 2;
    while (j < identifier.size() && identifier[j] >= '0' && identifier[j] <= '9') ++j;
    if (j > i + 2 && (j == identifier.size() || identifier[j] == '_')) {
      auto v = support::ParseInt(identifier.substr(i + 2, j - i - 2));
      return v.ok() ? *v : 0;
    }
  }
  return 0;
}

TypeRef parseElementaryType(std::string_view name) {
  if (name == "bool") return MakeType(TypeKind::Bool);
  if (name == "string") return MakeType(TypeKind::String);
  if (name == "address" || name == "address payable") return MakeType(TypeKind::Address);
  if (name == "bytes") return MakeType(TypeKind::Bytes, 0);
  if (HasPrefix(name, "bytes")) return MakeType(TypeKind::Bytes, atoiOrZero(name.substr(5)));
  if (name == "uint") return MakeType(TypeKind::Uint, 256);
  if (HasPrefix(name, "uint")) return MakeType(TypeKind::Uint, atoiOrZero(name.substr(4)));
  if (name == "int") return MakeType(TypeKind::Int, 256);
  if (HasPrefix(name, "int")) return MakeType(TypeKind::Int, atoiOrZero(name.substr(3)));
  return NamedType(TypeKind::Unknown, std::string(name));
}

namespace {

/// The location the tail of a type text names ("... storage ref", "...
/// storage pointer", "... memory", "... calldata"); None without one.
DataLocation locationOfTypeText(std::string_view s) {
  using support::HasSuffix;
  if (HasSuffix(s, " storage ref")) return DataLocation::Storage;
  if (HasSuffix(s, " storage pointer")) return DataLocation::StoragePointer;
  if (HasSuffix(s, " memory")) return DataLocation::Memory;
  if (HasSuffix(s, " calldata")) return DataLocation::Calldata;
  return DataLocation::None;
}

TypeRef typeOfText(const frontend::TypeDescriptions* d);

}  // namespace

TypeRef typeFromDescriptions(const frontend::TypeDescriptions* d) {
  TypeRef t = typeOfText(d);
  if (d != nullptr && t.Kind != TypeKind::Unknown) {
    t.Location = locationOfTypeText(TrimSpace(d->TypeString));
  }
  return t;
}

namespace {

TypeRef typeOfText(const frontend::TypeDescriptions* d) {
  if (d == nullptr) return NamedType(TypeKind::Unknown, "");
  std::string_view s = TrimSpace(d->TypeString);
  // Each array level below is one more call: too many levels make the whole
  // type unknown before any is taken.
  if (std::count(s.begin(), s.end(), ']') > kMaxTypeNesting) {
    return NamedType(TypeKind::Unknown, std::string(s));
  }
  std::string_view id = TrimSpace(d->TypeIdentifier);
  std::string_view w = s.substr(0, s.find(' '));

  // Mapping, tuple and function type texts can hold "[]" inside their
  // parentheses (mapping(address => uint256[]), tuple(uint256[] memory,bool));
  // cutting them at the first "[]" would make an array of a broken fragment,
  // so they stay whole as unknown types.
  if (HasPrefix(s, "mapping(") || HasPrefix(s, "tuple(") || HasPrefix(s, "function ") ||
      HasPrefix(s, "function(")) {
    return NamedType(TypeKind::Unknown, std::string(s));
  }
  // An array: the last bracket pair of the type part ("uint256[2][3]
  // storage ref" is an array of 3 arrays of 2), empty for a dynamic array or
  // the fixed length.
  if (size_t close = s.rfind(']');
      close != std::string_view::npos && (close + 1 == s.size() || s[close + 1] == ' ')) {
    size_t open = s.rfind('[', close);
    std::string_view inner =
        open == std::string_view::npos ? std::string_view() : s.substr(open + 1, close - open - 1);
    bool digits = true;
    for (char ch : inner) digits = digits && ch >= '0' && ch <= '9';
    if (open != std::string_view::npos && open > 0 && digits) {
      // The element keeps the identifier: the first struct, enum or value
      // type id in it is the element's.
      frontend::TypeDescriptions elem{.TypeIdentifier = id, .TypeString = s.substr(0, open)};
      TypeRef t = ArrayType(typeFromDescriptions(&elem));
      if (!inner.empty()) {
        auto len = support::ParseInt(inner);
        t.ArrayLen = len.ok() ? *len : 0;
      }
      return t;
    }
  }

  if (current_decls != nullptr && HasPrefix(id, kValueTypeIdPrefix)) {
    if (const TypeRef* u = current_decls->ValueTypeUnderlying(
            DeclIdOfIdentifier(id, kValueTypeIdPrefix))) {
      return *u;
    }
  }
  if (s == "bool" || id == "t_bool") return MakeType(TypeKind::Bool);
  if (HasPrefix(s, "string") || HasPrefix(id, "t_string")) return MakeType(TypeKind::String);
  if (HasPrefix(s, "address") || HasPrefix(id, "t_address")) return MakeType(TypeKind::Address);
  if (HasPrefix(s, "uint") || HasPrefix(id, "t_uint")) {
    return HasPrefix(w, "uint") ? parseElementaryType(w) : MakeType(TypeKind::Uint, 256);
  }
  if (HasPrefix(s, "int_const")) return MakeType(TypeKind::IntConst, 0);
  if (HasPrefix(s, "int") || HasPrefix(id, "t_int")) {
    return HasPrefix(w, "int") ? parseElementaryType(w) : MakeType(TypeKind::Int, 256);
  }
  if (HasPrefix(s, "bytes") || HasPrefix(id, "t_bytes")) return parseElementaryType(w);
  if (HasPrefix(s, "struct ") || HasPrefix(s, "enum ")) {
    std::string name = secondField(s);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(dot + 1);
    const bool is_struct = HasPrefix(s, "struct ");
    if (current_decls != nullptr) {
      // The declaration's own name in the table: two libraries may both
      // declare Config.
      const int64_t decl = DeclIdOfIdentifier(id, is_struct ? kStructIdPrefix : kEnumIdPrefix);
      if (std::string named = current_decls->StructOrEnumName(decl); !named.empty()) {
        name = std::move(named);
        current_decls->Used(decl);
      }
    }
    return NamedType(is_struct ? TypeKind::Struct : TypeKind::Enum, std::move(name));
  }
  if (HasPrefix(s, "contract ")) return NamedType(TypeKind::Contract, secondField(s));
  return NamedType(TypeKind::Unknown, std::string(s));
}

}  // namespace

TypeRef lowerTypeName(const frontend::Node* n, const frontend::TypeDescriptions* desc) {
  if (n == nullptr) return typeFromDescriptions(desc);
  // Judged before any level is lowered, so that a subtree too deep is
  // unknown as a whole (the levels below then never pass this point).
  if (nesting(n) > kMaxTypeNesting) {
    return NamedType(TypeKind::Unknown, std::string(TrimSpace(desc ? desc->TypeString : "")));
  }
  switch (n->Type()) {
    case frontend::NodeKind::Mapping: {
      const frontend::Node* key = n->KeyType();
      const frontend::Node* value = n->ValueType();
      // A missing key or value node (not produced by the compiler) lowers
      // through the null-node rule to unknown.
      return MappingType(lowerTypeName(key, key ? key->TypeDescriptions() : nullptr),
                         lowerTypeName(value, value ? value->TypeDescriptions() : nullptr));
    }
    case frontend::NodeKind::ArrayTypeName: {
      const frontend::Node* base = n->BaseType();
      TypeRef t = ArrayType(lowerTypeName(base, base ? base->TypeDescriptions() : nullptr));
      // A fixed length is a compile-time constant; the compiler writes its
      // value into the type's description ("uint256[3]").
      if (n->Length() != nullptr) t.ArrayLen = typeFromDescriptions(n->TypeDescriptions()).ArrayLen;
      return t;
    }
    case frontend::NodeKind::ElementaryTypeName:
      return parseElementaryType(n->Name());
    case frontend::NodeKind::UserDefinedTypeName: {
      TypeRef t = typeFromDescriptions(desc);
      // A user-defined value type the table turned into its underlying type.
      if (t.Kind != TypeKind::Unknown && t.Kind != TypeKind::Struct && t.Kind != TypeKind::Enum &&
          t.Kind != TypeKind::Contract) {
        return t;
      }
      if (t.Name.empty()) {
        // Compilers since 0.8 write the name in "pathNode" and leave "name" out.
        std::string_view name = n->Name();
        if (name.empty() && n->PathNode() != nullptr) name = n->PathNode()->Name();
        t.Name = std::string(name);
      }
      if (t.Kind == TypeKind::Unknown) {
        // A user-defined value type: its description is its name, qualified
        // with the contract when declared inside one ("Vault.Amount"). Like
        // struct and enum names, it is kept without the qualifier.
        t.Kind = TypeKind::Struct;
        if (size_t dot = t.Name.rfind('.'); dot != std::string::npos) {
          t.Name = t.Name.substr(dot + 1);
        }
      }
      return t;
    }
    default:
      // Function type names and anything newer: the descriptions say it.
      return typeFromDescriptions(desc);
  }
}

}  // namespace quarn::ir
