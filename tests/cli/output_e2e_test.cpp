// The output folder end to end: the built quarn and the real solcjs, writing
// into folders that already hold the user's files, other projects' output,
// symbolic links, and being interrupted mid-run.

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/sha256.h"
#include "test_support.h"

namespace quarn::cli {
namespace {
namespace fs = std::filesystem;
using quarn::testing::ReadFile;
using quarn::testing::RunQuarn;
using quarn::testing::SolcjsPath;
using quarn::testing::SourceDir;
using quarn::testing::TempDir;
using quarn::testing::TestdataPath;

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

/// Every entry below root with what it holds: the SHA-256 of a file's text,
/// "<dir>", or "-> target" for a symbolic link (never followed).
std::map<std::string, std::string> Contents(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(e.path(), root).generic_string();
    if (e.is_symlink()) {
      out[rel] = "-> " + fs::read_symlink(e.path()).string();
    } else if (e.is_directory()) {
      out[rel] = "<dir>";
    } else {
      out[rel] = support::Sha256Hex(ReadFile(e.path().string()));
    }
  }
  return out;
}

/// Names in dir that start with prefix.
std::vector<std::string> NamesStarting(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string n = e.path().filename().string();
    if (n.rfind(prefix, 0) == 0) out.push_back(n);
  }
  return out;
}

support::ProcessResult Convert(const std::string& input, const std::string& out,
                               const std::string& dir, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"convert", input, "-o", out, "--solc", SolcjsPath()};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunQuarn(args, dir);
}

// The README's layout: the token into out/, the vault into out/vault. Then
// converting the token again, and a different project into out, removes only
// what the token run wrote: the vault, the user's manifest alone in a
// folder, empty folders and a stray generated-looking file all stay.
TEST(OutputFolder, ReconvertingTouchesOnlyWhatThatRunWrote) {
  TempDir tmp;
  const std::string examples = SourceDir() + "/examples";
  auto token = Convert(examples + "/token", "out", tmp.str());
  ASSERT_EQ(token.exit_code, 0) << token.err;
  auto vault = Convert(examples + "/vault", "out/vault", tmp.str());
  ASSERT_EQ(vault.exit_code, 0) << vault.err;
  const auto vault_files = Contents(tmp.path() / "out/vault");
  ASSERT_TRUE(vault_files.count("vault.gno")) << "vault not written where the README says";
  tmp.Write("out/mine/gnomod.toml", "module = \"gno.land/r/me/mine\"\ngno = \"0.9\"\n");
  fs::create_directories(tmp.path() / "out/empty");
  const std::string stray = ReadFile((tmp.path() / "out/token/token.gno").string());
  tmp.Write("out/old/copy.gno", stray);
  const auto before = Contents(tmp.path() / "out");

  auto again = Convert(examples + "/token", "out", tmp.str());
  ASSERT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(Contents(tmp.path() / "out"), before);

  auto counter = Convert(TestdataPath("cli/Counter.sol"), "out", tmp.str());
  ASSERT_EQ(counter.exit_code, 0) << counter.err;
  EXPECT_EQ(Contents(tmp.path() / "out/vault"), vault_files);
  EXPECT_FALSE(fs::exists(tmp.path() / "out/token")) << "the token run's package stayed";
  EXPECT_FALSE(fs::exists(tmp.path() / "out/ownable"));
  EXPECT_TRUE(fs::exists(tmp.path() / "out/counter.gno"));
  EXPECT_TRUE(fs::exists(tmp.path() / "out/mine/gnomod.toml"));
  EXPECT_TRUE(fs::is_directory(tmp.path() / "out/empty"));
  EXPECT_EQ(ReadFile((tmp.path() / "out/old/copy.gno").string()), stray);
}

// A file quarn did not write is never overwritten, even in a folder that
// holds .git; a generated file the user edited is replaced only with
// --force. Each refusal names the file and writes nothing.
TEST(OutputFolder, FilesItDidNotWriteOrTheUserEditedAreNotOverwritten) {
  const std::string counter = TestdataPath("cli/Counter.sol");
  const std::string hand = "// counter helpers, written by hand\npackage counter\n";

  TempDir tmp;
  fs::create_directories(tmp.path() / "repo/.git");
  tmp.Write("repo/counter.gno", hand);
  auto refused = Convert(counter, "repo", tmp.str());
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(contains(refused.err, "repo/counter.gno: not written by quarn")) << refused.err;
  EXPECT_EQ(ReadFile((tmp.path() / "repo/counter.gno").string()), hand);
  EXPECT_FALSE(fs::exists(tmp.path() / "repo/gnomod.toml")) << "part of the run was written";

  auto first = Convert(counter, "out", tmp.str());
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const std::string generated = ReadFile((tmp.path() / "out/counter.gno").string());
  const std::string edited = generated + "\n// my fix\n";
  tmp.Write("out/counter.gno", edited);
  auto kept = Convert(counter, "out", tmp.str());
  EXPECT_EQ(kept.exit_code, 1);
  EXPECT_TRUE(contains(kept.err, "out/counter.gno: changed since quarn wrote it")) << kept.err;
  EXPECT_EQ(ReadFile((tmp.path() / "out/counter.gno").string()), edited);

  auto forced = Convert(counter, "out", tmp.str(), {"--force"});
  EXPECT_EQ(forced.exit_code, 0) << forced.err;
  EXPECT_TRUE(contains(forced.out, "note: replaced out/counter.gno")) << forced.out;
  EXPECT_EQ(ReadFile((tmp.path() / "out/counter.gno").string()), generated);
}

