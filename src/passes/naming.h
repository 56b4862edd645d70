#pragma once

#include <string>
#include <string_view>

#include "ir/ir.h"
#include "passes/pass.h"

namespace quarn::passes {

/// Gives every contract a Gno package name and every enum, struct, field,
/// state variable, function, parameter and named result a Gno name; separates
/// names that would collide at package level; adds a getter for each public
/// state variable that no function covers. Never fails.
///
/// Package-level names share one counter per contract, so none of these can
/// end up declared twice: the names the generator itself declares (Render,
/// the struct helpers, and deployer/initialized/reentrancyLocked when the
/// contract needs them), enum and struct names, state variables (a second
/// state variable whose name gives the same Gno name becomes "<name>_2"),
/// then functions and getters (a later function gets "<name>_2", "<name>_3").
/// "init" is reserved for the parameterless constructor: any other function
/// or state variable that would be called init is called initVal.
class NamingPass : public Pass {
 public:
  std::string Name() const override { return "naming"; }
  Status Run(ir::Module& module) const override;
};

/// An exported Gno identifier: leading "_" dropped, the rest split at "_",
/// each part capitalised and joined ("total_supply" -> "TotalSupply"); "" or
/// underscores only give "Exported"; a reserved word gets "Val" appended.
std::string exportIdent(std::string_view name);

/// An unexported Gno identifier: like exportIdent but with the first part's
/// first letter lower-cased ("_owner" -> "owner"); "" or underscores only give
/// "val"; a reserved word gets "Val" appended ("len" -> "lenVal").
std::string unexportIdent(std::string_view name);

/// A local's Gno name: "_" stays "_", anything else is unexportIdent.
std::string sanitizeLocalIdent(std::string_view name);

/// A Gno package name: lower case, only a-z and 0-9 kept, "contract" when
/// nothing is left, a leading digit prefixed with "c".
std::string sanitizePkgName(std::string_view name);

/// The getter of a public state variable whose GetterGoName is set: mapping
/// keys become parameters k0, k1, ... and the body returns the value.
ir::Function* synthesizeGetter(ir::Module& module, const ir::StateVar& var);

}  // namespace quarn::passes
