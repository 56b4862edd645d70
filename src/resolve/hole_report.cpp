/*
 * Builds the hole report from generated Gno text. scanFile walks each file once with GoScan: each
 * top-level func line opens a Func that collects the identifiers called before "(" and its first
 * stub, and each stub comment becomes a HoleSite. FindPackageHoles then spreads reachability
 * through calls to non-method functions until nothing changes, picks the construction function,
 * and lists the blocked exported functions together with their call chains.
 */
#include "resolve/hole_report.h"

#include <deque>
#include <map>
#include <string_view>

#include "resolve/go_scan.h"
#include "support/gotext.h"

namespace quarn::resolve {
namespace {

// The comment every TODO stub carries after its panic (resolver.cpp).
constexpr std::string_view kStubComment = " TODO(quarn): review hole ";

// Bytes of 0x80 and above count as identifier bytes, so a UTF-8 letter stays inside one word.
bool identStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool identChar(char c) { return identStart(c) || (c >= '0' && c <= '9'); }

// One top-level func declaration; calls keeps repeats, in source order.
struct Func {
  std::string name;
  bool method = false;
  std::vector<std::string> calls;
  // The first stub inside it.
  std::string hole;
};

// The name a top-level "func" line declares and whether it has a receiver.
std::pair<std::string, bool> declaredName(std::string_view line) {
  // A receiver line such as "func (t *Token) Name(" continues after the first ')'; with no ')' the
  // name comes out empty.
  std::string_view rest = line.substr(5);  // after "func "
  bool method = false;
  if (!rest.empty() && rest.front() == '(') {
    method = true;
    size_t close = rest.find(')');
    rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
    rest = support::TrimSpace(rest);
  }
  size_t n = 0;
  while (n < rest.size() && identChar(rest[n])) ++n;
  return {std::string(rest.substr(0, n)), method};
}

// The reason of a stub line `panic("REASON") // TODO...`, when it is a plain
// string literal.
std::string stubReason(std::string_view code) {
  // Only the first panic(" on the line counts, and a reason holding a backslash escape is returned
  // empty rather than unescaped.
  size_t open = code.find("panic(\"");
  if (open == std::string_view::npos) return "";
  // 7 is the length of panic(" in the search text.
  size_t start = open + 7;
  size_t end = code.find('"', start);
  if (end == std::string_view::npos) return "";
  std::string_view reason = code.substr(start, end - start);
  if (reason.find('\\') != std::string_view::npos) return "";
  return std::string(reason);
}

void scanFile(const std::string& path, std::string_view text, std::deque<Func>& funcs,
              std::vector<HoleSite>& sites) {
  GoScan scan;
  int line = 1;
  size_t line_start = 0;
  Func* current = nullptr;
  // Runs at each line start. A line is top level only in plain code with no open brace or
  // parenthesis; there a func line opens a new Func, and other text ends the current one, while
  // blank lines and lines starting with '}' or ')' keep it.
  auto start_line = [&](size_t at) {
    line_start = at;
    if (scan.in != GoScan::In::Code || scan.brace != 0 || scan.paren != 0) return;
    std::string_view rest = text.substr(at);
    if (rest.rfind("func ", 0) == 0) {
      auto [name, method] = declaredName(rest.substr(0, rest.find('\n')));
      funcs.push_back(Func{name, method, {}, ""});
      // The pointer stays valid because a deque that grows only at the back never moves its
      // elements.
      current = &funcs.back();
    } else if (!rest.empty() && rest.front() != '\n' && rest.front() != '}' &&
               rest.front() != ')') {
      current = nullptr;
    }
  };
  start_line(0);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (scan.in == GoScan::In::Code) {
      if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
        std::string_view comment = text.substr(i + 2);
        comment = comment.substr(0, comment.find('\n'));
        if (comment.rfind(kStubComment, 0) == 0) {
          std::string_view id = comment.substr(kStubComment.size());
          size_t n = 0;
          while (n < id.size() && id[n] != ' ' && id[n] != '\t') ++n;
          HoleSite site;
          site.File = path;
          site.Line = line;
          site.ID = std::string(id.substr(0, n));
          // The reason is read from the code that comes before the comment on the same line.
          site.Reason = stubReason(text.substr(line_start, i - line_start));
          if (current != nullptr) {
            site.Function = current->name;
            if (current->hole.empty()) current->hole = site.ID;
          }
          sites.push_back(std::move(site));
        }
      } else if (identStart(c) && (i == 0 || !identChar(text[i - 1]))) {
        size_t j = i;
        while (j < text.size() && identChar(text[j])) ++j;
        size_t k = j;
        while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
        // A selector (x.Get) names a method or another package's function.
        const bool selector = i > 0 && text[i - 1] == '.';
        // Selector calls are dropped, and so are calls made while current is null, before any func
        // line or after other top-level text.
        if (k < text.size() && text[k] == '(' && current != nullptr && !selector) {
          current->calls.emplace_back(text.substr(i, j - i));
        }
        i = j - 1;  // identifier characters never change the scanner's state
        continue;
      }
    }
    // Feed may step over the second character of "//", "/*" or "*/", never
    // over a line feed.
    scan.Feed(text, &i);
    if (c == '\n') {
      ++line;
      start_line(i + 1);
    }
  }
}

}  // namespace

