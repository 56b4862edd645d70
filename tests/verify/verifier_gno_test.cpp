#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/gotext.h"
#include "support/paths.h"
#include "test_support.h"
#include "verify/verifier.h"

namespace quarn::verify {
namespace {
namespace fs = std::filesystem;
using quarn::testing::GnoPath;
using quarn::testing::ScopedEnv;
using quarn::testing::SourceDir;
using quarn::testing::TempDir;

std::string Fixture(const std::string& name) {
  return SourceDir() + "/tests/verify/testdata/verifier/" + name;
}

bool HasLine(const std::string& text, const std::string& line_prefix) {
  for (const std::string& line : support::Split(text, "\n")) {
    if (support::HasPrefix(line, line_prefix)) return true;
  }
  return false;
}

const char kHint[] =
    "gno test falló porque GNOROOT no apunta a las stdlibs de gno (ejecuta 'git clone "
    "--depth=1 https://github.com/gnolang/gno ~/.gno/src && export "
    "GNOROOT=$HOME/.gno/src'): ";

// Real packages under the real gno. "passes" and "broken" import ufmt, which
// gno would fetch from the network, so they run in the offline workspace; the
// others import nothing and run in their own folder. Either way gno's report
// names the package "." and error positions carry bare file names, as a run
// in the package folder prints them. Every package is type-checked before its
// tests run: one that does not compile fails at that step, also when it has
// no test file at all (gno test alone says "no test files" and passes it).
TEST(Verifier, RealPackages) {
  struct Case {
    const char* name;
    bool offline;
    bool passed;
    std::vector<std::string> lines;  // line starts expected in gno's output
    std::string message;             // the error of a failing run
  };
  const Case cases[] = {
      {"passes", true, true, {"--- PASS: TestGreet", "ok      . "}, ""},
      {"fails",
       false,
       false,
       {"Max(3, 7) = 3, want 7", "--- FAIL: TestMax", "FAIL    . "},
       "gno test falló: exit status 1"},
      {"broken",
       true,
       false,
       {"label.gno:7:57: undefined: missingPrefix"},
       "gno test falló: gno lint: exit status 1"},
      {"untested", false, true, {"?       . \t[no test files]"}, ""},
      {"untested_broken",
       false,
       false,
       {"twice.gno:6:32: cannot use \"twice\" (untyped string constant) as int value"},
       "gno test falló: gno lint: exit status 1"},
  };
  Verifier verifier(GnoPath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NeedsOfflineWorkspace(Fixture(c.name)), c.offline);
    VerifyOutcome got = verifier.VerifyDir(support::Context::Background(), Fixture(c.name));
    ASSERT_TRUE(got.Res.has_value());
    const std::string out = got.Res->Stdout + got.Res->Stderr;
    EXPECT_EQ(got.Res->Passed, c.passed) << out;
    if (c.passed) {
      EXPECT_TRUE(got.ok()) << got.Err->Message();
    } else {
      ASSERT_FALSE(got.ok());
      EXPECT_EQ(got.Err->Message(), c.message);
      ASSERT_NE(got.Err->Cause(), nullptr);
      EXPECT_EQ(got.Err->Cause()->Message(), c.message.substr(c.message.find(": ") + 2));
    }
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(out, line)) << line << "\n" << out;
    EXPECT_EQ(out.find("gno.land/p/quarntest/"), std::string::npos) << out;
    EXPECT_EQ(out.find("downloading"), std::string::npos) << out;
  }
}

