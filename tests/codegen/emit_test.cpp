// The emission context's operations on hand-built IR: Gno types and
// identifiers, checked arithmetic and comparisons, literals and conversions,
// expression typing and mapping access, function signatures, guards and
// statements, and constant folding. Every expected text is what the generated
// Gno must read.

#include "codegen/emit.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "ir/ir.h"
#include "ir/print.h"
#include "passes/gno_names.h"
#include "resolve/resolver.h"
#include "support/context.h"

namespace quarn::codegen {
namespace {

using ir::TypeKind;
using ir::TypeRef;

TypeRef U(int64_t bits) { return ir::MakeType(TypeKind::Uint, bits); }
TypeRef I(int64_t bits) { return ir::MakeType(TypeKind::Int, bits); }
TypeRef Addr() { return ir::MakeType(TypeKind::Address); }
TypeRef Bool() { return ir::MakeType(TypeKind::Bool); }
TypeRef Str() { return ir::MakeType(TypeKind::String); }
TypeRef Bytes(int64_t n) { return ir::MakeType(TypeKind::Bytes, n); }
TypeRef IntConst() { return ir::MakeType(TypeKind::IntConst); }
// Struct and Enum build only a named reference. The Go name comes from a definition of that name
// in the contract. Struct("acct") therefore becomes "Acct", while Struct("Missing") and
// Enum("Side") have no definition and become "any".
TypeRef Struct(const std::string& n) { return ir::NamedType(TypeKind::Struct, n); }
TypeRef Enum(const std::string& n) { return ir::NamedType(TypeKind::Enum, n); }
TypeRef Map(TypeRef k, TypeRef v) { return ir::MappingType(std::move(k), std::move(v)); }
TypeRef Arr(TypeRef e) { return ir::ArrayType(std::move(e)); }

/// A resolver whose answers are assisted code, so that splicing writes the
/// BEGIN and END marker lines.
class AssistResolver : public resolve::HoleResolver {
 public:
  // Answers every request with the same two-line Gno snippet, model "m1" and source kSourceAI.
  // That source makes splicing write the BEGIN and END marker lines. Each request is appended to
  // asked before returning, so a test can count the requests and inspect their fields.
  resolve::Resolved Resolve(const support::Context&, resolve::HoleRequest req) override {
    resolve::Resolved r;
    r.Resolution = {.GnoCode = "x := 1\n_ = x", .Model = "m1", .Source = resolve::kSourceAI};
    asked.push_back(req);
    return r;
  }
  // The requests in the order the emitter made them. AHoleInAMappingKeyIsAskedForOnce checks that
  // its size is 1.
  std::vector<resolve::HoleRequest> asked;
};

/// A contract "Vault" with mappings of every accessor kind, a struct kept in
/// a mapping, an enum, arrays and events, and an emission context set up for
/// it, as the contract writer sets one up.
class EmitTest : public ::testing::Test {
 protected:
  // Starts each test with the runtime imported, so every expected text carries the "solrt."
  // prefix. The merged form is checked separately in GnoTypeOfEveryKind.
  void SetUp() override { Build(/*embedded=*/false); }

  // Attaches every enum, struct, state variable and event to k before e.setup receives it, so the
  // context is set up over the complete contract. A state variable added later, as "blobs" is, is
  // followed by UseAssistResolver, which runs setup again.
  void Build(bool embedded) {
    k = m.New<ir::Contract>();
    k->Name = "Vault";
    k->GoPkgName = "vault";
    k->Kind = ir::ContractKind::Contract;
    // The IR name is lower-case "color" and the Go name is "Color". Tests refer to the enum by its
    // IR name, through Enum("color") and Id("color"), and expect "Color" or "Color_Green" in the
    // output.
    auto* color = m.New<ir::EnumDef>();
    color->Name = "color";
    color->GoName = "Color";
    color->Members = {"Red", "Green", "Blue"};
    k->Enums.push_back(color);
    // "acct" has a 256-bit field and a 64-bit field, so member updates show both the U256 method
    // form and the native checked form. Pos has a single field, which the struct-constructor case
    // relies on.
    auto* acct = m.New<ir::StructDef>();
    acct->Name = "acct";
    acct->GoName = "Acct";
    acct->Fields = {{.Name = "balance", .GoName = "Balance", .Type = U(256)},
                    {.Name = "nonce", .GoName = "Nonce", .Type = U(64)}};
    k->Structs.push_back(acct);
    auto* pos = m.New<ir::StructDef>();
    pos->Name = "Pos";
    pos->GoName = "Pos";
    pos->Fields = {{.Name = "x", .GoName = "X", .Type = U(64)}};
    k->Structs.push_back(pos);
    // One mapping for each key and value kind that the accessor and key tests need. "items" and
    // "total" are the only state that is not a mapping. The order matters: the hole request's
    // state summary is expected to begin with balances and end with total.
    State("balances", Map(Addr(), U(256)));
    State("allowances", Map(Addr(), Map(Addr(), U(256))));
    State("accounts", Map(Addr(), Struct("acct")));
    State("delegates", Map(Addr(), Addr()));
    State("history", Map(Addr(), Arr(U(256))));
    State("small", Map(U(64), U(8)));
    State("flags", Map(U(256), Bool()));
    State("labels", Map(Bool(), Str()));
    State("signed", Map(I(32), I(64)));
    State("byHash", Map(Bytes(32), U(256)));
    State("byColor", Map(Enum("color"), U(256)));
    State("items", Arr(U(256)));
    State("total", U(256));
    // The event's parameter names become the key strings in chain.Emit. An event without a
    // definition here, such as "Ping", gets arg0, arg1 and so on instead.
    auto* transfer = m.New<ir::EventDef>();
    transfer->Name = "Transfer";
    transfer->Params = {{.Name = "from", .Type = Addr()},
                        {.Name = "to", .Type = Addr()},
                        {.Name = "value", .Type = U(256)}};
    k->Events.push_back(transfer);

    // EmbedRuntime decides whether runtime names are written with the imported "solrt." prefix or
    // the merged "sol" prefix. setup receives the generator, so it must run after gen is replaced.
    Options opts = DefaultOptions();
    opts.EmbedRuntime = embedded;
    gen = NewGenerator(opts);
    // e is the emission context under test. Tests read its fields and set some of them directly:
    // fn, unchecked, pending, mapLocals and runtimeUses.
    e.setup(ctx, *gen, *k);
  }

  /// Sets the generator up again with a resolver that answers every hole
  /// (and records what it was asked), and returns that resolver.
  std::shared_ptr<AssistResolver> UseAssistResolver() {
    // Installs the recording resolver in a fresh generator and returns it, so the test can read
    // resolver->asked afterwards.
    auto resolver = std::make_shared<AssistResolver>();
    Options opts = DefaultOptions();
    opts.EmbedRuntime = false;
    opts.Resolver = resolver;
    gen = NewGenerator(opts);
    // Replaces e with a default context before setup. Nothing recorded by the earlier context,
    // such as runtimeUses, funcs entries or bound locals, carries over. A test that needs a
    // current function must call InFunction after this.
    e = emitCtx{};
    e.setup(ctx, *gen, *k);
    return resolver;
  }

  // State variables are appended in call order, and GoName equals the IR name. They therefore
  // appear unchanged in Gno, as in "balances.GetU256" or "items = append(items, v)".
  void State(const std::string& name, TypeRef t) {
    auto* v = m.New<ir::StateVar>();
    v->Name = v->GoName = name;
    v->Type = std::move(t);
    k->StateVars.push_back(v);
  }

  /// A function of the contract, entered into the context's function table.
  ir::Function* Func(const std::string& name, const std::string& go, bool crossing) {
    // Adds the function to the contract, and to e.funcs when it has a name. Calls by name are
    // looked up in e.funcs. Constructors are made with an empty name, so they are never entered.
    auto* f = m.New<ir::Function>();
    f->Name = name;
    f->GoName = go;
    f->Kind = ir::FunctionKind::Function;
    f->Visibility = ir::Visibility::Public;
    f->IsCrossing = crossing;
    k->Functions.push_back(f);
    // Keyed by IR name. A call to "deposit" is found here and written with the GoName "Deposit",
    // while "mystery" is never entered and becomes a hole.
    if (!name.empty()) e.funcs[name] = f;
    return f;
  }

  /// Makes the context write inside a function (crossing or not), with the
  /// given locals bound.
  void InFunction(bool crossing, const std::vector<std::pair<std::string, TypeRef>>& locals) {
    // Sets e.fn, the function being written. Whether it is crossing decides if the realm value cur
    // exists. That changes how msg.sender and address(this) are written and whether a crossing
    // callee can be called. Both variants reuse a fixed name, so calling this again overwrites the
    // same funcs entry.
    e.fn = Func(crossing ? "crossingFn" : "plainFn", crossing ? "CrossingFn" : "plainFn", crossing);
    // bindLocalName records both the Gno name and the type. Typing, key formatting and conversions
    // all consult these bindings. A local bound here shadows a state variable with the same name,
    // as "total" does in ExpressionTypes.
    for (const auto& [name, t] : locals) e.bindLocalName(name, t);
  }

