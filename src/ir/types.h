#pragma once

#include <string_view>

#include "frontend/ast.h"
#include "ir/ir.h"

namespace quarn::ir {

// Type lowering: the compiler's type information to TypeRef. All three
// functions are pure and never fail; whatever they do not recognise becomes
// a TypeRef of kind "unknown".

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
/// text's tail gives the Location of a type that is not unknown.
TypeRef typeFromDescriptions(const frontend::TypeDescriptions* d);

/// The TypeRef of a declaration's type-name subtree. desc is the declaring
/// node's own descriptions; it types user-defined names and whatever the
/// subtree does not spell out. A null node gives typeFromDescriptions(desc);
/// user-defined value types (and any user-defined name the descriptions do
/// not classify) become "struct" with their name, without a contract
/// qualifier.
TypeRef lowerTypeName(const frontend::Node* n, const frontend::TypeDescriptions* desc);

}  // namespace quarn::ir
