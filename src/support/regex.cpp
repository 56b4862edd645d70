/*
 * Wraps RE2 behind Go regexp semantics. FindAllSubmatchIndex is the core loop: it keeps running an
 * unanchored match from pos and flattens the group spans into [start, end) byte pairs.
 * FindAllSubmatch and ReplaceAllLiteral build on it, while FindSubmatchIndex and FindSubmatch do
 * the same for the single leftmost match. re_ sits behind unique_ptr so the header can
 * forward-declare RE2, which is why the destructor and moves are defined here.
 */
#include "support/regex.h"

#include <re2/re2.h>

#include "support/check.h"
#include "support/gotext.h"

namespace quarn::support {

Regex::Regex(std::string_view pattern) {
  RE2::Options opts;
  // RE2 does not log errors; a bad pattern is reported once, through the check below, with RE2's
  // error text.
  opts.set_log_errors(false);
  re_ = std::make_unique<re2::RE2>(re2::StringPiece(pattern.data(), pattern.size()), opts);
  QUARN_CHECK(re_->ok(), "bad regular expression " + std::string(pattern) + ": " + re_->error());
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

int Regex::Groups() const { return re_->NumberOfCapturingGroups(); }

bool Regex::Match(std::string_view text) const {
  return RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re_);
}

std::vector<std::vector<int>> Regex::FindAllSubmatchIndex(std::string_view text) const {
  std::vector<std::vector<int>> out;
  // Group 0 is the whole match, so a pattern with two groups yields three spans and six offsets
  // per match.
  const int ngroups = re_->NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> sub(static_cast<size_t>(ngroups));
  re2::StringPiece input(text.data(), text.size());
  size_t pos = 0;
  int prev_end = -1;
  // Go's regexp.allMatches loop: an empty match right after the previous
  // match is dropped, and an empty match moves on by one rune.
  while (pos <= text.size()) {
    if (!re_->Match(input, pos, text.size(), RE2::UNANCHORED, sub.data(), ngroups)) break;
    int start = static_cast<int>(sub[0].data() - text.data());
    int end = start + static_cast<int>(sub[0].size());
    bool accept = true;
    // For "a*" on "baaa", the empty match at 0 is kept and pos steps one rune to 1. Then "aaa" is
    // kept as [1,4). The empty match at 4 touches prev_end and is dropped, giving [0,0] and [1,4].
    if (end == static_cast<int>(pos)) {
      if (start == prev_end) accept = false;
      // At the end of text there is no rune to decode, so pos moves past size and the loop ends.
      pos += pos < text.size() ? static_cast<size_t>(DecodeRune(text, pos).second) : 1;
    } else {
      pos = static_cast<size_t>(end);
    }
    prev_end = end;
    if (accept) {
      std::vector<int> idx;
      for (int g = 0; g < ngroups; ++g) {
        const re2::StringPiece& sp = sub[static_cast<size_t>(g)];
        // RE2 leaves an unmatched group's piece null, which becomes the pair -1, -1.
        if (sp.data() == nullptr) {
          idx.push_back(-1);
          idx.push_back(-1);
        } else {
          int s = static_cast<int>(sp.data() - text.data());
          idx.push_back(s);
          idx.push_back(s + static_cast<int>(sp.size()));
        }
      }
      out.push_back(std::move(idx));
    }
  }
  return out;
}

std::vector<std::vector<std::string>> Regex::FindAllSubmatch(std::string_view text) const {
  std::vector<std::vector<std::string>> out;
  for (const auto& idx : FindAllSubmatchIndex(text)) {
    std::vector<std::string> m;
    for (size_t i = 0; i < idx.size(); i += 2) {
      // An unmatched group and an empty one both become "" here.
      m.push_back(idx[i] < 0 ? std::string()
                             : std::string(text.substr(static_cast<size_t>(idx[i]),
                                                       static_cast<size_t>(idx[i + 1] - idx[i]))));
    }
    out.push_back(std::move(m));
  }
  return out;
}

std::optional<std::vector<int>> Regex::FindSubmatchIndex(std::string_view text) const {
  const int ngroups = re_->NumberOfCapturingGroups() + 1;
  std::vector<re2::StringPiece> sub(static_cast<size_t>(ngroups));
  re2::StringPiece input(text.data(), text.size());
  if (!re_->Match(input, 0, text.size(), RE2::UNANCHORED, sub.data(), ngroups)) return std::nullopt;
  std::vector<int> idx;
  for (const auto& s : sub) {
    if (s.data() == nullptr) {
      idx.push_back(-1);
      idx.push_back(-1);
    } else {
      int b = static_cast<int>(s.data() - text.data());
      idx.push_back(b);
      idx.push_back(b + static_cast<int>(s.size()));
    }
  }
  return idx;
}

std::optional<std::vector<std::string>> Regex::FindSubmatch(std::string_view text) const {
  auto idx = FindSubmatchIndex(text);
  if (!idx) return std::nullopt;
  std::vector<std::string> m;
  for (size_t i = 0; i < idx->size(); i += 2) {
    int b = (*idx)[i], e = (*idx)[i + 1];
    m.push_back(b < 0
                    ? std::string()
                    : std::string(text.substr(static_cast<size_t>(b), static_cast<size_t>(e - b))));
  }
  return m;
}

std::string Regex::ReplaceAllLiteral(std::string_view text, std::string_view repl) const {
  std::string out;
  size_t last = 0;
  for (const auto& idx : FindAllSubmatchIndex(text)) {
    // Only the whole-match span is used; text between matches is copied unchanged.
    out.append(text.substr(last, static_cast<size_t>(idx[0]) - last));
    out.append(repl);
    last = static_cast<size_t>(idx[1]);
  }
  out.append(text.substr(last));
  return out;
}

}  // namespace quarn::support
