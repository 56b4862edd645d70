#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/error.h"

namespace quarn::support {

/// Column alignment with the behaviour of Go's text/tabwriter.Writer: text
/// whose cells are ended by tabs ('\t' or '\v') is aligned into columns. A
/// column block is a run of consecutive lines that all have a cell in that
/// column; every cell of the block is padded to the block's widest cell
/// (counted in runes) plus the padding. The last cell of a line is not part
/// of a column and is written unpadded. A '\f' ends the line and all columns;
/// text between two Escape bytes (0xff) is taken literally. Output is
/// buffered until Flush, or until a line without tab-ended cells makes the
/// columns so far final.
class TabWriter {
 public:
  enum Flag : unsigned {
    FilterHTML = 1 << 0,           ///< HTML tags have no width, entities width 1
    StripEscape = 1 << 1,          ///< drop the Escape bytes instead of passing them through
    AlignRight = 1 << 2,           ///< right-align cell contents
    DiscardEmptyColumns = 1 << 3,  ///< columns of empty, tab-less cells take no room
    TabIndent = 1 << 4,            ///< pad leading empty cells with tabs
    Debug = 1 << 5,                ///< write '|' between columns
  };
  static constexpr char kEscape = '\xff';

  /// minwidth, tabwidth and padding must not be negative. With padchar '\t'
  /// cells are padded with tabs of width tabwidth and always left-aligned.
  TabWriter(std::ostream& output, int minwidth, int tabwidth, int padding, char padchar,
            unsigned flags);

  /// Buffers text, writing out lines whose layout is final. Fails only when
  /// the output stream fails.
  Status Write(std::string_view text);

  /// Writes everything buffered; an unfinished escape counts as finished.
  Status Flush();

 private:
  struct Cell {
    int size = 0;   // bytes
    int width = 0;  // runes, ignoring escaped or filtered parts as configured
    bool htab = false;
  };

  void reset();
  void addLine();
  void write0(std::string_view s);
  void writeN(std::string_view src, int n);
  void writePadding(int textw, int cellw, bool use_tabs);
  size_t writeLines(size_t pos, size_t line0, size_t line1);
  size_t format(size_t pos, size_t line0, size_t line1);
  void append(std::string_view text);
  void updateWidth();
  void startEscape(char ch);
  void endEscape();
  size_t terminateCell(bool htab);
  void flushNoCheck();

  std::ostream& output_;
  int minwidth_;
  int tabwidth_;
  int padding_;
  char padchar_;
  unsigned flags_;

  std::string buf_;
  size_t pos_ = 0;
  Cell cell_;
  char end_char_ = 0;
  std::vector<std::vector<Cell>> lines_;
  std::vector<int> widths_;
};

}  // namespace quarn::support