  // The node's type defaults to Unknown, so the context must find an identifier's type from its
  // local bindings or from the state variables.
  const ir::Expr* Id(const std::string& n, TypeRef t = ir::MakeType(TypeKind::Unknown)) {
    return m.New(ir::IdentExpr{.Type = std::move(t), .Name = n});
  }
  // Number literals default to IntConst, the untyped constant type. foldConstant folds only
  // IntConst nodes, and emitExprAs converts a folded value to its target.
  const ir::Expr* Num(const std::string& v, TypeRef t = IntConst()) {
    return m.New(ir::LiteralExpr{.Type = std::move(t), .Kind = "number", .Value = v});
  }
  const ir::Expr* Lit(const std::string& kind, const std::string& v, TypeRef t) {
    return m.New(ir::LiteralExpr{.Type = std::move(t), .Kind = kind, .Value = v});
  }
  const ir::Expr* Bin(const std::string& op, const ir::Expr* l, const ir::Expr* r, TypeRef t) {
    return m.New(ir::BinaryExpr{.Type = std::move(t), .Op = op, .Left = l, .Right = r});
  }
  const ir::Expr* Un(const std::string& op, const ir::Expr* x, TypeRef t) {
    return m.New(ir::UnaryExpr{.Type = std::move(t), .Op = op, .Operand = x});
  }
  const ir::Expr* Ix(const ir::Expr* base, const ir::Expr* idx, TypeRef t = {}) {
    return m.New(ir::IndexExpr{.Type = std::move(t), .Base = base, .Index = idx});
  }
  const ir::Expr* Mem(const ir::Expr* obj, const std::string& member, TypeRef t = {}) {
    return m.New(ir::MemberExpr{.Type = std::move(t), .Object = obj, .Member = member});
  }
  const ir::Expr* Call(const ir::Expr* callee, ir::ExprList args, TypeRef t = {}) {
    return m.New(ir::CallExpr{.Type = std::move(t), .Callee = callee, .Args = std::move(args)});
  }
  // A type conversion is a CallExpr flagged IsTypeCast, with the target set both as the node's
  // type and as CastTarget. Every cast here shares the callee name "cast", so only the target
  // tells conversions apart.
  const ir::Expr* Cast(TypeRef target, const ir::Expr* arg) {
    return m.New(ir::CallExpr{.Type = target,
                              .Callee = Id("cast"),
                              .Args = {arg},
                              .IsTypeCast = true,
                              .CastTarget = target});
  }
  const ir::Stmt* Assign(const std::string& op, const ir::Expr* l, const ir::Expr* r) {
    return m.New(ir::AssignStmt{.Op = op, .LHS = l, .RHS = r});
  }
  // Declares a single variable with an empty GoName, so its Gno name comes from binding the IR
  // name. With storage true, the declaration is a storage reference, which the tests expect as a
  // pointer: getOrInitAcct(...) or &items.
  const ir::Stmt* Decl(const std::string& name, TypeRef t, const ir::Expr* init,
                       bool storage = false) {
    return m.New(ir::VarDeclStmt{
        .Vars = {{.Name = name, .GoName = "", .Type = std::move(t)}},
        .IsStorage = storage,
        .Init = init});
  }
  const ir::Stmt* ExprS(const ir::Expr* x) { return m.New(ir::ExprStmt{.Expr = x}); }
  const ir::Stmt* Ret(const ir::Expr* v) { return m.New(ir::ReturnStmt{.Value = v}); }

  /// The text of x, and whether writing it asked for a hole.
  std::string Emit(const ir::Expr* x, bool* hole = nullptr) {
    // pending is cleared both before and after, so a hole recorded for one case never shows up in
    // the next case's check. *hole reports whether emitExpr set pending, which is how a test finds
    // an expression with no Gno form.
    e.pending.reset();
    std::string text = e.emitExpr(x);
    if (hole != nullptr) *hole = e.pending.has_value();
    e.pending.reset();
    return text;
  }
  // depth is the indentation in tabs. The default of 1 gives the single leading tab in the
  // expected statement texts.
  std::string Stmts(const ir::StmtList& list, int depth = 1) {
    std::string out;
    e.emitStmts(out, list, depth);
    return out;
  }
  // Also leaves e.fnSig set to the signature it wrote. FunctionSignaturesResultsAndGuards compares
  // it with the first line of the output.
  std::string Function(const ir::Function& f) {
    std::string out;
    e.emitFunction(out, f);
    return out;
  }

