#pragma once

#include <string>
#include <string_view>

#include "frontend/ast.h"
#include "frontend/solc.h"
#include "ir/ir.h"

namespace quarn::ir {

// Lowering: the compile result's AST to one Module. Lowering never fails and
// never aborts on any input the compiler accepts: what it cannot represent
// becomes a hole (a HoleStmt or HoleExpr standing where the construct was,
// listed on its contract and function) or a type of kind "unknown".

/// Lowers the contracts, interfaces and libraries of every target file, file
/// by file in TargetFiles order, in source order within a file. Sources that
/// are missing, have no AST or are shims contribute nothing; imported files
/// are compiled but not lowered. The module's Name is "quarn".
Module Lower(const frontend::CompileResult& result);

/// What every lowering step sees: the source being lowered (snippets are cut
/// from its Content), the module that owns new nodes, the contract being
/// built, and the function being built (null for contract-level code: state
/// variable initializers, base constructor arguments, modifier bodies).
struct LowerCtx {
  const frontend::SourceOutput* Source = nullptr;
  Module* Mod = nullptr;
  quarn::ir::Contract* Contract = nullptr;
  Function* Fn = nullptr;
};

// ---- Declarations (lower.cpp) ---------------------------------------------

/// Appends the source unit's contracts to the module. File-level events and
/// errors reach only the contracts that follow them in the file.
void lowerSourceUnit(const frontend::SourceOutput& src, Module& mod);

/// One contract definition, given the file-level events and errors met so far.
Contract* lowerContract(const frontend::SourceOutput& src, Module& mod, const frontend::Node* n,
                        const std::vector<EventDef*>& file_events,
                        const std::vector<ErrorDef*>& file_errors);

/// One function definition of contract c. A fallback or receive function, or
/// one with a signed parameter or return type wider than 64 bits, gets a body
/// of one HoleStmt whose snippet is the whole function.
Function* lowerFunction(const frontend::SourceOutput& src, Module& mod, Contract* c,
                        const frontend::Node* n);

/// The parameters of a parameter list (either shape; null gives none).
std::vector<Param> lowerParams(const frontend::NodeOrSlice* list);

EventDef* lowerEvent(Module& mod, const frontend::Node* n);
ErrorDef* lowerError(Module& mod, const frontend::Node* n);

/// The source text under a "start:length:index" span, with surrounding white
/// space removed. Empty when the span does not parse, starts before 0 or at or
/// past the end of content, or has a negative length; a span that runs past
/// the end is cut there.
std::string extractSnippet(std::string_view content, std::string_view src);

/// A hole whose ID is the first 6 bytes of SHA-256(reason "\n" scope "\n"
/// snippet) as 12 lowercase hex digits. The module allocates it with New.
Hole newHole(std::string_view reason, std::string_view snippet, std::string_view scope);

/// The scope summary of code in fn: its Name, else its Kind, else "contract"
/// (no function).
std::string fnScopeName(const Function* fn);

/// Lists h on c (when present) and on fn (when present).
void recordHole(Contract* c, Function* fn, Hole* h);

/// Makes, allocates and records a hole for AST node n in the context: the
/// snippet is n's source text and the scope summary fnScopeName(ctx.Fn).
Hole* makeHole(const LowerCtx& ctx, std::string_view reason, const frontend::Node* n);

// ---- Bodies and expressions (lower_body.cpp) -------------------------------

/// The statements of a Block or UncheckedBlock, or the single statement n
/// (so branches and loop bodies are always flat lists). Null gives none.
StmtList lowerBlockStmts(const LowerCtx& ctx, const frontend::Node* n);

/// One statement; null only for a null node. Statements without a
/// translation become a HoleStmt.
const Stmt* lowerStmt(const LowerCtx& ctx, const frontend::Node* n);

/// One expression; null only for a null node. Expressions without a
/// translation become a HoleExpr.
const Expr* lowerExpr(const LowerCtx& ctx, const frontend::Node* n);

}  // namespace quarn::ir
