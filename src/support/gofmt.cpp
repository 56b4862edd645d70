#include "support/gofmt.h"

#include "support/gotext.h"
#include "support/paths.h"
#include "support/subprocess.h"

namespace quarn::support {
namespace {

// The Go distribution's usual home; machines that have Go there often leave
// it off PATH for non-interactive processes.
constexpr const char* kFallbackGofmt = "/usr/local/go/bin/gofmt";

Result<std::string> findGofmt() {
  Result<std::string> found = LookPath("gofmt");
  if (found.ok()) return found;
  if (FileExists(kFallbackGofmt)) return std::string(kFallbackGofmt);
  return found;
}

}  // namespace

Result<std::string> FormatGoSource(std::string_view src) {
  Result<std::string> gofmt = findGofmt();
  if (!gofmt.ok()) return Wrap("gofmt: ", std::move(gofmt).take_error());
  Command cmd;
  cmd.argv = {*gofmt};
  cmd.stdin_data = std::string(src);
  Result<ProcessResult> run = Run(cmd);
  if (!run.ok()) return Wrap("gofmt: ", std::move(run).take_error());
  if (!run->Success()) {
    std::string_view diag = TrimSpace(run->err);
    return Error("gofmt: " + (diag.empty() ? run->StatusText() : std::string(diag)));
  }
  return std::move(run->out);
}

}  // namespace quarn::support
