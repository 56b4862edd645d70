/*
 * Tests loading, encoding and saving the JSON lockfile that maps hole IDs to stored answers.
 * Loading tolerates missing files, nulls, unknown keys and keys in any case, and reports a
 * malformed file with its path and the location of the bad value. Saving writes the full encoded
 * text to a temporary file beside the target, then renames it into place. It creates missing
 * folders, writes through symlinks, keeps an existing file's mode, and refuses to replace a file
 * that failed to load or is read-only. The fixture pins the umask so modes compare exactly.
 */
#include "resolve/lockfile.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/paths.h"
#include "test_support.h"

namespace quarn::resolve {
namespace {
namespace fs = std::filesystem;
using quarn::testing::ReadFile;
using quarn::testing::ScopedCwd;
using quarn::testing::TempDir;

// Three entries, out of order in neither key nor field: what quarn writes.
// The code holds characters the writer escapes (&&, <, >, a quote, a tab).
const char kThreeEntries[] = R"({
  "version": "1",
  "entries": {
    "0a1b2c3d4e5f": {
      "hole_id": "0a1b2c3d4e5f",
      "reason": "UNSUPPORTED_YUL",
      "scope": "transfer",
      "model": "gpt-4o",
      "gno_code": "if a \u003c b \u0026\u0026 c \u003e d {\n\tpanic(\"x\")\n}",
      "verified": true
    },
    "ctor_Base": {
      "hole_id": "ctor_Base",
      "reason": "UNRESOLVED_BASE_CONSTRUCTOR",
      "model": "m",
      "gno_code": "x := 1",
      "verified": true
    },
    "ffffffffffff": {
      "hole_id": "ffffffffffff",
      "reason": "LOW_LEVEL_CALL",
      "scope": "contract",
      "model": "gpt-4o",
      "gno_code": "",
      "verified": false
    }
  }
}
)";

// Files are created with mode 0644 and folders 0755 before the umask; the
// tests pin the umask so that the modes read back exactly.
class LockfileTest : public ::testing::Test {
 protected:
  // umask 022 turns the 0644 and 0755 creation modes into exactly those values; TearDown restores
  // the old mask so later tests are unaffected.
  void SetUp() override { old_mask_ = umask(022); }
  void TearDown() override { umask(old_mask_); }

  // Only the permission bits are kept, so a regular file written as 0644 compares equal to 0644u.
  static unsigned Mode(const fs::path& p) {
    struct stat sb;
    EXPECT_EQ(stat(p.c_str(), &sb), 0) << p;
    return sb.st_mode & 0777;
  }

  // Lists entry names so a test can prove no temporary file or leftover is beside the lockfile.
  static std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }

  // A one-entry lockfile whose encoding differs from kThreeEntries, so a replaced file is easy to
  // tell from the old one.
  static Lockfile OneEntry() {
    Lockfile lock = NewLockfile();
    lock.Entries["abc"] = LockEntry{"abc", "UNSUPPORTED_YUL", "", "m", "x := 1", true};
    return lock;
  }

 private:
  mode_t old_mask_ = 0;
};

TEST_F(LockfileTest, RoundTripIsByteForByte) {
  TempDir tmp;
  const std::string path = tmp.Write("quarn.lock", kThreeEntries);
  auto lock = LoadLockfile(path);
  ASSERT_TRUE(lock.ok()) << lock.error().Message();
  ASSERT_EQ(lock->Entries.size(), 3u);
  const LockEntry& first = lock->Entries.at("0a1b2c3d4e5f");
  EXPECT_EQ(first.GnoCode, "if a < b && c > d {\n\tpanic(\"x\")\n}");
  EXPECT_EQ(first.Scope, "transfer");
  EXPECT_TRUE(first.Verified);
  EXPECT_EQ(lock->Entries.at("ctor_Base").Scope, "");
  EXPECT_FALSE(lock->Entries.at("ffffffffffff").Verified);

  // Written elsewhere and over itself: the same bytes, mode 0644.
  const std::string copy = (tmp.path() / "copy.lock").string();
  ASSERT_TRUE(SaveLockfile(copy, &lock.value()).ok());
  EXPECT_EQ(ReadFile(copy), kThreeEntries);
  EXPECT_EQ(Mode(copy), 0644u);
  ASSERT_TRUE(SaveLockfile(path, &lock.value()).ok());
  EXPECT_EQ(ReadFile(path), kThreeEntries);
  // Only the two lockfiles remain, so the rename over quarn.lock left no temporary file behind.
  EXPECT_EQ(Names(tmp.path()), (std::set<std::string>{"copy.lock", "quarn.lock"}));
}

