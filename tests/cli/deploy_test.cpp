#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/app.h"
#include "test_support.h"

namespace quarn::cli {
namespace {

struct Outcome {
  bool ok;
  std::string error;
  std::string out;
  std::string err;
};

Outcome deploy(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Status st = runDeploy(args, Io{out, err});
  return {st.ok(), st.ok() ? "" : st.error().Message(), out.str(), err.str()};
}

// Replaces every "{DIR}" in each argument.
std::vector<std::string> fill(std::vector<std::string> args, const std::string& dir) {
  for (std::string& a : args) {
    for (size_t at = a.find("{DIR}"); at != std::string::npos; at = a.find("{DIR}", at)) {
      a.replace(at, 5, dir);
      at += dir.size();
    }
  }
  return args;
}

constexpr const char* kOnyxRPC = "https://rpc.onyx.testnets.gno.land:443";
constexpr const char* kOnyxWeb = "https://onyx.testnets.gno.land";
constexpr const char* kFees =
    "-broadcast=true -max-deposit 20000000ugnot -gas-fee 1000000ugnot -gas-wanted 150000000";

// A package folder whose gnomod.toml names gno.land/r/demo/token.
struct Package {
  testing::TempDir tmp;
  std::string dir = tmp.str() + "/token";
  std::string bare = tmp.str() + "/bare";  // no gnomod.toml
  Package() {
    tmp.Write("token/gnomod.toml", "module = \"gno.land/r/demo/token\"\ngno = \"0.9\"\n");
    tmp.Write("token/token.gno", "package token\n");
    tmp.Write("bare/x.gno", "package x\n");
  }
};

TEST(DeployCommand, DryRunOutput) {
  Package p;
  Outcome r = deploy({p.dir});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "quarn deploy (onyx / onyx-1)\n"
            "  pkgpath : gno.land/r/demo/token\n"
            "  pkgdir  : " +
                p.dir +
                "\n"
                "  gnoweb  : https://onyx.testnets.gno.land/r/demo/token\n"
                "\n"
                "Command:\n"
                "  gnokey maketx addpkg -pkgpath gno.land/r/demo/token -pkgdir " +
                p.dir +
                " -chainid onyx-1 -remote https://rpc.onyx.testnets.gno.land:443 "
                "-broadcast=true -max-deposit 20000000ugnot -gas-fee 1000000ugnot "
                "-gas-wanted 150000000 quarn-deployer\n"
                "\n"
                "Dry run only. Pass --broadcast to execute with gnokey.\n");
}

// The presets, the overrides and the optional arguments. Each case gives the
// first line, the gnoweb line and the command line of the dry run.
TEST(DeployCommand, PresetsAndOverrides) {
  Package p;
  struct Case {
    std::vector<std::string> args;
    std::string first;
    std::string web;
    std::string command;
  };
  const std::string pkg = "-pkgpath gno.land/r/demo/token -pkgdir " + p.dir;
  const Case cases[] = {
      {{"--network", "ONYX", "{DIR}"},
       "quarn deploy (ONYX / onyx-1)",
       std::string(kOnyxWeb) + "/r/demo/token",
       "gnokey maketx addpkg " + pkg + " -chainid onyx-1 -remote " + kOnyxRPC + " " + kFees +
           " quarn-deployer"},
      {{"--network=testnet", "{DIR}"},
       "quarn deploy (testnet / onyx-1)",
       std::string(kOnyxWeb) + "/r/demo/token",
       "gnokey maketx addpkg " + pkg + " -chainid onyx-1 -remote " + kOnyxRPC + " " + kFees +
           " quarn-deployer"},
      {{"{DIR}", "-network", "mainnet"},
       "quarn deploy (mainnet / gnoland-1)",
       "https://gno.land/r/demo/token",
       "gnokey maketx addpkg " + pkg + " -chainid gnoland-1 -remote https://rpc.gno.land:443 " +
           kFees + " quarn-deployer"},
      {{"--network", "local", "{DIR}"},
       "quarn deploy (local / dev)",
       "http://127.0.0.1:8888/r/demo/token",
       "gnokey maketx addpkg " + pkg + " -chainid dev -remote 127.0.0.1:26657 " + kFees +
           " quarn-deployer"},
      {{"--network", "Dev", "{DIR}"},
       "quarn deploy (Dev / dev)",
       "http://127.0.0.1:8888/r/demo/token",
       "gnokey maketx addpkg " + pkg + " -chainid dev -remote 127.0.0.1:26657 " + kFees +
           " quarn-deployer"},
      // An empty chainid keeps the preset's; remote overrides; the web address
      // always comes from the preset.
      {{"{DIR}", "--chainid", "", "--remote", "http://node.example:26657", "--key", "g1abc"},
       "quarn deploy (onyx / onyx-1)",
       std::string(kOnyxWeb) + "/r/demo/token",
       "gnokey maketx addpkg " + pkg + " -chainid onyx-1 -remote http://node.example:26657 " +
           kFees + " g1abc"},
      {{"--network", "local", "--chainid", "test-9", "{DIR}"},
       "quarn deploy (local / test-9)",
       "http://127.0.0.1:8888/r/demo/token",
       "gnokey maketx addpkg " + pkg + " -chainid test-9 -remote 127.0.0.1:26657 " + kFees +
           " quarn-deployer"},
      // Empty fee values drop their two arguments; an empty key stays, quoted.
      {{"--max-deposit=", "--gas-fee", "", "--gas-wanted=", "--key=", "{DIR}"},
       "quarn deploy (onyx / onyx-1)",
       std::string(kOnyxWeb) + "/r/demo/token",
       "gnokey maketx addpkg " + pkg + " -chainid onyx-1 -remote " + kOnyxRPC +
           " -broadcast=true ''"},
      {{"--gas-fee", "5ugnot", "--gnokey", "/opt/gno/bin/gnokey", "{DIR}", "ignored-extra"},
       "quarn deploy (onyx / onyx-1)",
       std::string(kOnyxWeb) + "/r/demo/token",
       "/opt/gno/bin/gnokey maketx addpkg " + pkg + " -chainid onyx-1 -remote " + kOnyxRPC +
           " -broadcast=true -max-deposit 20000000ugnot -gas-fee 5ugnot -gas-wanted 150000000 "
           "quarn-deployer"},
      // An explicit package path needs no gnomod.toml; one outside the
      // platform domain is shown whole under the web address.
      {{"--pkgpath", "example.org/r/x", p.bare},
       "quarn deploy (onyx / onyx-1)",
       std::string(kOnyxWeb) + "/example.org/r/x",
       "gnokey maketx addpkg -pkgpath example.org/r/x -pkgdir " + p.bare + " -chainid onyx-1 " +
           "-remote " + kOnyxRPC + " " + kFees + " quarn-deployer"},
      {{"--pkgpath", "gno.landmark/r/x", p.bare},
       "quarn deploy (onyx / onyx-1)",
       std::string(kOnyxWeb) + "/gno.landmark/r/x",
       "gnokey maketx addpkg -pkgpath gno.landmark/r/x -pkgdir " + p.bare + " -chainid onyx-1 " +
           "-remote " + kOnyxRPC + " " + kFees + " quarn-deployer"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = fill(c.args, p.dir);
    SCOPED_TRACE(c.first + " " + c.command);
    Outcome r = deploy(args);
    ASSERT_TRUE(r.ok) << r.error;
    std::istringstream lines(r.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 9u) << r.out;
    EXPECT_EQ(got[0], c.first);
    EXPECT_EQ(got[3], "  gnoweb  : " + c.web);
    EXPECT_EQ(got[6], "  " + c.command);
  }
}

TEST(DeployCommand, Failures) {
  Package p;
  const std::string gnomod = p.bare + "/gnomod.toml";
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{}, "usage: quarn deploy [options] <pkg-dir>"},
      {{"--network", "onyx"}, "usage: quarn deploy [options] <pkg-dir>"},
      // Unknown even with the chain id and endpoint given.
      {{"--network", "Testnet5", "--chainid", "c-1", "--remote", "h:1", p.dir},
       "unknown --network \"Testnet5\" (expected 'onyx', 'mainnet', or 'local')"},
      // The package path is looked for before the network.
      {{"--network", "bogus", p.bare},
       "could not read module from " + gnomod + " (pass --pkgpath explicitly): open " + gnomod +
           ": no such file or directory"},
      // Broadcasting with a gnokey that is not there: nothing ran.
      {{"--broadcast", "--gnokey", "/nonexistent/gnokey", p.dir},
       "fork/exec /nonexistent/gnokey: no such file or directory"},
  };
  for (const Case& c : cases) {
    Outcome r = deploy(c.args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
}

// What a gnomod.toml yields: the package path, or the wrapped error.
TEST(DeployCommand, ModuleFromGnomod) {
  const std::string long_line(64 * 1024, 'x');
  struct Case {
    const char* name;
    std::string content;
    std::string pkgpath;  // empty: an error is expected
    std::string cause;    // the error after "(pass --pkgpath explicitly): ", {F} the file
    std::string refused = "";  // the quoted path of an "invalid package path" error
  };
  const Case cases[] = {
      {"double quotes", "module = \"gno.land/r/x/y\"\n", "gno.land/r/x/y", ""},
      {"single quotes", "module = 'gno.land/r/x/y'\n", "gno.land/r/x/y", ""},
      {"no spaces, no newline", "module=\"gno.land/r/x/y\"", "gno.land/r/x/y", ""},
      {"white space and stacked quotes", "\t  module   =  \"'gno.land/r/x/y'\"  \r\n",
       "gno.land/r/x/y", ""},
      {"bare value", "module = gno.land/r/x/y\n", "gno.land/r/x/y", ""},
      {"first accepted line wins",
       "module = \"\"\nmodule gno.land/r/x/z\nmodule = \"gno.land/r/a/b\"\nmodule = "
       "\"gno.land/r/c/d\"\n",
       "gno.land/r/a/b", ""},
      {"a 64 KiB line is read", "# " + long_line.substr(2) + "\nmodule = \"gno.land/r/x/y\"\n",
       "gno.land/r/x/y", ""},
      {"a module line before a long one", "module = \"gno.land/r/x/y\"\n" + long_line + "x\n",
       "gno.land/r/x/y", ""},
      // Read as it is written, then refused as a package path.
      {"value with an =", "module = \"a=b\"\n", "", "", "\"a=b\""},
      {"value with a newline escape", "module = \"gno.land/r/x\\ny\"\n", "", "",
       "\"gno.land/r/x\\\\ny\""},
      {"no = sign", "module x/y\n", "", "no module entry found in {F}"},
      {"empty file", "", "", "no module entry found in {F}"},
      {"empty value", "module = \"\"\ngno = \"0.9\"\n", "", "no module entry found in {F}"},
      {"line over 64 KiB", "# " + long_line + "\nmodule = \"x/y\"\n", "",
       "reading {F}: line 1 is longer than 64 KiB"},
      {"line over 64 KiB at the end", "gno = \"0.9\"\n" + long_line + "x", "",
       "reading {F}: line 2 is longer than 64 KiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir tmp;
    const std::string file = tmp.Write("pkg/gnomod.toml", c.content);
    Outcome r = deploy({"--network", "local", tmp.str() + "/pkg"});
    if (!c.refused.empty()) {
      EXPECT_EQ(r.error.rfind("invalid package path " + c.refused + ": ", 0), 0u) << r.error;
      EXPECT_EQ(r.out, "");
    } else if (c.pkgpath.empty()) {
      std::string cause = c.cause;
      cause.replace(cause.find("{F}"), 3, file);
      EXPECT_EQ(r.error,
                "could not read module from " + file + " (pass --pkgpath explicitly): " + cause);
      EXPECT_EQ(r.out, "");
    } else {
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_NE(r.out.find("\n  pkgpath : " + c.pkgpath + "\n"), std::string::npos) << r.out;
    }
  }

  // A folder where the file should be: a read error.
  testing::TempDir tmp;
  tmp.Write("pkg/gnomod.toml/x", "");
  const std::string file = tmp.str() + "/pkg/gnomod.toml";
  EXPECT_EQ(deploy({tmp.str() + "/pkg"}).error, "could not read module from " + file +
                                                    " (pass --pkgpath explicitly): read " + file +
                                                    ": is a directory");
}

// The printed command can be pasted into a shell: arguments that need it are
// quoted, ordinary ones are not. (The e2e test runs such a line through bash.)
TEST(DeployCommand, CommandLineQuoting) {
  Package p;
  struct Case {
    std::string flag;
    std::string value;
    std::string shown;
  };
  const Case cases[] = {
      {"--key", "quarn-deployer", "quarn-deployer"},
      {"--key", "g1abc@x:y,z+%", "g1abc@x:y,z+%"},
      {"--key", "my key", "'my key'"},
      {"--key", "it's", "'it'\\''s'"},
      {"--key", "$HOME`id`*~", "'$HOME`id`*~'"},
      {"--key", "\"q\" !x", "'\"q\" !x'"},
      {"--key", "", "''"},
      {"--key", "a\nb\t'c'!\\", "$'a\\nb\\t\\'c\\'\\x21\\\\'"},
      {"--key", "ñandú", "'ñandú'"},
      {"--remote", "http://h:1/?a=b&c", "'http://h:1/?a=b&c'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Outcome r = deploy({c.flag, c.value, "--max-deposit=", "--gas-fee=", "--gas-wanted=", p.dir});
    ASSERT_TRUE(r.ok) << r.error;
    size_t at = r.out.find("Command:\n  ");
    ASSERT_NE(at, std::string::npos);
    std::string line = r.out.substr(at + 11, r.out.find('\n', at + 11) - at - 11);
    if (c.flag == "--key") {
      EXPECT_EQ(line, "gnokey maketx addpkg -pkgpath gno.land/r/demo/token -pkgdir " + p.dir +
                          " -chainid onyx-1 -remote " + kOnyxRPC + " -broadcast=true " + c.shown);
    } else {
      EXPECT_NE(line.find(" -remote " + c.shown + " "), std::string::npos) << line;
    }
  }

  // The program word: an "=" in it would make the shell read an assignment.
  for (auto [gnokey, shown] :
       {std::pair<std::string, std::string>{"/opt/bin/gnokey", "/opt/bin/gnokey"},
        {"/opt/a=b/gnokey", "'/opt/a=b/gnokey'"},
        {"/my tools/gnokey", "'/my tools/gnokey'"}}) {
    Outcome r = deploy({"--gnokey", gnokey, p.dir});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_NE(r.out.find("Command:\n  " + shown + " maketx addpkg "), std::string::npos) << r.out;
  }
}

// Package paths are checked against gno's rules before anything is printed
// or run; the refusal quotes the path, so no control character reaches the
// terminal.
TEST(DeployCommand, PackagePathsFollowGnoRules) {
  Package p;
  const char* accepted[] = {"gno.land/r/demo/token", "gno.land/p/demo/a-b_c/v2",
                            "sub.test-net.gno.land/r/x1", "gno.land/e/g1abc/run"};
  for (const char* path : accepted) {
    Outcome r = deploy({"--pkgpath", path, p.dir});
    EXPECT_TRUE(r.ok) << path << ": " << r.error;
    EXPECT_NE(r.out.find(std::string("\n  pkgpath : ") + path + "\n"), std::string::npos);
  }
  struct Refused {
    std::string path;
    std::string quoted;
  };
  const Refused refused[] = {
      {"x;rm -rf ~", "\"x;rm -rf ~\""},
      {"gno.land/r/x\nrm -rf ~", "\"gno.land/r/x\\nrm -rf ~\""},
      {"gno.land/r/x\x1b[2J", "\"gno.land/r/x\\x1b[2J\""},
      {"gno.land/r/Demo/token", "\"gno.land/r/Demo/token\""},
      {"gno.land/r/a//b", "\"gno.land/r/a//b\""},
      {"gno.land/r/a/", "\"gno.land/r/a/\""},
      {"gno.land/r/a/../b", "\"gno.land/r/a/../b\""},
      {"gno.land/r/-a", "\"gno.land/r/-a\""},
      {"gno.land/r/a__b", "\"gno.land/r/a__b\""},
      {"gno.land/r/a-", "\"gno.land/r/a-\""},
      {"gno.land/r/1a", "\"gno.land/r/1a\""},
      {"gno.land/rr/a", "\"gno.land/rr/a\""},
      {"gno.land/r", "\"gno.land/r\""},
      {"gno.land/r/a b", "\"gno.land/r/a b\""},
      {"gno.land/r/a#sub", "\"gno.land/r/a#sub\""},
      {"GNO.land/r/a", "\"GNO.land/r/a\""},
      {"localhost/r/a", "\"localhost/r/a\""},
      {"math/big", "\"math/big\""},
  };
  for (const Refused& c : refused) {
    Outcome r = deploy({"--pkgpath", c.path, p.dir});
    EXPECT_FALSE(r.ok) << c.path;
    EXPECT_EQ(r.error, "invalid package path " + c.quoted +
                           ": gno expects <domain>/<letter>/<name>[/<name>...], e.g. "
                           "gno.land/r/yourname/token (lower-case letters and digits, single '-' "
                           "or '_' between them)");
    EXPECT_EQ(r.out, "");
  }
  // The same rules hold for a path read from gnomod.toml.
  testing::TempDir tmp;
  tmp.Write("pkg/gnomod.toml", "module = \"gno.land/r/x;touch /tmp/owned\"\n");
  Outcome r = deploy({tmp.str() + "/pkg"});
  EXPECT_EQ(r.error.rfind("invalid package path \"gno.land/r/x;touch /tmp/owned\": ", 0), 0u)
      << r.error;
}

// A TODO hole panics when reached: a package holding one is refused unless
// --allow-holes is given, and then a warning names where the holes are. The
// package folder's name is shown escaped.
TEST(DeployCommand, PackagesWithHoles) {
  testing::TempDir tmp;
  const std::string dir = tmp.str() + "/vault\x1b[1m";
  tmp.Write("vault\x1b[1m/gnomod.toml", "module = \"gno.land/r/demo/vault\"\n");
  tmp.Write("vault\x1b[1m/vault.gno",
            "package vault\n\nfunc A() {\n\tpanic(\"UNSUPPORTED_YUL\") // TODO(quarn): review "
            "hole 0123456789ab\n}\n\nfunc B() {\n\tpanic(\"LOW_LEVEL_CALL\") // TODO(quarn): "
            "review hole ba9876543210\n}\n");
  // Tests and subfolders are not the package's code.
  tmp.Write("vault\x1b[1m/vault_test.gno", "// TODO(quarn): review hole 000000000000\n");
  tmp.Write("vault\x1b[1m/sub/x.gno", "// TODO(quarn): review hole 111111111111\n");
  const std::string shown = "\"" + tmp.str() + "/vault\\x1b[1m\"";

  Outcome refused = deploy({dir});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "package " + shown +
                               " holds 2 TODO holes that panic when reached (vault.gno:4, "
                               "vault.gno:8): resolve them, or pass --allow-holes to deploy it "
                               "anyway");
  EXPECT_EQ(refused.out, "");

  Outcome allowed = deploy({"--allow-holes", dir});
  ASSERT_TRUE(allowed.ok) << allowed.error;
  EXPECT_EQ(allowed.err, "warning: package " + shown +
                             " holds 2 TODO holes that panic when reached (vault.gno:4, "
                             "vault.gno:8)\n");
  EXPECT_NE(allowed.out.find("  pkgdir  : " + shown + "\n"), std::string::npos) << allowed.out;
  EXPECT_EQ(allowed.out.find('\x1b'), std::string::npos);

  // A package without holes deploys without a word on standard error.
  Package p;
  Outcome clean = deploy({p.dir});
  EXPECT_TRUE(clean.ok);
  EXPECT_EQ(clean.err, "");
}

// A package whose construction reaches a hole is useless once published; the
// refusal and the warning say so, naming Init (the constructor with
// arguments) or the package initialiser, also when the hole sits in a
// function the construction calls. A hole elsewhere adds no such sentence.
TEST(DeployCommand, ConstructionThatReachesAHoleIsNamed) {
  const std::string stub = "\tpanic(\"UNSUPPORTED_YUL\") // TODO(quarn): review hole ";
  struct Case {
    const char* name;
    std::string source;
    std::string sentence;  // empty: none expected
  };
  const std::vector<Case> cases = {
      {"Init holds it", "func Init(cur realm, x int) {\n" + stub + "aaaaaaaaaaaa\n}\n",
       "; Init reaches TODO hole aaaaaaaaaaaa, so the realm can never be initialised"},
      {"Init through a helper",
       "func Init(cur realm, x int) {\n\tsetUp(x)\n}\n\nfunc setUp(x int) {\n\tif x > 0 {\n" +
           stub + "bbbbbbbbbbbb\n\t}\n}\n",
       "; Init reaches TODO hole bbbbbbbbbbbb, so the realm can never be initialised"},
      {"the package initialiser",
       "func init() {\n" + stub + "cccccccccccc\n}\n\nfunc Get() int {\n\treturn 1\n}\n",
       "; its initialiser (state initialisers and constructor) reaches TODO hole cccccccccccc, so "
       "every exported function fails"},
      {"an ordinary function",
       "func Init(cur realm, x int) {\n\tv = x\n}\n\nfunc Get() int {\n" + stub +
           "dddddddddddd\n\treturn v\n}\n",
       ""},
      // The stub's text inside a string is no stub, and a method of the same
      // name as a function is not that function.
      {"text that only looks like a stub",
       "func Init(cur realm, x int) {\n\tmsg := \"// TODO(quarn): review hole eeeeeeeeeeee\"\n"
       "\tvar t T\n\tt.helper()\n}\n\nfunc (t T) helper() {}\n\nfunc helper() {\n" +
           stub + "ffffffffffff\n}\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir tmp;
    tmp.Write("pkg/gnomod.toml", "module = \"gno.land/r/demo/pkg\"\n");
    tmp.Write("pkg/pkg.gno", "package pkg\n\nvar v int\n\n" + c.source);
    const std::string dir = tmp.str() + "/pkg";
    Outcome refused = deploy({dir});
    EXPECT_FALSE(refused.ok);
    const std::string tail =
        c.sentence + ": resolve them, or pass --allow-holes to deploy it anyway";
    EXPECT_TRUE(refused.error.size() > tail.size() &&
                refused.error.compare(refused.error.size() - tail.size(), tail.size(), tail) == 0)
        << refused.error;
    EXPECT_EQ(refused.error.find("Init reaches") != std::string::npos ||
                  refused.error.find("initialiser") != std::string::npos,
              !c.sentence.empty())
        << refused.error;
    Outcome allowed = deploy({"--allow-holes", dir});
    ASSERT_TRUE(allowed.ok) << allowed.error;
    const std::string warned = ")" + c.sentence + "\n";
    EXPECT_TRUE(allowed.err.size() > warned.size() &&
                allowed.err.compare(allowed.err.size() - warned.size(), warned.size(), warned) == 0)
        << allowed.err;
  }
}

}  // namespace
}  // namespace quarn::cli