  ir::Module m;
  ir::Contract* k = nullptr;
  support::Context ctx = support::Context::Background();
  std::unique_ptr<Generator> gen;
  emitCtx e;
};

// ---- Types and identifiers ------------------------------------------------

TEST_F(EmitTest, GnoTypeOfEveryKind) {
  // Setting ArrayLen turns the dynamic array type into a fixed one. It is then written as the Gno
  // array "[3]solrt.U256" rather than a slice.
  TypeRef fixed = Arr(U(256));
  fixed.ArrayLen = 3;
  struct Case {
    const char* what;
    TypeRef type;
    std::string imported;  // runtime imported ("solrt.")
    std::string embedded;  // runtime merged ("")
  };
  // Widths are rounded as these cases show. Unsigned widths above 64 use U256. Other unsigned
  // widths round up to a Gno width: 24 becomes uint32, 40 becomes uint64, and 0 becomes uint8.
  // Signed widths follow the same pattern, with I256 above 64. A mapping at any depth is one
  // pointer to the ordered-map type. A type with no Gno counterpart becomes "any": an undeclared
  // struct or enum, a contract other than IERC20, an array without element type, an int_const or
  // an unknown.
  const std::vector<Case> cases = {
      {"bool", Bool(), "bool", "bool"},
      {"string", Str(), "string", "string"},
      {"address", Addr(), "address", "address"},
      {"bytes32", Bytes(32), "[32]byte", "[32]byte"},
      {"bytes4", Bytes(4), "[4]byte", "[4]byte"},
      {"dynamic bytes", Bytes(0), "[]byte", "[]byte"},
      {"uint256", U(256), "solrt.U256", "solU256"},
      {"uint128", U(128), "solrt.U256", "solU256"},
      {"uint96", U(96), "solrt.U256", "solU256"},
      {"uint64", U(64), "uint64", "uint64"},
      {"uint40", U(40), "uint64", "uint64"},
      {"uint24", U(24), "uint32", "uint32"},
      {"uint16", U(16), "uint16", "uint16"},
      {"uint8", U(8), "uint8", "uint8"},
      {"uint of width 0", U(0), "uint8", "uint8"},
      {"int8", I(8), "int8", "int8"},
      {"int of width 0", I(0), "int8", "int8"},
      {"int40", I(40), "int64", "int64"},
      {"int128", I(128), "solrt.I256", "solI256"},
      {"int256", I(256), "solrt.I256", "solI256"},
      {"int72", I(72), "solrt.I256", "solI256"},
      {"dynamic uint256 array", Arr(U(256)), "[]solrt.U256", "[]solU256"},
      {"fixed uint256[3]: a Gno array", fixed, "[3]solrt.U256", "[3]solU256"},
      {"address[][]", Arr(Arr(Addr())), "[][]address", "[][]address"},
      {"array without element type", ir::MakeType(TypeKind::Array), "any", "any"},
      {"nested mapping", Map(Addr(), Map(Addr(), U(256))), "*solrt.OrderedMap", "*solOrderedMap"},
      {"IERC20: the token's address", ir::NamedType(TypeKind::Contract, "IERC20"), "address",
       "address"},
      {"another contract", ir::NamedType(TypeKind::Contract, "Oracle"), "any", "any"},
      {"declared struct", Struct("acct"), "Acct", "Acct"},
      {"undeclared struct", Struct("Missing"), "any", "any"},
      {"declared enum", Enum("color"), "Color", "Color"},
      {"undeclared enum", Enum("Side"), "any", "any"},
      {"int_const", IntConst(), "any", "any"},
      {"unknown", ir::NamedType(TypeKind::Unknown, "function ()"), "any", "any"},
  };
  for (const Case& c : cases) EXPECT_EQ(e.gnoType(c.type), c.imported) << c.what;

  // A second context built from DefaultOptions, whose runtime prefix is expected to be "sol". Only
  // runtime types change: "solrt.U256" becomes "solU256", while native types such as uint64 stay
  // as they are.
  emitCtx merged;
  auto embedded_gen = NewGenerator(DefaultOptions());
  merged.setup(ctx, *embedded_gen, *k);
  EXPECT_EQ(merged.rtPrefix, "sol");
  for (const Case& c : cases) EXPECT_EQ(merged.gnoType(c.type), c.embedded) << c.what;
}

// exportCamel and unexportCamel drop underscores and upper-case the letter after each one. They
// then set only the first character's case and keep the rest. "MAX_SUPPLY" therefore becomes
// "MAXSUPPLY" or "mAXSUPPLY", and "ID" becomes "iD". A name with nothing left after dropping
// underscores becomes "Exported" or "v".
TEST(IdentifierTest, ExportedAndUnexportedNames) {
  struct Case {
    std::string name, exported, unexported;
  };
  const std::vector<Case> cases = {
      {"", "Exported", "v"},
      {"_", "Exported", "v"},
      {"___", "Exported", "v"},
      {"_owner", "Owner", "owner"},
      {"Owner", "Owner", "owner"},
      {"_balances", "Balances", "balances"},
      {"total_supply", "TotalSupply", "totalSupply"},
      {"my_var", "MyVar", "myVar"},
      {"a__b", "AB", "aB"},
      {"balanceOf", "BalanceOf", "balanceOf"},
      {"MAX_SUPPLY", "MAXSUPPLY", "mAXSUPPLY"},
      {"ID", "ID", "iD"},
      {"x_", "X", "x"},
      {"v2_rate", "V2Rate", "v2Rate"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(passes::exportCamel(c.name), c.exported) << "exportCamel(\"" << c.name << "\")";
    EXPECT_EQ(passes::unexportCamel(c.name), c.unexported)
        << "unexportCamel(\"" << c.name << "\")";
  }
}

// ---- Checked arithmetic and comparisons -----------------------------------

TEST_F(EmitTest, ArithmeticAtEveryWidthCheckedAndUnchecked) {
  // emitArith receives operand texts that are already written, here "l" and "r". Only the
  // operator, the type and e.unchecked choose the form. Example: checked + on uint24 widens both
  // sides to uint64 and adds with SafeAddU64. CheckUnsignedBitsU64(..., 24) then checks the sum
  // against the 24-bit width, and uint32(...) restores uint24's Gno type. uint40 needs no final
  // conversion, because its Gno type is already uint64.
  struct Case {
    std::string op;
    TypeRef type;
    bool unchecked;
    std::string want;
  };
  const std::vector<Case> cases = {
      // 256-bit values: methods of U256.
      {"+", U(256), false, "l.Add(r)"},
      {"+", U(256), true, "l.UncheckedAdd(r)"},
      {"-", U(256), false, "l.Sub(r)"},
      {"-", U(256), true, "l.UncheckedSub(r)"},
      {"*", U(256), false, "l.Mul(r)"},
      {"*", U(256), true, "l.UncheckedMul(r)"},
      {"/", U(256), false, "l.Div(r)"},
      {"/", U(256), true, "l.Div(r)"},
      {"%", U(256), false, "l.Mod(r)"},
      {"%", U(256), true, "l.Mod(r)"},
      // Narrower U256 widths are checked against their own width, and wrap
      // at it inside unchecked blocks; a quotient never exceeds its dividend.
      {"*", U(128), false, "l.Mul(r).CheckBits(128)"},
      {"*", U(128), true, "l.UncheckedMul(r).Trunc(128)"},
      {"-", U(72), true, "l.UncheckedSub(r).Trunc(72)"},
      {"+", U(96), false, "l.Add(r).CheckBits(96)"},
      {"/", U(128), false, "l.Div(r)"},
      // The exponent arrives narrowed to uint64.
      {"**", U(256), false, "l.Pow(r)"},
      {"**", U(128), false, "l.Pow(r).CheckBits(128)"},
      {"**", U(128), true, "l.UncheckedPow(r).Trunc(128)"},
      {"**", U(256), true, "l.UncheckedPow(r)"},
      // Native widths: the runtime's checked functions.
      {"+", U(8), false, "solrt.SafeAddU8(l, r)"},
      {"+", U(16), false, "solrt.SafeAddU16(l, r)"},
      {"+", U(32), false, "solrt.SafeAddU32(l, r)"},
      {"+", U(64), false, "solrt.SafeAddU64(l, r)"},
      {"/", U(16), false, "solrt.SafeDivU16(l, r)"},
      {"-", I(64), false, "solrt.SafeSubI64(l, r)"},
      {"*", I(8), false, "solrt.SafeMulI8(l, r)"},
      {"%", I(32), false, "solrt.SafeModI32(l, r)"},
      // Widths Gno lacks: computed at 64 bits, checked at their own width.
      {"+", U(24), false,
       "uint32(solrt.CheckUnsignedBitsU64(solrt.SafeAddU64(uint64(l), uint64(r)), 24))"},
      {"+", U(40), false, "solrt.CheckUnsignedBitsU64(solrt.SafeAddU64(uint64(l), uint64(r)), 40)"},
      {"+", I(24), false,
       "int32(solrt.CheckSignedBitsI64(solrt.SafeAddI64(int64(l), int64(r)), 24))"},
      {"-", I(40), false, "solrt.CheckSignedBitsI64(solrt.SafeSubI64(int64(l), int64(r)), 40)"},
      // Unchecked: Gno's wrapping operators, masked to odd unsigned widths;
      // division by zero still reverts (Gno's own panic), and
      // type(int8).min / -1 wraps as in Solidity.
      {"+", U(8), true, "(l + r)"},
      {"*", I(32), true, "(l * r)"},
      {"+", U(24), true, "((l + r) & 0xffffff)"},
      {"/", U(8), true, "(l / r)"},
      {"/", I(8), true, "(l / r)"},
      {"%", U(24), true, "(l % r)"},
      // Powers of native widths.
      {"**", U(64), false, "solrt.SafePowU64(uint64(l), r)"},
      {"**", U(8), false, "uint8(solrt.CheckUnsignedBitsU64(solrt.SafePowU64(uint64(l), r), 8))"},
      {"**", I(32), false, "int32(solrt.CheckSignedBitsI64(solrt.SafePowI64(int64(l), r), 32))"},
      {"**", U(32), true, "uint32(solrt.WrapPowU64(uint64(l), r))"},
      {"**", U(24), true, "(uint32(solrt.WrapPowU64(uint64(l), r)) & 0xffffff)"},
      {"**", I(64), true, "int64(solrt.WrapPowU64(uint64(l), r))"},
      // Signed widths above 64 bits: I256 at 256 bits, then checked (or,
      // unchecked, wrapped) at a narrower width; % never leaves it.
      {"+", I(256), false, "l.Add(r)"},
      {"+", I(128), false, "l.Add(r).CheckBits(128)"},
      {"/", I(128), false, "l.Div(r).CheckBits(128)"},
      {"%", I(128), false, "l.Mod(r)"},
      {"**", I(256), false, "l.Pow(r)"},
      {"*", I(256), true, "l.UncheckedMul(r)"},
      {"/", I(256), true, "l.UncheckedDiv(r)"},
      {"-", I(96), true, "l.UncheckedSub(r).WrapBits(96)"},
      {"**", I(128), true, "l.UncheckedPow(r).WrapBits(128)"},
      {"&", I(128), false, "l.And(r)"},
      // Bitwise operators.
      {"&", U(256), false, "l.And(r)"},
      {"|", U(256), false, "l.Or(r)"},
      {"^", U(256), false, "l.Xor(r)"},
      {"&", U(8), false, "(l & r)"},
  };
  for (const Case& c : cases) {
    // unchecked stands for being inside an unchecked block and is set for each case. For U256, /
    // and % read the same either way. For I256, unchecked / is written as UncheckedDiv. An
    // unchecked narrower width wraps through Trunc for unsigned types and through WrapBits for
    // signed ones.
    e.unchecked = c.unchecked;
    e.pending.reset();
    EXPECT_EQ(e.emitArith(c.op, "l", "r", c.type), c.want)
        << c.op << " on " << ir::TypeText(c.type) << (c.unchecked ? " unchecked" : "");
    // Every case here has a Gno form, so no hole may be recorded. Unchecked + on uint24 masks with
    // 0xffffff, which is 2^24-1. For example, 0xffffff + 1 gives 0x1000000 & 0xffffff, which is 0.
    EXPECT_FALSE(e.pending.has_value()) << c.op << " on " << ir::TypeText(c.type);
  }
}

// Unchecked arithmetic on odd signed widths has no wrapping form in Gno. emitArith records a hole
// in pending, and only that is checked, not the returned text.
TEST_F(EmitTest, ArithmeticWithoutACompilingFormIsAHole) {
  struct Case {
    std::string op;
    TypeRef type;
    bool unchecked;
  };
  // Odd signed widths do not wrap at their own width in Gno.
  const std::vector<Case> cases = {{"+", I(24), true}, {"-", I(40), true}};
  for (const Case& c : cases) {
    e.unchecked = c.unchecked;
    e.pending.reset();
    e.emitArith(c.op, "l", "r", c.type);
    EXPECT_TRUE(e.pending.has_value()) << c.op << " on " << ir::TypeText(c.type);
  }
}

// Negation widens odd signed widths to 64 bits and checks them at their own width, as arithmetic
// does. Native widths call the SafeNeg function of their size. emitU256Cmp maps each comparison to
// a U256 method, and "&&" is written infix in parentheses.
TEST_F(EmitTest, CheckedNegationAndU256Comparisons) {
  struct Neg {
    TypeRef type;
    std::string want;
  };
  const std::vector<Neg> negs = {
      {I(8), "solrt.SafeNegI8(x)"},
      {I(16), "solrt.SafeNegI16(x)"},
      {I(32), "solrt.SafeNegI32(x)"},
      {I(64), "solrt.SafeNegI64(x)"},
      {I(24), "int32(solrt.CheckSignedBitsI64(solrt.SafeNegI64(int64(x)), 24))"},
      {I(40), "solrt.CheckSignedBitsI64(solrt.SafeNegI64(int64(x)), 40)"},
  };
  for (const Neg& n : negs) EXPECT_EQ(e.emitSignedNeg("x", n.type), n.want) << ir::TypeText(n.type);

  const std::vector<std::pair<std::string, std::string>> cmps = {
      {"<", "l.Lt(r)"},   {">", "l.Gt(r)"},   {"<=", "l.Lte(r)"},
      {">=", "l.Gte(r)"}, {"==", "l.Eq(r)"},  {"!=", "l.Neq(r)"},
      {"&&", "(l && r)"},
  };
  for (const auto& [op, want] : cmps) EXPECT_EQ(e.emitU256Cmp(op, "l", "r"), want) << op;
}

// ---- Literals and conversions -----------------------------------------------

TEST_F(EmitTest, LiteralsForTheirTarget) {
  // emitLiteral receives the target type separately from the literal. Every literal here is typed
  // IntConst, so the target alone decides the form. For a 256-bit target, a value that fits in
  // uint64 uses U256FromU64; otherwise the decimal text goes to U256FromString. The "2^64 exactly"
  // case is one past the largest uint64, so it takes the string form. A hex literal keeps its
  // written form only for a native target.
  struct Case {
    const char* what;
    std::string kind, value;
    TypeRef target;
    std::string want;
  };
  // In the bytes cases, the number of bytes follows the literal's hex digits. "0x00ff" therefore
  // keeps its leading zero byte in bytes2. A string of two bytes fills the first two of four
  // positions. A zero value is written as the empty composite literal.
  const std::vector<Case> cases = {
      {"separators", "number", "1_000", U(64), "1000"},
      {"small uint256", "number", "42", U(256), "solrt.U256FromU64(42)"},
      {"25 digits", "number", "1234567890123456789012345", U(256),
       "solrt.U256FromString(\"1234567890123456789012345\")"},
      {"2^64 exactly", "number", "18446744073709551616", U(256),
       "solrt.U256FromString(\"18446744073709551616\")"},
      {"hexadecimal, wide target", "number", "0xff", U(256), "solrt.U256FromU64(255)"},
      {"long hexadecimal", "number", "0xffffffffffffffffffffffffffffffff", U(128),
       "solrt.U256FromString(\"340282366920938463463374607431768211455\")"},
      {"exponent, wide target", "number", "1e18", U(256), "solrt.U256FromU64(1000000000000000000)"},
      {"large exponent", "number", "2e30", U(256),
       "solrt.U256FromString(\"2000000000000000000000000000000\")"},
      {"exponent, native target", "number", "1e18", U(64), "1000000000000000000"},
      {"fractional mantissa", "number", "2.5e3", U(32), "2500"},
      {"hexadecimal, native target", "number", "0xff", U(8), "0xff"},
      {"string", "string", "a\"b\n", Str(), "\"a\\\"b\\n\""},
      {"address", "address", "g1jg8mtutu9khhfwc4nxmuhcpftf0pajdhfvsqf5", Addr(),
       "address(\"g1jg8mtutu9khhfwc4nxmuhcpftf0pajdhfvsqf5\")"},
      {"bool", "bool", "true", Bool(), "true"},
      // Where bytes are expected: a number is big-endian and right-aligned, a
      // string or hex literal (its bytes, as lowering keeps them) left-aligned.
      {"zero as bytes32", "number", "0x00", Bytes(32), "[32]byte{}"},
      {"selector as bytes4", "number", "0x01ffc9a7", Bytes(4), "[4]byte{0x01, 0xff, 0xc9, 0xa7}"},
      {"leading zero byte kept", "number", "0x00ff", Bytes(2), "[2]byte{0x00, 0xff}"},
      {"string as bytes4", "string", "ab", Bytes(4), "[4]byte{0x61, 0x62}"},
      {"hex literal as bytes3", "hexString", std::string("\x00\xff\x10", 3), Bytes(3),
       "[3]byte{0x00, 0xff, 0x10}"},
      {"string as bytes", "string", "abc", Bytes(0), "[]byte(\"abc\")"},
      {"empty string as bytes", "string", "", Bytes(0), "[]byte(\"\")"},
      {"hex literal as bytes", "hexString", std::string("\x00\xff", 2), Bytes(0),
       "[]byte(\"\\x00\\xff\")"},
  };
  for (const Case& c : cases) {
    ir::LiteralExpr lit{.Type = IntConst(), .Kind = c.kind, .Value = c.value};
    e.pending.reset();
    EXPECT_EQ(e.emitLiteral(lit, c.target), c.want) << c.what;
    EXPECT_FALSE(e.pending.has_value()) << c.what;
  }
  // Values that do not fit the bytes type have no Gno form.
  const std::vector<std::pair<ir::LiteralExpr, TypeRef>> misfits = {
      {{.Type = IntConst(), .Kind = "number", .Value = "0x010000"}, Bytes(2)},
      {{.Type = IntConst(), .Kind = "string", .Value = "abc"}, Bytes(2)},
  };
  // Both misfits hold three bytes against a bytes2 target: 0x010000 needs three, and "abc" is
  // three characters. A hole is recorded instead of a literal.
  for (const auto& [lit, target] : misfits) {
    e.pending.reset();
    e.emitLiteral(lit, target);
    EXPECT_TRUE(e.pending.has_value()) << lit.Value;
  }
}

TEST_F(EmitTest, ConversionsToATargetType) {
  // emitExprAs converts only where the Gno types differ. uint24 into uint32 is the same Gno type
  // and has no conversion. Unsigned into signed is also written unchanged. Constant expressions
  // are folded first: 10**18 fits in uint64 and takes U256FromU64, while 2**256-1 and 1<<255 do
  // not fit and take U256FromString.
  InFunction(false, {{"x8", U(8)},
                     {"x24", U(24)},
                     {"x64", U(64)},
                     {"i8", I(8)},
                     {"a", U(256)}});
  const ir::Expr* pow18 = Bin("**", Num("10"), Num("18"), IntConst());
  const ir::Expr* max = Bin("-", Bin("**", Num("2"), Num("256"), IntConst()), Num("1"), IntConst());
  const ir::Expr* top = Bin("<<", Num("1"), Num("255"), IntConst());
  struct Case {
    const char* what;
    const ir::Expr* x;
    TypeRef target;
    std::string want;
  };
  // block.number alone is written "uint64(runtime.ChainHeight())". The expected conversion into
  // uint256 wraps that text once in U256FromU64, with no second uint64(...).
  const std::vector<Case> cases = {
      {"uint64 into uint256", Id("x64"), U(256), "solrt.U256FromU64(uint64(x64))"},
      {"uint8 into uint256", Id("x8"), U(256), "solrt.U256FromU64(uint64(x8))"},
      {"text already uint64(...)", Mem(Id("block"), "number"), U(256),
       "solrt.U256FromU64(uint64(runtime.ChainHeight()))"},
      {"uint8 into uint64", Id("x8"), U(64), "uint64(x8)"},
      {"uint24 into uint32 (same Gno type)", Id("x24"), U(32), "x24"},
      {"int8 into int64", Id("i8"), I(64), "int64(i8)"},
      {"unsigned into signed: none", Id("x64"), I(64), "x64"},
      {"negated literal", Un("-", Num("5"), IntConst()), I(32), "-5"},
      {"10**18 into uint256", pow18, U(256), "solrt.U256FromU64(1000000000000000000)"},
      {"10**18 into uint64", pow18, U(64), "1000000000000000000"},
      {"2**256-1 into uint256", max, U(256),
       "solrt.U256FromString(\"1157920892373161954235709850086879078532699846656405640394575840"
       "07913129639935\")"},
      {"1<<255 into uint256", top, U(256),
       "solrt.U256FromString(\"5789604461865809771178549250434395392663499233282028201972879200"
       "3956564819968\")"},
  };
  for (const Case& c : cases) {
    e.pending.reset();
    EXPECT_EQ(e.emitExprAs(c.x, c.target), c.want) << c.what;
    EXPECT_FALSE(e.pending.has_value()) << c.what;
  }
}

// ---- Expressions ----------------------------------------------------------------

TEST_F(EmitTest, ExpressionsOperatorsAndBuiltins) {
  // Inside a crossing function, cur is available, so msg.sender and address(this) come from the
  // realm value. Mixed widths are lifted to the result type: x8 becomes uint16(x8), and x64
  // becomes a U256. A U256 exponent or array index is narrowed with .Uint64(), while a constant
  // exponent is written bare. A conditional becomes a function literal that is called at once.
  InFunction(true, {{"x8", U(8)},
                    {"x16", U(16)},
                    {"x64", U(64)},
                    {"y64", U(64)},
                    {"a", U(256)},
                    {"b", U(256)},
                    {"i32", I(32)},
                    {"flag", Bool()},
                    {"who", Addr()},
                    {"token", Addr()}});
  const ir::Expr* self = Id("this");
  struct Case {
    const char* what;
    const ir::Expr* x;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"uint8 plus a literal", Bin("+", Id("x8"), Num("1"), U(8)), "solrt.SafeAddU8(x8, 1)"},
      {"uint256 plus a literal", Bin("+", Id("a"), Num("1"), U(256)),
       "a.Add(solrt.U256FromU64(1))"},
      {"uint256 less-than", Bin("<", Id("a"), Id("b"), Bool()), "a.Lt(b)"},
      {"uint64 less-than", Bin("<", Id("x64"), Id("y64"), Bool()), "(x64 < y64)"},
      {"uint8 plus uint16 in the wider type", Bin("+", Id("x8"), Id("x16"), U(16)),
       "solrt.SafeAddU16(uint16(x8), x16)"},
      {"uint64 times uint256", Bin("*", Id("x64"), Id("a"), U(256)),
       "solrt.U256FromU64(uint64(x64)).Mul(a)"},
      {"uint256 power", Bin("**", Id("a"), Id("b"), U(256)), "a.Pow(b.Uint64())"},
      {"uint256 power of a constant", Bin("**", Id("a"), Num("3"), U(256)), "a.Pow(3)"},
      {"uint256 shift", Bin("<<", Id("a"), Num("8"), U(256)), "a.Lsh(8)"},
      {"negated int32", Un("-", Id("i32"), I(32)), "solrt.SafeNegI32(i32)"},
      {"negated literal", Un("-", Num("5"), IntConst()), "-5"},
      {"logical not", Un("!", Id("flag"), Bool()), "!flag"},
      {"complement of uint256", Un("~", Id("a"), U(256)), "a.Not()"},
      {"complement of uint8", Un("~", Id("x8"), U(8)), "^x8"},
      {"msg.sender in a crossing function", Mem(Id("msg"), "sender", Addr()),
       "cur.Previous().Address()"},
      {"tx.origin", Mem(Id("tx"), "origin", Addr()), "unsafe.OriginCaller()"},
      {"block.number", Mem(Id("block"), "number", U(256)), "uint64(runtime.ChainHeight())"},
      {"block.timestamp", Mem(Id("block"), "timestamp", U(256)), "uint64(time.Now().Unix())"},
      // Credited only when the transaction's user called the realm directly.
      {"msg.value", Mem(Id("msg"), "value", U(256)),
       "func() solrt.U256 { solrt.Require(cur.Previous().IsUserCall() && "
       "cur.Previous().Address() == unsafe.OriginCaller(), \"msg.value: coins are credited only "
       "when a user calls this realm directly (gnokey maketx call -send), not through another "
       "realm or a maketx run script\"); return "
       "solrt.U256FromU64(uint64(unsafe.OriginSend().AmountOf(\"ugnot\"))) }()"},
      {"address(this).balance", Mem(Cast(Addr(), self), "balance", U(256)),
       "solrt.U256FromU64(uint64(banker.NewReadonlyBanker().GetCoin(cur.Address(), \"ugnot\")))"},
      {"address(0)", Cast(Addr(), Num("0")), "address(\"\")"},
      {"address(0x0) is the zero address too", Cast(Addr(), Num("0x0")), "address(\"\")"},
      {"address(this)", Cast(Addr(), self), "cur.Address()"},
      {"enum member", Mem(Id("color"), "Green", Enum("color")), "Color_Green"},
      {"require with one argument", Call(Id("require"), {Id("flag")}),
       "solrt.Require(flag, \"\")"},
      {"require with a message", Call(Id("require"), {Id("flag"), Lit("string", "no", Str())}),
       "solrt.Require(flag, \"no\")"},
      {"revert without arguments", Call(Id("revert"), {}), "solrt.Revert(\"\")"},
      {"assert", Call(Id("assert"), {Id("flag")}), "solrt.Assert(flag)"},
      {"IERC20(token)", Cast(ir::NamedType(TypeKind::Contract, "IERC20"), Id("token")),
       "token"},
      {"uint8(x64)", Cast(U(8), Id("x64")), "uint8(x64)"},
      {"uint256(x64)", Cast(U(256), Id("x64")), "solrt.U256FromU64(uint64(x64))"},
      {"uint256(block.number)", Cast(U(256), Mem(Id("block"), "number", U(256))),
       "solrt.U256FromU64(uint64(runtime.ChainHeight()))"},
      {"another contract type", Cast(ir::NamedType(TypeKind::Contract, "Oracle"), Id("who")),
       "any(who)"},
      {"length of a state array", Mem(Id("items"), "length", U(256)), "uint64(len(items))"},
      {"array index of uint256", Ix(Id("items"), Id("a"), U(256)), "items[a.Uint64()]"},
      {"conditional", m.New(ir::TernaryExpr{.Type = U(64),
                                            .Cond = Id("flag"),
                                            .TrueExpr = Id("x64"),
                                            .FalseExpr = Num("0")}),
       "func() uint64 {\nif flag {\nreturn x64\n}\nreturn 0\n}()"},
      {"struct constructor keeps the first arguments",
       m.New(ir::CallExpr{.Type = Struct("Pos"),
                          .Callee = Id("Pos"),
                          .Args = {Num("1"), Num("2")},
                          .IsStructCtor = true}),
       "Pos{X: 1}"},
  };
  // Each case must write its text without recording a hole.
  for (const Case& c : cases) {
    bool hole = false;
    EXPECT_EQ(Emit(c.x, &hole), c.want) << c.what;
    EXPECT_FALSE(hole) << c.what;
  }
  // Inside an unchecked block, negating an int32 is Gno's plain unary minus with no overflow
  // check.
  e.unchecked = true;
  EXPECT_EQ(Emit(Un("-", Id("i32"), I(32))), "-i32") << "negation inside unchecked";
}

// Outside a crossing function there is no cur. msg.sender comes from unsafe.PreviousRealm. The
// contract's own address is derived from its package path, which is built from the default prefix
// and the package name "vault".
TEST_F(EmitTest, BuiltinsOutsideACrossingFunction) {
  InFunction(false, {});
  EXPECT_EQ(Emit(Mem(Id("msg"), "sender", Addr())), "unsafe.PreviousRealm().Address()");
  // The current realm there is the caller's: the contract's own address
  // comes from its package path (the default prefix and package "vault").
  EXPECT_EQ(Emit(Cast(Addr(), Id("this"))),
            "chain.PackageAddress(\"gno.land/r/ravo-quarn001/vault\")");
  EXPECT_EQ(Emit(Mem(Cast(Addr(), Id("this")), "balance", U(256))),
            "solrt.U256FromU64(uint64(banker.NewReadonlyBanker().GetCoin("
            "chain.PackageAddress(\"gno.land/r/ravo-quarn001/vault\"), \"ugnot\")))");
  // With no current function at all, as for a state variable's initial value, msg.sender is
  // written as it is outside a crossing function.
  e.fn = nullptr;  // a state variable's initial value
  EXPECT_EQ(Emit(Mem(Id("msg"), "sender", Addr())), "unsafe.PreviousRealm().Address()");
}

// A crossing callee receives cur as its first argument, and each argument is converted to its
// parameter's type, so x8 becomes a U256. A call through this.helper is written as a plain call to
// the Go name.
TEST_F(EmitTest, CallsOfTheContractsFunctions) {
  ir::Function* deposit = Func("deposit", "Deposit", /*crossing=*/true);
  deposit->Params = {{.Name = "amount", .GoName = "amount", .Type = U(256)}};
  ir::Function* helper = Func("helper", "helper", /*crossing=*/false);
  helper->Params = {{.Name = "v", .GoName = "v", .Type = U(64)}};
  InFunction(true, {{"x8", U(8)}});
  const ir::Expr* call_deposit = Call(Id("deposit"), {Id("x8")});
  // hole starts as true, so the EXPECT_FALSE that follows shows that Emit cleared it.
  bool hole = true;
  EXPECT_EQ(Emit(call_deposit, &hole), "Deposit(cur, solrt.U256FromU64(uint64(x8)))");
  EXPECT_FALSE(hole);
  EXPECT_EQ(Emit(Call(Mem(Id("this"), "helper"), {Id("x8")}), &hole), "helper(uint64(x8))");
  EXPECT_FALSE(hole);

  // A crossing function needs the realm value, which a non-crossing caller
  // does not have; a function quarn does not know has no Gno counterpart.
  InFunction(false, {{"x8", U(8)}});
  // The same call to deposit from a non-crossing function has no cur to pass, so it becomes a
  // hole. An unregistered function and block.coinbase also become holes.
  Emit(call_deposit, &hole);
  EXPECT_TRUE(hole) << "crossing call without cur";
  Emit(Call(Id("mystery"), {Id("x8")}), &hole);
  EXPECT_TRUE(hole) << "unknown function";
  Emit(Mem(Id("block"), "coinbase", Addr()), &hole);
  EXPECT_TRUE(hole) << "global without a faithful mapping";
}

// ---- Expression typing and mapping access -----------------------------------

TEST_F(EmitTest, ExpressionTypes) {
  // resolveExprType gets a binary expression's type from the wider operand, and a literal takes
  // the other side's type. Comparisons and && are bool, and a shift takes its left operand's type.
  // length and block.* are uint64. Each index into a mapping steps one level into its value type.
  // Any other expression keeps its recorded type, and null gives an Unknown type with an empty
  // name.
  InFunction(false, {{"x8", U(8)},
                     {"x16", U(16)},
                     {"a64", U(64)},
                     {"b256", U(256)},
                     {"total", U(8)},
                     {"s", Str()}});
  struct Case {
    const char* what;
    const ir::Expr* x;
    TypeRef want;
  };
  // In the "local shadows the state variable" case, the node carries U(256), yet the expected type
  // is the local binding's U(8). The binding wins over both the node and the state variable.
  const std::vector<Case> cases = {
      {"x + 1", Bin("+", Id("x8"), Num("1"), U(8)), U(8)},
      {"1 + x", Bin("+", Num("1"), Id("x8"), U(8)), U(8)},
      {"uint64 * uint256", Bin("*", Id("a64"), Id("b256"), U(256)), U(256)},
      {"uint256 * uint64", Bin("*", Id("b256"), Id("a64"), U(256)), U(256)},
      {"uint8 + uint16", Bin("+", Id("x8"), Id("x16"), U(16)), U(16)},
      {"length", Mem(Id("s"), "length", U(256)), U(64)},
      {"length of a state array", Mem(Id("items"), "length", U(256)), U(64)},
      {"comparison", Bin("<", Id("x8"), Id("x16"), Bool()), Bool()},
      {"logical and", Bin("&&", Id("x8"), Id("x16"), Bool()), Bool()},
      {"shift takes the left type", Bin("<<", Id("x8"), Id("b256"), U(8)), U(8)},
      {"local shadows the state variable", Id("total", U(256)), U(8)},
      {"state variable", Id("balances"), Map(Addr(), U(256))},
      {"one index into mapping(address => uint256)",
       Ix(Id("balances"), Id("who", Addr()), ir::MakeType(TypeKind::Unknown)), U(256)},
      {"two indexes into a nested mapping",
       Ix(Ix(Id("allowances"), Id("who", Addr())), Id("who", Addr()),
          ir::MakeType(TypeKind::Unknown)),
       U(256)},
      {"block.timestamp", Mem(Id("block"), "timestamp", U(256)), U(64)},
      {"block.number", Mem(Id("block"), "number", U(256)), U(64)},
      {"anything else: the recorded type", Call(Id("mystery"), {}, Str()), Str()},
      {"nil", nullptr, ir::NamedType(TypeKind::Unknown, "")},
  };
  for (const Case& c : cases) {
    TypeRef got = e.resolveExprType(c.x);
    EXPECT_TRUE(got == c.want) << c.what << ": got " << ir::TypeText(got) << ", want "
                               << ir::TypeText(c.want);
  }
}

// mapAccessorNames is static and depends only on the value type. Typed accessors follow gnoType's
// rounding: uint24 gets U32, uint40 gets U64, and unsigned widths above 64 get U256, as do bool
// and string. Every other value uses the generic Get and Set, including I256 and an int of width
// 0.
TEST_F(EmitTest, MappingAccessorNames) {
  struct Case {
    TypeRef value;
    std::string getter, setter;
  };
  const std::vector<Case> cases = {
      {U(256), "GetU256", "SetU256"}, {U(128), "GetU256", "SetU256"},
      {U(8), "GetU8", "SetU8"},       {U(16), "GetU16", "SetU16"},
      {U(24), "GetU32", "SetU32"},    {U(32), "GetU32", "SetU32"},
      {U(40), "GetU64", "SetU64"},    {U(64), "GetU64", "SetU64"},
      {I(8), "GetI8", "SetI8"},       {I(16), "GetI16", "SetI16"},
      {I(24), "GetI32", "SetI32"},    {I(64), "GetI64", "SetI64"},
      {Bool(), "GetBool", "SetBool"}, {Str(), "GetString", "SetString"},
      {I(256), "Get", "Set"},         {I(0), "Get", "Set"},
      {Addr(), "Get", "Set"},         {Enum("color"), "Get", "Set"},
      {Struct("acct"), "Get", "Set"}, {Bytes(32), "Get", "Set"},
      {Arr(U(8)), "Get", "Set"},      {Map(Addr(), U(8)), "Get", "Set"},
  };
  for (const Case& c : cases) {
    std::string getter, setter;
    emitCtx::mapAccessorNames(c.value, &getter, &setter);
    EXPECT_EQ(getter, c.getter) << ir::TypeText(c.value);
    EXPECT_EQ(setter, c.setter) << ir::TypeText(c.value);
  }
}

// Keys become strings according to their type. An address uses string(...), and native unsigned or
// enum values use FormatU64 after widening to uint64. U256 uses .String(), signed values use
// FormatI64, bool uses FormatBool, and bytes32 uses string(h[:]). Literal keys are folded to
// decimal text when written, so 0x10 becomes "16". Nested keys are joined in source order with
// KeyJoin. Struct values are read through a helper named after the struct's Go name.
TEST_F(EmitTest, MappingReadsAndTheirKeys) {
  InFunction(true, {{"who", Addr()},
                    {"spender", Addr()},
                    {"k64", U(64)},
                    {"idx", U(256)},
                    {"flag", Bool()},
                    {"i32", I(32)},
                    {"h", Bytes(32)},
                    {"c", Enum("color")}});
  struct Case {
    const char* what;
    const ir::Expr* x;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"address key", Ix(Id("balances"), Id("who")), "balances.GetU256(string(who))"},
      {"two keys", Ix(Ix(Id("allowances"), Id("who")), Id("spender")),
       "allowances.GetU256(solrt.KeyJoin(string(who), string(spender)))"},
      {"uint64 key, uint8 value", Ix(Id("small"), Id("k64")),
       "small.GetU8(solrt.FormatU64(uint64(k64)))"},
      {"uint256 key", Ix(Id("flags"), Id("idx")), "flags.GetBool(idx.String())"},
      {"bool key", Ix(Id("labels"), Id("flag")), "labels.GetString(solrt.FormatBool(flag))"},
      {"signed key", Ix(Id("signed"), Id("i32")), "signed.GetI64(solrt.FormatI64(int64(i32)))"},
      {"literal key", Ix(Id("flags"), Num("5")), "flags.GetBool(\"5\")"},
      {"hexadecimal literal key", Ix(Id("flags"), Num("0x10")), "flags.GetBool(\"16\")"},
      {"bytes32 key", Ix(Id("byHash"), Id("h")), "byHash.GetU256(string(h[:]))"},
      {"enum key", Ix(Id("byColor"), Id("c")), "byColor.GetU256(solrt.FormatU64(uint64(c)))"},
      {"struct read whole", Ix(Id("accounts"), Id("who")), "getAcct(accounts, string(who))"},
      {"struct member read", Mem(Ix(Id("accounts"), Id("who")), "nonce"),
       "getAcct(accounts, string(who)).Nonce"},
      {"address value: typed reader", Ix(Id("delegates"), Id("who")),
       "mapGetAddress(delegates, string(who))"},
  };
  for (const Case& c : cases) {
    bool hole = false;
    EXPECT_EQ(Emit(c.x, &hole), c.want) << c.what;
    EXPECT_FALSE(hole) << c.what;
  }
  // The first read of an address value registers one generic reader under the key "address" and
  // names it mapGetAddress.
  ASSERT_EQ(e.genericReaders.count("address"), 1u);
  EXPECT_EQ(e.genericReaders["address"], "mapGetAddress");

