#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quarn::analyzer {

/// How serious a finding is: a hole has no deterministic Gno translation, a
/// warning translates with a nuance worth reviewing.
enum class Level : uint8_t { Hole, Warn };

/// "hole" or "warn", the text both report forms use.
std::string_view LevelName(Level level);

/// One construct the analysis flagged.
struct Finding {
  quarn::analyzer::Level Level = quarn::analyzer::Level::Warn;
  std::string Code;        ///< e.g. "UNSUPPORTED_YUL"
  std::string Contract;    ///< empty for file-level findings
  std::string Function;    ///< display name; empty outside functions
  std::string Message;     ///< the filled message
  std::string Location;    ///< path:line:col, or a bare path for file-level findings
  std::string Suggestion;  ///< advice; may be empty
};

/// What one contract, interface or library declares and how well it converts.
struct ContractSummary {
  std::string Name;
  std::string Kind;  ///< "contract", "interface" or "library", as the compiler says
  std::string File;  ///< source path
  bool Abstract = false;
  std::vector<std::string> Bases;  ///< base contract names in declaration order
  int64_t StateVars = 0;
  int64_t Structs = 0;
  int64_t Enums = 0;
  int64_t Modifiers = 0;
  int64_t Events = 0;  ///< own events plus the file-level ones declared before it
  int64_t TotalFunctions = 0;
  int64_t CleanFunctions = 0;
  int64_t HoleFunctions = 0;
  int64_t WarnCount = 0;
  int64_t HoleCount = 0;
  double DeterministicPct = 0;
  std::string RecommendedMode;
  /// The display names of the functions counted clean (neither form writes
  /// them): a hole the conversion makes in one moves it to the hole functions.
  std::set<std::string> CleanFunctionNames;
};

/// The result of one analysis. The lists Contracts and Findings are written
/// as null (not []) when empty, since an empty one was never filled.
struct Report {
  std::string Compiler;                        ///< path of the compiler that ran
  std::vector<std::string> Files;              ///< the input files, as the runner collected them
  std::vector<ContractSummary> Contracts;      ///< source-file order, then declaration order
  std::vector<std::string> DetectedStandards;  ///< labels, ascending
  std::vector<std::string> ShimmedImports;     ///< imports served by built-in shims
  int64_t TotalFunctions = 0;
  int64_t CleanFunctions = 0;
  int64_t HoleFunctions = 0;
  int64_t WarnCount = 0;  ///< every warn finding, file-level ones included
  int64_t HoleCount = 0;
  double DeterministicPct = 0;
  std::vector<Finding> Findings;  ///< in the order raised
};

/// The three recommended modes.
inline constexpr std::string_view kModeDeterministic = "deterministic (--ai=off)";
inline constexpr std::string_view kModeHybrid = "hybrid (--ai=assist for isolated holes)";
inline constexpr std::string_view kModeAIAssisted = "ai-assisted (--ai=assist / idiomatic rewrite)";

}  // namespace quarn::analyzer
