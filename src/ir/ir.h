#pragma once

// The IR: quarn's own model of one compilation. Lowering (lower.h) builds it
// from the compiler AST, the passes rewrite it in place, the generator reads
// it. Plain records with public fields; the only behaviour is ExprType and the
// TypeRef predicates.
//
// Ownership. The Module owns every declaration, statement and expression in an
// arena (one std::deque per record kind, so addresses never move); everything
// else holds non-owning pointers. Nodes may be shared: the passes put one
// statement into several bodies and one declaration into several contracts.
// A pass that changes a statement or expression builds a new node with
// Module::New instead of editing the shared one, which is why bodies and
// expression trees hold const pointers. Declarations are mutable: the passes
// fill in names and flags that are the same for every holder.
//
// Dispatch. Stmt and Expr are std::variants of the kind records; std::visit
// over them fails to compile when a visitor forgets a kind.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace quarn::ir {

/// The kind of a TypeRef. KindText gives each its text; Zero is the zero
/// type (the omitted slot of a tuple declaration), whose text is empty.
enum class TypeKind : uint8_t {
  Zero,      ///< ""
  Bool,      ///< "bool"
  String,    ///< "string"
  Address,   ///< "address"
  Bytes,     ///< "bytes"
  Uint,      ///< "uint"
  Int,       ///< "int"
  IntConst,  ///< "int_const"
  Mapping,   ///< "mapping"
  Array,     ///< "array"
  Struct,    ///< "struct"
  Enum,      ///< "enum"
  Contract,  ///< "contract"
  Unknown,   ///< "unknown"
};
/// The kind's text, as the IR printer and the reports write it.
std::string_view KindText(TypeKind kind);

/// The compiler's contract kind. Unset stands for a missing or unrecognised
/// contractKind (the compiler always writes one of the three).
enum class ContractKind : uint8_t {
  Unset,      ///< ""
  Contract,   ///< "contract"
  Interface,  ///< "interface"
  Library,    ///< "library"
};
/// The compiler's word for the kind ("" for Unset).
std::string_view KindText(ContractKind kind);
/// The kind the compiler's word names; Unset for any other text.
ContractKind ContractKindFromText(std::string_view text);

/// A function's kind. Unset stands for a missing or unrecognised kind.
enum class FunctionKind : uint8_t {
  Unset,        ///< ""
  Function,     ///< "function"
  Constructor,  ///< "constructor"
  Fallback,     ///< "fallback"
  Receive,      ///< "receive"
};
/// The compiler's word for the kind ("" for Unset).
std::string_view KindText(FunctionKind kind);
/// The kind the compiler's word names; Unset for any other text.
FunctionKind FunctionKindFromText(std::string_view text);

/// The compiler's visibility. Unset stands for a missing or unrecognised word.
enum class Visibility : uint8_t {
  Unset,     ///< ""
  Public,    ///< "public"
  External,  ///< "external"
  Internal,  ///< "internal"
  Private,   ///< "private"
};
/// The compiler's word for the visibility ("" for Unset).
std::string_view VisibilityText(Visibility visibility);
/// The visibility the compiler's word names; Unset for any other text.
Visibility VisibilityFromText(std::string_view text);

/// Where a value of a reference type (array, bytes, string, struct) lives,
/// as the compiler tells it: the tail of an expression's type text ("uint256[]
/// storage ref") or a declaration's storageLocation. Solidity copies a value
/// between storage and memory and shares it within memory or through a
/// storage pointer; the generator decides by these.
enum class DataLocation : uint8_t {
  None,            ///< a value type, or the compiler said nothing
  Storage,         ///< "storage ref": the state itself, or a member or element of it
  StoragePointer,  ///< "storage pointer": a local or parameter declared `storage`
  Memory,          ///< "memory"
  Calldata,        ///< "calldata"
};
/// The location a declaration's storageLocation word names ("storage" is a
/// pointer to the state: only locals and parameters say it); None otherwise.
DataLocation DeclLocation(std::string_view storage_location);

