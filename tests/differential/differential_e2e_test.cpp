#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/gotext.h"
#include "test_support.h"

namespace quarn {
namespace {

using testing::GnoPath;
using testing::ReadFile;
using testing::RunQuarn;
using testing::SolcjsPath;
using testing::TempDir;
using testing::TestdataPath;

TEST(Differential, Uint8ProductAgreesWithTheEVM) {
  // uint8 * 1000 is checked at the compiler's operand type (uint16): the EVM
  // reverts with Panic(0x11) for 66 and 255, and so must the package.
  TempDir tmp;
  auto r = RunQuarn({"convert", "--solc", SolcjsPath(), "--gno", GnoPath(), "-o",
                     tmp.str() + "/out", "--differential", "--seed", "11", "--runs", "4",
                     TestdataPath("differential/mixed")});
  std::string all = r.out + r.err;
  EXPECT_EQ(r.exit_code, 0) << all;
  EXPECT_EQ(all.find("DIVERGES"), std::string::npos) << all;
  EXPECT_NE(all.find("): agrees"), std::string::npos) << all;
}

// Contracts holding a token's address: construction only stores it, as in
// Solidity, and a call to an address where no token is reverts on both
// sides (the check deploys each contract alone, with random addresses).
TEST(Differential, TokenHoldersAgreeWithTheEVM) {
  for (const std::string& src :
       {testing::SourceDir() + "/examples/vault", TestdataPath("codegen/xrealm/Bank.sol")}) {
    SCOPED_TRACE(src);
    TempDir tmp;
    auto r = RunQuarn({"convert", "--solc", SolcjsPath(), "--gno", GnoPath(), "-o",
                       tmp.str() + "/out", "--differential", "--seed", "1", "--runs", "8", src});
    std::string all = r.out + r.err;
    EXPECT_EQ(r.exit_code, 0) << all;
    EXPECT_EQ(all.find("DIVERGES"), std::string::npos) << all;
    EXPECT_NE(all.find("): agrees"), std::string::npos) << all;
  }
}

// A package that agrees, then the same package changed by one operator or
// one constant: verify --differential must tell.
TEST(Differential, DetectsAPackageChangedByOneOperatorOrConstant) {
  TempDir tmp;
  const std::string out = tmp.str() + "/out";
  const std::string src = TestdataPath("differential/counter/Counter.sol");
  auto conv = RunQuarn({"convert", "--solc", SolcjsPath(), "-o", out, src});
  ASSERT_EQ(conv.exit_code, 0) << conv.out << conv.err;
  const std::string file = out + "/counter.gno";
  const std::string original = ReadFile(file);
  auto verify = [&]() {
    return RunQuarn({"verify", "--solc", SolcjsPath(), "--gno", GnoPath(), "--differential",
                     "--seed", "5", "--runs", "6", "--source", src, out});
  };
  auto clean = verify();
  EXPECT_EQ(clean.exit_code, 0) << clean.out << clean.err;
  EXPECT_NE(clean.out.find("Counter (" + out + "): agrees"), std::string::npos) << clean.out;

  struct Change {
    std::string from, to, expect;
  };
  // The package's runtime file holds only what its code uses, so the changed
  // operator is one it has: Mul, which reading a uint256 from text needs.
  const std::vector<Change> changes = {
      {"total = total.Add(v)", "total = total.Mul(v)", "add("},
      {"uint64 = 7", "uint64 = 8", "STEP()"},
  };
  for (const Change& c : changes) {
    size_t at = original.find(c.from);
    ASSERT_NE(at, std::string::npos) << "the generated package no longer holds " << c.from;
    std::string changed = original;
    changed.replace(at, c.from.size(), c.to);
    testing::WriteFile(file, changed);
    auto r = verify();
    std::string all = r.out + r.err;
    EXPECT_EQ(r.exit_code, 1) << c.to << "\n" << all;
    EXPECT_NE(all.find("DIVERGES"), std::string::npos) << all;
    EXPECT_NE(all.find("reproduction ("), std::string::npos) << all;
    EXPECT_NE(all.find(c.expect), std::string::npos) << all;
  }
  testing::WriteFile(file, original);
}

}  // namespace
}  // namespace quarn
