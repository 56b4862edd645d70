#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "differential/model.h"
#include "frontend/solc.h"
#include "support/error.h"

namespace quarn::differential {

/// Settings of one differential run.
struct Options {
  std::string GnoPath = "gno";  ///< the gno binary
  std::string EvmPath;          ///< the EVM helper (tools/evm/bin/evmrun)
  uint64_t Seed = 1;            ///< the same seed gives the same sequences
  int Runs = 24;                ///< sequences per contract
  int MaxCalls = 6;             ///< calls per sequence at most
  int ShrinkRounds = 6;         ///< batched shrinking rounds at most
  std::function<void(const std::string&)> Progress;  ///< may be null
};

/// One contract, its compiled form and its generated package.
struct Target {
  std::string Contract;
  std::string SourcePath;  ///< source name as compiled
  std::string AbiJSON;
  std::string Bytecode;
  std::string PackageDir;
  /// "path:line" of each function (by name) as written in the Solidity.
  std::map<std::string, std::string> FunctionLines;
};

/// What the run found for one contract.
struct ContractReport {
  std::string Contract;
  std::string PackageDir;
  int Sequences = 0;
  /// The calls the sequences hold, and how many of them were compared (a
  /// call that reaches a hole, or any call after a deployment that reaches
  /// one, is not).
  int Calls = 0;
  int Compared = 0;
  /// "name: reason" for each function the check cannot call.
  std::vector<std::string> LeftOut;
  /// Remarks that are not divergences (a hole reached, a run cut short).
  std::vector<std::string> Notes;
  bool Diverged = false;
  /// The check could not run for this contract (Error says why).
  bool Failed = false;
  std::string Error;
  /// The shrunk reproduction with both sides' results, when Diverged.
  std::string Reproduction;
  double EvmSeconds = 0;
  double GnoSeconds = 0;
};

/// The whole run.
struct Report {
  uint64_t Seed = 0;
  std::vector<ContractReport> Contracts;
  bool Diverged() const;
  /// The report as printed: one block per contract.
  std::string Text() const;
};

/// The contracts of a compilation that have bytecode, each matched with its
/// package below out_dir (the folder holding a gnomod.toml whose package
/// clause is the contract's package name and whose header names the
/// contract's source). Contracts without a package are left out.
Result<std::vector<Target>> FindTargets(const frontend::CompileResult& compiled,
                                        const std::string& out_dir);

/// Runs every target differentially; a contract the check cannot run is
/// reported Failed and the others still run.
Result<Report> RunDifferential(const std::vector<Target>& targets, const Options& opts);

/// Checks one contract: generates the sequences, runs both sides once each,
/// compares call by call and shrinks the first divergence.
Result<ContractReport> CheckContract(const Target& target, const Options& opts);

/// The comparison of one sequence's results: the first difference, as
/// "<where>: EVM <result> / Gno <result>", or nullopt when they agree.
/// Notes receive holes reached and runs cut short. When compared is given,
/// it is increased by the calls whose results (and getters after them) were
/// actually held side by side: a call past a hole, past a Gno run cut short,
/// or after a deployment that reached a hole is not compared.
std::optional<std::string> CompareSequence(const ContractAbi& abi, const std::vector<Probe>& probes,
                                           const Sequence& seq, const SequenceOutcome& evm,
                                           const SequenceOutcome& gno,
                                           std::vector<std::string>* notes,
                                           int* compared = nullptr);

/// Whether a Gno panic text stands for the same revert as the EVM's.
bool SameRevert(const Outcome& evm, const std::string& gno_text);

/// The EVM helper and gno a differential run uses when none is given: a
/// flag's value wins, then the program's own tree (tools/evm/bin/evmrun next
/// to the quarn binary's build folder's parent, or the working folder's
/// tools/), then PATH.
std::string DefaultEvmPath(const std::string& flag_value);

}  // namespace quarn::differential
