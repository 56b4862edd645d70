#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/subprocess.h"
#include "test_support.h"

namespace quarn::cli {
namespace {

// A stand-in for gnokey: it records its arguments (NUL-separated) and one
// line of its standard input beside itself, writes to both output streams,
// and exits with the status held in the file "status" beside it.
constexpr const char kStandIn[] = R"sh(#!/bin/sh
dir=$(dirname "$0")
: > "$dir/argv"
for a in "$@"; do printf '%s\0' "$a" >> "$dir/argv"; done
IFS= read -r line || true
printf '%s' "$line" > "$dir/stdin"
echo "gnokey: signed and broadcast"
echo "gnokey: password prompt" >&2
exit "$(cat "$dir/status")"
)sh";

struct StandIn {
  testing::TempDir tmp;
  // A folder and a name that a shell would split or read as an assignment.
  std::string dir = tmp.str() + "/bin dir";
  std::string path = dir + "/gno=key";

  StandIn() {
    tmp.Write("bin dir/gno=key", kStandIn);
    ::chmod(path.c_str(), 0755);
    setStatus(0);
  }
  void setStatus(int status) const {
    testing::WriteFile(dir + "/status", std::to_string(status) + "\n");
  }
  bool ran() const { return std::filesystem::exists(dir + "/argv"); }
  std::vector<std::string> argv() const {
    std::string raw = testing::ReadFile(dir + "/argv");
    std::vector<std::string> out;
    for (size_t at = 0; at < raw.size();) {
      size_t end = raw.find('\0', at);
      out.push_back(raw.substr(at, end - at));
      at = end + 1;
    }
    return out;
  }
};

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome quarn(const std::vector<std::string>& args, const std::string& input = "") {
  support::ProcessResult r = testing::RunQuarn(args, "", {}, input);
  return {r.exit_code, r.out, r.err};
}

// --broadcast runs gnokey with the argument list and our own standard
// streams: its output follows ours, it reads our input, and its exit status
// decides the command's outcome.
TEST(DeployE2E, BroadcastRunsGnokey) {
  StandIn gnokey;
  testing::TempDir pkg;
  pkg.Write("gnomod.toml", "module = \"gno.land/r/demo/token\"\n");
  const std::vector<std::string> args = {"deploy",   pkg.str(),   "--broadcast",
                                         "--gnokey", gnokey.path, "--network",
                                         "local",    "--key",     "my key"};
  const std::vector<std::string> want_argv = {
      "maketx",        "addpkg",          "-pkgpath",        "gno.land/r/demo/token",
      "-pkgdir",       pkg.str(),         "-chainid",        "dev",
      "-remote",       "127.0.0.1:26657", "-broadcast=true", "-max-deposit",
      "20000000ugnot", "-gas-fee",        "1000000ugnot",    "-gas-wanted",
      "150000000",     "my key"};
  const std::string header =
      "quarn deploy (local / dev)\n  pkgpath : gno.land/r/demo/token\n"
      "  pkgdir  : " +
      pkg.str() + "\n  gnoweb  : http://127.0.0.1:8888/r/demo/token\n\nCommand:\n  '" +
      gnokey.path + "' maketx addpkg";

  Outcome ok = quarn(args, "hunter2\n");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(gnokey.argv(), want_argv);
  EXPECT_EQ(testing::ReadFile(gnokey.dir + "/stdin"), "hunter2");
  EXPECT_EQ(ok.out.rfind(header, 0), 0u) << ok.out;
  EXPECT_EQ(ok.out.substr(ok.out.size() - 30), "\ngnokey: signed and broadcast\n");
  EXPECT_EQ(ok.out.find("Dry run only"), std::string::npos);
  EXPECT_EQ(ok.err, "gnokey: password prompt\n");

  gnokey.setStatus(3);
  Outcome failed = quarn(args);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(gnokey.argv(), want_argv);
  EXPECT_EQ(failed.out.rfind(header, 0), 0u) << failed.out;
  EXPECT_EQ(failed.err, "gnokey: password prompt\nerror: exit status 3\n");
}

// A dry run starts nothing, and the command it prints, pasted into a shell,
// gives gnokey exactly the arguments a broadcast would.
TEST(DeployE2E, PrintedCommandPastesIntoAShell) {
  StandIn gnokey;
  testing::TempDir tmp;
  const std::string dir = tmp.str() + "/my pkg's $HOME";
  tmp.Write("my pkg's $HOME/x.gno", "package x\n");
  const std::vector<std::string> args = {"deploy",    dir,
                                         "--gnokey",  gnokey.path,
                                         "--pkgpath", "gno.land/r/x_y",
                                         "--key",     "a\tb\n'c'!\\ `id` ñ",
                                         "--remote",  "http://h:1/?a=b&c=d",
                                         "--gas-fee", "",
                                         "--chainid", "dev;rm -rf /"};
  Outcome dry = quarn(args);
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_FALSE(gnokey.ran());

  const std::string marker = "Command:\n  ";
  size_t at = dry.out.find(marker);
  ASSERT_NE(at, std::string::npos);
  at += marker.size();
  const std::string line = dry.out.substr(at, dry.out.find('\n', at) - at);
  support::Command sh;
  sh.argv = {"bash", "-c", line};
  Result<support::ProcessResult> run = support::Run(sh);
  ASSERT_TRUE(run.ok()) << run.error().Message();
  EXPECT_EQ(run->exit_code, 0) << run->err;
  EXPECT_EQ(gnokey.argv(),
            (std::vector<std::string>{
                "maketx", "addpkg", "-pkgpath", "gno.land/r/x_y", "-pkgdir", dir, "-chainid",
                "dev;rm -rf /", "-remote", "http://h:1/?a=b&c=d", "-broadcast=true", "-max-deposit",
                "20000000ugnot", "-gas-wanted", "150000000", "a\tb\n'c'!\\ `id` ñ"}));
}

}  // namespace
}  // namespace quarn::cli
