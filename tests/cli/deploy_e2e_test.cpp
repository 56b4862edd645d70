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
for a in "$@"; do printf '%s\0' "$a" >> "$dir/history"; done
printf '\036%s\n' "$line" >> "$dir/history"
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
  // Every run so far: its arguments and the line it read.
  struct Run {
    std::vector<std::string> argv;
    std::string stdin_line;
  };
  std::vector<Run> history() const {
    std::vector<Run> runs;
    if (!ran()) return runs;
    std::string raw = testing::ReadFile(dir + "/history");
    Run cur;
    for (size_t at = 0; at < raw.size();) {
      if (raw[at] == '\036') {
        size_t nl = raw.find('\n', at);
        cur.stdin_line = raw.substr(at + 1, nl - at - 1);
        runs.push_back(cur);
        cur = Run{};
        at = nl + 1;
        continue;
      }
      size_t end = raw.find('\0', at);
      cur.argv.push_back(raw.substr(at, end - at));
      at = end + 1;
    }
    return runs;
  }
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

// Without a terminal: the password is read from standard input and handed
// to each gnokey run on its standard input, never in an argument; the
// realm's Init is called after the package is published, with the
// --init-arg values.
TEST(DeployE2E, PasswordOnStdinAndInit) {
  StandIn gnokey;
  testing::TempDir pkg;
  pkg.Write("gnomod.toml", "module = \"gno.land/r/demo/token\"\n");
  pkg.Write("token.gno",
            "package token\n\nfunc Init(cur realm, name, symbol string, supply string) {}\n");
  pkg.Write("token_test.gno", "package token\n\nfunc Init(cur realm, x int) {}\n");
  const std::string password = "s3cret pass";
  const std::vector<std::string> args = {
      "deploy",     pkg.str(),  "--broadcast", "--password-stdin", "--gnokey", gnokey.path,
      "--network",  "local",    "--key",       "k",                "--init-arg", "My Token",
      "--init-arg", "MTK",      "--init-arg",  "1000000000000000000000"};
  const std::vector<std::string> publish = {
      "maketx",         "addpkg",        "-insecure-password-stdin=true",
      "-pkgpath",       "gno.land/r/demo/token",
      "-pkgdir",        pkg.str(),       "-chainid",
      "dev",            "-remote",       "127.0.0.1:26657",
      "-broadcast=true", "-max-deposit", "20000000ugnot",
      "-gas-fee",       "1000000ugnot",  "-gas-wanted",
      "150000000",      "k"};
  const std::vector<std::string> init = {
      "maketx",   "call",          "-insecure-password-stdin=true",
      "-pkgpath", "gno.land/r/demo/token",
      "-func",    "Init",          "-args",
      "My Token", "-args",         "MTK",
      "-args",    "1000000000000000000000",
      "-chainid", "dev",           "-remote",
      "127.0.0.1:26657",           "-broadcast=true",
      "-gas-fee", "1000000ugnot",  "-gas-wanted",
      "150000000", "k"};

  Outcome ok = quarn(args, password + "\nleft for nobody\n");
  ASSERT_EQ(ok.status, 0) << ok.err;
  std::vector<StandIn::Run> runs = gnokey.history();
  ASSERT_EQ(runs.size(), 2u) << ok.out;
  EXPECT_EQ(runs[0].argv, publish);
  EXPECT_EQ(runs[1].argv, init);
  for (const StandIn::Run& r : runs) EXPECT_EQ(r.stdin_line, password);
  EXPECT_EQ(ok.out.find(password), std::string::npos) << ok.out;
  EXPECT_EQ(ok.err.find(password), std::string::npos) << ok.err;
  EXPECT_NE(ok.out.find("-func Init -args 'My Token' -args MTK -args 1000000000000000000000"),
            std::string::npos)
      << ok.out;

  // A failed publication stops before Init.
  StandIn failing;
  failing.setStatus(3);
  std::vector<std::string> failing_args = args;
  failing_args[5] = failing.path;
  Outcome failed = quarn(failing_args, password + "\n");
  EXPECT_EQ(failed.status, 1);
  ASSERT_EQ(failing.history().size(), 1u);
  EXPECT_EQ(failing.history()[0].argv[1], "addpkg");
  EXPECT_EQ((failed.out + failed.err).find(password), std::string::npos);
}

// An address argument of Init given as a realm's package path is that
// realm's address (the token's path below gives the address gno v1.7.1
// derives for it); an address given as such, and a path for a parameter
// that is not an address, are passed on unchanged.
TEST(DeployE2E, InitAddressGivenAsAPackagePath) {
  testing::TempDir pkg;
  pkg.Write("gnomod.toml", "module = \"gno.land/r/demo/vault\"\n");
  pkg.Write("vault.gno",
            "package vault\n\nfunc Init(cur realm, token address, other address, note string) "
            "{}\n");
  Outcome dry = quarn({"deploy", pkg.str(), "--network", "local", "--init-arg",
                       "gno.land/r/ravo-quarn001/token", "--init-arg",
                       "g1g5cvptq7ezn08m4hlduqcvjmvu8l5gafdqh59d", "--init-arg",
                       "gno.land/r/ravo-quarn001/token"});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("-func Init -args g154w9yqx30nuxw8rztv4yygm670m8n8ax6hkam7 -args "
                         "g1g5cvptq7ezn08m4hlduqcvjmvu8l5gafdqh59d -args "
                         "gno.land/r/ravo-quarn001/token"),
            std::string::npos)
      << dry.out;
  EXPECT_NE(dry.out.find("realm gno.land/r/ravo-quarn001/token is "
                         "g154w9yqx30nuxw8rztv4yygm670m8n8ax6hkam7"),
            std::string::npos)
      << dry.out;
}

// What deploy refuses before anything runs.
TEST(DeployE2E, InitAndPasswordRefusals) {
  testing::TempDir pkg;
  pkg.Write("gnomod.toml", "module = \"gno.land/r/demo/token\"\n");
  pkg.Write("token.gno", "package token\n\nfunc Init(cur realm, a, b string, c uint8) {}\n");
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::string input;
    std::string error;
  };
  const Case cases[] = {
      {"too few init args", {"--init-arg", "x"}, "pw\n",
       "error: Init takes 3 argument(s), --init-arg gave 1\n"},
      {"too many init args",
       {"--init-arg", "1", "--init-arg", "2", "--init-arg", "3", "--init-arg", "4"}, "pw\n",
       "error: Init takes 3 argument(s), --init-arg gave 4\n"},
      {"no password line", {"--password-stdin"}, "",
       "error: --password-stdin: standard input holds no password line\n"},
      {"empty password line", {"--password-stdin"}, "\nsecond\n",
       "error: --password-stdin: standard input holds no password line\n"},
  };
  for (const Case& c : cases) {
    StandIn gnokey;
    std::vector<std::string> args = {"deploy", pkg.str(), "--broadcast", "--gnokey", gnokey.path};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    Outcome r = quarn(args, c.input);
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_EQ(r.err, c.error) << c.name;
    EXPECT_FALSE(gnokey.ran()) << c.name;
  }
  // The dry run shows grouped parameters one by one, as placeholders.
  StandIn gnokey;
  Outcome dry = quarn({"deploy", pkg.str(), "--gnokey", gnokey.path});
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("-func Init -args '<a string>' -args '<b string>' -args '<c uint8>' "),
            std::string::npos)
      << dry.out;
  EXPECT_FALSE(gnokey.ran());
}

}  // namespace
}  // namespace quarn::cli