  // Recognition: the keys in source order, fewer keys than levels, and what
  // is not an access to a mapping state variable.
  auto one = e.unwrapMappingAccess(Ix(Id("allowances"), Id("who")));
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->target, "allowances");
  EXPECT_EQ(one->key, "string(who)");
  EXPECT_TRUE(one->value == Map(Addr(), U(256)));
  EXPECT_FALSE(e.unwrapMappingAccess(Ix(Ix(Id("history"), Id("who")), Id("idx"))).has_value())
      << "second index into a mapping of arrays";
  // Binding a local to a mapping type is not enough to make it an access target. Only the name's
  // membership in mapLocals makes it one, as the next check shows.
  e.bindLocalName("lm", Map(Addr(), U(256)));
  EXPECT_FALSE(e.unwrapMappingAccess(Ix(Id("lm"), Id("who"))).has_value())
      << "a local that holds no map";
  // A mapping parameter or a local bound to a whole map is that map.
  e.mapLocals.insert("lm");
  auto local = e.unwrapMappingAccess(Ix(Id("lm"), Id("who")));
  ASSERT_TRUE(local.has_value()) << "a mapping local";
  EXPECT_EQ(local->target, "lm");
  EXPECT_EQ(local->key, "string(who)");
  EXPECT_FALSE(e.unwrapMappingAccess(Ix(Id("items"), Id("idx"))).has_value()) << "an array";
  EXPECT_FALSE(e.unwrapMappingAccess(Id("balances")).has_value()) << "no key";
}

