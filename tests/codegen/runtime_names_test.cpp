// The naming pass keeps contract declarations clear of the runtime's
// package-level names; its list must be exactly the names the runtime
// sources declare, or a merged package could declare a name twice.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "passes/gno_names.h"
#include "support/embedded.h"
#include "support/gotext.h"

namespace quarn::codegen {
namespace {

std::string firstIdent(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
  return std::string(s.substr(0, i));
}

TEST(RuntimeNamesTest, ListMatchesTheRuntimeSources) {
  std::set<std::string> declared;
  int files = 0;
  for (const support::EmbeddedFile& f : support::EmbeddedFiles()) {
    if (!support::HasPrefix(f.path, "p/solrt/")) continue;
    ++files;
    bool in_group = false;
    for (const std::string& line : support::Split(f.content, "\n")) {
      std::string_view l = line;
      if (in_group) {
        if (l == ")") in_group = false;
        else if (support::HasPrefix(l, "\t") && !support::HasPrefix(l, "\t\t") && l.size() > 1 &&
                 l[1] != '/')
          declared.insert(firstIdent(l.substr(1)));
        continue;
      }
      if (l == "var (" || l == "const (" || l == "type (") {
        in_group = true;
      } else if (support::HasPrefix(l, "func ") && l.size() > 5 && l[5] != '(') {
        declared.insert(firstIdent(l.substr(5)));  // methods start with "func ("
      } else if (support::HasPrefix(l, "type ") || support::HasPrefix(l, "var ") ||
                 support::HasPrefix(l, "const ")) {
        declared.insert(firstIdent(l.substr(l.find(' ') + 1)));
      }
    }
  }
  ASSERT_EQ(files, 5);
  std::set<std::string> listed(passes::kRuntimeNames.begin(), passes::kRuntimeNames.end());
  EXPECT_EQ(listed, declared);
}

}  // namespace
}  // namespace quarn::codegen
