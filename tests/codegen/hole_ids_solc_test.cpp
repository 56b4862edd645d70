// Hole IDs of holes the generator makes: one per hole, the same on every run.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures.h"

namespace quarn::codegen {
namespace {

// Every "review hole <id>" of a text, in order.
std::vector<std::string> stubIDs(const std::string& text) {
  std::vector<std::string> ids;
  const std::string mark = "TODO(quarn): review hole ";
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
    ids.push_back(text.substr(at + mark.size(), 12));
  }
  return ids;
}

// ripemd160("MINTER_ROLE") and ripemd160("BURNER_ROLE") have the same reason,
// scope and description; as statements of two functions they are four holes, and a lockfile answer for one must not be
// taken for another. A second conversion gives the same IDs.
TEST(HoleIDs, OnePerHoleAndStableAcrossRuns) {
  const std::string sol = quarn::testing::TestdataPath("codegen/holeids/Roles.sol");
  std::vector<std::string> first;
  for (int run = 0; run < 2; ++run) {
    frontend::CompileResult compiled = testing::CompileFiles({sol});
    auto m = testing::LowerAndPass(compiled, {"/Roles.sol"});
    std::vector<OutputFile> files = testing::GenerateOrFail(*m, DefaultOptions());
    std::vector<std::string> ids = stubIDs(testing::FileAt(files, "roles.gno"));
    ASSERT_EQ(ids.size(), 4u) << testing::FileAt(files, "roles.gno");
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 4u)
        << "two holes share an ID: " << ids[0] << " " << ids[1] << " " << ids[2] << " " << ids[3];
    if (run == 0) {
      first = ids;
    } else {
      EXPECT_EQ(ids, first);
    }
  }
}

}  // namespace
}  // namespace quarn::codegen
