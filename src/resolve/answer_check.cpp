#include "resolve/answer_check.h"

#include <utility>

#include "support/gofmt.h"
#include "support/gotext.h"

namespace quarn::resolve {
namespace {

// Where a Go lexer stands after some text, as the language's lexical rules
// have it: plain code (with the depth of each kind of bracket), or inside a
// comment or a string, rune or raw string literal.
struct GoScan {
  enum class In { Code, LineComment, BlockComment, String, Rune, RawString };
  In in = In::Code;
  int paren = 0, bracket = 0, brace = 0;
  bool escaped = false;
  // The depths went below where they started.
  bool underflow = false;
  std::string what;

  void Feed(std::string_view text, size_t* i) {
    char c = text[*i];
    char next = *i + 1 < text.size() ? text[*i + 1] : '\0';
    switch (in) {
      case In::Code:
        if (c == '/' && next == '/') {
          in = In::LineComment;
          ++*i;
        } else if (c == '/' && next == '*') {
          in = In::BlockComment;
          ++*i;
        } else if (c == '"') {
          in = In::String;
        } else if (c == '\'') {
          in = In::Rune;
        } else if (c == '`') {
          in = In::RawString;
        } else if (c == '(' || c == '[' || c == '{') {
          (c == '(' ? paren : c == '[' ? bracket : brace)++;
        } else if (c == ')' || c == ']' || c == '}') {
          int& depth = c == ')' ? paren : c == ']' ? bracket : brace;
          if (--depth < 0 && !underflow) {
            underflow = true;
            what = std::string("a '") + c + "' closes what was opened before the answer";
          }
        }
        break;
      case In::LineComment:
        if (c == '\n') in = In::Code;
        break;
      case In::BlockComment:
        if (c == '*' && next == '/') {
          in = In::Code;
          ++*i;
        }
        break;
      case In::String:
      case In::Rune:
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if ((in == In::String && c == '"') || (in == In::Rune && c == '\'')) {
          in = In::Code;
        } else if (c == '\n') {
          in = In::Code;  // not valid Go; the parse reports it
        }
        break;
      case In::RawString:
        if (c == '`') in = In::Code;
        break;
    }
  }
};

}  // namespace

Status CheckAnswer(std::string_view code, bool as_expression) {
  std::string_view trimmed = support::TrimSpace(code);
  if (trimmed.empty()) return Error("the answer is empty");

  // The text exactly as it will stand in the generated file.
  std::string wrapped = "package p\n\nfunc quarnHole() {\n";
  if (as_expression) {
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
  for (size_t i = 0; i <= source.size(); ++i) {
    if (i == source.size() || source[i] == '\n') {
      if (top_at_start) {
        std::string_view line = support::TrimSpace(source.substr(line_start, i - line_start));
        if (!line.empty()) lines.emplace_back(line);
      }
      if (i == source.size()) break;
      scan.Feed(source, &i);  // ends a line comment
      line_start = i + 1;
      top_at_start = scan.in == GoScan::In::Code && scan.brace == 0;
      continue;
    }
    scan.Feed(source, &i);
  }
  return lines;
}

}  // namespace quarn::resolve