// A folder that is no package but holds several (the layout convert writes:
// out/token, out/ownable, ...) is verified as a whole, in one workspace: a
// package importing its neighbour by module path and a platform package
// compiles and passes, and a fault in one of them fails the folder with the
// position shown below the folder ("beta/b.gno:...").
TEST(Verifier, FolderOfPackagesIsVerifiedTogether) {
  TempDir out;
  out.Write("alpha/gnomod.toml", "module = \"gno.land/r/quarntest/alpha\"\ngno = \"0.9\"\n");
  out.Write("alpha/a.gno",
            "package alpha\n\nimport (\n\t\"gno.land/p/nt/ufmt/v0\"\n\t\"gno.land/r/quarntest/beta\"\n)\n\n"
            "func Hello() string { return ufmt.Sprintf(\"%d\", beta.Seven()) }\n");
  out.Write("alpha/a_test.gno",
            "package alpha\n\nimport \"testing\"\n\nfunc TestHello(t *testing.T) {\n"
            "\tif Hello() != \"7\" {\n\t\tt.Errorf(\"Hello() = %q\", Hello())\n\t}\n}\n");
  out.Write("beta/gnomod.toml", "module = \"gno.land/r/quarntest/beta\"\ngno = \"0.9\"\n");
  out.Write("beta/b.gno", "package beta\n\nfunc Seven() int { return 7 }\n");
  Verifier verifier(GnoPath());

  VerifyOutcome got = verifier.VerifyDir(support::Context::Background(), out.str());
  ASSERT_TRUE(got.Res.has_value());
  std::string text = got.Res->Stdout + got.Res->Stderr;
  EXPECT_TRUE(got.ok()) << text;
  EXPECT_TRUE(HasLine(text, "--- PASS: TestHello")) << text;
  EXPECT_TRUE(HasLine(text, "ok      ./alpha ")) << text;
  EXPECT_EQ(text.find("gnowork.toml"), std::string::npos) << text;

  out.Write("beta/b.gno", "package beta\n\nfunc Seven() int { return \"seven\" }\n");
  got = verifier.VerifyDir(support::Context::Background(), out.str());
  ASSERT_TRUE(got.Res.has_value());
  text = got.Res->Stdout + got.Res->Stderr;
  ASSERT_FALSE(got.ok()) << text;
  EXPECT_EQ(got.Err->Message(), "gno test falló: gno lint: exit status 1");
  EXPECT_TRUE(HasLine(text, "beta/b.gno:3:")) << text;
  EXPECT_EQ(text.find("gno.land/r/quarntest/"), std::string::npos) << text;

  // A folder holding no package at all is not a passing verification.
  TempDir empty;
  got = verifier.VerifyDir(support::Context::Background(), empty.str());
  EXPECT_FALSE(got.ok());
}

// gno pointed at a root without its standard library: the package imports
// "strings", the type check cannot open that library below GNOROOT, and the
// error tells how to fix it.
TEST(Verifier, GnorootHintWhenTheStdlibsAreMissing) {
  TempDir empty_root;
  ScopedEnv env("GNOROOT", empty_root.str().c_str());
  VerifyOutcome got =
      Verifier(GnoPath()).VerifyDir(support::Context::Background(), Fixture("stdlib"));
  ASSERT_TRUE(got.Res.has_value());
  EXPECT_FALSE(got.Res->Passed);
  EXPECT_NE(got.Res->Stderr.find("gnovm/stdlibs/strings: no such file or directory"),
            std::string::npos)
      << got.Res->Stderr;
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.Err->Message(), std::string(kHint) + "gno lint: exit status 1");
  ASSERT_NE(got.Err->Cause(), nullptr);
  EXPECT_EQ(got.Err->Cause()->Message(), "gno lint: exit status 1");
}

// A package inside the user's own workspace that holds the import is run in
// place, against the workspace's copy: here a ufmt whose Sprintf always says
// "local ufmt", so the greeting test fails with that text (the offline
// workspace would have used the real ufmt and passed).
TEST(Verifier, RunsInTheUsersWorkspaceWhenItHoldsTheImports) {
  TempDir ws;
  ws.Write("gnowork.toml", "");
  ws.Write("lib/ufmt/gnomod.toml", "module = \"gno.land/p/nt/ufmt/v0\"\ngno = \"0.9\"\n");
  ws.Write(
      "lib/ufmt/ufmt.gno",
      "package ufmt\n\nfunc Sprintf(format string, args ...interface{}) string { return \"local "
      "ufmt\" }\n");
  const fs::path pkg = ws.path() / "app" / "passes";
  fs::create_directories(pkg);
  fs::copy(Fixture("passes"), pkg, fs::copy_options::recursive);
  ASSERT_FALSE(NeedsOfflineWorkspace(pkg.string()));

  VerifyOutcome got = Verifier(GnoPath()).VerifyDir(support::Context::Background(), pkg.string());
  ASSERT_TRUE(got.Res.has_value());
  const std::string out = got.Res->Stdout + got.Res->Stderr;
  EXPECT_FALSE(got.Res->Passed) << out;
  EXPECT_NE(out.find("Greet(gno) = \"local ufmt\""), std::string::npos) << out;
}