// emitAsString uses the same per-type formatting as mapping keys. A string is written unchanged,
// and a number literal becomes its quoted decimal text.
TEST_F(EmitTest, ValuesAsStrings) {
  InFunction(false, {{"s", Str()},
                     {"who", Addr()},
                     {"a", U(256)},
                     {"i32", I(32)},
                     {"flag", Bool()},
                     {"x8", U(8)},
                     {"c", Enum("color")},
                     {"h", Bytes(32)},
                     {"bs", Bytes(0)},
                     {"wide", I(256)}});
  struct Case {
    const ir::Expr* x;
    std::string want;
  };
  const std::vector<Case> cases = {
      {Id("s"), "s"},
      {Id("who"), "string(who)"},
      {Id("a"), "a.String()"},
      {Id("i32"), "solrt.FormatI64(int64(i32))"},
      {Id("flag"), "solrt.FormatBool(flag)"},
      {Id("x8"), "solrt.FormatU64(uint64(x8))"},
      {Id("c"), "solrt.FormatU64(uint64(c))"},
      {Id("h"), "string(h[:])"},
      {Id("wide"), "wide.String()"},
      {Id("bs"), "string(bs)"},
      {Num("7"), "\"7\""},
  };
  for (const Case& c : cases) {
    e.pending.reset();
    EXPECT_EQ(e.emitAsString(c.x), c.want);
    EXPECT_FALSE(e.pending.has_value()) << c.want;
  }
}

