#pragma once

#include <string>
#include <vector>

#include "support/error.h"
#include "support/subprocess.h"

namespace quarn::frontend {

/// An import-prefix rule from a project's remappings.
struct Remapping {
  std::string Prefix;  ///< as written, trailing "/" kept
  std::string Target;  ///< absolute as written, or the project root joined with it
};

/// Expands files and directories into the sorted, de-duplicated list of
/// Solidity sources ("/"-separated, cleaned, relative paths kept relative).
/// Directories are walked skipping .git, node_modules and out; inside them
/// only ".sol" files count, while a file named directly is taken whatever its
/// extension.
Result<std::vector<std::string>> CollectSolidityFiles(const std::vector<std::string>& paths);

/// The nearest directory at or above dir holding foundry.toml or
/// remappings.txt; "" when there is none.
std::string findProjectRoot(const std::string& dir);

/// How generated files name a source (a published package must not carry
/// the user's home folder): a source name that is a file on disk becomes its
/// path relative to the project root (findProjectRoot of its folder), or its
/// file name alone when there is no root or the file lies outside it; "/"
/// separated. Any other name (an import path found through remappings,
/// include folders or the shims) is kept as it is.
std::string SourceLabel(const std::string& source_name);

/// True when path exists and is not a directory.
bool fileExists(const std::string& path);

/// Remappings and library directories of the project that holds dir. Never
/// fails: what cannot be read contributes nothing.
struct FoundryConfig {
  std::vector<Remapping> remappings;
  std::vector<std::string> libs;
};
FoundryConfig DiscoverFoundryConfig(const std::string& dir);

/// Parses one "[context:]prefix=target" rule relative to root.
bool parseRemappingLine(const std::string& root, const std::string& line, Remapping* out);

/// Maps an import path through the first remapping whose prefix matches.
bool applyRemappings(const std::string& import_path, const std::vector<Remapping>& remappings,
                     std::string* out);

/// Where scripts/setup.sh installs the compiler, relative to quarn's tree.
inline constexpr const char* kTreeSolcjs = "tools/solc/node_modules/.bin/solcjs";

/// The compiler to run: the explicit path as given, else solc or solcjs from
/// PATH, else the solcjs set-up installed in the tree the quarn binary was
/// built in (kTreeSolcjs below the binary's folder or a folder above it;
/// tree_from names another start folder, for tests). Fails with "no se
/// encontró 'solc' ni 'solcjs' en el PATH" followed by where else it looked
/// and the flag that names a compiler.
Result<std::string> ResolveBinary(const std::string& explicit_path,
                                  const std::string& tree_from = support::ExecutableDir());

}  // namespace quarn::frontend