/// A type. Held by value; sub-types are shared immutable records, so copying
/// a TypeRef is cheap and never aliases anything that can change.
struct TypeRef {
  TypeKind Kind = TypeKind::Zero;
  /// Bits of Uint/Int; byte count of a fixed Bytes (0 for dynamic bytes).
  int64_t BitSize = 0;
  /// Name of a Struct, Enum or Contract; the raw type text of Unknown.
  std::string Name;
  std::shared_ptr<const TypeRef> KeyType;    ///< Mapping only
  std::shared_ptr<const TypeRef> ValueType;  ///< Mapping only
  std::shared_ptr<const TypeRef> ElemType;   ///< Array only
  /// Length of a fixed-size Array (T[N]); 0 for a dynamic one.
  int64_t ArrayLen = 0;
  /// Where the value lives; only the outermost level says it (an element or
  /// member lives where its container does). Not part of the type's identity.
  DataLocation Location = DataLocation::None;

  /// Uint wider than 64 bits (uint72 to uint256).
  bool IsU256() const { return Kind == TypeKind::Uint && BitSize > 64; }
  /// Uint of 1 to 64 bits.
  bool IsU64OrSmaller() const { return Kind == TypeKind::Uint && BitSize >= 1 && BitSize <= 64; }
  /// Int wider than 64 bits.
  bool IsWideSigned() const { return Kind == TypeKind::Int && BitSize > 64; }
  /// Int of 1 to 64 bits.
  bool IsSigned64OrSmaller() const {
    return Kind == TypeKind::Int && BitSize >= 1 && BitSize <= 64;
  }
  /// IsWideSigned here or in any key, value or element type, recursively.
  bool ContainsWideSigned() const;

  /// Deep comparison of every field but Location (sub-types by value, not by
  /// pointer): `uint256[] memory` and `uint256[] storage` are one type.
  friend bool operator==(const TypeRef& a, const TypeRef& b);
};

/// A type of the given kind and width (Name and sub-types empty).
TypeRef MakeType(TypeKind kind, int64_t bit_size = 0);
/// A type of kind Struct, Enum, Contract or Unknown with a name.
TypeRef NamedType(TypeKind kind, std::string name);
/// A Mapping from key to value.
TypeRef MappingType(TypeRef key, TypeRef value);
/// An Array of elem.
TypeRef ArrayType(TypeRef elem);

/// Where a statement or state variable stands in the Solidity source. Empty
/// (File "", Line 0) for code the passes made.
struct SrcLoc {
  /// The source file's name as the compiler knew it.
  std::string File;
  /// The line of the construct's first character, from 1.
  int Line = 0;
  /// 16 lowercase hex digits of SHA-256 of the construct's full source text,
  /// so that a hole made for it while generating gets an ID of its own.
  std::string TextHash;
};

/// One construct that is not translated deterministically.
struct Hole {
  /// 12 lowercase hex digits of SHA-256(Reason "\n" ScopeSummary "\n" snippet),
  /// computed once when the hole is made; "ctor_<Base>" for holes made by
  /// inheritance flattening.
  std::string ID;
  std::string Reason;
  /// The Solidity text of the construct (a message for unresolved base
  /// constructors). May be widened after the ID was computed.
  std::string OriginalSolidity;
  /// Enclosing function name or kind, "contract", a state variable's name.
  std::string ScopeSummary;
  /// Room for replacement Gno text; nothing in quarn fills it.
  std::string ResolvedGno;
  /// Room for the verification outcome of ResolvedGno; never set.
  bool Verified = false;
  /// Where the construct stands in the Solidity source (File "" when not known).
  std::string SourceFile;
  int SourceLine = 0;
};

struct Stmt;
struct Expr;
using StmtList = std::vector<const Stmt*>;
/// Entries may be null only where a field says so (omitted tuple components).
using ExprList = std::vector<const Expr*>;

/// A parameter, return value, struct field, event/error parameter or local.
struct Param {
  /// Empty for an unnamed parameter; "_" for an omitted tuple-declaration slot.
  std::string Name;
  std::string GoName{};
  /// The zero TypeRef for the "_" slot.
  TypeRef Type;
};

// ---- Statements -----------------------------------------------------------

