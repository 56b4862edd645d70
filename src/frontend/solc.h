#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/ast.h"
#include "frontend/project.h"
#include "support/error.h"

namespace quarn::frontend {

/// One source unit of a compilation.
struct SourceOutput {
  int64_t ID = 0;           ///< the compiler's source id
  std::string Path;         ///< the source name
  std::string Label;        ///< the name output records (SourceLabel of Path)
  std::string Content;      ///< the text given to the compiler (after any pragma rewrite)
  const Node* AST = nullptr;  ///< the SourceUnit node
  bool IsShim = false;      ///< the text came from the built-in shims
};

/// What the compiler built for one deployable contract, asked for only when
/// Runner::WantBytecode is set.
struct ContractArtifact {
  std::string ABI;       ///< the contract's ABI as the compiler's JSON text
  std::string Bytecode;  ///< creation code in hex, no "0x"; empty for abstract contracts
};

/// What Compile hands on. Node pointers stay valid as long as the result lives.
struct CompileResult {
  std::string CompilerBinary;
  std::vector<std::string> TargetFiles;                       ///< sorted, "/"-separated
  std::map<std::string, std::shared_ptr<SourceOutput>> Sources;  ///< by source name
  std::vector<Diagnostic> Errors;                             ///< every diagnostic, warnings too
  std::vector<std::string> ShimmedImports;                    ///< ascending
  /// node_modules or lib folders (at or above the first input's folder) that
  /// served imports no remapping, include path or working folder held; they
  /// were used as if given with --include-path.
  std::vector<std::string> PackageDirs;
  std::map<std::string, std::string> RelaxedPragmas;          ///< source name -> old version text
  std::shared_ptr<Ast> Arena;                                 ///< owns every Node
  /// Source name -> contract name -> ABI and bytecode; empty unless asked for.
  std::map<std::string, std::map<std::string, ContractArtifact>> Artifacts;
};

/// The settings of one compilation.
struct Runner {
  std::string SolcPath;                   ///< explicit compiler; empty searches PATH
  std::vector<std::string> IncludePaths;  ///< extra import roots, in order
  std::vector<Remapping> Remappings;      ///< caller-given remappings
  bool UseShims = true;                   ///< serve built-in shims for missing imports
  bool RelaxPragma = true;                ///< relax pinned 0.8.x pragmas on a version mismatch
  /// Also ask, in the same request, for every contract's ABI and creation
  /// bytecode (CompileResult::Artifacts); without it only the AST is asked for.
  bool WantBytecode = false;

  /// Collects the inputs, loads their imports, runs the compiler once in
  /// standard-JSON mode (twice when pinned pragmas are relaxed) and decodes
  /// the answer. Compiler errors fail with "errores de compilación solc:\n...".
  Result<CompileResult> Compile(const std::vector<std::string>& inputs) const;
};

/// A Runner holding the given settings.
std::shared_ptr<Runner> NewRunner(std::string solc_path, std::vector<std::string> include_paths,
                                  std::vector<Remapping> remappings, bool use_shims,
                                  bool relax_pragma);

/// The built-in shim texts by import path.
const std::map<std::string, std::string>& builtinShims();

/// Rewrites the first exactly pinned 0.8.x pragma to ">=0.8.0"; returns false
/// when the text has none. old_version receives the pinned text (with any "=").
bool relaxPinnedPragma(const std::string& text, std::string* new_text, std::string* old_version);

/// True when there is at least one error and every error is a compiler
/// version mismatch (code 5333 or "requires different compiler version").
bool hasOnlyPragmaMismatchErrors(const std::vector<Diagnostic>& diags);

}  // namespace quarn::frontend
