#pragma once

// The emission context: everything the writers of one contract's Gno source
// share while that contract is written (contract.cpp creates it; stmt.cpp,
// expr.cpp, typing.cpp, arith.cpp and types.cpp read and update it).
//
// One rule stands above every text the writers produce: a generated package
// compiles. A construct the writers cannot put into Gno that compiles and
// behaves like the Solidity is not written half-way: the writer calls
// unsupported() with a reason, and the statement being written is replaced
// as a whole by a hole, answered by the resolver like the holes lowering made
// (a loud panicking stub by default).

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generator.h"
#include "ir/ir.h"
#include "resolve/resolver.h"
#include "support/context.h"

namespace quarn::codegen {

/// An integer constant of any size and sign, for folding the compiler's
/// constant expressions (10 ** 18, 1 << 255, 0xff, 1e18) into decimal text.
struct BigInt {
  bool Neg = false;
  /// Magnitude, little-endian 32-bit words, no leading zero words.
  std::vector<uint32_t> Mag;

  bool IsZero() const { return Mag.empty(); }
  /// Parses a Solidity number literal's text: decimal with "_" separators,
  /// hexadecimal (0x...), or scientific notation (2e18, 1.5e3) whose value is
  /// whole. Nothing for anything else.
  static std::optional<BigInt> Parse(std::string_view text);
  static BigInt FromU64(uint64_t v);
  std::string Decimal() const;
  /// The value as uint64 when 0 <= value < 2^64.
  std::optional<uint64_t> U64() const;
  /// Number of bits of the magnitude.
  size_t BitLen() const;
};

/// The folded value of a constant integer expression (literals combined with
/// + - * / % ** << >> & | ^ ~ and unary minus), or nothing when e is not one
/// or the arithmetic is not defined (division by zero, a huge exponent).
std::optional<BigInt> foldConstant(const ir::Expr* e);

/// One contract's emission context.
struct emitCtx {
  const support::Context* ctx = nullptr;
  const Generator* gen = nullptr;
  const ir::Contract* contract = nullptr;
  /// The function being written; null for state-variable initialisers.
  const ir::Function* fn = nullptr;
  /// The current function's Gno signature, without the opening brace.
  std::string fnSig;
  /// "solrt." when the runtime is imported, the merge prefix ("sol") when it
  /// is merged. Written only through rt().
  std::string rtPrefix;
  /// What goes before a runtime function's name: "solrt." imported, "sol."
  /// merged (the functions are methods there, called through a constant).
  std::string rtFuncPrefix;
  /// What of the runtime the code written so far refers to: every runtime
  /// name goes into the text through rt() and every runtime method through
  /// rtMethod(), so the package's runtime file can hold just that.
  mutable RuntimeUses runtimeUses;
  /// The runtime's package-level name as the code writes it ("U256" becomes
  /// "solU256" merged, "solrt.U256" imported; the function "Require" becomes
  /// "sol.Require" merged, "solrt.Require" imported), recorded.
  std::string rt(const std::string& name) const {
    runtimeUses.Names.insert(name);
    return (IsRuntimeFunction(name) ? rtFuncPrefix : rtPrefix) + name;
  }
  /// ".Add" for a call of the runtime method Add (on a U256, an OrderedMap),
  /// recorded.
  std::string rtMethod(const std::string& name) const {
    runtimeUses.Methods.insert(name);
    return "." + name;
  }

  std::map<std::string, const ir::StateVar*> stateVars;
  std::set<std::string> stateGoNames;
  std::map<std::string, const ir::Function*> funcs;
  std::map<std::string, const ir::EventDef*> events;
  std::map<std::string, const ir::EnumDef*> enums;
  std::map<std::string, const ir::StructDef*> structs;
  std::map<std::string, const ir::StructDef*> mappedStructs;
  /// Exported functions that take or give an unsigned integer wider than 64
  /// bits, with the unexported name of the typed function that holds the
  /// body ("Transfer" keeps its body in "transferTyped"). The exported name
  /// is then a wrapper taking and giving those integers as decimal text, the
  /// only form a chain transaction carries; calls inside the package go to
  /// the typed body, with typed values.
  std::map<const ir::Function*, std::string> typedNames;

  // Per function.
  std::map<std::string, ir::TypeRef> localTypes;
  std::map<std::string, std::string> localNames;
  /// Mapping parameters and locals (by Solidity and Go name): each holds
  /// the caller's or the state's ordered map.
  std::set<std::string> mapLocals;
  std::set<std::string> structRefLocals;
  std::set<std::string> arrayRefLocals;
  /// The roots of every place the function writes (writtenRoots of its body).
  std::set<std::string> written;
  /// writtenRoots of the functions called so far, by function.
  std::map<const ir::Function*, std::set<std::string>> paramWrites;

