#pragma once

#include <string>
#include <string_view>

#include "support/error.h"

namespace quarn::support {

/// Gives src the canonical Go layout by running the gofmt program (looked up
/// on PATH, else /usr/local/go/bin/gofmt) with src on its standard input.
/// Fails when no gofmt can be started, or when gofmt rejects the text; the
/// message then carries gofmt's own diagnostics ("gofmt: <standard
/// input>:3:1: ..."). Generated code keeps its unformatted text on failure.
Result<std::string> FormatGoSource(std::string_view src);

}  // namespace quarn::support
