#pragma once

// Source positions: the compiler's "start:length:index" spans, and the one
// place that turns byte offsets into lines and columns.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quarn::frontend {

/// Splits a "start:length:index" span. ok is false when there are fewer than
/// three parts or one of the first three is not a (signed) decimal integer.
struct SrcSpan {
  int64_t start = 0;
  int64_t length = 0;
  int64_t index = 0;
  bool ok = false;
};
SrcSpan ParseSrcSpan(std::string_view src);

/// The line starts of one source text, found on first use and kept, so that
/// many positions in one file cost one scan. Holds a view of the text, which
/// must outlive it.
class LineIndex {
 public:
  explicit LineIndex(std::string_view content) : content_(content) {}

  /// Line and column (both from 1) of a byte offset, clamped to the text:
  /// every byte that is not a newline counts one column, multi-byte
  /// characters and CR included.
  std::pair<int, int> LineCol(int64_t offset) const;

  /// "path:line:col" of the span's start; the bare path when the span does
  /// not parse or the text is empty.
  std::string Location(std::string_view path, std::string_view src) const;

 private:
  std::string_view content_;
  mutable std::vector<int64_t> starts_;  // offset of each line's first byte
};

/// LineIndex(content).Location(path, src), for a single position.
std::string SrcLocation(std::string_view path, std::string_view content, std::string_view src);

/// LineIndex(content).LineCol(offset), for a single position.
std::pair<int, int> OffsetToLineCol(std::string_view content, int64_t offset);

}  // namespace quarn::frontend