struct BlockStmt {
  StmtList Stmts;
};
struct UncheckedStmt {
  StmtList Body;
};
struct HoleStmt {
  quarn::ir::Hole* Hole = nullptr;
};
struct ExprStmt {
  const quarn::ir::Expr* Expr = nullptr;
};
struct ReturnStmt {
  /// Null for a bare return; a TupleExpr for several values.
  const Expr* Value = nullptr;
};
struct WhileStmt {
  const Expr* Cond = nullptr;
  StmtList Body;
};
struct EmitStmt {
  std::string EventName;
  ExprList Args;
};
struct RevertStmt {
  std::string ErrorName;
  ExprList Args;
};
struct VarDeclStmt {
  std::vector<Param> Vars;
  /// Some declared variable has data location "storage".
  bool IsStorage = false;
  /// Null when there is no initializer.
  const Expr* Init = nullptr;
};
struct AssignStmt {
  /// "=" or a compound operator such as "+=".
  std::string Op;
  const Expr* LHS = nullptr;
  const Expr* RHS = nullptr;
};
struct IfStmt {
  const Expr* Cond = nullptr;
  StmtList Then;
  /// Empty when there is no else branch; an else-if is one IfStmt here.
  StmtList Else;
};
struct ForStmt {
  const Stmt* Init = nullptr;  ///< may be null
  const Expr* Cond = nullptr;  ///< may be null
  const Stmt* Post = nullptr;  ///< may be null
  StmtList Body;
  /// Empty, or the label a BreakStmt names to leave this loop from inside a
  /// nested one.
  std::string Label{};
};
/// The `_;` of a modifier body.
struct PlaceholderStmt {};
struct BreakStmt {
  /// Empty: the innermost loop; otherwise the Label of an enclosing ForStmt.
  std::string Label{};
};
struct ContinueStmt {};

using StmtVariant = std::variant<BlockStmt, UncheckedStmt, HoleStmt, ExprStmt, ReturnStmt,
                                 WhileStmt, EmitStmt, RevertStmt, VarDeclStmt, AssignStmt, IfStmt,
                                 ForStmt, PlaceholderStmt, BreakStmt, ContinueStmt>;

/// A statement: exactly one of the kinds above. Use std::visit, std::get_if
/// or As<Kind>().
struct Stmt : StmtVariant {
  using StmtVariant::StmtVariant;
  /// Set by lowering for statements of the source; empty for those the
  /// passes made.
  SrcLoc Loc;
  template <class K>
  const K* As() const {
    return std::get_if<K>(static_cast<const StmtVariant*>(this));
  }
};

// ---- Expressions ----------------------------------------------------------
// Every kind carries its Type first, so designated initializers read
// {.Type = t, ...}.

struct LiteralExpr {
  TypeRef Type;
  /// The compiler's literal kind ("number", "string", "bool", "hexString",
  /// "unicodeString"), or "address" when the literal's type is an address.
  std::string Kind;
  /// The literal's value text as the compiler gives it (a number literal with
  /// a unit such as ether or days holds the scaled decimal value).
  std::string Value;
};
struct IdentExpr {
  TypeRef Type;
  /// A declared name, "this", "super", "msg", "block", "tx", or the KindText
  /// of an elementary type used as a conversion ("uint", "address", ...).
  std::string Name;
};
struct MemberExpr {
  TypeRef Type;
  const Expr* Object = nullptr;
  std::string Member;
};
struct IndexExpr {
  TypeRef Type;
  const Expr* Base = nullptr;
  const Expr* Index = nullptr;
};
struct BinaryExpr {
  TypeRef Type;
  std::string Op;
  const Expr* Left = nullptr;
  const Expr* Right = nullptr;
  /// The type the compiler converts both operands to before the operation
  /// (uint16 for `uint8 a; a * 1000`); the zero TypeRef when not known.
  TypeRef CommonType{};
};
struct UnaryExpr {
  TypeRef Type;
  /// "!", "-", "~", "++", "--" or "delete".
  std::string Op;
  /// The operator stands before its operand (++x); false for x++ and x--,
  /// whose value is the operand's value before the change.
  bool Prefix = true;
  const Expr* Operand = nullptr;
};
struct TernaryExpr {
  TypeRef Type;
  const Expr* Cond = nullptr;
  const Expr* TrueExpr = nullptr;
  const Expr* FalseExpr = nullptr;
};
struct TupleExpr {
  TypeRef Type;
  /// An omitted component is a null entry.
  ExprList Components;
};
/// An inline array [a, b, c]: a fixed-size array value (Type is T[N]) whose
/// elements have the element type.
struct ArrayLitExpr {
  TypeRef Type;
  ExprList Elements;
};
struct CallExpr {
  TypeRef Type;
  const Expr* Callee = nullptr;
  ExprList Args;
  bool IsTypeCast = false;
  bool IsStructCtor = false;
  /// Equals Type for a type conversion; the zero type otherwise.
  TypeRef CastTarget{};
};
struct HoleExpr {
  /// The type of the construct the hole replaces.
  TypeRef Type;
  quarn::ir::Hole* Hole = nullptr;
};

