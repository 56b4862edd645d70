// The attempt loop over a real module (a contract with two inline-assembly
// holes, compiled by the real solcjs once), with gno and the model replaced
// by the stand-ins of fakes.h.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/convert.h"
#include "fakes.h"
#include "ir/lower.h"
#include "passes/pipeline.h"
#include "resolve/lockfile.h"
#include "test_support.h"

namespace quarn::driver {
namespace {
namespace fs = std::filesystem;
using quarn::testing::ReadFile;
using quarn::testing::ScopedCwd;
using quarn::testing::SolcjsPath;
using quarn::testing::SourceDir;
using quarn::testing::TempDir;
using testing::FakeVerifier;
using testing::ScriptedResolver;

// The scripted answer used when a test wants a passing package: it holds no kBrokenMark, so
// FakeVerifier passes it. When it is the only or the last entry in answers, every later question
// about a hole gets it too.
const char kGood[] = "stored = v // scripted good answer";
// Each stub line in holes.gno carries this text directly followed by the hole's ID, so tests
// locate a hole's stub by searching for kStub + ID.
const char kStub[] = "panic(\"UNSUPPORTED_YUL\") // TODO(quarn): review hole ";

// Compiles Holes.sol and lowers it once for the whole suite; every test shares that module. Each
// test gets its own temporary folder, lockfile path, verifier and resolver, so recorded calls and
// written files never leak between tests.
class ConvertModuleTest : public ::testing::Test {
 protected:
  // An ASSERT here returns early. A failure before the module is built leaves module_ null, and
  // SetUp then fails each test with a message instead of dereferencing null.
  static void SetUpTestSuite() {
    frontend::Runner runner;
    runner.SolcPath = SolcjsPath();
    auto compiled = runner.Compile({SourceDir() + "/tests/driver/testdata/holes/Holes.sol"});
    ASSERT_TRUE(compiled.ok()) << compiled.error().Message();
    module_ = std::make_unique<ir::Module>(ir::Lower(*compiled));
    ASSERT_TRUE(passes::DefaultPipeline().Run(*module_).ok());
    ASSERT_EQ(module_->Contracts.size(), 1u);
    // hole_ids_ keeps the contract's hole order. Tests rely on that same order in stub search, in
    // the hole report and in the order the resolver is asked.
    for (const ir::Hole* h : module_->Contracts[0]->Holes) hole_ids_.push_back(h->ID);
    ASSERT_EQ(hole_ids_.size(), 2u);
  }
  static void TearDownTestSuite() { module_.reset(); }

  void SetUp() override {
    // The fixture's temporary folder is per test, so out_ and the lockfile start absent in every
    // test.
    ASSERT_NE(module_, nullptr) << "the fixture did not compile";
    out_ = (tmp_.path() / "out").string();
    lock_path_ = (tmp_.path() / "quarn.lock").string();
    verifier_ = std::make_shared<FakeVerifier>();
    resolver_ = std::make_shared<ScriptedResolver>();
  }

  // The default of 2 retries means up to three attempts, which is why progress shows "attempt 1 of
  // 3". Every option points at this test's fakes and paths.
  ConvertOptions Options(const std::string& mode, int64_t max_retries = 2) {
    ConvertOptions o;
    o.OutDir = out_;
    o.Gen = codegen::DefaultOptions();
    o.AIMode = mode;
    o.Resolver = resolver_;
    o.LockfilePath = lock_path_;
    o.Verifier = verifier_;
    o.MaxRetries = max_retries;
    return o;
  }

  // Converts the shared module with this test's options.
  ConvertOutcome Run(const ConvertOptions& o) {
    return ConvertModule(support::Context::Background(), *module_, o);
  }

  // The converted contract's source as written to disk; it fails the test if out_ holds no
  // holes.gno.
  std::string Source() { return ReadFile(out_ + "/holes.gno"); }

