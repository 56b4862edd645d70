#include "analyzer/analyzer.h"
#include "analyzer/format.h"
#include "cli/app.h"
#include "cli/flags.h"
#include "frontend/solc.h"

namespace quarn::cli {

Status runAnalyze(const std::vector<std::string>& args, Io io) {
  FlagSet fs("analyze", io.err);
  fs.SetSynopsis("quarn analyze [options] <file.sol | directory> [...]");
  bool* as_json = fs.Bool("json", false, "Emit report as JSON");
  std::string* solc = fs.String("solc", "", "Explicit path to solc or solcjs binary");
  bool* no_shims = fs.Bool("no-shims", false, "Disable built-in shims for @openzeppelin/@prb/math");
  bool* strict_pragma = fs.Bool("strict-pragma", false,
                                "Do not relax pinned 0.8.x pragmas when solc version differs");
  StringSliceFlag include_paths;
  fs.Var(&include_paths, "include-path", "Additional directory for resolving imports (repeatable)");
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  if (fs.Args().empty()) {
    return Error("usage: quarn analyze [options] <file.sol | directory> [...]");
  }

  frontend::Runner runner;
  runner.SolcPath = *solc;
  runner.IncludePaths = include_paths.values;
  runner.UseShims = !*no_shims;
  runner.RelaxPragma = !*strict_pragma;
  Result<frontend::CompileResult> compiled = runner.Compile(fs.Args());
  if (!compiled.ok()) return compiled.error();

  analyzer::Report report = analyzer::Analyze(*compiled);
  if (*as_json) return analyzer::FormatJSON(io.out, report);
  analyzer::FormatText(io.out, report);
  return Ok();
}

}  // namespace quarn::cli