// Every row is still a lockfile: a missing, empty or null version, or a null document, becomes
// "1", and missing or null entries give an empty map. A null entry or field takes its zero value,
// unknown keys are skipped, keys match regardless of case, and a repeated key keeps its later
// value.
TEST_F(LockfileTest, LoadEdgeCases) {
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* version;
    size_t entries;
    const char* code;  // GnoCode of entry "a" when there is one
    bool verified;
  };
  const Case cases[] = {
      {"missing file", nullptr, "1", 0, "", false},
      {"empty object", "{}", "1", 0, "", false},
      {"empty version", R"({"version": "", "entries": {}})", "1", 0, "", false},
      {"null version and entries", R"({"version": null, "entries": null})", "1", 0, "", false},
      {"other version kept", R"({"version": "2"})", "2", 0, "", false},
      {"null document", "null", "1", 0, "", false},
      {"unknown keys ignored",
       R"j({"extra": [1, {"x": 2}], "entries": {"a": {"note": 5, "gno_code": "f()"}}})j", "1", 1,
       "f()", false},
      {"keys match in any case",
       R"j({"VERSION": "3", "Entries": {"a": {"Gno_Code": "g()", "VERIFIED": true}}})j", "3", 1,
       "g()", true},
      {"later duplicate key wins",
       R"j({"entries": {"a": {"gno_code": "old()", "gno_code": "new()"}}})j", "1", 1, "new()",
       false},
      {"null entry is an empty one", R"({"entries": {"a": null}})", "1", 1, "", false},
      {"null fields stay empty", R"({"entries": {"a": {"gno_code": null, "verified": null}}})", "1",
       1, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string path = (tmp.path() / "quarn.lock").string();
    if (c.text != nullptr) tmp.Write("quarn.lock", c.text);
    auto lock = LoadLockfile(path);
    ASSERT_TRUE(lock.ok()) << lock.error().Message();
    EXPECT_EQ(lock->Version, c.version);
    ASSERT_EQ(lock->Entries.size(), c.entries);
    if (c.entries > 0) {
      EXPECT_EQ(lock->Entries.at("a").GnoCode, c.code);
      EXPECT_EQ(lock->Entries.at("a").Verified, c.verified);
    }
    // A missing file loads as an empty lockfile without being created.
    if (c.text == nullptr) {
      EXPECT_FALSE(fs::exists(path)) << "loading created the file";
    }
  }
}

// A missing version is written back as "1"; an empty scope is left out, while reason, model and
// gno_code are written even when empty, and an empty lockfile writes its entries as {}.
TEST_F(LockfileTest, EmptyVersionIsWrittenBackAsOneAndEmptyScopeLeftOut) {
  TempDir tmp;
  const std::string path = tmp.Write(
      "quarn.lock", R"({"entries": {"k": {"hole_id": "k", "scope": "", "verified": true}}})");
  auto lock = LoadLockfile(path);
  ASSERT_TRUE(lock.ok()) << lock.error().Message();
  ASSERT_TRUE(SaveLockfile(path, &lock.value()).ok());
  EXPECT_EQ(ReadFile(path), R"({
  "version": "1",
  "entries": {
    "k": {
      "hole_id": "k",
      "reason": "",
      "model": "",
      "gno_code": "",
      "verified": true
    }
  }
}
)");
  Lockfile empty = NewLockfile();
  auto text = EncodeLockfile(empty);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "{\n  \"version\": \"1\",\n  \"entries\": {}\n}\n");
}