  bool unchecked = false;
  /// True while the left side of an assignment is written: a member of a
  /// struct kept in a mapping is then reached through the pointer helper
  /// (getOrInit...), so the write lands in the stored struct; reads use a
  /// copy and store nothing.
  bool lvalue = false;

  /// Typed readers of generic mapping values the body asked for, by Gno type
  /// text, with the helper's name; written after the functions.
  std::map<std::string, std::string> genericReaders;
  /// Deep-copy helpers the body asked for, by Gno type text: the helper's
  /// name and its declaration; written after the functions.
  struct CopyHelper {
    std::string name;
    std::string text;
  };
  std::map<std::string, CopyHelper> copyHelpers;
  /// The ERC-20 methods the contract calls on tokens reached by address
  /// (Solidity names); each gets one dispatcher after the functions.
  std::set<std::string> tokenMethods;

  /// Set while a statement is written when part of it cannot be written:
  /// the hole that replaces the whole statement, and its answer.
  struct PendingHole {
    const ir::Hole* hole = nullptr;
    resolve::HoleResolution answer;
  };
  std::optional<PendingHole> pending;
  /// How many holes have been written into the output so far.
  int splicedHoles = 0;
  /// Statements every function starts with (the check that the contract was
  /// constructed, when its construction holds a hole); empty otherwise.
  std::string loadGuard;
  /// Holes the writers made themselves (owned here, alive for the contract).
  std::deque<ir::Hole> madeHoles;
  /// Their IDs, each once.
  std::set<std::string> madeHoleIDs;
  /// Where the statement (or state variable) being written stands in the
  /// Solidity source; null when unknown.
  const ir::SrcLoc* curLoc = nullptr;

  // ---- Setup (contract.cpp) ----
  void setup(const support::Context& c, const Generator& g, const ir::Contract& k);
  /// Fills typedNames (called by setup once the state names are known).
  void nameTypedBodies();

  // ---- Types and identifiers (types.cpp) ----
  std::string gnoType(const ir::TypeRef& t) const;
  /// Whether t has a Gno form the writers can compute with (false for
  /// undeclared structs and enums, unknown types).
  bool typeSupported(const ir::TypeRef& t) const;
  /// The Gno zero value of t, as an expression.
  std::string zeroValue(const ir::TypeRef& t) const;

  // ---- Arithmetic (arith.cpp) ----
  std::string emitArith(const std::string& op, const std::string& l, const std::string& r,
                        const ir::TypeRef& t);
  std::string emitSignedNeg(const std::string& x, const ir::TypeRef& t);
  std::string emitU256Cmp(const std::string& op, const std::string& l, const std::string& r);
  std::string emitBitwise(const std::string& op, const std::string& l, const std::string& r,
                          const ir::TypeRef& t);
  std::string emitShift(const std::string& op, const std::string& l, const ir::Expr* amount,
                        const ir::TypeRef& t);
  std::string emitComplement(const std::string& x, const ir::TypeRef& t);
  /// text, or, when Gno would read it as a constant (it folds constants at
  /// compile time and rejects one that overflows its type, where Solidity
  /// wraps at run time), the same value of type t as a non-constant.
  std::string nonConstant(const std::string& text, const ir::TypeRef& t) const;

  // ---- Expressions (expr.cpp) ----
  std::string emitExpr(const ir::Expr* e);
  std::string emitExprAs(const ir::Expr* e, const ir::TypeRef& target);
  std::string emitLiteral(const ir::LiteralExpr& lit, const ir::TypeRef& target);
  /// e, an array of type s, as a value of the array type target whose Gno
  /// type differs; unsupported() where no conversion is written.
  /// The bytes of e when they are fixed at conversion time: a string, hex
  /// or unicode literal, bytes(...) or string(...) of one, or a constant of
  /// the contract initialised so (depth bounds a chain of constants).
  std::optional<std::string> constantBytes(const ir::Expr* e, int depth = 0) const;
  /// keccak256 or sha256 of arg: a [32]byte literal for a constant input,
  /// else a call of the chain's crypto package; a hole for other inputs.
  std::string emitHash(const std::string& name, const ir::Expr* arg);
  /// A constant as an I256 expression (the compiler has checked its range).
  std::string wideSignedConstant(const BigInt& v) const;
  /// The value x of integer type s as the wide signed type target: widened,
  /// or, for an explicit conversion, narrowed or reinterpreted keeping the
  /// low bits of the two's complement value.
  std::string toWideSigned(const std::string& x, const ir::TypeRef& s, const ir::TypeRef& target);
  std::string emitArrayConversion(const ir::Expr* e, const ir::TypeRef& s,
                                  const ir::TypeRef& target);
  std::string emitCall(const ir::CallExpr& call);
  /// The array an expression names, for push and pop: its text, whether it
  /// is a pointer local, and its element type. Calls unsupported() when the
  /// array cannot be assigned to.
  std::string resolveArrayTarget(const ir::Expr* e, bool* is_ptr, ir::TypeRef* elem);
  resolve::HoleRequest buildHoleRequest(const ir::Hole* h);
  /// The operand type of a binary arithmetic or comparison.
  ir::TypeRef operandType(const ir::BinaryExpr& b);
  /// An expression that can be assigned to (after an optional "*").
  bool isAssignable(const ir::Expr* e);

