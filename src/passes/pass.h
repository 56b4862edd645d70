#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ir/ir.h"
#include "support/error.h"

namespace quarn::passes {

/// One rewrite of the IR module. A pass changes the module in place; the
/// passes hold no state between runs.
class Pass {
 public:
  virtual ~Pass() = default;
  /// The pass's name, as it appears in pipeline errors ("c3flatten", ...).
  virtual std::string Name() const = 0;
  /// Rewrites the module in place. Only c3flatten can fail.
  virtual Status Run(ir::Module& module) const = 0;
};

/// An ordered list of passes.
struct Pipeline {
  std::vector<std::shared_ptr<const Pass>> Passes;

  /// Runs every pass in order. The first failure stops the run and comes back
  /// as "pass <name>: <cause>" with the pass's error as its cause; what the
  /// earlier passes changed stays changed.
  Status Run(ir::Module& module) const;
};

/// A pipeline holding the given passes in the given order.
Pipeline NewPipeline(std::vector<std::shared_ptr<const Pass>> passes);

/// c3flatten, modifiers, crossing, naming: the conversion's fixed order.
Pipeline DefaultPipeline();

/// DefaultPipeline followed by standards, for idiomatic output.
Pipeline IdiomaticPipeline();

}  // namespace quarn::passes
