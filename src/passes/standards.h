#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ir/ir.h"
#include "passes/c3flatten.h"
#include "passes/modifiers.h"
#include "passes/naming.h"
#include "passes/pass.h"

namespace quarn::passes {

/// Recognises, by names alone, the concrete contracts that the idiomatic
/// output writes as native tokens. Interfaces, libraries and abstract
/// contracts are skipped. Never fails.
///
/// ERC-20 (IdiomaticGRC20): functions or public state variables named
/// transfer, approve, transferFrom, balanceOf and totalSupply, and no hole
/// listed on the contract; then HasMint/HasBurn from the names mint and burn.
/// Such a token is marked only when the GRC-20 template does what it does:
/// its constructor takes no arguments, every public function is one the
/// template offers (mint(to, amount), burn(amount), owner and
/// transferOwnership when owned), no base or the token itself overrides a
/// hook or ledger function (_update, _beforeTokenTransfer, _transfer,
/// transfer, ...), a transfer reads no state but balances, allowances and the
/// total supply, and decimals is a constant from 1 to 18 (DecimalsDefault;
/// 6 when the token has none). Otherwise IdiomaticFallback says why.
/// Ownable (IdiomaticOwnable): a direct base named Ownable, or a state
/// variable owner with a modifier onlyOwner or require_owner.
class StandardsPass : public Pass {
 public:
  static constexpr std::string_view kName = "standards";
  std::string Name() const override { return std::string(kName); }
  /// The tokens are recognised on flattened contracts with inlined modifiers
  /// and synthesized getters.
  std::vector<std::string> Requires() const override {
    return {std::string(C3FlattenPass::kName), std::string(ModifiersPass::kName),
            std::string(NamingPass::kName)};
  }
  Status Run(ir::Module& module) const override;
};

}  // namespace quarn::passes
