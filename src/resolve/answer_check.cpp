/*
 * Checks a spliced answer in two passes: gofmt must accept it inside a throwaway function
 * quarnHole, and a GoScan over the trimmed text must show that its brackets neither close ones
 * opened before it nor stay open at its end. TopLevelLines reuses GoScan to keep only the lines
 * that begin in plain code at brace depth zero.
 */
#include "resolve/answer_check.h"

#include <utility>

#include "resolve/go_scan.h"
#include "support/gofmt.h"
#include "support/gotext.h"

namespace quarn::resolve {

Status CheckAnswer(std::string_view code, bool as_expression) {
  std::string_view trimmed = support::TrimSpace(code);
  if (trimmed.empty()) return Error("the answer is empty");

  // The text exactly as it will stand in the generated file.
  std::string wrapped = "package p\n\nfunc quarnHole() {\n";
  if (as_expression) {
    // The parentheses matter: the parse alone would accept "a) + (b" as "_ = (a) + (b)", which is
    // why the bracket scan below follows it.
    wrapped += "\t_ = (" + std::string(trimmed) + ")\n";
  } else {
    wrapped += std::string(trimmed) + "\n";
  }
  wrapped += "}\n";
  auto formatted = support::FormatGoSource(wrapped);
  if (!formatted.ok()) {
    return Error(std::string("the answer does not parse as ") +
                 (as_expression ? "a Go expression: " : "Go statements: ") +
                 formatted.error().Message());
  }

  GoScan scan;
  for (size_t i = 0; i < trimmed.size(); ++i) scan.Feed(trimmed, &i);
  if (scan.underflow) return Error("the answer reaches outside its hole: " + scan.what);
  if (scan.in == GoScan::In::BlockComment || scan.in == GoScan::In::String ||
      scan.in == GoScan::In::Rune || scan.in == GoScan::In::RawString) {
    return Error("the answer reaches outside its hole: it ends inside a comment or a literal");
  }
  if (scan.paren != 0 || scan.bracket != 0 || scan.brace != 0) {
    return Error("the answer reaches outside its hole: it leaves a bracket open");
  }
  return Ok();
}

std::vector<std::string> TopLevelLines(std::string_view source) {
  std::vector<std::string> lines;
  GoScan scan;
  size_t line_start = 0;
  bool top_at_start = true;
  // The loop runs one step past the end so that a last line without a newline is judged like the
  // others.
  for (size_t i = 0; i <= source.size(); ++i) {
    if (i == source.size() || source[i] == '\n') {
      if (top_at_start) {
        std::string_view line = support::TrimSpace(source.substr(line_start, i - line_start));
        if (!line.empty()) lines.emplace_back(line);
      }
      if (i == source.size()) break;
      scan.Feed(source, &i);  // ends a line comment
      line_start = i + 1;
      // The state after the newline decides the next line: after "func f() {" brace is 1, so the
      // body lines and the closing "}" line, which also starts at depth 1, are all skipped.
      top_at_start = scan.in == GoScan::In::Code && scan.brace == 0;
      continue;
    }
    scan.Feed(source, &i);
  }
  return lines;
}

}  // namespace quarn::resolve
