#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "test_support.h"

namespace quarn {
namespace {

using testing::GnoPath;
using testing::RunQuarn;
using testing::SolcjsPath;
using testing::TempDir;
using testing::TestdataPath;

// A divergence the check finds today in a fixture, with the fault it comes
// from. A listed fixture must still show its divergence (so a fix is noticed
// and the entry removed); any other fixture must agree.
struct KnownGap {
  std::string where;   // a piece of the reported divergence
  std::string reason;  // the open fault
};

const std::map<std::string, KnownGap>& knownGaps() {
  static const std::map<std::string, KnownGap> gaps = {};
  return gaps;
}

class BehaviourDifferential : public ::testing::TestWithParam<std::string> {};

// Every behaviour fixture, converted and run side by side with the EVM with a
// fixed seed.
TEST_P(BehaviourDifferential, AgreesWithTheEvm) {
  const std::string name = GetParam();
  TempDir tmp;
  auto r = RunQuarn({"convert", "--solc", SolcjsPath(), "--gno", GnoPath(), "-o",
                     tmp.str() + "/out", "--differential", "--seed", "1", "--runs", "8",
                     TestdataPath("codegen/behaviour/" + name)});
  std::string all = r.out + r.err;
  auto gap = knownGaps().find(name);
  if (gap == knownGaps().end()) {
    EXPECT_EQ(r.exit_code, 0) << all;
    EXPECT_EQ(all.find("DIVERGES"), std::string::npos) << all;
    return;
  }
  EXPECT_EQ(r.exit_code, 1) << "known gap (" << gap->second.reason << ") no longer shows:\n"
                            << all;
  EXPECT_NE(all.find(gap->second.where), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BehaviourDifferential,
                         ::testing::Values("arith", "arrays", "control", "copies", "enums",
                                           "hashing", "holes", "inherit", "namedargs", "oddwidths",
                                           "ownedshim", "pkgnames", "selectors", "signed",
                                           "storage"));

}  // namespace
}  // namespace quarn
