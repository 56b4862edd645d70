// quarn convert end to end: the built binary, the real solcjs and the real
// gno, and in assisted mode a real chat-completions server on 127.0.0.1 that
// this test runs and scripts. Each gno start costs seconds, so every case
// here verifies as few packages as it can.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "loopback_server.h"
#include "support/go_json.h"
#include "support/gotext.h"
#include "support/subprocess.h"
#include "test_support.h"

namespace quarn::cli {
namespace {
namespace fs = std::filesystem;
using quarn::testing::GnoPath;
using quarn::testing::RunQuarn;
using quarn::testing::ReadFile;
using quarn::testing::SolcjsPath;
using quarn::testing::SourceDir;
using quarn::testing::TempDir;
using quarn::testing::TestdataPath;

std::string Fixture(const std::string& rel) {
  return SourceDir() + "/tests/driver/testdata/" + rel;
}

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

bool contains(const std::string& s, const std::string& part) {
  return s.find(part) != std::string::npos;
}

// ---- A chat-completions server ------------------------------------------------

using quarn::testing::LoopbackServer;
using quarn::testing::SeenRequest;

// A chat-completions server on 127.0.0.1 that answers every request with the
// next scripted reply content (the last one repeats) and records what it was
// sent.
class ChatServer {
 public:
  explicit ChatServer(std::vector<std::string> replies)
      : replies_(std::move(replies)),
        server_([this](int fd, const SeenRequest&, const std::atomic<bool>&) {
          size_t n = ++answered_;
          std::string body = "{\"id\":\"x\",\"model\":\"scripted-7b\",\"choices\":[{\"index\":0,"
                             "\"message\":{\"role\":\"assistant\",\"content\":";
          support::AppendJSONString(body, replies_[std::min(n, replies_.size()) - 1]);
          body += "}}]}";
          testing::SendAll(fd, testing::HttpResponse(200, body));
        }) {}

  std::string endpoint() const { return server_.base() + "/v1"; }
  std::vector<SeenRequest> requests() const { return server_.requests(); }

 private:
  const std::vector<std::string> replies_;
  std::atomic<size_t> answered_{0};
  LoopbackServer server_;  // last: its thread stops before the replies go
};

// The user message of a recorded chat request.
std::string userMessage(const SeenRequest& req) {
  nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.contains("messages") || body["messages"].size() != 2) {
    ADD_FAILURE() << "not a chat request: " << req.body;
    return "";
  }
  return body["messages"][1]["content"].get<std::string>();
}

// ---- A terminal for standard error --------------------------------------------

struct TerminalRun {
  int exit_code = -1;
  std::string out;       // standard output (a file)
  std::string terminal;  // what reached the terminal on standard error
};

// Runs quarn with standard error on a fresh pseudo-terminal (in raw mode, so
// the text arrives unchanged) and standard output in a file. The child
// inherits our descriptors 1 and 2, which point there for the duration.
TerminalRun runOnTerminal(const std::vector<std::string>& args, const std::string& dir) {
  TerminalRun res;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return res;
  }
  int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(slave, &t);
  cfmakeraw(&t);
  tcsetattr(slave, TCSANOW, &t);
  TempDir tmp;
  const std::string out_path = (tmp.path() / "stdout").string();
  int out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  // Whatever reaches the terminal is read while quarn runs, so it can never
  // block on a full terminal buffer.
  std::string seen;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    char buf[4096];
    while (true) {
      pollfd p{master, POLLIN, 0};
      int ready = ::poll(&p, 1, 20);
      if (ready > 0) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) {
          seen.append(buf, static_cast<size_t>(n));
          continue;
        }
      }
      if (done) break;
    }
  });

  std::fflush(stdout);
  std::fflush(stderr);
  int saved_out = ::dup(1);
  int saved_err = ::dup(2);
  ::dup2(out_fd, 1);
  ::dup2(slave, 2);
  support::Command cmd;
  cmd.argv = {testing::QuarnBinary()};
  cmd.argv.insert(cmd.argv.end(), args.begin(), args.end());
  cmd.dir = dir;
  cmd.inherit_stdio = true;
  auto r = support::Run(cmd);
  ::dup2(saved_out, 1);
  ::dup2(saved_err, 2);
  ::close(saved_out);
  ::close(saved_err);
  ::close(out_fd);
  ::close(slave);
  done = true;
  reader.join();
  ::close(master);
  EXPECT_TRUE(r.ok()) << r.error().Message();
  res.exit_code = r.ok() ? r->exit_code : -1;
  res.out = ReadFile(out_path);
  res.terminal = seen;
  return res;
}

