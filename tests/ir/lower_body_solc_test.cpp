// Statement and expression lowering on real compiler output
// (tests/testdata/ir/bodies.sol): one function per row of the tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "ir/lower.h"
#include "ir/print.h"
#include "support/regex.h"

namespace quarn::ir::testing {
namespace {

// Every test in this file reads the same lowered contract, Rows, from bodies.sol. The result of
// ContractNamed is dereferenced without a check, so the fixture must declare a contract with that
// name.
const Contract& rows() { return *ContractNamed(Lowered("bodies.sol"), "Rows"); }

// Looks the function up by name inside Rows only. Callers such as bodyText dereference the result
// straight away, so each name used in the tables and tests must be a function of Rows.
const Function* rowFn(const std::string& name) { return FunctionNamed(&rows(), name); }

/// The body's IR text with hole IDs replaced by <id>; IDs are checked on
/// their own below.
std::string bodyText(const std::string& fn) {
  // Matches ID=" followed by exactly twelve lowercase hex digits and a closing quote. It is
  // static, so the pattern is built once and reused by every row.
  static const support::Regex kID(R"(ID="[0-9a-f]{12}")");
  // Prints the whole statement list, then masks each matched ID. The replacement also drops the
  // quotes, so ID="aa11edb3614d" becomes ID=<id>, which is the form the expected tables use.
  return kID.ReplaceAllLiteral(PrintStmts(rowFn(fn)->Body), "ID=<id>");
}

// One table entry pairs a function of Rows with the exact printout expected for its body.
struct Row {
  // Function name, passed to rowFn and echoed in the failure message.
  const char* fn;
  // Full expected text, including the trailing newline. Each nesting level indents by two spaces.
  // A repeated label marks one element of a list, so the two "Body:" lines under ForStmt in the
  // loops row are a body of two statements.
  const char* want;
};

// clang-format off
const Row kRows[] = {
{"blocks", R"IR(BlockStmt
  Stmts: AssignStmt Op="="
    LHS: IdentExpr Type=uint256 Name="total"
    RHS: LiteralExpr Type=int_const Kind="number" Value="1"
UncheckedStmt
  Body: AssignStmt Op="+="
    LHS: IdentExpr Type=uint256 Name="total"
    RHS: LiteralExpr Type=int_const Kind="number" Value="2"
)IR"},
{"loops", R"IR(ForStmt
  Init: VarDeclStmt
    Vars: Param Name="i" Type=uint256
    Init: LiteralExpr Type=int_const Kind="number" Value="0"
  Cond: BinaryExpr Type=bool Op="<"
    Left: IdentExpr Type=uint256 Name="i"
    Right: IdentExpr Type=uint256 Name="n"
  Post: ExprStmt
    Expr: UnaryExpr Type=uint256 Op="++"
      Operand: IdentExpr Type=uint256 Name="i"
  Body: IfStmt
    Cond: BinaryExpr Type=bool Op="=="
      Left: IdentExpr Type=uint256 Name="i"
      Right: LiteralExpr Type=int_const Kind="number" Value="2"
    Then: ContinueStmt
  Body: IfStmt
    Cond: BinaryExpr Type=bool Op="=="
      Left: IdentExpr Type=uint256 Name="i"
      Right: LiteralExpr Type=int_const Kind="number" Value="5"
    Then: BreakStmt
WhileStmt
  Cond: BinaryExpr Type=bool Op=">"
    Left: IdentExpr Type=uint256 Name="n"
    Right: LiteralExpr Type=int_const Kind="number" Value="0"
  Body: ExprStmt
    Expr: UnaryExpr Type=uint256 Op="--"
      Operand: IdentExpr Type=uint256 Name="n"
ForStmt
  Body: BreakStmt
)IR"},
// An else-if is an Else list holding one IfStmt; unbraced branches are lists.
{"branches", R"IR(IfStmt
  Cond: BinaryExpr Type=bool Op=">"
    Left: IdentExpr Type=uint256 Name="a"
    Right: LiteralExpr Type=int_const Kind="number" Value="1"
  Then: ReturnStmt
    Value: LiteralExpr Type=int_const Kind="number" Value="1"
  Else: IfStmt
    Cond: BinaryExpr Type=bool Op=">"
      Left: IdentExpr Type=uint256 Name="a"
      Right: LiteralExpr Type=int_const Kind="number" Value="0"
    Then: ReturnStmt
      Value: LiteralExpr Type=int_const Kind="number" Value="2"
ReturnStmt
  Value: IdentExpr Type=uint256 Name="a"
)IR"},
{"bare", "ReturnStmt\n"},
{"emits", R"IR(EmitStmt EventName="Transfer"
  Args: MemberExpr Type=address Member="sender"
    Object: IdentExpr Type=unknown("msg") Name="msg"
  Args: IdentExpr Type=address Name="to"
  Args: IdentExpr Type=uint256 Name="v"
)IR"},
// revert Unauthorized(...) is a RevertStmt; revert("no") a call of revert.
{"reverts", R"IR(IfStmt
  Cond: BinaryExpr Type=bool Op="!="
    Left: MemberExpr Type=address Member="sender"
      Object: IdentExpr Type=unknown("msg") Name="msg"
    Right: IdentExpr Type=address Name="owner"
  Then: RevertStmt ErrorName="Unauthorized"
    Args: MemberExpr Type=address Member="sender"
      Object: IdentExpr Type=unknown("msg") Name="msg"
ExprStmt
  Expr: CallExpr Type=unknown("tuple()")
    Callee: IdentExpr Type=unknown("function (string memory) pure") Name="revert"
    Args: LiteralExpr Type=string Kind="string" Value="no"
)IR"},
// a = b = y: the inner assignment is an expression, so a hole.
{"assigns", R"IR(VarDeclStmt
  Vars: Param Name="a" Type=uint256
VarDeclStmt
  Vars: Param Name="b" Type=uint256
AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="a"
  RHS: HoleExpr Type=uint256
    Hole: Hole ID=<id> Reason="UNSUPPORTED_EXPR_Assignment" OriginalSolidity="b = y" ScopeSummary="assigns"
AssignStmt Op="+="
  LHS: IdentExpr Type=uint256 Name="total"
  RHS: IdentExpr Type=uint256 Name="x"
AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="x"
  RHS: IdentExpr Type=uint256 Name="y"
)IR"},
// i++ and ++i keep their position: only the prefix form has Prefix.
{"increments", R"IR(VarDeclStmt
  Vars: Param Name="i" Type=uint256
ExprStmt
  Expr: UnaryExpr Type=uint256 Op="++"
    Operand: IdentExpr Type=uint256 Name="i"
ExprStmt
  Expr: UnaryExpr Type=uint256 Op="++" Prefix=true
    Operand: IdentExpr Type=uint256 Name="i"
)IR"},
{"pair", R"IR(ReturnStmt
  Value: TupleExpr Type=unknown("tuple(int_const 1,int_const 2)")
    Components: LiteralExpr Type=int_const Kind="number" Value="1"
    Components: LiteralExpr Type=int_const Kind="number" Value="2"
)IR"},
// Tuple declarations and assignments; (, y) gives "_"; (y) is just y.
{"tuples", R"IR(VarDeclStmt
  Vars: Param Name="a" Type=uint256
  Vars: Param Name="b" Type=uint256
  Init: CallExpr Type=unknown("tuple(uint256,uint256)")
    Callee: IdentExpr Type=unknown("function () pure returns (uint256,uint256)") Name="pair"
AssignStmt Op="="
  LHS: TupleExpr Type=unknown("tuple(uint256,uint256)")
    Components: IdentExpr Type=uint256 Name="a"
    Components: IdentExpr Type=uint256 Name="b"
  RHS: CallExpr Type=unknown("tuple(uint256,uint256)")
    Callee: IdentExpr Type=unknown("function () pure returns (uint256,uint256)") Name="pair"
VarDeclStmt
  Vars: Param Name="_"
  Vars: Param Name="y" Type=uint256
  Init: CallExpr Type=unknown("tuple(uint256,uint256)")
    Callee: IdentExpr Type=unknown("function () pure returns (uint256,uint256)") Name="pair"
AssignStmt Op="="
  LHS: IdentExpr Type=uint256 Name="a"
  RHS: IdentExpr Type=uint256 Name="y"
)IR"},
// storage vs memory locals; an int256 local is lowered like an int64 one.
{"locals", R"IR(VarDeclStmt IsStorage=true
  Vars: Param Name="p" Type=struct("Pos")
  Init: IndexExpr Type=struct("Pos")
    Base: IdentExpr Type=array(struct("Pos")) Name="positions"
    Index: LiteralExpr Type=int_const Kind="number" Value="0"
VarDeclStmt
  Vars: Param Name="q" Type=struct("Pos")
  Init: IdentExpr Type=struct("Pos") Name="p"
VarDeclStmt
  Vars: Param Name="small" Type=int64
  Init: UnaryExpr Type=int_const Op="-" Prefix=true
    Operand: LiteralExpr Type=int_const Kind="number" Value="1"
VarDeclStmt
  Vars: Param Name="wide" Type=int256
  Init: IdentExpr Type=int64 Name="small"
AssignStmt Op="="
  LHS: MemberExpr Type=uint64 Member="amount"
    Object: IdentExpr Type=struct("Pos") Name="q"
  RHS: CallExpr Type=uint64 IsTypeCast=true CastTarget=uint64
    Callee: IdentExpr Type=uint64 Name="uint"
    Args: IdentExpr Type=int64 Name="small"
)IR"},
// The call rule widens the callee's hole to the whole call.
{"killer", R"IR(ExprStmt
  Expr: HoleExpr Type=unknown("function (address payable)")
    Hole: Hole ID=<id> Reason="UNSUPPORTED_SELFDESTRUCT" OriginalSolidity="selfdestruct(payable(owner))" ScopeSummary="killer"
ExprStmt
  Expr: HoleExpr Type=unknown("function (address payable)")
    Hole: Hole ID=<id> Reason="UNSUPPORTED_SELFDESTRUCT" OriginalSolidity="selfdestruct(payable(msg.sender))" ScopeSummary="killer"
)IR"},
{"creates", R"IR(ReturnStmt
  Value: CallExpr Type=address IsTypeCast=true CastTarget=address
    Callee: IdentExpr Type=address Name="address"
    Args: HoleExpr Type=unknown("function (uint256,uint256) returns (contract Pair)")
      Hole: Hole ID=<id> Reason="UNSUPPORTED_CREATE" OriginalSolidity="new Pair(a, a + 1)" ScopeSummary="creates"
)IR"},
// delegatecall, call and staticcall on addresses, call options, and an
// ordinary member call (transfer).
{"lowLevel", R"IR(ExprStmt
  Expr: HoleExpr Type=unknown("function (bytes memory) returns (bool,bytes memory)")
    Hole: Hole ID=<id> Reason="UNSUPPORTED_DELEGATECALL" OriginalSolidity="target.delegatecall(data)" ScopeSummary="lowLevel"
VarDeclStmt
  Vars: Param Name="ok" Type=bool
  Vars: Param Name="_"
  Init: HoleExpr Type=unknown("function (bytes memory) payable returns (bool,bytes memory)")
    Hole: Hole ID=<id> Reason="UNSUPPORTED_LOW_LEVEL_CALL" OriginalSolidity="recipient.call(data)" ScopeSummary="lowLevel"
ExprStmt
  Expr: HoleExpr Type=unknown("function (bytes memory) view returns (bool,bytes memory)")
    Hole: Hole ID=<id> Reason="UNSUPPORTED_LOW_LEVEL_CALL" OriginalSolidity="recipient.staticcall(data)" ScopeSummary="lowLevel"
ExprStmt
  Expr: HoleExpr Type=unknown("function (bytes memory) payable returns (bool,bytes memory)")
    Hole: Hole ID=<id> Reason="UNSUPPORTED_EXPR_FunctionCallOptions" OriginalSolidity="recipient.call{value: v}(\"\")" ScopeSummary="lowLevel"
ExprStmt
  Expr: CallExpr Type=unknown("tuple()")
    Callee: MemberExpr Type=unknown("function (uint256)") Member="transfer"
      Object: IdentExpr Type=address Name="recipient"
    Args: IdentExpr Type=uint256 Name="v"
ExprStmt
  Expr: CallExpr Type=unknown("tuple()")
    Callee: IdentExpr Type=unknown("function (bool) pure") Name="require"
    Args: IdentExpr Type=bool Name="ok"
)IR"},
{"doWhile", R"IR(HoleStmt
  Hole: Hole ID=<id> Reason="UNSUPPORTED_STMT_DoWhileStatement" OriginalSolidity="do {\n            n--;\n        } while (n > 0);" ScopeSummary="doWhile"
)IR"},
{"tries", R"IR(HoleStmt
  Hole: Hole ID=<id> Reason="UNSUPPORTED_TRY_CATCH" OriginalSolidity="try f.flash(1) returns (bool ok) {\n            require(ok);\n        } catch {\n            revert();\n        }" ScopeSummary="tries"
)IR"},
{"asm", R"IR(HoleStmt
  Hole: Hole ID=<id> Reason="UNSUPPORTED_YUL" OriginalSolidity="assembly {\n            r := chainid()\n        }" ScopeSummary="asm"
)IR"},
{"slice", R"IR(ReturnStmt
  Value: HoleExpr Type=bytes
    Hole: Hole ID=<id> Reason="UNSUPPORTED_EXPR_IndexRangeAccess" OriginalSolidity="data[4:]" ScopeSummary="slice"
)IR"},
// Literal kinds; the checksummed address literal (kind "number" from the
// compiler) gets Kind "address"; a conditional is a TernaryExpr.
{"literals", R"IR(VarDeclStmt
  Vars: Param Name="t" Type=bool
  Init: LiteralExpr Type=bool Kind="bool" Value="true"
VarDeclStmt
  Vars: Param Name="s" Type=string
  Init: LiteralExpr Type=string Kind="string" Value="hi"
VarDeclStmt
  Vars: Param Name="n" Type=uint256
  Init: LiteralExpr Type=int_const Kind="number" Value="1_000"
ReturnStmt
  Value: TernaryExpr Type=address
    Cond: BinaryExpr Type=bool Op="&&"
      Left: IdentExpr Type=bool Name="t"
      Right: BinaryExpr Type=bool Op="=="
        Left: MemberExpr Type=uint256 Member="length"
          Object: CallExpr Type=bytes IsTypeCast=true CastTarget=bytes
            Callee: IdentExpr Type=bytes Name="bytes"
            Args: IdentExpr Type=string Name="s"
        Right: IdentExpr Type=uint256 Name="n"
    TrueExpr: LiteralExpr Type=address Kind="address" Value="0xdAC17F958D2ee523a2206206994597C13D831ec7"
    FalseExpr: CallExpr Type=address IsTypeCast=true CastTarget=address
      Callee: IdentExpr Type=address Name="address"
      Args: LiteralExpr Type=int_const Kind="number" Value="0"
)IR"},
// require, a conversion, built-in hashing over abi.encodePacked, and a struct
// constructor.
{"calls", R"IR(ExprStmt
  Expr: CallExpr Type=unknown("tuple()")
    Callee: IdentExpr Type=unknown("function (bool,string memory) pure") Name="require"
    Args: BinaryExpr Type=bool Op=">"
      Left: IdentExpr Type=uint256 Name="x"
      Right: LiteralExpr Type=int_const Kind="number" Value="0"
    Args: LiteralExpr Type=string Kind="string" Value="zero"
VarDeclStmt
  Vars: Param Name="y" Type=uint8
  Init: CallExpr Type=uint8 IsTypeCast=true CastTarget=uint8
    Callee: IdentExpr Type=uint8 Name="uint"
    Args: IdentExpr Type=uint256 Name="x"
ExprStmt
  Expr: CallExpr Type=bytes32
    Callee: IdentExpr Type=unknown("function (bytes memory) pure returns (bytes32)") Name="keccak256"
    Args: CallExpr Type=bytes
      Callee: MemberExpr Type=unknown("function () pure returns (bytes memory)") Member="encodePacked"
        Object: IdentExpr Type=unknown("abi") Name="abi"
      Args: IdentExpr Type=uint8 Name="y"
ReturnStmt
  Value: CallExpr Type=struct("Pos") IsStructCtor=true
    Callee: IdentExpr Type=unknown("type(struct Rows.Pos storage pointer)") Name="Pos"
    Args: CallExpr Type=uint64 IsTypeCast=true CastTarget=uint64
      Callee: IdentExpr Type=uint64 Name="uint"
      Args: IdentExpr Type=uint256 Name="x"
    Args: IdentExpr Type=address Name="owner"
)IR"},
{"members", R"IR(ReturnStmt
  Value: BinaryExpr Type=uint256 Op="+"
    Left: BinaryExpr Type=uint256 Op="+"
      Left: MemberExpr Type=uint256 Member="length"
        Object: IdentExpr Type=array(struct("Pos")) Name="positions"
      Right: MemberExpr Type=uint64 Member="amount"
        Object: IndexExpr Type=struct("Pos")
          Base: IdentExpr Type=array(struct("Pos")) Name="positions"
          Index: LiteralExpr Type=int_const Kind="number" Value="0"
    Right: MemberExpr Type=uint256 Member="balance"
      Object: IdentExpr Type=address Name="owner"
)IR"},
// delete, !, ~ and unary minus; (x == 0) loses its parentheses.
{"unaries", R"IR(ExprStmt
  Expr: UnaryExpr Type=unknown("tuple()") Op="delete" Prefix=true
    Operand: IdentExpr Type=uint256 Name="x"
ReturnStmt
  Value: BinaryExpr Type=bool Op="&&"
    Left: BinaryExpr Type=bool Op="&&"
      Left: UnaryExpr Type=bool Op="!" Prefix=true
        Operand: BinaryExpr Type=bool Op="=="
          Left: IdentExpr Type=uint256 Name="x"
          Right: LiteralExpr Type=int_const Kind="number" Value="0"
      Right: BinaryExpr Type=bool Op="!="
        Left: UnaryExpr Type=uint256 Op="~" Prefix=true
          Operand: IdentExpr Type=uint256 Name="x"
        Right: LiteralExpr Type=int_const Kind="number" Value="0"
    Right: BinaryExpr Type=bool Op="<"
      Left: UnaryExpr Type=int8 Op="-" Prefix=true
        Operand: CallExpr Type=int8 IsTypeCast=true CastTarget=int8
          Callee: IdentExpr Type=int8 Name="int"
          Args: LiteralExpr Type=int_const Kind="number" Value="1"
      Right: LiteralExpr Type=int_const Kind="number" Value="0"
)IR"},
// A unit scales the literal's value; a value that is not a whole number
// after scaling (0.5 wei) has no integer text and becomes a hole.
{"units", R"IR(ReturnStmt
  Value: BinaryExpr Type=int_const Op="+"
    Left: BinaryExpr Type=int_const Op="+"
      Left: BinaryExpr Type=int_const Op="+"
        Left: LiteralExpr Type=int_const Kind="number" Value="1000000000000000000"
        Right: LiteralExpr Type=int_const Kind="number" Value="172800"
      Right: BinaryExpr Type=int_const Op="*"
        Left: HoleExpr Type=unknown("rational_const 1 / 2")
          Hole: Hole ID=<id> Reason="UNSUPPORTED_EXPR_Literal" OriginalSolidity="0.5 wei" ScopeSummary="units"
        Right: LiteralExpr Type=int_const Kind="number" Value="2"
    Right: LiteralExpr Type=int_const Kind="number" Value="1500000000000"
)IR"},
// An inline array is not a tuple: [x] must not lower to x.
{"inlineArray", R"IR(VarDeclStmt
  Vars: Param Name="a" Type={Kind="array" ElemType=uint256 ArrayLen=1}
  Init: ArrayLitExpr Type={Kind="array" ElemType=uint256 ArrayLen=1}
    Elements: IdentExpr Type=uint256 Name="x"
ReturnStmt
  Value: IndexExpr Type=uint256
    Base: IdentExpr Type={Kind="array" ElemType=uint256 ArrayLen=1} Name="a"
    Index: LiteralExpr Type=int_const Kind="number" Value="0"
)IR"},
};
// clang-format on

TEST(BodyTest, EveryRow) {
  // EXPECT rather than ASSERT, so one mismatching row still lets every later row be checked.
  for (const Row& r : kRows) {
    // gtest prints both texts on a mismatch; the streamed name tells which row failed.
    EXPECT_EQ(bodyText(r.fn), r.want) << "function " << r.fn;
  }
}

// The contract's hole list must be exactly the modifier's hole followed by the concatenation of
// every function's own hole list, in the same order and as the same objects.
TEST(BodyTest, HolesAreListedOnTheirFunctionAndContract) {
  // The reference points into the module shared with the other tests, so the hole pointers
  // compared here are the same ones the other tests see.
  const Contract& c = rows();
  // The contract lists, in order of creation: the assembly block inside
  // modifier guarded (contract scope, on no function), then each function's
  // holes in source order.
  ASSERT_FALSE(c.Holes.empty());
  // The ASSERT above is needed because front() on an empty vector is undefined.
  const Hole* first = c.Holes.front();
  // The first hole must be the assembly block from the modifier, not the asm function's own
  // assembly hole, which also has this reason.
  EXPECT_EQ(first->Reason, "UNSUPPORTED_YUL");
  // Its scope is the literal "contract" rather than a function name, because the modifier is
  // lowered outside any function.
  EXPECT_EQ(first->ScopeSummary, "contract");
  EXPECT_EQ(first->OriginalSolidity, "assembly { stop() }");
  // Seeds the expected list with the same pointer, so the later equality compares object identity
  // as well as position.
  std::vector<Hole*> want = {c.Holes.front()};
  // Walks the functions in the order c.Functions holds them. The test therefore requires that
  // order to match the order in which the holes were appended to the contract.
  for (const Function* f : c.Functions) {
    for (Hole* h : f->Holes) {
      // A function's holes carry the function's name as their scope, for example "killer" for both
      // selfdestruct holes.
      EXPECT_EQ(h->ScopeSummary, f->Name);
      // The modifier's hole must never also be listed on a function.
      EXPECT_NE(h, first);
      want.push_back(h);
    }
  }
  // Vector-of-pointer equality: the same Hole objects in the same order, not merely holes with
  // equal fields.
  EXPECT_EQ(c.Holes, want);
  // One modifier hole plus the thirteen function holes in the table: assigns 1, killer 2, creates
  // 1, lowLevel 4, doWhile 1, tries 1, asm 1, slice 1 and units 1.
  EXPECT_EQ(c.Holes.size(), 14u);
}

// Recomputes each hole's ID from its reason, scope and source snippet, and checks that no ID is
// shared between holes.
TEST(BodyTest, HoleIdsComeFromTheConstructAtCreation) {
  // Every hole's ID is the hash of its reason, scope and the snippet it was
  // made from: its OriginalSolidity, except where the call rule widened it
  // to the whole call (then the callee's own text).
  const std::map<std::string, std::string> widened_from = {
      {"selfdestruct(payable(owner))", "selfdestruct"},
      {"selfdestruct(payable(msg.sender))", "selfdestruct"},
      {"new Pair(a, a + 1)", "new Pair"},
      {"target.delegatecall(data)", "target.delegatecall"},
      {"recipient.call(data)", "recipient.call"},
      {"recipient.staticcall(data)", "recipient.staticcall"},
      {"recipient.call{value: v}(\"\")", "recipient.call{value: v}"},
  };
  // A second hole made from the same reason, scope and text gets an ID of
  // its own: the first 12 hex digits of sha256(<first ID> "\n#2").
  std::set<std::string> seen;
  // Holes are visited in creation order. That order matters because only the first hole built from
  // a given reason, scope and snippet receives the plain hash.
  for (const Hole* h : rows().Holes) {
    // Widened holes are keyed by their full call text. Anything not in the map is hashed from its
    // OriginalSolidity unchanged.
    auto it = widened_from.find(h->OriginalSolidity);
    // For example, "new Pair(a, a + 1)" is hashed as "new Pair", while "data[4:]" is used as is.
    std::string snippet = it == widened_from.end() ? h->OriginalSolidity : it->second;
    // Builds a fresh hole from the same three inputs only to read its ID; its other fields are not
    // used.
    const std::string base = newHole(h->Reason, snippet, h->ScopeSummary).ID;
    // seen holds the IDs already assigned. If the base ID is already present, this is a repeat,
    // such as the second killer hole, and its derived ID is pinned separately below.
    if (seen.count(base) == 0) {
      EXPECT_EQ(h->ID, base) << h->OriginalSolidity;
    }
    // set::insert returns false in .second when the ID is already present, which would mean two
    // holes share an ID.
    EXPECT_TRUE(seen.insert(h->ID).second) << "ID used twice: " << h->ID;
  }
  // Two selfdestruct calls with different arguments: the first gets
  // sha256("UNSUPPORTED_SELFDESTRUCT\nkiller\nselfdestruct"), the second
  // sha256("aa11edb3614d\n#2"), both computed independently.
  const Function* killer = rowFn("killer");
  // ASSERT guards the two index accesses that follow.
  ASSERT_EQ(killer->Holes.size(), 2u);
  // Two distinct Hole objects: the two calls are not merged even though both hash from the same
  // snippet "selfdestruct".
  EXPECT_NE(killer->Holes[0], killer->Holes[1]);
  // The first selfdestruct hole gets the plain hash of reason, scope and callee text.
  EXPECT_EQ(killer->Holes[0]->ID, "aa11edb3614d");
  // The second gets the ID derived from the first one's ID, as the comment above describes.
  EXPECT_EQ(killer->Holes[1]->ID, "319479736d78");
  // Nothing inside new Pair(a, a + 1) was lowered, so it made no hole.
  EXPECT_EQ(rowFn("creates")->Holes.size(), 1u);
}

// Checks the shape of the Rows modifier's lowered body and that a function using it has an empty
// body of its own.
TEST(BodyTest, ModifierBodiesAreLoweredWithoutAFunction) {
  // Same shared contract as the other tests, so its Holes list is the one checked earlier.
  const Contract& c = rows();
  // Rows declares exactly one modifier; the [0] accesses below rely on it.
  ASSERT_EQ(c.Modifiers.size(), 1u);
  // Seven characters are the six letters of IfStmt plus the newline, so the printout must open
  // with a top-level IfStmt node and not a longer name that merely starts with those letters.
  EXPECT_EQ(PrintStmts(c.Modifiers[0]->Body).substr(0, 7), "IfStmt\n");
  // Exactly two statements, a guard and the placeholder. The ASSERT protects the Body[1] access
  // below.
  ASSERT_EQ(c.Modifiers[0]->Body.size(), 2u);
  // As<T> is compared against nullptr, so a non-null result means the second statement is a
  // PlaceholderStmt.
  EXPECT_NE(c.Modifiers[0]->Body[1]->As<PlaceholderStmt>(), nullptr);
  // Casts the first statement to the guard; the checks below go through its Then list.
  const IfStmt* guard = c.Modifiers[0]->Body[0]->As<IfStmt>();
  // ASSERT, not EXPECT, because guard is dereferenced on the next line.
  ASSERT_NE(guard, nullptr);
  // The guard's Then branch must hold a single statement; the [0] access depends on it.
  ASSERT_EQ(guard->Then.size(), 1u);
  // That single statement must be a HoleStmt, standing for the assembly block inside the guard.
  ASSERT_NE(guard->Then[0]->As<HoleStmt>(), nullptr);
  // Pointer equality ties this hole to the first entry of the contract's list checked in the
  // earlier test, so it is the same object rather than a copy.
  EXPECT_EQ(guard->Then[0]->As<HoleStmt>()->Hole, c.Holes.front());
  // guardedFn has an empty body and carries the modifier call.
  const Function* f = rowFn("guardedFn");
  // The modifier's statements are not copied into the function: its body stays empty.
  EXPECT_TRUE(f->Body.empty());
  // The modifier is recorded as a call on the function instead; the ASSERT protects the [0]
  // access.
  ASSERT_EQ(f->Modifiers.size(), 1u);
  // The call is recorded under the modifier's name, "guarded".
  EXPECT_EQ(f->Modifiers[0].Name, "guarded");
}

}  // namespace
}  // namespace quarn::ir::testing
