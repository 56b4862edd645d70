#include "verify/gno_imports.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "support/gotext.h"
#include "support/paths.h"

namespace quarn::verify {
namespace {

enum class TokKind { kEnd, kIdent, kString, kPunct };

struct Token {
  TokKind kind = TokKind::kEnd;
  std::string text;  // identifier, string value (unquoted) or the punctuation byte
};

// Just enough of Go's lexer for the head of a file: identifiers, string
// literals (with their value), comments skipped, everything else one byte of
// punctuation. Newlines are not turned into semicolons: the import grammar
// does not need them.
class Lexer {
 public:
  explicit Lexer(std::string_view src) : src_(src) {}

  Token Next() {
    skipSpaceAndComments();
    if (pos_ >= src_.size()) return {};
    char c = src_[pos_];
    if (isIdentByte(c)) {
      size_t start = pos_;
      while (pos_ < src_.size() && isIdentByte(src_[pos_])) ++pos_;
      return {TokKind::kIdent, std::string(src_.substr(start, pos_ - start))};
    }
    if (c == '"' || c == '\'') return quoted(c);
    if (c == '`') {
      size_t end = src_.find('`', pos_ + 1);
      if (end == std::string_view::npos) return end_();
      Token t{TokKind::kString, std::string(src_.substr(pos_ + 1, end - pos_ - 1))};
      pos_ = end + 1;
      return t;
    }
    ++pos_;
    return {TokKind::kPunct, std::string(1, c)};
  }

 private:
  static bool isIdentByte(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u == '_' || u >= 0x80;
  }

  Token end_() {
    pos_ = src_.size();
    return {};
  }

  void skipSpaceAndComments() {
    while (pos_ < src_.size()) {
      char c = src_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++pos_;
      } else if (src_.substr(pos_, 2) == "//") {
        size_t nl = src_.find('\n', pos_);
        pos_ = nl == std::string_view::npos ? src_.size() : nl + 1;
      } else if (src_.substr(pos_, 2) == "/*") {
        size_t close = src_.find("*/", pos_ + 2);
        pos_ = close == std::string_view::npos ? src_.size() : close + 2;
      } else {
        return;
      }
    }
  }

  // An interpreted string or rune literal. Escapes of the quote and the
  // backslash are decoded; import paths have no use for the others, which
  // are kept as written. A newline or the end of the text inside the literal
  // ends the scan, as it is a syntax error.
  Token quoted(char quote) {
    std::string value;
    for (size_t i = pos_ + 1; i < src_.size(); ++i) {
      char c = src_[i];
      if (c == '\n') break;
      if (c == quote) {
        pos_ = i + 1;
        // A rune literal is of no interest here; it stands as one punctuation token.
        if (quote == '\'') return {TokKind::kPunct, "'"};
        return {TokKind::kString, value};
      }
      if (c == '\\' && i + 1 < src_.size()) {
        char e = src_[++i];
        if (e != '\\' && e != '"' && e != '\'') value += '\\';
        value += e;
        continue;
      }
      value += c;
    }
    return end_();
  }

  std::string_view src_;
  size_t pos_ = 0;
};

bool isPunct(const Token& t, char c) { return t.kind == TokKind::kPunct && t.text[0] == c; }

void add(std::vector<std::string>& out, const std::string& path) {
  if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
}

// One import spec after `import` or inside its parentheses, starting at t:
// an optional name (identifier or ".") and the path. False when the tokens
// are not an import spec.
bool importSpec(Lexer& lex, Token t, std::vector<std::string>& out) {
  if (t.kind == TokKind::kIdent || isPunct(t, '.')) t = lex.Next();
  if (t.kind != TokKind::kString) return false;
  add(out, t.text);
  return true;
}

bool isTestFile(const std::string& name) {
  return support::HasSuffix(name, "_test.gno") || support::HasSuffix(name, "_filetest.gno");
}

// The imports of the .gno files directly in dir (test files too when
// with_tests). The first failure is kept in first_err; the files that can be
// read are read all the same.
void collectFolder(const std::string& dir, bool with_tests, std::vector<std::string>& out,
                   std::optional<Error>& first_err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    if (!support::HasSuffix(name, ".gno") || (!with_tests && isTestFile(name))) continue;
    std::error_code st_ec;
    if (!entry.is_regular_file(st_ec)) continue;
    files.push_back(entry.path().string());
  }
  if (ec && !first_err) first_err = Error("read folder " + dir + ": " + ec.message());
  for (const std::string& file : files) {
    auto text = support::ReadFile(file);
    if (!text.ok()) {
      if (!first_err) first_err = text.error();
      continue;
    }
    for (std::string& imp : ScanGnoImports(text.value())) out.push_back(std::move(imp));
  }
}

}  // namespace

bool IsDomainImport(std::string_view path) {
  std::string_view first = path.substr(0, path.find('/'));
  return first.find('.') != std::string_view::npos;
}

Status CollectGnoImports(const std::string& dir, bool with_tests, std::vector<std::string>& out) {
  std::optional<Error> first_err;
  collectFolder(dir, with_tests, out, first_err);
  if (with_tests) {
    const std::string filetests = support::JoinPath(dir, "filetests");
    if (support::DirExists(filetests)) collectFolder(filetests, true, out, first_err);
  }
  if (first_err) return *first_err;
  return Ok();
}

std::vector<std::string> ScanGnoImports(std::string_view source) {
  std::vector<std::string> out;
  Lexer lex(source);
  Token t = lex.Next();
  if (t.kind != TokKind::kIdent || t.text != "package") return out;
  if (lex.Next().kind != TokKind::kIdent) return out;
  for (t = lex.Next(); t.kind != TokKind::kEnd; t = lex.Next()) {
    if (isPunct(t, ';')) continue;
    if (t.kind != TokKind::kIdent || t.text != "import") break;
    t = lex.Next();
    if (!isPunct(t, '(')) {
      if (!importSpec(lex, t, out)) break;
      continue;
    }
    for (t = lex.Next(); !isPunct(t, ')'); t = lex.Next()) {
      if (t.kind == TokKind::kEnd) return out;
      if (isPunct(t, ';')) continue;
      if (!importSpec(lex, t, out)) return out;
    }
  }
  return out;
}

}  // namespace quarn::verify
