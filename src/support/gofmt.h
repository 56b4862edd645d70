#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/error.h"

namespace quarn::support {

/// Gives src the canonical Go layout by running the gofmt program (looked up
/// on PATH, else /usr/local/go/bin/gofmt) with src on its standard input.
/// Fails when no gofmt can be started, or when gofmt rejects the text; the
/// message then carries gofmt's own diagnostics ("gofmt: <standard
/// input>:3:1: ..."). Generated code keeps its unformatted text on failure.
Result<std::string> FormatGoSource(std::string_view src);

/// FormatGoSource for many texts with one gofmt process: the texts are
/// written to a private temporary folder, formatted there in place and read
/// back, so a run that writes hundreds of packages pays for one start. The
/// answer has one entry per text, in order: the formatted text, or the error
/// FormatGoSource would give for that text alone (diagnostics name
/// "<standard input>"); when gofmt cannot run at all, every entry carries
/// that error.
std::vector<Result<std::string>> FormatGoSources(const std::vector<std::string_view>& srcs);

}  // namespace quarn::support