  // ---- Copies between data locations (copies.cpp) ----
  /// Whether a Gno assignment of a value of t would share memory with its
  /// source: t holds a slice somewhere (a dynamic array, bytes), directly or
  /// in a member or element. Fixed arrays and structs of plain values are
  /// copied by Gno's assignment itself.
  bool sharesOnAssign(const ir::TypeRef& t) const;
  /// text (e's Gno form), or an independent copy of it when Solidity copies
  /// e's value into a place of type target: into storage from anywhere, or
  /// into memory from storage or calldata. Within memory and through storage
  /// pointers values are shared, as in Solidity.
  std::string copiedFor(const ir::Expr* e, const ir::TypeRef& target, std::string text);
  /// The name of the helper that copies a value of t deeply (declared once
  /// per contract, with the helpers of its members and elements).
  std::string copyHelper(const ir::TypeRef& t);
  /// Whether giving e's value to a memory place of type target would copy
  /// in Gno what Solidity shares, where the difference shows: e is a struct
  /// or fixed-size array (a Gno value) taken from a memory variable, and the
  /// function writes through that variable or through target_root (the
  /// place's own variable, "" when it has none), or target_written says the
  /// place is written elsewhere (a parameter its function writes).
  bool losesMemoryAlias(const ir::Expr* e, const ir::TypeRef& target,
                        const std::string& target_root, bool target_written = false);
  /// Whether f's body writes through its i-th parameter.
  bool writesParam(const ir::Function& f, size_t i);
  /// An array, dynamic bytes or a struct: what a storage pointer can name.
  static bool isReferenceKind(const ir::TypeRef& t);
  /// Whether a parameter or local of type t is a storage pointer the
  /// generator writes as a Gno pointer (a `storage` array, bytes or struct).
  static bool isStoragePointer(const ir::TypeRef& t);
  /// A Gno pointer to the storage e names, for a storage pointer of type t:
  /// a pointer local as it is, a struct kept in a mapping through its
  /// getOrInit helper, a variable, member or element by its address.
  /// unsupported() when e has no address (an array kept in a mapping, a
  /// value a function returned).
  std::string storagePointerTo(const ir::Expr* e, const ir::TypeRef& t);

  /// The package path of the realm being written.
  std::string ownPkgPath() const;

  // ---- Calls of tokens reached by address (tokens.cpp) ----
  /// `token.method(args)` on an IERC20 value: a call of the method's
  /// dispatcher (recorded in tokenMethods); unsupported() for a method the
  /// dispatchers do not have, and for a method that moves tokens in a
  /// function that is not given the realm.
  std::string emitTokenCall(const std::string& method, const ir::Expr* token,
                            const ir::ExprList& args);
  /// Appends the dispatchers of tokenMethods to body and the packages they
  /// import to imports.
  void emitTokenDispatchers(std::string& body, std::vector<std::string>* imports);

  // ---- Typing and mapping access (typing.cpp) ----
  ir::TypeRef resolveExprType(const ir::Expr* e);
  struct MapAccess {
    /// The Gno expression of the ordered map: a state variable's name, or a
    /// storage mapping parameter or local (a pointer to the caller's map).
    std::string target;
    std::string key;
    ir::TypeRef value;
  };
  /// Recognises an access to a mapping state variable, or to a storage
  /// mapping parameter or local; with_keys false
  /// leaves the key text empty and writes nothing (for typing).
  std::optional<MapAccess> unwrapMappingAccess(const ir::Expr* e, bool with_keys = true);
  /// The Gno ordered map a whole-mapping expression names (a mapping state
  /// variable, parameter or local); empty for anything else.
  std::string mapTargetOf(const ir::Expr* e);
  static void mapAccessorNames(const ir::TypeRef& v, std::string* getter, std::string* setter);
  std::string emitAsString(const ir::Expr* e);
  /// Go text giving code, a value of type t, as text: an event attribute
  /// or a mapping key; for_error writes it as a custom error's message shows
  /// it (bytes in hex, the zero address as address(0)). A struct is the
  /// tuple of its members.
  std::string valueText(const std::string& code, const ir::TypeRef& t, bool for_error);
  /// The text that reads a recognised mapping access as one value.
  std::string emitMapRead(const MapAccess& a);
  /// The text that stores value under a recognised access.
  std::string emitMapWrite(const MapAccess& a, const std::string& value);

