#include "support/tabwriter.h"

#include "support/check.h"
#include "support/gotext.h"

namespace quarn::support {
namespace {

int runeCount(std::string_view s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); ++n) i += static_cast<size_t>(DecodeRune(s, i).second);
  return n;
}

constexpr std::string_view kTabs = "\t\t\t\t\t\t\t\t";

}  // namespace

TabWriter::TabWriter(std::ostream& output, int minwidth, int tabwidth, int padding, char padchar,
                     unsigned flags)
    : output_(output),
      minwidth_(minwidth),
      tabwidth_(tabwidth),
      padding_(padding),
      padchar_(padchar),
      flags_(flags) {
  QUARN_CHECK(minwidth >= 0 && tabwidth >= 0 && padding >= 0,
              "negative minwidth, tabwidth, or padding");
  // Tab padding only works left-aligned.
  if (padchar == '\t') flags_ &= ~static_cast<unsigned>(AlignRight);
  reset();
}

void TabWriter::reset() {
  buf_.clear();
  pos_ = 0;
  cell_ = Cell{};
  end_char_ = 0;
  lines_.clear();
  widths_.clear();
  addLine();
}

void TabWriter::addLine() { lines_.emplace_back(); }

void TabWriter::write0(std::string_view s) {
  output_.write(s.data(), static_cast<std::streamsize>(s.size()));
}

void TabWriter::writeN(std::string_view src, int n) {
  while (n > static_cast<int>(src.size())) {
    write0(src);
    n -= static_cast<int>(src.size());
  }
  write0(src.substr(0, static_cast<size_t>(n)));
}

void TabWriter::writePadding(int textw, int cellw, bool use_tabs) {
  if (padchar_ == '\t' || use_tabs) {
    // Tabs have no width when tabwidth is 0: no padding is possible.
    if (tabwidth_ == 0) return;
    // Round the cell up to a multiple of the tab width.
    cellw = (cellw + tabwidth_ - 1) / tabwidth_ * tabwidth_;
    int n = cellw - textw;
    QUARN_CHECK(n >= 0, "tabwriter: negative padding");
    writeN(kTabs, (n + tabwidth_ - 1) / tabwidth_);
    return;
  }
  std::string pad(8, padchar_);
  writeN(pad, cellw - textw);
}

size_t TabWriter::writeLines(size_t pos, size_t line0, size_t line1) {
  for (size_t i = line0; i < line1; ++i) {
    const std::vector<Cell>& line = lines_[i];
    // With TabIndent, leading empty cells are padded with tabs.
    bool use_tabs = (flags_ & TabIndent) != 0;
    for (size_t j = 0; j < line.size(); ++j) {
      const Cell& c = line[j];
      if (j > 0 && (flags_ & Debug) != 0) write0("|");
      if (c.size == 0) {
        if (j < widths_.size()) writePadding(c.width, widths_[j], use_tabs);
      } else {
        use_tabs = false;
        if ((flags_ & AlignRight) == 0) {
          write0(std::string_view(buf_).substr(pos, static_cast<size_t>(c.size)));
          pos += static_cast<size_t>(c.size);
          if (j < widths_.size()) writePadding(c.width, widths_[j], false);
        } else {
          if (j < widths_.size()) writePadding(c.width, widths_[j], false);
          write0(std::string_view(buf_).substr(pos, static_cast<size_t>(c.size)));
          pos += static_cast<size_t>(c.size);
        }
      }
    }
    if (i + 1 == lines_.size()) {
      // The last buffered line has no newline yet: write only the text of
      // the unfinished cell.
      write0(std::string_view(buf_).substr(pos, static_cast<size_t>(cell_.size)));
      pos += static_cast<size_t>(cell_.size);
    } else {
      write0("\n");
    }
  }
  return pos;
}