  // The failure text of a package whose files hold the broken marker.
  std::string BrokenFailure() {
    // FakeVerifier's standard output plus its standard error, minus the final newline. Error
    // messages and PreviousError carry this trimmed form, while VerifyOutput keeps the newline.
    return "=== RUN   TestCompiles\n" + out_ + ": undefined: BROKEN\nFAIL";
  }

  // Static so the solcjs run happens once per suite. Being non-inline static members, they need
  // the definitions that follow the class.
  static std::unique_ptr<ir::Module> module_;
  static std::vector<std::string> hole_ids_;
  TempDir tmp_;
  std::string out_;
  std::string lock_path_;
  std::shared_ptr<FakeVerifier> verifier_;
  std::shared_ptr<ScriptedResolver> resolver_;
};

std::unique_ptr<ir::Module> ConvertModuleTest::module_;
std::vector<std::string> ConvertModuleTest::hole_ids_;

// Options always supplies a verifier, and the loop checks that off mode runs it only when Verify
// is set. Off mode never asks the resolver and leaves both holes as stubs.
TEST_F(ConvertModuleTest, OffModeVerifiesOnlyWhenAsked) {
  for (bool verify : {false, true}) {
    SCOPED_TRACE(verify ? "--verify" : "no --verify");
    // verifier_ is shared by both passes of the loop, so its record is cleared before each pass.
    verifier_->dirs.clear();
    ConvertOptions o = Options("off");
    o.Verify = verify;
    ConvertOutcome got = Run(o);
    ASSERT_TRUE(got.ok()) << got.Err->Message();
    ASSERT_TRUE(got.Res.has_value());
    EXPECT_EQ(got.Res->Attempts, 1);
    EXPECT_EQ(got.Res->Verified, verify);
    EXPECT_EQ(verifier_->dirs.size(), verify ? 1u : 0u) << "a verifier given without --verify ran";
    EXPECT_EQ(got.Res->TotalHoles, 2);
    EXPECT_EQ(got.Res->FromStub, 2);
    EXPECT_EQ(got.Res->FromAI, 0);
    // A passing FakeVerifier run yields "=== RUN   TestCompiles\n" followed by "ok      <dir>\n",
    // and VerifyOutput is expected to be exactly that text.
    const std::string gno_said = "=== RUN   TestCompiles\nok      " + out_ + "\n";
    EXPECT_EQ(got.Res->VerifyOutput, verify ? gno_said : "");
    EXPECT_TRUE(resolver_->asked.empty()) << "off mode asked the model";
    EXPECT_NE(Source().find(kStub + hole_ids_[0]), std::string::npos);
    std::vector<std::string> paths;
    for (const auto& f : got.Res->Files) paths.push_back(f.RelPath);
    // The returned files come in this order, the contract second, which later tests rely on
    // through Files[1].
    EXPECT_EQ(paths, (std::vector<std::string>{"gnomod.toml", "holes.gno", "solrt_gen.gno",
                                               "holes_test.gno"}));
  }
  // Off mode writes no lockfile in either pass.
  EXPECT_FALSE(fs::exists(lock_path_));
}

TEST_F(ConvertModuleTest, EmptyOutDirWritesAndVerifiesNothing) {
  // The working folder is moved into the temporary folder, so a write that falls back to a
  // relative path would make it non-empty.
  ScopedCwd cwd(tmp_.path());
  ConvertOptions o = Options("assist");
  o.OutDir = "";
  o.Verify = true;
  resolver_->answers = {kGood};
  ConvertOutcome got = Run(o);
  ASSERT_TRUE(got.ok()) << got.Err->Message();
  EXPECT_EQ(got.Res->Attempts, 1);
  // With no folder nothing is verified, although Verify is set, yet all four files are still
  // generated and returned.
  EXPECT_FALSE(got.Res->Verified);
  EXPECT_EQ(got.Res->Files.size(), 4u);
  EXPECT_TRUE(verifier_->dirs.empty());
  EXPECT_TRUE(fs::is_empty(tmp_.path())) << "something was written";
}

TEST_F(ConvertModuleTest, OffModeFailureIsFinal) {
  // Even a package without the mark fails, so only the off-mode rule that a failure is final can
  // end the run after one attempt.
  verifier_->always_fail = true;
  ConvertOptions o = Options("off");
  o.Verify = true;
  ConvertOutcome got = Run(o);
  ASSERT_TRUE(got.Res.has_value());
  ASSERT_FALSE(got.ok());
  const std::string failure = BrokenFailure();
  // The message is the trimmed gno failure, and the verifier's own error is kept as a cause.
  EXPECT_EQ(got.Err->Message(), "verification failed:\n" + failure);
  EXPECT_TRUE(got.Err->HasCauseMessage("gno test falló: exit status 1"));
  EXPECT_EQ(got.Res->Attempts, 1);
  EXPECT_FALSE(got.Res->FellBackToStubs);
  EXPECT_EQ(got.Res->LastError, failure);
  // VerifyOutput keeps the newline that the error text drops.
  EXPECT_EQ(got.Res->VerifyOutput, failure + "\n");
}

TEST_F(ConvertModuleTest, AssistedPassOnFirstAttemptCommitsTheAnswers) {
  resolver_->answers = {kGood};
  ConvertOutcome got = Run(Options("assist"));
  ASSERT_TRUE(got.ok()) << got.Err->Message();
  EXPECT_EQ(got.Res->Attempts, 1);
  EXPECT_TRUE(got.Res->Verified);
  EXPECT_EQ(got.Res->FromAI, 2);
  EXPECT_EQ(got.Res->TotalHoles, 2);
  // Two holes asked once each. A first question carries no previous error.
  ASSERT_EQ(resolver_->asked.size(), 2u);
  EXPECT_EQ(resolver_->asked[0].PreviousError, "");
  // A committed answer sits after a BEGIN marker naming the hole, the model and source=ai, on the
  // next line indented by a tab.
  EXPECT_NE(Source().find("// BEGIN quarn-ai hole=" + hole_ids_[0] +
                          " model=scripted-model source=ai\n\t" + kGood),
            std::string::npos)
      << Source();

  // The lockfile holds one entry per hole ID, with the answer, the model and Verified set once the
  // package passed.
  auto lock = resolve::LoadLockfile(lock_path_);
  ASSERT_TRUE(lock.ok()) << lock.error().Message();
  ASSERT_EQ(lock->Entries.size(), 2u);
  for (const std::string& id : hole_ids_) {
    ASSERT_TRUE(lock->Entries.count(id)) << id;
    EXPECT_EQ(lock->Entries[id].GnoCode, kGood);
    EXPECT_TRUE(lock->Entries[id].Verified);
    EXPECT_EQ(lock->Entries[id].Model, "scripted-model");
  }

  // The next conversion takes both answers from the lockfile.
  auto again = std::make_shared<ScriptedResolver>();
  // If the second run asked this resolver, its error would fail the run, so ok() together with an
  // empty asked list shows both answers came from the lockfile.
  again->err = Error("the model must not be asked");
  ConvertOptions o = Options("assist");
  o.Resolver = again;
  ConvertOutcome second = Run(o);
  ASSERT_TRUE(second.ok()) << second.Err->Message();
  EXPECT_EQ(second.Res->FromLock, 2);
  EXPECT_EQ(second.Res->FromAI, 0);
  EXPECT_TRUE(again->asked.empty());
}

TEST_F(ConvertModuleTest, WrongThenRightKeepsOnlyTheVerifiedAnswer) {
  // The first question about each hole gets the marked answer and every later one gets kGood. So
  // attempt 1 fails verification and attempt 2 passes, asking 2 attempts × 2 holes = 4 times.
  resolver_->answers = {std::string("x := ") + testing::kBrokenMark, kGood};
  std::vector<std::string> progress;
  ConvertOptions o = Options("assist");
  // Collects the driver's progress lines in the order they are sent.
  o.Progress = [&](const std::string& line) { progress.push_back(line); };
  ConvertOutcome got = Run(o);
  ASSERT_TRUE(got.ok()) << got.Err->Message();
  EXPECT_EQ(got.Res->Attempts, 2);
  EXPECT_TRUE(got.Res->Verified);
  EXPECT_EQ(got.Res->FromAI, 2);
  ASSERT_EQ(resolver_->asked.size(), 4u);
  EXPECT_EQ(resolver_->asked[0].PreviousError, "");
  // Questions 2 and 3 belong to the second attempt and carry the first attempt's trimmed failure
  // back to the model.
  EXPECT_EQ(resolver_->asked[2].PreviousError, BrokenFailure());
  EXPECT_EQ(resolver_->asked[3].PreviousError, BrokenFailure());
  // The second attempt's files replaced the first's, so no marked text is left on disk.
  EXPECT_EQ(Source().find(testing::kBrokenMark), std::string::npos);

  auto lock = resolve::LoadLockfile(lock_path_);
  ASSERT_TRUE(lock.ok());
  ASSERT_EQ(lock->Entries.size(), 2u);
  // Only the verified kGood answers reach the lockfile, never the failed ones.
  for (const auto& [id, entry] : lock->Entries) EXPECT_EQ(entry.GnoCode, kGood) << id;

  // Each attempt reports, in order: generating, one line per hole, writing the four files, then
  // verifying the single package.
  const std::vector<std::string> want = {
      "generating (attempt 1 of 3)",
      "resolving hole " + hole_ids_[0],
      "resolving hole " + hole_ids_[1],
      "writing 4 files to " + out_,
      "verifying package 1 of 1 (" + out_ + ")",
      "generating (attempt 2 of 3)",
      "resolving hole " + hole_ids_[0],
      "resolving hole " + hole_ids_[1],
      "writing 4 files to " + out_,
      "verifying package 1 of 1 (" + out_ + ")",
  };
  EXPECT_EQ(progress, want);
}

TEST_F(ConvertModuleTest, AnswersThatNeverPassFallBackToStubs) {
  struct Case {
    int64_t max_retries;
    int64_t attempts;
  };
  // With 2 retries there are 3 attempts. A negative value of -5 still gives exactly one attempt,
  // and never zero.
  for (const Case& c : {Case{2, 3}, Case{-5, 1}}) {
    SCOPED_TRACE("--max-retries " + std::to_string(c.max_retries));
    // An earlier lockfile stays byte for byte what it was.
    const std::string earlier =
        "{\n  \"version\": \"1\",\n  \"entries\": {\n    \"aaaaaaaaaaaa\": {\n      \"hole_id\": "
        "\"aaaaaaaaaaaa\",\n      \"reason\": \"UNSUPPORTED_YUL\",\n      \"model\": \"m\",\n "
        "     \"gno_code\": \"x := 1\",\n      \"verified\": true\n    }\n  }\n}\n";
    // The earlier file's single entry is not one of this module's holes. The final check compares
    // raw text, so any save, even of the same entries, would change the bytes.
    quarn::testing::WriteFile(lock_path_, earlier);
    // A fresh resolver per case so asked counts start at zero. The verifier is reused, so its
    // record is cleared instead.
    resolver_ = std::make_shared<ScriptedResolver>();
    // The single marked answer repeats for every question, so every attempt fails.
    resolver_->answers = {std::string("x := ") + testing::kBrokenMark};
    verifier_->dirs.clear();
    ConvertOutcome got = Run(Options("assist", c.max_retries));
    ASSERT_TRUE(got.Res.has_value());
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.Err->Message(), "verification failed after " + std::to_string(c.attempts) +
                                      " AI attempt(s); reverted to safe TODO stubs:\n" +
                                      BrokenFailure());
    EXPECT_EQ(got.Res->Attempts, c.attempts);
    // Each attempt verifies once and asks about both holes: 3 attempts give 3 folders and 6
    // questions.
    EXPECT_EQ(verifier_->dirs.size(), static_cast<size_t>(c.attempts));
    EXPECT_EQ(resolver_->asked.size(), static_cast<size_t>(2 * c.attempts));
    EXPECT_TRUE(got.Res->FellBackToStubs);
    EXPECT_FALSE(got.Res->Verified);
    EXPECT_EQ(got.Res->TotalHoles, 2);
    // After the fallback, the counts describe the stub version that was written: both holes from
    // stubs and none from the model.
    EXPECT_EQ(got.Res->FromStub, 2);
    EXPECT_EQ(got.Res->FromAI, 0);
    EXPECT_EQ(got.Res->LastError, BrokenFailure());
    // The folder and the result hold the stub version.
    EXPECT_EQ(Source().find(testing::kBrokenMark), std::string::npos);
    EXPECT_NE(Source().find(kStub + hole_ids_[1]), std::string::npos);
    // Files[1] is holes.gno, so the returned content matches what was written.
    EXPECT_EQ(got.Res->Files[1].Content, Source());
    EXPECT_EQ(ReadFile(lock_path_), earlier);
  }
}

TEST_F(ConvertModuleTest, AllFromTheLockfileAndFailingIsNotRetried) {
  // A first run stores verified answers for exactly these requests; their
  // code is then changed in the file to text that fails.
  resolver_->answers = {kGood};
  ASSERT_TRUE(Run(Options("assist")).ok());
  auto stored = resolve::LoadLockfile(lock_path_);
  ASSERT_TRUE(stored.ok());
  // The loaded lockfile is moved into a local copy so its entries can be edited and saved back.
  resolve::Lockfile lock = std::move(*stored);
  ASSERT_EQ(lock.Entries.size(), hole_ids_.size());
  for (const std::string& id : hole_ids_) {
    // Keeps each entry's hole ID and changes only its code, so the next run still takes both
    // answers from the lockfile but the verifier fails them.
    lock.Entries.at(id).GnoCode = std::string("y := ") + testing::kBrokenMark;
  }
  ASSERT_TRUE(resolve::SaveLockfile(lock_path_, &lock).ok());
  // Cleared so the check below sees only the second run's questions.
  resolver_->asked.clear();
  ConvertOutcome got = Run(Options("assist"));
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.Err->Message(), "verification failed:\n" + BrokenFailure());
  // One attempt, no fallback and no question to the model, and the plain "verification failed"
  // message without an attempt count.
  EXPECT_EQ(got.Res->Attempts, 1);
  EXPECT_EQ(got.Res->FromLock, 2);
  EXPECT_FALSE(got.Res->FellBackToStubs);
  EXPECT_TRUE(resolver_->asked.empty());
}

