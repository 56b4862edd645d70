#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/ast.h"
#include "frontend/solc.h"
#include "ir/ir.h"
#include "ir/types.h"

namespace quarn::ir {

// Lowering: the compile result's AST to one Module. Lowering never fails and
// never aborts on any input the compiler accepts: what it cannot represent
// becomes a hole (a HoleStmt or HoleExpr standing where the construct was,
// listed on its contract and function) or a type of kind "unknown".

/// Lowers the contracts, interfaces and libraries of every target file, file
/// by file in TargetFiles order, in source order within a file; target files
/// that are missing, have no AST or are shims contribute nothing. Then come
/// the support contracts (Contract::Support): the bases, direct or not, that
/// the target contracts have in imported files and shims, nearest first.
/// Library and free functions and constants that any lowered contract uses
/// are copied into it (see Linker). The module's Name is "quarn".
Module Lower(const frontend::CompileResult& result);

class Linker;

/// What every lowering step sees: the source being lowered (snippets are cut
/// from its Content), the module that owns new nodes, the contract being
/// built (null while a library or free function is lowered for copying), the
/// function being built (null for contract-level code: state variable
/// initializers, base constructor arguments, modifier bodies), and the
/// compilation's declarations (null lowers every name as it is written:
/// no copies, no overload names).
struct LowerCtx {
  const frontend::SourceOutput* Source = nullptr;
  Module* Mod = nullptr;
  quarn::ir::Contract* Contract = nullptr;
  Function* Fn = nullptr;
  Linker* Link = nullptr;
};

/// The declarations of one whole compilation by the compiler's ids, and what
/// the target contracts reach through them. It serves one Lower call.
///
/// - Support contracts: the bases of the target contracts that live in
///   imported files and shims, found through the compiler's references,
///   lowered like targets and marked Support. Base names are written as the
///   referenced contract's module name (aliases resolved; a support contract
///   named like another reached contract is renamed, see ContractName).
/// - Copies: a call L.f(a) of a library function, a bound call x.f(a) (using
///   L for T, using {f} for T, global or not) and a call f(a) of a free
///   function become a call "<copy>(x, a)" of a private copy of the function
///   inside the calling contract, named "L_f" ("f" for a free function, with
///   "_2", "_3" ... while the name is taken by any contract member or another
///   copy). Library and file-level constants become constant state variables
///   the same way. Copies are lowered once, with their own calls rewritten
///   alike, and every contract gets the copies it uses, transitively, after
///   its own functions, with the enums, structs, events, errors and modifiers
///   of their libraries (or the file-level events and errors of their files)
///   that it lacks. Calls that the generator maps onto the runtime stay
///   library calls (PRBMath.mulDiv, SafeERC20.safeTransfer and
///   safeTransferFrom; a bound form is written as the direct one), and so
///   does a 3-argument mulDiv of a library named Math whose body is inline
///   assembly (the full-precision multiply-divide), which becomes
///   PRBMath.mulDiv, as its copy would be a hole. Likewise the copy of
///   Strings.toString(uint256) written in assembly gets a body of quarn's
///   own that builds the same decimal text.
/// - Overloads: functions of one name but different parameter types within
///   one family of contracts (a target contract with its bases) get distinct
///   names: the first met keeps the name, the others get "<name>_2", ...;
///   calls reach the overload the compiler chose.
///
/// It is also the compilation's table of types (TypeDecls): a struct or enum
/// keeps its plain name unless another struct or enum in the import closure
/// of a target file shares it, then it is "<Contract>_<Name>" (two libraries may both declare
/// Config); a user-defined value type is its underlying type. Every contract
/// gets the structs and enums its code and its copies name, wherever they
/// are declared (another contract, a library, an interface, an imported
/// file), with those their fields name, once each.
class Linker : public TypeDecls {
 public:
  /// Indexes every declaration of result and finds the support contracts;
  /// new nodes go into mod.
  Linker(const frontend::CompileResult& result, Module& mod);
  Linker(const Linker&) = delete;
  Linker& operator=(const Linker&) = delete;

  /// Lowers the target files, then the support contracts, into the module.
  void Run();

  std::string StructOrEnumName(int64_t id) const override;
  const TypeRef* ValueTypeUnderlying(int64_t id) const override;
  void Used(int64_t id) override;

  /// Called by lowerContract before it lowers the members of def.
  void BeginContract(const frontend::Node* def);
  /// Called by lowerContract at the end: appends to c the copies its code
  /// uses and what they need.
  void EndContract(Contract* c);

  /// The name a function definition gets: its own, or its overload name.
  std::string FunctionName(const frontend::Node* def) const;