// ---- The bundled examples ------------------------------------------------------

// Both examples convert with no hole and pass gno as the README shows. The
// Foundry one runs with standard error on a terminal, which shows one line
// per stage; the other, with standard error in a pipe, shows none.
TEST(ConvertCommand, ExamplesConvertAndPassGno) {
  TempDir tmp;
  const std::string solc = SolcjsPath();
  const std::string gno = GnoPath();

  const std::string token_out = (tmp.path() / "token").string();
  auto token = RunQuarn({"convert", "examples/token", "-o", token_out, "--verify", "--solc", solc,
                         "--gno", gno},
                        SourceDir());
  EXPECT_EQ(token.exit_code, 0) << token.out << token.err;
  EXPECT_EQ(token.err, "");
  EXPECT_TRUE(startsWith(token.out, "quarn convert: generated 8 files in " + token_out +
                                        " (attempts: 1)\n"
                                        "  - ownable/gnomod.toml\n"
                                        "  - ownable/ownable.gno\n"
                                        "  - ownable/solrt_gen.gno\n"
                                        "  - ownable/ownable_test.gno\n"
                                        "  - token/gnomod.toml\n"
                                        "  - token/token.gno\n"
                                        "  - token/solrt_gen.gno\n"
                                        "  - token/token_test.gno\n"
                                        "=== RUN   TestOwnableCompiles\n"))
      << token.out;
  EXPECT_TRUE(contains(token.out, "--- PASS: TestTokenCompiles")) << token.out;
  EXPECT_FALSE(contains(token.out, "Holes:"));
  EXPECT_TRUE(support::HasSuffix(
      token.out, "Verified: every package compiles and passes its tests; no TODO holes.\n"))
      << token.out;

  const std::string vault_out = (tmp.path() / "vault").string();
  TerminalRun vault = runOnTerminal({"convert", "examples/vault", "-o", vault_out, "--verify",
                                     "--solc", solc, "--gno", gno},
                                    SourceDir());
  EXPECT_EQ(vault.exit_code, 0) << vault.out << vault.terminal;
  EXPECT_TRUE(startsWith(vault.out, "quarn convert: generated 4 files in " + vault_out +
                                        " (attempts: 1)\n"
                                        "  - gnomod.toml\n"
                                        "  - vault.gno\n"
                                        "  - solrt_gen.gno\n"
                                        "  - vault_test.gno\n"
                                        "=== RUN   TestVaultCompiles\n"
                                        "--- PASS: TestVaultCompiles"))
      << vault.out;
  EXPECT_EQ(vault.terminal, "quarn convert: compiling\n"
                            "quarn convert: lowering 3 source file(s)\n"
                            "quarn convert: running passes\n"
                            "quarn convert: generating\n"
                            "quarn convert: writing 4 files to " + vault_out + "\n"
                            "quarn convert: verifying package 1 of 1 (" + vault_out + ")\n");
  // The OpenZeppelin imports came from the shims, through the remapping.
  EXPECT_FALSE(fs::exists(SourceDir() + "/examples/vault/lib"));
}

TEST(ConvertCommand, FailingGeneratedTestExitsOneAfterTheSummary) {
  TempDir tmp;
  const std::string out = (tmp.path() / "out").string();
  auto r = RunQuarn({"convert", Fixture("broken/Broken.sol"), "-o", out, "--verify", "--solc",
                     SolcjsPath(), "--gno", GnoPath()});
  EXPECT_EQ(r.exit_code, 1);
  const std::string summary = "quarn convert: generated 4 files in " + out +
                              " (attempts: 1)\n  - gnomod.toml\n  - broken.gno\n"
                              "  - solrt_gen.gno\n  - broken_test.gno\n";
  EXPECT_TRUE(startsWith(r.out, summary)) << r.out;
  // gno's report follows the summary on standard output ...
  EXPECT_TRUE(contains(r.out.substr(summary.size()), "Broken: cannot deploy")) << r.out;
  // ... and the error, with the same report, comes last.
  EXPECT_TRUE(startsWith(r.err, "error: verification failed:\n")) << r.err;
  EXPECT_TRUE(contains(r.err, "Broken: cannot deploy")) << r.err;
  EXPECT_TRUE(fs::exists(out + "/broken.gno")) << "the package is kept for inspection";
}

