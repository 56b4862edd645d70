#include "resolve/cached.h"

#include <utility>

namespace quarn::resolve {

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

  if (req.Hole != nullptr && BypassIDs.count(req.Hole->ID) == 0) {
    auto it = Lock->Entries.find(req.Hole->ID);
    if (it != Lock->Entries.end() && it->second.Verified && !it->second.GnoCode.empty()) {
      ++Stats.FromLock;
      HoleResolution res;
      res.GnoCode = it->second.GnoCode;
      res.Model = it->second.Model;
      res.Source = kSourceLock;
      res.Cached = true;
      return Resolved{std::move(res), std::nullopt};
    }
  }

  if (!PrevError.empty() && req.PreviousError.empty()) req.PreviousError = PrevError;
  const ir::Hole* hole = req.Hole;
  Resolved answer = Inner->Resolve(ctx, std::move(req));

  if (!answer.ok()) {
    // The hole still gets code that compiles: the stub, with the error
    // beside it for callers that report it.
    ++Stats.FromStub;
    QUARN_CHECK(hole != nullptr, "CachedResolver: a failed request without a hole");
    return Resolved{StubResolution(*hole), std::move(answer.Err)};
  }

  HoleResolution& res = answer.Resolution;
  if (res.Source == kSourceLock) {
    ++Stats.FromLock;
  } else if (res.Source == kSourceStub) {
    ++Stats.FromStub;
  } else {
    res.Source = kSourceAI;
    ++Stats.FromAI;
    if (hole != nullptr) {
      LockEntry entry;
      entry.HoleID = hole->ID;
      entry.Reason = hole->Reason;
      entry.Scope = hole->ScopeSummary;
      entry.Model = res.Model;
      entry.GnoCode = res.GnoCode;
      entry.Verified = false;
      Stats.PendingLock[hole->ID] = std::move(entry);
    }
  }
  return answer;
}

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
  for (const auto& [id, entry] : Stats.PendingLock) BypassIDs.insert(id);
  PrevError = failure;
  Stats = ResolveStats{};
}

}  // namespace quarn::resolve
