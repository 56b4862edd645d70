#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ir/ir.h"
#include "passes/c3flatten.h"
#include "passes/crossing.h"
#include "passes/modifiers.h"
#include "passes/pass.h"

namespace quarn::passes {

/// Gives every contract a Gno package name and every enum, struct, field,
/// state variable, function, parameter and named result a Gno name; separates
/// names that would collide at package level; adds a getter for each public
/// state variable that no function covers. Never fails.
///
/// Package names (sanitizePkgName) share one counter per module, so no two
/// contracts get the same package: the contracts that get a package take
/// theirs first, in module order, then interfaces and abstract contracts
/// ("cpkg" for C, then "cpkg_2" for Cpkg).
///
/// Package-level names share one counter per contract, so none of these can
/// end up declared twice: the names the generator itself declares (Render,
/// the struct helpers, and deployer/initialized/reentrancyLocked when the
/// contract needs them), enum and struct names, state variables (a second
/// state variable whose name gives the same Gno name becomes "<name>_2"),
/// then functions and getters (a later function gets "<name>_2", "<name>_3").
/// "init" is reserved for the parameterless constructor: any other function
/// or state variable that would be called init is called initVal. The naming
/// rules themselves are in gno_names.h.
class NamingPass : public Pass {
 public:
  static constexpr std::string_view kName = "naming";
  std::string Name() const override { return std::string(kName); }
  /// Names are given to the flattened contracts; the reentrancy lock (set by
  /// modifiers) and the deploy guard (set by crossing) reserve their names;
  /// the getters added here are never crossing.
  std::vector<std::string> Requires() const override {
    return {std::string(C3FlattenPass::kName), std::string(ModifiersPass::kName),
            std::string(CrossingPass::kName)};
  }
  Status Run(ir::Module& module) const override;
};

/// The getter of a public state variable whose GetterGoName is set: mapping
/// keys become parameters k0, k1, ... and the body returns the value (a
/// struct of c's as its members other than arrays and mappings).
ir::Function* synthesizeGetter(ir::Module& module, const ir::Contract& c,
                               const ir::StateVar& var);

}  // namespace quarn::passes
