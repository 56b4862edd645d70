#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarn::support {

/// Go's strconv.Quote: a double-quoted literal with Go escapes. Printable
/// characters (ASCII and most of Unicode) stay as they are; control
/// characters become \a \b \f \n \r \t \v or \xHH, other non-printable runes
/// \uHHHH / \UHHHHHHHH, and invalid UTF-8 bytes \xHH.
std::string Quote(std::string_view s);

/// Input text made safe to show: text whose runes are all printable
/// (IsPrint) stays as it is; any other text (a newline, an escape sequence, a
/// bidirectional override, invalid UTF-8) is written as its Quote form, so
/// nothing in it can move the cursor, end a line or disguise what follows.
std::string SafeText(std::string_view s);

/// Input text made safe to stand inside a generated Go comment (a "//" line
/// or a "/* */" block). Text whose runes are all printable (IsPrint) stays as
/// it is; any other text (a newline, a carriage return, a bidirectional
/// override, invalid UTF-8) is written as its Quote form, so nothing can end
/// the comment line or disguise the code around it. A "*/" that would close a
/// block comment becomes "* /".
std::string CommentText(std::string_view s);

/// Decodes one UTF-8 rune at s[i]. Returns the rune and its byte length;
/// an invalid sequence yields U+FFFD with length 1 (Go's rule).
std::pair<char32_t, int> DecodeRune(std::string_view s, size_t i);

/// Appends the UTF-8 encoding of r.
void AppendRune(std::string& out, char32_t r);

/// Go's unicode.IsPrint for the code points quarn meets in practice.
bool IsPrint(char32_t r);

/// strings.TrimSpace: trims ASCII and Unicode white space from both ends.
std::string_view TrimSpace(std::string_view s);

/// strings.Split semantics: every separator splits (empty pieces kept);
/// an empty input yields one empty piece.
std::vector<std::string> Split(std::string_view s, std::string_view sep);

/// strings.Join.
std::string Join(const std::vector<std::string>& parts, std::string_view sep);

/// strings.HasPrefix / HasSuffix.
/// s with ASCII letters lower-cased (other bytes unchanged).
std::string ToLowerASCII(std::string_view s);

/// Whether a and b are equal ignoring the case of ASCII letters.
bool EqualFoldASCII(std::string_view a, std::string_view b);

inline bool HasPrefix(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
inline bool HasSuffix(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

}  // namespace quarn::support
