#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/error.h"

namespace quarn::cli {

/// The streams a command writes to (the process's stdout and stderr, or
/// string streams in tests).
struct Io {
  std::ostream& out;
  std::ostream& err;
};

/// The version string printed by "quarn version".
inline constexpr const char* kVersion = "v0.5.0";

/// The usage text, byte for byte.
const std::string& UsageText();

/// The program entry: dispatches args (without the program name) to a
/// command and returns the exit status.
int Main(const std::vector<std::string>& args, Io io);

/// Command handlers: each takes the arguments after the command word and
/// returns the command's error (none on success). They never end the process.
Status runAnalyze(const std::vector<std::string>& args, Io io);
Status runConvert(const std::vector<std::string>& args, Io io);
Status runVerify(const std::vector<std::string>& args, Io io);
Status runDeploy(const std::vector<std::string>& args, Io io);

}  // namespace quarn::cli
