/*
 * Tests the IR's plain records and their printer: TypeRef predicates and equality, the text of
 * each kind enum and its reverse parse, hole identity and recording, snippet extraction from a
 * span, stable node addresses in a Module, and the exact text that TypeText, PrintModule and the
 * partial print entry points write. Types are built with MakeType, MappingType, ArrayType and
 * NamedType. Records are filled with designated initializers and allocated through Module::New,
 * whose returned pointers the tree then links to each other.
 */
#include "ir/ir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ir/lower.h"
#include "ir/print.h"
#include "support/gotext.h"

// Designated initializers that leave fields at their defaults are the point
// of the plain-record IR; GCC 12 warns about them under -Wextra.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace quarn::ir {
namespace {

TypeRef U(int64_t bits) { return MakeType(TypeKind::Uint, bits); }
TypeRef I(int64_t bits) { return MakeType(TypeKind::Int, bits); }
TypeRef Addr() { return MakeType(TypeKind::Address); }
TypeRef Bool() { return MakeType(TypeKind::Bool); }

TEST(TypeRefTest, Predicates) {
  struct Case {
    std::string name;
    TypeRef t;
    bool u256, u64, wide, s64, contains_wide;
  };
  // IsU256 holds for any uint wider than 64 bits, uint72 and uint128 included. IsU64OrSmaller
  // holds for uint up to 64 bits but not for size 0. IsWideSigned and IsSigned64OrSmaller split
  // int the same way. ContainsWideSigned looks through mapping keys and values and array elements
  // at any depth, while the container itself is never wide. bytes32 matches none of these
  // predicates.
  const Case cases[] = {
      {"uint8", U(8), false, true, false, false, false},
      {"uint64", U(64), false, true, false, false, false},
      {"uint72", U(72), true, false, false, false, false},
      {"uint128", U(128), true, false, false, false, false},
      {"uint256", U(256), true, false, false, false, false},
      {"uint0", U(0), false, false, false, false, false},
      {"int0", I(0), false, false, false, false, false},
      {"int64", I(64), false, false, false, true, false},
      {"int72", I(72), false, false, true, false, true},
      {"int128", I(128), false, false, true, false, true},
      {"bytes32 is not uint", MakeType(TypeKind::Bytes, 32), false, false, false, false, false},
      {"mapping address=>int72", MappingType(Addr(), I(72)), false, false, false,
       false, true},
      {"int256[]", ArrayType(I(256)), false, false, false, false, true},
      {"mapping uint=>mapping uint=>int256", MappingType(U(256), MappingType(U(256), I(256))),
       false, false, false, false, true},
      {"mapping int256=>bool (key)", MappingType(I(256), Bool()), false, false, false,
       false, true},
      {"mapping address=>uint256", MappingType(Addr(), U(256)), false, false, false,
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.t.IsU256(), c.u256);
    EXPECT_EQ(c.t.IsU64OrSmaller(), c.u64);
    EXPECT_EQ(c.t.IsWideSigned(), c.wide);
    EXPECT_EQ(c.t.IsSigned64OrSmaller(), c.s64);
    EXPECT_EQ(c.t.ContainsWideSigned(), c.contains_wide);
  }
}

// The texts are what the printer, the reports and the hole scopes write, so
// each kind is pinned to its text, and the compiler's words read back.
TEST(KindTextTest, EveryKindHasItsText) {
  const std::pair<TypeKind, std::string_view> types[] = {
      {TypeKind::Zero, ""},          {TypeKind::Bool, "bool"},       {TypeKind::String, "string"},
      {TypeKind::Address, "address"}, {TypeKind::Bytes, "bytes"},    {TypeKind::Uint, "uint"},
      {TypeKind::Int, "int"},         {TypeKind::IntConst, "int_const"},
      {TypeKind::Mapping, "mapping"}, {TypeKind::Array, "array"},    {TypeKind::Struct, "struct"},
      {TypeKind::Enum, "enum"},       {TypeKind::Contract, "contract"},
      {TypeKind::Unknown, "unknown"},
  };
  for (const auto& [kind, text] : types) EXPECT_EQ(KindText(kind), text);

  // The compiler's word, parsed and printed back, gives the same word for each known value.
  for (std::string_view w : {"contract", "interface", "library"}) {
    EXPECT_EQ(KindText(ContractKindFromText(w)), w);
  }
  for (std::string_view w : {"function", "constructor", "fallback", "receive"}) {
    EXPECT_EQ(KindText(FunctionKindFromText(w)), w);
  }
  for (std::string_view w : {"public", "external", "internal", "private"}) {
    EXPECT_EQ(VisibilityText(VisibilityFromText(w)), w);
  }
  // Anything else, the empty text included, is Unset, whose text is empty.
  for (std::string_view w : {"", "Contract", "freeFunction", "default"}) {
    // Matching is exact and case-sensitive, so "Contract" is Unset too.
    EXPECT_EQ(ContractKindFromText(w), ContractKind::Unset) << w;
    EXPECT_EQ(FunctionKindFromText(w), FunctionKind::Unset) << w;
    EXPECT_EQ(VisibilityFromText(w), Visibility::Unset) << w;
  }
  EXPECT_EQ(KindText(ContractKind::Unset), "");
  EXPECT_EQ(KindText(FunctionKind::Unset), "");
  EXPECT_EQ(VisibilityText(Visibility::Unset), "");
}

// Equality looks into sub-types by value and also compares ArrayLen and the kind of a named type.
// Two default TypeRefs are equal.
TEST(TypeRefTest, EqualityComparesSubTypesByValue) {
  EXPECT_EQ(MappingType(Addr(), U(256)), MappingType(Addr(), U(256)));
  EXPECT_FALSE(MappingType(Addr(), U(256)) == MappingType(Addr(), U(8)));
  // An array with no element type differs from one with a uint8 element.
  EXPECT_FALSE(ArrayType(U(8)) == MakeType(TypeKind::Array));
  TypeRef fixed = ArrayType(U(8));
  fixed.ArrayLen = 3;
  EXPECT_FALSE(fixed == ArrayType(U(8)));
  EXPECT_FALSE(NamedType(TypeKind::Struct, "A") == NamedType(TypeKind::Enum, "A"));
  EXPECT_EQ(TypeRef{}, TypeRef{});
}

TEST(HoleTest, IdentityIsTruncatedSha256OfReasonScopeSnippet) {
  // Expected values computed independently:
  // sha256(b"UNSUPPORTED_YUL\nf\nassembly {}").hexdigest()[:12]
  Hole h = newHole("UNSUPPORTED_YUL", "assembly {}", "f");
  EXPECT_EQ(h.ID, "ed60a3469035");
  EXPECT_EQ(h.Reason, "UNSUPPORTED_YUL");
  EXPECT_EQ(h.OriginalSolidity, "assembly {}");
  EXPECT_EQ(h.ScopeSummary, "f");
  EXPECT_EQ(h.ResolvedGno, "");
  EXPECT_FALSE(h.Verified);
  EXPECT_EQ(newHole("UNSUPPORTED_SELFDESTRUCT", "selfdestruct", "killer").ID, "aa11edb3614d");

  // Same inputs share an ID; each of the three parts changes it, and so does
  // moving text across the separator.
  EXPECT_EQ(newHole("R", "x", "s").ID, newHole("R", "x", "s").ID);
  const std::string base = newHole("R", "x", "s").ID;
  EXPECT_NE(newHole("R2", "x", "s").ID, base);
  EXPECT_NE(newHole("R", "y", "s").ID, base);
  EXPECT_NE(newHole("R", "x", "t").ID, base);
  // Swapping snippet and scope changes the ID, so the order of the parts counts, not just their
  // text.
  EXPECT_NE(newHole("R", "s", "x").ID, base);
  EXPECT_NE(newHole("R", "", "s\nx").ID, newHole("R", "s\nx", "").ID);
}

TEST(HoleTest, ScopeNameAndRecording) {
  // A null function names the scope "contract". An unnamed function is named by its kind's text.
  EXPECT_EQ(fnScopeName(nullptr), "contract");
  Function named{.Name = "transfer", .Kind = FunctionKind::Function};
  Function ctor{.Kind = FunctionKind::Constructor};
  Function recv{.Kind = FunctionKind::Receive};
  EXPECT_EQ(fnScopeName(&named), "transfer");
  EXPECT_EQ(fnScopeName(&ctor), "constructor");
  EXPECT_EQ(fnScopeName(&recv), "receive");

  Contract c;
  Function f;
  Hole a, b, d;
  // recordHole appends the same hole pointer to each owner it is given, skips a null owner, and
  // keeps the order of the calls.
  recordHole(&c, &f, &a);
  recordHole(&c, nullptr, &b);
  recordHole(nullptr, &f, &d);
  EXPECT_EQ(c.Holes, (std::vector<Hole*>{&a, &b}));
  EXPECT_EQ(f.Holes, (std::vector<Hole*>{&a, &d}));
}

TEST(SnippetTest, TrimsAndClamps) {
  const std::string text = "0123456789ab  x  tail";  // bytes 12..16 are "  x  "
  struct Case {
    std::string span;
    std::string want;
  };
  // The span is clamped to the text. A span running past the end is cut there. A start at or
  // beyond the end, a negative value, a zero length or a span that fails to parse gives the empty
  // string. The result is trimmed of surrounding whitespace, so the five bytes at 12 give "x".
  // With the largest int64 length the whole text still comes back.
  const Case cases[] = {
      {"12:5:0", "x"},
      {"0:4:0", "0123"},
      {"17:100:0", "tail"},  // runs past the end: cut there
      {"21:1:0", ""},        // starts at the end
      {"99:1:0", ""},        // starts beyond the end
      {"-1:5:0", ""},        // negative start
      {"2:-1:0", ""},        // negative length
      {"12:5", ""},          // does not parse
      {"a:b:c", ""},
      {"12:0:0", ""},
      {"0:9223372036854775807:0", "0123456789ab  x  tail"},  // no overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extractSnippet(text, c.span), c.want) << c.span;
  }
  EXPECT_EQ(extractSnippet("", "0:1:0"), "");
  // Trimming drops the trailing spaces, '\r' and '\n' but keeps the inner newline and tab.
  EXPECT_EQ(extractSnippet("a\n\t b \r\n", "0:8:0"), "a\n\t b");
}

// After one IdentExpr, one Hole and 10000 more literals, the Module is moved. Pointers taken
// before all that must still read their values.
TEST(ModuleTest, NodesKeepTheirAddresses) {
  Module m;
  const Expr* first = m.New(IdentExpr{.Type = U(8), .Name = "x"});
  Hole* h = m.New(Hole{.ID = "id"});
  std::vector<const Expr*> many;
  for (int i = 0; i < 10000; ++i) {
    many.push_back(m.New(LiteralExpr{.Type = {}, .Kind = "number", .Value = std::to_string(i)}));
  }
  Module moved = std::move(m);
  ASSERT_NE(first->As<IdentExpr>(), nullptr);
  EXPECT_EQ(first->As<IdentExpr>()->Name, "x");
  EXPECT_EQ(h->ID, "id");
  EXPECT_EQ(many[9999]->As<LiteralExpr>()->Value, "9999");
  EXPECT_EQ(first->ExprType(), U(8));
  // As<T> gives null when the node is of another kind.
  EXPECT_EQ(many[0]->As<IdentExpr>(), nullptr);
}

TEST(PrintTest, TypeText) {
  TypeRef odd = MakeType(TypeKind::Array);  // array without an element type
  TypeRef fixed = ArrayType(U(256));
  fixed.ArrayLen = 3;
  TypeRef named_uint = U(8);
  named_uint.Name = "x";
  // A well-formed type prints compactly: sized kinds with their bit size, named kinds with the
  // name quoted, and mappings and arrays by recursion. An empty TypeRef prints "none". A type
  // whose fields don't fit its kind's compact form falls back to a braced list of its non-default
  // fields. Such types are an array without an element, a fixed length, a named uint, a sized bool
  // or a zero kind. The Kind entry is left out there when it is empty.
  const std::pair<TypeRef, std::string> cases[] = {
      {TypeRef{}, "none"},
      {Bool(), "bool"},
      {MakeType(TypeKind::String), "string"},
      {Addr(), "address"},
      {MakeType(TypeKind::IntConst), "int_const"},
      {U(256), "uint256"},
      {U(0), "uint0"},
      {I(8), "int8"},
      {MakeType(TypeKind::Bytes), "bytes"},
      {MakeType(TypeKind::Bytes, 32), "bytes32"},
      {NamedType(TypeKind::Struct, "Info"), "struct(\"Info\")"},
      {NamedType(TypeKind::Enum, "State"), "enum(\"State\")"},
      {NamedType(TypeKind::Contract, "IERC20"), "contract(\"IERC20\")"},
      {NamedType(TypeKind::Unknown, "tuple(uint256,bool)"), "unknown(\"tuple(uint256,bool)\")"},
      {NamedType(TypeKind::Unknown, ""), "unknown(\"\")"},
      {MappingType(Addr(), MappingType(Addr(), U(256))),
       "mapping(address,mapping(address,uint256))"},
      {ArrayType(ArrayType(Bool())), "array(array(bool))"},
      {odd, "{Kind=\"array\"}"},
      {fixed, "{Kind=\"array\" ElemType=uint256 ArrayLen=3}"},
      {named_uint, "{Kind=\"uint\" BitSize=8 Name=\"x\"}"},
      {MakeType(TypeKind::Bool, 3), "{Kind=\"bool\" BitSize=3}"},
      {MakeType(TypeKind::Zero, 3), "{BitSize=3}"},
  };
  for (const auto& [t, want] : cases) EXPECT_EQ(TypeText(t), want);
}

// Builds one contract that uses every record kind and every field, and
// checks the whole printed text.
TEST(PrintTest, EveryKindAndField) {
  Module m;
  m.Name = "quarn";
  // The lambdas allocate through m, so every node they make lives as long as the module.
  auto ident = [&](const char* name, TypeRef t) {
    return m.New(IdentExpr{.Type = std::move(t), .Name = name});
  };
  auto lit = [&](const char* v) {
    return m.New(LiteralExpr{.Type = MakeType(TypeKind::IntConst), .Kind = "number", .Value = v});
  };
  // One hole is linked from the contract, the function, a HoleStmt and a HoleExpr. The full record
  // is printed at each of those places except the function's line, which lists only its ID.
  Hole* hole = m.New(Hole{.ID = "0123456789ab",
                          .Reason = "UNSUPPORTED_YUL",
                          .OriginalSolidity = "assembly {\n}",
                          .ScopeSummary = "f",
                          .ResolvedGno = "x := 1",
                          .Verified = true});

  Contract* c = m.New<Contract>();
  m.Contracts.push_back(c);
  c->Name = "Token";
  c->GoPkgName = "token";
  c->Kind = ContractKind::Contract;
  c->Abstract = true;
  c->BaseNames = {"ERC20", "Ownable"};
  // A null entry in a list prints as "nil", as the null tuple component below does too.
  c->BaseCtorArgs["ERC20"] = {
      m.New(LiteralExpr{.Type = MakeType(TypeKind::String), .Kind = "string", .Value = "T\"k"}),
      nullptr};
  c->Enums.push_back(m.New(EnumDef{.Name = "S", .GoName = "S", .Members = {"A", "B"}}));
  c->Structs.push_back(m.New(StructDef{
      .Name = "P", .GoName = "P", .Fields = {{.Name = "a", .GoName = "A", .Type = U(64)}}}));
  c->Events.push_back(m.New(EventDef{.Name = "E", .Params = {{.Name = "v", .Type = U(256)}}}));
  c->Errors.push_back(m.New(ErrorDef{.Name = "Err", .Params = {}}));
  c->StateVars.push_back(m.New(StateVar{.Name = "total",
                                        .GoName = "total",
                                        .GetterGoName = "Total",
                                        .Type = U(256),
                                        .Visibility = Visibility::Public,
                                        .Constant = true,
                                        .Immutable = true,
                                        .InitialValue = lit("1")}));
  c->Modifiers.push_back(m.New(ModifierDef{.Name = "only",
                                           .Params = {{.Name = "who", .Type = Addr()}},
                                           .Body = {m.New(PlaceholderStmt{})}}));
  c->Holes = {hole};
  c->UsesReentrancyGuard = c->UsesRuntime = c->UsesRuntimeUnsafe = c->UsesChainEmit = true;
  c->UsesBanker = c->UsesSolrt = c->HasInitArgs = c->IdiomaticGRC20 = true;
  c->IdiomaticOwnable = c->HasMint = c->HasBurn = true;
  c->DecimalsDefault = 18;

  Function* f = m.New<Function>();
  c->Functions.push_back(f);
  f->Name = "f";
  f->GoName = "F";
  f->Kind = FunctionKind::Function;
  f->IsInit = f->IsCrossing = f->IsGetter = f->Virtual = f->IsOverride = true;
  f->Payable = f->ViewOrPure = true;
  f->Visibility = Visibility::Public;
  f->Params = {{.Name = "x", .GoName = "x", .Type = U(8)}, {.Name = "", .Type = Bool()}};
  f->Returns = {{.Name = "r", .Type = U(256)}};
  f->Modifiers = {{.Name = "only", .Args = {ident("x", U(8))}}, {.Name = "plain", .Args = {}}};
  f->Holes = {hole};

  const Expr* x = ident("x", U(8));
  const Expr* call = m.New(CallExpr{.Type = U(64),
                                    .Callee = ident("uint", U(64)),
                                    .Args = {x},
                                    .IsTypeCast = true,
                                    .IsStructCtor = true,
                                    .CastTarget = U(64)});
  const Expr* tuple = m.New(TupleExpr{.Type = NamedType(TypeKind::Unknown, "tuple(uint8,,uint8)"),
                                      .Components = {x, nullptr, x}});
  const Expr* ternary = m.New(TernaryExpr{
      .Type = U(8), .Cond = ident("b", Bool()), .TrueExpr = x, .FalseExpr = lit("2")});
  const Expr* index =
      m.New(IndexExpr{.Type = U(256), .Base = ident("m", MappingType(U(8), U(256))), .Index = x});
  const Expr* member = m.New(
      MemberExpr{.Type = Addr(), .Object = ident("msg", {}), .Member = "sender"});
  const Expr* unary = m.New(UnaryExpr{.Type = U(8), .Op = "++", .Prefix = true, .Operand = x});
  const Expr* binary = m.New(BinaryExpr{.Type = U(8), .Op = "+", .Left = x, .Right = lit("1")});
  const Expr* hole_expr = m.New(HoleExpr{.Type = Bool(), .Hole = hole});

  // decl appears twice, as a body statement and as the first ForStmt's Init, and its whole subtree
  // is printed both times.
  const Stmt* decl =
      m.New(VarDeclStmt{.Vars = {{.Name = "_", .Type = {}}, {.Name = "y", .Type = U(8)}},
                        .IsStorage = true,
                        .Init = tuple});
  // The body uses every statement kind. A ReturnStmt without a value and the empty ForStmt show
  // that null single fields are left out, while null list entries print as nil.
  f->Body = {
      m.New(BlockStmt{.Stmts = {m.New(BreakStmt{}), m.New(ContinueStmt{})}}),
      m.New(UncheckedStmt{.Body = {m.New(ExprStmt{.Expr = unary})}}),
      m.New(HoleStmt{.Hole = hole}),
      decl,
      m.New(AssignStmt{.Op = "+=", .LHS = index, .RHS = call}),
      m.New(IfStmt{.Cond = hole_expr,
                   .Then = {m.New(ReturnStmt{.Value = ternary})},
                   .Else = {m.New(ReturnStmt{})}}),
      m.New(ForStmt{.Init = decl,
                    .Cond = binary,
                    .Post = m.New(ExprStmt{.Expr = unary}),
                    .Body = {m.New(PlaceholderStmt{})}}),
      m.New(ForStmt{}),
      m.New(WhileStmt{.Cond = member, .Body = {}}),
      m.New(EmitStmt{.EventName = "E", .Args = {x}}),
      m.New(RevertStmt{.ErrorName = "Err", .Args = {}}),
  };

  // A record's line leaves out fields at their defaults: false, zero, empty text and an empty
  // Type, as the "_" variable and "msg" show. Each entry of a list field gets its own line under
  // the repeated field name. Every depth adds two spaces of indent.
  const std::string want = R"IR(Module Name="quarn"
  Contracts: Contract Name="Token" GoPkgName="token" Kind="contract" Abstract=true BaseNames=["ERC20","Ownable"] UsesReentrancyGuard=true UsesRuntime=true UsesRuntimeUnsafe=true UsesChainEmit=true UsesBanker=true UsesSolrt=true HasInitArgs=true IdiomaticGRC20=true IdiomaticOwnable=true HasMint=true HasBurn=true DecimalsDefault=18
    BaseCtorArgs["ERC20"]: LiteralExpr Type=string Kind="string" Value="T\"k"
    BaseCtorArgs["ERC20"]: nil
    Enums: EnumDef Name="S" GoName="S" Members=["A","B"]
    Structs: StructDef Name="P" GoName="P"
      Fields: Param Name="a" GoName="A" Type=uint64
    Events: EventDef Name="E"
      Params: Param Name="v" Type=uint256
    Errors: ErrorDef Name="Err"
    StateVars: StateVar Name="total" GoName="total" GetterGoName="Total" Type=uint256 Visibility="public" Constant=true Immutable=true
      InitialValue: LiteralExpr Type=int_const Kind="number" Value="1"
    Modifiers: ModifierDef Name="only"
      Params: Param Name="who" Type=address
      Body: PlaceholderStmt
    Functions: Function Name="f" GoName="F" Kind="function" IsInit=true IsCrossing=true IsGetter=true Virtual=true IsOverride=true Payable=true ViewOrPure=true Visibility="public" Holes=["0123456789ab"]
      Params: Param Name="x" GoName="x" Type=uint8
      Params: Param Type=bool
      Returns: Param Name="r" Type=uint256
      Modifiers: ModifierCall Name="only"
        Args: IdentExpr Type=uint8 Name="x"
      Modifiers: ModifierCall Name="plain"
      Body: BlockStmt
        Stmts: BreakStmt
        Stmts: ContinueStmt
      Body: UncheckedStmt
        Body: ExprStmt
          Expr: UnaryExpr Type=uint8 Op="++" Prefix=true
            Operand: IdentExpr Type=uint8 Name="x"
      Body: HoleStmt
        Hole: Hole ID="0123456789ab" Reason="UNSUPPORTED_YUL" OriginalSolidity="assembly {\n}" ScopeSummary="f" ResolvedGno="x := 1" Verified=true
      Body: VarDeclStmt IsStorage=true
        Vars: Param Name="_"
        Vars: Param Name="y" Type=uint8
        Init: TupleExpr Type=unknown("tuple(uint8,,uint8)")
          Components: IdentExpr Type=uint8 Name="x"
          Components: nil
          Components: IdentExpr Type=uint8 Name="x"
      Body: AssignStmt Op="+="
        LHS: IndexExpr Type=uint256
          Base: IdentExpr Type=mapping(uint8,uint256) Name="m"
          Index: IdentExpr Type=uint8 Name="x"
        RHS: CallExpr Type=uint64 IsTypeCast=true IsStructCtor=true CastTarget=uint64
          Callee: IdentExpr Type=uint64 Name="uint"
          Args: IdentExpr Type=uint8 Name="x"
      Body: IfStmt
        Cond: HoleExpr Type=bool
          Hole: Hole ID="0123456789ab" Reason="UNSUPPORTED_YUL" OriginalSolidity="assembly {\n}" ScopeSummary="f" ResolvedGno="x := 1" Verified=true
        Then: ReturnStmt
          Value: TernaryExpr Type=uint8
            Cond: IdentExpr Type=bool Name="b"
            TrueExpr: IdentExpr Type=uint8 Name="x"
            FalseExpr: LiteralExpr Type=int_const Kind="number" Value="2"
        Else: ReturnStmt
      Body: ForStmt
        Init: VarDeclStmt IsStorage=true
          Vars: Param Name="_"
          Vars: Param Name="y" Type=uint8
          Init: TupleExpr Type=unknown("tuple(uint8,,uint8)")
            Components: IdentExpr Type=uint8 Name="x"
            Components: nil
            Components: IdentExpr Type=uint8 Name="x"
        Cond: BinaryExpr Type=uint8 Op="+"
          Left: IdentExpr Type=uint8 Name="x"
          Right: LiteralExpr Type=int_const Kind="number" Value="1"
        Post: ExprStmt
          Expr: UnaryExpr Type=uint8 Op="++" Prefix=true
            Operand: IdentExpr Type=uint8 Name="x"
        Body: PlaceholderStmt
      Body: ForStmt
      Body: WhileStmt
        Cond: MemberExpr Type=address Member="sender"
          Object: IdentExpr Name="msg"
      Body: EmitStmt EventName="E"
        Args: IdentExpr Type=uint8 Name="x"
      Body: RevertStmt ErrorName="Err"
    Holes: Hole ID="0123456789ab" Reason="UNSUPPORTED_YUL" OriginalSolidity="assembly {\n}" ScopeSummary="f" ResolvedGno="x := 1" Verified=true
)IR";
  EXPECT_EQ(PrintModule(m), want);

