/*
 * Turns the compiler's "start:length:index" span text into numbers, and byte offsets into line and
 * column. A LineIndex builds its table of line starts on the first LineCol call and reuses it for
 * later calls. Location parses the span and formats its start, and SrcLocation and OffsetToLineCol
 * build a throwaway index for a single position.
 */
#include "frontend/source_pos.h"

#include <algorithm>

#include "support/gotext.h"
#include "support/parse_int.h"

namespace quarn::frontend {

SrcSpan ParseSrcSpan(std::string_view src) {
  auto parts = support::Split(src, ":");
  // Parts after the third are ignored.
  if (parts.size() < 3) return {};
  SrcSpan s;
  int64_t* fields[] = {&s.start, &s.length, &s.index};
  for (size_t i = 0; i < 3; ++i) {
    auto v = support::ParseInt(parts[i]);
    // A bad part returns a default span with ok false, dropping the fields already filled.
    if (!v.ok()) return {};
    *fields[i] = *v;
  }
  s.ok = true;
  return s;
}

std::pair<int, int> LineIndex::LineCol(int64_t offset) const {
  if (starts_.empty()) {
    // For "ab\ncd" the starts become {0, 3}.
    starts_.push_back(0);
    for (size_t i = 0; i < content_.size(); ++i) {
      if (content_[i] == '\n') starts_.push_back(static_cast<int64_t>(i) + 1);
    }
  }
  const int64_t off = std::clamp<int64_t>(offset, 0, static_cast<int64_t>(content_.size()));
  // A newline at off - 1 starts the line at off, so upper_bound counts it.
  auto it = std::upper_bound(starts_.begin(), starts_.end(), off);
  const auto line = static_cast<int>(it - starts_.begin());
  // Offset 4 in "ab\ncd": upper_bound over {0, 3} stops at the end, so the line is 2 and the
  // column is 4 - 3 + 1 = 2.
  const auto col = static_cast<int>(off - *(it - 1) + 1);
  return {line, col};
}

std::string LineIndex::Location(std::string_view path, std::string_view src) const {
  SrcSpan s = ParseSrcSpan(src);
  if (!s.ok || content_.empty()) return std::string(path);
  auto [line, col] = LineCol(s.start);
  return std::string(path) + ":" + std::to_string(line) + ":" + std::to_string(col);
}

std::string SrcLocation(std::string_view path, std::string_view content, std::string_view src) {
  return LineIndex(content).Location(path, src);
}

std::pair<int, int> OffsetToLineCol(std::string_view content, int64_t offset) {
  return LineIndex(content).LineCol(offset);
}

}  // namespace quarn::frontend
