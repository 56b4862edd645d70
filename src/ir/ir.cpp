/*
 * Maps the IR's enumerators to their words and back, compares TypeRefs, builds them, and reads an
 * Expr's type. Each FromText function passes a fixed list of enumerators and the matching text
 * function to fromText, so a word lives only in one switch per enum. TypeRef equality and
 * ContainsWideSigned recurse through the shared key, value and element sub-types. The constructors
 * wrap sub-types in shared const records, so a copied TypeRef shares its sub-types.
 */
#include "ir/ir.h"

#include <initializer_list>

namespace quarn::ir {
namespace {

// The enumerator among all whose text is text; fallback for any other text.
template <class E, class TextOf>
E fromText(std::string_view text, std::initializer_list<E> all, TextOf text_of, E fallback) {
  // A linear scan that returns the first enumerator whose text matches.
  for (E e : all) {
    if (text_of(e) == text) return e;
  }
  // Empty text and unknown words both end here.
  return fallback;
}

bool subEqual(const std::shared_ptr<const TypeRef>& a, const std::shared_ptr<const TypeRef>& b) {
  // Two nulls are equal; a null against a non-null is not.
  if (a == nullptr || b == nullptr) return a == b;
  // Compares by value, so separately allocated but identical sub-types match.
  return *a == *b;
}

}  // namespace

std::string_view KindText(TypeKind kind) {
  switch (kind) {
    case TypeKind::Zero: return "";
    case TypeKind::Bool: return "bool";
    case TypeKind::String: return "string";
    case TypeKind::Address: return "address";
    case TypeKind::Bytes: return "bytes";
    case TypeKind::Uint: return "uint";
    case TypeKind::Int: return "int";
    case TypeKind::IntConst: return "int_const";
    case TypeKind::Mapping: return "mapping";
    case TypeKind::Array: return "array";
    case TypeKind::Struct: return "struct";
    case TypeKind::Enum: return "enum";
    case TypeKind::Contract: return "contract";
    case TypeKind::Unknown: return "unknown";
  }
  // Reached only for a value that is none of the named enumerators, such as one cast from an
  // integer.
  return "";
}

std::string_view KindText(ContractKind kind) {
  switch (kind) {
    case ContractKind::Unset: return "";
    case ContractKind::Contract: return "contract";
    case ContractKind::Interface: return "interface";
    case ContractKind::Library: return "library";
  }
  return "";
}

ContractKind ContractKindFromText(std::string_view text) {
  // The list leaves out Unset, so "" matches nothing and yields the fallback Unset.
  return fromText(text, {ContractKind::Contract, ContractKind::Interface, ContractKind::Library},
                  [](ContractKind k) { return KindText(k); }, ContractKind::Unset);
}

std::string_view KindText(FunctionKind kind) {
  switch (kind) {
    case FunctionKind::Unset: return "";
    case FunctionKind::Function: return "function";
    case FunctionKind::Constructor: return "constructor";
    case FunctionKind::Fallback: return "fallback";
    case FunctionKind::Receive: return "receive";
  }
  return "";
}

FunctionKind FunctionKindFromText(std::string_view text) {
  return fromText(text,
                  {FunctionKind::Function, FunctionKind::Constructor, FunctionKind::Fallback,
                   FunctionKind::Receive},
                  [](FunctionKind k) { return KindText(k); }, FunctionKind::Unset);
}

std::string_view VisibilityText(Visibility visibility) {
  switch (visibility) {
    case Visibility::Unset: return "";
    case Visibility::Public: return "public";
    case Visibility::External: return "external";
    case Visibility::Internal: return "internal";
    case Visibility::Private: return "private";
  }
  return "";
}

Visibility VisibilityFromText(std::string_view text) {
  return fromText(text,
                  {Visibility::Public, Visibility::External, Visibility::Internal,
                   Visibility::Private},
                  VisibilityText, Visibility::Unset);
}

bool TypeRef::ContainsWideSigned() const {
  if (IsWideSigned()) return true;
  // Null slots are skipped. For mapping(address => int128[]) the check descends through ValueType
  // into ElemType and finds int128.
  for (const auto* sub : {&KeyType, &ValueType, &ElemType}) {
    if (*sub != nullptr && (*sub)->ContainsWideSigned()) return true;
  }
  return false;
}

bool operator==(const TypeRef& a, const TypeRef& b) {
  // Location is not compared, so the same type in memory and in storage counts as equal.
  return a.Kind == b.Kind && a.BitSize == b.BitSize && a.Name == b.Name &&
         a.ArrayLen == b.ArrayLen && subEqual(a.KeyType, b.KeyType) &&
         subEqual(a.ValueType, b.ValueType) && subEqual(a.ElemType, b.ElemType);
}

DataLocation DeclLocation(std::string_view storage_location) {
  // Never yields Storage; that location comes only from an expression's type text.
  if (storage_location == "storage") return DataLocation::StoragePointer;
  if (storage_location == "memory") return DataLocation::Memory;
  if (storage_location == "calldata") return DataLocation::Calldata;
  return DataLocation::None;
}

TypeRef MakeType(TypeKind kind, int64_t bit_size) {
  TypeRef t;
  t.Kind = kind;
  t.BitSize = bit_size;
  return t;
}

TypeRef NamedType(TypeKind kind, std::string name) {
  TypeRef t;
  t.Kind = kind;
  t.Name = std::move(name);
  return t;
}

TypeRef MappingType(TypeRef key, TypeRef value) {
  TypeRef t;
  t.Kind = TypeKind::Mapping;
  // Sharing const sub-records keeps copies of the result cheap and unaliased by any change.
  t.KeyType = std::make_shared<const TypeRef>(std::move(key));
  t.ValueType = std::make_shared<const TypeRef>(std::move(value));
  return t;
}

TypeRef ArrayType(TypeRef elem) {
  TypeRef t;
  t.Kind = TypeKind::Array;
  t.ElemType = std::make_shared<const TypeRef>(std::move(elem));
  return t;
}

TypeRef Expr::ExprType() const {
  // The cast to ExprVariant hands std::visit a real std::variant. Every kind has a Type field, so
  // the generic lambda compiles for each kind.
  return std::visit([](const auto& kind) -> TypeRef { return kind.Type; },
                    static_cast<const ExprVariant&>(*this));
}

}  // namespace quarn::ir
