/*
 * Runs a batch of call sequences on an external EVM helper process and turns its JSON report into
 * SequenceOutcome values. RunEvm builds one JSON job holding the ABI, the creation bytecode, the
 * deployer, the fixed block context, the probe calls and every sequence; it pipes the job to the
 * helper's stdin and parses the helper's stdout. callJSON gives probes and sequence calls the same
 * shape, and outcomeFrom reads each result, including the probe results nested inside it. A helper
 * that cannot be started, a failed exit, an unparsable report or a wrong sequence count each
 * become an Error.
 */
#include "differential/evm.h"

#include <nlohmann/json.hpp>

#include "support/gotext.h"
#include "support/subprocess.h"

namespace quarn::differential {
namespace {

// Each call carries its sender address, the function as its Signature() text and the arguments as
// strings.
nlohmann::json callJSON(const std::string& from, const AbiFunction& f,
                        const std::vector<std::string>& args) {
  return {{"from", from}, {"sig", f.Signature()}, {"args", args}};
}

// Missing fields read as defaults: no ok means false, and no values or probes means an empty list.
// RevertText holds the code for a panic, the name for a custom error, and otherwise the text
// field, including when kind is absent.
Outcome outcomeFrom(const nlohmann::json& r) {
  Outcome o;
  o.Ok = r.value("ok", false);
  for (const auto& v : r.value("values", nlohmann::json::array())) {
    o.Values.push_back(v.get<std::string>());
  }
  if (r.contains("revert")) {
    const auto& rv = r["revert"];
    o.RevertKind = rv.value("kind", "");
    if (o.RevertKind == "panic") {
      o.RevertText = rv.value("code", "");
    } else if (o.RevertKind == "custom") {
      o.RevertText = rv.value("name", "");
    } else {
      o.RevertText = rv.value("text", "");
    }
  }
  // Probe results use the same shape as call results, so they are read by this same function.
  for (const auto& p : r.value("probes", nlohmann::json::array())) {
    o.Probes.push_back(outcomeFrom(p));
  }
  return o;
}

}  // namespace

Result<std::vector<SequenceOutcome>> RunEvm(const std::string& evm_path,
                                            const std::string& abi_json,
                                            const std::string& bytecode, const ContractAbi& abi,
                                            const std::vector<Probe>& probes,
                                            const std::vector<Sequence>& sequences,
                                            const SenderPool& pool) {
  nlohmann::json job;
  try {
    // A malformed ABI string fails here, before the helper is started.
    job["abi"] = nlohmann::json::parse(abi_json);
  } catch (const std::exception& e) {
    return Error(std::string("reading the ABI: ") + e.what());
  }
  job["bytecode"] = bytecode;
  job["deployer"] = pool.Evm.at(0);
  job["block"] = {{"number", kBlockNumber}, {"timestamp", kBlockTimestamp}, {"chainid", kChainID}};
  job["probes"] = nlohmann::json::array();
  for (const Probe& p : probes) {
    job["probes"].push_back(callJSON(pool.Evm.at(0), abi.Functions.at(size_t(p.Fn)), p.Args));
  }
  job["sequences"] = nlohmann::json::array();
  for (const Sequence& s : sequences) {
    nlohmann::json calls = nlohmann::json::array();
    for (const Call& c : s.Calls) {
      // Sender and Fn are indices into the pool and the ABI's function list; at() throws
      // out_of_range on a bad index instead of reading past the end.
      calls.push_back(
          callJSON(pool.Evm.at(size_t(c.Sender)), abi.Functions.at(size_t(c.Fn)), c.Args));
    }
    job["sequences"].push_back({{"ctor", s.CtorArgs}, {"calls", calls}});
  }
  support::Command cmd;
  cmd.argv = {evm_path};
  // An indent of -1 gives compact JSON; the replace handler substitutes invalid UTF-8 in argument
  // strings instead of throwing.
  cmd.stdin_data = job.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  auto run = support::Run(cmd);
  // A failed run() means the process could not be run at all. A run that is not Success() ran but
  // failed, and its trimmed stderr is reported.
  if (!run.ok()) return Wrap("running " + evm_path + ": ", run.error());
  if (!run->Success()) {
    return Error(evm_path + " failed (" + run->StatusText() + "): " +
                 std::string(support::TrimSpace(run->err)));
  }
  std::vector<SequenceOutcome> out;
  try {
    nlohmann::json report = nlohmann::json::parse(run->out);
    // A missing sequences key makes at() throw, which the catch reports as an unreadable report. A
    // sequence without calls gives an empty list.
    for (const auto& s : report.at("sequences")) {
      SequenceOutcome so;
      so.Deploy = outcomeFrom(s.at("deploy"));
      for (const auto& c : s.value("calls", nlohmann::json::array())) {
        so.Calls.push_back(outcomeFrom(c));
      }
      out.push_back(std::move(so));
    }
  } catch (const std::exception& e) {
    return Error(evm_path + " gave an unreadable report: " + e.what());
  }
  // Outcomes are matched to sequences by position, so a report with a different count is rejected
  // rather than misaligned.
  if (out.size() != sequences.size()) {
    return Error(evm_path + " reported " + std::to_string(out.size()) + " sequences of " +
                 std::to_string(sequences.size()));
  }
  return out;
}

}  // namespace quarn::differential
