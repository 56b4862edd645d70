// Fuzz target: decoding, lowering, the passes and the generator, as a
// conversion runs them. The input is a compiler answer followed by the texts
// of its sources (see pipeline_input.h); inputs of odd length take the
// idiomatic route (standards pass, GRC-20 realms, live Render page).
//
// One input in five is converted twice, and the two outputs must be the same.
//
// The compile result, and with it every AST node, is freed right after
// lowering, as the conversion driver does: an IR that still points into the
// AST shows up as a use after free in the passes or the generator.
//
// gofmt is not run: this target links its own FormatGoSource (below), which
// answers as if no gofmt were installed, so the generator keeps its text as
// written. A child process per input would cost more than everything else.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/generator.h"
#include "ir/lower.h"
#include "ir/print.h"
#include "passes/pipeline.h"
#include "pipeline_input.h"
#include "support/gofmt.h"

namespace quarn::support {

Result<std::string> FormatGoSource(std::string_view) {
  return Error("gofmt: not run by the fuzz target");
}

std::vector<Result<std::string>> FormatGoSources(const std::vector<std::string_view>& srcs) {
  return std::vector<Result<std::string>>(srcs.size(),
                                          Error("gofmt: not run by the fuzz target"));
}

}  // namespace quarn::support

namespace quarn::fuzz {
namespace {

// What one conversion of an input gives, as text.
struct Outcome {
  bool decoded = false;
  std::string text;
};

Outcome convert(std::string_view in, bool idiomatic) {
  Outcome out;
  ir::Module module;
  {
    Result<frontend::CompileResult> compiled = CompileResultFromInput(in);
    if (!compiled.ok()) return out;
    out.decoded = true;
    module = ir::Lower(*compiled);
  }
  out.text = ir::PrintModule(module);
  passes::Pipeline pipeline = idiomatic ? passes::IdiomaticPipeline() : passes::DefaultPipeline();
  if (Status ran = pipeline.Run(module); !ran.ok()) {
    out.text += "\npasses: " + ran.error().Message();
    return out;
  }
  out.text += "\n" + ir::PrintModule(module);
  codegen::Options opts = codegen::DefaultOptions();
  opts.Idiomatic = idiomatic;
  auto files = codegen::NewGenerator(opts)->Generate(module);
  if (!files.ok()) {
    out.text += "\ngenerator: " + files.error().Message();
    return out;
  }
  for (const codegen::OutputFile& f : *files) out.text += "\n== " + f.RelPath + "\n" + f.Content;
  return out;
}

}  // namespace
}  // namespace quarn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const bool idiomatic = size % 2 == 1;
  quarn::fuzz::Outcome first = quarn::fuzz::convert(in, idiomatic);
  // Answers that do not decode teach the fuzzer nothing about lowering:
  // keep them out of the corpus.
  if (!first.decoded) return -1;
  // One input in five is converted a second time, from a fresh decoding (the
  // nodes elsewhere in memory): quarn's output must not depend on addresses
  // or on anything else that differs between two runs.
  if (size % 5 == 0) {
    quarn::fuzz::Outcome second = quarn::fuzz::convert(in, idiomatic);
    if (second.text != first.text) {
      size_t at = 0;
      while (at < first.text.size() && at < second.text.size() &&
             first.text[at] == second.text[at]) {
        ++at;
      }
      const size_t from = at < 200 ? 0 : at - 200;
      std::fprintf(
          stderr,
          "two conversions of one input differ at byte %zu:\n--- first\n%s\n--- second\n%s\n", at,
          first.text.substr(from, 400).c_str(), second.text.substr(from, 400).c_str());
      std::abort();
    }
  }
  return 0;
}
