#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/app.h"
#include "cli/differential_flags.h"
#include "cli/flags.h"
#include "cli/hole_summary.h"
#include "codegen/generator.h"
#include "driver/convert.h"
#include "passes/gno_names.h"
#include "resolve/hole_report.h"
#include "resolve/openai_compat.h"
#include "support/context.h"
#include "support/gotext.h"
#include "verify/verifier.h"

namespace quarn::cli {
namespace {

/// The value of an environment variable; empty when unset.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

/// Progress lines go to standard error only when that is the process's own
/// standard error and a terminal: a person watching a long run sees each
/// stage, while scripts and tests get exactly the command's output.
driver::ProgressFunc terminalProgress(const Io& io) {
  if (&io.err != &std::cerr || isatty(STDERR_FILENO) == 0) return nullptr;
  std::ostream* err = &io.err;
  return [err](const std::string& line) {
    *err << "quarn convert: " << line << "\n" << std::flush;
  };
}

/// What convert prints once the conversion is done: the files, then what is
/// left to do (every TODO hole with its generated and Solidity place, the
/// exported functions that reach one, packages whose construction does),
/// then gno's output and a verdict that never calls a package with holes
/// simply verified.
void writeSummary(std::ostream& out, const driver::ConvertResult& res, const std::string& out_dir) {
  out << "quarn convert: generated " << res.Files.size() << " files in " << out_dir
      << " (attempts: " << res.Attempts << ")\n";
  for (const codegen::OutputFile& f : res.Files) out << "  - " << f.RelPath << "\n";
  for (const std::string& note : res.OutputNotes) out << "note: " << note << "\n";
  for (const std::string& note : res.IdiomaticNotes) {
    out << "idiomatic: " << support::SafeText(note) << "\n";
  }
  for (const std::string& dir : res.PackageDirs) {
    out << "Imports found in " << support::SafeText(dir) << " (used as --include-path "
        << support::SafeText(dir) << ")\n";
  }
  if (res.TotalHoles > 0) {
    out << "Holes: " << res.TotalHoles << " total (lock: " << res.FromLock
        << ", ai: " << res.FromAI << ", TODO stubs: " << res.FromStub << ")\n";
  }
  for (const std::string& r : res.RefusedAnswers) {
    out << "Refused model answer: " << support::SafeText(r) << "\n";
  }
  if (!res.NotLocked.empty()) out << "Not locked: " << res.NotLocked << "\n";

  const HoleCounts left = WriteHoleReport(out, res.HoleReport);
  if (!res.ChainUncallable.empty()) {
    out << "Not callable with gnokey maketx call (a transaction cannot carry these parameters; "
           "other realms and maketx run can call them):\n";
    for (const std::string& f : res.ChainUncallable) out << "  - " << support::SafeText(f) << "\n";
  }
  if (!res.VerifyOutput.empty()) out << res.VerifyOutput;
  if (res.Verified) WriteVerdict(out, left);
}

}  // namespace

Status runConvert(const std::vector<std::string>& args, Io io) {
  FlagSet fs("convert", io.err);
  fs.SetSynopsis("quarn convert [options] <file.sol | directory> [...]");
  std::string* out_dir = fs.String("o", "./out", "Output directory for generated Gno files");
  std::string* module_prefix = fs.String("module-prefix", "gno.land/r/ravo-quarn001",
                                         "Module path prefix for gnomod.toml");
  bool* idiomatic =
      fs.Bool("idiomatic", false,
              "Emit idiomatic Gno (ERC-20 -> native GRC-20, ownable, live Markdown Render)");
  std::string* runtime_import =
      fs.String("runtime-import", "",
                "Import shared on-chain solrt package (disables embedded solrt_gen.gno)");
  std::string* solc = fs.String("solc", "", "Explicit path to solc or solcjs binary");
  bool* no_shims = fs.Bool("no-shims", false, "Disable built-in library shims");
  bool* strict_pragma = fs.Bool("strict-pragma", false, "Do not relax pinned 0.8.x pragmas");
  bool* no_render = fs.Bool("no-render", false, "Skip generating Render(path string) string");
  bool* no_tests = fs.Bool("no-tests", false, "Skip generating *_test.gno");
  bool* verify_flag = fs.Bool("verify", false, "Automatically run 'gno test' after generation");
  bool* force = fs.Bool("force", false,
                        "Replace generated files you edited since quarn wrote them");
  std::string* gno =
      fs.String("gno", "", "Explicit path to gno binary (for --verify or --ai=assist)");
  std::string* ai = fs.String(
      "ai", "off",
      "Hole resolution mode: 'off' (100% deterministic) or 'assist' (verified surgical AI)");
  std::string* ai_endpoint = fs.String("ai-endpoint", resolve::kDefaultAIEndpoint,
                                       "OpenAI-compatible endpoint (env: QUARN_AI_ENDPOINT)");
  std::string* ai_model = fs.String("ai-model", resolve::kDefaultAIModel,
                                    "AI model for resolving isolated holes (env: QUARN_AI_MODEL)");
  std::string* ai_api_key = fs.String(
      "ai-api-key", "",
      "Optional API key for AI endpoint (fallback: QUARN_AI_API_KEY or OPENAI_API_KEY)");
  std::string* lockfile =
      fs.String("lockfile", "quarn.lock", "Lockfile path for caching verified AI resolutions");
  int64_t* max_retries =
      fs.Int("max-retries", 2, "Maximum AI repair retries when 'gno test' fails");
  StringSliceFlag include_paths;
  fs.Var(&include_paths, "include-path", "Additional directory for resolving imports (repeatable)");
  DifferentialFlags diff;
  diff.Register(fs);
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  if (fs.Args().empty()) {
    return Error("usage: quarn convert [options] <file.sol | directory> [...]");
  }
  if (*ai != driver::kAIModeOff && *ai != driver::kAIModeAssist) {
    return Error("--ai must be 'off' or 'assist' (got " + support::Quote(*ai) + ")");
  }
  const bool assisted = *ai == driver::kAIModeAssist;
  // Module paths go into every gnomod.toml and import line, and deploy
  // publishes them: they are checked against gno's rules before anything runs.
  if (!module_prefix->empty() && !passes::isGnoModulePrefix(*module_prefix)) {
    return Error("--module-prefix " + support::Quote(*module_prefix) +
                 " does not give gno package paths: expected <domain>/<letter>[/<name>...], e.g. "
                 "gno.land/r/yourname (lower-case letters and digits, single '-' or '_' between "
                 "them)");
  }
  if (!runtime_import->empty() && !passes::isGnoUserPkgPath(*runtime_import)) {
    return Error("--runtime-import " + support::Quote(*runtime_import) +
                 " is not a gno package path: expected <domain>/<letter>/<name>[/<name>...], "
                 "e.g. gno.land/p/yourname/solrt");
  }
  // An empty -o would write nothing and still report files "generated in ".
  if (out_dir->empty()) {
    return Error("-o needs an output folder (got an empty value); use -o . for this folder");
  }

  // The model's address, name and key: a flag given on the command line
  // wins over the environment; the key falls back whenever it is empty.
  std::string endpoint = *ai_endpoint;
  if (!flagPassed(fs, "ai-endpoint") && !env("QUARN_AI_ENDPOINT").empty()) {
    endpoint = env("QUARN_AI_ENDPOINT");
  }
  std::string model = *ai_model;
  if (!flagPassed(fs, "ai-model") && !env("QUARN_AI_MODEL").empty()) {
    model = env("QUARN_AI_MODEL");
  }
  std::string api_key = *ai_api_key;
  if (api_key.empty()) {
    api_key = !env("QUARN_AI_API_KEY").empty() ? env("QUARN_AI_API_KEY") : env("OPENAI_API_KEY");
  }

  codegen::Options gen = codegen::DefaultOptions();
  gen.ModulePathPrefix = *module_prefix;
  gen.Idiomatic = *idiomatic;
  gen.GenerateRender = !*no_render;
  gen.GenerateTests = !*no_tests;
  if (!runtime_import->empty()) {
    gen.EmbedRuntime = false;
    gen.RuntimeImport = *runtime_import;
  }

  driver::ConvertOptions opts;
  opts.Inputs = fs.Args();
  opts.OutDir = *out_dir;
  opts.Compiler.SolcPath = *solc;
  opts.Compiler.IncludePaths = include_paths.values;
  opts.Compiler.UseShims = !*no_shims;
  opts.Compiler.RelaxPragma = !*strict_pragma;
  opts.Gen = std::move(gen);
  opts.AIMode = *ai;
  if (assisted) {
    resolve::OpenAICompatConfig cfg;
    cfg.Endpoint = endpoint;
    cfg.Model = model;
    cfg.APIKey = api_key;
    opts.Resolver = resolve::NewOpenAICompatResolver(std::move(cfg));
  }
  opts.LockfilePath = *lockfile;
  opts.Verify = *verify_flag;
  opts.Force = *force;
  if (*verify_flag || !gno->empty() || assisted) {
    opts.Verifier = std::make_shared<verify::Verifier>(*gno);
  }
  opts.MaxRetries = *max_retries;
  opts.Progress = terminalProgress(io);
  // With --differential the one compiler request also asks for bytecode and
  // ABI; the check runs on the written packages after the conversion.
  std::optional<frontend::CompileResult> compiled;
  if (*diff.Enabled) {
    opts.Compiler.WantBytecode = true;
    opts.OnCompiled = [&compiled](const frontend::CompileResult& c) { compiled = c; };
  }

  driver::ConvertOutcome outcome = driver::Convert(support::Context::Background(), opts);
  if (!outcome.Res) return outcome.Err ? *outcome.Err : Error("conversion gave no result");

  writeSummary(io.out, *outcome.Res, *out_dir);
  io.out << std::flush;
  if (outcome.Err) return *outcome.Err;
  if (*diff.Enabled && compiled && !out_dir->empty()) {
    return RunDifferentialCheck(*compiled, *out_dir, diff, *gno, io);
  }
  return Ok();
}

}  // namespace quarn::cli