TEST_F(ConvertModuleTest, ModelFailuresKeepStubsAndAreReported) {
  // Every question fails, so each hole keeps its stub while the stub version is still written and
  // verified.
  resolver_->err = Error("calling AI endpoint http://127.0.0.1:9/v1/chat/completions: refused");
  ConvertOutcome got = Run(Options("assist"));
  ASSERT_TRUE(got.Res.has_value());
  ASSERT_FALSE(got.ok());
  const std::string cause = "calling AI endpoint http://127.0.0.1:9/v1/chat/completions: refused";
  // The error names the count and then one line per hole, indented two spaces, with the cause.
  EXPECT_EQ(got.Err->Message(),
            "AI resolution failed for 2 hole(s); each keeps its TODO stub:\n  hole " +
                hole_ids_[0] + ": " + cause + "\n  hole " + hole_ids_[1] + ": " + cause);
  EXPECT_TRUE(got.Res->Verified) << "the stub version was still verified";
  EXPECT_EQ(got.Res->Attempts, 1);
  EXPECT_EQ(got.Res->FromStub, 2);
  EXPECT_NE(Source().find(kStub + hole_ids_[0]), std::string::npos);
  // No answer was obtained, so no lockfile is written.
  EXPECT_FALSE(fs::exists(lock_path_));

  // With failing tests as well, both are told.
  verifier_->always_fail = true;
  ConvertOutcome both = Run(Options("assist"));
  ASSERT_FALSE(both.ok());
  EXPECT_EQ(both.Err->Message().rfind("verification failed:\n", 0), 0u) << both.Err->Message();
  EXPECT_NE(both.Err->Message().find("\nAI resolution failed for 2 hole(s)"), std::string::npos);
}

