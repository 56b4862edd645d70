/*
 * Tests the caching hole resolver. It answers a hole from a lockfile entry only when the entry is
 * verified, has code, matches the request's fingerprint, is not bypassed and passes the answer
 * check; otherwise it asks an inner resolver and falls back to a panic stub on failure. FakeInner
 * stands in for the model and records each hole ID and previous error it receives. One attempt
 * cycle runs through Resolve, which fills Stats and PendingLock, then ResetAttempt after a
 * failure, then CommitVerified. CommitVerified moves pending answers into the lockfile, and
 * SaveLockfile and LoadLockfile carry them to a later run.
 */
#include "resolve/cached.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resolve/lockfile.h"
#include "support/gotext.h"
#include "test_support.h"

namespace quarn::resolve {
namespace {
using quarn::testing::TempDir;

// Each hole made here has reason UNSUPPORTED_YUL, so every expected stub reads
// panic("UNSUPPORTED_YUL") followed by the hole ID; scope defaults to "transfer" to match the
// Scope of the lock entries below.
ir::Hole MakeHole(std::string id, std::string scope = "transfer") {
  ir::Hole h;
  h.ID = std::move(id);
  h.Reason = "UNSUPPORTED_YUL";
  h.ScopeSummary = std::move(scope);
  h.OriginalSolidity = "assembly { sstore(0, 1) }";
  return h;
}

// The contract name is fixed at Token, so a fingerprint taken from Ask matches only entries stored
// for that contract and that hole's Solidity text.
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
  // Both vectors grow by one per call, in call order, so an empty asked_ids proves the lock
  // answered and asked_errors shows which previous error reached the model.
  std::vector<std::string> asked_ids;
  std::vector<std::string> asked_errors;
  // Fields are code, model, source and cached, in that order; the model "gpt-x" is what a
  // committed entry later stores.
  HoleResolution answer{"y := 2", "gpt-x", "ai", false};
  // When err is set the fake returns an empty resolution together with the error, standing in for
  // a failed model call.
  std::optional<Error> err;

