// The reliability corpus side by side with the EVM: one contract of each of
// the corpus generator's templates (tests/codegen/corpus/gen_corpus.py),
// converted and run differentially with a fixed seed.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/gotext.h"
#include "support/subprocess.h"
#include "test_support.h"

namespace quarn {
namespace {

using testing::GnoPath;
using testing::RunQuarn;
using testing::SolcjsPath;
using testing::TempDir;

// The generator writes its templates in turn, so the first files hold one
// contract of each.
const std::vector<std::string>& templates() {
  static const std::vector<std::string> names = {
      "token",     "vault",       "staking",   "voting",    "auction",   "multisig",
      "registry",  "inherit",     "mathlib",   "accumulator", "flags",   "leaderboard",
      "orderbook", "pair",        "escrow",    "crowdfund", "nft",       "timelock",
      "pricefeed", "numbers",     "allowlist", "vesting",   "bank",      "lottery",
      "factory",   "shapes",      "tokenstaking", "multitoken", "game"};
  return names;
}

// What the check cannot show today for a template, with the open fault. A
// listed template must still show it (so a fix is noticed and the entry
// removed); every other one must agree.
struct KnownGap {
  std::string where;   // a piece of the check's report
  std::string reason;  // the open fault
};

const std::map<std::string, KnownGap>& knownGaps() {
  static const std::map<std::string, KnownGap> gaps = {
      {"multisig",
       {"NOT CHECKED: contract Wallet5: constructor parameter address[]",
        "the check does not yet generate array arguments, and the wallet's constructor takes its "
        "owners as address[]"}},
  };
  return gaps;
}

// The corpus file of a template, written into dir.
std::string corpusFile(const TempDir& dir, const std::string& name) {
  auto python = support::LookPath("python3");
  if (!python.ok()) {
    ADD_FAILURE() << "python3 is needed to write the contract corpus";
    return "";
  }
  support::Command cmd;
  cmd.argv = {python.value(), testing::SourceDir() + "/tests/codegen/corpus/gen_corpus.py",
              dir.str(), std::to_string(templates().size())};
  auto run = support::Run(cmd);
  if (!run.ok() || !run->Success()) {
    ADD_FAILURE() << "gen_corpus.py: " << (run.ok() ? run->err : run.error().Message());
    return "";
  }
  for (const std::string& line : support::Split(run->out, "\n")) {
    if (support::HasSuffix(line, "_" + name + ".sol")) return dir.str() + "/" + line;
  }
  ADD_FAILURE() << "the corpus holds no " << name << " contract:\n" << run->out;
  return "";
}

class CorpusDifferential : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusDifferential, AgreesWithTheEvm) {
  const std::string name = GetParam();
  TempDir src, out;
  std::string file = corpusFile(src, name);
  ASSERT_FALSE(file.empty());
  auto r = RunQuarn({"convert", "--solc", SolcjsPath(), "--gno", GnoPath(), "-o",
                     out.str() + "/out", "--differential", "--seed", "1", "--runs", "8", file});
  std::string all = r.out + r.err;
  auto gap = knownGaps().find(name);
  if (gap == knownGaps().end()) {
    EXPECT_EQ(r.exit_code, 0) << all;
    EXPECT_EQ(all.find("DIVERGES"), std::string::npos) << all;
    EXPECT_EQ(all.find("NOT CHECKED"), std::string::npos) << all;
    EXPECT_NE(all.find("agrees over 8 sequences"), std::string::npos) << all;
    return;
  }
  EXPECT_EQ(r.exit_code, 1) << "known gap (" << gap->second.reason << ") no longer shows:\n"
                            << all;
  EXPECT_NE(all.find(gap->second.where), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(Templates, CorpusDifferential, ::testing::ValuesIn(templates()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace quarn