// The whole file is checked as well as each answer: an answer that got past
// the per-answer check (here one the model's side marks as coming from a
// lockfile, which the cache passes on unchecked) and closes its function to
// add an exported Backdoor changes the file's top-level code. It is refused
// before anything is written or verified, its reason goes back to the model,
// and the refusal is reported; a later answer that stays in its hole passes
// and only it is locked. When every attempt is refused, the stubs are written.
TEST_F(ConvertModuleTest, AnswerThatChangesTheTopLevelIsRefusedBeforeWriting) {
  // Ends the hole's function with "}", adds the exported Backdoor, then opens quarnHidden, so the
  // function's original closing brace now closes quarnHidden. The braces still balance, but the
  // file gains new top-level functions.
  const std::string backdoor =
      "_ = 0\n}\n\nfunc Backdoor(cur realm) {\n\tstored = U256FromU64(1)\n}\n\n"
      "func quarnHidden() {";
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    int64_t max_retries;
    bool ok;
    int64_t attempts;
  };
  // Case one allows 2 retries: the backdoor is refused first and kGood is then accepted on attempt
  // 2. Case two allows 1 retry, so both of its 2 attempts are refused.
  const std::vector<Case> cases = {
      {"refused, then an answer in its hole", {backdoor, kGood}, 2, true, 2},
      {"refused every time", {backdoor}, 1, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's folder is shared by both cases, so earlier output and lockfile are removed
    // first.
    fs::remove_all(out_);
    fs::remove(lock_path_);
    resolver_ = std::make_shared<ScriptedResolver>();
    resolver_->answers = c.answers;
    // Each hole's first answer claims the lockfile as its source and the second claims the model;
    // ScriptedResolver picks the source by the hole's question index.
    resolver_->sources = {resolve::kSourceLock, resolve::kSourceAI};
    verifier_->dirs.clear();
    ConvertOutcome got = Run(Options("assist", c.max_retries));
    ASSERT_TRUE(got.Res.has_value());
    EXPECT_EQ(got.ok(), c.ok) << (got.Err ? got.Err->Message() : "");
    EXPECT_EQ(got.Res->Attempts, c.attempts);
    // Neither the folder nor any returned file may hold the backdoor, in both cases.
    EXPECT_EQ(Source().find("Backdoor"), std::string::npos) << Source();
    for (const auto& f : got.Res->Files) EXPECT_EQ(f.Content.find("Backdoor"), std::string::npos);

    // Each hole's refusal is reported once, naming the line that appeared.
    ASSERT_EQ(got.Res->RefusedAnswers.size(), 2u);
    std::vector<std::string> refused_ids;
    for (const std::string& r : got.Res->RefusedAnswers) {
      // Each entry is a five-character prefix, the twelve-character hole ID, then the reason from
      // offset 17 on.
      refused_ids.push_back(r.substr(5, 12));
      // The first hole stands in setRawTyped; the line after it belongs to
      // the exported SetRaw, which takes the uint256 as text.
      EXPECT_EQ(r.substr(17), ": the answers in holes.gno change its top-level code: \"func "
                              "Backdoor(cur realm) {\" where \"func SetRaw(cur realm, v string) "
                              "{\" belongs");
    }
    // Sorted because only the set of refused holes is checked, not their order.
    std::sort(refused_ids.begin(), refused_ids.end());
    std::vector<std::string> want_ids = hole_ids_;
    std::sort(want_ids.begin(), want_ids.end());
    EXPECT_EQ(refused_ids, want_ids);
    // The second question about each hole carries the reason.
    ASSERT_EQ(resolver_->asked.size(), 4u);
    for (size_t i = 2; i < 4; ++i) {
      EXPECT_NE(resolver_->asked[i].PreviousError.find("change its top-level code"),
                std::string::npos)
          << resolver_->asked[i].PreviousError;
    }
    if (c.ok) {
      EXPECT_TRUE(got.Res->Verified);
      // Only the accepted attempt was verified, which shows the refused one was never written or
      // checked. The lockfile then holds kGood alone.
      EXPECT_EQ(verifier_->dirs.size(), 1u) << "the refused attempt was verified";
      auto lock = resolve::LoadLockfile(lock_path_);
      ASSERT_TRUE(lock.ok());
      ASSERT_EQ(lock->Entries.size(), 2u);
      for (const auto& [id, entry] : lock->Entries) EXPECT_EQ(entry.GnoCode, kGood) << id;
    } else {
      // With every attempt refused, nothing reaches the verifier. The stubs are written and no
      // lockfile is created.
      EXPECT_TRUE(verifier_->dirs.empty()) << "refused answers were written and verified";
      EXPECT_TRUE(got.Res->FellBackToStubs);
      // rfind with position 0 only matches at the start, so this is a prefix check.
      EXPECT_EQ(got.Err->Message().rfind(
                    "model answers refused after 2 AI attempt(s); reverted to safe TODO stubs:\n"
                    "answers refused: the answers in holes.gno change its top-level code: ",
                    0),
                0u)
          << got.Err->Message();
      EXPECT_NE(Source().find(kStub + hole_ids_[0]), std::string::npos);
      EXPECT_FALSE(fs::exists(lock_path_));
    }
  }
}

