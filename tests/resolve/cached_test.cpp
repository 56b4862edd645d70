#include "resolve/cached.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resolve/lockfile.h"
#include "test_support.h"

namespace quarn::resolve {
namespace {
using quarn::testing::TempDir;

ir::Hole MakeHole(std::string id, std::string scope = "transfer") {
  ir::Hole h;
  h.ID = std::move(id);
  h.Reason = "UNSUPPORTED_YUL";
  h.ScopeSummary = std::move(scope);
  h.OriginalSolidity = "assembly { sstore(0, 1) }";
  return h;
}

HoleRequest Ask(const ir::Hole& hole, std::string previous_error = "") {
  HoleRequest req;
  req.Hole = &hole;
  req.ContractName = "Token";
  req.PreviousError = std::move(previous_error);
  return req;
}

// An inner resolver that records what it was asked and gives a set answer.
class FakeInner : public HoleResolver {
 public:
  std::vector<std::string> asked_ids;
  std::vector<std::string> asked_errors;
  HoleResolution answer{"y := 2", "gpt-x", "ai", false};
  std::optional<Error> err;

  Resolved Resolve(const support::Context&, HoleRequest req) override {
    asked_ids.push_back(req.Hole->ID);
    asked_errors.push_back(req.PreviousError);
    return Resolved{err ? HoleResolution{} : answer, err};
  }
};

const support::Context kCtx = support::Context::Background();

TEST(CachedResolver, ServesOnlyVerifiedEntriesWithCode) {
  struct Case {
    const char* name;
    std::optional<LockEntry> entry;
    bool bypassed;
    bool from_lock;
  };
  const LockEntry good{"h1", "UNSUPPORTED_YUL", "transfer", "old-model", "x := 1", true};
  LockEntry unverified = good;
  unverified.Verified = false;
  LockEntry empty_code = good;
  empty_code.GnoCode = "";
  const Case cases[] = {
      {"verified entry", good, false, true},
      {"unverified entry", unverified, false, false},
      {"verified entry without code", empty_code, false, false},
      {"no entry", std::nullopt, false, false},
      {"verified entry of a bypassed hole", good, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto inner = std::make_shared<FakeInner>();
    auto lock = std::make_shared<Lockfile>(NewLockfile());
    if (c.entry) lock->Entries["h1"] = *c.entry;
    auto cache = NewCachedResolver(inner, lock);
    if (c.bypassed) cache->BypassIDs = {"h1"};
    ir::Hole hole = MakeHole("h1");
    Resolved r = cache->Resolve(kCtx, Ask(hole));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(cache->Stats.TotalHoles, 1);
    if (c.from_lock) {
      EXPECT_TRUE(inner->asked_ids.empty());
      EXPECT_EQ(r.Resolution.GnoCode, "x := 1");
      EXPECT_EQ(r.Resolution.Model, "old-model");
      EXPECT_EQ(r.Resolution.Source, "lock");
      EXPECT_TRUE(r.Resolution.Cached);
      EXPECT_EQ(cache->Stats.FromLock, 1);
      EXPECT_TRUE(cache->Stats.PendingLock.empty());
    } else {
      EXPECT_EQ(inner->asked_ids, std::vector<std::string>{"h1"});
      EXPECT_EQ(r.Resolution.GnoCode, "y := 2");
      EXPECT_EQ(r.Resolution.Source, "ai");
      EXPECT_EQ(cache->Stats.FromAI, 1);
      EXPECT_EQ(cache->Stats.FromLock, 0);
    }
  }
}

TEST(CachedResolver, CountsByTheInnerAnswersSource) {
  struct Case {
    const char* source;
    const char* returned;
    int64_t lock, ai, stub;
    bool pending;
  };
  const Case cases[] = {
      {"ai", "ai", 0, 1, 0, true},      {"", "ai", 0, 1, 0, true},
      {"gpt", "ai", 0, 1, 0, true},     {"lock", "lock", 1, 0, 0, false},
      {"stub", "stub", 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    auto inner = std::make_shared<FakeInner>();
    inner->answer.Source = c.source;
    auto cache = NewCachedResolver(inner, nullptr);
    ir::Hole hole = MakeHole("h1");
    Resolved r = cache->Resolve(kCtx, Ask(hole));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.Resolution.Source, c.returned);
    EXPECT_EQ(r.Resolution.GnoCode, "y := 2");
    EXPECT_EQ(cache->Stats.FromLock, c.lock);
    EXPECT_EQ(cache->Stats.FromAI, c.ai);
    EXPECT_EQ(cache->Stats.FromStub, c.stub);
    EXPECT_EQ(cache->Stats.PendingLock.count("h1"), c.pending ? 1u : 0u);
  }
}

TEST(CachedResolver, InnerFailureGivesTheStubAndTheError) {
  auto inner = std::make_shared<FakeInner>();
  inner->err = Error("chat completions: status 500");
  auto cache = NewCachedResolver(inner, nullptr);
  ir::Hole hole = MakeHole("0123456789ab");
  Resolved r = cache->Resolve(kCtx, Ask(hole));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.Err->Message(), "chat completions: status 500");
  EXPECT_EQ(r.Resolution.GnoCode,
            "panic(\"UNSUPPORTED_YUL\") // TODO(quarn): review hole 0123456789ab");
  EXPECT_EQ(r.Resolution.Source, "stub");
  EXPECT_EQ(cache->Stats.FromStub, 1);
  EXPECT_EQ(cache->Stats.FromAI, 0);
  EXPECT_TRUE(cache->Stats.PendingLock.empty());
}

TEST(CachedResolver, SameHoleTwiceCountsTwiceAndKeepsOnePendingEntry) {
  auto inner = std::make_shared<FakeInner>();
  auto cache = NewCachedResolver(inner, nullptr);
  ir::Hole hole = MakeHole("h1");
  ASSERT_TRUE(cache->Resolve(kCtx, Ask(hole)).ok());
  inner->answer.GnoCode = "z := 3";
  ASSERT_TRUE(cache->Resolve(kCtx, Ask(hole)).ok());
  EXPECT_EQ(cache->Stats.TotalHoles, 2);
  EXPECT_EQ(cache->Stats.FromAI, 2);
  ASSERT_EQ(cache->Stats.PendingLock.size(), 1u);
  EXPECT_EQ(cache->Stats.PendingLock.at("h1").GnoCode, "z := 3");
}

// A failed attempt, a passing one, the save, and a later conversion that
// finds the answer in the file.
TEST(CachedResolver, AnswersReachTheLockfileOnlyAfterVerification) {
  auto inner = std::make_shared<FakeInner>();
  auto lock = std::make_shared<Lockfile>(NewLockfile());
  // A verified answer from an earlier run that the model now rewrites.
  lock->Entries["h1"] = LockEntry{"h1", "UNSUPPORTED_YUL", "transfer", "old", "x := 1", true};
  auto cache = NewCachedResolver(inner, lock);
  ir::Hole h1 = MakeHole("h1"), h2 = MakeHole("h2", "");

  // Attempt 1: h1 from the lockfile, h2 from the model.
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h1)).Resolution.Source, "lock");
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h2)).Resolution.Source, "ai");
  EXPECT_EQ(inner->asked_errors, std::vector<std::string>{""});

  cache->ResetAttempt("TestTransfer failed");
  EXPECT_EQ(cache->BypassIDs, std::set<std::string>{"h2"});
  EXPECT_EQ(cache->PrevError, "TestTransfer failed");
  EXPECT_EQ(cache->Stats.TotalHoles, 0);
  EXPECT_EQ(cache->Stats.FromLock + cache->Stats.FromAI + cache->Stats.FromStub, 0);
  EXPECT_TRUE(cache->Stats.PendingLock.empty());
  EXPECT_EQ(lock->Entries.size(), 1u) << "an unverified answer reached the lockfile";

  // Attempt 2: h2 goes back to the model with the failure text; a request
  // that carries its own previous error keeps it.
  inner->answer.GnoCode = "y := 20";
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h1)).Resolution.Source, "lock");
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h2)).Resolution.Source, "ai");
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h2, "own text")).Resolution.Source, "ai");
  EXPECT_EQ(inner->asked_errors, (std::vector<std::string>{"", "TestTransfer failed", "own text"}));

  cache->CommitVerified();
  ASSERT_EQ(lock->Entries.size(), 2u);
  const LockEntry& stored = lock->Entries.at("h2");
  EXPECT_EQ(stored.HoleID, "h2");
  EXPECT_EQ(stored.Reason, "UNSUPPORTED_YUL");
  EXPECT_EQ(stored.Scope, "");
  EXPECT_EQ(stored.Model, "gpt-x");
  EXPECT_EQ(stored.GnoCode, "y := 20");
  EXPECT_TRUE(stored.Verified);
  EXPECT_FALSE(cache->Stats.PendingLock.at("h2").Verified) << "pending set is left as it was";

  TempDir tmp;
  const std::string path = (tmp.path() / "quarn.lock").string();
  ASSERT_TRUE(SaveLockfile(path, lock.get()).ok());
  auto loaded = LoadLockfile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.error().Message();
  auto next = NewCachedResolver(nullptr, std::make_shared<Lockfile>(loaded.value()));
  Resolved again = next->Resolve(kCtx, Ask(h2));
  EXPECT_EQ(again.Resolution.GnoCode, "y := 20");
  EXPECT_EQ(again.Resolution.Source, "lock");
  EXPECT_EQ(next->Stats.FromLock, 1);
}

TEST(CachedResolver, AbsentPartsTakeTheirDefaults) {
  auto cache = NewCachedResolver(nullptr, nullptr);
  ASSERT_NE(cache->Lock, nullptr);
  EXPECT_EQ(cache->Lock->Version, "1");
  EXPECT_TRUE(cache->Lock->Entries.empty());
  ir::Hole hole = MakeHole("abcdefabcdef");
  Resolved r = cache->Resolve(kCtx, Ask(hole));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.Resolution.GnoCode,
            "panic(\"UNSUPPORTED_YUL\") // TODO(quarn): review hole abcdefabcdef");
  EXPECT_EQ(r.Resolution.Source, "stub");
  EXPECT_EQ(cache->Stats.FromStub, 1);
  EXPECT_TRUE(cache->Stats.PendingLock.empty());
}

}  // namespace
}  // namespace quarn::resolve
