/*
 * Wraps an inner resolver with a lockfile. Resolve serves a verified entry whose fingerprint
 * matches; otherwise it asks the inner resolver, replaces failed or refused answers with the
 * hole's stub, and parks fresh model answers in Stats.PendingLock. After verification the driver
 * calls CommitVerified, or starts another round with ResetAttempt or RetryRejected, which carry
 * failure text and refusal reasons into the next requests.
 */
#include "resolve/cached.h"

#include <utility>

#include "resolve/answer_check.h"
#include "support/sha256.h"

namespace quarn::resolve {

std::string RequestFingerprint(const HoleRequest& req) {
  // Each part is written with its length first, so no two lists of parts
  // give the same text.
  std::string text;
  auto part = [&text](std::string_view s) {
    text += std::to_string(s.size());
    text += ':';
    text.append(s);
    text += '\n';
  };
  if (req.Hole != nullptr) {
    part(req.Hole->ID);
    part(req.Hole->Reason);
    part(req.Hole->ScopeSummary);
    part(req.Hole->OriginalSolidity);
  } else {
    // A request without a hole writes one empty part, "0:\n", in place of the four hole fields.
    part("");
  }
  part(req.ContractName);
  part(req.FunctionSignature);
  part(req.IsCrossing ? "crossing" : "");
  part(req.StateVarsSummary);
  // The import count goes before the imports so that imports cannot be mistaken for the fields
  // around them.
  part(std::to_string(req.AllowedImports.size()));
  for (const std::string& imp : req.AllowedImports) part(imp);
  // The result is compared with LockEntry.Request, so changing this length or the part layout
  // makes every stored entry miss.
  return support::HexPrefix(support::Sha256(text), 16);
}

std::unique_ptr<CachedResolver> NewCachedResolver(std::shared_ptr<HoleResolver> inner,
                                                  std::shared_ptr<Lockfile> lock) {
  auto cache = std::make_unique<CachedResolver>();
  cache->Inner = inner ? std::move(inner) : std::make_shared<NoopResolver>();
  cache->Lock = lock ? std::move(lock) : std::make_shared<Lockfile>(NewLockfile());
  return cache;
}

Resolved CachedResolver::Resolve(const support::Context& ctx, HoleRequest req) {
  QUARN_CHECK(Inner != nullptr && Lock != nullptr,
              "CachedResolver without inner resolver or lockfile");
  ++Stats.TotalHoles;

  const std::string fingerprint = RequestFingerprint(req);
  // Hole-less requests and bypassed ids always go to the inner resolver.
  if (req.Hole != nullptr && BypassIDs.count(req.Hole->ID) == 0) {
    auto it = Lock->Entries.find(req.Hole->ID);
    // The stored code is checked again with CheckAnswer, so an entry the current check refuses in
    // this position falls through to the inner resolver.
    if (it != Lock->Entries.end() && it->second.Verified && !it->second.GnoCode.empty() &&
        it->second.Request == fingerprint &&
        CheckAnswer(it->second.GnoCode, req.InExpression).ok()) {
      ++Stats.FromLock;
      HoleResolution res;
      res.GnoCode = it->second.GnoCode;
      res.Model = it->second.Model;
      res.Source = kSourceLock;
      res.Cached = true;
      return Resolved{std::move(res), std::nullopt};
    }
  }

  // Precedence of PreviousError: one already on the request stays, then this hole's refusal
  // reason, then the attempt-wide PrevError.
  if (req.PreviousError.empty() && req.Hole != nullptr) {
    auto fb = Feedback.find(req.Hole->ID);
    if (fb != Feedback.end()) req.PreviousError = "your previous answer was rejected: " + fb->second;
  }
  if (!PrevError.empty() && req.PreviousError.empty()) req.PreviousError = PrevError;
  // The hole and the position are saved here because req is moved into the inner call.
  const ir::Hole* hole = req.Hole;
  const bool in_expression = req.InExpression;
  Resolved answer = Inner->Resolve(ctx, std::move(req));

  if (!answer.ok()) {
    // The hole still gets code that compiles: the stub, with the error
    // beside it for callers that report it.
    ++Stats.FromStub;
    QUARN_CHECK(hole != nullptr, "CachedResolver: a failed request without a hole");
    return Resolved{StubResolution(*hole), std::move(answer.Err)};
  }

  HoleResolution& res = answer.Resolution;
  // Only model answers go through CheckAnswer; lock and stub answers are counted and passed on as
  // they are.
  if (res.Source == kSourceLock) {
    ++Stats.FromLock;
  } else if (res.Source == kSourceStub) {
    ++Stats.FromStub;
  } else {
    Status fits = CheckAnswer(res.GnoCode, in_expression);
    if (!fits.ok()) {
      QUARN_CHECK(hole != nullptr, "CachedResolver: a model answer without a hole");
      ++Stats.FromStub;
      // The reason is recorded so that ResetAttempt or RetryRejected can hand it back as this
      // hole's Feedback.
      Stats.Rejected[hole->ID] = fits.error().Message();
      return Resolved{StubResolution(*hole), Error("answer rejected: " + fits.error().Message())};
    }
    res.Source = kSourceAI;
    ++Stats.FromAI;
    if (hole != nullptr) {
      LockEntry entry;
      entry.HoleID = hole->ID;
      entry.Reason = hole->Reason;
      entry.Scope = hole->ScopeSummary;
      entry.Request = fingerprint;
      entry.Model = res.Model;
      entry.GnoCode = res.GnoCode;
      // Verified stays false until CommitVerified copies the entry into the lockfile.
      entry.Verified = false;
      Stats.PendingLock[hole->ID] = std::move(entry);
    }
  }
  return answer;
}

// Must run before ResetAttempt or RetryRejected, since both empty the pending set.
void CachedResolver::CommitVerified() {
  QUARN_CHECK(Lock != nullptr, "CachedResolver without lockfile");
  for (const auto& [id, pending] : Stats.PendingLock) {
    LockEntry entry = pending;
    entry.Verified = true;
    Lock->Entries[id] = std::move(entry);
  }
}

void CachedResolver::ResetAttempt(const std::string& failure) {
  BypassIDs.clear();
  // Every pending model answer of the failed attempt is bypassed, so the next round asks the model
  // again rather than serving any lockfile entry under those ids.
  for (const auto& [id, entry] : Stats.PendingLock) BypassIDs.insert(id);
  PrevError = failure;
  // Rejected is moved out before Stats is reset, which keeps the refusal reasons.
  Feedback = std::move(Stats.Rejected);
  Stats = ResolveStats{};
}

void CachedResolver::RetryRejected() {
  BypassIDs.clear();
  // PrevError is cleared because verification passed; only the per-hole refusals carry over.
  PrevError.clear();
  Feedback = std::move(Stats.Rejected);
  Stats = ResolveStats{};
}

}  // namespace quarn::resolve