  // ---- Statements (stmt.cpp) ----
  void emitFunction(std::string& out, const ir::Function& f);
  /// The exported wrapper of a function in typedNames: wide unsigned
  /// integers in and out as decimal text, everything else passed through.
  void emitTextWrapper(std::string& out, const ir::Function& f);
  /// The name of the Gno function that holds f's body: its typed name when
  /// it has a text wrapper, its GoName otherwise.
  const std::string& bodyName(const ir::Function& f) const;
  void emitStmts(std::string& out, const ir::StmtList& list, int depth);
  std::string emitInlineStmt(const ir::Stmt* s);
  std::string bindLocalName(const std::string& name, const ir::TypeRef& t);

  // ---- Idiomatic output (idiomatic.cpp) ----
  /// Appends the live Render page to body: the contract's name as a heading
  /// and a Markdown table with one row per state variable that
  /// renderStateVarValue shows, read from the state at each call.
  void emitIdiomaticRender(std::string& body) const;
  /// Appends the ordinary route's Render page to body: the contract's name,
  /// quarn's line, and a table of the public state variables that are not
  /// mappings or arrays (as renderStateVarValue shows them), read at each
  /// call. Without such variables the page is the two lines alone.
  void emitPublicStateRender(std::string& body) const;
  /// The Gno expression that gives v's value as a string, and true; or false
  /// when v is not shown (structs, bytes, contracts, and any type held as
  /// "any", such as signed integers wider than 64 bits).
  std::pair<std::string, bool> renderStateVarValue(const ir::StateVar& v) const;

  // ---- Holes ----
  /// Marks the statement being written as one that cannot be written; the
  /// first reason wins. Returns a placeholder text for the caller to use.
  std::string unsupported(const std::string& reason, const std::string& what);
  /// The answer for a hole, asked of the resolver once; in_expression when
  /// the hole stands for an expression.
  resolve::HoleResolution resolveHole(const ir::Hole* h, bool in_expression = false);
  /// Writes an answered hole at depth.
  void spliceHole(std::string& out, const ir::Hole* h, const resolve::HoleResolution& r,
                  int depth);
};

/// The Solidity name of the variable at the root of an index and member
/// chain (`a` of `a.b[i].c`); "" when the chain starts elsewhere.
std::string rootName(const ir::Expr* e);

/// The Solidity names of the variables at the root of every place the
/// statements write: the left side of an assignment, the operand of ++, --
/// and delete, the array of a push or pop.
std::set<std::string> writtenRoots(const ir::StmtList& body);

/// A readable, valid Go identifier part for a Gno type text ("[]U256" ->
/// "ArrU256").
std::string typeWord(const std::string& gno);

/// Whether Gno reads the expression text as a constant: numbers, operators,
/// parentheses and conversions to native integer types only.
bool isGoConstantText(std::string_view text);

/// Gno text with string literals, rune literals and comments blanked, so
/// that words inside them do not count as uses.
std::string codeOnly(std::string_view text);

/// The source path a generated file's header records (the contract's
/// SourceLabel, else its SourcePath), made safe for a comment line.
std::string headerSource(const ir::Contract& k);

/// Whether text holds any of the runtime library's markers.
bool detectSolrtUsage(std::string_view text);

/// Whether t is the ERC-20 interface type (a token kept as its address).
bool isTokenType(const ir::TypeRef& t);

/// Whether a contract calls tokens by address (an IERC20 state variable,
/// parameter, conversion or value anywhere in its functions).
bool callsTokens(const ir::Contract& c);

/// The innermost value type of a (nested) mapping type; t itself otherwise.
ir::TypeRef innermostMapValue(const ir::TypeRef& t);

/// The width of the Gno integer type that holds a Solidity integer of the
/// given width up to 64 bits: 8, 16, 32 or 64 (the next one up).
int64_t gnoIntBits(int64_t bits);

/// An integer wider than 64 bits (held as U256 or I256): a chain
/// transaction cannot carry it, so exported functions pass it as decimal
/// text.
inline bool isWideInteger(const ir::TypeRef& t) {
  return (t.Kind == ir::TypeKind::Uint || t.Kind == ir::TypeKind::Int) && t.BitSize > 64;
}

/// An unsigned integer wider than 64 bits (held as U256), as token amounts
/// and their results are.
inline bool isWideUnsigned(const ir::TypeRef& t) {
  return t.Kind == ir::TypeKind::Uint && t.BitSize > 64;
}

/// Whether a Solidity integer width is one of Gno's own (8, 16, 32 or 64), so
/// that native Gno arithmetic wraps and overflows exactly where Solidity's
/// does.
inline bool isGnoIntBits(int64_t bits) {
  return bits == 8 || bits == 16 || bits == 32 || bits == 64;
}

}  // namespace quarn::codegen
