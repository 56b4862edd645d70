#include "ir/ir.h"

namespace quarn::ir {
namespace {

bool subEqual(const std::shared_ptr<const TypeRef>& a, const std::shared_ptr<const TypeRef>& b) {
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}

}  // namespace

bool TypeRef::ContainsWideSigned() const {
  if (IsWideSigned()) return true;
  for (const auto* sub : {&KeyType, &ValueType, &ElemType}) {
    if (*sub != nullptr && (*sub)->ContainsWideSigned()) return true;
  }
  return false;
}

bool operator==(const TypeRef& a, const TypeRef& b) {
  return a.Kind == b.Kind && a.BitSize == b.BitSize && a.Name == b.Name &&
         a.ArrayLen == b.ArrayLen && subEqual(a.KeyType, b.KeyType) &&
         subEqual(a.ValueType, b.ValueType) && subEqual(a.ElemType, b.ElemType);
}

TypeRef MakeType(std::string kind, int64_t bit_size) {
  TypeRef t;
  t.Kind = std::move(kind);
  t.BitSize = bit_size;
  return t;
}

TypeRef NamedType(std::string kind, std::string name) {
  TypeRef t;
  t.Kind = std::move(kind);
  t.Name = std::move(name);
  return t;
}

TypeRef MappingType(TypeRef key, TypeRef value) {
  TypeRef t;
  t.Kind = "mapping";
  t.KeyType = std::make_shared<const TypeRef>(std::move(key));
  t.ValueType = std::make_shared<const TypeRef>(std::move(value));
  return t;
}

TypeRef ArrayType(TypeRef elem) {
  TypeRef t;
  t.Kind = "array";
  t.ElemType = std::make_shared<const TypeRef>(std::move(elem));
  return t;
}

TypeRef Expr::ExprType() const {
  return std::visit([](const auto& kind) -> TypeRef { return kind.Type; },
                    static_cast<const ExprVariant&>(*this));
}

}  // namespace quarn::ir
