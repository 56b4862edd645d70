#pragma once

// Gno naming rules: how a Solidity name becomes a Gno identifier or package
// name, which words Gno reserves, and the suffixes that keep generated names
// apart. The naming pass, the rewriter and the generator all name things by
// these rules, so each rule lives here once.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::passes {

/// Appended to a name that equals a reserved word ("len" -> "lenVal"), and
/// to any package-level name "init" other than the parameterless
/// constructor's ("initVal").
inline constexpr std::string_view kReservedSuffix = "Val";
/// Appended to a parameter whose Gno name is a state variable's ("ownerParam").
inline constexpr std::string_view kParamSuffix = "Param";
/// Appended to a local whose Gno name is a state variable's or a reserved
/// word ("lenLocal").
inline constexpr std::string_view kLocalSuffix = "Local";
/// Appended to a struct or enum whose Go name an exported function or a
/// getter holds (struct Note beside note(): "NoteType").
inline constexpr std::string_view kTypeSuffix = "Type";

/// Package-level names the generator declares in every package: the Render
/// page and the names of the packages it imports.
inline constexpr std::string_view kGeneratorPackageNames[] = {
    "Render", "chain", "banker", "runtime", "unsafe", "solrt", "strconv", "time", "sol",
    "keccak256", "sha256"};

/// The package-level names of the runtime library. Merged into a package
/// (solrt_gen.gno), they share its name space, so the contract's own
/// declarations keep clear of them. A codegen test checks the list against
/// the runtime's sources.
extern const std::vector<std::string_view> kRuntimeNames;

/// Merged into a realm, the runtime exports nothing: each of its exported
/// types, variables and constants X is declared as kMergedRuntimePrefix + X
/// ("U256" becomes "solU256"), and each of its functions F is a method of the
/// unexported type kMergedRuntimeType, called through the constant
/// kMergedRuntimeValue as "sol.F" (a method costs no storage deposit of its
/// own), so that no other realm can call the runtime or reach its registries
/// except through the contract's own functions. The imported runtime package
/// keeps its exported names. The type's and the constant's names are among
/// kGeneratorPackageNames, which the contract's names keep clear of.
inline constexpr std::string_view kMergedRuntimePrefix = "sol";
inline constexpr std::string_view kMergedRuntimeType = "solrt";
inline constexpr std::string_view kMergedRuntimeValue = "sol";

/// Whether word is the name of a package that generated code imports; a
/// parameter or local of that name would hide the package.
bool isGeneratorPackageName(std::string_view word);
/// State the generator declares for a constructor with arguments: who
/// deployed the realm, and whether Init has run.
inline constexpr std::string_view kDeployerVar = "deployer";
inline constexpr std::string_view kInitializedVar = "initialized";
/// What stopped the contract's construction (state initialisers and the
/// parameterless constructor) when that holds a hole; nil otherwise.
inline constexpr std::string_view kConstructionFailureVar = "constructionFailure";
/// The lock the generator declares for the reentrancy guard.
inline constexpr std::string_view kReentrancyLockVar = "reentrancyLocked";
/// How many calls of the realm's exported crossing functions are running;
/// declared for a contract with transient state, which is reset when the
/// outermost call (the transaction's entry into the realm) ends.
inline constexpr std::string_view kTransientDepthVar = "transientDepth";
/// Prefixes of the two helpers the generator declares for a struct S:
/// getOrInitS and getS.
inline constexpr std::string_view kStructGetOrInitPrefix = "getOrInit";
inline constexpr std::string_view kStructGetPrefix = "get";
/// Prefix of the helper that stores a copy of a struct S in a mapping: setS.
inline constexpr std::string_view kStructSetPrefix = "set";
/// Prefix of the typed readers of mapping values without a typed getter
/// (mapGetAddress, mapGetArrU256, ...).
inline constexpr std::string_view kMapReaderPrefix = "mapGet";
/// Prefix of the helpers that copy a value deeply (copy_ArrU256, copy_Order).
/// The "_" before an upper-case letter keeps them apart from every name the
/// naming pass gives: its plain names hold no "_", its numbered ones end in
/// "_" and digits.
inline constexpr std::string_view kCopyPrefix = "copy_";
/// Prefix of the helper that turns a number into a value of an enum E
/// (enum_E), reverting when the number names no member. The "_" keeps it
/// apart from the naming pass's names as for kCopyPrefix.
inline constexpr std::string_view kEnumOfPrefix = "enum_";
/// What that revert says after the enum's name ("Status: enum value out of
/// range").
inline constexpr std::string_view kEnumRangeText = "enum value out of range";

