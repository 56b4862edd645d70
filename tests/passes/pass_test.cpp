/*
 * Tests cover how the pipeline runs passes in order and stops at the first failure, the fixed pass
 * lists of the default and idiomatic pipelines, and the check that each pass comes after the
 * passes it requires. Probe is a minimal Pass that logs each run to a vector owned by the test and
 * appends its name to the module name. That lets a test see both which passes ran and what each
 * one left on the module.
 */
#include "passes/pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "passes/c3flatten.h"
#include "passes/crossing.h"
#include "passes/modifiers.h"
#include "passes/naming.h"
#include "passes/pipeline.h"
#include "passes/standards.h"

namespace quarn::passes {
namespace {

// A pass that records its runs and fails when told to.
class Probe : public Pass {
 public:
  // log is not owned: the vector must outlive the probe. When fail is set, Run still logs and
  // changes the module before it returns the error.
  Probe(std::string name, std::vector<std::string>* log, bool fail)
      : name_(std::move(name)), log_(log), fail_(fail) {}
  std::string Name() const override { return name_; }
  Status Run(ir::Module& m) const override {
    log_->push_back(name_);
    m.Name += "+" + name_;
    if (fail_) return Error("broken input");
    return Ok();
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  bool fail_;
};

// Worked: pass two fails, so three never runs; the error gains the "pass two: " prefix and keeps
// the pass's own error as its cause.
TEST(Pipeline, StopsAtTheFirstFailureAndWrapsIt) {
  std::vector<std::string> log;
  Pipeline p = NewPipeline({std::make_shared<Probe>("one", &log, false),
                            std::make_shared<Probe>("two", &log, true),
                            std::make_shared<Probe>("three", &log, false)});
  ir::Module m;
  Status st = p.Run(m);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.error().Message(), "pass two: broken input");
  ASSERT_NE(st.error().Cause(), nullptr);
  EXPECT_EQ(st.error().Cause()->Message(), "broken input");
  EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
  // What ran before the failure stays done.
  EXPECT_EQ(m.Name, "+one+two");
}

TEST(Pipeline, FixedOrders) {
  auto names = [](const Pipeline& p) {
    std::vector<std::string> out;
    for (const auto& pass : p.Passes) out.push_back(pass->Name());
    return out;
  };
  EXPECT_EQ(names(DefaultPipeline()),
            (std::vector<std::string>{"c3flatten", "modifiers", "crossing", "naming"}));
  EXPECT_EQ(names(IdiomaticPipeline()), (std::vector<std::string>{"c3flatten", "modifiers",
                                                                  "crossing", "naming",
                                                                  "standards"}));
  ir::Module empty;
  // An empty module goes through all five passes without error.
  EXPECT_TRUE(IdiomaticPipeline().Run(empty).ok());
}

TEST(Pipeline, PassesComeAfterThePassesTheyRequire) {
  const auto flatten = std::make_shared<C3FlattenPass>();
  const auto modifiers = std::make_shared<ModifiersPass>();
  const auto crossing = std::make_shared<CrossingPass>();
  const auto naming = std::make_shared<NamingPass>();
  const auto standards = std::make_shared<StandardsPass>();
  struct Case {
    std::vector<std::shared_ptr<const Pass>> passes;
    std::string error;  // empty: the order holds
  };
  // A list may leave a required pass out: naming alone is accepted. Only a required pass placed
  // after the pass that needs it is reported, as with crossing before modifiers.
  const Case cases[] = {
      {DefaultPipeline().Passes, ""},
      {IdiomaticPipeline().Passes, ""},
      // A required pass that is not in the list is taken to have run.
      {{naming}, ""},
      {{modifiers, crossing}, ""},
      {{crossing, modifiers}, "pass crossing requires modifiers before it"},
      {{flatten, naming, modifiers, crossing}, "pass naming requires modifiers before it"},
      {{flatten, modifiers, crossing, standards, naming},
       "pass standards requires naming before it"},
      {{modifiers, flatten}, "pass modifiers requires c3flatten before it"},
  };
  for (const Case& c : cases) {
    Status st = CheckPassOrder(c.passes);
    EXPECT_EQ(st.ok() ? "" : st.error().Message(), c.error);
  }
  // NewPipeline does not return a status for a bad order; it aborts with the same message
  // CheckPassOrder gives.
  EXPECT_DEATH(NewPipeline({crossing, modifiers}), "pass crossing requires modifiers before it");
}

}  // namespace
}  // namespace quarn::passes
