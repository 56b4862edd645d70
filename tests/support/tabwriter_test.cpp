/*
 * Compares TabWriter's output with Go's text/tabwriter over a table of settings and inputs. Each
 * case goes through run three ways: in one piece, byte by byte, and in uneven chunks. This checks
 * that cells, escapes and multi-byte characters are buffered across Write calls and come out the
 * same whichever way the input arrives. Two more tests cover reuse after Flush, which starts fresh
 * columns, and a stream that has already failed.
 */
#include "support/tabwriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quarn::support {
namespace {

// One row of the table holds the constructor settings, the input, and the exact expected output. A
// column's width is its widest cell plus padding, raised to minwidth if smaller. In "minwidth",
// "aaaaaaa" plus 1 gives 8, while "bb" plus 1 gives 3, which is raised to 5.
struct Case {
  const char* name;
  int minwidth, tabwidth, padding;
  char padchar;
  // A bitwise OR of TabWriter flag constants, with 0 for none.
  unsigned flags;
  std::string src;
  std::string want;
};

// Every expected output is what Go 1.26's text/tabwriter writes for the same
// settings and input (NewWriter, one Write, Flush).
const Case kCases[] = {
    {"empty", 0, 0, 2, ' ', 0, "", ""},
    {"no tabs", 0, 0, 2, ' ', 0, "hello\nworld", "hello\nworld"},
    {"report table", 0, 0, 2, ' ', 0,
     "CONTRACT\tKIND\tFUNCS (OK/TOTAL)\tWARNS\tHOLES\tDETERMINISTIC\tRECOMMENDED "
     "MODE\n--------\t----\t----------------\t-----\t-----\t-------------\t----------------"
     "\nToken\tcontract\t4/4\t0\t0\t100.0%\tdeterministic "
     "(--ai=off)\nAVeryLongContractNameIndeed\tinterface\t0/0\t1\t0\t100.0%\tdeterministic "
     "(--ai=off)\nVault\tlibrary\t1/3\t2\t12\t33.3%\tai-assisted (--ai=assist / idiomatic "
     "rewrite)\n",
     "CONTRACT                     KIND       FUNCS (OK/TOTAL)  WARNS  HOLES  DETERMINISTIC  "
     "RECOMMENDED MODE\n--------                     ----       ----------------  -----  -----  "
     "-------------  ----------------\nToken                        contract   4/4               0 "
     "     0      100.0%         deterministic (--ai=off)\nAVeryLongContractNameIndeed  interface  "
     "0/0               1      0      100.0%         deterministic (--ai=off)\nVault               "
     "         library    1/3               2      12     33.3%          ai-assisted (--ai=assist "
     "/ idiomatic rewrite)\n"},
    {"multibyte widths", 0, 0, 2, ' ', 0, "\303\251\342\202\254\tx\n\342\200\224\ty\nabc\tz\n",
     "\303\251\342\202\254   x\n\342\200\224    y\nabc  z\n"},
    {"invalid utf8 counts bytes", 0, 0, 2, ' ', 0, "\303\303\ta\nb\tc\n", "\303\303  a\nb   c\n"},
    {"last cell unterminated", 0, 0, 2, ' ', 0, "a\tb\naaaa\tbb", "a     b\naaaa  bb"},
    {"trailing tab cell", 0, 0, 2, ' ', 0, "a\tb\t\naaa\tbbbb\t\n", "a    b     \naaa  bbbb  \n"},
    {"block broken by short line", 0, 0, 1, '.', 0, "a\tb\tc\naa\tbbb\tc\nplain\naaa\tb\tc\n",
     "a..b...c\naa.bbb.c\nplain\naaa.b.c\n"},
    {"nested blocks", 0, 0, 1, '.', 0, "1\t2\t3\n11\t22\n111\t222\t333\t4\n1\n",
     "1...2.3\n11..22\n111.222.333.4\n1\n"},
    {"empty cells", 0, 0, 1, '.', 0, "\t\tx\na\t\ty\n\tb\tz\n", "....x\na...y\n..b.z\n"},
    {"minwidth", 5, 0, 1, '-', 0, "a\tb\tc\naaaaaaa\tbb\tc\n", "a-------b----c\naaaaaaa-bb---c\n"},
    {"tab padding", 0, 8, 1, '\t', 0, "a\tb\tc\naaaaaaaaa\tbb\tc\n",
     "a\t\tb\tc\naaaaaaaaa\tbb\tc\n"},
    {"tab padding tabwidth 0", 0, 0, 1, '\t', 0, "a\tb\nccc\td\n", "ab\ncccd\n"},
    {"align right", 0, 0, 1, ' ', TabWriter::AlignRight, "a\tbbb\tc\naaaa\tb\tc\n",
     "    a bbbc\n aaaa   bc\n"},
    {"align right tab padchar stays left", 0, 4, 1, '\t', TabWriter::AlignRight, "a\tb\naaaaa\tb\n",
     "a\t\tb\naaaaa\tb\n"},
    {"discard empty columns", 0, 0, 1, '.', TabWriter::DiscardEmptyColumns, "a\t\tb\naa\t\tbb\n",
     "a...b\naa..bb\n"},
    {"discard keeps tab-ended empty column", 0, 0, 1, '.', TabWriter::DiscardEmptyColumns,
     "a\v\vb\naa\t\tbb\n", "a...b\naa..bb\n"},
    {"vtab cells", 0, 0, 1, '.', 0, "a\vb\vc\naaa\vbb\vc\n", "a...b..c\naaa.bb.c\n"},
    {"tab indent", 0, 4, 1, '.', TabWriter::TabIndent, "\tx\ty\n\t\tz\n", "\tx.y\n\t\tz\n"},
    {"debug bars", 0, 0, 1, ' ', TabWriter::Debug, "a\tb\tc\naaa\tbb\tc\n",
     "a   |b  |c\naaa |bb |c\n"},
    {"formfeed ends columns", 0, 0, 1, '.', 0, "a\tb\naaaa\tb\f c\tdddddd\ne\tf\n",
     "a....b\naaaa.b\n c.dddddd\ne..f\n"},
    {"formfeed debug", 0, 0, 1, '.', TabWriter::Debug, "a\tb\fc\td\n", "a.|b\n---\nc.|d\n"},
    {"escape kept", 0, 0, 1, '.', 0, "\377a\tb\377\tc\nd\te\n", "\377a\tb\377.c\nd...e\n"},
    {"escape stripped", 0, 0, 1, '.', TabWriter::StripEscape, "\377a\tb\377\tc\nd\te\n",
     "a\tb.c\nd...e\n"},
    {"escape unfinished at flush", 0, 0, 1, '.', 0, "x\ty\n\377abc\tdef", "x.y\n\377abc\tdef"},
    {"html filtered", 0, 0, 1, '.', TabWriter::FilterHTML, "<b>bold</b>\t&amp;\tx\nplain\tyy\tx\n",
     "<b>bold</b>..&amp;..x\nplain.yy.x\n"},
    {"html not filtered", 0, 0, 1, '.', 0, "<b>bold</b>\t&amp;\tx\nplain\tyy\tx\n",
     "<b>bold</b>.&amp;.x\nplain.......yy....x\n"},
    {"padding zero", 0, 0, 0, '.', 0, "ab\tc\nd\tef\n", "abc\nd.ef\n"},
    {"carriage return counts", 0, 0, 1, '.', 0, "a\015\tb\naa\tb\n", "a\015.b\naa.b\n"},
};

// Feeds the input to a fresh writer in pieces whose sizes cycle through chunks, or as one piece
// when chunks is empty. Then it flushes and returns all the text written.
std::string run(const Case& c, const std::vector<size_t>& chunks) {
  std::ostringstream out;
  TabWriter w(out, c.minwidth, c.tabwidth, c.padding, c.padchar, c.flags);
  size_t i = 0;
  // An empty input never enters the loop, so only Flush runs.
  for (size_t k = 0; i < c.src.size(); ++k) {
    size_t n =
        chunks.empty() ? c.src.size() : std::min(chunks[k % chunks.size()], c.src.size() - i);
    // EXPECT, not ASSERT, so a failed write is reported while the rest of the input is still fed
    // in.
    EXPECT_TRUE(w.Write(std::string_view(c.src).substr(i, n)).ok());
    i += n;
  }
  EXPECT_TRUE(w.Flush().ok());
  return out.str();
}

TEST(TabWriterTest, MatchesGo) {
  for (const Case& c : kCases) {
    // Columns line up only within a run of consecutive lines that have the cell. In "block broken
    // by short line", the tab-free "plain" line ends the block, so "aaa.b.c" is laid out on its
    // own.
    EXPECT_EQ(run(c, {}), c.want) << c.name << " (one write)";
    // Go buffers across writes: cutting the input anywhere changes nothing,
    // even inside an escape or a multi-byte character.
    EXPECT_EQ(run(c, {1}), c.want) << c.name << " (byte by byte)";
    EXPECT_EQ(run(c, {2, 3, 5, 8}), c.want) << c.name << " (uneven chunks)";
  }
}

TEST(TabWriterTest, ReusableAfterFlush) {
  std::ostringstream out;
  TabWriter w(out, 0, 0, 2, ' ', 0);
  ASSERT_TRUE(w.Write("a\tbbb\tc\n").ok());
  ASSERT_TRUE(w.Flush().ok());
  ASSERT_TRUE(w.Write("aaaa\tb\tc\n").ok());
  ASSERT_TRUE(w.Flush().ok());
  // Each flush ends the columns: the two lines are laid out separately.
  EXPECT_EQ(out.str(), "a  bbb  c\naaaa  b  c\n");
}

TEST(TabWriterTest, ReportsAFailedStream) {
  std::ostringstream out;
  // badbit is set before anything is written, so every output to the stream fails.
  out.setstate(std::ios::badbit);
  TabWriter w(out, 0, 0, 2, ' ', 0);
  // The Write result is discarded; the check is on Flush, whose result must report the stream's
  // failure.
  static_cast<void>(w.Write("a\tb\n"));
  EXPECT_FALSE(w.Flush().ok());
}

}  // namespace
}  // namespace quarn::support
