#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ir/ir.h"
#include "passes/c3flatten.h"
#include "passes/pass.h"

namespace quarn::passes {

/// Replaces each modifier call on a function by the modifier's body, the
/// function body standing where the modifier has its placeholder. Calls are
/// expanded from the last to the first, so the first modifier written ends
/// up outermost. A call named "nonReentrant" is not inlined: it marks the
/// contract (UsesReentrancyGuard, UsesSolrt) and stays for the generator's
/// guard. Calls of modifiers the contract does not define are ignored; the
/// functions' Modifiers lists are left as they were. Never fails.
///
/// A function whose modifiers, inlined, would give a body of more than
/// kMaxExpandedStmts statements (a statement written once per placeholder
/// counts each time) keeps none of them: its body becomes one
/// "UNSUPPORTED_MODIFIER_EXPANSION" hole, listed on the function and the
/// contract.
///
/// A modifier with parameters is inlined as one block that first declares
/// each parameter the body uses, initialised from the call's argument (see
/// bindParams: a parameter that could capture a name of the function is
/// renamed to "<modifier>_<param>").
inline constexpr size_t kMaxExpandedStmts = 10000;

class ModifiersPass : public Pass {
 public:
  static constexpr std::string_view kName = "modifiers";
  std::string Name() const override { return std::string(kName); }
  /// Inherited modifiers are found only once flattening has copied them in.
  std::vector<std::string> Requires() const override { return {std::string(C3FlattenPass::kName)}; }
  Status Run(ir::Module& module) const override;
};

/// The modifier body with every placeholder, at any depth, replaced by the
/// function body. The body goes in as a block when it declares locals of its
/// own, so that they neither meet the modifier's locals nor a second copy of
/// themselves. A modifier without any placeholder (which the compiler
/// rejects) gets the function body after its statements.
ir::StmtList expandModifier(ir::Module& module, const ir::StmtList& modifier_body,
                            const ir::StmtList& body);

}  // namespace quarn::passes
