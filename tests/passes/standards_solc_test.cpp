#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "passes/pass.h"

namespace quarn::passes::testing {
namespace {

std::unique_ptr<ir::Module> Detected(const Pipeline& pipeline) {
  auto m = Lowered("standards.sol");
  Status st = pipeline.Run(*m);
  EXPECT_TRUE(st.ok()) << st.error().Message();
  return m;
}

struct StandardsCase {
  const char* contract;
  bool grc20, mint, burn;
  int64_t decimals;
  bool ownable;
};

TEST(StandardsPass, Table) {
  const StandardsCase cases[] = {

        //             contract        grc20  mint   burn   dec ownable
        StandardsCase{"Token18", true, true, true, 18, false},
        // Decimals the template cannot be given exactly (24 > 18, a hex
        // literal, an expression, a value set in the constructor), and a
        // public Mint it has no counterpart for, keep the ordinary route.
        StandardsCase{"Token24", false, false, false, 6, false},  // 24 > 18; Mint, _burn
        StandardsCase{"TokenHex", false, false, false, 6, false},
        StandardsCase{"TokenExpr", false, false, false, 6, false},
        StandardsCase{"TokenCtor", false, false, false, 6, false},
        // A decimals function returning a literal is carried over.
        StandardsCase{"TokenFn", true, false, false, 8, false},
        StandardsCase{"TokenChained", true, false, false, 6, false},
        // A hole on the contract: a contract created in a state variable's
        // initialiser, an assembly block in its own function, an unresolved
        // base constructor.
        StandardsCase{"TokenCreates", false, false, false, 0, false},
        StandardsCase{"TokenAsm", false, false, false, 0, false},
        StandardsCase{"TokenUnbound", false, false, false, 0, false},
        // A mint guarded other than by ownership keeps the ordinary route.
        StandardsCase{"TokenMinterChecked", false, true, false, 6, false},
        StandardsCase{"TokenMinterModifier", false, true, false, 6, false},
        StandardsCase{"TokenMintFree", true, true, false, 6, false},
        // Never marked, whatever they declare.
        StandardsCase{"TokenBase", false, false, false, 0, false},
        StandardsCase{"IToken", false, false, false, 0, false},
        // Ownable by an imported (here shimmed) base, by owner plus onlyOwner.
        StandardsCase{"OwnedByBase", false, false, false, 0, true},
        StandardsCase{"OwnedByName", false, false, false, 0, true},
        StandardsCase{"AdminOnly", false, false, false, 0, false}};
  auto m = Detected(IdiomaticPipeline());
  for (const StandardsCase& want : cases) {
    SCOPED_TRACE(want.contract);
    ir::Contract* c = ContractNamed(*m, want.contract);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IdiomaticGRC20, want.grc20);
    EXPECT_EQ(c->HasMint, want.mint);
    EXPECT_EQ(c->HasBurn, want.burn);
    EXPECT_EQ(c->DecimalsDefault, want.decimals);
    EXPECT_EQ(c->IdiomaticOwnable, want.ownable);
  }
}

// OpenZeppelin-shaped tokens: the template replaces a token only when it
// does exactly what the token does; otherwise the token keeps the ordinary
// translation and the pass says every reason.
TEST(StandardsPass, TemplateOnlyWhereItBehavesLikeTheToken) {
  struct Case {
    const char* contract;
    bool grc20;
    int64_t decimals;
    std::vector<std::string> reasons;  // pieces IdiomaticFallback must hold
  };
  const Case cases[] = {
      {"Plain", true, 18, {}},
      {"Capped",
       false,
       18,
       {"public function cap has no counterpart", "_update is overridden"}},
      {"Locked", false, 18, {"_update is overridden"}},
      {"Paused",
       false,
       18,
       {"public function pause has no counterpart", "public function paused has no counterpart",
        "_update is overridden"}},
      {"Burnable",
       false,
       18,
       {"public function burnFrom has no counterpart",
        "public function renounceOwnership has no counterpart"}},
      {"OwnedBy", false, 18, {"the constructor takes initialOwner"}},
      {"NoDecimals", false, 6, {"decimals is not a constant from 1 to 18"}},
      {"Frozen", false, 6, {"a transfer reads frozen"}},
  };
  auto m = Lowered("standards_gate.sol");
  Status st = IdiomaticPipeline().Run(*m);
  ASSERT_TRUE(st.ok()) << st.error().Message();
  for (const Case& want : cases) {
    SCOPED_TRACE(want.contract);
    ir::Contract* c = ContractNamed(*m, want.contract);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->IdiomaticGRC20, want.grc20) << c->IdiomaticFallback;
    EXPECT_EQ(c->DecimalsDefault, want.decimals);
    EXPECT_EQ(c->IdiomaticFallback.empty(), want.reasons.empty()) << c->IdiomaticFallback;
    for (const std::string& r : want.reasons) {
      EXPECT_NE(c->IdiomaticFallback.find(r), std::string::npos) << c->IdiomaticFallback;
    }
  }
}

TEST(StandardsPass, OnlyInTheIdiomaticPipeline) {
  auto m = Detected(DefaultPipeline());
  ir::Contract* c = ContractNamed(*m, "Token18");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->IdiomaticGRC20);
  EXPECT_FALSE(c->HasMint);
  EXPECT_EQ(c->DecimalsDefault, 0);
  EXPECT_FALSE(ContractNamed(*m, "OwnedByBase")->IdiomaticOwnable);
}

}  // namespace
}  // namespace quarn::passes::testing