using ExprVariant = std::variant<LiteralExpr, IdentExpr, MemberExpr, IndexExpr, BinaryExpr,
                                 UnaryExpr, TernaryExpr, TupleExpr, ArrayLitExpr, CallExpr,
                                 HoleExpr>;

/// An expression: exactly one of the kinds above.
struct Expr : ExprVariant {
  using ExprVariant::ExprVariant;
  /// A copy of the node's Type.
  TypeRef ExprType() const;
  template <class K>
  const K* As() const {
    return std::get_if<K>(static_cast<const ExprVariant*>(this));
  }
};

/// Helper for std::visit with one lambda per kind.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// ---- Declarations ---------------------------------------------------------

/// A modifier invocation, or a base constructor call written in a constructor
/// header (then Name is the base contract's name).
struct ModifierCall {
  std::string Name;
  ExprList Args;
};

struct Function {
  /// Empty for constructors, fallback and receive functions.
  std::string Name;
  std::string GoName;
  FunctionKind Kind = FunctionKind::Unset;
  bool IsInit = false;
  bool IsCrossing = false;
  bool IsGetter = false;
  bool Virtual = false;
  /// False for a declaration without a body (in an interface or an abstract
  /// contract): a call through super passes over it.
  bool Implemented = true;
  bool IsOverride = false;
  bool Payable = false;
  bool ViewOrPure = false;
  quarn::ir::Visibility Visibility = quarn::ir::Visibility::Unset;
  std::vector<Param> Params;
  std::vector<Param> Returns;
  std::vector<ModifierCall> Modifiers;
  /// Empty when the function has no body.
  StmtList Body;
  /// Holes made while lowering this function.
  std::vector<quarn::ir::Hole*> Holes;
};

struct StateVar {
  std::string Name;
  std::string GoName;
  std::string GetterGoName;
  TypeRef Type;
  quarn::ir::Visibility Visibility = quarn::ir::Visibility::Unset;
  bool Constant = false;
  bool Immutable = false;
  /// Declared `transient`: the value lasts for one transaction only.
  bool Transient = false;
  /// Null when there is no initializer.
  const Expr* InitialValue = nullptr;
  /// The declaration in the Solidity source.
  SrcLoc Loc = {};
};

struct ModifierDef {
  std::string Name;
  std::vector<Param> Params;
  /// A PlaceholderStmt marks the `_;`.
  StmtList Body;
};

struct EventDef {
  std::string Name;
  std::vector<Param> Params;
};

struct ErrorDef {
  std::string Name;
  std::vector<Param> Params;
};

struct StructDef {
  std::string Name;
  std::string GoName;
  std::vector<Param> Fields;
};

struct EnumDef {
  std::string Name;
  std::string GoName;
  std::vector<std::string> Members;
};

