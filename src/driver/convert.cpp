#include "driver/convert.h"

#include <algorithm>
#include <utility>

#include "ir/lower.h"
#include "passes/pipeline.h"
#include "resolve/answer_check.h"
#include "resolve/cached.h"
#include "resolve/lockfile.h"
#include "support/gotext.h"
#include "support/interrupt.h"
#include "support/paths.h"

namespace quarn::driver {
namespace {

void report(const ProgressFunc& progress, const std::string& line) {
  if (progress) progress(line);
}

ConvertOutcome failed(Error err) {
  ConvertOutcome out;
  out.Err = std::move(err);
  return out;
}

/// Sits between the cache and the assisting resolver: it announces each
/// question the model is really asked (lockfile answers never reach it) and
/// keeps the errors that the cache turns into stubs, which the generator
/// does not look at, so the driver can report them.
class ModelCalls : public resolve::HoleResolver {
 public:
  ModelCalls(std::shared_ptr<resolve::HoleResolver> inner, ProgressFunc progress)
      : inner_(std::move(inner)), progress_(std::move(progress)) {}

  resolve::Resolved Resolve(const support::Context& ctx, resolve::HoleRequest req) override {
    const std::string id = req.Hole != nullptr ? req.Hole->ID : "";
    if (progress_) progress_("resolving hole " + id);
    resolve::Resolved r = inner_->Resolve(ctx, std::move(req));
    if (r.Err) errors_.push_back("hole " + id + ": " + r.Err->Message());
    return r;
  }

  /// The failures of the current attempt.
  const std::vector<std::string>& errors() const { return errors_; }
  void startAttempt() { errors_.clear(); }

 private:
  std::shared_ptr<resolve::HoleResolver> inner_;
  ProgressFunc progress_;
  std::vector<std::string> errors_;
};

/// Sits in front of everything that answers holes for the generator and
/// notes where each hole's construct stands in the Solidity sources, which
/// the generated text does not say (holes the generator makes itself are in
/// no IR list).
class OriginRecorder : public resolve::HoleResolver {
 public:
  explicit OriginRecorder(std::shared_ptr<resolve::HoleResolver> inner)
      : inner_(std::move(inner)) {}

  resolve::Resolved Resolve(const support::Context& ctx, resolve::HoleRequest req) override {
    if (req.Hole != nullptr) {
      origins_[req.Hole->ID] =
          HoleOrigin{req.Hole->Reason, req.Hole->SourceFile, req.Hole->SourceLine};
    }
    return inner_->Resolve(ctx, std::move(req));
  }

  const std::map<std::string, HoleOrigin>& origins() const { return origins_; }