// Formats lines [line0, line1), pos being the buffer offset of line0's text;
// returns the offset of line1's text. Each call fixes the width of the next
// column for one block of lines and recurses for the columns to its right.
size_t TabWriter::format(size_t pos, size_t line0, size_t line1) {
  size_t column = widths_.size();
  for (size_t row = line0; row < line1; ++row) {
    // The last cell of a line is not in a column, so a line takes part in
    // this column only when it has more cells than that.
    if (column + 1 >= lines_[row].size()) continue;

    // Lines before the block have all their columns fixed: write them.
    pos = writeLines(pos, line0, row);
    line0 = row;

    int width = minwidth_;
    bool discardable = true;
    for (; row < line1; ++row) {
      const std::vector<Cell>& line = lines_[row];
      if (column + 1 >= line.size()) break;
      const Cell& c = line[column];
      if (int w = c.width + padding_; w > width) width = w;
      if (c.width > 0 || c.htab) discardable = false;
    }
    if (discardable && (flags_ & DiscardEmptyColumns) != 0) width = 0;

    widths_.push_back(width);
    pos = format(pos, line0, row);
    widths_.pop_back();
    line0 = row;
    // The line that ended the block has no cell in this column, so the
    // loop's step may pass over it.
  }
  return writeLines(pos, line0, line1);
}

void TabWriter::append(std::string_view text) {
  buf_.append(text);
  cell_.size += static_cast<int>(text.size());
}

void TabWriter::updateWidth() {
  cell_.width += runeCount(std::string_view(buf_).substr(pos_));
  pos_ = buf_.size();
}

void TabWriter::startEscape(char ch) {
  switch (ch) {
    case kEscape:
      end_char_ = kEscape;
      break;
    case '<':
      end_char_ = '>';
      break;
    case '&':
      end_char_ = ';';
      break;
  }
}

void TabWriter::endEscape() {
  switch (end_char_) {
    case kEscape:
      updateWidth();
      // The Escape bytes themselves have no width.
      if ((flags_ & StripEscape) == 0) cell_.width -= 2;
      break;
    case '>':  // an HTML tag has no width
      break;
    case ';':  // an HTML entity is one character wide
      cell_.width++;
      break;
  }
  pos_ = buf_.size();
  end_char_ = 0;
}

size_t TabWriter::terminateCell(bool htab) {
  cell_.htab = htab;
  lines_.back().push_back(cell_);
  cell_ = Cell{};
  return lines_.back().size();
}

void TabWriter::flushNoCheck() {
  if (cell_.size > 0) {
    if (end_char_ != 0) endEscape();  // an unfinished escape ends here
    terminateCell(false);
  }
  format(0, 0, lines_.size());
  reset();
}

Status TabWriter::Flush() {
  flushNoCheck();
  output_.flush();
  if (!output_) return Error("tabwriter: write error");
  return Ok();
}

Status TabWriter::Write(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (end_char_ == 0) {
      switch (ch) {
        case '\t':
        case '\v':
        case '\n':
        case '\f': {
          append(text.substr(n, i - n));
          updateWidth();
          n = i + 1;
          size_t ncells = terminateCell(ch == '\t');
          if (ch == '\n' || ch == '\f') {
            addLine();
            // A '\f' ends every column. A line of a single cell ends them
            // too, since its one cell is not part of any column: what is
            // buffered so far can be written.
            if (ch == '\f' || ncells == 1) {
              flushNoCheck();
              if (ch == '\f' && (flags_ & Debug) != 0) write0("---\n");
            }
          }
          break;
        }
        case kEscape:
          append(text.substr(n, i - n));
          updateWidth();
          n = i;
          if ((flags_ & StripEscape) != 0) n++;
          startEscape(kEscape);
          break;
        case '<':
        case '&':
          if ((flags_ & FilterHTML) != 0) {
            append(text.substr(n, i - n));
            updateWidth();
            n = i;
            startEscape(ch);
          }
          break;
        default:
          break;
      }
    } else if (ch == end_char_) {
      size_t j = i + 1;
      if (ch == kEscape && (flags_ & StripEscape) != 0) j = i;
      append(text.substr(n, j - n));
      n = i + 1;
      endEscape();
    }
  }
  append(text.substr(n));
  if (!output_) return Error("tabwriter: write error");
  return Ok();
}

}  // namespace quarn::support
