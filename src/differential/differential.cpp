/*
 * Checks a converted Gno package against the EVM bytecode of its Solidity contract by running the
 * same random and boundary call sequences on both and comparing every result and getter reading.
 * FindTargets pairs each compiled contract with one generated package. CheckContract then builds a
 * plan of bound functions, probes and the Init binding, generates sequences, and runs them through
 * runBoth: first the EVM runner, then a generated gno test in a temporary workspace.
 * CompareSequence finds the first divergence, and CheckContract shrinks that sequence in batched
 * rounds to a small reproduction. RunDifferential collects one ContractReport per target, and
 * Report::Text renders them.
 */
#include "differential/differential.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>

#include "differential/evm.h"
#include "differential/harness.h"
#include "frontend/source_pos.h"
#include "passes/gno_names.h"
#include "support/files.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "verify/workspace.h"

namespace quarn::differential {
namespace {

namespace fs = std::filesystem;
using Kind = AbiType::Kind;

// Seconds elapsed since t, measured on the monotonic clock so wall-clock changes cannot skew the
// EVM and gno timings.
double since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// A hole's stub panics with its reason ("UNSUPPORTED_CREATE", ...).
bool isHoleText(const std::string& t) {
  return t.rfind("UNSUPPORTED_", 0) == 0 || t.rfind("UNRESOLVED_", 0) == 0;
}

// Gives the readable suffix for a Solidity panic code, such as " (division by zero)" for "0x12".
// Codes not in the table give an empty string, so the caller's text is left unchanged.
std::string panicName(const std::string& code) {
  static const std::map<std::string, std::string> names = {
      {"0x1", "assert"},          {"0x11", "arithmetic overflow"}, {"0x12", "division by zero"},
      {"0x21", "enum conversion"}, {"0x22", "storage encoding"},   {"0x31", "pop on empty array"},
      {"0x32", "index out of bounds"}, {"0x41", "out of memory"},   {"0x51", "zero function"}};
  auto it = names.find(code);
  return it == names.end() ? "" : " (" + it->second + ")";
}

// Renders one outcome for a divergence line. Successful values are quoted and joined by commas.
// The Gno side (evm false) only has a revert text. On the EVM side, RevertKind chooses the form,
// and any kind not listed falls through to "failed (kind: text)".
std::string describe(const Outcome& o, bool evm) {
  if (o.Ok) {
    if (o.Values.empty()) return "succeeded";
    std::string s = "returned ";
    for (size_t i = 0; i < o.Values.size(); ++i) s += (i ? ", " : "") + support::Quote(o.Values[i]);
    return s;
  }
  if (!evm) return "reverted: " + support::Quote(o.RevertText);
  if (o.RevertKind == "error") return "reverted Error(" + support::Quote(o.RevertText) + ")";
  if (o.RevertKind == "panic") return "reverted Panic(" + o.RevertText + ")" + panicName(o.RevertText);
  if (o.RevertKind == "custom") return "reverted with custom error " + o.RevertText;
  if (o.RevertKind == "empty") return "reverted without data";
  return "failed (" + o.RevertKind + (o.RevertText.empty() ? "" : ": " + o.RevertText) + ")";
}

// Only a 42-character value starting with "0x" counts as an EVM-style address here. Gno values
// that fail this test are treated as addresses from outside the pool.
bool isAddress(const std::string& v) { return v.size() == 42 && v.rfind("0x", 0) == 0; }

// Compares returned values position by position, and a different count is always a mismatch. A
// value pair that differs can still pass, but only for an address output where the EVM value is
// neither a pool address nor zero, and the Gno value is not EVM-shaped.
bool sameValues(const AbiFunction* f, const Outcome& evm, const Outcome& gno,
                const SenderPool& pool) {
  if (evm.Values.size() != gno.Values.size()) return false;
  for (size_t i = 0; i < evm.Values.size(); ++i) {
    if (evm.Values[i] == gno.Values[i]) continue;
    // An address outside the pool (the contract's own, say) has no image on
    // the other side; two such addresses are taken as the same.
    bool addr = f != nullptr && i < f->Outputs.size() && f->Outputs[i].K == Kind::Address;
    // The zero address is excluded from "outside", so a zero on the EVM side must match exactly
    // rather than being waved through.
    bool evm_outside = std::find(pool.Evm.begin(), pool.Evm.end(), evm.Values[i]) == pool.Evm.end() &&
                       evm.Values[i] != "0x0000000000000000000000000000000000000000";
    bool gno_outside = !isAddress(gno.Values[i]);
    if (addr && evm_outside && gno_outside) continue;
    return false;
  }
  return true;
}

// The result of comparing one call (or probe): empty when they agree.
enum class Verdict { Agree, Differ, Hole };

// The hole test comes first: a Gno revert with a hole reason is never reported as a divergence,
// even when the EVM call succeeded. After that, success must match on both sides, and then either
// the values or the revert reasons must match.
Verdict compareOutcome(const AbiFunction* f, const Outcome& evm, const Outcome& gno,
                       const SenderPool& pool) {
  if (!gno.Ok && isHoleText(gno.RevertText)) return Verdict::Hole;
  if (evm.Ok != gno.Ok) return Verdict::Differ;
  if (evm.Ok) return sameValues(f, evm, gno, pool) ? Verdict::Agree : Verdict::Differ;
  return SameRevert(evm, gno.RevertText) ? Verdict::Agree : Verdict::Differ;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Formats a call for messages as name(args) from the sender's EVM address. String arguments are
// quoted. .at throws if the function or sender index is out of range.
std::string callText(const ContractAbi& abi, const Call& c, const SenderPool& pool) {
  const AbiFunction& f = abi.Functions.at(size_t(c.Fn));
  std::string s = f.Name + "(";
  for (size_t i = 0; i < c.Args.size(); ++i) {
    bool quoted = f.Inputs[i].K == Kind::String;
    s += (i ? ", " : "") + (quoted ? support::Quote(c.Args[i]) : c.Args[i]);
  }
  return s + ") from " + pool.Evm.at(size_t(c.Sender));
}

std::string probeText(const ContractAbi& abi, const Probe& p) {
  const AbiFunction& f = abi.Functions.at(size_t(p.Fn));
  return f.Name + "(" + support::Join(p.Args, ", ") + ")";
}

// Every package folder at or directly below out_dir.
std::vector<std::string> packageDirs(const std::string& out_dir) {
  // The result is sorted so that package order, and so target pairing, does not depend on
  // directory listing order. Iteration errors in ec simply give fewer entries.
  std::vector<std::string> dirs;
  if (support::FileExists(out_dir + "/gnomod.toml")) dirs.push_back(out_dir);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(out_dir, ec)) {
    if (e.is_directory(ec) && support::FileExists(e.path().string() + "/gnomod.toml")) {
      dirs.push_back(e.path().string());
    }
  }
  std::sort(dirs.begin(), dirs.end());
  return dirs;
}

// Accepts the sanitized contract name itself, or that name followed by "_" and one or more digits
// (want_2, want_13). A bare "want_" or a suffix with any non-digit is refused.
bool pkgNameFits(const std::string& pkg, const std::string& contract) {
  std::string want = passes::sanitizePkgName(contract);
  if (pkg == want) return true;
  if (pkg.rfind(want + "_", 0) != 0) return false;
  std::string rest = pkg.substr(want.size() + 1);
  return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A header matches the source when the full paths are equal or, failing that, when the base names
// are.
bool sourceFits(const std::vector<std::string>& headers, const std::string& source) {
  for (const std::string& h : headers) {
    if (h == source || support::BasePath(h) == support::BasePath(source)) return true;
  }
  return false;
}

// Maps each function and state-variable name to "path:line" for reproduction output. Names
// declared in the contract itself always win. Names from other contracts, such as bases, fill only
// names not yet recorded, so the first one seen is kept.
void collectFunctionLines(const frontend::SourceOutput& src, const std::string& contract,
                          std::map<std::string, std::string>* lines) {
  if (src.AST == nullptr) return;
  for (const frontend::Node* n : src.AST->Nodes()) {
    if (n == nullptr || n->Type() != frontend::NodeKind::ContractDefinition) continue;
    bool own = n->Name() == contract;
    for (const frontend::Node* m : n->Nodes()) {
      if (m == nullptr) continue;
      if (m->Type() != frontend::NodeKind::FunctionDefinition &&
          m->Type() != frontend::NodeKind::VariableDeclaration) {
        continue;
      }
      std::string name(m->Name());
      if (name.empty()) continue;
      std::string loc = frontend::SrcLocation(src.Path, src.Content, m->Src());
      // path:line:col -> path:line
      size_t last = loc.rfind(':');
      if (last != std::string::npos) loc = loc.substr(0, last);
      // An entry from the contract itself overwrites one recorded from another contract, whichever
      // source was read first.
      if (own || lines->count(name) == 0) (*lines)[name] = loc;
    }
  }
}

// Everything prepared for one contract.
struct Plan {
  ContractAbi Abi;
  GnoPackage Pkg;
  std::vector<Binding> Bindings;
  // ABI indices of functions that have a binding; sequences draw their calls only from these.
  std::vector<int> Callable;
  // Read-only getters read after the deployment and after every call on both sides.
  std::vector<Probe> Probes;
  // Binding for the package's exported Init, with function index -1; it stays empty when the
  // package has none.
  std::optional<Binding> Init;
  // One human-readable reason per ABI function that could not be bound, shown in the report as
  // "left out".
  std::vector<std::string> LeftOut;
  SenderPool Pool = SenderPool::Default();
};

// Parses the ABI, reads the package, and binds each ABI function to an exported Gno function whose
// shape Representable accepts. Functions that cannot be bound go to LeftOut. Read-only bound
// functions become probes. An Init is checked against the constructor. Mismatched Init arity, a
// constructor parameter with no Gno form, or a missing Init for a constructor with arguments fails
// the whole plan.
Result<Plan> makePlan(const Target& t) {
  Plan p;
  auto abi = ParseAbi(t.AbiJSON);
  if (!abi.ok()) return abi.error();
  p.Abi = std::move(abi).value();
  auto pkg = ReadGnoPackage(t.PackageDir);
  if (!pkg.ok()) return pkg.error();
  p.Pkg = std::move(pkg).value();
  // Names already bound, so two overloads never share one Gno function.
  std::set<std::string> taken;
  for (size_t i = 0; i < p.Abi.Functions.size(); ++i) {
    const AbiFunction& f = p.Abi.Functions[i];
    // Overloads get numbered names; the first whose shape fits is taken.
    std::string base = passes::exportCamel(f.Name);
    const GnoFunction* found = nullptr;
    bool any_name = false;
    // A name taken by a type or another declaration moves aside as
    // `Name_2`; both spellings are tried.
    for (int n = 1; n <= 9 && found == nullptr; ++n) {
      for (const std::string& name :
           n == 1 ? std::vector<std::string>{base}
                  : std::vector<std::string>{base + std::to_string(n),
                                             base + "_" + std::to_string(n)}) {
        auto it = p.Pkg.Exported.find(name);
        // Once a fitting function is found, the rest of the candidate names are skipped. Names
        // already taken do not set any_name.
        if (it == p.Pkg.Exported.end() || taken.count(name) || found != nullptr) continue;
        any_name = true;
        if (Representable(f, it->second)) found = &it->second;
      }
    }
    if (found == nullptr) {
      bool types_ok = std::all_of(f.Inputs.begin(), f.Inputs.end(), [](const AbiType& a) {
        return a.K != Kind::Unsupported;
      }) && std::all_of(f.Outputs.begin(), f.Outputs.end(), [](const AbiType& a) {
        return a.K != Kind::Unsupported;
      });
      // The reason given depends on the search: no unused exported name at all; an ABI type marked
      // Unsupported; or names that exist but none fit.
      p.LeftOut.push_back(f.Signature() + ": " +
                          (!any_name   ? "no exported Gno function " + base
                           : !types_ok ? "a parameter or result type the check does not generate"
                                       : "Gno parameter or result types without a value form"));
      continue;
    }
    // A function that contains a hole is left out completely rather than called, so its stub's
    // panic never reaches the comparison.
    if (found->HasHole) {
      p.LeftOut.push_back(f.Signature() + ": holds a hole");
      continue;
    }
    taken.insert(found->Name);
    p.Bindings.push_back({int(i), found});
    p.Callable.push_back(int(i));
    // Only read-only functions can be probes, because a probe must not change state between calls.
    if (!f.ReadOnly()) continue;
    // Probes: read-only functions without parameters, and those taking one
    // or two addresses (mapping getters) at the pool's addresses.
    bool all_addr = !f.Inputs.empty() && f.Inputs.size() <= 2 &&
                    std::all_of(f.Inputs.begin(), f.Inputs.end(),
                                [](const AbiType& a) { return a.K == Kind::Address; });
    if (f.Inputs.empty()) {
      p.Probes.push_back({int(i), {}});
    } else if (all_addr) {
      // With N pool addresses, a one-address getter gets N probes and a two-address getter gets
      // N*N, covering every ordered pair, including an address paired with itself.
      for (const std::string& a : p.Pool.Evm) {
        if (f.Inputs.size() == 1) {
          p.Probes.push_back({int(i), {a}});
          continue;
        }
        for (const std::string& b : p.Pool.Evm) p.Probes.push_back({int(i), {a, b}});
      }
    }
  }
  auto init = p.Pkg.Exported.find("Init");
  if (init != p.Pkg.Exported.end()) {
    p.Init = Binding{-1, &init->second};
    // Each constructor input must line up with one Init parameter by position, so the counts must
    // be equal.
    if (init->second.ParamTypes.size() != p.Abi.CtorInputs.size()) {
      return Error("Init of " + t.PackageDir + " takes " +
                   std::to_string(init->second.ParamTypes.size()) + " values, the constructor " +
                   std::to_string(p.Abi.CtorInputs.size()));
    }
    for (size_t k = 0; k < p.Abi.CtorInputs.size(); ++k) {
      // The first boundary value stands in as a sample: if even that cannot be turned into a Gno
      // argument, no generated constructor call could run.
      std::vector<std::string> edges = BoundaryValues(p.Abi.CtorInputs[k], p.Pool.Evm);
      if (edges.empty() ||
          !GnoArgument(p.Abi.CtorInputs[k], init->second.ParamTypes[k], edges[0], p.Pool)) {
        return Error("constructor parameter " + p.Abi.CtorInputs[k].Text +
                     " has no value form in Gno (" + init->second.ParamTypes[k] + ")");
      }
    }
  } else if (!p.Abi.CtorInputs.empty()) {
    return Error("the constructor takes arguments but " + t.PackageDir + " has no Init");
  }
  return p;
}

std::vector<std::string> randomArgs(const std::vector<AbiType>& types, const SenderPool& pool,
                                    Rng& rng) {
  std::vector<std::string> out;
  for (const AbiType& t : types) out.push_back(RandomValue(t, pool.Evm, rng));
  return out;
}

// Builds opts.Runs sequences from a generator seeded by opts.Seed, so the same seed replays the
// same sequences. The first sweeps sequences call every bound function once with boundary values,
// and the rest are random. When nothing is callable, each sequence holds only constructor
// arguments and so checks just the deployment and its probes.
std::vector<Sequence> makeSequences(const Plan& p, const Options& opts) {
  std::vector<Sequence> out;
  Rng rng(opts.Seed);
  // A third of the runs become boundary sweeps, capped at 8. For example, Runs 30 gives 8 sweeps,
  // Runs 9 gives 3, and Runs 2 gives none.
  int sweeps = std::min(opts.Runs / 3, 8);
  for (int s = 0; s < opts.Runs; ++s) {
    Sequence seq;
    seq.CtorArgs = randomArgs(p.Abi.CtorInputs, p.Pool, rng);
    if (p.Callable.empty()) {
      out.push_back(std::move(seq));
      continue;
    }
    if (s < sweeps) {
      // Boundary sweeps: every function once, each parameter at its s-th
      // boundary value.
      for (int fn : p.Callable) {
        const AbiFunction& f = p.Abi.Functions[size_t(fn)];
        // Sweep s sends from pool sender s % 3 and picks boundary value s modulo the number of
        // edges, so successive sweeps vary both the caller and the values.
        Call c{s % 3, fn, {}};
        for (const AbiType& t : f.Inputs) {
          std::vector<std::string> edges = BoundaryValues(t, p.Pool.Evm);
          c.Args.push_back(edges[size_t(s) % edges.size()]);
        }
        seq.Calls.push_back(std::move(c));
      }
    } else {
      // The call count is one more than a draw bounded by MaxCalls. A MaxCalls of zero or less is
      // raised to 1 first, so the bound is never zero.
      int n = 1 + int(rng.Below(uint64_t(std::max(1, opts.MaxCalls))));
      for (int k = 0; k < n; ++k) {
        int fn = p.Callable[rng.Below(p.Callable.size())];
        seq.Calls.push_back(
            {int(rng.Below(3)), fn, randomArgs(p.Abi.Functions[size_t(fn)].Inputs, p.Pool, rng)});
      }
    }
    out.push_back(std::move(seq));
  }
  return out;
}

// Per-sequence outcomes from both sides, in the same order as the sequences given to runBoth, plus
// the gno stderr and wall time for each side.
struct SideResults {
  std::vector<SequenceOutcome> Evm;
  std::vector<SequenceOutcome> Gno;
  std::string GnoStderr;
  double EvmSeconds = 0;
  double GnoSeconds = 0;
};

// Copies only gnomod.toml and the non-test .gno sources into the destination, so test files
// shipped with the package do not run in the harness workspace. Existing files are overwritten.
Status copyPackage(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) return Error("mkdir " + to + ": " + ec.message());
  for (const auto& e : fs::directory_iterator(from, ec)) {
    std::string name = e.path().filename().string();
    bool wanted = name == "gnomod.toml" ||
                  (support::HasSuffix(name, ".gno") && !support::HasSuffix(name, "_test.gno") &&
                   !support::HasSuffix(name, "_filetest.gno"));
    if (!wanted || !e.is_regular_file(ec)) continue;
    fs::copy_file(e.path(), fs::path(to) / name, fs::copy_options::overwrite_existing, ec);
    if (ec) return Error("copy " + e.path().string() + ": " + ec.message());
  }
  // Reports an error code still set when the directory loop ends, such as a failure to open the
  // source folder.
  if (ec) return Error("read " + from + ": " + ec.message());
  return Ok();
}

// Runs the sequences on the EVM first, because its outcomes decide which calls the Gno test skips.
// It then writes the generated test into a temporary copy of the package and its sibling packages,
// and runs gno test offline. The temporary folder is deleted when tmp goes out of scope, after the
// output has been parsed.
Result<SideResults> runBoth(const Target& t, const Plan& p, const std::vector<Sequence>& seqs,
                            const Options& opts) {
  SideResults r;
  auto start = std::chrono::steady_clock::now();
  auto evm = RunEvm(opts.EvmPath, t.AbiJSON, t.Bytecode, p.Abi, p.Probes, seqs, p.Pool);
  if (!evm.ok()) return evm.error();
  r.Evm = std::move(evm).value();
  r.EvmSeconds = since(start);

  // Calls that failed on the EVM with a gas-related failure are marked to be skipped on the Gno
  // side, since gas has no counterpart there. The flags line up with r.Evm[i].Calls index for
  // index.
  std::vector<std::vector<bool>> skip(seqs.size());
  for (size_t i = 0; i < seqs.size(); ++i) {
    for (const Outcome& c : r.Evm[i].Calls) {
      skip[i].push_back(c.RevertKind == "failure" && contains(c.RevertText, "gas"));
    }
  }
  auto test = GnoTestFile(p.Pkg, p.Abi, p.Bindings, p.Probes, seqs, p.Pool, p.Init, skip);
  if (!test.ok()) return test.error();
  support::TempFolder tmp;
  QUARN_RETURN_IF_ERROR(tmp.Create(support::SystemTempDir(), "quarn-differential-"));
  std::string dir = tmp.path() + "/" + p.Pkg.Name;
  QUARN_RETURN_IF_ERROR(copyPackage(t.PackageDir, dir));
  // The realms the conversion wrote beside the package (which it may import
  // to call them) go beside the copy, where the test's workspace finds them.
  {
    std::error_code ec;
    const fs::path self = fs::path(t.PackageDir).lexically_normal();
    for (const auto& e : fs::directory_iterator(self.parent_path(), ec)) {
      std::error_code st_ec;
      if (!e.is_directory(st_ec) || e.is_symlink(st_ec)) continue;
      if (e.path().lexically_normal() == self || e.path().filename() == p.Pkg.Name) continue;
      if (!fs::exists(e.path() / "gnomod.toml", st_ec)) continue;
      QUARN_RETURN_IF_ERROR(
          copyPackage(e.path().string(), tmp.path() + "/" + e.path().filename().string()));
    }
  }
  QUARN_RETURN_IF_ERROR(support::WriteFile(dir + "/quarn_differential_test.gno", *test));
  start = std::chrono::steady_clock::now();
  // Only tests whose names start with kTestPrefix run. The 600-second timeout applies to the whole
  // gno test run.
  auto run = verify::RunGnoTestOffline(opts.GnoPath, {dir},
                                       {"-v", "-timeout", "600s", "-run", kTestPrefix});
  if (!run.ok()) return run.error();
  r.GnoSeconds = since(start);
  // A test file that does not build leaves no result line at all.
  if (run->out.find("QUARN ") == std::string::npos && !seqs.empty()) {
    return Error("the generated differential test did not run under gno:\n" +
                 std::string(support::TrimSpace(run->err)).substr(0, 4000));
  }
  // Parsing is done per sequence against the same probes and pool, so r.Gno lines up with r.Evm by
  // index.
  r.Gno = ParseGnoOutput(run->out, run->err, p.Abi, p.Probes, seqs, p.Pool);
  r.GnoStderr = run->err;
  return r;
}

// The first divergence of one sequence as (call index, text); call -1 is
// the deployment.
struct Divergence {
  size_t Seq = 0;
  std::string Text;
};

// Stops at the first sequence that diverges. Calls matched in earlier sequences are added to
// compared, and their hole notes are added to notes.
std::optional<Divergence> firstDivergence(const Plan& p, const std::vector<Sequence>& seqs,
                                          const SideResults& r, std::vector<std::string>* notes,
                                          int* compared) {
  for (size_t i = 0; i < seqs.size(); ++i) {
    auto d = CompareSequence(p.Abi, p.Probes, seqs[i], r.Evm[i], r.Gno[i], notes, compared);
    if (d) return Divergence{i, *d};
  }
  return std::nullopt;
}

// Total size of a sequence's values, to prefer the smallest reproduction.
size_t weight(const Sequence& s) {
  // One call costs 100 plus its sender index plus the lengths of its arguments, so removing a call
  // always beats shortening values. For example, one call from sender 2 with arguments "5" and
  // "abc" weighs 100+2+1+3 = 106.
  size_t w = s.CtorArgs.size();
  for (const std::string& a : s.CtorArgs) w += a.size();
  for (const Call& c : s.Calls) {
    w += 100 + size_t(c.Sender);
    for (const std::string& a : c.Args) w += a.size();
  }
  return w;
}

// Lists one-step simplifications of s, biggest first: keep only the last call, drop the first
// half, drop one non-final call, replace an argument with a smaller value, send from sender 0, or
// shrink a constructor argument. s has already been cut after its diverging call, so the last call
// is always kept.
std::vector<Sequence> shrinkCandidates(const Plan& p, const Sequence& s) {
  std::vector<Sequence> out;
  // Big steps first: the diverging call alone, then without the first half.
  if (s.Calls.size() > 1) {
    Sequence last = s;
    last.Calls.erase(last.Calls.begin(), last.Calls.end() - 1);
    out.push_back(std::move(last));
  }
  if (s.Calls.size() > 3) {
    Sequence half = s;
    half.Calls.erase(half.Calls.begin(), half.Calls.begin() + long(s.Calls.size() / 2));
    out.push_back(std::move(half));
  }
  for (size_t j = 0; j + 1 < s.Calls.size(); ++j) {
    Sequence c = s;
    c.Calls.erase(c.Calls.begin() + long(j));
    out.push_back(std::move(c));
  }
  for (size_t j = 0; j < s.Calls.size(); ++j) {
    const AbiFunction& f = p.Abi.Functions[size_t(s.Calls[j].Fn)];
    for (size_t k = 0; k < s.Calls[j].Args.size(); ++k) {
      for (const std::string& v : SmallerValues(f.Inputs[k], s.Calls[j].Args[k])) {
        Sequence c = s;
        c.Calls[j].Args[k] = v;
        out.push_back(std::move(c));
      }
    }
    // Sender 0 is also the deployer in the reproduction, so it is the simplest caller.
    if (s.Calls[j].Sender != 0) {
      Sequence c = s;
      c.Calls[j].Sender = 0;
      out.push_back(std::move(c));
    }
  }
  for (size_t k = 0; k < s.CtorArgs.size(); ++k) {
    for (const std::string& v : SmallerValues(p.Abi.CtorInputs[k], s.CtorArgs[k])) {
      Sequence c = s;
      c.CtorArgs[k] = v;
      out.push_back(std::move(c));
    }
  }
  // At most 80 candidates run per round. Because the list is ordered big steps first, the cut
  // drops only the finer value changes.
  if (out.size() > 80) out.resize(80);
  return out;
}

// Cuts a sequence after the call where it diverges: later calls add nothing.
Sequence cutAfter(const Sequence& s, const SequenceOutcome& evm, const SequenceOutcome& gno,
                  const Plan& p) {
  // Tries prefixes of 0, 1, ... calls, replaying the recorded outcomes truncated to match, and
  // returns the shortest prefix that still diverges. If none does, s is returned unchanged.
  for (size_t k = 0; k <= s.Calls.size(); ++k) {
    Sequence c = s;
    c.Calls.resize(k);
    SequenceOutcome e = evm, g = gno;
    e.Calls.resize(std::min(e.Calls.size(), k));
    g.Calls.resize(std::min(g.Calls.size(), k));
    // A Gno stop that came after the kept calls must not count against the shorter prefix, so the
    // flag is cleared when all k outcomes are still present.
    if (g.Stopped && g.Calls.size() >= k) g.Stopped = false;
    std::vector<std::string> notes;
    if (CompareSequence(p.Abi, p.Probes, c, e, g, &notes)) return c;
  }
  return s;
}

// Produces the indented reproduction block: the deploy line, numbered calls with their source
// lines where known, the divergence text, and the mapping from each EVM sender address to its Gno
// address.
std::string reproductionText(const Target& t, const Plan& p, const Sequence& s,
                             const std::string& divergence) {
  std::string out = "  reproduction (" + std::to_string(s.Calls.size()) + " call" +
                    (s.Calls.size() == 1 ? "" : "s") + "):\n";
  out += "    deploy " + t.Contract + "(";
  for (size_t i = 0; i < s.CtorArgs.size(); ++i) {
    bool quoted = p.Abi.CtorInputs[i].K == Kind::String;
    out += (i ? ", " : "") + (quoted ? support::Quote(s.CtorArgs[i]) : s.CtorArgs[i]);
  }
  // The deployment is always shown as coming from the first pool address.
  out += ") from " + p.Pool.Evm.at(0) + "\n";
  for (size_t i = 0; i < s.Calls.size(); ++i) {
    const AbiFunction& f = p.Abi.Functions[size_t(s.Calls[i].Fn)];
    out += "    " + std::to_string(i + 1) + ". " + callText(p.Abi, s.Calls[i], p.Pool);
    auto line = t.FunctionLines.find(f.Name);
    if (line != t.FunctionLines.end()) out += "   [" + line->second + "]";
    out += "\n";
  }
  out += "  " + divergence + "\n";
  out += "  senders: ";
  for (size_t i = 0; i < p.Pool.Evm.size(); ++i) {
    out += (i ? ", " : "") + p.Pool.Evm[i] + " = " + p.Pool.Gno[i];
  }
  return out + "\n";
}

}  // namespace

// Decides whether a Gno revert text g matches the EVM's revert, by EVM revert kind. Error strings
// must be equal. Custom errors match by name, alone or followed by "(" or ":". Panics match by
// code-specific words, and any panic code not listed matches anything.
bool SameRevert(const Outcome& evm, const std::string& g) {
  const std::string& k = evm.RevertKind;
  if (k == "error") return g == evm.RevertText;
  // A revert without data: require/revert without a message, or a check the
  // compiler makes without a code (a public array getter's index).
  // An enum argument naming no member is refused by the EVM's decoder
  // without data, and by the generated code with its own text.
  if (k == "empty") {
    // An EVM revert without data matches an empty Gno text, a text with the "solrt: " or "runtime
    // error: " prefix, or a text ending in the generated enum-range message.
    return g.empty() || g.rfind("solrt: ", 0) == 0 || g.rfind("runtime error: ", 0) == 0 ||
           support::HasSuffix(g, ": " + std::string(passes::kEnumRangeText));
  }
  if (k == "custom") {
    return g == evm.RevertText || g.rfind(evm.RevertText + "(", 0) == 0 ||
           g.rfind(evm.RevertText + ":", 0) == 0;
  }
  if (k == "panic") {
    const std::string& c = evm.RevertText;
    if (c == "0x1") return contains(g, "assert");
    if (c == "0x11") return contains(g, "overflow") || contains(g, "underflow");
    if (c == "0x12") return contains(g, "by zero");
    if (c == "0x32" || c == "0x31") {
      // An index beyond 64 bits cannot address an element: the runtime's
      // conversion refuses it before the bounds check.
      return contains(g, "out of range") || contains(g, "out of bounds") || contains(g, "index") ||
             contains(g, "overflows uint64");
    }
    // Panic codes other than assert, overflow, division by zero and array index (for example 0x41)
    // are accepted with any Gno text.
    return true;
  }
  // No revert data (out of gas, an invalid instruction): any panic matches.
  return true;
}

// Walks one sequence, comparing deployment, probes and calls in order, and returns the first
// divergence text. It also returns nullopt, with a note, when a hole or an alike Gno stop cuts the
// comparison short. The Count guard adds the number of calls found alike to compared on every
// return path.
std::optional<std::string> CompareSequence(const ContractAbi& abi, const std::vector<Probe>& probes,
                                           const Sequence& seq, const SequenceOutcome& evm,
                                           const SequenceOutcome& gno,
                                           std::vector<std::string>* notes, int* compared) {
  int same = 0;
  // Whatever way the comparison ends, the calls found alike are counted.
  struct Count {
    int* to;
    const int& n;
    ~Count() {
      if (to != nullptr) *to += n;
    }
  } count{compared, same};
  // Rebuilt locally rather than passed in, so address matching here uses the default pool.
  SenderPool pool = SenderPool::Default();
  auto side = [&](const Outcome& e, const Outcome& g) {
    return "EVM " + describe(e, true) + " / Gno " + describe(g, false);
  };
  // Probes after the deployment or a call: each getter must read the same.
  auto probesDiffer = [&](const std::string& after, const Outcome& e,
                          const Outcome& g) -> std::optional<std::string> {
    for (size_t i = 0; i < probes.size() && i < e.Probes.size() && i < g.Probes.size(); ++i) {
      const AbiFunction* f = &abi.Functions.at(size_t(probes[i].Fn));
      Verdict v = compareOutcome(f, e.Probes[i], g.Probes[i], pool);
      if (v == Verdict::Differ) {
        return "after " + after + ", " + probeText(abi, probes[i]) + ": " +
               side(e.Probes[i], g.Probes[i]);
      }
    }
    return std::nullopt;
  };
  // Gno counts as never deployed only when its run stopped and the deployment neither succeeded
  // nor left a revert text.
  bool gno_deployed = !gno.Stopped || gno.Deploy.Ok || !gno.Deploy.RevertText.empty();
  if (!gno_deployed) {
    // When both sides failed to deploy, the sequence counts as agreeing, and there are no calls to
    // compare.
    if (!evm.Deploy.Ok) return std::nullopt;
    return "deployment: EVM " + describe(evm.Deploy, true) + " / Gno stopped: " + gno.StopText;
  }
  if (!gno.Deploy.Ok && isHoleText(gno.Deploy.RevertText)) {
    notes->push_back("deployment reaches a hole: " + gno.Deploy.RevertText);
    return std::nullopt;
  }
  if (evm.Deploy.Ok != gno.Deploy.Ok) return "deployment: " + side(evm.Deploy, gno.Deploy);
  // Both deployments reverted: the reasons are not compared, and no calls run after a failed
  // deployment.
  if (!evm.Deploy.Ok) return std::nullopt;
  if (auto d = probesDiffer("the deployment", evm.Deploy, gno.Deploy)) return d;
  // Only calls present in the EVM outcome are compared; extra Gno outcomes are ignored.
  for (size_t i = 0; i < seq.Calls.size() && i < evm.Calls.size(); ++i) {
    std::string where =
        "call " + std::to_string(i + 1) + " " + callText(abi, seq.Calls[i], pool);
    if (i >= gno.Calls.size()) {
      // The Gno test stopped on a runtime error at this call.
      if (evm.Calls[i].Ok || !SameRevert(evm.Calls[i], gno.StopText)) {
        return where + ": EVM " + describe(evm.Calls[i], true) +
               " / Gno stopped: " + gno.StopText;
      }
      notes->push_back(where + ": Gno stopped with \"" + gno.StopText +
                       "\" where the EVM reverted alike; the rest of that sequence is unchecked");
      return std::nullopt;
    }
    const AbiFunction* f = &abi.Functions.at(size_t(seq.Calls[i].Fn));
    Verdict v = compareOutcome(f, evm.Calls[i], gno.Calls[i], pool);
    if (v == Verdict::Hole) {
      notes->push_back(where + " reaches a hole: " + gno.Calls[i].RevertText);
      return std::nullopt;
    }
    if (v == Verdict::Differ) return where + ": " + side(evm.Calls[i], gno.Calls[i]);
    if (auto d = probesDiffer("call " + std::to_string(i + 1), evm.Calls[i], gno.Calls[i])) {
      return d;
    }
    // A call counts as alike only after its result and every probe that follows it have matched.
    ++same;
  }
  return std::nullopt;
}

// True when any contract report diverged; failed reports do not count.
bool Report::Diverged() const {
  return std::any_of(Contracts.begin(), Contracts.end(),
                     [](const ContractReport& c) { return c.Diverged; });
}

// Writes one summary line per contract, then for a divergence the reproduction, followed by the
// left-out functions and notes. Contracts that could not be checked get a NOT CHECKED line with
// the error instead.
std::string Report::Text() const {
  std::string out;
  for (const ContractReport& c : Contracts) {
    if (c.Failed) {
      out += "differential: " + c.Contract + " (" + c.PackageDir + "): NOT CHECKED: " + c.Error +
             "\n";
      continue;
    }
    // Agreement is claimed for the calls compared; when holes kept some
    // from being compared, the line says how many of them were.
    const std::string calls = c.Diverged || c.Compared == c.Calls
                                  ? std::to_string(c.Calls) + " calls"
                                  : std::to_string(c.Compared) + " of " +
                                        std::to_string(c.Calls) + " calls compared";
    out += "differential: " + c.Contract + " (" + c.PackageDir + "): " +
           (c.Diverged ? "DIVERGES" : "agrees") + " over " + std::to_string(c.Sequences) +
           " sequences, " + calls + " (seed " + std::to_string(Seed) + ")\n";
    if (c.Diverged) out += c.Reproduction;
    for (const std::string& l : c.LeftOut) out += "  left out: " + l + "\n";
    for (const std::string& n : c.Notes) out += "  note: " + n + "\n";
  }
  return out;
}

// Pairs compiled contracts that have bytecode with generated packages whose name and sources fit.
// When several fit, the pairing is decided by ABI-name overlap. Contracts that get no package are
// dropped from the result without an error.
Result<std::vector<Target>> FindTargets(const frontend::CompileResult& compiled,
                                        const std::string& out_dir) {
  std::vector<GnoPackage> pkgs;
  for (const std::string& dir : packageDirs(out_dir)) {
    auto pkg = ReadGnoPackage(dir);
    // Folders whose package cannot be read are skipped silently and take part in no pairing.
    if (pkg.ok()) pkgs.push_back(std::move(pkg).value());
  }
  // Candidates: every (contract, package) pair whose package name and
  // source fit. Two contracts may fit one package name ("C" and "Cpkg" both
  // give cpkg before numbering), so each pair is scored by how many of the
  // contract's ABI functions the package exports, and pairs are taken best
  // first, each contract and package once.
  struct Pair {
    int score;
    size_t contract;
    size_t pkg;
  };
  std::vector<Target> contracts;
  std::vector<Pair> pairs;
  for (const std::string& file : compiled.TargetFiles) {
    auto art = compiled.Artifacts.find(file);
    if (art == compiled.Artifacts.end()) continue;
    for (const auto& [name, a] : art->second) {
      // Contracts without deployable bytecode, such as abstract ones or interfaces, are not
      // targets.
      if (a.Bytecode.empty()) continue;
      Target t;
      t.Contract = name;
      t.SourcePath = file;
      t.AbiJSON = a.ABI;
      t.Bytecode = a.Bytecode;
      auto abi = ParseAbi(a.ABI);
      for (size_t k = 0; k < pkgs.size(); ++k) {
        if (!pkgNameFits(pkgs[k].Name, name) || !sourceFits(pkgs[k].SourcePaths, file)) continue;
        int score = 0;
        // An ABI that fails to parse still allows pairing, but with score 0.
        if (abi.ok()) {
          for (const AbiFunction& f : abi->Functions) {
            score += pkgs[k].Exported.count(passes::exportCamel(f.Name)) > 0 ? 1 : 0;
          }
        }
        pairs.push_back({score, contracts.size(), k});
      }
      contracts.push_back(std::move(t));
    }
  }
  // stable_sort keeps discovery order among equal scores, so ties go to the earlier contract and
  // then the earlier package, in sorted directory order.
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const Pair& x, const Pair& y) { return x.score > y.score; });
  std::vector<bool> contract_taken(contracts.size()), pkg_taken(pkgs.size());
  std::vector<std::optional<size_t>> chosen(contracts.size());
  // Greedy matching: each pair is taken only if neither its contract nor its package has been used
  // yet, so every contract and every package is paired at most once.
  for (const Pair& pr : pairs) {
    if (contract_taken[pr.contract] || pkg_taken[pr.pkg]) continue;
    contract_taken[pr.contract] = pkg_taken[pr.pkg] = true;
    chosen[pr.contract] = pr.pkg;
  }
  std::vector<Target> out;
  for (size_t i = 0; i < contracts.size(); ++i) {
    if (!chosen[i]) continue;
    Target t = std::move(contracts[i]);
    t.PackageDir = pkgs[*chosen[i]].Dir;
    // Source lines are collected from every compiled source, so functions inherited from other
    // files can still be located.
    for (const auto& [path, src] : compiled.Sources) {
      if (src) collectFunctionLines(*src, t.Contract, &t.FunctionLines);
    }
    out.push_back(std::move(t));
  }
  return out;
}