// ---- Functions and statements --------------------------------------------------

TEST_F(EmitTest, BindLocalName) {
  // bindLocalName appends "Local" where a name collides with something the generated code uses. In
  // these cases that is len, cur, address, or total, a state variable of the fixture. Underscored
  // names become camelCase. "_" is returned as is and never recorded, while every other name
  // stores its type under both the IR name and the Gno name.
  InFunction(false, {});
  struct Case {
    std::string name, want;
  };
  const std::vector<Case> cases = {
      {"len", "lenLocal"},       {"total", "totalLocal"}, {"_", "_"},
      {"my_var", "myVar"},       {"cur", "curLocal"},     {"amount", "amount"},
      {"address", "addressLocal"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(e.bindLocalName(c.name, U(64)), c.want) << c.name;
    if (c.name == "_") {
      EXPECT_EQ(e.localNames.count("_"), 0u);
      continue;
    }
    EXPECT_EQ(e.localNames[c.name], c.want);
    EXPECT_TRUE(e.localTypes[c.name] == U(64));
    EXPECT_TRUE(e.localTypes[c.want] == U(64));
  }
}

TEST_F(EmitTest, FunctionSignaturesResultsAndGuards) {
  // A crossing function takes "cur realm" first. A single unnamed result is written as a bare
  // type.
  ir::Function* transfer = Func("transfer", "Transfer", true);
  transfer->Params = {{.Name = "to", .GoName = "to", .Type = Addr()},
                      {.Name = "amount", .GoName = "amount", .Type = U(256)}};
  transfer->Returns = {{.Name = "", .GoName = "", .Type = Bool()}};
  transfer->Body = {Ret(Lit("bool", "true", Bool()))};

  // A named result keeps its GoName, "totalResult". An assignment to "total" is written to that
  // name, and a bare return follows the body.
  ir::Function* sum = Func("sum", "Sum", false);
  sum->Params = {{.Name = "a", .GoName = "a", .Type = U(64)}};
  sum->Returns = {{.Name = "total", .GoName = "totalResult", .Type = U(64)}};
  sum->Body = {Assign("=", Id("total"), Id("a"))};

  ir::Function* twice = Func("twice", "Twice", false);
  twice->Returns = {{.Name = "r", .GoName = "r", .Type = U(64)}};
  twice->Body = {Ret(Id("r"))};

  // With one named and one unnamed result, the unnamed one is written as "_". An empty body with
  // results gets a bare return.
  ir::Function* two = Func("two", "Two", false);
  two->Returns = {{.Name = "r", .GoName = "r", .Type = U(64)},
                  {.Name = "", .GoName = "", .Type = Bool()}};

  // A crossing constructor marked IsInit gets two guards before its body. Only a caller equal to a
  // set deployer may call it, and only while initialized is false; it then sets initialized to
  // true. The contract name "Vault" prefixes both messages.
  ir::Function* init = Func("", "Init", true);
  init->Kind = ir::FunctionKind::Constructor;
  init->IsInit = true;
  init->Params = {{.Name = "seed", .GoName = "seed", .Type = U(64)}};

  ir::Function* bare_init = Func("", "init", false);
  bare_init->Kind = ir::FunctionKind::Constructor;
  bare_init->IsInit = true;

  // Two nonReentrant entries produce one lock guard in the expected text: a check of
  // reentrancyLocked, setting it, and a deferred release.
  ir::Function* guarded = Func("withdraw", "Withdraw", true);
  guarded->Modifiers = {{.Name = "nonReentrant", .Args = {}}, {.Name = "nonReentrant", .Args = {}}};

  struct Case {
    const ir::Function* f;
    std::string want;
  };
  const std::vector<Case> cases = {
      {transfer,
       "func Transfer(cur realm, to address, amount solrt.U256) bool {\n\treturn true\n}\n"},
      {sum, "func Sum(a uint64) (totalResult uint64) {\n\ttotalResult = a\n\treturn\n}\n"},
      {twice, "func Twice() (r uint64) {\n\treturn r\n}\n"},
      {two, "func Two() (r uint64, _ bool) {\n\treturn\n}\n"},
      {init,
       "func Init(cur realm, seed uint64) {\n"
       "\tsolrt.Require(deployer != address(\"\") && cur.Previous().Address() == deployer, "
       "\"Vault: only deployer can initialize\")\n"
       "\tsolrt.Require(!initialized, \"Vault: already initialized\")\n"
       "\tinitialized = true\n"
       "}\n"},
      {bare_init, "func init() {\n}\n"},
      {guarded,
       "func Withdraw(cur realm) {\n"
       "\tsolrt.Require(!reentrancyLocked, \"ReentrancyGuard: reentrant call\")\n"
       "\treentrancyLocked = true\n"
       "\tdefer func() { reentrancyLocked = false }()\n"
       "}\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Function(*c.f), c.want) << c.f->GoName;
    // fnSig holds the signature without its brace, so it is compared with the first output line
    // after " {\n" is appended.
    EXPECT_EQ(e.fnSig + " {\n", c.want.substr(0, c.want.find('\n') + 1)) << c.f->GoName;
  }
}

TEST_F(EmitTest, FunctionWithAnUnknownModifierIsOneHole) {
  // A modifier the emitter does not know turns the whole body into a panic marker, so the body's
  // return is never written.
  ir::Function* f = Func("close", "Close", true);
  f->Modifiers = {{.Name = "onlyOwner", .Args = {}}};
  f->Body = {Ret(nullptr)};
  std::string text = Function(*f);
  EXPECT_NE(text.find("panic(\"UNRESOLVED_MODIFIER\")"), std::string::npos) << text;
  EXPECT_EQ(text.find("return"), std::string::npos) << "the body is not written: " << text;
}

TEST_F(EmitTest, AssignmentsIntoMappingsAndStorageReferences) {
  InFunction(true, {{"who", Addr()}, {"spender", Addr()}, {"v", U(256)}, {"n", U(64)}});
  // A compound assignment into a mapping is a read and a write of the same key. The joined key
  // text is written twice, once in SetU256 and once in GetU256.
  const ir::Expr* two = Ix(Ix(Id("allowances"), Id("who")), Id("spender"));
  EXPECT_EQ(Stmts({Assign("+=", two, Id("v"))}),
            "\tallowances.SetU256(solrt.KeyJoin(string(who), string(spender)), "
            "allowances.GetU256(solrt.KeyJoin(string(who), string(spender))).Add(v))\n");
  EXPECT_EQ(Stmts({Assign("=", Ix(Id("balances"), Id("who")), Num("5"))}),
            "\tbalances.SetU256(string(who), solrt.U256FromU64(5))\n");
  // A member write of a struct in a mapping goes through the pointer helper.
  EXPECT_EQ(Stmts({Assign("=", Mem(Ix(Id("accounts"), Id("who")), "nonce", U(64)), Id("n"))}),
            "\tgetOrInitAcct(accounts, string(who)).Nonce = n\n");
  // A whole struct is stored as a copy.
  EXPECT_EQ(Stmts({Assign("=", Ix(Id("accounts"), Id("who")),
                          m.New(ir::CallExpr{.Type = Struct("acct"),
                                             .Callee = Id("acct"),
                                             .Args = {Id("v"), Id("n")},
                                             .IsStructCtor = true}))}),
            "\tsetAcct(accounts, string(who), Acct{Balance: v, Nonce: n})\n");

  // A storage struct local read from a mapping: a pointer into the map,
  // returned as a copy.
  ir::Function* f = Func("bump", "Bump", true);
  // A storage local read from a mapping is a pointer from getOrInitAcct. Updates through it change
  // the stored struct, and returning it writes the copy *s. nonce += 1 on a uint64 field uses
  // SafeAddU64.
  f->Params = {{.Name = "who", .GoName = "who", .Type = Addr()}};
  f->Returns = {{.Name = "", .GoName = "", .Type = Struct("acct")}};
  f->Body = {Decl("s", Struct("acct"), Ix(Id("accounts"), Id("who")), /*storage=*/true),
             Assign("+=", Mem(Id("s"), "nonce", U(64)), Num("1")), Ret(Id("s"))};
  EXPECT_EQ(Function(*f),
            "func Bump(cur realm, who address) Acct {\n"
            "\ts := getOrInitAcct(accounts, string(who))\n"
            "\ts.Nonce = solrt.SafeAddU64(s.Nonce, 1)\n"
            "\treturn *s\n"
            "}\n");
}

TEST_F(EmitTest, IncrementsDeletesPushAndPop) {
  InFunction(true, {{"x", U(256)}, {"x8", U(8)}, {"who", Addr()}, {"v", U(256)}});
  // ++ and -- become assignments with checked arithmetic of the operand's width. On a mapping
  // element, ++ becomes a read and a write of the same key. delete on a mapping element stores the
  // zero value for its type.
  EXPECT_EQ(Stmts({ExprS(Un("++", Id("x"), U(256)))}), "\tx = x.Add(solrt.U256FromU64(1))\n");
  EXPECT_EQ(Stmts({ExprS(Un("++", Id("x8"), U(8)))}), "\tx8 = solrt.SafeAddU8(x8, 1)\n");
  EXPECT_EQ(Stmts({ExprS(Un("--", Id("x8"), U(8)))}), "\tx8 = solrt.SafeSubU8(x8, 1)\n");
  EXPECT_EQ(Stmts({ExprS(Un("++", Ix(Id("balances"), Id("who")), U(256)))}),
            "\tbalances.SetU256(string(who), balances.GetU256(string(who)).Add("
            "solrt.U256FromU64(1)))\n");
  EXPECT_EQ(Stmts({ExprS(Un("delete", Ix(Id("balances"), Id("who")), {}))}),
            "\tbalances.SetU256(string(who), solrt.U256Zero())\n");
  e.unchecked = true;
  EXPECT_EQ(Stmts({ExprS(Un("++", Id("x"), U(256)))}),
            "\tx = x.UncheckedAdd(solrt.U256FromU64(1))\n");
  // Unchecked ++ on a native width stays Gno's own x8++, while on U256 it becomes UncheckedAdd.
  EXPECT_EQ(Stmts({ExprS(Un("++", Id("x8"), U(8)))}), "\tx8++\n");
  e.unchecked = false;

  // Push and pop on the state array and through a storage local.
  const ir::Expr* push_state = Call(Mem(Id("items"), "push"), {Id("v")});
  const ir::Expr* pop_state = Call(Mem(Id("items"), "pop"), {});
  // push appends, and pop reslices off the last element. Through a storage local bound as &items,
  // the same operations go through *arr.
  EXPECT_EQ(Stmts({ExprS(push_state), ExprS(pop_state)}),
            "\titems = append(items, v)\n\titems = items[:len(items)-1]\n");
  ir::Function* keep = Func("keep", "Keep", true);
  keep->Params = {{.Name = "v", .GoName = "v", .Type = U(256)}};
  keep->Body = {Decl("arr", Arr(U(256)), Id("items"), /*storage=*/true),
                ExprS(Call(Mem(Id("arr"), "push"), {Id("v")})),
                ExprS(Call(Mem(Id("arr"), "pop"), {}))};
  EXPECT_EQ(Function(*keep),
            "func Keep(cur realm, v solrt.U256) {\n"
            "\tarr := &items\n"
            "\t*arr = append(*arr, v)\n"
            "\t*arr = (*arr)[:len(*arr)-1]\n"
            "}\n");
  // The binding of arr made while writing Keep is still in the context, so length is read through
  // the pointer.
  EXPECT_EQ(Emit(Mem(Id("arr"), "length", U(256))), "uint64(len(*arr))");
}

TEST_F(EmitTest, LoopsBlocksEventsAndReverts) {
  // A for loop with a U256 counter uses the U256 forms in all three clauses, and a missing
  // condition leaves its clause empty. A block that declares a variable is braced; one that only
  // assigns is written inline.
  InFunction(true, {{"n", U(256)}, {"who", Addr()}, {"v", U(256)}, {"flag", Bool()}});
  const ir::Stmt* init = Decl("i", U(256), Num("0"));
  const ir::Expr* cond = Bin("<", Id("i"), Id("n"), Bool());
  const ir::Stmt* post = ExprS(Un("++", Id("i"), U(256)));
  EXPECT_EQ(Stmts({m.New(ir::ForStmt{.Init = init, .Cond = cond, .Post = post, .Body = {}})}),
            "\tfor i := solrt.U256FromU64(0); i.Lt(n); i = i.Add(solrt.U256FromU64(1)) {\n\t}\n");
  EXPECT_EQ(Stmts({m.New(ir::ForStmt{.Init = init, .Cond = nullptr, .Post = post,
                                     .Body = {m.New(ir::BreakStmt{})}})}),
            "\tfor i := solrt.U256FromU64(0); ; i = i.Add(solrt.U256FromU64(1)) {\n"
            "\t\tbreak\n\t}\n");

  // A block that declares is braced and scoped; one that only assigns is
  // written in place; x declared after the block is a new binding.
  const ir::Stmt* inner = m.New(ir::BlockStmt{.Stmts = {Decl("x", U(64), Id("y")),
                                                         Assign("=", Id("y"), Id("x"))}});
  const ir::Stmt* plain = m.New(ir::BlockStmt{.Stmts = {Assign("=", Id("flag"), Id("flag"))}});
  ir::Function* blocks = Func("blocks", "Blocks", false);
  blocks->Params = {{.Name = "y", .GoName = "y", .Type = U(64)},
                    {.Name = "flag", .GoName = "flag", .Type = Bool()}};
  blocks->Body = {inner, plain, Decl("x", Bool(), Id("flag")), Assign("=", Id("flag"), Id("x"))};
  EXPECT_EQ(Function(*blocks),
            "func Blocks(y uint64, flag bool) {\n"
            "\t{\n\t\tx := y\n\t\ty = x\n\t}\n"
            "\tflag = flag\n"
            "\tx := flag\n"
            "\tflag = x\n"
            "}\n");
  // After Blocks, x is bound as Bool: the later declaration replaced the uint64 x of the inner
  // block.
  EXPECT_TRUE(e.localTypes["x"] == Bool()) << "the later x is a new binding";
  // Enters a crossing function again with the four locals, for the event and revert statements
  // that follow.
  InFunction(true, {{"n", U(256)}, {"who", Addr()}, {"v", U(256)}, {"flag", Bool()}});

  // Events: the definition's parameter names, or arg0, arg1, ...
  const ir::Stmt* known = m.New(ir::EmitStmt{
      .EventName = "Transfer", .Args = {Id("who"), Id("who"), Id("v")}});
  const ir::Stmt* unknown =
      m.New(ir::EmitStmt{.EventName = "Ping", .Args = {Id("v"), Id("flag")}});
  // Each event argument is formatted as a string, in the same way as mapping keys. An address
  // becomes string(who), and a U256 becomes .String(). The custom-error reverts after this join
  // the error name and the formatted arguments into one message.
  EXPECT_EQ(Stmts({known, unknown}),
            "\tchain.Emit(\"Transfer\", \"from\", string(who), \"to\", string(who), \"value\", "
            "v.String())\n"
            "\tchain.Emit(\"Ping\", \"arg0\", v.String(), \"arg1\", solrt.FormatBool(flag))\n");

  // A custom error: its name and its arguments' values are the message; one
  // without arguments is its bare name.
  EXPECT_EQ(Stmts({m.New(ir::RevertStmt{.ErrorName = "InsufficientBalance",
                                        .Args = {Id("v"), Id("n")}}),
                   m.New(ir::RevertStmt{.ErrorName = "Paused", .Args = {}})}),
            "\tsolrt.Revert(\"InsufficientBalance(\" + v.String() + \", \" + "
            "n.String() + \")\")\n"
            "\tsolrt.Revert(\"Paused\")\n");
}

TEST_F(EmitTest, HolesTakeTheIndentOfTheirStatement) {
  // With an assisted answer, the spliced lines take the indentation of the hole's statement: two
  // tabs inside the if. The BEGIN line carries the hole ID, model and source, and the END line
  // repeats the ID.
  auto resolver = UseAssistResolver();
  ir::Hole* h = m.New<ir::Hole>();
  h->ID = "0123456789ab";
  h->Reason = "UNSUPPORTED_YUL";
  ir::Function* f = Func("run", "Run", true);
  f->Body = {m.New(ir::IfStmt{.Cond = Lit("bool", "true", Bool()),
                              .Then = {m.New(ir::HoleStmt{.Hole = h})},
                              .Else = {}})};
  EXPECT_EQ(Function(*f),
            "func Run(cur realm) {\n"
            "\tif true {\n"
            "\t\t// BEGIN quarn-ai hole=0123456789ab model=m1 source=ai\n"
            "\t\tx := 1\n"
            "\t\t_ = x\n"
            "\t\t// END quarn-ai hole=0123456789ab\n"
            "\t}\n"
            "}\n");
  // The request carries the contract name, the signature without its brace, the crossing flag and
  // the allowed import paths. It also carries a state summary, one "- name GnoType" line per
  // variable in declaration order.
  ASSERT_EQ(resolver->asked.size(), 1u);
  const resolve::HoleRequest& req = resolver->asked[0];
  EXPECT_EQ(req.Hole, h);
  EXPECT_EQ(req.ContractName, "Vault");
  EXPECT_EQ(req.FunctionSignature, "func Run(cur realm)");
  EXPECT_TRUE(req.IsCrossing);
  EXPECT_EQ(req.AllowedImports,
            (std::vector<std::string>{"chain", "chain/banker", "chain/runtime",
                                      "chain/runtime/unsafe"}));
  EXPECT_EQ(req.StateVarsSummary.substr(0, req.StateVarsSummary.find('\n')),
            "- balances *solrt.OrderedMap");
  EXPECT_EQ(req.StateVarsSummary.substr(req.StateVarsSummary.rfind('\n') + 1),
            "- total solrt.U256");
}

TEST_F(EmitTest, WrittenRuntimeCallsAreRecordedAndAnAnswerKeepsTheWholeRuntime) {
  InFunction(true, {{"a", U(256)}, {"b", U(256)}, {"s", U(16)}});
  // runtimeUses records the U256 methods and the free runtime functions that written code calls.
  // Neither set lists the other's entries.
  EXPECT_EQ(Emit(Bin("*", Id("a", U(256)), Id("b", U(256)), U(256))), "a.Mul(b)");
  EXPECT_EQ(Emit(Bin("+", Id("s", U(16)), Id("s", U(16)), U(16))), "solrt.SafeAddU16(s, s)");
  EXPECT_EQ(e.runtimeUses.Methods, (std::set<std::string>{"Mul"}));
  EXPECT_EQ(e.runtimeUses.Names, (std::set<std::string>{"SafeAddU16"}));
  EXPECT_FALSE(e.runtimeUses.All);

  // A stub calls nothing of the runtime; an answer may call anything in it.
  ir::Hole* h = m.New<ir::Hole>();
  h->ID = "0123456789ab";
  h->Reason = "UNSUPPORTED_YUL";
  ir::Function* f = Func("run", "Run", true);
  f->Body = {m.New(ir::HoleStmt{.Hole = h})};
  // Without an assisted resolver, the hole is written as a stub that calls nothing of the runtime,
  // so All stays false. Splicing an answer sets All, because the answer may call any runtime name.
  Function(*f);
  EXPECT_FALSE(e.runtimeUses.All);
  UseAssistResolver();
  Function(*f);
  EXPECT_TRUE(e.runtimeUses.All);
}

TEST_F(EmitTest, AHoleInAMappingKeyIsAskedForOnce) {
  // An element of a bytes value kept in a mapping, keyed by a hole: the key
  // is written once, so the resolver hears of the hole once.
  State("blobs", Map(Addr(), Bytes(0)));
  // UseAssistResolver runs setup again, so the context sees "blobs", which was added after Build.
  // The assignment writes element 0 of blobs[key], and the hole key reaches the resolver once.
  auto resolver = UseAssistResolver();
  InFunction(true, {{"b", Bytes(1)}});
  ir::Hole* h = m.New<ir::Hole>();
  h->ID = "0123456789ab";
  h->Reason = "UNSUPPORTED_YUL";
  const ir::Expr* key = m.New(ir::HoleExpr{.Type = Addr(), .Hole = h});
  Stmts({Assign("=", Ix(Ix(Id("blobs"), key), Num("0")), Id("b"))});
  ASSERT_EQ(resolver->asked.size(), 1u);
  EXPECT_EQ(resolver->asked[0].Hole, h);
}

// ---- Constant folding -----------------------------------------------------------

TEST(BigIntTest, ParsesNumberLiterals) {
  // BigInt::Parse accepts decimal and hex text with underscores. It also accepts exponent notation
  // with a fractional mantissa or a negative exponent, as long as the result is whole: 2.5e3 gives
  // 2500 and 100e-2 gives 1. 2.5 and 1e-2 are not whole, and "0x" has no digits, so they give
  // nothing. The largest 256-bit value parses the same in decimal and in hex.
  struct Case {
    std::string text;
    std::optional<std::string> want;  // decimal; nothing when not a whole number
  };
  const std::vector<Case> cases = {
      {"0", "0"},
      {"123", "123"},
      {"1_000_000", "1000000"},
      {"0xff", "255"},
      {"0xFF", "255"},
      {"0x_ff", "255"},
      {"1e18", "1000000000000000000"},
      {"1E3", "1000"},
      {"2.5e3", "2500"},
      {"100e-2", "1"},
      {"0.0", "0"},
      {"115792089237316195423570985008687907853269984665640564039457584007913129639935",
       "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
      {"0xffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
       "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
      {"2.5", std::nullopt},
      {"1e-2", std::nullopt},
      {"0x", std::nullopt},
      {"0xfg", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = BigInt::Parse(c.text);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << "\"" << c.text << "\"";
    if (got) {
      EXPECT_EQ(got->Decimal(), *c.want) << c.text;
    }
  }
  // 18446744073709551616 is 2^64. It needs 65 bits, so U64 has no value, while 2^64-1 fits
  // exactly.
  auto two64 = BigInt::Parse("18446744073709551616");
  ASSERT_TRUE(two64.has_value());
  EXPECT_FALSE(two64->U64().has_value());
  EXPECT_EQ(two64->BitLen(), 65u);
  EXPECT_EQ(BigInt::Parse("18446744073709551615")->U64(), 18446744073709551615ULL);
  EXPECT_EQ(BigInt::FromU64(0).Decimal(), "0");
  EXPECT_TRUE(BigInt::FromU64(0).IsZero());
}

TEST_F(EmitTest, FoldsConstantExpressions) {
  // bin types every node IntConst, which is what makes it eligible for folding. The "typed
  // operand" case uses U(8) and gives nothing.
  auto lit = [&](const std::string& v) { return Num(v); };
  auto bin = [&](const std::string& op, const ir::Expr* l, const ir::Expr* r) {
    return Bin(op, l, r, IntConst());
  };
  struct Case {
    const char* what;
    const ir::Expr* x;
    std::optional<std::string> want;
  };
  // Division truncates toward zero: -7 / 2 is -3.5, which gives -3. The remainder takes the
  // dividend's sign: -7 - (-3 * 2) = -1. 0**0 folds to 1. Division or remainder by zero, a
  // negative exponent and a power as large as 10**100000 give no value.
  const std::vector<Case> cases = {
      {"10**18", bin("**", lit("10"), lit("18")), "1000000000000000000"},
      {"2**256-1", bin("-", bin("**", lit("2"), lit("256")), lit("1")),
       "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
      {"1<<255", bin("<<", lit("1"), lit("255")),
       "57896044618658097711785492504343953926634992332820282019728792003956564819968"},
      {"0xff & 0x0f", bin("&", lit("0xff"), lit("0x0f")), "15"},
      {"0xf0 | 0x0f", bin("|", lit("0xf0"), lit("0x0f")), "255"},
      {"0xff ^ 0x0f", bin("^", lit("0xff"), lit("0x0f")), "240"},
      {"256 >> 4", bin(">>", lit("256"), lit("4")), "16"},
      {"1e18 * 3", bin("*", lit("1e18"), lit("3")), "3000000000000000000"},
      {"-7 / 2 truncates towards zero", bin("/", Un("-", lit("7"), IntConst()), lit("2")), "-3"},
      {"-7 % 2 has the dividend's sign", bin("%", Un("-", lit("7"), IntConst()), lit("2")), "-1"},
      {"0**0", bin("**", lit("0"), lit("0")), "1"},
      {"(-2)**3", bin("**", Un("-", lit("2"), IntConst()), lit("3")), "-8"},
      {"(5)", m.New(ir::TupleExpr{.Type = IntConst(), .Components = {lit("5")}}), "5"},
      {"7 / 0", bin("/", lit("7"), lit("0")), std::nullopt},
      {"7 % 0", bin("%", lit("7"), lit("0")), std::nullopt},
      {"2 ** -1", bin("**", lit("2"), Un("-", lit("1"), IntConst())), std::nullopt},
      {"a huge power", bin("**", lit("10"), lit("100000")), std::nullopt},
      {"a typed operand is not folded", Bin("+", lit("1"), lit("2"), U(8)), std::nullopt},
      {"an identifier", Id("x", U(8)), std::nullopt},
      {"a string", Lit("string", "12", Str()), std::nullopt},
  };
  for (const Case& c : cases) {
    auto got = foldConstant(c.x);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(got->Decimal(), *c.want) << c.what;
    }
  }
  // A null expression folds to nothing rather than failing.
  EXPECT_FALSE(foldConstant(nullptr).has_value());
}

TEST_F(EmitTest, FoldsTheComplementOfAConstant) {
  // The complement is taken on an unbounded signed value, so ~x equals -x - 1: ~5 is -6.
  EXPECT_EQ(foldConstant(Un("~", Num("5"), IntConst()))->Decimal(), "-6");
}

}  // namespace
}  // namespace quarn::codegen
