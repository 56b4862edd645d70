#include "cli/app.h"
#include "cli/flags.h"

namespace quarn::cli {

Status runConvert(const std::vector<std::string>& args, Io io) {
  FlagSet fs("convert", io.err);
  fs.String("o", "./out", "Output directory for generated Gno files");
  fs.String("module-prefix", "gno.land/r/ravo-quarn001", "Module path prefix for gnomod.toml");
  fs.Bool("idiomatic", false,
          "Emit idiomatic Gno (ERC-20 -> native GRC-20, ownable, live Markdown Render)");
  fs.String("runtime-import", "",
            "Import shared on-chain solrt package (disables embedded solrt_gen.gno)");
  fs.String("solc", "", "Explicit path to solc or solcjs binary");
  fs.Bool("no-shims", false, "Disable built-in library shims");
  fs.Bool("strict-pragma", false, "Do not relax pinned 0.8.x pragmas");
  fs.Bool("no-render", false, "Skip generating Render(path string) string");
  fs.Bool("no-tests", false, "Skip generating *_test.gno");
  fs.Bool("verify", false, "Automatically run 'gno test' after generation");
  fs.String("gno", "", "Explicit path to gno binary (for --verify or --ai=assist)");
  fs.String("ai", "off",
            "Hole resolution mode: 'off' (100% deterministic) or 'assist' (verified surgical AI)");
  fs.String("ai-endpoint", "http://localhost:11434/v1",
            "OpenAI-compatible endpoint (env: QUARN_AI_ENDPOINT)");
  fs.String("ai-model", "qwen2.5-coder:7b",
            "AI model for resolving isolated holes (env: QUARN_AI_MODEL)");
  fs.String("ai-api-key", "",
            "Optional API key for AI endpoint (fallback: QUARN_AI_API_KEY or OPENAI_API_KEY)");
  fs.String("lockfile", "quarn.lock", "Lockfile path for caching verified AI resolutions");
  fs.Int("max-retries", 2, "Maximum AI repair retries when 'gno test' fails");
  StringSliceFlag include_paths;
  fs.Var(&include_paths, "include-path", "Additional directory for resolving imports (repeatable)");
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  if (fs.Args().empty()) {
    return Error("usage: quarn convert [options] <file.sol | directory> [...]");
  }
  return Error("not implemented yet");
}

}  // namespace quarn::cli
