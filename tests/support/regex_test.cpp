/*
 * Checks the Regex wrapper against Go's regexp, covering how FindAll treats empty matches and how
 * submatches and groups that took no part are reported.
 */
#include "support/regex.h"

#include <gtest/gtest.h>

namespace quarn::support {
namespace {

TEST(RegexTest, FindAllFollowsGoEmptyMatchRules) {
  // Go: regexp.MustCompile(`a*`).FindAllStringIndex("baaab", -1) = [[0 0] [1 4] [5 5]]
  Regex re("a*");
  // After the empty match at 0 and the match 1..4, the empty match at 4 is dropped because it
  // touches the previous match, which leaves 5..5.
  auto all = re.FindAllSubmatchIndex("baaab");
  std::vector<std::pair<int, int>> got;
  for (const auto& m : all) got.emplace_back(m[0], m[1]);
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {1, 4}, {5, 5}}));
}

TEST(RegexTest, SubmatchesAndUnmatchedGroups) {
  Regex re("(a)|(b)");
  auto m = re.FindSubmatch("xb");
  ASSERT_TRUE(m);
  EXPECT_EQ(*m, (std::vector<std::string>{"b", "", "b"}));
  auto idx = re.FindSubmatchIndex("xb");
  // A group that took no part has -1 for both offsets, while its string form is empty.
  EXPECT_EQ(*idx, (std::vector<int>{1, 2, -1, -1, 1, 2}));
  EXPECT_FALSE(re.FindSubmatch("zzz"));
  EXPECT_EQ(re.ReplaceAllLiteral("abcab", "-"), "--c--");
}

}  // namespace
}  // namespace quarn::support
