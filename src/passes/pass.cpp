/*
 * Runs a pipeline's passes in order, and when a pipeline is built checks that no pass comes before
 * one it requires, aborting on a wrong order.
 */
#include "passes/pass.h"

#include <algorithm>
#include <utility>

#include "support/check.h"

namespace quarn::passes {

Status Pipeline::Run(ir::Module& module) const {
  for (const auto& pass : Passes) {
    Status st = pass->Run(module);
    // The pass's name goes in front of its error, and later passes do not run.
    if (!st.ok()) return Wrap("pass " + pass->Name() + ": ", std::move(st).take_error());
  }
  return Ok();
}

Status CheckPassOrder(const std::vector<std::shared_ptr<const Pass>>& passes) {
  for (size_t i = 0; i < passes.size(); ++i) {
    for (const std::string& required : passes[i]->Requires()) {
      // The search starts at i itself, so a pass that requires itself also fails; a required name
      // found only earlier, or nowhere, is accepted.
      auto later = std::find_if(passes.begin() + static_cast<std::ptrdiff_t>(i), passes.end(),
                                [&](const auto& p) { return p->Name() == required; });
      if (later != passes.end()) {
        return Error("pass " + passes[i]->Name() + " requires " + required + " before it");
      }
    }
  }
  return Ok();
}

Pipeline NewPipeline(std::vector<std::shared_ptr<const Pass>> passes) {
  Status order = CheckPassOrder(passes);
  QUARN_CHECK(order.ok(), order.error().Message());
  return Pipeline{std::move(passes)};
}

}  // namespace quarn::passes
