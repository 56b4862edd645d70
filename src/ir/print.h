#pragma once

#include <string>

#include "ir/ir.h"

namespace quarn::ir {

// The IR text form, used by tests ("IR text in, one pass, IR text out") and
// for debugging. It is deterministic and shows every field of every record.
//
// Lines. Each record is one line: its record name, then its scalar fields as
// Field=value, separated by single spaces, in declaration order. Fields at
// their zero value (empty text, false, 0, the zero type, an empty list) are
// left out. Records held by a field are printed on the following lines, two
// spaces deeper than their holder, each prefixed with the field's name and
// ": " ("Body: ReturnStmt"). A list of records repeats the prefix once per
// entry, in order; a null entry is printed as "Field: nil". A map of lists
// prints its entries in key order with the key in brackets
// ("BaseCtorArgs[\"ERC20\"]: LiteralExpr ..."). A null single record is left
// out like any other zero field.
//
// Values. Text is Go-quoted ("a\nb"); booleans print as true; integers in
// decimal; lists of text as ["a","b"] (no spaces). Function.Holes is printed
// as the list of the holes' IDs, because each of those holes is printed in
// full where it stands (its HoleStmt or HoleExpr, and the contract's Holes).
//
// Types (TypeText). The common shapes have a compact form: bool, string,
// address, int_const; uint256, int8, uint0 (kind and bit size); bytes (dynamic)
// and bytes32; struct("Info"), enum("State"), contract("IERC20"),
// unknown("tuple(uint256,bool)") with the name Go-quoted; mapping(K,V);
// array(E); none for the zero type. Any other combination of fields prints in
// the general form {Kind="..." BitSize=... Name="..." KeyType=... ValueType=...
// ElemType=... ArrayLen=...} under the same zero-omission rule.

/// The whole module, starting with the line "Module ...".
std::string PrintModule(const Module& m);
/// One contract, its line at depth 0.
std::string PrintContract(const Contract& c);
/// One function, its line at depth 0.
std::string PrintFunction(const Function& f);
/// Each statement of a list at depth 0, without a field prefix.
std::string PrintStmts(const StmtList& stmts);
/// One statement at depth 0; "nil\n" for null.
std::string PrintStmt(const Stmt* s);
/// One expression at depth 0; "nil\n" for null.
std::string PrintExpr(const Expr* e);
/// One hole line.
std::string PrintHole(const Hole& h);
/// The type syntax described above.
std::string TypeText(const TypeRef& t);

}  // namespace quarn::ir
