#pragma once

// The package verifier: runs gno's test runner over one generated package and
// reports what it said. The verify command and the conversion driver both use
// it.

#include <optional>
#include <string>

#include "support/context.h"
#include "support/error.h"
#include "verify/workspace.h"

namespace quarn::verify {

/// The Gno source repository named in the GNOROOT hint.
inline constexpr const char* kGnoRepoURL = "https://github.com/gnolang/gno";

/// The texts that show a gno which cannot find its standard library.
inline constexpr const char* kStdlibMarkers[] = {"/__w/gno/gno/gnovm/stdlibs", "is not in std"};

// workspace.h (included above) declares quarn::Result functions in this
// namespace; they must come before this record, which hides the template
// from anything in the namespace declared after it. Write quarn::Result here.

/// What one run of the test runner left.
struct Result {
  /// The runner started and ended with exit status 0.
  bool Passed = false;
  /// Everything it wrote to standard output.
  std::string Stdout;
  /// Everything it wrote to standard error.
  std::string Stderr;
};

/// VerifyDir's answer. Res is present whenever the runner was attempted,
/// also when Err is set.
struct VerifyOutcome {
  std::optional<Result> Res;
  std::optional<Error> Err;
  bool ok() const { return !Err.has_value(); }
};

/// What the conversion driver needs of a verifier, so that its tests can
/// put a fake in place of gno.
class PackageVerifier {
 public:
  virtual ~PackageVerifier() = default;
  /// Tests the package in dir.
  virtual VerifyOutcome VerifyDir(const support::Context& ctx, const std::string& dir) = 0;
};

/// Where scripts/setup.sh installs gno, relative to quarn's tree.
inline constexpr const char* kTreeGno = "tools/gno/bin/gno";

/// Runs `gno lint` and `gno test -v` over a package folder or a folder of packages.
struct Verifier : PackageVerifier {
  Verifier() = default;
  explicit Verifier(std::string binary_path) : BinaryPath(std::move(binary_path)) {}

  /// The gno program; empty means "gno" looked up on PATH, else the gno
  /// scripts/setup.sh installed in the tree the quarn binary was built in
  /// (kTreeGno below the binary's folder or a folder above it). Not found
  /// there either, the error says where it looked and names --gno.
  std::string BinaryPath;
  /// Where that search in the tree starts; empty means the binary's folder
  /// (tests name another).
  std::string TreeFrom;

  /// Type-checks (`gno lint`) and then tests (`gno test -v`) the package in
  /// dir, or every package below dir when dir holds no gnomod.toml itself
  /// (the folder convert writes), and collects both output streams of both
  /// commands (nothing goes to the terminal). A package that does not compile
  /// fails at the type check, whether or not it has test files; the tests
  /// then do not run. gno fetches imported gno.land/... packages over the
  /// network unless a workspace around the package holds them; a folder of
  /// packages, or a package importing such a package that no enclosing
  /// workspace holds, is run in one temporary offline workspace fed from the
  /// gno's own examples instead (RunGnoOffline), and the packages' paths are
  /// written back into gno's report and error positions relative to dir.
  ///
  /// Errors: "gno test falló: <cause>" (the exit status as "exit status N",
  /// "gno lint: exit status N" when the type check failed, or why gno could
  /// not start); when the output shows a gno that cannot find its standard
  /// library (kStdlibMarkers, or a type check that cannot open
  /// <root>/gnovm/stdlibs/...), the GNOROOT hint "gno test falló porque
  /// GNOROOT no apunta a las stdlibs de gno (ejecuta 'git clone --depth=1
  /// <repo> ~/.gno/src && export GNOROOT=$HOME/.gno/src'): <cause>". quarn
  /// never cancels a run; a context whose deadline has already passed fails
  /// before gno starts ("context deadline exceeded").
  VerifyOutcome VerifyDir(const support::Context& ctx, const std::string& dir) override;
};

/// Whether VerifyDir runs the package in dir inside a temporary offline
/// workspace: dir holds a gnomod.toml and its .gno files (tests and
/// filetests included) import a gno.land/... package (any path whose first
/// element is a domain) other than the package itself that no workspace
/// around dir (the nearest gnowork.toml upwards) holds.
bool NeedsOfflineWorkspace(const std::string& dir);

}  // namespace quarn::verify
