/*
 * Builds the two fixed pass orders, each checked by NewPipeline.
 */
#include "passes/pipeline.h"

#include <memory>

#include "passes/c3flatten.h"
#include "passes/crossing.h"
#include "passes/modifiers.h"
#include "passes/naming.h"
#include "passes/standards.h"

namespace quarn::passes {

Pipeline DefaultPipeline() {
  return NewPipeline({std::make_shared<C3FlattenPass>(), std::make_shared<ModifiersPass>(),
                      std::make_shared<CrossingPass>(), std::make_shared<NamingPass>()});
}

Pipeline IdiomaticPipeline() {
  Pipeline p = DefaultPipeline();
  p.Passes.push_back(std::make_shared<StandardsPass>());
  // Going back through NewPipeline checks the order again with standards appended, and aborts if
  // it is wrong.
  return NewPipeline(std::move(p.Passes));
}

}  // namespace quarn::passes
