#include <gtest/gtest.h>

#include <memory>
#include <string>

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
        StandardsCase{"Token24", true, false, false, 6, false},  // 24 > 18; Mint, _burn
        StandardsCase{"TokenHex", true, false, false, 6, false},
        StandardsCase{"TokenExpr", true, false, false, 6, false},
        StandardsCase{"TokenCtor", true, false, false, 6, false},
        StandardsCase{"TokenFn", true, false, false, 6, false},
        StandardsCase{"TokenChained", true, false, false, 6, false},
        // A hole on the contract: an int128 state variable, an assembly block
        // in its own function, an unresolved base constructor.
        StandardsCase{"TokenWide", false, false, false, 0, false},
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
