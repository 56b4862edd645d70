#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarn::verify {

/// The import paths a Gno (Go) source file declares, in the order they
/// appear and without repeats: single `import "x"` lines, aliased, dot and
/// blank imports, and parenthesised blocks. Comments, interpreted and raw
/// strings are read as Go lexes them, so an import-like text inside a comment
/// or a string does not count. Reading stops at the first declaration that is
/// not an import (Go allows none after it). A text that does not start with a
/// package clause, or an unterminated block, gives what was read up to there.
std::vector<std::string> ScanGnoImports(std::string_view source);

}  // namespace quarn::verify