// A file that is not a lockfile is reported with its name, and a save does
// not replace it: whatever it held is still there afterwards.
TEST_F(LockfileTest, BadInputIsReportedAndNeverOverwritten) {
  // detail is searched for after the "parsing lockfile <path>: " prefix; type errors name the JSON
  // path of the bad value, such as entries["a1"].verified.
  struct Case {
    const char* name;
    std::string text;
    const char* detail;
  };
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"only blanks", " \n\t", "the file is empty"},
      {"cut inside a string", std::string(kThreeEntries).substr(0, 120), "missing closing quote"},
      {"cut between members", "{\n  \"version\": \"1\",\n", "unexpected end of input"},
      {"not JSON", "version = \"1\"\n", "syntax error"},
      {"text after the object", "{} {}", "expected end of input"},
      {"document is an array", "[]", "the document: expected an object, found an array"},
      {"version is a number", R"({"version": 1})", "version: expected a string, found a number"},
      {"entries is an array", R"({"entries": []})", "entries: expected an object, found an array"},
      {"entries is a string", R"({"entries": "none"})",
       "entries: expected an object, found a string"},
      {"entry is a number", R"({"entries": {"a1": 7}})",
       "entries[\"a1\"]: expected an object, found a number"},
      {"verified is a string", R"({"entries": {"a1": {"verified": "yes"}}})",
       "entries[\"a1\"].verified: expected a boolean, found a string"},
      {"gno_code is an object", R"({"entries": {"a1": {"gno_code": {}}}})",
       "entries[\"a1\"].gno_code: expected a string, found an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string path = tmp.Write("quarn.lock", c.text);
    auto lock = LoadLockfile(path);
    ASSERT_FALSE(lock.ok());
    const std::string prefix = "parsing lockfile " + path + ": ";
    EXPECT_EQ(lock.error().Message().rfind(prefix, 0), 0u) << lock.error().Message();
    EXPECT_NE(lock.error().Message().find(c.detail), std::string::npos) << lock.error().Message();

    // Saving over a file that fails to load is refused with "not overwriting <path>: " plus the
    // load error, and the file and folder stay exactly as they were.
    Lockfile fresh = OneEntry();
    Status saved = SaveLockfile(path, &fresh);
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().Message(), "not overwriting " + path + ": " + lock.error().Message());
    EXPECT_EQ(ReadFile(path), c.text);
    EXPECT_EQ(Names(tmp.path()), std::set<std::string>{"quarn.lock"});
  }
}

// A directory at the lockfile path fails as a read error, not a parse error, and the save refuses
// it with that same message instead of replacing the directory.
TEST_F(LockfileTest, UnreadablePathIsAReadErrorAndStaysAsItIs) {
  TempDir tmp;
  fs::create_directory(tmp.path() / "quarn.lock");
  const std::string path = (tmp.path() / "quarn.lock").string();
  auto lock = LoadLockfile(path);
  ASSERT_FALSE(lock.ok());
  EXPECT_EQ(lock.error().Message(),
            "reading lockfile " + path + ": read " + path + ": is a directory");
  Lockfile fresh = OneEntry();
  Status saved = SaveLockfile(path, &fresh);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().Message(), "not overwriting " + path + ": " + lock.error().Message());
  EXPECT_TRUE(fs::is_directory(path));
}

// Both missing folders are made with mode 0755 under the pinned umask, and the file with 0644.
TEST_F(LockfileTest, SaveCreatesMissingFolders) {
  TempDir tmp;
  const fs::path path = tmp.path() / "a" / "b" / "quarn.lock";
  Lockfile lock = OneEntry();
  ASSERT_TRUE(SaveLockfile(path.string(), &lock).ok());
  EXPECT_EQ(Mode(tmp.path() / "a"), 0755u);
  EXPECT_EQ(Mode(tmp.path() / "a" / "b"), 0755u);
  EXPECT_EQ(Mode(path), 0644u);
  auto back = LoadLockfile(path.string());
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->Entries.at("abc").GnoCode, "x := 1");
}

// A bare name saves in the working folder; saving a null lockfile succeeds without creating a
// file, so other.lock never appears.
TEST_F(LockfileTest, SaveToBareNameWritesInTheWorkingFolderOnly) {
  TempDir tmp;
  ScopedCwd cwd(tmp.path());
  Lockfile lock = OneEntry();
  ASSERT_TRUE(SaveLockfile("quarn.lock", &lock).ok());
  EXPECT_EQ(Names(tmp.path()), std::set<std::string>{"quarn.lock"});
  ASSERT_TRUE(SaveLockfile("quarn.lock", nullptr).ok());
  ASSERT_TRUE(SaveLockfile("other.lock", nullptr).ok());
  EXPECT_EQ(Names(tmp.path()), std::set<std::string>{"quarn.lock"});
}

// When a path component is a regular file, the error names the folder being made and the
// underlying mkdir failure, and the file keeps its text.
TEST_F(LockfileTest, SaveUnderAFileFailsNamingTheFolder) {
  TempDir tmp;
  const std::string file = tmp.Write("plain", "not a folder");
  Lockfile lock = OneEntry();
  Status saved = SaveLockfile(file + "/sub/quarn.lock", &lock);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error().Message(),
            "mkdir lockfile dir " + file + "/sub: mkdir " + file + ": not a directory");
  EXPECT_EQ(ReadFile(file), "not a folder");
}

