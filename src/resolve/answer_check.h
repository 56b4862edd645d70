#pragma once

// Checks a model's answer before it goes into generated code. An answer is
// accepted only when it is what its hole stands for: a list of statements
// (or, for a hole in expression position, one expression) that stays inside
// its place. One that closes the function around it could add exported
// functions or turn the rest of the original body into dead code; it is
// refused with a reason the model is told on its next attempt.

#include <string>
#include <string_view>
#include <vector>

#include "support/error.h"

namespace quarn::resolve {

/// Accepts code when it parses as Go statements (as_expression false) or as
/// one Go expression (true), written exactly as the generator splices it
/// (statements on lines of their own inside a function body; an expression
/// between parentheses), and when its brackets, braces and parentheses,
/// outside strings and comments, never close one opened before it and are all
/// closed at its end, so that it cannot reach past its own place. The parse
/// runs gofmt as a child. Errors: "the answer is empty", "the answer does not
/// parse as Go statements: <gofmt's words>" (or "as a Go expression"), "the
/// answer reaches outside its hole: <what>".
Status CheckAnswer(std::string_view code, bool as_expression);

/// The lines of a Go source file that start outside every pair of braces
/// (package clause, imports, declarations of a var ( ... ) group, function
/// signatures), each trimmed, in order; braces in strings and comments do
/// not count. Two generations of a file whose answers
/// stayed in their holes have the same top-level lines.
std::vector<std::string> TopLevelLines(std::string_view source);

}  // namespace quarn::resolve
