#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "support/error.h"

namespace quarn::frontend {

struct Node;

/// A list of child nodes; entries may be null (the compiler writes null for
/// omitted tuple components and declarations).
using NodeList = std::span<const Node* const>;
/// A list of strings (pragma literals, assembly flags, argument names).
using StringList = std::span<const std::string_view>;

/// The type the compiler gave an expression or declaration.
struct TypeDescriptions {
  std::string_view TypeIdentifier;
  std::string_view TypeString;
};

/// A key whose value is an object in some node kinds and an array in others
/// (a function's "parameters" is a ParameterList object; a ParameterList's own
/// "parameters" is an array). At most one member is filled.
struct NodeOrSlice {
  const quarn::frontend::Node* Node = nullptr;
  NodeList Slice;
};

/// "value": a literal's text, or a variable declaration's initial value node.
struct StringOrNode {
  std::string_view String;
  const quarn::frontend::Node* Node = nullptr;
};

/// Every field of Node other than the four kept inline, with its JSON key and
/// shape. Shapes: Str, Bool, Int, Node, List (of nodes), Strs (list of
/// strings), NoS (NodeOrSlice).
#define QUARN_AST_FIELDS(X)                                  \
  X(AbsolutePath, "absolutePath", Str)                       \
  X(File, "file", Str)                                       \
  X(ContractKind, "contractKind", Str)                       \
  X(Abstract, "abstract", Bool)                              \
  X(Kind, "kind", Str)                                       \
  X(Visibility, "visibility", Str)                           \
  X(StateMutability, "stateMutability", Str)                 \
  X(Operator, "operator", Str)                               \
  X(MemberName, "memberName", Str)                           \
  X(HexValue, "hexValue", Str)                               \
  X(Constant, "constant", Bool)                              \
  X(Immutable, "immutable", Bool)                            \
  X(StateVariable, "stateVariable", Bool)                    \
  X(Virtual, "virtual", Bool)                                \
  X(Implemented, "implemented", Bool)                        \
  X(StorageLocation, "storageLocation", Str)                 \
  X(Literals, "literals", Strs)                              \
  X(Flags, "flags", Strs)                                    \
  X(EVMVersion, "evmVersion", Str)                           \
  X(Nodes, "nodes", List)                                    \
  X(Statements, "statements", List)                          \
  X(Body, "body", Node)                                      \
  X(Parameters, "parameters", NoS)                           \
  X(ReturnParameters, "returnParameters", NoS)               \
  X(Modifiers, "modifiers", List)                            \
  X(ModifierName, "modifierName", Node)                      \
  X(BaseContracts, "baseContracts", List)                    \
  X(BaseName, "baseName", Node)                              \
  X(TypeName, "typeName", Node)                              \
  X(KeyType, "keyType", Node)                                \
  X(ValueType, "valueType", Node)                            \
  X(BaseType, "baseType", Node)                              \
  X(Expression, "expression", Node)                          \
  X(LeftExpression, "leftExpression", Node)                  \
  X(RightExpression, "rightExpression", Node)                \
  X(SubExpression, "subExpression", Node)                    \
  X(Arguments, "arguments", List)                            \
  X(Components, "components", List)                          \
  X(Declarations, "declarations", List)                      \
  X(InitialValue, "initialValue", Node)                      \
  X(Condition, "condition", Node)                            \
  X(TrueBody, "trueBody", Node)                              \
  X(FalseBody, "falseBody", Node)                            \
  X(TrueExpression, "trueExpression", Node)                  \
  X(FalseExpression, "falseExpression", Node)                \
  X(InitializationExpression, "initializationExpression", Node) \
  X(LoopExpression, "loopExpression", Node)                  \
  X(EventCall, "eventCall", Node)                            \
  X(ErrorCall, "errorCall", Node)                            \
  X(ExternalCall, "externalCall", Node)                      \
  X(Clauses, "clauses", List)                                \
  X(LeftHandSide, "leftHandSide", Node)                      \
  X(RightHandSide, "rightHandSide", Node)                    \
  X(BaseExpression, "baseExpression", Node)                  \
  X(IndexExpression, "indexExpression", Node)                \
  X(Length, "length", Node)                                  \
  X(Overrides, "overrides", NoS)                             \
  X(Members, "members", List)                                \
  X(AST, "AST", Node)                                        \
  /* Keys newer compilers write that quarn also reads. */    \
  X(PathNode, "pathNode", Node)                              \
  X(ReferencedDeclaration, "referencedDeclaration", Int)     \
  X(Subdenomination, "subdenomination", Str)                 \
  X(Prefix, "prefix", Bool)                                  \
  X(Names, "names", Strs)                                    \
  X(Options, "options", List)                                \
  X(StartExpression, "startExpression", Node)                \
  X(EndExpression, "endExpression", Node)                    \
  X(Block, "block", Node)                                    \
  X(ErrorName, "errorName", Str)                             \
  X(FunctionSelector, "functionSelector", Str)               \
  X(ErrorSelector, "errorSelector", Str)                     \
  X(EventSelector, "eventSelector", Str)                     \
  X(Indexed, "indexed", Bool)                                \
  X(Mutability, "mutability", Str)                           \
  X(LibraryName, "libraryName", Node)                        \
  X(IsInlineArray, "isInlineArray", Bool)                    \
  X(UnderlyingType, "underlyingType", Node)

/// The field keys, in table order, plus the two of "value".
enum class FieldKey : uint8_t {
#define QUARN_AST_ENUM(name, key, shape) name,
  QUARN_AST_FIELDS(QUARN_AST_ENUM)
#undef QUARN_AST_ENUM
  ValueString,
  ValueNode,
  kCount
};

/// The node types quarn tells apart, each named as the compiler's "nodeType"
/// text spells it.
#define QUARN_AST_NODE_TYPES(X)                                                                 \
  X(SourceUnit) X(PragmaDirective) X(ImportDirective) X(ContractDefinition)                    \
  X(InheritanceSpecifier) X(UsingForDirective) X(StructDefinition) X(EnumDefinition)            \
  X(EnumValue) X(UserDefinedValueTypeDefinition) X(ParameterList) X(OverrideSpecifier)          \
  X(FunctionDefinition) X(VariableDeclaration) X(ModifierDefinition) X(ModifierInvocation)      \
  X(EventDefinition) X(ErrorDefinition) X(ElementaryTypeName) X(UserDefinedTypeName)            \
  X(FunctionTypeName) X(Mapping) X(ArrayTypeName) X(IdentifierPath)                             \
  X(StructuredDocumentation) X(InlineAssembly) X(Block) X(UncheckedBlock)                       \
  X(PlaceholderStatement) X(IfStatement) X(TryCatchClause) X(TryStatement) X(WhileStatement)    \
  X(DoWhileStatement) X(ForStatement) X(Continue) X(Break) X(Return) X(Throw) X(EmitStatement)  \
  X(RevertStatement) X(VariableDeclarationStatement) X(ExpressionStatement) X(Conditional)      \
  X(Assignment) X(TupleExpression) X(UnaryOperation) X(BinaryOperation) X(FunctionCall)         \
  X(FunctionCallOptions) X(NewExpression) X(MemberAccess) X(IndexAccess) X(IndexRangeAccess)    \
  X(ElementaryTypeNameExpression) X(Literal) X(Identifier)

/// A node's type, decoded once from its "nodeType" text.
enum class NodeKind : uint8_t {
  Other,  ///< a nodeType text quarn does not know, or none (NodeType() keeps the text)
#define QUARN_AST_NODE_KIND(name) name,
  QUARN_AST_NODE_TYPES(QUARN_AST_NODE_KIND)
#undef QUARN_AST_NODE_KIND
};

/// The kind a "nodeType" text names; Other for any text not listed above.
NodeKind NodeKindOf(std::string_view node_type);

/// One stored field of a node: only the keys present in the JSON are kept.
struct FieldSlot {
  FieldKey key;
  uint32_t n = 0;  ///< string length or list length
  union {
    const void* p;
    int64_t i;
  };
};

/// One record for every AST node kind; which fields are set depends on the
/// node's NodeType. An absent key reads as the zero value (empty text, false,
/// 0, null node, empty list). Nodes are made only by the decoder, live in the
/// Ast arena that made them and are read-only.
struct Node {
  int64_t ID() const { return id_; }
  /// The "nodeType" text as the compiler wrote it.
  std::string_view NodeType() const { return node_type_; }
  /// The node type, decoded; switch on it rather than on the text.
  quarn::frontend::NodeKind Type() const { return kind_; }
  std::string_view Src() const { return src_; }
  std::string_view Name() const { return name_; }
  /// May be null.
  const quarn::frontend::TypeDescriptions* TypeDescriptions() const { return type_desc_; }
  /// A BinaryOperation's "commonType": the type both operands are converted
  /// to before the operation. May be null.
  const quarn::frontend::TypeDescriptions* CommonType() const { return common_type_; }
  /// A literal's text or a variable declaration's value node.
  StringOrNode Value() const;

#define QUARN_AST_ACCESSOR_Str(name) std::string_view name() const;
#define QUARN_AST_ACCESSOR_Bool(name) bool name() const;
#define QUARN_AST_ACCESSOR_Int(name) int64_t name() const;
#define QUARN_AST_ACCESSOR_Node(name) const quarn::frontend::Node* name() const;
#define QUARN_AST_ACCESSOR_List(name) NodeList name() const;
#define QUARN_AST_ACCESSOR_Strs(name) StringList name() const;
#define QUARN_AST_ACCESSOR_NoS(name) const NodeOrSlice* name() const;
#define QUARN_AST_ACCESSOR(name, key, shape) QUARN_AST_ACCESSOR_##shape(name)
  QUARN_AST_FIELDS(QUARN_AST_ACCESSOR)
#undef QUARN_AST_ACCESSOR

