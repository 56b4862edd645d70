/*
 * Tests the project front end: gathering .sol inputs from files and folders, parsing and applying
 * import remappings, finding a project's remappings and library folders from foundry.toml and
 * remappings.txt, locating the compiler binary, and labelling sources by their place in the
 * project. Each test builds a throwaway tree in a TempDir. Where inputs are relative, the test
 * first enters that tree with ScopedCwd, so the results depend only on the files written in that
 * test. Errors are checked by their full message text, including the wrapped cause where there is
 * one.
 */
#include "frontend/project.h"

#include <gtest/gtest.h>

#include "support/paths.h"
#include "test_support.h"

namespace quarn::frontend {
namespace {

using testing::ScopedCwd;
using testing::TempDir;

TEST(CollectSolidityFilesTest, WalksSortsAndDeduplicates) {
  TempDir tmp;
  tmp.Write("src/B.sol", "");
  tmp.Write("src/a/A.sol", "");
  tmp.Write("src/Token.SOL", "");
  tmp.Write("src/notes.txt", "");
  tmp.Write("src/out/Skipped.sol", "");
  tmp.Write("src/node_modules/x/Skipped.sol", "");
  tmp.Write("src/.git/Skipped.sol", "");
  tmp.Write("Extra.txt", "");
  ScopedCwd cwd(tmp.path());
  // Four of these arguments reach src/B.sol: the folder walk, the direct name, and a spelling with
  // "//" and "..". The result holds it once, so paths are normalised before duplicates are
  // removed. The list also comes back sorted, which puts "Extra.txt" ahead of "src/...".
  auto files = CollectSolidityFiles({"./src/", "src/B.sol", "Extra.txt", "src//a/../B.sol"});
  ASSERT_TRUE(files.ok()) << files.error().Message();
  EXPECT_EQ(*files, (std::vector<std::string>{"Extra.txt", "src/B.sol", "src/a/A.sol"}));
}

TEST(CollectSolidityFilesTest, Errors) {
  TempDir tmp;
  tmp.Write("out/A.sol", "");
  tmp.Write("p/node_modules/B.sol", "");
  ScopedCwd cwd(tmp.path());
  // A folder counts as empty when its only .sol files lie under a skipped folder name. This holds
  // for "out" given directly as the root and for node_modules one level below "p". Both cases give
  // the same no-files error rather than an empty list.
  for (const char* dir : {"out", "p"}) {
    auto r = CollectSolidityFiles({dir});
    ASSERT_FALSE(r.ok()) << dir;
    EXPECT_EQ(r.error().Message(), "no se encontraron archivos .sol en las rutas indicadas");
  }
  // A path that does not exist fails at stat. The outer message quotes the path and appends the
  // cause's text after a colon, and that inner error stays reachable through Cause().
  auto missing = CollectSolidityFiles({"nope.sol"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().Message(),
            "no se pudo leer \"nope.sol\": stat nope.sol: no such file or directory");
  ASSERT_NE(missing.error().Cause(), nullptr);
  EXPECT_EQ(missing.error().Cause()->Message(), "stat nope.sol: no such file or directory");
}

TEST(RemappingTest, ParseLines) {
  struct Case {
    std::string line;
    bool ok;
    std::string prefix, target;
  };
  // A context before ':' is dropped. Spaces around the prefix and the target are trimmed. A
  // relative target is joined under the root and loses its trailing slash, while an absolute one
  // is kept as written. Blank lines, '#' comments, an empty prefix or target, and a line without
  // '=' are rejected.
  const Case cases[] = {
      {"oz/=lib/oz/", true, "oz/", "/root/lib/oz"},
      {"ctx:oz/=lib/oz/", true, "oz/", "/root/lib/oz"},
      {"  @a/ = /abs/path/ ", true, "@a/", "/abs/path/"},
      {"", false, "", ""},
      {"# comment=x", false, "", ""},
      {"=x", false, "", ""},
      {"oz/=", false, "", ""},
      {"noequals", false, "", ""},
  };
  for (const Case& c : cases) {
    Remapping r;
    EXPECT_EQ(parseRemappingLine("/root", c.line, &r), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(r.Prefix, c.prefix) << c.line;
      EXPECT_EQ(r.Target, c.target) << c.line;
    }
  }
}

TEST(RemappingTest, FirstMatchWins) {
  std::vector<Remapping> rs = {{"a/", "/t1"}, {"a/b/", "/t2"}};
  std::string out;
  // Remappings are tried in list order, not by longest prefix. "a/" matches before the more
  // specific "a/b/", so the rest "b/C.sol" is appended to /t1.
  ASSERT_TRUE(applyRemappings("a/b/C.sol", rs, &out));
  EXPECT_EQ(out, "/t1/b/C.sol");
  EXPECT_FALSE(applyRemappings("x/C.sol", rs, &out));
}

// The search starts in proj/src/deep and still finds the settings in proj two levels up.
TEST(FoundryConfigTest, Discovery) {
  TempDir tmp;
  // foundry.toml without libs, a lib folder, a commented remappings array.
  tmp.Write("proj/foundry.toml",
            "[profile.default]\n# remappings = ['oz/=lib/oz/', \"@x/=vendor/x/\"]\n");
  tmp.Write("proj/lib/.keep", "");
  tmp.Write("proj/remappings.txt", "first/=lib/first/\n\n# skipped\n");
  tmp.Write("proj/src/deep/A.sol", "");
  FoundryConfig cfg = DiscoverFoundryConfig(tmp.str() + "/proj/src/deep");
  const std::string root = tmp.str() + "/proj";
  // Entries from remappings.txt come first, then those from foundry.toml. The blank and '#' lines
  // of remappings.txt add nothing, while the toml array is read although its line starts with '#'.
  // Both quote styles are accepted there, which makes three entries in all.
  ASSERT_EQ(cfg.remappings.size(), 3u);
  EXPECT_EQ(cfg.remappings[0].Prefix, "first/");
  EXPECT_EQ(cfg.remappings[1].Prefix, "oz/");
  EXPECT_EQ(cfg.remappings[1].Target, root + "/lib/oz");
  EXPECT_EQ(cfg.remappings[2].Target, root + "/vendor/x");
  // With no libs key, the existing lib folder becomes the only library folder.
  EXPECT_EQ(cfg.libs, (std::vector<std::string>{root + "/lib"}));

  // libs entries are joined below the root, even absolute ones; lib is added again.
  tmp.Write("p2/foundry.toml", "libs = [\"deps\", '/abs']\n");
  tmp.Write("p2/lib/.keep", "");
  // The listed libs keep their order, and lib is appended last.
  FoundryConfig cfg2 = DiscoverFoundryConfig(tmp.str() + "/p2");
  EXPECT_EQ(cfg2.libs, (std::vector<std::string>{tmp.str() + "/p2/deps", tmp.str() + "/p2/abs",
                                                 tmp.str() + "/p2/lib"}));

  // Only remappings.txt: no library folder even when lib exists.
  tmp.Write("p3/remappings.txt", "a/=b/\n");
  tmp.Write("p3/lib/.keep", "");
  // A root marked only by remappings.txt still yields its remappings, but lib is not added to
  // libs.
  FoundryConfig cfg3 = DiscoverFoundryConfig(tmp.str() + "/p3");
  EXPECT_EQ(cfg3.remappings.size(), 1u);
  EXPECT_TRUE(cfg3.libs.empty());

  // Climbing from p3/lib, the first folder holding a marker is p3, where remappings.txt lies.
  EXPECT_EQ(findProjectRoot(tmp.str() + "/p3/lib"), tmp.str() + "/p3");
}

TEST(ResolveBinaryTest, ExplicitSearchTreeAndMissing) {
  TempDir tmp;
  // An explicit path is returned as given, even though nothing exists there.
  EXPECT_EQ(*ResolveBinary("/does/not/exist/solc"), "/does/not/exist/solc");
  tmp.Write("bin/solcjs", "#!/bin/sh\n");
  ASSERT_EQ(chmod((tmp.str() + "/bin/solcjs").c_str(), 0755), 0);
  // The set-up's compiler inside a tree, found from a folder below the tree
  // (where the binary is built).
  tmp.Write("tree/tools/solc/node_modules/.bin/solcjs", "#!/bin/sh\n");
  ASSERT_EQ(chmod((tmp.str() + "/tree/tools/solc/node_modules/.bin/solcjs").c_str(), 0755), 0);
  tmp.Write("tree/build/sub/.keep", "");
  tmp.Write("empty/build/.keep", "");
  {
    // A compiler found on PATH, here solcjs alone, is taken before the copy inside the tree, even
    // when the search starts below that tree.
    testing::ScopedEnv path("PATH", (tmp.str() + "/bin").c_str());
    EXPECT_EQ(*ResolveBinary("", tmp.str() + "/tree/build/sub"), tmp.str() + "/bin/solcjs");
  }
  testing::ScopedEnv path("PATH", (tmp.str() + "/empty").c_str());
  // With PATH naming a folder that holds no compiler, the tree's copy is found from the start
  // folder or from any folder between it and the tree's root.
  for (const char* from : {"/tree/build/sub", "/tree/build", "/tree"}) {
    auto found = ResolveBinary("", tmp.str() + from);
    ASSERT_TRUE(found.ok()) << found.error().Message();
    EXPECT_EQ(*found, tmp.str() + "/tree/tools/solc/node_modules/.bin/solcjs") << from;
  }
  // A tree without it: the message says where else it looked and which flag
  // names a compiler.
  auto r = ResolveBinary("", tmp.str() + "/empty/build");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Message(),
            "no se encontró 'solc' ni 'solcjs' en el PATH (tampoco "
            "tools/solc/node_modules/.bin/solcjs en " +
                tmp.str() +
                "/empty/build ni en sus carpetas superiores, donde lo instala scripts/setup.sh); "
                "indique el compilador con --solc <ruta>");
  // A file of that name that cannot run is not taken.
  tmp.Write("noexec/tools/solc/node_modules/.bin/solcjs", "");
  EXPECT_FALSE(ResolveBinary("", tmp.str() + "/noexec").ok());
}

// Generated headers name a source by its place in the project, never by a
// path that shows the user's folders.
TEST(SourceLabelTest, RelativeToTheProjectRootElseTheFileName) {
  TempDir tmp;
  tmp.Write("proj/foundry.toml", "");
  tmp.Write("proj/src/tokens/Token.sol", "");
  tmp.Write("loose/dir/Plain.sol", "");
  tmp.Write("other/remappings.txt", "");
  tmp.Write("other/A.sol", "");
  ScopedCwd cwd(tmp.path());
  struct Case {
    std::string name;
    std::string want;
  };
  // Absolute, relative and ".." spellings of one file give the same label, relative to the folder
  // that holds foundry.toml. A file with no marker above it, like Plain.sol, falls back to its
  // bare file name. A name that is not on disk is returned unchanged.
  const Case cases[] = {
      {tmp.str() + "/proj/src/tokens/Token.sol", "src/tokens/Token.sol"},
      {"proj/src/tokens/Token.sol", "src/tokens/Token.sol"},
      {"proj/src/tokens/../tokens/Token.sol", "src/tokens/Token.sol"},
      {tmp.str() + "/loose/dir/Plain.sol", "Plain.sol"},
      {"loose/dir/Plain.sol", "Plain.sol"},
      {tmp.str() + "/other/A.sol", "A.sol"},
      // Not a file on disk: an import path as the compiler knows it.
      {"@openzeppelin/contracts/token/ERC20/ERC20.sol",
       "@openzeppelin/contracts/token/ERC20/ERC20.sol"},
  };
  for (const Case& c : cases) EXPECT_EQ(SourceLabel(c.name), c.want) << c.name;
  // A relative name is resolved against the current folder first. From proj/src,
  // "tokens/Token.sol" still labels as src/tokens/Token.sol.
  ScopedCwd inside(tmp.path() / "proj" / "src");
  EXPECT_EQ(SourceLabel("tokens/Token.sol"), "src/tokens/Token.sol");
}

}  // namespace
}  // namespace quarn::frontend
