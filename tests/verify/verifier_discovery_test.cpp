// Which gno the verifier runs when none is named: the one on PATH, else the
// one scripts/setup.sh installed in the tree the binary was built in; with
// neither, an error that says where it looked and names --gno. A stand-in
// script plays gno.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/context.h"
#include "test_support.h"
#include "verify/verifier.h"

namespace quarn::verify {
namespace {
using quarn::testing::ScopedEnv;
using quarn::testing::TempDir;

// A gno stand-in that says which copy it is and what it was asked (the
// verifier asks for the type check first, then the tests).
void standIn(const TempDir& tmp, const std::string& rel, const std::string& name) {
  tmp.Write(rel, "#!/bin/sh\necho \"" + name + " $*\"\n");
  ASSERT_EQ(chmod((tmp.str() + "/" + rel).c_str(), 0755), 0);
}

TEST(VerifierDiscovery, PathThenTreeThenAHint) {
  TempDir tmp;
  standIn(tmp, "bin/gno", "path-gno");
  standIn(tmp, "tree/tools/gno/bin/gno", "tree-gno");
  tmp.Write("tree/build/.keep", "");
  tmp.Write("bare/build/.keep", "");
  tmp.Write("pkg/gnomod.toml", "module = \"gno.land/r/demo/x\"\n");
  const std::string pkg = tmp.str() + "/pkg";

  Verifier v;
  v.TreeFrom = tmp.str() + "/tree/build";
  {
    ScopedEnv path("PATH", (tmp.str() + "/bin").c_str());
    VerifyOutcome on_path = v.VerifyDir(support::Context::Background(), pkg);
    ASSERT_TRUE(on_path.ok()) << on_path.Err->Message();
    EXPECT_EQ(on_path.Res->Stdout, "path-gno lint .\npath-gno test -v ./...\n");
  }
  ScopedEnv path("PATH", (tmp.str() + "/nothing").c_str());
  VerifyOutcome in_tree = v.VerifyDir(support::Context::Background(), pkg);
  ASSERT_TRUE(in_tree.ok()) << in_tree.Err->Message();
  EXPECT_EQ(in_tree.Res->Stdout, "tree-gno lint .\ntree-gno test -v ./...\n");

  v.TreeFrom = tmp.str() + "/bare/build";
  VerifyOutcome missing = v.VerifyDir(support::Context::Background(), pkg);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.Err->Message(),
            "gno test falló: exec: \"gno\": executable file not found in $PATH (tampoco se "
            "encontró tools/gno/bin/gno en " +
                tmp.str() +
                "/bare/build ni en sus carpetas superiores, donde lo instala scripts/setup.sh); "
                "indique gno con --gno <ruta>");

  // A named gno is run as named, never replaced by the tree's.
  Verifier named(tmp.str() + "/bin/gno");
  named.TreeFrom = tmp.str() + "/tree/build";
  VerifyOutcome explicit_run = named.VerifyDir(support::Context::Background(), pkg);
  ASSERT_TRUE(explicit_run.ok());
  EXPECT_EQ(explicit_run.Res->Stdout, "path-gno lint .\npath-gno test -v ./...\n");
}

}  // namespace
}  // namespace quarn::verify
