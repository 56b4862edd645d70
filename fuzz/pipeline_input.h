#pragma once

// The pipeline target's input format, shared by the fuzz target and its
// regression tests:
//
//   <the compiler's standard-JSON answer> ( "\0" <flag> <source text> )*
//
// The i-th section after the answer holds the text of the answer's i-th
// source (in the answer's key order); its flag byte says what that source is
// to the conversion: 'T' a target file, 'I' an imported file, 'S' a built-in
// shim. A source without a section is a target with no text. The texts let
// lowering cut snippets out of real source under whatever spans the answer
// claims.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/solc.h"
#include "support/error.h"

namespace quarn::fuzz {

/// What a compilation of the input would hand to lowering: the decoded
/// answer, the texts and flags of its sources, and the sorted target list.
/// Fails when the answer does not decode or reports a compiler error, the
/// cases in which the compiler runner stops before lowering.
inline Result<frontend::CompileResult> CompileResultFromInput(std::string_view in) {
  size_t cut = in.find('\0');
  std::string_view json = in.substr(0, cut);
  std::vector<std::string_view> sections;
  while (cut != std::string_view::npos) {
    size_t next = in.find('\0', cut + 1);
    sections.push_back(in.substr(cut + 1, next == std::string_view::npos ? next : next - cut - 1));
    cut = next;
  }
  auto ast = std::make_shared<frontend::Ast>();
  auto answer = frontend::DecodeStandardJSONOutput(json, *ast);
  if (!answer.ok()) return answer.error();
  for (const frontend::Diagnostic& d : answer->Errors) {
    if (d.Severity == "error") return Error("errores de compilación solc:\n" + d.Message);
  }
  frontend::CompileResult result;
  result.CompilerBinary = "solc";
  for (size_t i = 0; i < answer->Sources.size(); ++i) {
    frontend::OutputSource& src = answer->Sources[i];
    auto out = std::make_shared<frontend::SourceOutput>();
    out->ID = src.ID;
    out->Path = src.Name;
    out->AST = src.AST;
    char flag = 'T';
    if (i < sections.size() && !sections[i].empty()) {
      flag = sections[i][0];
      out->Content = std::string(sections[i].substr(1));
    }
    out->IsShim = flag == 'S';
    if (flag == 'S') result.ShimmedImports.push_back(src.Name);
    if (flag != 'S' && flag != 'I') result.TargetFiles.push_back(src.Name);
    result.Sources[src.Name] = std::move(out);
  }
  std::sort(result.TargetFiles.begin(), result.TargetFiles.end());
  result.TargetFiles.erase(std::unique(result.TargetFiles.begin(), result.TargetFiles.end()),
                           result.TargetFiles.end());
  std::sort(result.ShimmedImports.begin(), result.ShimmedImports.end());
  result.Errors = std::move(answer->Errors);
  result.Arena = std::move(ast);
  return result;
}

}  // namespace quarn::fuzz