// Plans, runs and compares one contract. If nothing diverges it returns the report with
// deduplicated notes, or an error when not a single call could be compared. After a divergence it
// shrinks the failing sequence for up to ShrinkRounds rounds and stores the reproduction text.
Result<ContractReport> CheckContract(const Target& t, const Options& opts) {
  ContractReport rep;
  rep.Contract = t.Contract;
  rep.PackageDir = t.PackageDir;
  auto plan = makePlan(t);
  if (!plan.ok()) return Wrap("contract " + t.Contract + ": ", plan.error());
  const Plan& p = *plan;
  rep.LeftOut = p.LeftOut;
  std::vector<Sequence> seqs = makeSequences(p, opts);
  rep.Sequences = int(seqs.size());
  for (const Sequence& s : seqs) rep.Calls += int(s.Calls.size());
  if (opts.Progress) opts.Progress(t.Contract + ": running " + std::to_string(seqs.size()) + " sequences");
  auto res = runBoth(t, p, seqs, opts);
  if (!res.ok()) return Wrap("contract " + t.Contract + ": ", res.error());
  rep.EvmSeconds = res->EvmSeconds;
  rep.GnoSeconds = res->GnoSeconds;
  std::vector<std::string> notes;
  auto div = firstDivergence(p, seqs, *res, &notes, &rep.Compared);
  if (!div) {
    // Many sequences hit the same hole, so notes are sorted and deduplicated before being
    // reported.
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    if (rep.Compared == 0 && rep.Calls > 0) {
      // Nothing was held side by side (every deployment or first call
      // reached a hole): that is no agreement, and the run says so.
      std::string why = notes.empty() ? "no call could be compared" : notes.front();
      // This error turns into a NOT CHECKED line in RunDifferential rather than a claim of
      // agreement.
      return Error("nothing compared: " + why);
    }
    rep.Notes = std::move(notes);
    return rep;
  }
  rep.Diverged = true;
  // The first divergence is cut to its shortest prefix before shrinking, so every candidate ends
  // at the diverging call.
  Sequence best = cutAfter(seqs[div->Seq], res->Evm[div->Seq], res->Gno[div->Seq], p);
  std::string best_text = div->Text;
  // Batched shrinking: every candidate of a round runs in one EVM and one
  // gno run; the lightest one that still diverges is kept.
  for (int round = 0; round < opts.ShrinkRounds; ++round) {
    std::vector<Sequence> cands = shrinkCandidates(p, best);
    if (cands.empty()) break;
    if (opts.Progress) {
      opts.Progress(t.Contract + ": shrinking, round " + std::to_string(round + 1) + " (" +
                    std::to_string(cands.size()) + " candidates)");
    }
    auto r = runBoth(t, p, cands, opts);
    if (!r.ok()) {
      rep.Notes.push_back("shrinking stopped: " + r.error().Message());
      break;
    }
    bool improved = false;
    for (size_t i = 0; i < cands.size(); ++i) {
      std::vector<std::string> ignored;
      auto d = CompareSequence(p.Abi, p.Probes, cands[i], r->Evm[i], r->Gno[i], &ignored);
      if (!d) continue;
      Sequence cut = cutAfter(cands[i], r->Evm[i], r->Gno[i], p);
      // Fewer calls always wins. With the same number of calls, the lower weight wins, and equal
      // weights keep the current best.
      if (cut.Calls.size() < best.Calls.size() ||
          (cut.Calls.size() == best.Calls.size() && weight(cut) < weight(best))) {
        best = cut;
        best_text = *d;
        improved = true;
      }
    }
    // A round that improves nothing would produce the same candidates again, so shrinking stops
    // there.
    if (!improved) break;
  }
  rep.Reproduction = reproductionText(t, p, best, best_text);
  return rep;
}