  /// The name of the contract a base name refers to (an alias or a
  /// qualified path gives the contract's own name); the name as written when
  /// the reference leads nowhere.
  std::string BaseName(const frontend::Node* base_name) const;

  /// The name a reached contract has in the module: its own, except for a
  /// support contract whose name a target contract or an earlier support
  /// contract already has, which gets "<name>_2", "<name>_3", ... so that
  /// base names, which the passes resolve by name, reach the right one.
  std::string ContractName(const frontend::Node* def) const;

  /// A call of a library or free function lowered as a call of its copy (or
  /// of the runtime-mapped library call); null when call is neither, and the
  /// caller lowers it as usual.
  const Expr* LowerCall(const LowerCtx& ctx, const frontend::Node* call, const TypeRef& t);

  /// The arguments of call in the order of the parameters of what it calls:
  /// named arguments f({b: 1, a: 2}) go into the order of the function's,
  /// event's or error's parameters or of the struct's members (the compiler
  /// evaluates them in that order too); a call that names none keeps its
  /// written order. Empty when names are given but the called declaration,
  /// or a parameter for each name, cannot be found.
  std::optional<std::vector<const frontend::Node*>> OrderedArguments(
      const frontend::Node* call) const;

  /// An identifier or member access naming a library or file-level constant
  /// (its copy), a struct or enum (Math.Rounding: the type's name in the
  /// table), or an overloaded function of the family (its
  /// overload name); null for anything else.
  const Expr* LowerReference(const LowerCtx& ctx, const frontend::Node* n, const TypeRef& t);

  /// The declaration an identifier, member access or identifier path refers
  /// to (through the compiler's referencedDeclaration); null when it refers
  /// to nothing quarn indexed.
  const frontend::Node* DeclarationOf(const frontend::Node* n) const;

 private:
  struct Decl {
    const frontend::Node* node = nullptr;
    /// The contract declaring it; null for a top-level declaration.
    const frontend::Node* owner = nullptr;
    const frontend::SourceOutput* src = nullptr;
  };
  /// Copies a contract or a copy needs, in order of first use.
  struct Needs {
    std::vector<int64_t> order;
    std::set<int64_t> seen;
    /// The struct and enum declarations named, in order of first use.
    std::vector<int64_t> types;
    std::set<int64_t> types_seen;
    void Add(int64_t id);
    void AddType(int64_t id);
  };
  /// A struct or enum declaration lowered once, and the types its fields name.
  struct TypeDef {
    StructDef* s = nullptr;
    EnumDef* e = nullptr;
    std::vector<int64_t> uses;
  };
  struct Copy {
    std::string name;
    Function* fn = nullptr;
    StateVar* var = nullptr;
    const Decl* decl = nullptr;
    Needs needs;
  };
  /// What a copy brings along: its library's types, events, errors and
  /// modifiers, or its file's events and errors.
  struct Extras {
    std::vector<EnumDef*> enums;
    std::vector<StructDef*> structs;
    std::vector<EventDef*> events;
    std::vector<ErrorDef*> errors;
    std::vector<ModifierDef*> modifiers;
  };

  /// A contract being lowered: its needs, and the contract lowered around it.
  struct OpenContract {
    Needs needs;
    const frontend::Node* saved = nullptr;
  };

  const Decl* find(const frontend::Node* n) const;
  const Decl* findId(int64_t id) const;
  bool isLibrary(const frontend::Node* contract) const;
  void findSupport();
  void nameContracts();
  void nameOverloads();
  std::string freshName(const std::string& base);
  Copy& use(int64_t id);
  const Extras& extrasOf(const Decl& d);
  const TypeDef& typeDef(int64_t id);
  void nameTypes();
  void fileLevel(const frontend::SourceOutput& src, const frontend::Node* before,
                 std::vector<EventDef*>& events, std::vector<ErrorDef*>& errors);