 private:
  std::shared_ptr<resolve::HoleResolver> inner_;
  std::map<std::string, HoleOrigin> origins_;
};

/// The ids of the answers spliced into text (their "// BEGIN quarn-ai
/// hole=<id>" lines).
std::vector<std::string> answeredHoles(const std::string& text) {
  static constexpr std::string_view kBegin = "// BEGIN quarn-ai hole=";
  std::vector<std::string> ids;
  for (size_t at = text.find(kBegin); at != std::string::npos;
       at = text.find(kBegin, at + kBegin.size())) {
    size_t start = at + kBegin.size();
    size_t end = text.find_first_of(" \n", start);
    ids.push_back(text.substr(start, end == std::string::npos ? end : end - start));
  }
  return ids;
}

/// Compares the files generated with answers against the same generation
/// with every hole a stub: an answer stays inside its hole, so each file
/// must have the same top-level lines (package clause, imports, declarations,
/// signatures) in both. Gives, per hole answered in a file that differs, why
/// its answer is refused; empty when every file matches.
std::map<std::string, std::string> topLevelRefusals(
    const std::vector<codegen::OutputFile>& answered,
    const std::vector<codegen::OutputFile>& stubs) {
  std::map<std::string, std::string> refused;
  for (size_t i = 0; i < answered.size(); ++i) {
    const codegen::OutputFile& f = answered[i];
    if (!support::HasSuffix(f.RelPath, ".gno")) continue;
    std::vector<std::string> ids = answeredHoles(f.Content);
    if (ids.empty()) continue;
    std::string why;
    if (i >= stubs.size() || stubs[i].RelPath != f.RelPath) {
      why = "the answers in " + f.RelPath + " change the files generated";
    } else {
      std::vector<std::string> got = resolve::TopLevelLines(f.Content);
      std::vector<std::string> want = resolve::TopLevelLines(stubs[i].Content);
      if (got == want) continue;
      size_t k = 0;
      while (k < got.size() && k < want.size() && got[k] == want[k]) ++k;
      why = "the answers in " + f.RelPath + " change its top-level code: ";
      why += k < got.size() ? "\"" + got[k] + "\"" : "a declaration is missing";
      why += k < want.size() ? " where \"" + want[k] + "\" belongs" : " is new";
    }
    for (const std::string& id : ids) refused.emplace(id, why);
  }
  if (answered.size() != stubs.size() && refused.empty()) {
    refused.emplace("", "the answers change the files generated");
  }
  return refused;
}

ConvertResult resultFrom(std::vector<codegen::OutputFile> files, const resolve::ResolveStats& st,
                         int64_t attempts) {
  ConvertResult r;
  r.Files = std::move(files);
  r.TotalHoles = st.TotalHoles;
  r.FromLock = st.FromLock;
  r.FromAI = st.FromAI;
  r.FromStub = st.FromStub;
  r.Attempts = attempts;
  return r;
}

/// The holes the model could not answer, as one message block.
std::string holeErrorText(const std::vector<std::string>& errors) {
  std::string text = "AI resolution failed for " + std::to_string(errors.size()) +
                     " hole(s); each keeps its TODO stub:";
  for (const std::string& e : errors) text += "\n  " + e;
  return text;
}

/// A finished outcome: the result, and an error when verification failed or
/// the model left holes unanswered (both are told when both happened).
ConvertOutcome finish(ConvertResult res, std::optional<Error> err) {
  if (!res.HoleErrors.empty()) {
    std::string holes = holeErrorText(res.HoleErrors);
    if (err) {
      err = WrapMessage(err->Message() + "\n" + holes, *err);
    } else {
      err = Error(holes);
    }
  }
  ConvertOutcome out;
  out.Res = std::move(res);
  out.Err = std::move(err);
  return out;
}

std::string attemptText(int64_t attempt, int64_t limit) {
  if (limit == 0) return "generating";
  return "generating (attempt " + std::to_string(attempt + 1) + " of " +
         std::to_string(limit + 1) + ")";
}

}  // namespace

std::vector<resolve::PackageHoles> holeReport(const std::string& out_dir,
                                              const std::vector<codegen::OutputFile>& files,
                                              const std::map<std::string, HoleOrigin>& origins) {
  // Package folders (relative), in order of their manifests.
  std::vector<std::string> dirs;
  for (const codegen::OutputFile& f : files) {
    if (support::BasePath(f.RelPath) != "gnomod.toml") continue;
    std::string dir = f.RelPath.find('/') == std::string::npos
                          ? ""
                          : f.RelPath.substr(0, f.RelPath.rfind('/'));
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
  }
  if (dirs.empty()) dirs.push_back("");
  auto shown = [&out_dir](const std::string& rel) {
    if (rel.empty()) return out_dir.empty() ? std::string(".") : out_dir;
    return out_dir.empty() ? support::FromSlash(rel)
                           : support::JoinPath(out_dir, support::FromSlash(rel));
  };
  std::vector<resolve::PackageHoles> report;
  for (const std::string& dir : dirs) {
    std::vector<std::pair<std::string, std::string>> pkg_files;
    for (const codegen::OutputFile& f : files) {
      std::string folder = f.RelPath.find('/') == std::string::npos
                               ? ""
                               : f.RelPath.substr(0, f.RelPath.rfind('/'));
      if (folder == dir) pkg_files.emplace_back(shown(f.RelPath), f.Content);
    }
    resolve::PackageHoles p = resolve::FindPackageHoles(shown(dir), pkg_files);
    for (resolve::HoleSite& site : p.Sites) {
      auto it = origins.find(site.ID);
      if (it == origins.end()) continue;
      if (site.Reason.empty()) site.Reason = it->second.Reason;
      site.SourceFile = it->second.SourceFile;
      site.SourceLine = it->second.SourceLine;
    }
    report.push_back(std::move(p));
  }
  return report;
}

Result<codegen::WriteReport> WriteOutput(const std::string& out_dir,
                                         const std::vector<codegen::OutputFile>& files,
                                         bool force) {
  codegen::WriteOptions opts;
  opts.Force = force;
  return codegen::WriteFiles(out_dir, files, opts);
}

std::vector<std::string> uniquePackageDirs(const std::string& out_dir,
                                           const std::vector<codegen::OutputFile>& files) {
  std::vector<std::string> dirs;
  for (const codegen::OutputFile& f : files) {
    if (support::BasePath(f.RelPath) != "gnomod.toml") continue;
    std::string dir = support::DirPath(support::JoinPath(out_dir, support::FromSlash(f.RelPath)));
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
  }
  if (dirs.empty()) dirs.push_back(out_dir);
  return dirs;
}

VerifyAllOutcome verifyAll(const support::Context& ctx, verify::PackageVerifier& verifier,
                           const std::vector<std::string>& dirs, const ProgressFunc& progress) {
  VerifyAllOutcome out;
  for (size_t i = 0; i < dirs.size(); ++i) {
    report(progress, "verifying package " + std::to_string(i + 1) + " of " +
                         std::to_string(dirs.size()) + " (" + dirs[i] + ")");
    verify::VerifyOutcome one = verifier.VerifyDir(ctx, dirs[i]);
    if (one.Res) {
      out.Output += one.Res->Stdout;
      out.Output += one.Res->Stderr;
    }
    if (one.Err) {
      out.Err = std::move(one.Err);
      return out;
    }
  }
  return out;
}

ConvertOutcome ConvertModule(const support::Context& ctx, const ir::Module& module,
                             const ConvertOptions& opts) {
  const bool assisted = opts.AIMode == kAIModeAssist;

  auto lock = std::make_shared<resolve::Lockfile>(resolve::NewLockfile());
  if (assisted && !opts.LockfilePath.empty()) {
    Result<resolve::Lockfile> loaded = resolve::LoadLockfile(opts.LockfilePath);
    if (!loaded.ok()) return failed(std::move(loaded).take_error());
    // Refused before any model is asked, not after the answers are verified.
    if (Status writable = resolve::CheckLockfileWritable(opts.LockfilePath); !writable.ok()) {
      return failed(std::move(writable).take_error());
    }
    *lock = std::move(*loaded);
  }
  std::shared_ptr<resolve::HoleResolver> inner =
      assisted && opts.Resolver ? opts.Resolver : std::make_shared<resolve::NoopResolver>();
  auto model = std::make_shared<ModelCalls>(std::move(inner),
                                            assisted ? opts.Progress : ProgressFunc());
  std::shared_ptr<resolve::CachedResolver> cache = resolve::NewCachedResolver(model, lock);
  auto origins = std::make_shared<OriginRecorder>(cache);

  codegen::Options gen_opts = opts.Gen;
  gen_opts.Resolver = origins;
  codegen::Options stub_opts = gen_opts;
  stub_opts.Resolver = std::make_shared<resolve::NoopResolver>();

  std::shared_ptr<verify::PackageVerifier> verifier = opts.Verifier;
  if ((assisted || opts.Verify) && !verifier) verifier = std::make_shared<verify::Verifier>();

  const int64_t limit = std::max<int64_t>(0, opts.MaxRetries);
  const bool verifying = (assisted || opts.Verify) && !opts.OutDir.empty();

  // Every answer refused during the conversion, in the order refused.
  std::vector<std::string> refused;
  auto note_refusals = [&]() {
    for (const auto& [id, why] : cache->Stats.Rejected) {
      std::string line = "hole " + id + ": " + why;
      if (std::find(refused.begin(), refused.end(), line) == refused.end()) {
        refused.push_back(std::move(line));
      }
    }
  };
  // Every result says what is left to do and what was refused.
  auto complete = [&](ConvertResult res, std::optional<Error> err) {
    note_refusals();
    res.HoleReport = holeReport(opts.OutDir, res.Files, origins->origins());
    res.RefusedAnswers = refused;
    return finish(std::move(res), std::move(err));
  };

  std::vector<codegen::OutputFile> files;
  std::string verify_output;
  std::string failure;
  std::optional<Error> verify_err;
  std::vector<std::string> output_notes;
  int64_t attempts = 0;
  // The last attempt's answers changed code outside their holes: nothing of
  // it may be written, so the output falls back to the stubs.
  bool answers_refused = false;
  for (int64_t attempt = 0; attempt <= limit; ++attempt) {
    attempts = attempt + 1;
    model->startAttempt();
    // Only assisted mode with verification ever makes a second attempt.
    report(opts.Progress, attemptText(attempt, assisted && verifying ? limit : 0));
    Result<std::vector<codegen::OutputFile>> generated =
        codegen::NewGenerator(gen_opts)->GenerateContext(ctx, module);
    if (!generated.ok()) return failed(std::move(generated).take_error());
    files = std::move(*generated);
    if (files.empty()) {
      // Writing nothing would only clear the folder of the last run's output.
      return failed(Error(
          "nothing to generate: the input holds no deployable contract (interfaces and abstract "
          "contracts get no package); the output folder was left as it was"));
    }
    if (support::Interrupted()) return failed(support::InterruptedError());

    // Each answer was checked alone; the whole file is checked too, before
    // anything is written: the same generation with stubs must give the same
    // top-level code, so no answer added, removed or changed a declaration.
    if (assisted && cache->Stats.FromAI + cache->Stats.FromLock > 0) {
      Result<std::vector<codegen::OutputFile>> stubbed =
          codegen::NewGenerator(stub_opts)->GenerateContext(ctx, module);
      if (!stubbed.ok()) return failed(std::move(stubbed).take_error());
      std::map<std::string, std::string> changed = topLevelRefusals(files, *stubbed);
      if (!changed.empty()) {
        std::string text;
        for (const auto& [id, why] : changed) {
          if (!id.empty()) cache->Stats.Rejected[id] = why;
          if (text.find(why) == std::string::npos) text += (text.empty() ? "" : "\n") + why;
        }
        failure = "answers refused: " + text;
        if (attempt < limit) {
          note_refusals();
          // The answers' holes go back to the model with the reason, and a
          // lockfile answer among them is not served again.
          cache->ResetAttempt(failure);
          for (const auto& [id, why] : changed) {
            if (!id.empty()) cache->BypassIDs.insert(id);
          }
          continue;
        }
        answers_refused = true;
        verify_err = Error(failure);
        break;
      }
    }

    if (!opts.OutDir.empty()) {
      report(opts.Progress,
             "writing " + std::to_string(files.size()) + " files to " + opts.OutDir);
      Result<codegen::WriteReport> written = WriteOutput(opts.OutDir, files, opts.Force);
      if (!written.ok()) return failed(std::move(written).take_error());
      output_notes = std::move(written->Notes);
    }
    if (!verifying) {
      ConvertResult res = resultFrom(std::move(files), cache->Stats, attempts);
      res.HoleErrors = model->errors();
      res.OutputNotes = std::move(output_notes);
      return complete(std::move(res), std::nullopt);
    }

    VerifyAllOutcome v =
        verifyAll(ctx, *verifier, uniquePackageDirs(opts.OutDir, files), opts.Progress);
    if (support::Interrupted()) return failed(support::InterruptedError());
    if (!v.Err) {
      if (assisted && !cache->Stats.Rejected.empty() && attempt < limit) {
        // The package passed with stubs where answers were refused: what
        // passed is kept, and the refused holes go back to the model with
        // their reasons.
        if (!cache->Stats.PendingLock.empty() && opts.Gen.GenerateTests) {
          cache->CommitVerified();
          if (!opts.LockfilePath.empty()) {
            Status saved = resolve::SaveLockfile(opts.LockfilePath, lock.get());
            if (!saved.ok()) return failed(std::move(saved).take_error());
          }
        }
        note_refusals();
        cache->RetryRejected();
        continue;
      }
      ConvertResult res = resultFrom(std::move(files), cache->Stats, attempts);
      if (assisted && !cache->Stats.PendingLock.empty()) {
        // An answer is kept for later runs only once its package compiled
        // and its tests ran and passed; without tests a compiling answer is
        // used in this output but not recorded as verified.
        if (!opts.Gen.GenerateTests) {
          res.NotLocked = "the packages have no tests (--no-tests), so the model's answers were "
                          "only type-checked; they are used here but not stored in the lockfile";
        } else {
          cache->CommitVerified();
          if (!opts.LockfilePath.empty()) {
            Status saved = resolve::SaveLockfile(opts.LockfilePath, lock.get());
            if (!saved.ok()) return failed(std::move(saved).take_error());
          }
        }
      }
      res.OutputNotes = std::move(output_notes);
      res.Verified = true;
      res.VerifyOutput = std::move(v.Output);
      res.HoleErrors = model->errors();
      return complete(std::move(res), std::nullopt);
    }

    verify_output = std::move(v.Output);
    failure = std::string(support::TrimSpace(verify_output));
    if (failure.empty()) failure = v.Err->Message();
    verify_err = std::move(v.Err);
    if (assisted && !cache->Stats.PendingLock.empty() && attempt < limit) {
      note_refusals();
      cache->ResetAttempt(failure);
      continue;
    }
    break;
  }

  if (support::Interrupted()) return failed(support::InterruptedError());
  if (assisted && (answers_refused || !cache->Stats.PendingLock.empty())) {
    // The last attempt's model answers did not pass: the output goes back to
    // the deterministic stubs, which never reach the model or the cache.
    report(opts.Progress, "reverting to TODO stubs");
    std::string write_failure;
    Result<std::vector<codegen::OutputFile>> stubs =
        codegen::NewGenerator(stub_opts)->GenerateContext(ctx, module);
    if (stubs.ok()) {
      files = std::move(*stubs);
      if (!opts.OutDir.empty()) {
        Result<codegen::WriteReport> written = WriteOutput(opts.OutDir, files, opts.Force);
        if (written.ok()) {
          output_notes = std::move(written->Notes);
        } else {
          write_failure = written.error().Message();
        }
      }
    } else {
      // Nothing of the refused generation may stand as the result.
      files.clear();
      write_failure = stubs.error().Message();
    }
    ConvertResult res;
    res.Files = std::move(files);
    res.TotalHoles = cache->Stats.TotalHoles;
    res.FromStub = cache->Stats.TotalHoles;
    res.Attempts = attempts;
    res.FellBackToStubs = true;
    res.OutputNotes = std::move(output_notes);
    res.VerifyOutput = std::move(verify_output);
    res.LastError = failure;
    res.HoleErrors = model->errors();
    std::string msg =
        std::string(answers_refused ? "model answers refused" : "verification failed") +
        " after " + std::to_string(attempts) + " AI attempt(s); reverted to safe TODO stubs:\n" +
        failure;
    // Not in the folder after all: say so rather than let the unverified
    // model answers pass for stubs.
    if (!write_failure.empty()) msg += "\nwriting the TODO stubs failed: " + write_failure;
    return complete(std::move(res), WrapMessage(std::move(msg), *verify_err));
  }

  ConvertResult res = resultFrom(std::move(files), cache->Stats, attempts);
  res.OutputNotes = std::move(output_notes);
  res.VerifyOutput = std::move(verify_output);
  res.LastError = failure;
  res.HoleErrors = model->errors();
  return complete(std::move(res), WrapMessage("verification failed:\n" + failure, *verify_err));
}

ConvertOutcome Convert(const support::Context& ctx, const ConvertOptions& opts) {
  ir::Module module;
  std::vector<std::string> package_dirs;
  {
    // The compile result (sources and AST) is the largest thing a
    // conversion holds; it goes as soon as lowering is done.
    report(opts.Progress, "compiling");
    Result<frontend::CompileResult> compiled = opts.Compiler.Compile(opts.Inputs);
    if (!compiled.ok()) return failed(std::move(compiled).take_error());
    if (support::Interrupted()) return failed(support::InterruptedError());
    report(opts.Progress, "lowering " + std::to_string(compiled->TargetFiles.size()) +
                              " source file(s)");
    module = ir::Lower(*compiled);
    if (opts.OnCompiled) opts.OnCompiled(*compiled);
    package_dirs = compiled->PackageDirs;
  }
  report(opts.Progress, "running passes");
  passes::Pipeline pipeline =
      opts.Gen.Idiomatic ? passes::IdiomaticPipeline() : passes::DefaultPipeline();
  Status ran = pipeline.Run(module);
  if (!ran.ok()) return failed(std::move(ran).take_error());
  ConvertOutcome outcome = ConvertModule(ctx, module, opts);
  if (outcome.Res) {
    outcome.Res->PackageDirs = std::move(package_dirs);
    outcome.Res->ChainUncallable = codegen::ChainUncallable(module, opts.Gen);
    for (const ir::Contract* c : module.Contracts) {
      if (c->Support || c->IdiomaticFallback.empty()) continue;
      outcome.Res->IdiomaticNotes.push_back(c->Name + ": ordinary translation, not the GRC-20 "
                                            "template: " + c->IdiomaticFallback);
    }
  }
  return outcome;
}

}  // namespace quarn::driver
