#include "support/subprocess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "support/interrupt.h"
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

// Runs a shell that starts a grandchild, is interrupted by SIGTERM after
// 300 ms, and exits 3 when Run returned the interrupted error and refused to
// start anything after it (4 otherwise).
[[noreturn]] void runInterrupted(const std::string& pids, bool inherit) {
  InstallInterruptHandlers();
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(getpid(), SIGTERM);
  }).detach();
  Command cmd;
  cmd.argv = {"sh", "-c", "sleep 60 >/dev/null 2>&1 & echo $$ $! > " + pids + "; wait"};
  cmd.inherit_stdio = inherit;
  auto r = Run(cmd);
  bool stopped = !r.ok() && r.error().Is(kInterruptedKind) &&
                 r.error().Message() == "interrupted by SIGTERM";
  Command again;
  again.argv = {"true"};
  bool refused = !Run(again).ok();
  if (inherit) {
    // Only the shell was signalled; its child holds a copy of the death
    // test's pipe, so it must go before this process ends.
    int sh = 0, grandchild = 0;
    if (FILE* f = std::fopen(pids.c_str(), "r")) {
      if (std::fscanf(f, "%d %d", &sh, &grandchild) == 2) kill(grandchild, SIGKILL);
      std::fclose(f);
    }
  }
  std::exit(stopped && refused ? 3 : 4);
}

// An interrupt while a child runs stops the child's whole process group (a
// grandchild included) and Run returns the interrupted error. Run in a
// forked child of the test, as the handlers and the flag are process-wide.
TEST(SubprocessTest, InterruptStopsTheChildsProcessGroup) {
  for (bool inherit : {false, true}) {
    SCOPED_TRACE(inherit ? "shared streams" : "collected streams");
    testing::TempDir tmp;
    const std::string pids = tmp.str() + "/pids";
    EXPECT_EXIT(runInterrupted(pids, inherit), ::testing::ExitedWithCode(3), "");
    int sh = 0, grandchild = 0;
    FILE* f = std::fopen(pids.c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fscanf(f, "%d %d", &sh, &grandchild), 2);
    std::fclose(f);
    // The shell is gone; the grandchild too when the group was signalled (an
    // interactive child shares our group and is signalled alone).
    EXPECT_TRUE(testing::ProcessEnds(sh));
    if (!inherit) {
      EXPECT_TRUE(testing::ProcessEnds(grandchild));
    }
    kill(grandchild, SIGKILL);
  }
}

}  // namespace
}  // namespace quarn::support
