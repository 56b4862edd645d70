/*
 * Tests the source-position helpers. ParseSrcSpan reads a compiler "start:length:index" span.
 * OffsetToLineCol turns a byte offset into a 1-based line and column, and SrcLocation and
 * LineIndex use that to build a "file:line:col" label. A LineIndex is built once per content and
 * answers offsets in any order with the same results as OffsetToLineCol.
 */
#include "frontend/source_pos.h"

#include <gtest/gtest.h>

#include <string>

namespace quarn::frontend {
namespace {

TEST(SrcSpanTest, ParseAndLocate) {
  struct Case {
    std::string src;
    bool ok;
    int64_t start, length, index;
  };
  // A span needs three integer fields, and a fourth is ignored. Two fields, an empty field,
  // letters or an empty string fail, and a failed parse leaves start, length and index at 0. A
  // leading '+' is accepted, and -1 values pass through as they are.
  const Case cases[] = {
      {"10:5", false, 0, 0, 0},       {"10:5:0:7", true, 10, 5, 0}, {"-1:-1:-1", true, -1, -1, -1},
      {"+3:1:0", true, 3, 1, 0},      {"a:1:0", false, 0, 0, 0},    {"1::0", false, 0, 0, 0},
      {"", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SrcSpan s = ParseSrcSpan(c.src);
    EXPECT_EQ(s.ok, c.ok) << c.src;
    EXPECT_EQ(s.start, c.start) << c.src;
    EXPECT_EQ(s.length, c.length) << c.src;
    EXPECT_EQ(s.index, c.index) << c.src;
  }
  const std::string content = "ab\ncd";
  EXPECT_EQ(SrcLocation("f.sol", content, "4:1:0"), "f.sol:2:2");
  EXPECT_EQ(SrcLocation("f.sol", content, "99:1:0"), "f.sol:2:3");
  EXPECT_EQ(SrcLocation("f.sol", content, "-1:1:0"), "f.sol:1:1");
  EXPECT_EQ(SrcLocation("f.sol", "", "1:1:0"), "f.sol");
  EXPECT_EQ(SrcLocation("f.sol", content, "bad"), "f.sol");
  // Every byte of a multi-byte character and a carriage return counts one column.
  EXPECT_EQ(OffsetToLineCol("\xC3\xA9\r\nx", 4), (std::pair<int, int>{2, 1}));
  EXPECT_EQ(OffsetToLineCol("\xC3\xA9\r\nx", 3), (std::pair<int, int>{1, 4}));
}

TEST(LineIndexTest, OneIndexAnswersManyPositionsInAnyOrder) {
  const std::string content = "a\n\nbc\nd";  // lines start at 0, 2, 3, 6
  LineIndex lines(content);
  // Offset 7, the content's length, maps one past 'd' at 4:2. Offset 99 clamps to the same place
  // and -5 to 1:1. Offset 2 is the empty line, 2:1.
  const std::pair<int64_t, std::pair<int, int>> cases[] = {
      {6, {4, 1}}, {0, {1, 1}}, {1, {1, 2}}, {2, {2, 1}}, {5, {3, 3}},
      {3, {3, 1}}, {7, {4, 2}}, {99, {4, 2}}, {-5, {1, 1}},
  };
  for (const auto& [offset, want] : cases) {
    EXPECT_EQ(lines.LineCol(offset), want) << offset;
    EXPECT_EQ(OffsetToLineCol(content, offset), want) << offset;
  }
  EXPECT_EQ(lines.Location("f.sol", "3:1:0"), "f.sol:3:1");
  // A two-field span fails to parse, so only the file name comes back.
  EXPECT_EQ(lines.Location("f.sol", "3:1"), "f.sol");
}

}  // namespace
}  // namespace quarn::frontend
