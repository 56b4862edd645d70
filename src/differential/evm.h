#pragma once

#include <string>
#include <vector>

#include "differential/model.h"
#include "support/error.h"

namespace quarn::differential {

/// The fixed chain the EVM side runs on: the block height and time gno test
/// gives every test, so block.number and block.timestamp read alike.
inline constexpr uint64_t kBlockNumber = 123;
inline constexpr uint64_t kBlockTimestamp = 1234567890;
inline constexpr uint64_t kChainID = 1;

/// Runs the sequences on the EVM helper (tools/evm/bin/evmrun): every
/// sequence deploys the creation code afresh from the pool's first sender,
/// then makes its calls; the probes are read after the deployment and after
/// every call. abi_json is the compiler's ABI text. Fails when the helper
/// cannot be run or answers with something other than its report.
Result<std::vector<SequenceOutcome>> RunEvm(const std::string& evm_path,
                                            const std::string& abi_json,
                                            const std::string& bytecode, const ContractAbi& abi,
                                            const std::vector<Probe>& probes,
                                            const std::vector<Sequence>& sequences,
                                            const SenderPool& pool);

}  // namespace quarn::differential
