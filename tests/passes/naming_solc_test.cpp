#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "ir/print.h"
#include "passes/naming.h"
#include "passes/pass.h"

namespace quarn::passes::testing {
namespace {

using Strings = std::vector<std::string>;

// naming.sol after the default pipeline (naming runs last).
std::unique_ptr<ir::Module> Named() {
  auto m = Lowered("naming.sol");
  Status st = DefaultPipeline().Run(*m);
  EXPECT_TRUE(st.ok()) << st.error().Message();
  return m;
}

Strings GoNames(const ir::Contract& c) {
  Strings out;
  for (const ir::Function* f : c.Functions) out.push_back(f->GoName);
  return out;
}

Strings StateGoNames(const ir::Contract& c) {
  Strings out;
  for (const ir::StateVar* v : c.StateVars) out.push_back(v->GoName);
  return out;
}

Strings ParamGoNames(const std::vector<ir::Param>& params) {
  Strings out;
  for (const ir::Param& p : params) out.push_back(p.GoName);
  return out;
}

TEST(NamingPass, FunctionsStateAndGetters) {
  auto m = Named();
  ir::Contract* c = ContractNamed(*m, "Names");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GoPkgName, "names");
  // The public function order() keeps Order: the struct moves aside.
  EXPECT_EQ(c->Structs[0]->GoName, "OrderType");
  EXPECT_EQ(c->Structs[0]->Fields[0].GoName, "AmountDue");
  EXPECT_EQ(c->Enums[0]->GoName, "Side");
  // _owner and owner both give owner: the later one is told apart.
  EXPECT_EQ(StateGoNames(*c), (Strings{"balances", "owner", "owner_2", "totalSupply", "allowance",
                                       "supply", "paused"}));
  EXPECT_EQ(GoNames(*c), (Strings{
                             "Init",        // constructor with parameters
                             "Init_2",      // public init after it
                             "Transfer",   // three overloads, named apart by
                             "Transfer2",  // lowering (transfer_2, transfer_3)
                             "Transfer3",  //
                             "mint",        // internal _mint
                             "SetOwner",    //
                             "lenVal",      // private len
                             "Supply",      // the function Supply
                             "paused_2",    // internal paused vs state _paused
                             "Order",       // public order before struct Order
                             "Fallback",    //
                             "Receive",     //
                             "Owner",       // getter of owner
                             "TotalSupply",  // getter of totalSupply
                             "Allowance",   // getter of allowance
                             "Supply_2",    // getter of supply, apart from the function Supply
                         }));

  EXPECT_EQ(ParamGoNames(FunctionNamed(*c, "_mint")->Params), (Strings{"balancesParam", "arg1"}));
  EXPECT_EQ(ParamGoNames(FunctionNamed(*c, "setOwner")->Params), Strings{"ownerParam"});
  EXPECT_EQ(ParamGoNames(FunctionNamed(*c, "len")->Returns), Strings{"typeVal"});
  EXPECT_EQ(ParamGoNames(FunctionNamed(*c, "transfer")->Returns), Strings{""});
}

TEST(NamingPass, Getters) {
  auto m = Named();
  ir::Contract* c = ContractNamed(*m, "Names");
  ASSERT_NE(c, nullptr);
  const ir::Function* total = c->Functions[c->Functions.size() - 3];
  EXPECT_EQ(
      ir::PrintFunction(*total),
      R"ir(Function Name="totalSupply" GoName="TotalSupply" Kind="function" IsGetter=true ViewOrPure=true Visibility="public"
  Returns: Param Type=uint256
  Body: ReturnStmt
    Value: IdentExpr Type=uint256 Name="totalSupply"
)ir");
  const ir::Function* allowance = c->Functions[c->Functions.size() - 2];
  EXPECT_EQ(
      ir::PrintFunction(*allowance),
      R"ir(Function Name="allowance" GoName="Allowance" Kind="function" IsGetter=true ViewOrPure=true Visibility="public"
  Params: Param Name="k0" GoName="k0" Type=address
  Params: Param Name="k1" GoName="k1" Type=address
  Returns: Param Type=uint256
  Body: ReturnStmt
    Value: IndexExpr Type=uint256
      Base: IndexExpr Type=mapping(address,uint256)
        Base: IdentExpr Type=mapping(address,mapping(address,uint256)) Name="allowance"
        Index: IdentExpr Type=address Name="k0"
      Index: IdentExpr Type=address Name="k1"
)ir");
  // Getters come after crossing detection and stay plain functions.
  EXPECT_FALSE(allowance->IsCrossing);
  // owner's getter reads the variable by its Solidity name, which the
  // generator resolves to the variable's own Gno name, owner_2.
  EXPECT_EQ(c->StateVars[2]->GetterGoName, "Owner");
}

TEST(NamingPass, InitIsOnlyTheParameterlessConstructor) {
  auto m = Named();
  ir::Contract* c = ContractNamed(*m, "Plain");
  ASSERT_NE(c, nullptr);
  // A private init would otherwise become Gno's package initialiser.
  EXPECT_EQ(GoNames(*c), (Strings{"init", "initVal", "Run", "Count"}));
  EXPECT_EQ(StateGoNames(*c), (Strings{"initialized", "count"}));
}

TEST(NamingPass, GeneratedDeclarationsKeepTheirNames) {
  // A constructor with parameters makes the generator declare deployer and
  // initialized; the contract's own initialized moves aside, and so does a
  // parameter that would hide the generated variable.
  auto m = Named();
  ir::Contract* c = ContractNamed(*m, "Guarded");
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->HasInitArgs);
  EXPECT_EQ(StateGoNames(*c), Strings{"initialized_2"});
  EXPECT_EQ(ParamGoNames(FunctionNamed(*c, "isReady")->Params), Strings{"initializedParam"});
  EXPECT_EQ(ContractNamed(*m, "ERC20_Token")->GoPkgName, "erc20token");
}

}  // namespace
}  // namespace quarn::passes::testing
