#include "cli/app.h"
#include "cli/flags.h"

namespace quarn::cli {

Status runAnalyze(const std::vector<std::string>& args, Io io) {
  FlagSet fs("analyze", io.err);
  fs.Bool("json", false, "Emit report as JSON");
  fs.String("solc", "", "Explicit path to solc or solcjs binary");
  fs.Bool("no-shims", false, "Disable built-in shims for @openzeppelin/@prb/math");
  fs.Bool("strict-pragma", false, "Do not relax pinned 0.8.x pragmas when solc version differs");
  StringSliceFlag include_paths;
  fs.Var(&include_paths, "include-path", "Additional directory for resolving imports (repeatable)");
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  if (fs.Args().empty()) {
    return Error("usage: quarn analyze [options] <file.sol | directory> [...]");
  }
  return Error("not implemented yet");
}

}  // namespace quarn::cli
