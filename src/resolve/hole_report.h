#pragma once

// What is left to do in generated packages: every TODO stub (a hole no one
// answered) with the file and line where it stands and the function around
// it, the exported functions that reach one (directly, or through the
// functions they call), and whether the package's construction reaches one,
// in which case the package cannot be used once it is published. The report
// reads the generated Gno text, so it serves convert (right after
// generating) and deploy (from the folder) alike.

#include <string>
#include <utility>
#include <vector>

namespace quarn::resolve {

/// One TODO stub left in a package.
struct HoleSite {
  /// The file as it was given (convert passes paths below the output folder).
  std::string File;
  /// 1-based line of the stub.
  int Line = 0;
  /// The hole's id, from the stub's "review hole <id>" comment.
  std::string ID;
  /// The reason the stub panics with, when its string literal is plain.
  std::string Reason;
  /// The top-level Go function holding it; empty outside functions.
  std::string Function;
  /// Where the hole's construct stands in the Solidity sources; filled in by
  /// callers that know it (the conversion driver), File empty otherwise.
  std::string SourceFile;
  int SourceLine = 0;
};

/// An exported function that reaches a TODO stub.
struct BlockedFunction {
  std::string Name;
  /// Empty when the function holds a stub itself; otherwise the functions
  /// it calls on the way to one, in order ("helper" or "a", "helper").
  std::vector<std::string> Through;
  /// The first stub it reaches (the one held by the last function on the way).
  std::string HoleID;
};

/// The report of one package.
struct PackageHoles {
  /// The package's folder as the caller names it.
  std::string Package;
  /// In file order, then line order.
  std::vector<HoleSite> Sites;
  /// Exported top-level functions (not methods) that reach a stub, in file
  /// order.
  std::vector<BlockedFunction> Blocked;
  /// "Init" when the constructor with arguments reaches a stub (the realm
  /// can never be initialised), else "init" when the package initialiser
  /// (state initialisers, parameterless constructor) does (every exported
  /// function then fails), else empty.
  std::string Construction;
  /// The first stub the construction reaches.
  std::string ConstructionHole;
  /// The construction is usable: no stub reached from Init or init.
  bool ReadyToDeploy() const { return Construction.empty(); }
};

/// Reads the Gno files of one package, given as (path, text) pairs; files
/// whose name ends in "_test.gno" and files that are not ".gno" are skipped.
/// A stub is the comment "// TODO(quarn): review hole <id>" in code (the
/// same text inside a string literal or another comment does not count).
/// Calls are found as an identifier followed by "(" outside strings and
/// comments; a call to a top-level function of the package that reaches a
/// stub makes the caller reach it too.
PackageHoles FindPackageHoles(std::string package,
                              const std::vector<std::pair<std::string, std::string>>& files);

/// The sentence that says why a package is not ready to deploy (empty when
/// it is): "Init reaches TODO hole <id>, so the realm can never be
/// initialised", or "its initialiser (state initialisers and constructor)
/// reaches TODO hole <id>, so every exported function fails".
std::string ConstructionProblem(const PackageHoles& p);

/// "Get (through helper, which holds hole <id>)" or "Init (holds hole <id>)".
std::string DescribeBlocked(const BlockedFunction& f);

}  // namespace quarn::resolve