// Errors from individual contracts are recorded as failed reports rather than stopping the run, so
// the returned Result never carries an error from this loop.
Result<Report> RunDifferential(const std::vector<Target>& targets, const Options& opts) {
  Report rep;
  rep.Seed = opts.Seed;
  for (const Target& t : targets) {
    auto c = CheckContract(t, opts);
    if (!c.ok()) {
      ContractReport failed;
      failed.Contract = t.Contract;
      failed.PackageDir = t.PackageDir;
      failed.Failed = true;
      failed.Error = c.error().Message();
      rep.Contracts.push_back(std::move(failed));
      continue;
    }
    rep.Contracts.push_back(std::move(c).value());
  }
  return rep;
}

// Choose the EVM runner in this order: the flag value if given, then tools/evm/bin/evmrun in the
// executable's folder or any folder above it, then that relative path from the working directory,
// and finally the bare name "evmrun".
std::string DefaultEvmPath(const std::string& flag_value) {
  if (!flag_value.empty()) return flag_value;
  std::error_code ec;
  // /proc/self/exe exists only on Linux. Elsewhere ec is set and the search above the executable
  // is skipped.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path()) {
      fs::path cand = dir / "tools/evm/bin/evmrun";
      if (fs::exists(cand, ec)) return cand.string();
    }
  }
  if (support::FileExists("tools/evm/bin/evmrun")) return "tools/evm/bin/evmrun";
  // The bare name is returned for lookup when the runner is started.
  return "evmrun";
}

}  // namespace quarn::differential