  const frontend::CompileResult& result_;
  Module& mod_;
  std::map<int64_t, Decl> decls_;
  std::set<int64_t> units_;
  std::vector<int64_t> targets_;
  std::vector<int64_t> support_;
  std::set<std::string> taken_;
  std::map<int64_t, std::string> fn_names_;
  std::map<int64_t, std::string> contract_names_;
  std::map<int64_t, Copy> copies_;
  std::map<const frontend::Node*, Extras> extras_;
  std::map<int64_t, std::string> type_names_;
  std::map<int64_t, TypeRef> value_types_;
  std::map<int64_t, TypeDef> type_defs_;
  std::deque<OpenContract> open_;
  /// Where uses are recorded: the open contract's or the copy's needs.
  std::vector<Needs*> holders_;
  /// The contract being lowered; null while a copy is.
  const frontend::Node* current_ = nullptr;
};

// ---- Declarations (lower.cpp) ---------------------------------------------

/// Appends the source unit's contracts to the module. File-level events and
/// errors reach only the contracts that follow them in the file.
void lowerSourceUnit(const frontend::SourceOutput& src, Module& mod, Linker* link = nullptr);

/// One contract definition, given the file-level events and errors met so far.
Contract* lowerContract(const frontend::SourceOutput& src, Module& mod, const frontend::Node* n,
                        const std::vector<EventDef*>& file_events,
                        const std::vector<ErrorDef*>& file_errors, Linker* link = nullptr);

/// One function definition of contract c (null for a copy being made). A
/// fallback or receive function gets a body of one HoleStmt whose snippet is
/// the whole function.
Function* lowerFunction(const frontend::SourceOutput& src, Module& mod, Contract* c,
                        const frontend::Node* n, Linker* link = nullptr);

/// A state variable or constant of the context's contract.
StateVar* lowerStateVar(const LowerCtx& ctx, const frontend::Node* n);
EnumDef* lowerEnum(Module& mod, const frontend::Node* n);
StructDef* lowerStruct(Module& mod, const frontend::Node* n);
ModifierDef* lowerModifier(const LowerCtx& ctx, const frontend::Node* n);

/// The parameters of a parameter list (either shape; null gives none).
std::vector<Param> lowerParams(const frontend::NodeOrSlice* list);

EventDef* lowerEvent(Module& mod, const frontend::Node* n);
ErrorDef* lowerError(Module& mod, const frontend::Node* n);

/// The source text under a "start:length:index" span, with surrounding white
/// space removed. Empty when the span does not parse, starts before 0 or at or
/// past the end of content, or has a negative length; a span that runs past
/// the end is cut there.
std::string extractSnippet(std::string_view content, std::string_view src);

/// A hole whose ID is the first 6 bytes of SHA-256(reason "\n" scope "\n"
/// snippet) as 12 lowercase hex digits. The module allocates it with New.
Hole newHole(std::string_view reason, std::string_view snippet, std::string_view scope);

/// Like newHole, but context (when not empty) is hashed too, after another
/// "\n": what tells apart two holes of the same reason, scope and snippet
/// (the contract, the full source text of the statement they replace).
Hole newHole(std::string_view reason, std::string_view snippet, std::string_view scope,
             std::string_view context);

/// Makes h.ID unique among taken (and adds it): an ID already taken becomes
/// the first 12 hex digits of SHA-256(ID "\n#" n) for the smallest n from 2
/// that is free. The same holes made in the same order get the same IDs.
void ClaimHoleID(std::set<std::string>& taken, Hole& h);

/// The location of the construct under a "start:length:index" span in a
/// source: its file, first line and the hash of its full text.
SrcLoc LocOf(std::string_view path, std::string_view content, std::string_view src);

/// The scope summary of code in fn: its Name, else its Kind, else "contract"
/// (no function).
std::string fnScopeName(const Function* fn);

/// Lists h on c (when present) and on fn (when present).
void recordHole(Contract* c, Function* fn, Hole* h);

/// Makes, allocates and records a hole for AST node n in the context: the
/// snippet is n's source text and the scope summary fnScopeName(ctx.Fn).
Hole* makeHole(const LowerCtx& ctx, std::string_view reason, const frontend::Node* n);

/// Gives a hole made for node n a module-unique ID (ClaimHoleID over the
/// module's HoleIDs) and n's file and line.
void placeHole(const LowerCtx& ctx, Hole& h, const frontend::Node* n);

// ---- Bodies and expressions (lower_body.cpp) -------------------------------

/// The statements of a Block or UncheckedBlock, or the single statement n
/// (so branches and loop bodies are always flat lists). Null gives none.
StmtList lowerBlockStmts(const LowerCtx& ctx, const frontend::Node* n);

/// One statement; null only for a null node. Statements without a
/// translation become a HoleStmt.
const Stmt* lowerStmt(const LowerCtx& ctx, const frontend::Node* n);

/// One expression; null only for a null node. Expressions without a
/// translation become a HoleExpr.
const Expr* lowerExpr(const LowerCtx& ctx, const frontend::Node* n);

/// type(I).interfaceId, and f.selector of a function, public state
/// variable, error or event, as the literal value the compiler gives them
/// (the interface id is the exclusive or of the selectors of the functions
/// I itself declares); null for anything else (a selector of a function
/// value), which is lowered as usual.
const Expr* lowerSelector(const LowerCtx& ctx, const frontend::Node* n, const TypeRef& t);

}  // namespace quarn::ir
