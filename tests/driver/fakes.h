#pragma once

// Stand-ins for gno and for the model, so the driver's attempt loop can be
// tested without either: the verifier fails a package whose files hold
// kBrokenMark, and the resolver answers from a script.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resolve/resolver.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "verify/verifier.h"

namespace quarn::driver::testing {

/// Text that makes FakeVerifier fail a package.
inline constexpr const char* kBrokenMark = "BROKEN";

/// Fails a package folder whose .gno files hold kBrokenMark, the way a gno
/// compile error would: gno's report on standard error and "gno test falló:
/// exit status 1". Records every folder it is asked about.
class FakeVerifier : public verify::PackageVerifier {
 public:
  std::vector<std::string> dirs;
  /// Runs before each verification (a test can change the folder there).
  std::function<void(int call, const std::string& dir)> before;
  /// Fail every package, marked or not.
  bool always_fail = false;

  verify::VerifyOutcome VerifyDir(const support::Context&, const std::string& dir) override {
    if (before) before(static_cast<int>(dirs.size()), dir);
    dirs.push_back(dir);
    bool broken = always_fail;
    (void)support::Walk(dir, [&](const std::string& path, const support::WalkEntry& e,
                                 const Error*) -> Status {
      if (e.is_dir || !support::HasSuffix(path, ".gno")) return Ok();
      Result<std::string> text = support::ReadFile(path);
      if (text.ok() && text->find(kBrokenMark) != std::string::npos) broken = true;
      return Ok();
    });
    verify::VerifyOutcome out;
    out.Res = verify::Result{};
    out.Res->Stdout = "=== RUN   TestCompiles\n";
    if (broken) {
      out.Res->Stderr = dir + ": undefined: " + kBrokenMark + "\nFAIL\n";
      out.Err = Error("gno test falló: exit status 1");
    } else {
      out.Res->Passed = true;
      out.Res->Stderr = "ok      " + dir + "\n";
    }
    return out;
  }
};

/// Answers the n-th question about a hole with answers[n-1] (the last one
/// repeats), or fails with err when set. Records every request. sources, when
/// given, says where each answer claims to come from (default "ai").
class ScriptedResolver : public resolve::HoleResolver {
 public:
  std::vector<std::string> answers;
  std::vector<resolve::ResolutionSource> sources;
  std::optional<Error> err;
  std::vector<resolve::HoleRequest> asked;

  resolve::Resolved Resolve(const support::Context&, resolve::HoleRequest req) override {
    size_t n = 0;
    for (const resolve::HoleRequest& r : asked) n += r.Hole->ID == req.Hole->ID ? 1 : 0;
    asked.push_back(req);
    if (err) return resolve::Resolved{{}, err};
    const size_t k = std::min(n, answers.size() - 1);
    const resolve::ResolutionSource source = k < sources.size() ? sources[k] : resolve::kSourceAI;
    return resolve::Resolved{{answers[k], "scripted-model", source, false}, {}};
  }
};

}  // namespace quarn::driver::testing
