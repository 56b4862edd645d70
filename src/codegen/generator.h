#pragma once

// The Gno generator: an IR module (after the passes) becomes one Gno package
// per concrete contract. generator.cpp decides which files exist and writes
// them; contract.cpp and the emit_*.cpp files write the contract source.

#include <memory>
#include <string>
#include <vector>

#include "ir/ir.h"
#include "resolve/resolver.h"
#include "support/context.h"
#include "support/error.h"

namespace quarn::codegen {

/// The platform's package domain.
inline constexpr const char* kPlatformDomain = "gno.land";
/// The product's web address, named in the default Render page.
inline constexpr const char* kProductURL = "https://quarn.dev";

/// The generator's settings.
struct Options {
  /// Prefix of every generated package's module path.
  std::string ModulePathPrefix;
  /// Native GRC-20 realms for recognised tokens, and the live Render page.
  bool Idiomatic = false;
  /// Merge the runtime into each package that needs it (solrt_gen.gno)
  /// instead of importing RuntimeImport.
  bool EmbedRuntime = true;
  /// Import path of the shared runtime package when EmbedRuntime is false.
  std::string RuntimeImport;
  bool GenerateRender = true;
  bool GenerateTests = true;
  /// Turns every hole into Gno code. Shared so that one resolver (and its
  /// cache) can serve several generators.
  std::shared_ptr<resolve::HoleResolver> Resolver;
};

/// gno.land/r/ravo-quarn001, not idiomatic, runtime embedded,
/// gno.land/p/ravo-quarn001/solrt, Render and smoke test on, NoopResolver.
Options DefaultOptions();

/// One generated file.
struct OutputFile {
  /// Relative to the output folder, "/"-separated.
  std::string RelPath;
  std::string Content;
};

/// The text of one contract's Gno file and whether it calls the runtime.
struct ContractSource {
  std::string Content;
  bool UsesSolrt = false;
};

class Generator {
 public:
  /// Takes opts as given; use NewGenerator to fill in the defaults.
  explicit Generator(Options opts) : opts_(std::move(opts)) {}

  const Options& opts() const { return opts_; }

  /// The files of every concrete contract and library of the module, in
  /// module order; per contract: gnomod.toml, <pkg>.gno, maybe solrt_gen.gno,
  /// maybe <pkg>_test.gno. Errors are wrapped "contrato <Name>: ...". The
  /// context travels to the hole resolver.
  Result<std::vector<OutputFile>> GenerateContext(const support::Context& ctx,
                                                  const ir::Module& module) const;
  /// GenerateContext with the background context.
  Result<std::vector<OutputFile>> Generate(const ir::Module& module) const;

  /// The ordinary route: one contract's whole Gno file, formatted by gofmt
  /// (kept unformatted when gofmt rejects it). Never fails today; callers
  /// still check.
  Result<ContractSource> emitContractSource(const support::Context& ctx,
                                            const ir::Contract& contract) const;

  /// The idiomatic route for a contract marked as an ERC-20 token: a native
  /// GRC-20 realm.
  Result<std::string> emitIdiomaticGRC20(const ir::Contract& contract) const;

 private:
  Options opts_;
};

/// A generator whose empty ModulePathPrefix, empty RuntimeImport and missing
/// Resolver are replaced by the defaults; every other field is kept.
std::unique_ptr<Generator> NewGenerator(Options opts);

/// Writes the files below out_dir after removing the generated files that an
/// earlier run left there and this one does not write (see generator.cpp).
Status WriteFiles(const std::string& out_dir, const std::vector<OutputFile>& files);

/// One source file of package pkg holding the whole runtime library, or an
/// error naming the embedded file that could not be read. Formatted once per
/// process and reused: only the package clause differs between packages.
Result<std::string> buildEmbeddedSolrt(const std::string& pkg);

}  // namespace quarn::codegen