PackageHoles FindPackageHoles(std::string package,
                              const std::vector<std::pair<std::string, std::string>>& files) {
  PackageHoles out;
  out.Package = std::move(package);
  // A deque keeps the function being scanned in place while others are added.
  std::deque<Func> funcs;
  for (const auto& [path, text] : files) {
    if (!support::HasSuffix(path, ".gno") || support::HasSuffix(path, "_test.gno")) continue;
    scanFile(path, text, funcs, out.Sites);
  }

  std::map<std::string, size_t> index;
  for (size_t i = 0; i < funcs.size(); ++i) {
    // With duplicate names emplace keeps the first, so a later duplicate is left out of Blocked by
    // the index check below.
    if (!funcs[i].method && !funcs[i].name.empty()) index.emplace(funcs[i].name, i);
  }
  // Which functions reach a stub, and through which callee: grown until
  // nothing changes, in file order, so the answer does not depend on map order.
  std::vector<long> next(funcs.size(), -1);
  std::vector<std::string> reached(funcs.size());
  for (size_t i = 0; i < funcs.size(); ++i) reached[i] = funcs[i].hole;
  // Each round gives an unreached function the stub of its first call to a reached one. If A calls
  // B, and B calls C, which holds h1, and A comes before B, round one reaches B and round two
  // reaches A, giving next A to B to C.
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < funcs.size(); ++i) {
      if (!reached[i].empty() || funcs[i].method) continue;
      for (const std::string& callee : funcs[i].calls) {
        auto it = index.find(callee);
        // Self-calls are skipped, and next always points to a function reached earlier, so the
        // chain walk below ends.
        if (it == index.end() || it->second == i || reached[it->second].empty()) continue;
        reached[i] = reached[it->second];
        next[i] = static_cast<long>(it->second);
        changed = true;
        break;
      }
    }
  }
  // A package may declare several init functions; each runs at load.
  for (size_t i = 0; i < funcs.size(); ++i) {
    const Func& f = funcs[i];
    if (f.method || reached[i].empty()) continue;
    // Init wins whenever it is reached; of several reached init functions only the first in file
    // order is kept.
    if (f.name == "Init" || (f.name == "init" && out.Construction.empty())) {
      out.Construction = f.name;
      out.ConstructionHole = reached[i];
    }
  }
  for (size_t i = 0; i < funcs.size(); ++i) {
    const Func& f = funcs[i];
    if (f.method || reached[i].empty() || f.name.empty()) continue;
    // Among duplicate names only the indexed first one is reported.
    if (index.at(f.name) != i) continue;
    // Only a name starting with an ASCII capital counts as exported.
    if (f.name[0] < 'A' || f.name[0] > 'Z') continue;
    BlockedFunction b;
    b.Name = f.name;
    b.HoleID = reached[i];
    for (long n = next[i]; n >= 0; n = next[static_cast<size_t>(n)]) {
      b.Through.push_back(funcs[static_cast<size_t>(n)].name);
    }
    out.Blocked.push_back(std::move(b));
  }
  return out;
}

std::string ConstructionProblem(const PackageHoles& p) {
  if (p.Construction == "Init") {
    return "Init reaches TODO hole " + p.ConstructionHole +
           ", so the realm can never be initialised";
  }
  if (!p.Construction.empty()) {
    return "its initialiser (state initialisers and constructor) reaches TODO hole " +
           p.ConstructionHole + ", so every exported function fails";
  }
  return "";
}

std::string DescribeBlocked(const BlockedFunction& f) {
  if (f.Through.empty()) return f.Name + " (holds hole " + f.HoleID + ")";
  // With Through {a, helper} and hole h1 this gives "X (through a -> helper, which holds hole
  // h1)".
  return f.Name + " (through " + support::Join(f.Through, " -> ") + ", which holds hole " +
         f.HoleID + ")";
}

}  // namespace quarn::resolve
