#pragma once

#include <string>
#include <vector>

#include "support/error.h"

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

/// The compiler to run: the explicit path as given, else solc or solcjs from
/// PATH.
Result<std::string> ResolveBinary(const std::string& explicit_path);

}  // namespace quarn::frontend
