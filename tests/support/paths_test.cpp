/*
 * Tests the lexical path helpers against Go's Unix filepath results, then two helpers that touch
 * the disk, MkdirAll and Walk, on a temporary tree. CleanPath, RelPath, JoinPath, DirPath,
 * BasePath and ExtPath work on strings alone. MkdirAll creates each missing folder on the way.
 * Walk hands every visited entry to a callback, whose return value can end the walk or skip a
 * folder.
 */
#include "support/paths.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace quarn::support {
namespace {

// Expected values are Go's filepath results on Unix.
TEST(PathsTest, CleanMatchesGo) {
  // Cleaning keeps a leading .. that a relative path cannot resolve, but drops it after the root,
  // so /../a becomes /a.
  const std::pair<std::string, std::string> cases[] = {
      {"", "."},           {".", "."},          {"a/./b", "a/b"},   {"a//b/", "a/b"},
      {"a/b/../c", "a/c"}, {"../../a", "../../a"}, {"/../a", "/a"},  {"a/../..", ".."},
      {"/", "/"},          {"//x//y/", "/x/y"}, {"./a/../../b/.", "../b"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(CleanPath(in), want) << in;
}

TEST(PathsTest, RelMatchesGo) {
  struct Case {
    std::string base, target, want, err;
  };
  // RelPath fails when one side is absolute and the other relative, or when the base climbs above
  // its start with .., because the text alone cannot give the way back.
  const Case cases[] = {
      {"a/b", "a/b/c/d", "c/d", ""},
      {"a/b/c", "a/x", "../../x", ""},
      {"/a", "b", "", "Rel: can't make b relative to /a"},
      {".", "x/y", "x/y", ""},
      {"a", "a", ".", ""},
      {"../a", "b", "", "Rel: can't make b relative to ../a"},
      {"/a/b", "/c", "../../c", ""},
  };
  for (const Case& c : cases) {
    auto r = RelPath(c.base, c.target);
    if (c.err.empty()) {
      ASSERT_TRUE(r.ok()) << c.base << " " << c.target;
      EXPECT_EQ(*r, c.want);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().Message(), c.err);
    }
  }
}

TEST(PathsTest, JoinDirBaseExt) {
  // JoinPath cleans its result, so a/../b becomes b, yet two empty parts give an empty string
  // rather than ".".
  EXPECT_EQ(JoinPath("a", "../b"), "b");
  EXPECT_EQ(JoinPath("", "x/"), "x");
  EXPECT_EQ(JoinPath("", ""), "");
  EXPECT_EQ(DirPath("a/b.sol"), "a");
  EXPECT_EQ(DirPath("b.sol"), ".");
  EXPECT_EQ(BasePath("x/out/"), "out");
  EXPECT_EQ(ExtPath("dir.v1/Token.SOL"), ".SOL");
  EXPECT_EQ(ExtPath("dir.v1/Makefile"), "");
}

// Nested folders are made, an existing folder is fine, and a file in the
// way is named in the error, whether it is the folder or one of its parents.
TEST(PathsTest, MkdirAllMakesParentsAndNamesWhatIsInTheWay) {
  testing::TempDir tmp;
  const std::string deep = tmp.str() + "/a/b/c";
  ASSERT_TRUE(MkdirAll(deep).ok());
  EXPECT_TRUE(DirExists(deep));
  // Calling again on an existing folder, with or without a trailing slash, is not an error.
  EXPECT_TRUE(MkdirAll(deep).ok());
  EXPECT_TRUE(MkdirAll(tmp.str() + "/a/").ok());

  const std::string file = tmp.Write("f", "x");
  Status onto = MkdirAll(file);
  ASSERT_FALSE(onto.ok());
  EXPECT_EQ(onto.error().Message(), "mkdir " + file + ": not a directory");
  Status below = MkdirAll(file + "/sub/dir");
  ASSERT_FALSE(below.ok());
  // For the deeper path the error still names the file itself, the first part that is not a
  // folder.
  EXPECT_EQ(below.error().Message(), "mkdir " + file + ": not a directory");
}

TEST(PathsTest, WalkIsLexicalAndSkipsDirectories) {
  testing::TempDir tmp;
  tmp.Write("b/z.txt", "");
  tmp.Write("a/y.txt", "");
  tmp.Write("a/skip/x.txt", "");
  tmp.Write("c.txt", "");
  std::vector<std::string> seen;
  Status st =
      Walk(tmp.str(), [&](const std::string& p, const WalkEntry& e, const Error* err) -> Status {
        // An error reported for a visited path ends the walk, because the callback returns it.
        if (err) return *err;
        auto rel = RelPath(tmp.str(), p);
        seen.push_back(*rel + (e.is_dir ? "/" : ""));
        // Returning SkipDir on the skip folder's own visit keeps x.txt out of the list, while its
        // sibling y.txt still comes after it.
        if (e.is_dir && BasePath(p) == "skip") return SkipDir();
        return Ok();
      });
  ASSERT_TRUE(st.ok());
  // The root shows as ./ because the root relative to itself is ".". Entries come in lexical
  // order, not in the order they were written.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"./", "a/", "a/skip/", "a/y.txt", "b/", "b/z.txt", "c.txt"}));
}

}  // namespace
}  // namespace quarn::support
