#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures.h"
#include "passes/crossing.h"
#include "passes/modifiers.h"

namespace quarn::passes::testing {
namespace {

// The fixture after the pipeline's first three passes.
std::unique_ptr<ir::Module> Crossed(bool inline_modifiers = true) {
  auto m = Lowered("crossing.sol");
  if (inline_modifiers) {
    RunPasses(*m, {std::make_shared<ModifiersPass>(), std::make_shared<CrossingPass>()});
  } else {
    RunPasses(*m, {std::make_shared<CrossingPass>()});
  }
  return m;
}

struct CrossingCase {
  const char* contract;
  const char* fn;
  bool crossing;
};

TEST(CrossingPass, RuleTable) {
  const CrossingCase cases[] = {
CrossingCase{"Cross", "setSmall", true},     // public, changes state
                      CrossingCase{"Cross", "ext", true},          // external, changes state
                      CrossingCase{"Cross", "peek", false},        // public view
                      CrossingCase{"Cross", "whoami", true},       // public view reading the caller
                      CrossingCase{"Cross", "guardedPeek", true},  // caller read by onlyOwner
                      CrossingCase{"Cross", "callerInternal", false},
                      CrossingCase{"Cross", "self", false},
                      CrossingCase{"Cross", "helper", false},  // internal, changes state
                      CrossingCase{"CtorArgs", "constructor", true},
                      CrossingCase{"CtorNoArgs", "constructor", true},  // public
                      CrossingCase{"CtorCaller", "constructor", true},
                      CrossingCase{"Fallbacks", "fallback", true},
                      CrossingCase{"Fallbacks", "receive", true}};
  auto m = Crossed();
  for (const CrossingCase& tc : cases) {
    SCOPED_TRACE(std::string(tc.contract) + "." + tc.fn);
    ir::Contract* c = ContractNamed(*m, tc.contract);
    ASSERT_NE(c, nullptr);
    ir::Function* f = FunctionNamed(*c, tc.fn);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->IsCrossing, tc.crossing);
  }
}

TEST(CrossingPass, CallerReadThroughInlinedModifierOnly) {
  auto plain = Crossed(/*inline_modifiers=*/false);
  ir::Contract* c = ContractNamed(*plain, "Cross");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(FunctionNamed(*c, "guardedPeek")->IsCrossing);
  // The require lives in the modifier; nothing else of Cross needs solrt.
  EXPECT_FALSE(c->UsesSolrt);

  auto inlined = Crossed();
  c = ContractNamed(*inlined, "Cross");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(FunctionNamed(*c, "guardedPeek")->IsCrossing);
  EXPECT_TRUE(c->UsesSolrt);
  // callerInternal and self read msg.sender and address(this) outside a
  // crossing function.
  EXPECT_TRUE(c->UsesRuntimeUnsafe);
}

TEST(CrossingPass, ConstructorArgumentsOrCaller) {
  auto m = Crossed();
  EXPECT_TRUE(ContractNamed(*m, "CtorArgs")->HasInitArgs);
  EXPECT_FALSE(ContractNamed(*m, "CtorNoArgs")->HasInitArgs);
  // A constructor that reads msg.sender becomes Init as well: the package's
  // init has no caller under gno test.
  EXPECT_TRUE(ContractNamed(*m, "CtorCaller")->HasInitArgs);
}

TEST(CrossingPass, InternalParameterlessConstructorIsNotCrossing) {
  // The compiler gives every constructor public visibility; an internal one
  // is made by hand.
  ir::Module m;
  ir::Contract* c = m.New<ir::Contract>();
  c->Name = "Base";
  c->Kind = ir::ContractKind::Contract;
  ir::Function* ctor = m.New<ir::Function>();
  ctor->Kind = ir::FunctionKind::Constructor;
  ctor->IsInit = true;
  ctor->Visibility = ir::Visibility::Internal;
  c->Functions.push_back(ctor);
  m.Contracts.push_back(c);
  RunPasses(m, {std::make_shared<CrossingPass>()});
  EXPECT_FALSE(ctor->IsCrossing);
  EXPECT_FALSE(c->UsesRuntimeUnsafe);
}

struct UsageCase {
  const char* contract;
  bool solrt, emit, banker, runtime, unsafe;
};

TEST(CrossingPass, UsageFlags) {
  const UsageCase cases[] = {

        // contract           solrt  emit   banker runtime unsafe
        UsageCase{"OnlyRequire", true, false, false, false, false},
        UsageCase{"Wide", true, false, false, false, false},      // uint256 state
        UsageCase{"Mapped", true, false, false, false, false},    // mapping state
        UsageCase{"Narrow", false, false, false, false, false},   // uint64, compare, assign
        UsageCase{"Compound", true, false, false, false, false},  // n += 1
        UsageCase{"Emits", true, true, false, false, false},
        UsageCase{"Usage", true, false, true, true, true}};
  auto m = Crossed();
  for (const UsageCase& want : cases) {
    SCOPED_TRACE(want.contract);
    ir::Contract* c = ContractNamed(*m, want.contract);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->UsesSolrt, want.solrt);
    EXPECT_EQ(c->UsesChainEmit, want.emit);
    EXPECT_EQ(c->UsesBanker, want.banker);
    EXPECT_EQ(c->UsesRuntime, want.runtime);
    EXPECT_EQ(c->UsesRuntimeUnsafe, want.unsafe);
  }
}

}  // namespace
}  // namespace quarn::passes::testing
