// Fuzz target: decoding, lowering, the passes and the generator, as a
// conversion runs them. The input is a compiler answer followed by the texts
// of its sources (see pipeline_input.h); inputs of odd length take the
// idiomatic route (standards pass, GRC-20 realms, live Render page).
//
// The compile result, and with it every AST node, is freed right after
// lowering, as the conversion driver does: an IR that still points into the
// AST shows up as a use after free in the passes or the generator.
//
// gofmt is not run: this target links its own FormatGoSource (below), which
// answers as if no gofmt were installed, so the generator keeps its text as
// written. A child process per input would cost more than everything else.

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace quarn::support

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quarn;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const bool idiomatic = size % 2 == 1;

  ir::Module module;
  {
    Result<frontend::CompileResult> compiled = fuzz::CompileResultFromInput(in);
    // Answers that do not decode teach the fuzzer nothing about lowering:
    // keep them out of the corpus.
    if (!compiled.ok()) return -1;
    module = ir::Lower(*compiled);
  }
  size_t sink = ir::PrintModule(module).size();

  passes::Pipeline pipeline = idiomatic ? passes::IdiomaticPipeline() : passes::DefaultPipeline();
  if (Status ran = pipeline.Run(module); !ran.ok()) {
    sink += ran.error().Message().size();
  } else {
    sink += ir::PrintModule(module).size();
    codegen::Options opts = codegen::DefaultOptions();
    opts.Idiomatic = idiomatic;
    auto files = codegen::NewGenerator(opts)->Generate(module);
    if (files.ok()) {
      for (const codegen::OutputFile& f : *files) sink += f.RelPath.size() + f.Content.size();
    } else {
      sink += files.error().Message().size();
    }
  }
  // Stored where the optimiser must keep it, so no read above is dropped.
  static volatile size_t kept;
  kept = sink;
  return 0;
}