  /// The stored slot for key, or null.
  const FieldSlot* Find(FieldKey key) const;

  // Filled by the decoder.
  int64_t id_ = 0;
  std::string_view node_type_;
  quarn::frontend::NodeKind kind_ = quarn::frontend::NodeKind::Other;
  std::string_view src_;
  std::string_view name_;
  const quarn::frontend::TypeDescriptions* type_desc_ = nullptr;
  const quarn::frontend::TypeDescriptions* common_type_ = nullptr;
  const FieldSlot* slots_ = nullptr;
  uint32_t nslots_ = 0;
};

/// The memory that decoded trees live in. Nodes, strings and lists are all
/// carved from one monotonic arena, so a tree costs little more than its
/// JSON text and is freed at once.
class Ast {
 public:
  Ast();
  Ast(const Ast&) = delete;
  Ast& operator=(const Ast&) = delete;
  std::pmr::memory_resource* resource() { return &arena_; }

 private:
  std::pmr::monotonic_buffer_resource arena_;
};

/// One compiler diagnostic.
struct Diagnostic {
  std::string Severity;
  std::string Type;
  std::string ErrorCode;
  std::string Message;
  std::string FormattedMessage;
};

/// One source unit of the compiler's standard-JSON answer.
struct OutputSource {
  std::string Name;
  int64_t ID = 0;
  const Node* AST = nullptr;
};

/// The two keys of the standard-JSON answer that quarn reads.
struct StandardJSONOutput {
  std::vector<Diagnostic> Errors;
  std::vector<OutputSource> Sources;  ///< in the answer's key order
};

/// Decodes the compiler's standard-JSON answer. Node trees go into ast.
/// Fails on malformed JSON, and on a value of the wrong shape for a key that
/// is read (a "parameters" that is a string, a node that is a number...).
Result<StandardJSONOutput> DecodeStandardJSONOutput(std::string_view text, Ast& ast);

/// Decodes the answer straight from a file, without holding its text in
/// memory; anything before the first "{" (banner lines) is skipped.
Result<StandardJSONOutput> DecodeStandardJSONOutputFile(const std::string& path, Ast& ast);

/// Decodes one node object (and everything below it) into ast.
Result<const Node*> DecodeNode(std::string_view text, Ast& ast);

/// The parameter declarations of a "parameters" value, whichever shape it had.
NodeList ParamNodes(const NodeOrSlice* p);

/// Depth-first pre-order walk over every node-holding field (catch-clause
/// blocks, call options and slice bounds included). fn is not called for null
/// nodes; when it returns false, the node's children are skipped (its later
/// siblings are still visited). Children are visited in one fixed order,
/// whatever order the compiler wrote the keys in: nodes, baseContracts,
/// baseName, libraryName, typeName, pathNode, keyType, valueType, baseType,
/// length, parameters, returnParameters, modifiers, modifierName, overrides,
/// members, initialValue, the node in value, body, block, statements,
/// initializationExpression, condition, loopExpression, trueBody, falseBody,
/// trueExpression, falseExpression, expression, options, leftExpression,
/// rightExpression, subExpression, leftHandSide, rightHandSide,
/// baseExpression, indexExpression, startExpression, endExpression,
/// arguments, components, declarations, eventCall, errorCall, externalCall,
/// clauses. TypeDescriptions and AST (Yul) are never entered.
void Walk(const Node* n, const std::function<bool(const Node*)>& fn);

}  // namespace quarn::frontend
