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
  /// The names of the passes whose work this one relies on, so they must run
  /// before it. Empty when the pass can run first.
  virtual std::vector<std::string> Requires() const { return {}; }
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

/// Checks that no pass comes before a pass it requires. A required pass that
/// the list does not hold at all is taken to have run already (a test may
/// hand one pass a module in that state). Fails with "pass <name> requires
/// <required> before it".
Status CheckPassOrder(const std::vector<std::shared_ptr<const Pass>>& passes);

/// A pipeline holding the given passes in the given order. The order must
/// pass CheckPassOrder: a wrong order is a bug in quarn, and aborts.
Pipeline NewPipeline(std::vector<std::shared_ptr<const Pass>> passes);

}  // namespace quarn::passes
