#include <memory>
#include <vector>

#include "analyzer/analyzer.h"
#include "analyzer/format.h"
#include "cli/app.h"
#include "cli/flags.h"
#include "codegen/generator.h"
#include "frontend/solc.h"
#include "ir/lower.h"
#include "passes/pipeline.h"
#include "resolve/resolver.h"

namespace quarn::cli {
namespace {

/// Answers every hole with its stub, as convert does by default, and keeps
/// where each one stands.
class HoleRecorder : public resolve::HoleResolver {
 public:
  resolve::Resolved Resolve(const support::Context& ctx, resolve::HoleRequest req) override {
    if (req.Hole != nullptr) {
      holes.push_back(analyzer::ConvertHole{.Contract = req.ContractName,
                                            .Function = req.Hole->ScopeSummary,
                                            .Reason = req.Hole->Reason,
                                            .File = req.Hole->SourceFile,
                                            .Line = req.Hole->SourceLine,
                                            .Snippet = req.Hole->OriginalSolidity});
    }
    return stub_.Resolve(ctx, std::move(req));
  }
  std::vector<analyzer::ConvertHole> holes;

 private:
  resolve::NoopResolver stub_;
};

/// The holes convert writes for the compiled sources with its default
/// settings: lowering, the passes and each package's source, in memory and
/// unformatted. A failure of the passes or of a contract's source leaves
/// out what it would have said.
std::vector<analyzer::ConvertHole> convertHoles(const frontend::CompileResult& compiled) {
  ir::Module module = ir::Lower(compiled);
  if (!passes::DefaultPipeline().Run(module).ok()) return {};
  auto recorder = std::make_shared<HoleRecorder>();
  codegen::Options opts = codegen::DefaultOptions();
  opts.Resolver = recorder;
  std::unique_ptr<codegen::Generator> gen = codegen::NewGenerator(opts);
  const support::Context ctx = support::Context::Background();
  for (const ir::Contract* c : module.Contracts) {
    if (c->Support || c->Kind == ir::ContractKind::Interface || c->Abstract) continue;
    static_cast<void>(gen->emitContractSource(ctx, *c, /*format=*/false));
  }
  return std::move(recorder->holes);
}

}  // namespace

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
  // The rules read the Solidity alone; what convert turns into holes is
  // added, so that nothing is called ready that converts with holes.
  analyzer::AddConvertHoles(report, convertHoles(*compiled));
  if (*as_json) return analyzer::FormatJSON(io.out, report);
  analyzer::FormatText(io.out, report);
  return Ok();
}

}  // namespace quarn::cli
