#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ir/ir.h"
#include "passes/c3flatten.h"
#include "passes/modifiers.h"
#include "passes/pass.h"

namespace quarn::passes {

/// Decides for every function whether it is crossing (takes the realm value
/// and learns its caller through it) and records what each contract's
/// generated code needs: UsesSolrt, HasInitArgs, and for the record
/// UsesChainEmit, UsesBanker, UsesRuntime, UsesRuntimeUnsafe. Flags are only
/// set, never cleared. Never fails.
///
/// Crossing: a constructor with parameters or one that reads msg.sender; a
/// public or external function that changes state or reads msg.sender.
/// HasInitArgs (the constructor becomes Init): the constructor takes
/// parameters or reads msg.sender, itself or through the functions it calls.
class CrossingPass : public Pass {
 public:
  static constexpr std::string_view kName = "crossing";
  std::string Name() const override { return std::string(kName); }
  /// Inherited functions count, and so do the inlined modifier bodies (a
  /// msg.sender test inside a modifier makes the function crossing).
  std::vector<std::string> Requires() const override {
    return {std::string(C3FlattenPass::kName), std::string(ModifiersPass::kName)};
  }
  Status Run(ir::Module& module) const override;
};

/// What a function body reads that decides crossing.
struct BodyReads {
  bool Caller = false;      ///< msg.sender
  bool OwnAddress = false;  ///< address(this)
  /// The names the body calls directly (f(...) or this.f(...)): a call of a
  /// crossing function of the contract makes the caller crossing too.
  std::set<std::string> Calls;
};

/// Scans statements for runtime needs, setting flags on the contract and
/// filling reads.
void scanStmts(ir::Contract& contract, const ir::StmtList& list, BodyReads& reads);
/// Scans one expression (may be null) likewise.
void scanExpr(ir::Contract& contract, const ir::Expr* e, BodyReads& reads);

}  // namespace quarn::passes
