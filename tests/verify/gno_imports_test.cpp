/*
 * Checks ScanGnoImports against a table of Gno sources, each paired with the import paths it must
 * return, in order.
 */
#include "verify/gno_imports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn::verify {
namespace {

TEST(ScanGnoImports, ReadsTheImportDeclarationsAsGoLexesThem) {
  struct Case {
    const char* name;
    const char* source;
    std::vector<std::string> want;
  };
  // The cases fix the scanner's rules: paths keep first-seen order with repeats dropped; aliases,
  // dot and blank names and raw strings are accepted; imports inside comments, and text after the
  // import declarations (including string literals), are ignored; a source with no package clause
  // yields nothing; an unterminated block or string stops the scan but keeps what was read, so the
  // last case returns only "a".
  const Case cases[] = {
      {"single", "package a\n\nimport \"gno.land/p/nt/avl/v0\"\n", {"gno.land/p/nt/avl/v0"}},
      {"block with alias, dot and blank names, kept in order without repeats",
       "package a\nimport (\n\t\"strings\"\n\tav \"gno.land/p/nt/avl/v0\"\n"
       "\t. \"gno.land/p/nt/ufmt/v0\"\n\t_ \"gno.land/r/demo/x\"\n\t\"strings\"\n)\n",
       {"strings", "gno.land/p/nt/avl/v0", "gno.land/p/nt/ufmt/v0", "gno.land/r/demo/x"}},
      {"several declarations and semicolons",
       "package a; import \"a\"; import (\"b\"; \"c\"); import d \"e\"\nfunc F() {}\n",
       {"a", "b", "c", "e"}},
      {"comments are not imports, even with quotes and parentheses inside",
       "// Package a. import \"gno.land/p/doc/comment\"\npackage a\n\n"
       "/* import \"gno.land/p/block/comment\" */\nimport (\n"
       "\t\"gno.land/p/nt/seqid/v0\" // ) \"gno.land/p/after/paren\"\n"
       "\t/* \"gno.land/p/inside/block\" */ \"gno.land/p/nt/avl/v0\"\n)\n",
       {"gno.land/p/nt/seqid/v0", "gno.land/p/nt/avl/v0"}},
      {"raw string path", "package a\nimport `gno.land/p/nt/avl/v0`\n", {"gno.land/p/nt/avl/v0"}},
      {"strings in the code after the imports do not count",
       "package a\nimport \"chain\"\nvar s = \"import \\\"gno.land/p/in/string\\\"\"\n"
       "var r = `\nimport \"gno.land/p/in/raw\"\n`\nimport \"gno.land/p/after/decl\"\n",
       {"chain"}},
      {"no imports at all", "package a\n\nfunc F() int { return 1 }\n", {}},
      {"no package clause", "import \"gno.land/p/nt/avl/v0\"\n", {}},
      {"unterminated block keeps what came before",
       "package a\nimport (\n\t\"gno.land/p/nt/avl/v0\"\n", {"gno.land/p/nt/avl/v0"}},
      {"unterminated string ends the scan", "package a\nimport (\n\t\"a\"\n\t\"b\n)\n", {"a"}},
  };
  for (const Case& c : cases) {
    // All cases share one test, so the case name goes into the failure message.
    EXPECT_EQ(ScanGnoImports(c.source), c.want) << c.name;
  }
}

}  // namespace
}  // namespace quarn::verify