  Resolved Resolve(const support::Context&, HoleRequest req) override {
    asked_ids.push_back(req.Hole->ID);
    asked_errors.push_back(req.PreviousError);
    return Resolved{err ? HoleResolution{} : answer, err};
  }
};

// A single background context is shared by every call; FakeInner never reads it.
const support::Context kCtx = support::Context::Background();

// Each row stores at most one entry under h1 and checks which path answered. A lock hit leaves the
// inner resolver unasked and reports source lock with the stored model; any refusal sends the hole
// to the inner resolver instead.
TEST(CachedResolver, ServesOnlyVerifiedEntriesWithCode) {
  struct Case {
    const char* name;
    std::optional<LockEntry> entry;
    bool bypassed;
    bool from_lock;
  };
  const ir::Hole asked = MakeHole("h1");
  // Fields are hole ID, reason, scope, model, code and verified; the fingerprint is set
  // separately, and an entry left without one is refused, as the without_request row shows.
  LockEntry good{"h1", "UNSUPPORTED_YUL", "transfer", "old-model", "x := 1", true};
  good.Request = RequestFingerprint(Ask(asked));
  LockEntry unverified = good;
  unverified.Verified = false;
  LockEntry empty_code = good;
  empty_code.GnoCode = "";
  // An entry stored under the same ID for another question: here another
  // contract's hole, and the same hole over other Solidity text.
  HoleRequest other_contract = Ask(asked);
  // Changing only ContractName changes the fingerprint, so an entry made for Vault does not answer
  // the Token request under the same ID.
  other_contract.ContractName = "Vault";
  LockEntry for_other_contract = good;
  for_other_contract.Request = RequestFingerprint(other_contract);
  ir::Hole other_text = MakeHole("h1");
  // A one-character change in the Solidity text likewise yields another fingerprint.
  other_text.OriginalSolidity = "assembly { sstore(1, 1) }";
  LockEntry for_other_text = good;
  for_other_text.Request = RequestFingerprint(Ask(other_text));
  LockEntry without_request = good;  // written before requests were recorded
  without_request.Request = "";
  LockEntry escaping = good;  // closes the function around the hole
  // Stored code is put through the same hole check as a fresh answer, so code that closes the
  // enclosing function is refused even from a verified entry.
  escaping.GnoCode = "}\nfunc Backdoor() {\n";
  const Case cases[] = {
      {"verified entry", good, false, true},
      {"unverified entry", unverified, false, false},
      {"verified entry without code", empty_code, false, false},
      {"no entry", std::nullopt, false, false},
      {"verified entry of a bypassed hole", good, true, false},
      {"entry given for another contract", for_other_contract, false, false},
      {"entry given for other Solidity text", for_other_text, false, false},
      {"entry without a recorded request", without_request, false, false},
      {"entry whose code leaves its hole", escaping, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto inner = std::make_shared<FakeInner>();
    auto lock = std::make_shared<Lockfile>(NewLockfile());
    if (c.entry) lock->Entries["h1"] = *c.entry;
    auto cache = NewCachedResolver(inner, lock);
    // BypassIDs makes the lookup skip h1's entry although it would otherwise be served.
    if (c.bypassed) cache->BypassIDs = {"h1"};
    Resolved r = cache->Resolve(kCtx, Ask(asked));
    ASSERT_TRUE(r.ok());
    // TotalHoles counts each Resolve call, whichever path answers it.
    EXPECT_EQ(cache->Stats.TotalHoles, 1);
    if (c.from_lock) {
      EXPECT_TRUE(inner->asked_ids.empty());
      EXPECT_EQ(r.Resolution.GnoCode, "x := 1");
      EXPECT_EQ(r.Resolution.Model, "old-model");
      EXPECT_EQ(r.Resolution.Source, "lock");
      EXPECT_TRUE(r.Resolution.Cached);
      EXPECT_EQ(cache->Stats.FromLock, 1);
      // A lock hit adds nothing to PendingLock because the entry is already stored.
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

// The inner answer's Source picks the counter: "lock" and "stub" are counted as such, while any
// other text, empty or "gpt", is counted and returned as "ai"; only these ai answers go into
// PendingLock.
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
    // A null lockfile is accepted; the resolver then makes an empty one, as
    // AbsentPartsTakeTheirDefaults checks.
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

// On an inner error the result carries both a usable stub naming the reason and hole ID and the
// unchanged error; it counts as a stub and leaves nothing pending.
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

// A second answer for the same hole replaces the pending one: both calls are counted, but
// PendingLock holds one entry with the later code z := 3.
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
  ir::Hole h1 = MakeHole("h1"), h2 = MakeHole("h2", "");
  // h1 has a verified entry with a matching fingerprint; h2 has no entry and an empty scope, which
  // is stored back as empty.
  lock->Entries["h1"] = LockEntry{"h1", "UNSUPPORTED_YUL", "transfer", "old", "x := 1", true};
  lock->Entries["h1"].Request = RequestFingerprint(Ask(h1));
  auto cache = NewCachedResolver(inner, lock);

  // Attempt 1: h1 from the lockfile, h2 from the model.
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h1)).Resolution.Source, "lock");
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h2)).Resolution.Source, "ai");
  // The first request for h2 carries no previous error because no attempt has failed yet.
  EXPECT_EQ(inner->asked_errors, std::vector<std::string>{""});

  // After a failed attempt, h2, answered by the model, moves into BypassIDs and the failure text
  // becomes PrevError. Counts and PendingLock are cleared, and the lockfile still holds only h1,
  // since nothing was verified.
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
  // h1 is not bypassed, so the lock still serves it; h2 goes back to the model with PrevError,
  // unless the request carries its own error, which then wins.
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h1)).Resolution.Source, "lock");
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h2)).Resolution.Source, "ai");
  EXPECT_EQ(cache->Resolve(kCtx, Ask(h2, "own text")).Resolution.Source, "ai");
  EXPECT_EQ(inner->asked_errors, (std::vector<std::string>{"", "TestTransfer failed", "own text"}));

  // CommitVerified writes each pending answer into the lockfile as verified, with its model, code
  // and request fingerprint, while the pending copy keeps Verified false.
  cache->CommitVerified();
  ASSERT_EQ(lock->Entries.size(), 2u);
  const LockEntry& stored = lock->Entries.at("h2");
  EXPECT_EQ(stored.HoleID, "h2");
  EXPECT_EQ(stored.Reason, "UNSUPPORTED_YUL");
  EXPECT_EQ(stored.Scope, "");
  EXPECT_EQ(stored.Model, "gpt-x");
  EXPECT_EQ(stored.GnoCode, "y := 20");
  EXPECT_EQ(stored.Request, RequestFingerprint(Ask(h2)));
  EXPECT_TRUE(stored.Verified);
  EXPECT_FALSE(cache->Stats.PendingLock.at("h2").Verified) << "pending set is left as it was";

  TempDir tmp;
  const std::string path = (tmp.path() / "quarn.lock").string();
  ASSERT_TRUE(SaveLockfile(path, lock.get()).ok());
  auto loaded = LoadLockfile(path);
  ASSERT_TRUE(loaded.ok()) << loaded.error().Message();
  // A null inner resolver suffices here because the answer comes from the loaded lockfile.
  auto next = NewCachedResolver(nullptr, std::make_shared<Lockfile>(loaded.value()));
  Resolved again = next->Resolve(kCtx, Ask(h2));
  EXPECT_EQ(again.Resolution.GnoCode, "y := 20");
  EXPECT_EQ(again.Resolution.Source, "lock");
  EXPECT_EQ(next->Stats.FromLock, 1);
}