// What is left is said plainly: each TODO hole with the generated file:line
// that holds it and the Solidity line it came from, the exported functions
// that reach one (Get only through its helper), and that a package whose
// Init holds one is not ready to deploy. gno passes the package (holes
// compile), so the run exits 0, but the verdict is not a plain pass.
TEST(ConvertCommand, SummarySaysWhatIsLeftAndWhatCannotRun) {
  TempDir tmp;
  const std::string out = (tmp.path() / "out").string();
  auto r = RunQuarn({"convert", Fixture("inithole/InitHole.sol"), "-o", out, "--verify", "--solc",
                     SolcjsPath(), "--gno", GnoPath()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const std::string source = ReadFile(out + "/inithole.gno");
  std::vector<std::string> generated = support::Split(source, "\n");

  // Each listed place holds the stub of the hole named there; the Solidity
  // lines are those of the fixture (the keccak256 in the constructor, the
  // assembly block in helper).
  struct Want {
    std::string reason, function, solidity_line;
  };
  // Init and Get take or give a uint256, so their bodies are the typed
  // functions initTyped and getTyped behind the text-carrying wrappers.
  const std::vector<Want> wants = {{"UNSUPPORTED_CONVERSION", "initTyped", "11"},
                                   {"UNSUPPORTED_YUL", "helper", "15"}};
  const std::string head = "TODO holes left (each panics when reached):\n";
  size_t at = r.out.find(head);
  ASSERT_NE(at, std::string::npos) << r.out;
  at += head.size();
  std::vector<std::string> ids;
  for (const Want& w : wants) {
    size_t end = r.out.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = r.out.substr(at, end - at);
    at = end + 1;
    SCOPED_TRACE(line);
    const std::string prefix = "  " + out + "/inithole.gno:";
    ASSERT_TRUE(startsWith(line, prefix));
    const size_t colon = line.find(':', prefix.size());
    const int n = std::stoi(line.substr(prefix.size(), colon - prefix.size()));
    const std::string id = line.substr(colon + 7, 12);  // after ": hole "
    ids.push_back(id);
    EXPECT_EQ(line.substr(colon, 7), ": hole ");
    ASSERT_GE(n, 1);
    ASSERT_LE(static_cast<size_t>(n), generated.size());
    EXPECT_TRUE(contains(generated[n - 1], "panic(\"" + w.reason +
                                               "\") // TODO(quarn): review hole " + id))
        << generated[n - 1];
    EXPECT_TRUE(contains(line, " " + w.reason + " in " + w.function + " (Solidity "));
    EXPECT_TRUE(support::HasSuffix(line, "InitHole.sol:" + w.solidity_line + ")"));
  }
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(contains(r.out, "Exported functions that reach a TODO hole:\n  " + out +
                                  ": Init (through initTyped, which holds hole " + ids[0] +
                                  "), Get (through getTyped -> helper, which holds hole " +
                                  ids[1] + ")\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Plain (")) << "Plain reaches no hole";
  EXPECT_TRUE(contains(r.out, "Not ready to deploy: " + out + ": Init reaches TODO hole " +
                                  ids[0] + ", so the realm can never be initialised\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "--- PASS: TestInitHoleCompiles")) << r.out;
  EXPECT_TRUE(support::HasSuffix(
      r.out, "Verified with TODO holes: every package compiles and passes its tests, but 2 holes "
             "panic when reached (listed above); 1 package is not ready to deploy.\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Verified: ")) << r.out;
}

// A transaction carries only elementary values: the summary names each
// exported function it cannot call and the parameters in the way; internal
// functions and functions with elementary parameters are not named.
TEST(ConvertCommand, SummaryListsFunctionsATransactionCannotCall) {
  TempDir tmp;
  const std::string out = (tmp.path() / "out").string();
  auto r = RunQuarn({"convert", Fixture("surface/Surface.sol"), "-o", out, "--verify", "--solc",
                     SolcjsPath(), "--gno", GnoPath()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "Not callable with gnokey maketx call (a transaction cannot carry these "
                       "parameters; other realms and maketx run can call them):\n"
                       "  - surface.SetAll(values uint256[])\n"
                       "  - surface.Put(item Item)\n"
                       "  - surface.SignedWide(v int128)\n=== RUN"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Carried")) << r.out;
}

// An empty -o is refused before anything runs: it wrote nothing while the
// summary claimed files "generated in ".
TEST(ConvertCommand, EmptyOutputFolderIsAnError) {
  TempDir tmp;
  auto r = RunQuarn({"convert", Fixture("holes/Holes.sol"), "-o", "", "--verify", "--gno",
                     "/nonexistent/gno", "--solc", SolcjsPath()},
                    tmp.str());
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "error: -o needs an output folder (got an empty value); use -o . for this folder\n");
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

// Each bad input gives its error before anything is written.
TEST(ConvertCommand, BadInputLeavesNothingBehind) {
  TempDir tmp;
  tmp.Write("empty/notes.txt", "no Solidity here\n");
  tmp.Write("Bad.sol", "// SPDX-License-Identifier: MIT\npragma solidity ^0.8.20;\n"
                       "contract Bad { function f( }\n");
  tmp.Write("blocked", "a file, not a folder\n");
  const std::string holes = Fixture("holes/Holes.sol");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err_prefix;
  };
  const Case cases[] = {
      {"missing file",
       {"missing.sol", "-o", "out"},
       "error: no se pudo leer \"missing.sol\": stat missing.sol: no such file or directory\n"},
      {"no Solidity in the folder",
       {"empty", "-o", "out"},
       "error: no se encontraron archivos .sol en las rutas indicadas\n"},
      {"compile error", {"Bad.sol", "-o", "out"}, "error: errores de compilación solc:\n"},
      {"output folder is a file",
       {holes, "-o", "blocked"},
       "error: mkdir blocked: mkdir blocked: not a directory\n"},
      {"--ai not off or assist",
       {holes, "-o", "out", "--ai=Assist"},
       "error: --ai must be 'off' or 'assist' (got \"Assist\")\n"},
      {"output folder below a file",
       {holes, "-o", "blocked/out"},
       "error: stat blocked/out: stat blocked/out: not a directory\n"},
      // Module paths end up in gnomod.toml, imports and on chain: gno's
      // rules are checked first, and the value is shown quoted.
      {"module prefix with a shell command",
       {holes, "-o", "out", "--module-prefix", "gno.land/r/me;rm -rf ~"},
       "error: --module-prefix \"gno.land/r/me;rm -rf ~\" does not give gno package paths: "},
      {"module prefix with a newline",
       {holes, "-o", "out", "--module-prefix", "gno.land/r/me\nx"},
       "error: --module-prefix \"gno.land/r/me\\nx\" does not give gno package paths: "},
      {"module prefix without a letter namespace",
       {holes, "-o", "out", "--module-prefix", "gno.land"},
       "error: --module-prefix \"gno.land\" does not give gno package paths: "},
      {"runtime import that is no package path",
       {holes, "-o", "out", "--runtime-import", "gno.land/p/Me/solrt"},
       "error: --runtime-import \"gno.land/p/Me/solrt\" is not a gno package path: "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"convert", "--solc", SolcjsPath()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = RunQuarn(args, tmp.str());
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_TRUE(startsWith(r.err, c.err_prefix)) << c.name << ": " << r.err;
    EXPECT_FALSE(fs::exists(tmp.path() / "out")) << c.name;
    EXPECT_EQ(ReadFile((tmp.path() / "blocked").string()), "a file, not a folder\n") << c.name;
  }
  EXPECT_TRUE(contains(RunQuarn({"convert", "--solc", SolcjsPath(), "Bad.sol"}, tmp.str()).err,
                       "ParserError"));

  // A negative retry count is no error: it means no retry.
  auto negative = RunQuarn({"convert", "--max-retries", "-1", "-o", "neg", "--solc", SolcjsPath(),
                            holes},
                           tmp.str());
  EXPECT_EQ(negative.exit_code, 0) << negative.err;
  EXPECT_TRUE(startsWith(negative.out, "quarn convert: generated 4 files in neg (attempts: 1)\n"));
}

// The generator flags reach the packages; --gno without --verify verifies
// nothing (the gno named does not exist).
TEST(ConvertCommand, GeneratorFlagsShapeThePackages) {
  TempDir tmp;
  auto r = RunQuarn({"convert", Fixture("holes/Holes.sol"), "-o", "pkg", "--solc", SolcjsPath(),
                     "--module-prefix", "gno.land/r/me/", "--runtime-import", "gno.land/p/me/solrt",
                     "--no-tests", "--no-render", "--gno", "/nonexistent/gno"},
                    tmp.str());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(startsWith(r.out, "quarn convert: generated 2 files in pkg (attempts: 1)\n"
                                "  - gnomod.toml\n  - holes.gno\n"
                                "Holes: 2 total (lock: 0, ai: 0, TODO stubs: 2)\n"
                                "TODO holes left (each panics when reached):\n"
                                "  pkg/holes.gno:"))
      << r.out;
  // The two assembly blocks, on lines 9 and 15 of the fixture.
  // setRaw and getRaw carry a uint256: their bodies are the typed functions.
  EXPECT_TRUE(contains(r.out, " UNSUPPORTED_YUL in setRawTyped (Solidity " +
                                  Fixture("holes/Holes.sol") + ":9)\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, " UNSUPPORTED_YUL in getRawTyped (Solidity " +
                                  Fixture("holes/Holes.sol") + ":15)\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Not ready to deploy")) << r.out;
  EXPECT_TRUE(contains(ReadFile((tmp.path() / "pkg/gnomod.toml").string()),
                       "module = \"gno.land/r/me/holes\""));
  const std::string source = ReadFile((tmp.path() / "pkg/holes.gno").string());
  EXPECT_TRUE(contains(source, "\"gno.land/p/me/solrt\"")) << source;
  EXPECT_FALSE(contains(source, "func Render(")) << source;

  // --idiomatic also runs the token-standard detection: the token becomes a
  // native GRC-20 realm.
  auto idiomatic = RunQuarn({"convert", SourceDir() + "/examples/token", "--idiomatic", "-o",
                             "idiomatic", "--solc", SolcjsPath()},
                            tmp.str());
  EXPECT_EQ(idiomatic.exit_code, 0) << idiomatic.err;
  EXPECT_TRUE(contains(ReadFile((tmp.path() / "idiomatic/token/token.gno").string()),
                       "\"gno.land/p/nt/grc20/v0\""));

  // A token the template would change (a cap, an _update override) keeps
  // the ordinary translation, and the summary says why.
  auto capped = RunQuarn({"convert", TestdataPath("codegen/idiomatic/capped"), "--idiomatic", "-o",
                          "capped", "--solc", SolcjsPath()},
                         tmp.str());
  EXPECT_EQ(capped.exit_code, 0) << capped.err;
  EXPECT_TRUE(contains(capped.out,
                       "idiomatic: Capped: ordinary translation, not the GRC-20 template: "))
      << capped.out;
  EXPECT_TRUE(contains(capped.out, "public function cap has no counterpart in the template"))
      << capped.out;
  EXPECT_TRUE(contains(capped.out, "_update is overridden")) << capped.out;
  const std::string kept = ReadFile((tmp.path() / "capped/capped.gno").string());
  EXPECT_FALSE(contains(kept, "grc20")) << kept;
  EXPECT_TRUE(contains(kept, "func Cap() string")) << kept;
}

// ---- Assisted mode ---------------------------------------------------------------

const char kRight[] = "stored = v";
const char kWrong[] = "stored = v + 1";  // U256 has no + in Gno: the package does not compile
const char kStubLine[] = "panic(\"UNSUPPORTED_YUL\") // TODO(quarn): review hole ";

class AssistedConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = (tmp_.path() / "out").string();
    lock_ = (tmp_.path() / "quarn.lock").string();
  }

  // quarn convert --ai=assist of the one-hole fixture, verified by the real
  // gno, with the endpoint and any other flags given.
  support::ProcessResult convert(const std::vector<std::string>& flags,
                                 const std::vector<std::string>& env = {}) {
    std::vector<std::string> args = {"convert", Fixture("asm/Asm.sol"), "--ai=assist",
                                     "-o",      out_,                    "--lockfile",
                                     lock_,     "--solc",                SolcjsPath(),
                                     "--gno",   GnoPath()};
    args.insert(args.end(), flags.begin(), flags.end());
    // The test's own environment must not choose the model: the four
    // variables are empty (which counts as unset) unless env sets them.
    std::map<std::string, std::string> vars = {{"QUARN_AI_ENDPOINT", ""},
                                               {"QUARN_AI_MODEL", ""},
                                               {"QUARN_AI_API_KEY", ""},
                                               {"OPENAI_API_KEY", ""}};
    for (const std::string& e : env) vars[e.substr(0, e.find('='))] = e.substr(e.find('=') + 1);
    std::vector<std::string> full;
    for (const auto& [name, value] : vars) full.push_back(name + "=" + value);
    return RunQuarn(args, tmp_.str(), full);
  }

  std::string source() { return ReadFile(out_ + "/asm.gno"); }

  std::string summary(int attempts) {
    return "quarn convert: generated 4 files in " + out_ + " (attempts: " +
           std::to_string(attempts) +
           ")\n  - gnomod.toml\n  - asm.gno\n  - solrt_gen.gno\n  - asm_test.gno\n";
  }

  TempDir tmp_;
  std::string out_;
  std::string lock_;
};

// Which service, model and key a run uses, by flags and environment. A gno
// stand-in that passes everything "verifies" the answer (no gno runs; this
// test is about which service is asked), and each case writes to its own
// folder and lockfile, so no answer is served from an earlier case's.
TEST_F(AssistedConvert, FlagsAndEnvironmentChooseTheService) {
  ChatServer server({kRight});
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    std::vector<std::string> env;
    size_t requests;    // new requests the server sees
    std::string model;  // the model asked for, when it is asked
    std::string auth;   // the Authorization header, "" for none
  };
  const std::string at = server.endpoint();
  const std::string port = std::to_string(testing::ClosedLoopbackPort());
  const Case cases[] = {
      {"environment endpoint and model",
       {},
       {"QUARN_AI_ENDPOINT=" + at, "QUARN_AI_MODEL=env-model"},
       1, "env-model", ""},
      {"flags win over the environment",
       {"--ai-endpoint", at, "--ai-model", "flag-model"},
       {"QUARN_AI_ENDPOINT=http://127.0.0.1:" + port + "/v1",
        "QUARN_AI_MODEL=env-model"},
       1, "flag-model", ""},
      {"an explicit default endpoint still wins",
       {"--ai-endpoint", "http://localhost:11434/v1"},
       {"QUARN_AI_ENDPOINT=" + at}, 0, "", ""},
      {"an empty key falls back to QUARN_AI_API_KEY first",
       {"--ai-endpoint", at, "--ai-api-key", ""},
       {"QUARN_AI_API_KEY=k-quarn", "OPENAI_API_KEY=k-openai"}, 1, "qwen2.5-coder:7b",
       "Bearer k-quarn"},
      {"then OPENAI_API_KEY", {"--ai-endpoint", at}, {"OPENAI_API_KEY=k-openai"}, 1,
       "qwen2.5-coder:7b", "Bearer k-openai"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const size_t before = server.requests().size();
    const std::string run = std::to_string(++n);
    std::vector<std::string> flags = {"-o", (tmp_.path() / ("out-" + run)).string(), "--lockfile",
                                      (tmp_.path() / ("lock-" + run)).string(), "--gno",
                                      "/bin/true"};
    flags.insert(flags.end(), c.flags.begin(), c.flags.end());
    auto r = convert(flags, c.env);
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), before + c.requests) << c.name << ": " << r.err;
    if (c.requests == 0) {
      EXPECT_EQ(r.exit_code, 1) << c.name;
      EXPECT_TRUE(contains(r.err, "calling AI endpoint http://localhost:11434/v1/chat/completions"))
          << c.name << ": " << r.err;
      continue;
    }
    EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
    EXPECT_TRUE(contains(r.out, "Holes: 1 total (lock: 0, ai: 1, TODO stubs: 0)\n")) << c.name;
    EXPECT_EQ(nlohmann::json::parse(seen.back().body)["model"], c.model) << c.name;
    const auto auth = seen.back().headers.find("authorization");
    EXPECT_EQ(auth == seen.back().headers.end() ? "" : auth->second, c.auth) << c.name;
  }
}

// The model's first answer passes: it is spliced in, committed to the
// lockfile, and a second run takes it from there without any HTTP request.
TEST_F(AssistedConvert, FirstAnswerPassesAndTheLockfileServesTheNextRun) {
  ChatServer server({kRight});
  auto first = convert({"--ai-endpoint", server.endpoint()});
  EXPECT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_TRUE(startsWith(first.out,
                         summary(1) + "Holes: 1 total (lock: 0, ai: 1, TODO stubs: 0)\n"))
      << first.out;
  EXPECT_TRUE(contains(first.out, "--- PASS: TestAsmCompiles")) << first.out;
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/v1/chat/completions");
  EXPECT_TRUE(contains(userMessage(server.requests()[0]), "sstore(stored.slot, v)"));
  EXPECT_TRUE(contains(source(), " model=scripted-7b source=ai\n\tstored = v\n")) << source();

  nlohmann::json lock = nlohmann::json::parse(ReadFile(lock_), nullptr, false);
  ASSERT_FALSE(lock.is_discarded()) << ReadFile(lock_);
  ASSERT_EQ(lock["entries"].size(), 1u);
  const nlohmann::json& entry = lock["entries"].begin().value();
  EXPECT_EQ(entry["gno_code"], kRight);
  EXPECT_EQ(entry["verified"], true);
  EXPECT_EQ(entry["model"], "scripted-7b");

  // The endpoint now comes from the environment; it is never called.
  auto second = convert({}, {"QUARN_AI_ENDPOINT=" + server.endpoint()});
  EXPECT_EQ(second.exit_code, 0) << second.out << second.err;
  EXPECT_TRUE(startsWith(second.out,
                         summary(1) + "Holes: 1 total (lock: 1, ai: 0, TODO stubs: 0)\n"))
      << second.out;
  EXPECT_EQ(server.requests().size(), 1u) << "the second run asked the model";
  EXPECT_TRUE(contains(source(), " source=lock\n\tstored = v\n")) << source();
}

// The model is told the runtime's plain names (Require, U256FromU64); the
// package reaches its merged runtime as sol.Require and sol.U256FromU64, so
// the answer is spliced with those names and compiles. The lockfile keeps
// the answer as the model wrote it.
TEST_F(AssistedConvert, AnswerCallingTheRuntimeCompiles) {
  const std::string answer = "Require(!v.IsZero(), \"zero\")\nstored = v.Add(U256FromU64(1))";
  ChatServer server({answer});
  auto r = convert({"--ai-endpoint", server.endpoint(), "--max-retries", "0"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(startsWith(r.out, summary(1) + "Holes: 1 total (lock: 0, ai: 1, TODO stubs: 0)\n"))
      << r.out;
  EXPECT_TRUE(contains(source(), "\tsol.Require(!v.IsZero(), \"zero\")\n"
                                 "\tstored = v.Add(sol.U256FromU64(1))\n"))
      << source();
  nlohmann::json lock = nlohmann::json::parse(ReadFile(lock_), nullptr, false);
  ASSERT_FALSE(lock.is_discarded()) << ReadFile(lock_);
  ASSERT_EQ(lock["entries"].size(), 1u);
  EXPECT_EQ(lock["entries"].begin().value()["gno_code"], answer);
}

// A wrong answer fails gno; the model hears gno's error and answers again;
// the second answer passes and only it reaches the lockfile. Endpoint, model
// and key come from the environment.
TEST_F(AssistedConvert, WrongThenRightPassesOnTheSecondAttempt) {
  ChatServer server({kWrong, kRight});
  auto r = convert({}, {"QUARN_AI_ENDPOINT=" + server.endpoint(), "QUARN_AI_MODEL=tiny-coder",
                        "OPENAI_API_KEY=sk-local"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(startsWith(r.out, summary(2) + "Holes: 1 total (lock: 0, ai: 1, TODO stubs: 0)\n"))
      << r.out;
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].headers.at("authorization"), "Bearer sk-local");
  EXPECT_EQ(nlohmann::json::parse(requests[0].body)["model"], "tiny-coder");
  EXPECT_FALSE(contains(userMessage(requests[0]), "PREVIOUS ATTEMPT FAILED"));
  const std::string retry = userMessage(requests[1]);
  EXPECT_TRUE(contains(retry, "PREVIOUS ATTEMPT FAILED `gno test` WITH ERROR:\n")) << retry;
  EXPECT_TRUE(contains(retry, "asm.gno")) << "gno's error is not in the retry: " << retry;

  nlohmann::json lock = nlohmann::json::parse(ReadFile(lock_), nullptr, false);
  ASSERT_FALSE(lock.is_discarded());
  ASSERT_EQ(lock["entries"].size(), 1u);
  EXPECT_EQ(lock["entries"].begin().value()["gno_code"], kRight);
  EXPECT_FALSE(contains(source(), kWrong));
}

// Answers that never compile: the retries run out, the package is written
// with the stub, the error says so, and the lockfile is left alone.
TEST_F(AssistedConvert, AnswersThatNeverCompileRevertToStubs) {
  const std::string earlier = "{\n  \"version\": \"1\",\n  \"entries\": {}\n}\n";
  testing::WriteFile(lock_, earlier);
  ChatServer server({kWrong});
  auto r = convert({"--ai-endpoint", server.endpoint(), "--max-retries", "1"});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(startsWith(r.out, summary(2) + "Holes: 1 total (lock: 0, ai: 0, TODO stubs: 1)\n"))
      << r.out;
  EXPECT_TRUE(startsWith(
      r.err, "error: verification failed after 2 AI attempt(s); reverted to safe TODO stubs:\n"))
      << r.err;
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE(contains(source(), kStubLine)) << source();
  EXPECT_FALSE(contains(source(), kWrong));
  EXPECT_TRUE(fs::exists(out_ + "/asm_test.gno"));
  EXPECT_EQ(ReadFile(lock_), earlier);
}

// An answer that is not Go statements is refused before it reaches the file:
// the hole keeps its stub, the package still passes, the model is asked
// again with the reason, its next answer passes and is locked, and the
// summary names the refused answer. Nothing of the refused text is stored.
TEST_F(AssistedConvert, RefusedAnswerIsToldToTheModelAndReported) {
  const std::string junk = "this is not go code }}}";
  ChatServer server({junk, kRight});
  auto r = convert({"--ai-endpoint", server.endpoint()});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(startsWith(r.out, summary(2) + "Holes: 1 total (lock: 0, ai: 1, TODO stubs: 0)\n"
                                             "Refused model answer: hole "))
      << r.out;
  EXPECT_TRUE(contains(r.out, ": the answer does not parse as Go statements: ")) << r.out;
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(contains(userMessage(requests[1]), "your previous answer was rejected: the answer "
                                                 "does not parse as Go statements"))
      << userMessage(requests[1]);
  EXPECT_TRUE(contains(source(), " source=ai\n\tstored = v\n")) << source();
  EXPECT_FALSE(contains(source(), "this is not go code"));
  EXPECT_FALSE(contains(ReadFile(lock_), "this is not go code"));
  EXPECT_TRUE(contains(ReadFile(lock_), "\"gno_code\": \"stored = v\"")) << ReadFile(lock_);
  EXPECT_TRUE(support::HasSuffix(
      r.out, "Verified: every package compiles and passes its tests; no TODO holes.\n"))
      << r.out;
}

// No model answers: the hole keeps its stub, the package is written and
// verified, and the run reports the failure with exit status 1.
TEST_F(AssistedConvert, ServerDownKeepsTheStubAndReportsIt) {
  const std::string endpoint =
      "http://127.0.0.1:" + std::to_string(testing::ClosedLoopbackPort()) + "/v1";
  auto r = convert({"--ai-endpoint", endpoint});
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(startsWith(r.out, summary(1) + "Holes: 1 total (lock: 0, ai: 0, TODO stubs: 1)\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "--- PASS: TestAsmCompiles")) << r.out;
  EXPECT_TRUE(startsWith(r.err,
                         "error: AI resolution failed for 1 hole(s); each keeps its TODO stub:\n"
                         "  hole "))
      << r.err;
  EXPECT_TRUE(contains(r.err, ": calling AI endpoint " + endpoint + "/chat/completions: "))
      << r.err;
  EXPECT_TRUE(contains(source(), kStubLine)) << source();
  EXPECT_FALSE(fs::exists(lock_));
}

}  // namespace
}  // namespace quarn::cli
