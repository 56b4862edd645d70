#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/ast.h"
#include "ir/ir.h"

namespace quarn::ir {

// Type lowering: the compiler's type information to TypeRef. The three
// functions never fail; whatever they do not recognise becomes a TypeRef of
// kind "unknown".

/// The struct, enum and user-defined value type declarations of one
/// compilation, by the compiler's declaration id, as the type functions below
/// consult them while a TypeDeclScope is open (lowering opens one for the
/// whole run). Without one, types are named by their plain names and a
/// user-defined value type is a "struct" of its name.
class TypeDecls {
 public:
  virtual ~TypeDecls() = default;
  /// The IR name of the struct or enum declared by id; empty when id is not
  /// one.
  virtual std::string StructOrEnumName(int64_t id) const = 0;
  /// The underlying type of the user-defined value type declared by id; null
  /// when id is not one.
  virtual const TypeRef* ValueTypeUnderlying(int64_t id) const = 0;
  /// Told each time a struct or enum type declared by id is named.
  virtual void Used(int64_t id) = 0;
};

/// Makes decls the table the type functions consult (on this thread) until
/// the scope ends; scopes nest.
class TypeDeclScope {
 public:
  explicit TypeDeclScope(TypeDecls* decls);
  ~TypeDeclScope();
  TypeDeclScope(const TypeDeclScope&) = delete;
  TypeDeclScope& operator=(const TypeDeclScope&) = delete;

 private:
  TypeDecls* saved_;
};

/// The IR name of a struct or enum definition node: the open table's name
/// for it, else its own.
std::string DeclaredTypeName(const frontend::Node* def);

/// The declaration id in a type identifier of the given kind prefix
/// ("t_struct$_", "t_enum$_", "t_userDefinedValueType$_"), taken from its
/// first occurrence ("t_array$_t_struct$_Note_$45_storage_$dyn_storage" gives
/// 45 for "t_struct$_"); 0 when there is none.
int64_t DeclIdOfIdentifier(std::string_view identifier, std::string_view prefix);

/// The TypeRef of an elementary type name ("uint8", "address payable",
/// "bytes32"...). A width that is not a decimal integer gives BitSize 0
/// ("uintX" is uint/0); an unrecognised name gives unknown with that Name.
TypeRef parseElementaryType(std::string_view name);

/// The TypeRef that the compiler's type description pair names (typeString
/// first, typeIdentifier as a fallback). Null gives unknown with an empty Name.
/// Prefix rules come before the array rule, so "uint256[] memory" is uint/0
/// and only element types no prefix rule claims become arrays ("bool[][]" is
/// one array level of bool); mapping, tuple and function type texts are
/// unknown with the whole text as Name, even when they contain "[]". The
/// text's tail gives the Location of a type that is not unknown. Under a
/// TypeDeclScope, structs and enums take the table's name for their
/// declaration and a user-defined value type is its underlying type.
TypeRef typeFromDescriptions(const frontend::TypeDescriptions* d);

/// The TypeRef of a declaration's type-name subtree. desc is the declaring
/// node's own descriptions; it types user-defined names and whatever the
/// subtree does not spell out. A null node gives typeFromDescriptions(desc);
/// under a TypeDeclScope a user-defined value type is its underlying type;
/// otherwise it (and any user-defined name the descriptions do not classify)
/// becomes "struct" with its name, without a contract qualifier.
TypeRef lowerTypeName(const frontend::Node* n, const frontend::TypeDescriptions* desc);

}  // namespace quarn::ir
