#pragma once

#include <optional>
#include <string>
#include <vector>

#include "differential/model.h"
#include "support/error.h"

namespace quarn::differential {

/// How one ABI function is reached in the generated package.
struct Binding {
  int Fn = -1;                 ///< index into ContractAbi::Functions
  const GnoFunction* Gno = nullptr;
};

/// The Go expression that passes value (text form of values.h) of ABI type t
/// to a Gno parameter of type gno_type, or nullopt when quarn has no form for
/// that pair. Every value crossing into Gno goes through here, so a change of
/// the generated call surface (uint256 as decimal text, say) is met in this
/// one place.
std::optional<std::string> GnoArgument(const AbiType& t, const std::string& gno_type,
                                       const std::string& value, const SenderPool& pool);

/// A Go expression of type string giving the text form of expr, a result of
/// Gno type gno_type standing for ABI type t (addresses stay Gno addresses;
/// the reader maps them back), or nullopt when quarn has no form for it.
std::optional<std::string> GnoResultText(const AbiType& t, const std::string& gno_type,
                                         const std::string& expr);

/// Whether a function's parameters and results all have forms both ways.
bool Representable(const AbiFunction& f, const GnoFunction& g);

/// The generated test file: one test function per sequence, each resetting
/// the package's variables, deploying (the package initialiser's body and
/// Init, sent by the pool's first sender), then making the calls, each under
/// revive and sent by its sender (set in the test function itself), and reading every probe after the
/// deployment and after each call. A reverted call is undone by resetting and
/// replaying the deployment and the calls that succeeded before it, as a
/// rolled-back transaction would be. Results are printed one per line:
///   QUARN <seq> <call> ok|revert <quoted value>...
///   QUARNP <seq> <call> <probe> ok|revert <quoted value>...
/// with <call> -1 for the deployment.
///
/// skip[s][c], when set, makes call c of sequence s revert at once with
/// kSkippedText instead of running: a call that ran out of gas on the EVM
/// (an unbounded loop, say) would run for ever under gno test, and on chain
/// it fails and is rolled back either way.
Result<std::string> GnoTestFile(const GnoPackage& pkg, const ContractAbi& abi,
                                const std::vector<Binding>& bindings,
                                const std::vector<Probe>& probes,
                                const std::vector<Sequence>& sequences, const SenderPool& pool,
                                const std::optional<Binding>& init,
                                const std::vector<std::vector<bool>>& skip = {});

/// The revert text of a call the Gno side leaves out.
inline constexpr const char* kSkippedText = "quarn: not run (the EVM ran out of gas)";

/// Reads a gno run's output back into one SequenceOutcome per sequence.
/// Addresses are mapped back to EVM addresses through pool where the ABI
/// type says address. A sequence whose test stopped on a runtime error that
/// revive cannot catch is marked Stopped with the panic text from stderr.
std::vector<SequenceOutcome> ParseGnoOutput(const std::string& stdout_text,
                                            const std::string& stderr_text,
                                            const ContractAbi& abi,
                                            const std::vector<Probe>& probes,
                                            const std::vector<Sequence>& sequences,
                                            const SenderPool& pool);

/// Go's strconv.Unquote for a double-quoted literal; nullopt when malformed.
std::optional<std::string> UnquoteGo(std::string_view s);

/// The test function name prefix (for `gno test -run`).
inline constexpr const char* kTestPrefix = "TestQuarnDifferential";

}  // namespace quarn::differential
