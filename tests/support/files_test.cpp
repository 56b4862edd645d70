/*
 * Tests the support file helpers against real entries in a throwaway folder from testing::TempDir.
 * The helpers cover creating a file only where nothing stands, reading only a plain file,
 * classifying an entry without following links, and a staging folder that removes itself. Each
 * test first builds the entries with std::filesystem, then calls the helper and compares the exact
 * error text, which usually starts with the failing system call and the path. Checks after the
 * loops confirm that entries reached through links kept their content, so a helper that followed a
 * link would fail.
 */
#include "support/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "test_support.h"

namespace quarn::support {
namespace {

namespace fs = std::filesystem;

// Whatever stands at the path, a new file is never written there, and a
// link's target keeps its text.
TEST(WriteNewFile, NeverReplacesOrWritesThroughAnything) {
  testing::TempDir tmp;
  const std::string target = tmp.Write("target.txt", "the user's\n");
  // Each case names the entry, gives a way to build it at a given path, and gives the expected
  // reason text.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string error;  // the reason after "open <path>: "
  };
  // All four cases expect "file exists". A dangling link counts as something standing at the path,
  // so creation must not follow it and make its missing target.
  const Case cases[] = {
      {"a file", [](const fs::path& p) { testing::WriteFile(p, "old\n"); }, "file exists"},
      {"a link to a file", [&](const fs::path& p) { fs::create_symlink(target, p); },
       "file exists"},
      {"a dangling link",
       [&](const fs::path& p) { fs::create_symlink(tmp.path() / "missing.txt", p); },
       "file exists"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "file exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own path, named after the case, so an entry left by one case never
    // affects another.
    const fs::path p = tmp.path() / (std::string("at-") + c.name);
    c.make(p);
    // sync is true here, so the refusal is also checked on the flushing path; the fresh write
    // below leaves sync at its default.
    Status st = WriteNewFile(p.string(), "new\n", /*sync=*/true);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().Message(), "open " + p.string() + ": " + c.error);
  }
  // The linked target still holds its first text, so nothing was written through the link.
  EXPECT_EQ(testing::ReadFile(target), "the user's\n");
  // Nothing was created at the dangling link's target either.
  EXPECT_FALSE(fs::exists(tmp.path() / "missing.txt"));

  const std::string fresh = (tmp.path() / "fresh.txt").string();
  // With nothing at the path, the same call succeeds and writes the text.
  ASSERT_TRUE(WriteNewFile(fresh, "new\n").ok());
  EXPECT_EQ(testing::ReadFile(fresh), "new\n");
}

TEST(ReadRegularFile, ReadsOnlyARegularFile) {
  testing::TempDir tmp;
  const std::string file = tmp.Write("f.txt", "text\n");
  fs::create_symlink(file, tmp.path() / "link");
  fs::create_directory(tmp.path() / "dir");
  Result<std::string> got = ReadRegularFile(file);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(*got, "text\n");
  const std::string link = (tmp.path() / "link").string();
  Result<std::string> via_link = ReadRegularFile(link);
  ASSERT_FALSE(via_link.ok());
  // A link to a regular file is refused when it is opened, not read through. The reason is the
  // system's text for ELOOP, which open gives when told not to follow a final link.
  EXPECT_EQ(via_link.error().Message(), "open " + link + ": too many levels of symbolic links");
  const std::string dir = (tmp.path() / "dir").string();
  Result<std::string> of_dir = ReadRegularFile(dir);
  ASSERT_FALSE(of_dir.ok());
  // A folder is refused with a message that has no system call prefix, only the path and the
  // reason.
  EXPECT_EQ(of_dir.error().Message(), dir + " is not a regular file");
}

TEST(Lstat, TellsWhatStandsThereWithoutFollowing) {
  testing::TempDir tmp;
  const std::string file = tmp.Write("f.txt", "x");
  // The link points at a folder, yet Lstat must report Symlink, not Dir, because it does not
  // follow links.
  fs::create_symlink(tmp.path(), tmp.path() / "link");
  struct Case {
    std::string path;
    EntryKind kind;
  };
  const Case cases[] = {{file, EntryKind::File},
                        {tmp.str(), EntryKind::Dir},
                        {(tmp.path() / "link").string(), EntryKind::Symlink},
                        {(tmp.path() / "missing").string(), EntryKind::Missing},
                        {"/dev/null", EntryKind::Other}};
  for (const Case& c : cases) {
    Result<EntryKind> got = Lstat(c.path);
    ASSERT_TRUE(got.ok()) << c.path;
    EXPECT_EQ(*got, c.kind) << c.path;
  }
  // A file where a folder on the way should be is an error, not "missing".
  Result<EntryKind> under = Lstat(file + "/x");
  ASSERT_FALSE(under.ok());
  EXPECT_EQ(under.error().Message(), "lstat " + file + "/x: not a directory");
}

TEST(TempFolder, RemovesItselfButNothingALinkInsidePointsAt) {
  testing::TempDir outside;
  const std::string kept = outside.Write("keep/me.txt", "the user's\n");
  std::string path;
  {
    // The folder lives only in this block, so its destructor has already run when the checks below
    // execute.
    TempFolder t;
    ASSERT_TRUE(t.Create(outside.str(), ".stage-").ok());
    path = t.path();
    EXPECT_EQ(fs::path(path).parent_path(), outside.path());
    // rfind from position 0 works as a prefix test: it returns 0 only when the name begins with
    // ".stage-".
    EXPECT_EQ(fs::path(path).filename().string().rfind(".stage-", 0), 0u);
    testing::WriteFile(fs::path(path) / "a/b.txt", "x");
    // The link inside points to a folder outside. Removal has to delete the link itself and leave
    // keep/me.txt untouched.
    fs::create_directory_symlink(outside.path() / "keep", fs::path(path) / "link");
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(testing::ReadFile(kept), "the user's\n");

  TempFolder bad;
  Status st = bad.Create(outside.str() + "/missing", "x-");
  ASSERT_FALSE(st.ok());
  // The message names the template path, with its XXXXXX placeholder, under the missing parent.
  EXPECT_EQ(st.error().Message(),
            "mkdir " + outside.str() + "/missing/x-XXXXXX: no such file or directory");
}

}  // namespace
}  // namespace quarn::support
