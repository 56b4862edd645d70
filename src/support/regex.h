#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace re2 {
class RE2;
}

namespace quarn::support {

/// A compiled RE2 expression with Go regexp's matching API. Patterns are
/// program constants: compiling one that does not parse is a bug and aborts.
class Regex {
 public:
  /// Compiles pattern (RE2 syntax, as Go's regexp.MustCompile accepts it).
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  /// True when the expression matches anywhere in text.
  bool Match(std::string_view text) const;

  /// Go's FindStringSubmatch: the leftmost match and its groups (an unmatched
  /// group is ""), or nothing.
  std::optional<std::vector<std::string>> FindSubmatch(std::string_view text) const;

  /// Go's FindStringSubmatchIndex: byte offsets [start, end) of the match and
  /// of each group (-1 for an unmatched group), or nothing.
  std::optional<std::vector<int>> FindSubmatchIndex(std::string_view text) const;

  /// Go's FindAllStringSubmatch with n = -1: every successive non-overlapping match.
  std::vector<std::vector<std::string>> FindAllSubmatch(std::string_view text) const;

  /// Go's FindAllStringSubmatchIndex with n = -1.
  std::vector<std::vector<int>> FindAllSubmatchIndex(std::string_view text) const;

  /// Go's ReplaceAllString with a literal replacement (no $ expansion).
  std::string ReplaceAllLiteral(std::string_view text, std::string_view repl) const;

  /// Number of capture groups.
  int Groups() const;

 private:
  std::unique_ptr<re2::RE2> re_;
};

}  // namespace quarn::support
