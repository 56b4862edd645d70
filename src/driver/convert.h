#pragma once

// The conversion driver: from input paths to written (and, when asked,
// verified) Gno packages. It compiles the inputs, lowers them to one IR
// module, runs the pass pipeline, and then runs the attempt loop: generate
// with every hole resolved through a lockfile-backed cache, write, verify
// each package with gno, commit the model answers that passed to the
// lockfile, feed failures back to the model, and fall back to the
// deterministic stubs when the attempts run out.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "frontend/solc.h"
#include "ir/ir.h"
#include "resolve/hole_report.h"
#include "resolve/resolver.h"
#include "support/context.h"
#include "support/error.h"
#include "verify/verifier.h"

namespace quarn::driver {

/// The assisted mode's word; any other AIMode text means off.
inline constexpr const char* kAIModeAssist = "assist";
/// The off mode's word.
inline constexpr const char* kAIModeOff = "off";

/// Receives one short line per stage of a conversion (compiling, lowering,
/// generating, verifying package n of m, asking the model). The convert
/// command shows them on a terminal only.
using ProgressFunc = std::function<void(const std::string& line)>;

/// Everything one conversion needs.
struct ConvertOptions {
  /// Input paths: Solidity files or directories.
  std::vector<std::string> Inputs;
  /// Output folder; empty means generate without writing or verifying.
  std::string OutDir;
  /// Compiler settings.
  frontend::Runner Compiler;
  /// Generator settings. Idiomatic also adds the token-standard pass; the
  /// Resolver is replaced by the driver's cache.
  codegen::Options Gen;
  /// "off" or "assist"; assisted mode is on only for exactly "assist".
  std::string AIMode = kAIModeOff;
  /// Answers holes in assisted mode; may be null (then every hole is a stub).
  std::shared_ptr<resolve::HoleResolver> Resolver;
  /// The lockfile read and written in assisted mode; empty means none.
  std::string LockfilePath;
  /// Verify the written packages even without assisted mode.
  bool Verify = false;
  /// Replace generated files the user edited since quarn wrote them.
  bool Force = false;
  /// Runs the package tests; null means gno from PATH when verification is
  /// needed.
  std::shared_ptr<verify::PackageVerifier> Verifier;
  /// Extra attempts assisted mode may make after a failed verification;
  /// negative counts as 0.
  int64_t MaxRetries = 0;
  /// Progress lines; null shows nothing.
  ProgressFunc Progress;
  /// Hears the compile result once lowering is done (the differential check
  /// keeps the ABI, bytecode and sources it needs); may be null.
  std::function<void(const frontend::CompileResult&)> OnCompiled;
};

/// What a conversion reports.
struct ConvertResult {
  /// The files of the last generation that was kept (and written).
  std::vector<codegen::OutputFile> Files;
  /// Holes met in the last attempt, and where their answers came from.
  int64_t TotalHoles = 0;
  int64_t FromLock = 0;
  int64_t FromAI = 0;
  int64_t FromStub = 0;
  /// Generation attempts made.
  int64_t Attempts = 0;
  /// The written packages passed verification.
  bool Verified = false;
  /// The output was regenerated with stubs after the last failed attempt.
  bool FellBackToStubs = false;
  /// The collected gno output of the last verification run.
  std::string VerifyOutput;
  /// The failure text of the last failed verification.
  std::string LastError;
  /// One "hole <id>: <error>" line per hole of the last attempt that the
  /// assisting resolver could not answer (each got its TODO stub instead).
  std::vector<std::string> HoleErrors;
  /// What writing left alone or replaced although the user had changed it
  /// (codegen::WriteReport::Notes of the last write).
  std::vector<std::string> OutputNotes;
  /// Package folders found beside the project that served imports (the
  /// compiler's PackageDirs).
  std::vector<std::string> PackageDirs;
  /// What is left to do, one entry per generated package in output order:
  /// the TODO stubs of the kept files (each with its generated file:line
  /// below OutDir and the Solidity file:line of its construct), the exported
  /// functions that reach one, and whether the construction does (then the
  /// package is not ready to deploy).
  std::vector<resolve::PackageHoles> HoleReport;
  /// Model answers of the last attempt that were refused (they stay TODO
  /// stubs), one "hole <id>: <reason>" line each.
  std::vector<std::string> RefusedAnswers;
  /// Why the model's answers of a passing run were not stored in the
  /// lockfile; empty when they were (or there were none).
  std::string NotLocked;
  /// Exported functions a transaction cannot call (a parameter the chain
  /// cannot carry), as codegen::ChainUncallable lists them.
  std::vector<std::string> ChainUncallable;
  /// With --idiomatic, one line per ERC-20 token that kept the ordinary
  /// translation: its name and why the GRC-20 template would differ.
  std::vector<std::string> IdiomaticNotes;
};

/// Convert's answer. Res and Err may both be present: packages were
/// generated (and written) but verification failed, or the model could not
/// answer some holes.
struct ConvertOutcome {
  std::optional<ConvertResult> Res;
  std::optional<Error> Err;
  bool ok() const { return !Err.has_value(); }
};

/// Compiles opts.Inputs, lowers them, runs DefaultPipeline (IdiomaticPipeline
/// when opts.Gen.Idiomatic) and returns ConvertModule's answer. Compile and
/// pass failures come back unchanged with no result.
ConvertOutcome Convert(const support::Context& ctx, const ConvertOptions& opts);

/// The attempt loop over a module that has been through the passes.
///
/// Assisted mode reads the lockfile (a missing one is empty; a broken one
/// fails with no result). A module with nothing to generate fails with no
/// result and nothing written. Each attempt generates, writes to OutDir (a write
/// that fails part-way puts the folder back as it was and fails with no
/// result) and, in assisted mode or with Verify, verifies every package
/// (uniquePackageDirs, verifyAll). A pass commits the attempt's model
/// answers to the lockfile and saves it; a failure while model answers are
/// pending and attempts remain starts the next attempt with those holes sent
/// back to the model together with the failure text. With OutDir empty one
/// attempt runs and nothing is written or verified.
///
/// Errors that come with a result:
///   "verification failed:\n<failure>"
///   "verification failed after <n> AI attempt(s); reverted to safe TODO
///    stubs:\n<failure>" (the last attempt used model answers; the output is
///    regenerated and rewritten with stubs; should that write fail, its
///    error is added on a line of its own)
///   "AI resolution failed for <n> hole(s); each keeps its TODO stub:\n
///    hole <id>: <cause>..." (alone when verification passed, otherwise on
///    the lines after the verification error).
/// <failure> is gno's collected output, trimmed, or the verifier's error
/// when gno printed nothing.
ConvertOutcome ConvertModule(const support::Context& ctx, const ir::Module& module,
                             const ConvertOptions& opts);

/// The package folders among files: for each gnomod.toml, in order, the
/// folder it sits in below out_dir (each once). Just out_dir when there is
/// no manifest.
std::vector<std::string> uniquePackageDirs(const std::string& out_dir,
                                           const std::vector<codegen::OutputFile>& files);

/// verifyAll's answer: the collected output and the first failure.
struct VerifyAllOutcome {
  /// Each run's standard output then standard error, back to back.
  std::string Output;
  std::optional<Error> Err;
};

/// Verifies dirs in order with verifier and stops at the first failure
/// (later folders are not tested). progress, when set, hears "verifying
/// package <n> of <m> (<dir>)" before each run.
VerifyAllOutcome verifyAll(const support::Context& ctx, verify::PackageVerifier& verifier,
                           const std::vector<std::string>& dirs,
                           const ProgressFunc& progress = nullptr);

/// Origin of a hole in the Solidity sources, by hole id.
struct HoleOrigin {
  std::string Reason;
  std::string SourceFile;
  int SourceLine = 0;
};

/// The hole report of files (as the generator made them) grouped by package:
/// a package is the folder of a gnomod.toml (all files form one package when
/// there is none). Paths are given below out_dir; each site gets its
/// Solidity file:line from origins when its id is there.
std::vector<resolve::PackageHoles> holeReport(const std::string& out_dir,
                                              const std::vector<codegen::OutputFile>& files,
                                              const std::map<std::string, HoleOrigin>& origins);

/// Writes files below out_dir with codegen::WriteFiles (force replaces
/// recorded files the user edited). All or nothing: the files are prepared
/// beside the folder and moved in at the end; a failure leaves the folder as
/// it was. The error is WriteFiles' own.
Result<codegen::WriteReport> WriteOutput(const std::string& out_dir,
                                         const std::vector<codegen::OutputFile>& files,
                                         bool force = false);

}  // namespace quarn::driver
