// What lowering reaches beyond the target files (tests/testdata/ir/link):
// bases in imported files and shims become support contracts, and library
// and free functions and constants become private copies in the contracts
// that use them. link_main.sol is the only target; it imports link_lib.sol
// (library L, PointLib, a free function, file-level constant and error),
// link_base.sol (Mid is Root, Root using L) and two shims (PRBMath, Ownable).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "ir/lower.h"
#include "ir/print.h"

namespace quarn::ir::testing {
namespace {

using Strings = std::vector<std::string>;

const Module& Linked() { return Lowered("link/link_main.sol"); }

TEST(LinkTest, BasesOutsideTheTargetsBecomeSupportContracts) {
  const Module& m = Linked();
  // The target first; then its bases breadth first: Mid (written Middle, an
  // alias) and the shimmed Ownable, then Mid's base Root. The libraries are
  // no contracts of the module: only their copies are.
  EXPECT_EQ(NamesOf(m.Contracts), (Strings{"Main", "Mid", "Ownable", "Root"}));
  std::vector<bool> support;
  for (const Contract* c : m.Contracts) support.push_back(c->Support);
  EXPECT_EQ(support, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(ContractNamed(m, "Main")->BaseNames, (Strings{"Mid", "Ownable"}));
  EXPECT_EQ(ContractNamed(m, "Mid")->BaseNames, (Strings{"Root"}));
  EXPECT_TRUE(support::HasSuffix(ContractNamed(m, "Root")->SourcePath, "link/link_base.sol"));
  EXPECT_EQ(ContractNamed(m, "Ownable")->SourcePath, "@openzeppelin/contracts/access/Ownable.sol");
  // The shim's modifier is there to be inlined.
  EXPECT_EQ(NamesOf(ContractNamed(m, "Ownable")->Modifiers), (Strings{"onlyOwner"}));
}

TEST(LinkTest, CallsReachPrivateCopies) {
  const Contract* main = ContractNamed(Linked(), "Main");
  struct Case {
    const char* fn;
    const char* body;
  };
  const Case cases[] = {
      // L.g(x): the copy of g. L.f is named L_f_2, as Main declares L_f.
      {"direct", R"ir(ReturnStmt
  Value: CallExpr Type=uint256
    Callee: IdentExpr Type=unknown("function (uint256) pure returns (uint256)") Name="L_g"
    Args: IdentExpr Type=uint256 Name="x"
)ir"},
      // x.g() (using L for uint256) and x.half() (using {half} for uint256):
      // the bound object is the first argument.
      {"bound", R"ir(ReturnStmt
  Value: BinaryExpr Type=uint256 Op="+"
    Left: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function (uint256) pure returns (uint256)") Name="L_g"
      Args: IdentExpr Type=uint256 Name="x"
    Right: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function (uint256) pure returns (uint256)") Name="half"
      Args: IdentExpr Type=uint256 Name="x"
)ir"},
      // Named arguments in parameter order; the library's enum by its name.
      {"mode", R"ir(ReturnStmt
  Value: CallExpr Type=uint256
    Callee: IdentExpr Type=unknown("function (uint256,enum L.Mode) pure returns (uint256)") Name="L_pick"
    Args: IdentExpr Type=uint256 Name="x"
    Args: MemberExpr Type=enum("Mode") Member="Down"
      Object: IdentExpr Type=unknown("type(enum L.Mode)") Name="Mode"
)ir"},
      // p.sum() through a global using-for of the struct's file.
      {"point", R"ir(VarDeclStmt
  Vars: Param Name="p" Type=struct("Point")
  Init: CallExpr Type=struct("Point") IsStructCtor=true
    Callee: IdentExpr Type=unknown("type(struct Point storage pointer)") Name="Point"
    Args: IdentExpr Type=uint256 Name="a"
    Args: IdentExpr Type=uint256 Name="a"
ReturnStmt
  Value: CallExpr Type=uint256
    Callee: IdentExpr Type=unknown("function (struct Point memory) pure returns (uint256)") Name="PointLib_sum"
    Args: IdentExpr Type=struct("Point") Name="p"
)ir"},
      // x.mulDiv(y, d) with PRBMath keeps the runtime's mapping, written as
      // the direct call.
      {"scaled", R"ir(ReturnStmt
  Value: CallExpr Type=uint256
    Callee: MemberExpr Type=unknown("function (uint256,uint256,uint256) pure returns (uint256)") Member="mulDiv"
      Object: IdentExpr Type=unknown("") Name="PRBMath"
    Args: IdentExpr Type=uint256 Name="x"
    Args: IdentExpr Type=uint256 Name="y"
    Args: IdentExpr Type=uint256 Name="d"
)ir"},
      // over(address) is the second overload of over: over_2.
      {"callsOver", R"ir(ReturnStmt
  Value: CallExpr Type=address
    Callee: IdentExpr Type=unknown("function (address) pure returns (address)") Name="over_2"
    Args: IdentExpr Type=address Name="who"
)ir"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PrintStmts(FunctionNamed(main, c.fn)->Body), c.body) << c.fn;
  }
}

TEST(LinkTest, CopiesFollowTheContractsOwnFunctionsWithWhatTheyNeed) {
  const Module& m = Linked();
  const Contract* main = ContractNamed(m, "Main");
  // Own functions, then the copies in order of first use, each followed by
  // what it uses (g needs f); L.unused is never copied.
  EXPECT_EQ(NamesOf(main->Functions),
            (Strings{"", "L_f", "direct", "bound", "free", "mode", "point", "scaled", "over",
                     "over_2", "callsOver", "L_g", "L_f_2", "half", "L_pick", "PointLib_sum"}));
  for (size_t i = 11; i < main->Functions.size(); ++i) {
    EXPECT_EQ(main->Functions[i]->Visibility, Visibility::Private) << main->Functions[i]->Name;
    EXPECT_EQ(main->Functions[i]->Kind, FunctionKind::Function) << main->Functions[i]->Name;
  }
  // A copy's own calls and constants are rewritten alike: f inside g is
  // L_f_2, SCALE is the file-level constant's copy, K the library's.
  EXPECT_EQ(PrintStmts(FunctionNamed(main, "L_g")->Body), R"ir(IfStmt
  Cond: BinaryExpr Type=bool Op=">"
    Left: IdentExpr Type=uint256 Name="x"
    Right: LiteralExpr Type=int_const Kind="number" Value="1000"
  Then: RevertStmt ErrorName="TooBig"
    Args: IdentExpr Type=uint256 Name="x"
ReturnStmt
  Value: BinaryExpr Type=uint256 Op="*"
    Left: CallExpr Type=uint256
      Callee: IdentExpr Type=unknown("function (uint256) pure returns (uint256)") Name="L_f_2"
      Args: IdentExpr Type=uint256 Name="x"
    Right: IdentExpr Type=uint256 Name="SCALE"
)ir");
  EXPECT_EQ(PrintStmts(FunctionNamed(main, "L_f_2")->Body), R"ir(ReturnStmt
  Value: BinaryExpr Type=uint256 Op="+"
    Left: IdentExpr Type=uint256 Name="x"
    Right: IdentExpr Type=uint256 Name="L_K"
)ir");
  // Constants become private constant state variables; the library's enum
  // and errors and the file's error and types come along.
  EXPECT_EQ(NamesOf(main->StateVars), (Strings{"SCALE_COPY", "L_K", "SCALE"}));
  for (const StateVar* v : main->StateVars) {
    EXPECT_TRUE(v->Constant) << v->Name;
    EXPECT_EQ(v->Visibility, Visibility::Private) << v->Name;
  }
  EXPECT_EQ(NamesOf(main->Enums), (Strings{"Mode"}));
  EXPECT_EQ(NamesOf(main->Structs), (Strings{"Point"}));
  EXPECT_EQ(NamesOf(main->Errors), (Strings{"TooBig", "Negative"}));

  // A support contract gets the copies its own code uses, the same records.
  const Contract* root = ContractNamed(m, "Root");
  EXPECT_EQ(NamesOf(root->Functions), (Strings{"rootVal", "L_f_2"}));
  EXPECT_EQ(root->StateVars.back(), main->StateVars[1]);
}

TEST(LinkTest, OnlyAssemblyBodiesAreMappedOrRewritten) {
  // OpenZeppelin's Math.mulDiv and Strings.toString are inline assembly: the
  // first becomes the runtime's mulDiv, the second gets quarn's own body
  // (both shown under gno by the Foundry test). Plain-Solidity functions of
  // the same names are copied as they are.
  const Module& m = Lowered("link/link_plain.sol");
  const Contract* plain = ContractNamed(m, "Plain");
  EXPECT_EQ(NamesOf(plain->Functions),
            (Strings{"share", "label", "Math_mulDiv", "Strings_toString"}));
  EXPECT_EQ(PrintStmts(FunctionNamed(plain, "share")->Body), R"ir(ReturnStmt
  Value: CallExpr Type=uint256
    Callee: IdentExpr Type=unknown("function (uint256,uint256,uint256) pure returns (uint256)") Name="Math_mulDiv"
    Args: IdentExpr Type=uint256 Name="a"
    Args: IdentExpr Type=uint256 Name="b"
    Args: IdentExpr Type=uint256 Name="d"
)ir");
  const std::string label = PrintStmts(FunctionNamed(plain, "Strings_toString")->Body);
  EXPECT_NE(label.find("Value=\"many\""), std::string::npos) << label;
}

}  // namespace
}  // namespace quarn::ir::testing