  // The entry points for parts of the tree print the same lines, from depth 0.
  EXPECT_EQ(PrintExpr(binary),
            "BinaryExpr Type=uint8 Op=\"+\"\n"
            "  Left: IdentExpr Type=uint8 Name=\"x\"\n"
            "  Right: LiteralExpr Type=int_const Kind=\"number\" Value=\"1\"\n");
  EXPECT_EQ(PrintExpr(nullptr), "nil\n");
  // Statements are printed one after another, each from depth 0.
  EXPECT_EQ(PrintStmts({m.New(BreakStmt{}), m.New(ReturnStmt{.Value = x})}),
            "BreakStmt\nReturnStmt\n  Value: IdentExpr Type=uint8 Name=\"x\"\n");
  // PrintFunction gives the function's lines of the module text, from depth 0.
  std::string from_module = want.substr(want.find("    Functions: Function"));
  from_module = from_module.substr(0, from_module.find("    Holes: Hole"));
  std::string unindented;
  for (const auto& line : support::Split(from_module, "\n")) {
    if (!line.empty()) unindented += line.substr(4) + "\n";
  }
  // PrintFunction leaves out the "Functions: " label that its parent writes, so the test adds it
  // back before comparing.
  EXPECT_EQ("Functions: " + PrintFunction(*f), unindented);
}

}  // namespace
}  // namespace quarn::ir