struct Contract {
  std::string Name;
  std::string GoPkgName;
  ContractKind Kind = ContractKind::Unset;
  bool Abstract = false;
  /// Direct bases in the order written after `is`.
  std::vector<std::string> BaseNames;
  /// Arguments written with a base in the inheritance list, by base name;
  /// only bases given at least one argument have an entry.
  std::map<std::string, ExprList> BaseCtorArgs;
  std::vector<EnumDef*> Enums;
  std::vector<StructDef*> Structs;
  /// File-level events that precede the contract, then its own.
  std::vector<EventDef*> Events;
  /// File-level errors that precede the contract, then its own.
  std::vector<ErrorDef*> Errors;
  std::vector<StateVar*> StateVars;
  std::vector<ModifierDef*> Modifiers;
  std::vector<Function*> Functions;
  /// Every hole made while lowering this contract (plus those of inheritance
  /// flattening), in order of creation.
  std::vector<quarn::ir::Hole*> Holes;
  /// The compiler's source name of the file that declares the contract.
  std::string SourcePath;
  /// The same file as generated headers record it (the front end's
  /// SourceOutput::Label: relative to the project root, or the file name);
  /// empty means SourcePath.
  std::string SourceLabel;
  /// A contract of an imported file or a built-in shim that a target contract
  /// reaches (as a base, directly or through other bases). It takes part in
  /// the passes as a source of inherited members and modifiers, but never
  /// becomes a package of its own, and the passes leave it as lowered.
  bool Support = false;
  bool UsesReentrancyGuard = false;
  bool UsesRuntime = false;
  bool UsesRuntimeUnsafe = false;
  bool UsesChainEmit = false;
  bool UsesBanker = false;
  bool UsesSolrt = false;
  bool HasInitArgs = false;
  bool IdiomaticGRC20 = false;
  bool IdiomaticOwnable = false;
  /// Why a contract recognised as an ERC-20 token keeps the ordinary
  /// translation instead of the GRC-20 template ("" when it does not).
  std::string IdiomaticFallback;
  bool HasMint = false;
  bool HasBurn = false;
  int64_t DecimalsDefault = 0;
};

namespace detail {
template <class T, class V>
struct IsAlternative;
template <class T, class... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::disjunction<std::is_same<T, Ts>...> {};
}  // namespace detail

/// A statement kind record (BlockStmt, IfStmt, ...).
template <class T>
concept StmtKind = detail::IsAlternative<T, StmtVariant>::value;
/// An expression kind record (LiteralExpr, CallExpr, ...).
template <class T>
concept ExprKind = detail::IsAlternative<T, ExprVariant>::value;
/// A declaration record that the Module allocates.
template <class T>
concept DeclKind =
    std::is_same_v<T, Contract> || std::is_same_v<T, Function> || std::is_same_v<T, StateVar> ||
    std::is_same_v<T, ModifierDef> || std::is_same_v<T, EventDef> || std::is_same_v<T, ErrorDef> ||
    std::is_same_v<T, StructDef> || std::is_same_v<T, EnumDef> || std::is_same_v<T, Hole>;

/// The result of lowering one compilation, and the arena of all its nodes.
/// Move-only: moving keeps every node at its address.
class Module {
 public:
  /// Lowering sets "quarn".
  std::string Name;
  /// Contracts of all target files, file by file, in source order; then the
  /// support contracts they reach (Contract::Support), nearest bases first.
  std::vector<Contract*> Contracts;
  /// The IDs of the holes lowering and the passes made, each once
  /// (ClaimHoleID keeps them unique).
  std::set<std::string> HoleIDs;

  Module() = default;
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  Module(Module&&) = default;
  Module& operator=(Module&&) = default;

  /// Allocates a declaration; the pointer stays valid as long as the Module.
  template <DeclKind T>
  T* New(T value = T{}) {
    return &std::get<std::deque<T>>(arena_).emplace_back(std::move(value));
  }
  /// Allocates a statement node.
  template <StmtKind K>
  const Stmt* New(K kind) {
    return &std::get<std::deque<Stmt>>(arena_).emplace_back(std::move(kind));
  }
  /// Allocates an expression node.
  template <ExprKind K>
  const Expr* New(K kind) {
    return &std::get<std::deque<Expr>>(arena_).emplace_back(std::move(kind));
  }

 private:
  std::tuple<std::deque<Contract>, std::deque<Function>, std::deque<StateVar>,
             std::deque<ModifierDef>, std::deque<EventDef>, std::deque<ErrorDef>,
             std::deque<StructDef>, std::deque<EnumDef>, std::deque<Hole>, std::deque<Stmt>,
             std::deque<Expr>>
      arena_;
};

}  // namespace quarn::ir
