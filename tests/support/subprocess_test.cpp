#include "support/subprocess.h"

#include <gtest/gtest.h>

#include "support/paths.h"
#include "test_support.h"

namespace quarn::support {
namespace {

TEST(SubprocessTest, FeedsStdinAndDrainsLargeOutputs) {
  // Larger than a pipe buffer in both directions: a naive write-then-read deadlocks.
  std::string input(1 << 20, 'x');
  Command cmd;
  cmd.argv = {"sh", "-c", "cat; cat >&2 </dev/null; printf err >&2; exit 3"};
  cmd.stdin_data = input;
  auto r = support::Run(cmd);
  ASSERT_TRUE(r.ok()) << r.error().Message();
  EXPECT_EQ(r->out.size(), input.size());
  EXPECT_EQ(r->err, "err");
  EXPECT_EQ(r->exit_code, 3);
  EXPECT_EQ(r->StatusText(), "exit status 3");
}

TEST(SubprocessTest, StdoutToFile) {
  testing::TempDir tmp;
  Command cmd;
  cmd.argv = {"echo", "hello"};
  cmd.stdout_path = tmp.str() + "/out.txt";
  auto r = support::Run(cmd);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->out, "");
  EXPECT_EQ(*ReadFile(tmp.str() + "/out.txt"), "hello\n");
}

TEST(SubprocessTest, StartFailuresReadLikeGo) {
  Command missing;
  missing.argv = {"quarn-no-such-program"};
  auto r = support::Run(missing);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().Message(),
            "exec: \"quarn-no-such-program\": executable file not found in $PATH");
  Command bad_path;
  bad_path.argv = {"/nonexistent/solc"};
  auto r2 = support::Run(bad_path);
  ASSERT_FALSE(r2.ok());
  EXPECT_EQ(r2.error().Message(), "fork/exec /nonexistent/solc: no such file or directory");

  // With a working folder, each failing step is named for what it is.
  Command in_dir = bad_path;
  in_dir.dir = "/";
  auto r3 = support::Run(in_dir);
  ASSERT_FALSE(r3.ok());
  EXPECT_EQ(r3.error().Message(), "fork/exec /nonexistent/solc: no such file or directory");
  Command bad_dir;
  bad_dir.argv = {"sh", "-c", "true"};
  bad_dir.dir = "/nonexistent-folder";
  auto r4 = support::Run(bad_dir);
  ASSERT_FALSE(r4.ok());
  EXPECT_EQ(r4.error().Message(), "chdir /nonexistent-folder: no such file or directory");
}

TEST(SubprocessTest, SignalEndIsReported) {
  Command cmd;
  cmd.argv = {"sh", "-c", "kill -9 $$"};
  auto r = support::Run(cmd);
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r->Success());
  EXPECT_EQ(r->StatusText(), "signal: killed");
}

}  // namespace
}  // namespace quarn::support