// Which packages need the offline workspace, on small packages written here.
TEST(NeedsOfflineWorkspace, OnlyForPlatformImportsNothingOnDiskHolds) {
  const std::string mod = "module = \"gno.land/p/demo/pkg\"\ngno = \"0.9\"\n";
  const std::string uses_ufmt = "package pkg\n\nimport \"gno.land/p/nt/ufmt/v0\"\n";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // relative to the temp folder
    bool want;
  };
  const Case cases[] = {
      {"no manifest", {{"pkg/a.gno", uses_ufmt}}, false},
      {"standard library only",
       {{"pkg/gnomod.toml", mod}, {"pkg/a.gno", "package pkg\n\nimport (\n\t\"strings\"\n)\n"}},
       false},
      {"platform import", {{"pkg/gnomod.toml", mod}, {"pkg/a.gno", uses_ufmt}}, true},
      {"platform import in a test file",
       {{"pkg/gnomod.toml", mod},
        {"pkg/a.gno", "package pkg\n"},
        {"pkg/a_test.gno", "package pkg\n\nimport \"gno.land/p/nt/testutils/v0\"\n"}},
       true},
      {"platform import in a filetest",
       {{"pkg/gnomod.toml", mod},
        {"pkg/a.gno", "package pkg\n"},
        {"pkg/filetests/z_filetest.gno", "package main\n\nimport \"gno.land/p/nt/avl/v0\"\n"}},
       true},
      {"import only in a comment",
       {{"pkg/gnomod.toml", mod}, {"pkg/a.gno", "package pkg\n\n// import \"gno.land/p/x\"\n"}},
       false},
      {"external test importing the package itself",
       {{"pkg/gnomod.toml", mod},
        {"pkg/a.gno", "package pkg\n"},
        {"pkg/a_test.gno", "package pkg_test\n\nimport \"gno.land/p/demo/pkg\"\n"}},
       false},
      {"import held by the enclosing workspace",
       {{"gnowork.toml", ""},
        {"deps/ufmt/gnomod.toml", "module = \"gno.land/p/nt/ufmt/v0\"\n"},
        {"pkg/gnomod.toml", mod},
        {"pkg/a.gno", uses_ufmt}},
       false},
      {"import held only by a nested workspace",
       {{"gnowork.toml", ""},
        {"other/gnowork.toml", ""},
        {"other/ufmt/gnomod.toml", "module = \"gno.land/p/nt/ufmt/v0\"\n"},
        {"pkg/gnomod.toml", mod},
        {"pkg/a.gno", uses_ufmt}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    for (const auto& [rel, text] : c.files) tmp.Write(rel, text);
    EXPECT_EQ(NeedsOfflineWorkspace((tmp.path() / "pkg").string()), c.want);
  }
}

// A stand-in runner (a shell script) shows exactly what VerifyDir passes to
// gno and how it reads the outcome.
class FakeRunner {
 public:
  explicit FakeRunner(const std::string& body) {
    path_ = dir_.Write("gno", "#!/bin/sh\n" + body);
    chmod(path_.c_str(), 0755);
  }
  const std::string& path() const { return path_; }

 private:
  TempDir dir_;
  std::string path_;
};

TEST(Verifier, RunsGnoLintThenGnoTestVerboseInThePackageFolder) {
  FakeRunner fake("echo \"$*\"\npwd -P\necho \"note $1\" >&2\n");
  TempDir pkg;
  VerifyOutcome got = Verifier(fake.path()).VerifyDir(support::Context::Background(), pkg.str());
  ASSERT_TRUE(got.ok()) << got.Err->Message();
  ASSERT_TRUE(got.Res.has_value());
  EXPECT_TRUE(got.Res->Passed);
  const std::string where = fs::canonical(pkg.path()).string();
  EXPECT_EQ(got.Res->Stdout, "lint .\n" + where + "\ntest -v ./...\n" + where + "\n");
  EXPECT_EQ(got.Res->Stderr, "note lint\nnote test\n");
}

TEST(Verifier, FailuresAndTheirMessages) {
  struct Case {
    const char* name;
    std::string script;
    std::string message;
  };
  // The scripts act in the test step; the type check before it passes.
  const Case cases[] = {
      {"non-zero exit", "echo out\necho err >&2\nexit 3\n", "gno test falló: exit status 3"},
      {"std marker on stderr", "echo 'a.gno:3:8: package chain is not in std (x)' >&2\nexit 1\n",
       std::string(kHint) + "exit status 1"},
      {"path marker on stdout", "echo 'open /__w/gno/gno/gnovm/stdlibs/strings'\nexit 2\n",
       std::string(kHint) + "exit status 2"},
      {"killed by a signal", "kill -9 $$\n", "gno test falló: signal: killed"},
  };
  TempDir pkg;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRunner fake("[ \"$1\" = lint ] && exit 0\n" + c.script);
    VerifyOutcome got = Verifier(fake.path()).VerifyDir(support::Context::Background(), pkg.str());
    ASSERT_TRUE(got.Res.has_value());
    EXPECT_FALSE(got.Res->Passed);
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.Err->Message(), c.message);
  }
}

