#include "passes/pass.h"

#include <utility>

#include "passes/c3flatten.h"
#include "passes/crossing.h"
#include "passes/modifiers.h"
#include "passes/naming.h"
#include "passes/standards.h"

namespace quarn::passes {

Status Pipeline::Run(ir::Module& module) const {
  for (const auto& pass : Passes) {
    Status st = pass->Run(module);
    if (!st.ok()) return Wrap("pass " + pass->Name() + ": ", std::move(st).take_error());
  }
  return Ok();
}

Pipeline NewPipeline(std::vector<std::shared_ptr<const Pass>> passes) {
  return Pipeline{std::move(passes)};
}

Pipeline DefaultPipeline() {
  return NewPipeline({std::make_shared<C3FlattenPass>(), std::make_shared<ModifiersPass>(),
                      std::make_shared<CrossingPass>(), std::make_shared<NamingPass>()});
}

Pipeline IdiomaticPipeline() {
  Pipeline p = DefaultPipeline();
  p.Passes.push_back(std::make_shared<StandardsPass>());
  return p;
}

}  // namespace quarn::passes