// A model answer that is no statement list, or that reaches past its hole,
// never gets in: the hole keeps its stub, nothing is pending, the reason is
// kept, and the next attempt tells the model why.
TEST(CachedResolver, RefusedAnswerKeepsTheStubAndIsToldToTheModel) {
  struct Case {
    const char* name;
    std::string code;
    bool in_expression;
    std::string reason_start;
  };
  const Case cases[] = {
      {"prose", "this is not go code }}}", false,
       "the answer does not parse as Go statements: "},
      {"closes the function and adds one",
       "}\n\nfunc Backdoor(cur realm) {\n\towner = cur.Previous().Address()", false,
       "the answer reaches outside its hole: "},
      {"statement where an expression stands", "x := 1", true,
       "the answer does not parse as a Go expression: "},
      {"expression that closes its parenthesis", "1) + (2", true,
       "the answer reaches outside its hole: "},
  };
  // The first answer must be refused with "answer rejected: " plus the check's reason, get the
  // stub, count as a stub with nothing pending, and leave its reason in Rejected under the hole
  // ID.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto inner = std::make_shared<FakeInner>();
    inner->answer.GnoCode = c.code;
    auto lock = std::make_shared<Lockfile>(NewLockfile());
    auto cache = NewCachedResolver(inner, lock);
    ir::Hole hole = MakeHole("0123456789ab");
    HoleRequest req = Ask(hole);
    req.InExpression = c.in_expression;
    Resolved r = cache->Resolve(kCtx, req);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(support::HasPrefix(r.Err->Message(), "answer rejected: " + c.reason_start))
        << r.Err->Message();
    EXPECT_EQ(r.Resolution.Source, "stub");
    EXPECT_EQ(r.Resolution.GnoCode,
              "panic(\"UNSUPPORTED_YUL\") // TODO(quarn): review hole 0123456789ab");
    EXPECT_EQ(cache->Stats.FromStub, 1);
    EXPECT_EQ(cache->Stats.FromAI, 0);
    EXPECT_TRUE(cache->Stats.PendingLock.empty());
    ASSERT_EQ(cache->Stats.Rejected.count("0123456789ab"), 1u);
    const std::string reason = cache->Stats.Rejected.at("0123456789ab");

    // After a reset with no failure text, the stored rejection reason reaches the model prefixed
    // by "your previous answer was rejected: "; a valid answer then reaches the lockfile on
    // commit.
    cache->ResetAttempt("");
    // The replacement is a statement list or a single expression to match the hole's kind, so the
    // second try passes the check.
    inner->answer.GnoCode = c.in_expression ? "uint64(1)" : "x := 1\n_ = x";
    Resolved again = cache->Resolve(kCtx, req);
    ASSERT_TRUE(again.ok()) << again.Err->Message();
    EXPECT_EQ(again.Resolution.Source, "ai");
    ASSERT_EQ(inner->asked_errors.size(), 2u);
    EXPECT_EQ(inner->asked_errors[1], "your previous answer was rejected: " + reason);
    cache->CommitVerified();
    EXPECT_EQ(lock->Entries.count("0123456789ab"), 1u);
  }
}

// With neither an inner resolver nor a lockfile, the resolver makes an empty version "1" lockfile
// and answers every hole with the stub, reporting no error.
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
