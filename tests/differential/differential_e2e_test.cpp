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

// The known wrong result: uint8 * 1000 reverts with Panic(0x11) in Solidity
// (the product is computed in uint8) where the translation widens it.
TEST(Differential, ReportsTheUint8ProductAsAShrunkReproduction) {
  TempDir tmp;
  auto r = RunQuarn({"convert", "--solc", SolcjsPath(), "--gno", GnoPath(), "-o",
                     tmp.str() + "/out", "--differential", "--seed", "11", "--runs", "4",
                     TestdataPath("differential/mixed")});
  std::string all = r.out + r.err;
  if (all.find("DIVERGES") == std::string::npos && r.exit_code == 0) {
    GTEST_SKIP() << "uint8 * 1000 now agrees with the EVM:\n" << all;
  }
  EXPECT_EQ(r.exit_code, 1) << all;
  EXPECT_NE(all.find("reproduction (1 call)"), std::string::npos) << all;
  EXPECT_NE(all.find("1. mixed("), std::string::npos) << all;
  EXPECT_NE(all.find("EVM reverted Panic(0x11)"), std::string::npos) << all;
  EXPECT_NE(all.find("Mixed.sol:5"), std::string::npos) << all;
  EXPECT_NE(all.find("differential check: 1 contract(s) diverge"), std::string::npos) << all;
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
  const std::vector<Change> changes = {
      {"total = total.Add(v)", "total = total.Sub(v)", "add("},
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
