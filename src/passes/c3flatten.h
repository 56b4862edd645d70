#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ir/ir.h"
#include "passes/pass.h"
#include "support/error.h"

namespace quarn::passes {

/// Computes the C3 linearization of every contract with bases and copies what
/// it inherits into it (flattenInto). Support contracts are bases only: they
/// are not flattened themselves, and a target contract's name wins over a
/// support contract's. Fails on an inconsistent hierarchy with
/// "C3 linearization falló para <contract>: jerarquía de herencia inconsistente
/// (ciclo C3)"; contracts flattened before the failing one stay flattened.
class C3FlattenPass : public Pass {
 public:
  static constexpr std::string_view kName = "c3flatten";
  std::string Name() const override { return std::string(kName); }
  Status Run(ir::Module& module) const override;
};

/// Contracts of one run by Name; a later contract of the same name replaces
/// an earlier one.
using ContractsByName = std::map<std::string, ir::Contract*>;
/// Linearizations computed so far, by contract Name. An empty entry marks a
/// linearization in progress, so that a cycle of base names is an error
/// instead of an endless recursion.
using LinearizationMemo = std::map<std::string, std::vector<ir::Contract*>>;

/// The contract followed by its bases from the most derived to the most basic.
/// Bases whose names the module does not know are skipped. Only the contract
/// that by_name resolves its Name to is memoised, so a contract hidden by a
/// later one of the same name still gets its own linearization.
Result<std::vector<ir::Contract*>> linearizeC3(ir::Contract* contract,
                                               const ContractsByName& by_name,
                                               LinearizationMemo& memo);

/// The C3 merge of the sequences, comparing contracts by Name. Fails with
/// "jerarquía de herencia inconsistente (ciclo C3)" when no head qualifies.
Result<std::vector<ir::Contract*>> c3Merge(std::vector<std::vector<ir::Contract*>> seqs);

/// Copies into contract what it inherits along lin (lin[0] is the contract,
/// the bases follow as they were before any of them was flattened, so that
/// nothing inherited is seen twice):
/// types, events, errors, state variables and modifiers not already present;
/// one implementation per function name (the most derived one; fallback and
/// receive each count as a name of their own, and a declaration that a public
/// state variable implements is left to the variable's getter), with every
/// super.g() turned into a call of "super_<Owner>_g", a private copy (with its
/// modifiers) of the next implementation of g above the calling one; and one
/// constructor that runs the base constructors' bodies first, their
/// parameters bound to the known arguments, or an
/// "UNRESOLVED_BASE_CONSTRUCTOR" hole with ID "ctor_<Base>" where none are
/// known. Arguments that a base's constructor header passes on to a further
/// base count, restated in terms of the base's own arguments (when those can
/// be evaluated twice without a change: no calls, increments or holes). An
/// internal or private function inherited from a support contract that
/// nothing in the contract reaches is left out. Never fails.
void flattenInto(ir::Module& module, ir::Contract& contract,
                 const std::vector<const ir::Contract*>& lin);

/// A new Function record with every field copied and its own lists holding
/// the same parameters, modifier calls and statement nodes.
ir::Function* cloneFunc(ir::Module& module, const ir::Function& fn);

}  // namespace quarn::passes
