// Declaration lowering and type lowering on real compiler output
// (tests/testdata/ir/decls.sol and types.sol).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fixtures.h"
#include "ir/lower.h"
#include "ir/print.h"

namespace quarn::ir::testing {
namespace {

std::string printExprs(const ExprList& list) {
  std::string text;
  for (const Expr* e : list) text += PrintExpr(e);
  return text;
}

/// The single hole of a body that is exactly one HoleStmt, or null.
const Hole* soleHoleStmt(const Function* f) {
  if (f->Body.size() != 1 || f->Body[0]->As<HoleStmt>() == nullptr) return nullptr;
  return f->Body[0]->As<HoleStmt>()->Hole;
}

/// The source text from the first occurrence of start up to and including
/// the first "}" that closes it (no nested braces in the cases used here
/// except one level, which is handled by counting).
std::string sourceBlock(const std::string& content, const std::string& start) {
  size_t from = content.find(start);
  if (from == std::string::npos) return "";
  int depth = 0;
  for (size_t i = from; i < content.size(); ++i) {
    if (content[i] == '{') ++depth;
    if (content[i] == '}' && --depth == 0) return content.substr(from, i + 1 - from);
  }
  return "";
}

TEST(LowerTest, OnlyTargetFilesWithAnAstAndNoShimAreLowered) {
  frontend::CompileResult base = FixtureOnly("decls.sol");
  ASSERT_EQ(base.TargetFiles.size(), 1u);
  const std::string decls = base.TargetFiles[0];
  ASSERT_FALSE(Lower(base).Contracts.empty());

  frontend::CompileResult shim = base;
  auto as_shim = std::make_shared<frontend::SourceOutput>(*base.Sources.at(decls));
  as_shim->IsShim = true;
  shim.Sources[decls] = as_shim;
  Module from_shim = Lower(shim);
  EXPECT_TRUE(from_shim.Contracts.empty());
  EXPECT_EQ(from_shim.Name, "quarn");

  frontend::CompileResult no_ast = base;
  auto without_ast = std::make_shared<frontend::SourceOutput>(*base.Sources.at(decls));
  without_ast->AST = nullptr;
  no_ast.Sources[decls] = without_ast;
  no_ast.TargetFiles.push_back("missing.sol");
  Module from_no_ast = Lower(no_ast);
  EXPECT_TRUE(from_no_ast.Contracts.empty());
  EXPECT_EQ(from_no_ast.Name, "quarn");

  // An imported library is no contract of the module unless it is a
  // target: the kitchen sink gets copies of the helper functions it calls.
  Module sink = Lower(FixtureOnly("kitchen_sink.sol"));
  for (const Contract* c : sink.Contracts) EXPECT_NE(c->Name, "Helper");
}

TEST(LowerTest, ContractsFollowTargetOrderThenSourceOrder) {
  frontend::CompileResult two = Compiled({"types.sol", "decls.sol"});
  two.TargetFiles = {SourceNameIn(two, "types.sol"), SourceNameIn(two, "decls.sol")};
  const std::vector<std::string> types = {"IERC20", "Types"};
  const std::vector<std::string> decls = {"Ownable", "ReentrancyGuard", "Vault", "Token", "IThing",
                                          "Lib",     "Base2",           "Named"};
  std::vector<std::string> want = types;
  want.insert(want.end(), decls.begin(), decls.end());
  EXPECT_EQ(NamesOf(Lower(two).Contracts), want);

  std::swap(two.TargetFiles[0], two.TargetFiles[1]);
  want = decls;
  want.insert(want.end(), types.begin(), types.end());
  EXPECT_EQ(NamesOf(Lower(two).Contracts), want);

  const Module& m = Lowered("decls.sol");
  EXPECT_EQ(ContractNamed(m, "Vault")->SourcePath, FixtureSource("decls.sol").Path);
  EXPECT_EQ(ContractNamed(m, "IThing")->Kind, ContractKind::Interface);
  EXPECT_EQ(ContractNamed(m, "Lib")->Kind, ContractKind::Library);
  EXPECT_TRUE(ContractNamed(m, "Ownable")->Abstract);
  EXPECT_FALSE(ContractNamed(m, "Token")->Abstract);
}

TEST(DeclsTest, FileLevelEventsAndErrorsReachOnlyLaterContracts) {
  const Module& m = Lowered("decls.sol");
  // "event Early" precedes every contract; "error Late" stands between
  // Ownable and ReentrancyGuard. A contract's own events and errors follow.
  const Contract* ownable = ContractNamed(m, "Ownable");
  EXPECT_EQ(NamesOf(ownable->Events), (std::vector<std::string>{"Early", "OwnerSet"}));
  EXPECT_TRUE(ownable->Errors.empty());
  const Contract* guard = ContractNamed(m, "ReentrancyGuard");
  EXPECT_EQ(NamesOf(guard->Events), (std::vector<std::string>{"Early"}));
  EXPECT_EQ(NamesOf(guard->Errors), (std::vector<std::string>{"Late"}));
  const Contract* vault = ContractNamed(m, "Vault");
  EXPECT_EQ(NamesOf(vault->Events), (std::vector<std::string>{"Early"}));
  EXPECT_EQ(NamesOf(vault->Errors), (std::vector<std::string>{"Late", "Denied"}));
  ASSERT_EQ(vault->Errors[0]->Params.size(), 1u);
  EXPECT_EQ(vault->Errors[0]->Params[0].Name, "code");
  EXPECT_EQ(vault->Errors[0]->Params[0].Type, MakeType(TypeKind::Uint, 256));
}

TEST(DeclsTest, BasesAndTheirArguments) {
  const Module& m = Lowered("decls.sol");
  const Contract* vault = ContractNamed(m, "Vault");
  EXPECT_EQ(vault->BaseNames, (std::vector<std::string>{"Ownable", "ReentrancyGuard"}));
  EXPECT_TRUE(vault->UsesReentrancyGuard);
  EXPECT_TRUE(vault->BaseCtorArgs.empty());
  EXPECT_FALSE(ContractNamed(m, "Ownable")->UsesReentrancyGuard);

  // contract Named is Base2("Tok", "TK")
  const Contract* named = ContractNamed(m, "Named");
  ASSERT_EQ(named->BaseCtorArgs.size(), 1u);
  EXPECT_EQ(printExprs(named->BaseCtorArgs.at("Base2")),
            "LiteralExpr Type=string Kind=\"string\" Value=\"Tok\"\n"
            "LiteralExpr Type=string Kind=\"string\" Value=\"TK\"\n");

  // contract Token is Ownable(address(1))
  const Contract* token = ContractNamed(m, "Token");
  ASSERT_EQ(token->BaseCtorArgs.count("Ownable"), 1u);
  ASSERT_EQ(token->BaseCtorArgs.at("Ownable").size(), 1u);
  EXPECT_EQ(PrintExpr(token->BaseCtorArgs.at("Ownable")[0]),
            "CallExpr Type=address IsTypeCast=true CastTarget=address\n"
            "  Callee: IdentExpr Type=address Name=\"address\"\n"
            "  Args: LiteralExpr Type=int_const Kind=\"number\" Value=\"1\"\n");

  // constructor() Ownable(msg.sender) {}: the base call is a modifier call.
  const Function* ctor = FunctionNamed(vault, "constructor");
  EXPECT_TRUE(ctor->IsInit);
  EXPECT_TRUE(ctor->Body.empty());
  ASSERT_EQ(ctor->Modifiers.size(), 1u);
  EXPECT_EQ(ctor->Modifiers[0].Name, "Ownable");
  ASSERT_EQ(ctor->Modifiers[0].Args.size(), 1u);
  EXPECT_EQ(PrintExpr(ctor->Modifiers[0].Args[0]),
            "MemberExpr Type=address Member=\"sender\"\n"
            "  Object: IdentExpr Type=unknown(\"msg\") Name=\"msg\"\n");
}

TEST(DeclsTest, MembersAndFunctionFlags) {
  const Module& m = Lowered("decls.sol");
  const Contract* vault = ContractNamed(m, "Vault");
  ASSERT_EQ(vault->Enums.size(), 1u);
  EXPECT_EQ(vault->Enums[0]->Members, (std::vector<std::string>{"Open", "Closed"}));
  ASSERT_EQ(vault->Structs.size(), 1u);
  const StructDef* pos = vault->Structs[0];
  EXPECT_EQ(pos->Name, "Position");
  ASSERT_EQ(pos->Fields.size(), 2u);
  EXPECT_EQ(pos->Fields[0].Name, "amount");
  EXPECT_EQ(pos->Fields[0].Type, MakeType(TypeKind::Uint, 128));
  EXPECT_EQ(pos->Fields[1].Type, NamedType(TypeKind::Enum, "State"));

  EXPECT_EQ(NamesOf(vault->StateVars),
            (std::vector<std::string>{"debt", "credits", "LIMIT", "admin", "positions"}));
  const StateVar* limit = vault->StateVars[2];
  EXPECT_TRUE(limit->Constant);
  EXPECT_EQ(limit->Visibility, Visibility::Public);
  ASSERT_NE(limit->InitialValue, nullptr);
  EXPECT_EQ(limit->InitialValue->As<LiteralExpr>()->Value, "10");
  const StateVar* admin = vault->StateVars[3];
  EXPECT_TRUE(admin->Immutable);
  ASSERT_NE(admin->InitialValue, nullptr);
  EXPECT_EQ(admin->InitialValue->As<MemberExpr>()->Member, "sender");
  EXPECT_EQ(vault->StateVars[4]->InitialValue, nullptr);
  EXPECT_EQ(vault->StateVars[4]->Type,
            MappingType(MakeType(TypeKind::Address), NamedType(TypeKind::Struct, "Position")));

  // function deposit(uint256 n) external payable virtual onlyOwner
  //     limited(n + 1) returns (bool ok)
  const Function* deposit = FunctionNamed(vault, "deposit");
  EXPECT_EQ(deposit->Kind, FunctionKind::Function);
  EXPECT_EQ(deposit->Visibility, Visibility::External);
  EXPECT_TRUE(deposit->Payable);
  EXPECT_TRUE(deposit->Virtual);
  EXPECT_FALSE(deposit->ViewOrPure);
  EXPECT_FALSE(deposit->IsOverride);
  EXPECT_FALSE(deposit->IsInit);
  ASSERT_EQ(deposit->Returns.size(), 1u);
  EXPECT_EQ(deposit->Returns[0].Name, "ok");
  ASSERT_EQ(deposit->Modifiers.size(), 2u);
  EXPECT_EQ(deposit->Modifiers[0].Name, "onlyOwner");
  EXPECT_TRUE(deposit->Modifiers[0].Args.empty());
  EXPECT_EQ(deposit->Modifiers[1].Name, "limited");
  ASSERT_EQ(deposit->Modifiers[1].Args.size(), 1u);
  EXPECT_EQ(deposit->Modifiers[1].Args[0]->As<BinaryExpr>()->Op, "+");
  EXPECT_EQ(deposit->Body.size(), 2u);

  // An unimplemented function keeps an empty body; view and pure set ViewOrPure.
  const Function* peek = FunctionNamed(vault, "peek");
  EXPECT_TRUE(peek->Body.empty());
  EXPECT_TRUE(peek->ViewOrPure);
  EXPECT_TRUE(FunctionNamed(vault, "set")->ViewOrPure);

  // The kitchen sink's hook overrides Base.hook.
  const Contract* sink = ContractNamed(Lowered("kitchen_sink.sol"), "KitchenSink");
  EXPECT_TRUE(FunctionNamed(sink, "hook")->IsOverride);
  EXPECT_FALSE(FunctionNamed(sink, "named")->IsOverride);

  const Contract* ownable = ContractNamed(m, "Ownable");
  ASSERT_EQ(ownable->Modifiers.size(), 1u);
  EXPECT_EQ(ownable->Modifiers[0]->Name, "onlyOwner");
  ASSERT_EQ(ownable->Modifiers[0]->Body.size(), 2u);
  EXPECT_NE(ownable->Modifiers[0]->Body[1]->As<PlaceholderStmt>(), nullptr);
}

// Signed integers wider than 64 bits have a runtime type: their state
// variables, signatures and bodies are lowered like any other, with no hole.
TEST(DeclsTest, WideSignedDeclarationsAreLoweredWithoutHoles) {
  const Module& m = Lowered("decls.sol");
  const Contract* vault = ContractNamed(m, "Vault");
  ASSERT_GE(vault->StateVars.size(), 2u);
  EXPECT_EQ(vault->StateVars[0]->Type, MakeType(TypeKind::Int, 128));
  EXPECT_EQ(vault->StateVars[1]->Type,
            MappingType(MakeType(TypeKind::Address), MakeType(TypeKind::Int, 72)));
  for (const Hole* h : vault->Holes) {
    EXPECT_NE(h->ScopeSummary, "debt");
    EXPECT_NE(h->ScopeSummary, "credits");
  }

  // function set(int256 a) external view returns (int128) { return int128(a); }
  const Function* set = FunctionNamed(vault, "set");
  EXPECT_TRUE(set->Holes.empty());
  EXPECT_EQ(set->Params[0].Type, MakeType(TypeKind::Int, 256));
  EXPECT_EQ(set->Returns[0].Type, MakeType(TypeKind::Int, 128));
  ASSERT_EQ(set->Body.size(), 1u);
  const auto* ret = set->Body[0]->As<ReturnStmt>();
  ASSERT_NE(ret, nullptr);
  ASSERT_NE(ret->Value, nullptr);
  EXPECT_EQ(ret->Value->ExprType(), MakeType(TypeKind::Int, 128));

  const Function* ctor = FunctionNamed(ContractNamed(m, "Token"), "constructor");
  EXPECT_TRUE(ctor->Holes.empty());
  EXPECT_EQ(ctor->Params[0].Type, MakeType(TypeKind::Int, 256));
}

TEST(DeclsTest, FallbackAndReceiveBecomeHolesWithoutLoweringTheirBodies) {
  const Module& m = Lowered("decls.sol");
  const std::string& content = FixtureSource("decls.sol").Content;
  const Contract* vault = ContractNamed(m, "Vault");

  const Hole* recv = soleHoleStmt(FunctionNamed(vault, "receive"));
  ASSERT_NE(recv, nullptr);
  EXPECT_EQ(recv->Reason, "UNSUPPORTED_FALLBACK");
  EXPECT_EQ(recv->ScopeSummary, "receive");
  EXPECT_EQ(recv->OriginalSolidity, sourceBlock(content, "receive() external"));
  // The receive body holds an assembly block; since the body is not lowered,
  // no UNSUPPORTED_YUL hole exists.
  for (const Hole* h : vault->Holes) EXPECT_NE(h->Reason, "UNSUPPORTED_YUL");

  const Hole* fb = soleHoleStmt(FunctionNamed(vault, "fallback"));
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->ScopeSummary, "fallback");
  // Identical fallbacks in two contracts are two holes with IDs of their
  // own: the first made (this one's) gets sha256("UNSUPPORTED_FALLBACK\n
  // fallback\n" + the function text), Token's sha256("34b829d2ae99\n#2"),
  // both computed independently.
  const Hole* fb2 = soleHoleStmt(FunctionNamed(ContractNamed(m, "Token"), "fallback"));
  ASSERT_NE(fb2, nullptr);
  EXPECT_NE(fb, fb2);
  EXPECT_EQ(fb->ID, "34b829d2ae99");
  EXPECT_EQ(fb2->ID, "b271dbcd3007");
}

TEST(DeclsTest, ModifierBodyHoleHasContractScope) {
  const Contract* vault = ContractNamed(Lowered("decls.sol"), "Vault");
  // modifier limited: ...; selfdestruct(payable(admin));
  const Hole* found = nullptr;
  for (const Hole* h : vault->Holes) {
    if (h->Reason == "UNSUPPORTED_SELFDESTRUCT") found = h;
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ScopeSummary, "contract");
  EXPECT_EQ(found->OriginalSolidity, "selfdestruct(payable(admin))");
  EXPECT_EQ(found->ID, newHole("UNSUPPORTED_SELFDESTRUCT", "selfdestruct", "contract").ID);
  for (const Function* f : vault->Functions) {
    for (const Hole* h : f->Holes) EXPECT_NE(h, found) << f->Name;
  }
}

TEST(TypesTest, DeclaredTypeNames) {
  const Contract* c = ContractNamed(Lowered("types.sol"), "Types");
  const std::pair<std::string, std::string> cases[] = {
      {"allowance", "mapping(address,mapping(address,uint256))"},
      {"fixedArr", "{Kind=\"array\" ElemType=uint256 ArrayLen=3}"},  // the length kept
      {"grid", "array(array(bool))"},
      {"info", "struct(\"Info\")"},
      {"state", "enum(\"State\")"},
      {"token", "contract(\"IERC20\")"},
      // User-defined value types are their underlying types: a file-level
      // one (Price is uint128) and a contract-level one (Types.Amount).
      {"price", "uint128"},
      {"amount", "uint256"},
      {"callback", "unknown(\"function (uint256) external returns (bool)\")"},
      {"wallet", "address"},
      {"hash", "bytes32"},
      {"data", "bytes"},
      {"name", "string"},
      {"i64", "int64"},
      {"u", "uint256"},
      {"i", "int256"},
      {"u8", "uint8"},
      {"byPrice", "mapping(uint128,array(struct(\"Info\")))"},
  };
  std::map<std::string, const StateVar*> vars;
  for (const StateVar* v : c->StateVars) vars[v->Name] = v;
  for (const auto& [name, want] : cases) {
    ASSERT_EQ(vars.count(name), 1u) << name;
    EXPECT_EQ(TypeText(vars[name]->Type), want) << name;
  }
  EXPECT_EQ(vars.size(), std::size(cases));
}

TEST(TypesTest, ExpressionTypesFromDescriptions) {
  const Function* f = FunctionNamed(ContractNamed(Lowered("types.sol"), "Types"), "descriptions");
  // Each statement after the three declarations is an expression statement;
  // the table gives the type its expression gets.
  const std::vector<std::string> want = {
      "array(uint256)",      // uint256[] memory
      "array(array(bool))",  // bool[][] memory
      "array(address)",      // address[] memory
      "unknown(\"mapping(address => mapping(address => uint256))\")",
      "unknown(\"tuple(uint256[] memory,bool[] memory[] memory)\")",
      "string",  // a string literal, through its type identifier
      "int_const",
      "struct(\"Info\")",
      "enum(\"State\")",
      "contract(\"IERC20\")",
      "uint128",  // a user-defined value type in an expression (Price is uint128)
      "address",  // address payable
  };
  ASSERT_EQ(f->Body.size(), 3 + want.size());
  // Declarations take the declared type name, not the description.
  EXPECT_EQ(TypeText(f->Body[0]->As<VarDeclStmt>()->Vars[0].Type), "array(uint256)");
  for (size_t i = 0; i < want.size(); ++i) {
    const ExprStmt* s = f->Body[3 + i]->As<ExprStmt>();
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(TypeText(s->Expr->ExprType()), want[i]) << PrintExpr(s->Expr);
  }
}

}  // namespace
}  // namespace quarn::ir::testing
