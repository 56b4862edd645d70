#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analyzer/report.h"
#include "frontend/ast.h"
#include "frontend/solc.h"

namespace quarn::analyzer {

/// Audits the compiled target files (imports and shims are not analysed)
/// and returns the report: per contract what it declares, how many of its
/// functions are free of holes, the findings raised on its state variables
/// and functions, the detected token standards and libraries, and the
/// recommended conversion mode; per run the file-level findings (relaxed
/// pragmas, shimmed imports) and the overall figures. Reads only the AST
/// and never fails.
Report Analyze(const frontend::CompileResult& result);

/// One hole a conversion of the same sources writes (the analyze command
/// converts in memory to find them).
struct ConvertHole {
  std::string Contract;  ///< the contract whose package holds it
  std::string Function;  ///< the Solidity function's name or kind, or "contract"
  std::string Reason;    ///< e.g. "UNSUPPORTED_TYPE"
  std::string File;      ///< the Solidity source path
  int Line = 0;
  std::string Snippet;  ///< the Solidity text of the construct
};

/// Adds each hole of holes that no hole finding with the same code at the
/// same file and line already reports (each once per contract) as a hole
/// finding of its contract; a function counted clean that holds one is
/// counted a hole function; the percentages, modes and totals are recounted.
/// So the report never calls code ready that convert writes with holes.
void AddConvertHoles(Report& report, const std::vector<ConvertHole>& holes);

/// The rules' building blocks, exposed for their tests.

/// A literal of address type written as "0x" and 40 hex digits that are
/// not all zero (the zero address is not worth reporting).
bool isHardcodedEVMAddress(const frontend::Node* n);

/// The node's type is an address: its type identifier begins with
/// "t_address" or its type string mentions "address".
bool isAddressType(const frontend::Node* n);

/// The library or standard label an import path suggests, or "" when none.
std::string_view detectImportStandard(std::string_view import_path);

}  // namespace quarn::analyzer
