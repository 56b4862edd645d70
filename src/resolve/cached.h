#pragma once

// The cache between the generator and the real resolver: it serves verified
// lockfile answers, hands every other hole to the inner resolver, counts where
// each answer came from, and keeps fresh model answers aside as pending
// entries until the conversion driver learns whether they pass verification.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "resolve/lockfile.h"
#include "resolve/resolver.h"

namespace quarn::resolve {

/// Where the answers of the current attempt came from.
struct ResolveStats {
  int64_t TotalHoles = 0;
  int64_t FromLock = 0;
  int64_t FromAI = 0;
  int64_t FromStub = 0;
  /// Model answers of the current attempt, by hole id, not yet verified.
  std::map<std::string, LockEntry> PendingLock;
  /// Model answers of the current attempt that CheckAnswer refused, by hole
  /// id, with its reason; each of those holes got its stub.
  std::map<std::string, std::string> Rejected;
};

/// 32 lowercase hex digits of SHA-256 over everything a model is told about a
/// hole except the previous attempt's failure: the hole's ID, reason, scope
/// and Solidity text, the contract, the enclosing signature, whether it is
/// crossing, the state variables and the allowed imports. Two requests that
/// differ in any of them differ here.
std::string RequestFingerprint(const HoleRequest& req);

/// A HoleResolver over a lockfile and an inner resolver. Used from one thread.
class CachedResolver : public HoleResolver {
 public:
  /// Asked for every hole the lockfile does not answer. Never null.
  std::shared_ptr<HoleResolver> Inner;
  /// The lockfile in use. Never null.
  std::shared_ptr<Lockfile> Lock;
  /// Holes whose lockfile entries must not be used (the model's answers of
  /// a failed attempt, which the driver wants rewritten).
  std::set<std::string> BypassIDs;
  /// Failure text of the previous attempt, passed on to the inner resolver.
  std::string PrevError;
  /// Why a hole's answer was refused in the previous attempt, by hole id;
  /// told to the model in place of PrevError when that hole is asked again.
  std::map<std::string, std::string> Feedback;
  ResolveStats Stats;

  /// A verified lockfile entry with code whose recorded request is this
  /// request's RequestFingerprint answers the hole (Source "lock", Cached
  /// true) unless its id is bypassed; an entry for the same id given for
  /// another question is not served; otherwise the inner resolver is
  /// asked, with PrevError as the request's PreviousError when the request
  /// has none. When the inner resolver fails, the hole gets the
  /// deterministic stub and the inner error travels beside it. Answers
  /// marked "lock" or "stub" are passed on unchanged; any other answer is a
  /// model answer: its Source becomes "ai" and it is kept as a pending entry
  /// (replacing one of the same id).
  Resolved Resolve(const support::Context& ctx, HoleRequest req) override;

  /// Stores every pending entry in the lockfile, marked verified, replacing
  /// what was there. The pending set itself is left as it is; writing the
  /// file is SaveLockfile's job.
  void CommitVerified();

  /// Starts the next attempt after a failed verification: the pending ids
  /// become the bypass set (replacing the old one), failure becomes
  /// PrevError, the refusals become the Feedback, and the counters, pending
  /// set and refusals start empty. The lockfile is
  /// not touched, so unverified answers never reach it.
  void ResetAttempt(const std::string& failure);

  /// Starts another attempt after one whose verification passed but whose
  /// model answers were partly refused: nothing is bypassed, the refusals
  /// become the Feedback, and the counters and pending set start empty.
  void RetryRejected();
};

/// A cache with zero counters and nothing pending. A null inner resolver
/// becomes a NoopResolver, a null lockfile NewLockfile().
std::unique_ptr<CachedResolver> NewCachedResolver(std::shared_ptr<HoleResolver> inner,
                                                  std::shared_ptr<Lockfile> lock);

}  // namespace quarn::resolve