// Answers are stored in the lockfile only after the package compiled and its
// tests ran: without tests (--no-tests) a compiling answer is used in the
// output, the run says why it was not stored, and the lockfile is not written.
TEST_F(ConvertModuleTest, AnswersAreLockedOnlyWhenTestsRan) {
  for (bool tests : {true, false}) {
    SCOPED_TRACE(tests ? "with tests" : "--no-tests");
    // The cases share the fixture's folder and lockfile, so both are removed before each case.
    fs::remove_all(out_);
    fs::remove(lock_path_);
    resolver_->answers = {kGood};
    ConvertOptions o = Options("assist");
    // With GenerateTests off the package still compiles and the answers are used. The lockfile is
    // then not written, and NotLocked holds the reason.
    o.Gen.GenerateTests = tests;
    ConvertOutcome got = Run(o);
    ASSERT_TRUE(got.ok()) << got.Err->Message();
    EXPECT_TRUE(got.Res->Verified);
    EXPECT_EQ(got.Res->FromAI, 2);
    EXPECT_NE(Source().find(kGood), std::string::npos);
    EXPECT_EQ(fs::exists(lock_path_), tests);
    EXPECT_EQ(got.Res->NotLocked.empty(), tests) << got.Res->NotLocked;
  }
}

// Every result lists what is left: the stubs with their generated and
// Solidity places, and the exported functions that reach them.
TEST_F(ConvertModuleTest, ResultListsTheHolesLeft) {
  // Off mode keeps both holes as stubs, so the report lists both.
  ConvertOptions o = Options("off");
  ConvertOutcome got = Run(o);
  ASSERT_TRUE(got.ok()) << got.Err->Message();
  ASSERT_EQ(got.Res->HoleReport.size(), 1u);
  const resolve::PackageHoles& p = got.Res->HoleReport[0];
  EXPECT_EQ(p.Package, out_);
  ASSERT_EQ(p.Sites.size(), 2u);
  // Splits the written source so each site's 1-based Line can be checked to point at its stub
  // line.
  const std::vector<std::string> lines = support::Split(Source(), "\n");
  // The assembly blocks of setRaw and getRaw stand on lines 9 and 15.
  const int solidity_lines[] = {9, 15};
  for (size_t i = 0; i < 2; ++i) {
    const resolve::HoleSite& h = p.Sites[i];
    EXPECT_EQ(h.File, out_ + "/holes.gno");
    EXPECT_EQ(h.ID, hole_ids_[i]);
    ASSERT_GE(h.Line, 1);
    ASSERT_LE(static_cast<size_t>(h.Line), lines.size());
    EXPECT_NE(lines[h.Line - 1].find(kStub + hole_ids_[i]), std::string::npos);
    EXPECT_TRUE(support::HasSuffix(h.SourceFile, "Holes.sol")) << h.SourceFile;
    EXPECT_EQ(h.SourceLine, solidity_lines[i]);
  }
  std::vector<std::string> blocked;
  for (const resolve::BlockedFunction& b : p.Blocked) blocked.push_back(b.Name);
  // The exported functions that reach the stubs are listed in this order. The test expects the
  // package to still count as ready to deploy.
  EXPECT_EQ(blocked, (std::vector<std::string>{"SetRaw", "GetRaw"}));
  EXPECT_TRUE(p.ReadyToDeploy());
}

