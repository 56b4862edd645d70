#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/error.h"

namespace quarn::verify {

/// The import paths a Gno (Go) source file declares, in the order they
/// appear and without repeats: single `import "x"` lines, aliased, dot and
/// blank imports, and parenthesised blocks. Comments, interpreted and raw
/// strings are read as Go lexes them, so an import-like text inside a comment
/// or a string does not count. Reading stops at the first declaration that is
/// not an import (Go allows none after it). A text that does not start with a
/// package clause, or an unterminated block, gives what was read up to there.
std::vector<std::string> ScanGnoImports(std::string_view source);

/// Whether an import path names a package outside gno's standard library:
/// its first element holds a dot, a domain (gno.land/p/..., gno.land/r/...),
/// which is how gno itself tells them apart.
bool IsDomainImport(std::string_view path);

/// Appends to out the imports (ScanGnoImports) of the .gno files of the
/// package in dir, as gno compiles them: for the package under test
/// (with_tests) its _test.gno and _filetest.gno files and the files of its
/// filetests/ folder count too; for an imported package only the production
/// files directly in dir do. Every readable file is read; the first failure
/// to list a folder or read a file is returned afterwards.
Status CollectGnoImports(const std::string& dir, bool with_tests, std::vector<std::string>& out);

}  // namespace quarn::verify
