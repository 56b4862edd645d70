/*
 * Tests the workspace helpers that need no working gno: how ReadModulePath parses gnomod.toml, and
 * which errors RunGnoTestOffline returns when its set-up fails. Inputs are written into TempDir
 * folders.
 */
#include "verify/workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace quarn::verify {
namespace {
namespace fs = std::filesystem;
using quarn::testing::ScopedEnv;
using quarn::testing::TempDir;

TEST(ReadModulePath, TakesTheTopLevelModuleKey) {
  struct Case {
    const char* name;
    const char* gnomod;
    const char* want;  // the module, or a piece of the error
    bool ok;
  };
  // A line matches only with the exact key module, outside any table, and a quoted, non-empty
  // value followed by nothing but an optional comment; single and double quotes both work. Errors
  // carry the 1-based line number, so in the empty case the module line is the second and the
  // message says gnomod.toml:2.
  const Case cases[] = {
      {"plain", "module = \"gno.land/r/a/b\"\ngno = \"0.9\"\n", "gno.land/r/a/b", true},
      {"comments, spacing and literal quotes",
       "# generated\n\n  module='gno.land/p/a/v0'   # the path\ngno = \"0.9\"\n", "gno.land/p/a/v0",
       true},
      {"a longer key is not the module key", "modules = \"x\"\nmodule = \"gno.land/r/m\"\n",
       "gno.land/r/m", true},
      {"missing", "gno = \"0.9\"\n", "gnomod.toml: no module line", false},
      {"only inside a table", "gno = \"0.9\"\n[addpkg]\nmodule = \"gno.land/r/x\"\n",
       "gnomod.toml: no module line", false},
      {"unquoted", "module = gno.land/r/x\n", "gnomod.toml:1: unreadable module line", false},
      {"empty", "gno = \"0.9\"\nmodule = \"\"\n", "gnomod.toml:2: unreadable module line", false},
      {"unclosed", "module = \"gno.land/r/x\n", "gnomod.toml:1: unreadable module line", false},
      {"trailing text", "module = \"gno.land/r/x\" extra\n", "unreadable module line", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("gnomod.toml", c.gnomod);
    auto got = ReadModulePath(dir.str());
    // The test stops at the first case whose success differs and prints the value or error that
    // came back.
    ASSERT_EQ(got.ok(), c.ok) << c.name << ": " << (got.ok() ? got.value() : got.error().Message());
    if (c.ok) {
      EXPECT_EQ(got.value(), c.want) << c.name;
    } else {
      // Failure cases match only a fragment of the message, which lets the trailing-text case
      // leave out the file and line prefix.
      EXPECT_NE(got.error().Message().find(c.want), std::string::npos)
          << c.name << ": " << got.error().Message();
    }
  }

  // A folder without gnomod.toml fails with the open error, path included.
  TempDir empty;
  auto missing = ReadModulePath(empty.str());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().Message(),
            "open " + empty.str() + "/gnomod.toml: no such file or directory");
}

// Set-up failures are reported before gno would run (the gno path given here
// does not exist, so reaching it would show as a different error), and leave
// no temporary folder behind.
TEST(RunGnoTestOffline, SetUpFailuresLeaveNothingBehind) {
  // pkgs is made before TMPDIR is redirected, so it sits in the usual temp folder, and only a
  // workspace made by the code under test can land in tmp.
  TempDir pkgs;
  TempDir tmp;
  pkgs.Write("nomod/a.gno", "package a\n");
  pkgs.Write("badmod/gnomod.toml", "module = gno.land/r/x\n");
  pkgs.Write("one/gnomod.toml", "module = \"gno.land/r/same\"\n");
  pkgs.Write("two/gnomod.toml", "module = \"gno.land/r/same\"\n");
  pkgs.Write("climbs/gnomod.toml", "module = \"gno.land/../../etc\"\n");
  pkgs.Write("imports/gnomod.toml", "module = \"gno.land/r/imports\"\n");
  pkgs.Write("imports/a.gno", "package imports\n\nimport \"gno.land/p/nt/avl/v0\"\n");
  const std::string p = pkgs.str() + "/";

  struct Case {
    const char* name;
    std::vector<std::string> dirs;
    std::string want;
  };
  // Each case stops at a different set-up step. Only the last gets as far as running gno, to ask
  // for GNOROOT because its package has an import, and it fails there since the gno path does not
  // exist.
  const Case cases[] = {
      {"no package", {}, "gno test: no package folder given"},
      {"no gnomod.toml",
       {p + "nomod"},
       "package " + p + "nomod: open " + p + "nomod/gnomod.toml: no such file or directory"},
      {"unreadable module line",
       {p + "badmod"},
       "package " + p + "badmod: " + p + "badmod/gnomod.toml:1: unreadable module line: "
                                         "module = gno.land/r/x"},
      {"one module twice",
       {p + "one", p + "two"},
       "packages " + p + "one and " + p + "two both declare module gno.land/r/same"},
      {"module path leaving the workspace",
       {p + "climbs"},
       "package " + p + "climbs: module path \"gno.land/../../etc\" cannot be placed in a "
                        "workspace"},
      // The workspace exists by the time the GNOROOT is needed for the import.
      {"gno cannot tell its GNOROOT",
       {p + "imports"},
       "gno env GNOROOT: fork/exec /nonexistent/gno: no such file or directory"},
  };
  // TMPDIR points at tmp for the whole loop, so tmp must still be empty after every case.
  ScopedEnv env("TMPDIR", tmp.str().c_str());
  for (const Case& c : cases) {
    auto got = RunGnoTestOffline("/nonexistent/gno", c.dirs);
    ASSERT_FALSE(got.ok()) << c.name;
    EXPECT_EQ(got.error().Message(), c.want) << c.name;
    EXPECT_TRUE(fs::is_empty(tmp.path())) << c.name << ": a temporary folder was left behind";
  }
}

}  // namespace
}  // namespace quarn::verify