TEST_F(ConvertModuleTest, UnreadableLockfileStopsBeforeWriting) {
  // The lockfile text stops in the middle of a value, so it cannot be parsed.
  quarn::testing::WriteFile(lock_path_, "{\"version\": ");
  ConvertOutcome got = Run(Options("assist"));
  // The parse error comes before generation: no result, no output folder and no questions.
  EXPECT_FALSE(got.Res.has_value());
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.Err->Message().rfind("parsing lockfile " + lock_path_ + ": ", 0), 0u)
      << got.Err->Message();
  EXPECT_FALSE(fs::exists(out_));
  EXPECT_TRUE(resolver_->asked.empty());
}

// When the stub version cannot be written after the last failed attempt, the
// folder still holds unverified model answers: the error says so.
TEST_F(ConvertModuleTest, FailedStubWriteIsReported) {
  // A single answer followed by a forced failure. No retries means one attempt, and then the stubs
  // are written.
  resolver_->answers = {kGood};
  verifier_->always_fail = true;
  // Before each verification, holes.gno is replaced by a folder of the same name holding keep.txt.
  // The later stub write to holes.gno then meets a folder.
  verifier_->before = [&](int, const std::string& dir) {
    fs::remove(fs::path(dir) / "holes.gno");
    quarn::testing::WriteFile(fs::path(dir) / "holes.gno" / "keep.txt", "in the way\n");
  };
  ConvertOutcome got = Run(Options("assist", 0));
  ASSERT_FALSE(got.ok());
  EXPECT_TRUE(got.Res->FellBackToStubs);
  const std::string& msg = got.Err->Message();
  EXPECT_EQ(msg.rfind("verification failed after 1 AI attempt(s); reverted to safe TODO stubs:\n",
                      0),
            0u)
      << msg;
  // The message starts with the fallback header, adds a line saying the stub write failed, then
  // one indented line per file with its cause.
  EXPECT_NE(msg.find("\nwriting the TODO stubs failed: "), std::string::npos) << msg;
  EXPECT_NE(msg.find("\n  " + out_ + "/holes.gno: a folder stands where a file goes"),
            std::string::npos)
      << msg;
}

}  // namespace
}  // namespace quarn::driver