// A symbolic link where quarn writes, as the file or as a folder on the
// way, is refused; what it points at is untouched.
TEST(OutputFolder, NoWriteFollowsASymbolicLink) {
  struct Case {
    const char* name;
    std::string input;
    std::string link;  // below out
    bool folder;
  };
  const Case cases[] = {
      {"the file itself", TestdataPath("cli/Counter.sol"), "counter.gno", false},
      {"a package folder", SourceDir() + "/examples/token", "token", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    tmp.Write("notes.txt", "the user's notes\n");
    tmp.Write("elsewhere/keep.txt", "the user's folder\n");
    fs::create_directories(tmp.path() / "out");
    fs::create_symlink(c.folder ? "../elsewhere" : "../notes.txt", tmp.path() / "out" / c.link);
    const auto before = Contents(tmp.path());
    auto r = Convert(c.input, "out", tmp.str());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(contains(r.err, "out/" + c.link + ": a symbolic link")) << r.err;
    EXPECT_EQ(Contents(tmp.path()), before);
  }
}

// An input with nothing to deploy is an error and leaves the earlier output
// exactly as it was.
TEST(OutputFolder, NothingToGenerateIsAnErrorAndChangesNothing) {
  TempDir tmp;
  auto first = Convert(TestdataPath("cli/Counter.sol"), "out", tmp.str());
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const auto before = Contents(tmp.path());
  for (const char* input : {"cli/Empty.sol", "cli/OnlyInterfaces.sol"}) {
    for (const char* out : {"out", ""}) {
      SCOPED_TRACE(std::string(input) + " -o \"" + out + "\"");
      auto r = Convert(TestdataPath(input), out, tmp.str());
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.out, "");
      // An empty -o is refused before the input is looked at.
      EXPECT_TRUE(contains(r.err, *out == '\0' ? "error: -o needs an output folder"
                                                : "error: nothing to generate"))
          << r.err;
      EXPECT_EQ(Contents(tmp.path()), before);
    }
  }
}

// ---- Interrupts ----------------------------------------------------------------

/// A stand-in for a slow program: it records its own process id and that of
/// a child it starts, then waits for the child.
std::string SlowProgram(const TempDir& tmp, const std::string& name, const std::string& pids) {
  std::string path = tmp.Write(name, "#!/bin/sh\n"
                                     "sleep 120 &\n"
                                     "echo $$ $! > " + pids + ".tmp\n"
                                     "mv " + pids + ".tmp " + pids + "\n"
                                     "wait\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

/// Waits up to the deadline for cond.
template <typename F>
bool WaitFor(F cond, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return cond();
}

// quarn, interrupted while a child runs (the compiler, or gno while
// verifying), stops that child and everything it started, removes its
// temporary files and folders, leaves the earlier output exactly as it was,
// and exits with 128 + the signal.
TEST(OutputFolder, InterruptStopsChildrenAndKeepsTheOldOutput) {
  struct Case {
    const char* name;
    int sig;
    bool slow_gno;  // otherwise the compiler is the slow one
  };
  const Case cases[] = {
      {"SIGTERM while compiling", SIGTERM, false},
      {"SIGINT while verifying", SIGINT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const std::string counter = TestdataPath("cli/Counter.sol");
    auto first = Convert(counter, "work/out", tmp.str());
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const auto before = Contents(tmp.path() / "work");
    fs::create_directories(tmp.path() / "tmp");
    const std::string pids = (tmp.path() / "pids").string();
    const std::string slow = SlowProgram(tmp, "slow", pids);

    std::vector<std::string> args = {testing::QuarnBinary(), "convert", counter, "-o", "work/out"};
    if (c.slow_gno) {
      args.insert(args.end(), {"--solc", SolcjsPath(), "--verify", "--gno", slow});
    } else {
      args.insert(args.end(), {"--solc", slow});
    }
    const std::string tmpdir = "TMPDIR=" + (tmp.path() / "tmp").string();
    const std::string err_path = (tmp.path() / "stderr").string();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(tmp.str().c_str()) != 0) _exit(126);
      putenv(const_cast<char*>(tmpdir.c_str()));
      int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    bool started = WaitFor([&] { return fs::exists(pids); }, std::chrono::seconds(60));
    if (!started) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      FAIL() << "the stand-in never ran: " << ReadFile(err_path);
    }
    pid_t script = 0, grandchild = 0;
    {
      std::string text = ReadFile(pids);
      ASSERT_EQ(sscanf(text.c_str(), "%d %d", &script, &grandchild), 2) << text;
    }
    ASSERT_EQ(kill(pid, c.sig), 0);
    int status = 0;
    bool exited = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                          std::chrono::seconds(20));
    if (!exited) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    // Whatever happened, nothing of the stand-in may outlive the test.
    bool children_ended = testing::ProcessEnds(script) && testing::ProcessEnds(grandchild);
    kill(script, SIGKILL);
    kill(grandchild, SIGKILL);

    ASSERT_TRUE(exited) << "quarn did not stop";
    EXPECT_TRUE(WIFEXITED(status)) << "quarn died of signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 128 + c.sig);
    }
    EXPECT_TRUE(contains(ReadFile(err_path), "error: interrupted by SIG")) << ReadFile(err_path);
    EXPECT_TRUE(children_ended) << "a child of quarn outlived it";
    EXPECT_TRUE(fs::is_empty(tmp.path() / "tmp")) << "temporary files were left behind";
    EXPECT_TRUE(NamesStarting(tmp.path() / "work", ".quarn-stage-").empty());
    EXPECT_EQ(Contents(tmp.path() / "work"), before);
  }
}

}  // namespace
}  // namespace quarn::cli
