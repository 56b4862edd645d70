// The naming pass keeps contract declarations clear of the runtime's
// package-level names; its list must be exactly the names the runtime
// sources declare, or a merged package could declare a name twice.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codegen/generator.h"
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

// The package-level names a Gno source declares (functions, not methods;
// types, variables and constants, alone or in groups).
void collectDeclared(std::string_view text, std::set<std::string>& declared) {
  bool in_group = false;
  for (const std::string& line : support::Split(text, "\n")) {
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

TEST(RuntimeNamesTest, ListMatchesTheRuntimeSources) {
  std::set<std::string> declared;
  int files = 0;
  for (const support::EmbeddedFile& f : support::EmbeddedFiles()) {
    if (!support::HasPrefix(f.path, "p/solrt/")) continue;
    ++files;
    collectDeclared(f.content, declared);
  }
  ASSERT_EQ(files, 6);
  std::set<std::string> listed(passes::kRuntimeNames.begin(), passes::kRuntimeNames.end());
  EXPECT_EQ(listed, declared);
}

// The package-level functions a Gno source declares (not methods).
void collectFunctions(std::string_view text, std::set<std::string>& functions) {
  for (const std::string& line : support::Split(text, "\n")) {
    std::string_view l = line;
    if (support::HasPrefix(l, "func ") && l.size() > 5 && l[5] != '(') {
      functions.insert(firstIdent(l.substr(5)));
    }
  }
}

// Merged into a realm, the runtime exports nothing that another realm could
// call: every exported type, variable and
// constant of the library is declared with the merge prefix, the unexported
// ones stay as they are, every function is a method of the unexported type
// solrt called through its constant sol (so no package-level function is
// left), and the texts and method names inside do not change.
TEST(RuntimeNamesTest, MergedRuntimeExportsNothing) {
  Result<std::string> merged = buildEmbeddedSolrt("realmpkg");
  ASSERT_TRUE(merged.ok()) << merged.error().Message();
  std::set<std::string> declared;
  collectDeclared(*merged, declared);
  std::set<std::string> functions;
  for (const support::EmbeddedFile& f : support::EmbeddedFiles()) {
    if (support::HasPrefix(f.path, "p/solrt/")) collectFunctions(f.content, functions);
  }
  ASSERT_GT(functions.count("Require"), 0u);
  std::set<std::string> want = {std::string(passes::kMergedRuntimeType),
                                std::string(passes::kMergedRuntimeValue)};
  for (std::string_view n : passes::kRuntimeNames) {
    if (functions.count(std::string(n)) > 0) {
      EXPECT_NE(merged->find("\nfunc (solrt) " + std::string(n) + "("), std::string::npos) << n;
      continue;
    }
    const bool exported = n[0] >= 'A' && n[0] <= 'Z';
    want.insert(exported ? std::string(passes::kMergedRuntimePrefix) + std::string(n)
                         : std::string(n));
  }
  EXPECT_EQ(declared, want);
  for (const std::string& name : declared) {
    EXPECT_FALSE(name[0] >= 'A' && name[0] <= 'Z') << name;
  }
  for (const char* kept : {
           "\npackage realmpkg\n",
           "func (u solU256) Add(v solU256) solU256 {",
           "func (m *solOrderedMap) GetU256(key string) solU256 {",
           "panic(\"solrt: uint256 addition overflow\")",
           "panic(\"solrt: U256 overflows uint64\")",
       }) {
    EXPECT_NE(merged->find(kept), std::string::npos) << kept;
  }
  // Names inside string literals are text, not identifiers.
  EXPECT_EQ(merged->find("solrt: solU256"), std::string::npos);
}

}  // namespace
}  // namespace quarn::codegen