/// Whether path is a package path the gno chain (v1.7.1) accepts for a user
/// package or realm: "<domain>/<letter>/<name>[/<name>...]", the domain
/// lower-case ("gno.land"), each name a lower-case letter followed by
/// lower-case letters and digits, with single "-" or "_" only between them.
/// Nothing else is allowed: no upper case, blanks, control characters, ".."
/// or shell characters, no trailing "/".
bool isGnoUserPkgPath(std::string_view path);

/// Whether prefix (trailing "/" ignored, as module paths are built) followed
/// by "/" and a package name gives such a path: "<domain>/<letter>" or more.
bool isGnoModulePrefix(std::string_view prefix);

/// A word a generated name may not equal: the Go keywords, Gno's own words
/// (realm, cur, revive, cross, address), the predeclared functions and the
/// predeclared types and values.
bool isReservedWord(std::string_view word);

/// An exported Gno identifier: leading "_" dropped, the rest split at "_",
/// each part capitalised and joined ("total_supply" -> "TotalSupply"); "" or
/// underscores only give "Exported"; a reserved word gets kReservedSuffix.
std::string exportIdent(std::string_view name);

/// An unexported Gno identifier: like exportIdent but with the first part's
/// first letter lower-cased ("_owner" -> "owner"); "" or underscores only give
/// "val"; a reserved word gets kReservedSuffix ("len" -> "lenVal").
std::string unexportIdent(std::string_view name);

/// The generator's exported form of a member name: like exportIdent without
/// the reserved-word suffix ("" or underscores only give "Exported").
std::string exportCamel(std::string_view name);

/// The generator's unexported form of a local's name: like unexportIdent
/// without the reserved-word suffix ("" or "_" give "v"); the generator
/// appends kLocalSuffix itself where the name is taken.
std::string unexportCamel(std::string_view name);

/// The word a "$" of a Solidity identifier becomes in Gno (Go identifiers
/// have no "$"): a part of its own in the camel-case forms above.
inline constexpr std::string_view kDollarWord = "dollar";

/// An enum member as it follows "<Enum>_" in a Gno constant: the Solidity
/// name with each "$" written "Dollar" ("A$" -> "ADollar").
std::string enumMemberIdent(std::string_view member);

/// A local's Gno name: "_" stays "_", anything else is unexportIdent.
std::string sanitizeLocalIdent(std::string_view name);

/// Whether word is one of Go's 25 keywords, which cannot name a package.
bool isGoKeyword(std::string_view word);

/// Appended to a package name that gno would refuse or misread ("c" -> "cpkg",
/// "map" -> "mappkg", "v2" -> "v2pkg").
inline constexpr std::string_view kPkgSuffix = "pkg";

/// A Gno package name: lower case, only a-z and 0-9 kept, "contract" when
/// nothing is left, a leading digit prefixed with "c". gno loads a package
/// only when its name matches ^[a-z][a-z0-9_]+$ and is no Go keyword, and it
/// reads a last path element v0, v1, v2, ... as a version of the element
/// before it, so a name of one letter, a Go keyword or such a version gets
/// kPkgSuffix. The result never contains "_".
std::string sanitizePkgName(std::string_view name);

/// unexportIdent for a package-level declaration: "init" names Gno's package
/// initialiser, which only the parameterless constructor may become, so any
/// other declaration gets "initVal".
std::string packageLevelUnexported(std::string_view name);

/// Whether two local names could meet once the generator declares them: the
/// same name, the same unexported form, or one form being the other with
/// kLocalSuffix (the generator appends it to a local that would take a state
/// variable's name).
bool localNamesClash(std::string_view a, std::string_view b);

/// The package-level Gno names of one contract, or the package names of one
/// module. Every name is counted under its plain form; the first holder keeps
/// it, the second gets "<name>_2", the third "<name>_3". Plain forms never
/// contain "_", so a numbered name cannot meet a plain one.
class PackageNames {
 public:
  /// Claims plain and returns the name to use.
  std::string Take(const std::string& plain);

 private:
  std::map<std::string, int> count_;
};

}  // namespace quarn::passes