// The new text goes to a complete temporary file beside the lockfile first;
// when putting it in place fails, the old lockfile is untouched and the
// temporary file is gone.
TEST_F(LockfileTest, FailedRenameLeavesTheOldFileWhole) {
  TempDir tmp;
  const std::string path = tmp.Write("quarn.lock", kThreeEntries);
  Lockfile lock = OneEntry();
  auto expected = EncodeLockfile(lock);
  ASSERT_TRUE(expected.ok());

  std::string from_seen;
  // The hook sees the temporary file just before it would be moved: it must sit in the lockfile's
  // folder and already hold the whole encoded text with mode 0644. Returning -1 with errno EIO
  // makes the save fail.
  RenameFunc failing = [&](const char* from, const char* to) {
    from_seen = from;
    EXPECT_EQ(std::string(to), path);
    EXPECT_EQ(support::DirPath(from), support::DirPath(path));
    EXPECT_EQ(ReadFile(from), expected.value()) << "renamed before the text was complete";
    EXPECT_EQ(Mode(from), 0644u);
    errno = EIO;
    return -1;
  };
  Status saved = SaveLockfile(path, &lock, failing);
  ASSERT_FALSE(saved.ok());
  ASSERT_FALSE(from_seen.empty());
  // The error names both paths and the errno text; the temporary file is removed, leaving only the
  // untouched lockfile.
  EXPECT_EQ(saved.error().Message(), "rename " + from_seen + " " + path + ": input/output error");
  EXPECT_EQ(ReadFile(path), kThreeEntries);
  EXPECT_EQ(Names(tmp.path()), std::set<std::string>{"quarn.lock"});

  // The same save with a working rename replaces the file.
  ASSERT_TRUE(SaveLockfile(path, &lock).ok());
  EXPECT_EQ(ReadFile(path), expected.value());
}

// Saving through a relative symlink writes the file it points to and leaves the link in place,
// with no stray file beside the target.
TEST_F(LockfileTest, SaveThroughASymlinkKeepsTheLink) {
  TempDir tmp;
  const std::string real = tmp.Write("store/quarn.lock", kThreeEntries);
  const fs::path link = tmp.path() / "quarn.lock";
  fs::create_symlink("store/quarn.lock", link);
  Lockfile lock = OneEntry();
  ASSERT_TRUE(SaveLockfile(link.string(), &lock).ok());
  EXPECT_TRUE(fs::is_symlink(link));
  auto expected = EncodeLockfile(lock);
  ASSERT_TRUE(expected.ok());
  EXPECT_EQ(ReadFile(real), expected.value());
  EXPECT_EQ(Names(tmp.path() / "store"), std::set<std::string>{"quarn.lock"});
}

// A lockfile without write permission is the user's way of freezing it: the
// save is refused and the file keeps its text and mode. A writable lockfile
// is replaced and keeps the mode it had.
TEST_F(LockfileTest, ReadOnlyLockfileIsRefusedAndWritableOneKeepsItsMode) {
  struct Case {
    unsigned mode;
    bool refused;
  };
  // Modes without the owner write bit (0444, 0400, 0000) are refused; 0600 and 0664 are replaced
  // and keep their mode, and 0664 could not come from the umask of 022 alone.
  const Case cases[] = {{0444, true}, {0400, true}, {0000, true}, {0600, false}, {0664, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TempDir tmp;
    const std::string path = tmp.Write("quarn.lock", kThreeEntries);
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    Lockfile lock = OneEntry();
    Status saved = SaveLockfile(path, &lock);
    EXPECT_EQ(Mode(path), c.mode);
    EXPECT_EQ(Names(tmp.path()), std::set<std::string>{"quarn.lock"});
    if (c.refused) {
      ASSERT_FALSE(saved.ok());
      EXPECT_EQ(saved.error().Message(),
                "not overwriting " + path +
                    ": the lockfile is read-only (make it writable or pass another --lockfile)");
      // CheckLockfileWritable gives the same verdict as the save without writing anything.
      EXPECT_FALSE(CheckLockfileWritable(path).ok());
      // Mode 0000 would block the read-back, so the file is made readable first.
      chmod(path.c_str(), 0644);
      EXPECT_EQ(ReadFile(path), kThreeEntries);
    } else {
      ASSERT_TRUE(saved.ok()) << saved.error().Message();
      EXPECT_TRUE(CheckLockfileWritable(path).ok());
      auto expected = EncodeLockfile(lock);
      ASSERT_TRUE(expected.ok());
      EXPECT_EQ(ReadFile(path), expected.value());
    }
  }
  // No file yet is no refusal.
  TempDir tmp;
  // A path with no file yet passes the writability check.
  EXPECT_TRUE(CheckLockfileWritable((tmp.path() / "quarn.lock").string()).ok());
}

}  // namespace
}  // namespace quarn::resolve
