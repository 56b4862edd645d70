/*
 * Formats Go source by running an external gofmt, found on PATH or at a fixed fallback path. A
 * single text goes through gofmt's standard input. Many texts are written into one TempFolder and
 * formatted by a single "gofmt -w" run. Stderr lines are then matched to files by path prefix and
 * reworded to name "<standard input>", so each error reads as FormatGoSource would give it. Texts
 * with no diagnostics are read back from their rewritten files.
 */
#include "support/gofmt.h"

#include <cstdio>

#include "support/files.h"
#include "support/gotext.h"
#include "support/paths.h"
#include "support/subprocess.h"

namespace quarn::support {
namespace {

// The Go distribution's usual home; machines that have Go there often leave
// it off PATH for non-interactive processes.
constexpr const char* kFallbackGofmt = "/usr/local/go/bin/gofmt";

// LookPath's own error is returned when the fallback path is also missing, so the message
// describes the PATH search.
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
    // Trimmed stderr is preferred; a run that failed silently is described by its exit status
    // text.
    std::string_view diag = TrimSpace(run->err);
    return Error("gofmt: " + (diag.empty() ? run->StatusText() : std::string(diag)));
  }
  return std::move(run->out);
}

std::vector<Result<std::string>> FormatGoSources(const std::vector<std::string_view>& srcs) {
  std::vector<Result<std::string>> out;
  if (srcs.empty()) return out;
  // A single text uses standard input and needs no temporary files.
  if (srcs.size() == 1) {
    out.push_back(FormatGoSource(srcs[0]));
    return out;
  }
  // fail_all drops any results already collected and returns one copy of the error for each input.
  auto fail_all = [&](const Error& e) {
    out.clear();
    for (size_t i = 0; i < srcs.size(); ++i) out.push_back(e);
    return out;
  };
  Result<std::string> gofmt = findGofmt();
  if (!gofmt.ok()) return fail_all(Wrap("gofmt: ", std::move(gofmt).take_error()));
  // The folder and every file in it are removed by TempFolder's destructor on every return below.
  TempFolder folder;
  if (Status made = folder.Create(SystemTempDir(), "quarn-gofmt-"); !made.ok()) {
    return fail_all(Wrap("gofmt: ", made.error()));
  }
  std::vector<std::string> paths;
  Command cmd;
  cmd.argv = {*gofmt, "-w"};
  for (size_t i = 0; i < srcs.size(); ++i) {
    char name[32];
    // Each index gives a distinct name; for example, i = 7 gives "/f000007.go".
    std::snprintf(name, sizeof name, "/f%06zu.go", i);
    paths.push_back(folder.path() + name);
    if (Status w = WriteFile(paths.back(), srcs[i]); !w.ok()) {
      return fail_all(Wrap("gofmt: ", w.error()));
    }
    cmd.argv.push_back(paths.back());
  }
  Result<ProcessResult> run = Run(cmd);
  if (!run.ok()) return fail_all(Wrap("gofmt: ", std::move(run).take_error()));
  // gofmt -w leaves a file it cannot parse as it was and names it at the
  // start of each diagnostic line ("<path>:3:1: expected ..."); the other
  // files are formatted all the same.
  std::vector<std::string> diags(srcs.size());
  bool named_any = false;
  for (const std::string& line : Split(run->err, "\n")) {
    for (size_t i = 0; i < paths.size(); ++i) {
      // The ':' is appended so that a diagnostic is matched only to the file it names.
      if (!HasPrefix(line, paths[i] + ":")) continue;
      // Example: "<tmp>/f000002.go:3:1: expected ..." becomes "<standard input>:3:1: expected ..."
      // for entry 2.
      diags[i] += (diags[i].empty() ? "" : "\n") + std::string("<standard input>") +
                  line.substr(paths[i].size());
      named_any = true;
      break;
    }
  }
  // A failed run whose stderr names none of the files is treated as gofmt failing as a whole.
  if (!run->Success() && !named_any) {
    std::string_view diag = TrimSpace(run->err);
    return fail_all(Error("gofmt: " + (diag.empty() ? run->StatusText() : std::string(diag))));
  }
  for (size_t i = 0; i < srcs.size(); ++i) {
    if (!diags[i].empty()) {
      out.push_back(Error("gofmt: " + diags[i]));
      continue;
    }
    // gofmt -w has rewritten this file in place, so reading it back gives the formatted text.
    Result<std::string> text = ReadFile(paths[i]);
    if (!text.ok()) {
      out.push_back(Wrap("gofmt: ", std::move(text).take_error()));
    } else {
      out.push_back(std::move(text));
    }
  }
  return out;
}

}  // namespace quarn::support