// A type check that fails stops the verification: the tests never run, and
// the error names the step.
TEST(Verifier, FailedTypeCheckStopsBeforeTheTests) {
  FakeRunner fake("echo \"$1 ran\"\n[ \"$1\" = lint ] && exit 1\nexit 0\n");
  TempDir pkg;
  VerifyOutcome got = Verifier(fake.path()).VerifyDir(support::Context::Background(), pkg.str());
  ASSERT_TRUE(got.Res.has_value());
  EXPECT_FALSE(got.Res->Passed);
  EXPECT_EQ(got.Res->Stdout, "lint ran\n");
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.Err->Message(), "gno test falló: gno lint: exit status 1");
}

// A runner that cannot start leaves an empty result and the reason; a
// package that would need the offline workspace reports it the same way.
TEST(Verifier, RunnerThatCannotStart) {
  TempDir tmp;
  const std::string missing = tmp.str() + "/no/gno";
  struct Case {
    const char* name;
    std::string dir;
    support::Context ctx;
    std::string message;
  };
  support::Context expired;
  expired.Deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  const Case cases[] = {
      {"missing program", tmp.str(), support::Context::Background(),
       "gno test falló: fork/exec " + missing + ": no such file or directory"},
      {"missing program, platform imports", Fixture("passes"), support::Context::Background(),
       "gno test falló: fork/exec " + missing + ": no such file or directory"},
      {"deadline already passed", tmp.str(), expired, "gno test falló: context deadline exceeded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerifyOutcome got = Verifier(missing).VerifyDir(c.ctx, c.dir);
    ASSERT_TRUE(got.Res.has_value());
    EXPECT_FALSE(got.Res->Passed);
    EXPECT_EQ(got.Res->Stdout, "");
    EXPECT_EQ(got.Res->Stderr, "");
    ASSERT_FALSE(got.ok());
    EXPECT_EQ(got.Err->Message(), c.message);
  }

  // No path at all: "gno" is looked up on PATH, then in the tree (here a
  // folder without one).
  ScopedEnv path("PATH", tmp.str().c_str());
  Verifier nowhere;
  nowhere.TreeFrom = tmp.str();
  VerifyOutcome got = nowhere.VerifyDir(support::Context::Background(), tmp.str());
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.Err->Message().rfind(
                "gno test falló: exec: \"gno\": executable file not found in $PATH (tampoco ", 0),
            0u)
      << got.Err->Message();
}

}  // namespace
}  // namespace quarn::verify
