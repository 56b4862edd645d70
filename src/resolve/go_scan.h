#pragma once

// A character-by-character view of Go source as the language's lexical rules
// have it, shared by the answer check and the hole report: whether a
// character is code, comment or literal, and how deep the brackets are.

#include <string>
#include <string_view>

namespace quarn::resolve {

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


}  // namespace quarn::resolve
