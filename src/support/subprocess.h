#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/error.h"

namespace quarn::support {

/// One child-process run. The program is started from an argument vector,
/// never through a shell.
struct Command {
  /// argv[0] is the program: a path (containing "/") or a name looked up on PATH.
  std::vector<std::string> argv;
  /// Bytes fed to standard input (closed after them). Ignored when inherit_stdio.
  std::string stdin_data;
  /// When set, standard input is read from this file instead of stdin_data.
  /// Some programs (node-based ones among them) make their standard input
  /// non-blocking and then fail with EAGAIN when a pipe runs momentarily dry;
  /// a file never does.
  std::optional<std::string> stdin_path;
  /// When set, standard output goes to this file (created or truncated)
  /// instead of being collected in memory.
  std::optional<std::string> stdout_path;
  /// The child shares this process's standard streams (an interactive run);
  /// nothing is captured.
  bool inherit_stdio = false;
  /// Working directory of the child; empty keeps ours.
  std::string dir;
  /// Extra environment entries "NAME=value" added to (or replacing in) ours.
  std::vector<std::string> env;
};

/// What a finished child left behind.
struct ProcessResult {
  int exit_code = 0;      ///< exit status, or -1 when killed by a signal
  int signal = 0;         ///< the terminating signal, 0 when it exited
  std::string out;        ///< standard output (empty when sent to a file or inherited)
  std::string err;        ///< standard error (empty when inherited)

  bool Success() const { return exit_code == 0 && signal == 0; }
  /// Go's text for an unsuccessful end: "exit status 2", "signal: killed".
  std::string StatusText() const;
};

/// Runs the command to completion, feeding stdin while draining both output
/// streams. Fails only when the program cannot be started; a non-zero exit is
/// reported in the result. Start failures read like Go's os/exec errors:
/// `exec: "solc": executable file not found in $PATH` or
/// `fork/exec /x/solc: no such file or directory`.
Result<ProcessResult> Run(const Command& cmd);

/// Runs the command and turns an unsuccessful end into an error whose message
/// is StatusText(); the result (with captured streams) is kept in either case
/// through out_result when it is not null.
Status RunChecked(const Command& cmd, ProcessResult* out_result);

/// Looks a program up like Go's exec.LookPath: a name with "/" is checked
/// directly, anything else is searched on PATH. The error text matches Go's
/// (`exec: "name": executable file not found in $PATH`).
Result<std::string> LookPath(const std::string& name);

/// The folder of the running executable (read from /proc/self/exe); "" when
/// it cannot be read.
std::string ExecutableDir();

/// Tools that scripts/setup.sh installs inside quarn's source tree (the
/// compiler under tools/solc, gno under tools/gno) are found from the binary
/// built in that tree: rel is looked for below start_dir and each folder
/// above it, nearest first. Returns the first executable file found, or "".
std::string FindBesideTree(const std::string& rel, const std::string& start_dir);

}  // namespace quarn::support
