/*
 * Renders IR trees (modules, contracts, functions, statements, expressions and holes) as indented
 * text with one node per line, in the form "role: Tag key=value ...". Fields gathers a node's
 * scalar values and drops zero ones, and typeText renders each TypeRef in a short form when its
 * shape allows, falling back to a braced field list. Printer walks the tree recursively and
 * appends to one buffer. Its depth_ counter sets each line's indentation, and every increment has
 * a matching decrement after the nested lines are printed. Each public Print* function builds a
 * fresh Printer, calls one entry point and takes the text.
 */
#include "ir/print.h"

#include <string_view>
#include <vector>

#include "ir/visit.h"
#include "support/gotext.h"

namespace quarn::ir {
namespace {

using support::Quote;

/// The scalar fields of one line, collected in order, zero values skipped.
class Fields {
 public:
  // Empty strings are left out; other values go through Quote, so a name prints as Name= followed
  // by the quoted text.
  void Str(std::string_view key, std::string_view v) {
    if (!v.empty()) add(key, Quote(v));
  }
  // Only true is written, so a false flag leaves no trace on the line.
  void Bool(std::string_view key, bool v) {
    if (v) add(key, "true");
  }
  // Zero is skipped, so a DecimalsDefault of 0 does not appear, while a negative value does.
  void Int(std::string_view key, int64_t v) {
    if (v != 0) add(key, std::to_string(v));
  }
  // A TypeRef equal to a default-constructed one counts as unset and is omitted.
  void Type(std::string_view key, const TypeRef& t) {
    if (!(t == TypeRef{})) add(key, TypeText(t));
  }
  // An empty vector is omitted; otherwise each element is quoted, including empty ones, and joined
  // by commas with no spaces inside brackets.
  void Strs(std::string_view key, const std::vector<std::string>& v) {
    if (v.empty()) return;
    std::string text = "[";
    for (size_t i = 0; i < v.size(); ++i) {
      if (i > 0) text += ",";
      text += Quote(v[i]);
    }
    add(key, text + "]");
  }
  const std::string& text() const { return text_; }

 private:
  // The leading space lets text_ be appended straight after the tag, so a line reads "Tag
  // key=value key=value".
  void add(std::string_view key, const std::string& value) {
    text_ += " ";
    text_ += key;
    text_ += "=";
    text_ += value;
  }
  std::string text_;
};

// A null pointer is how a TypeRef marks an absent key, value or element type.
bool isZeroType(const std::shared_ptr<const TypeRef>& t) { return t == nullptr; }

// Declared ahead because typeText and generalType call each other for nested types.
void generalType(std::string& out, const TypeRef& t);

// Uses a short form only when every field that form does not show is zero; any other field forces
// the braced general form, so no set field is dropped from the text.
void typeText(std::string& out, const TypeRef& t) {
  if (t == TypeRef{}) {
    out += "none";
    return;
  }
  const bool no_name = t.Name.empty();
  const bool no_subs = isZeroType(t.KeyType) && isZeroType(t.ValueType) && isZeroType(t.ElemType);
  // plain means no sub-types and no array length, the precondition shared by most short forms.
  const bool plain = no_subs && t.ArrayLen == 0;
  const std::string_view k = KindText(t.Kind);
  switch (t.Kind) {
    case TypeKind::Bool:
    case TypeKind::String:
    case TypeKind::Address:
    case TypeKind::IntConst:
      // These kinds print as the bare kind text; a bit size or a name sends them to the general
      // form.
      if (plain && no_name && t.BitSize == 0) {
        out += k;
        return;
      }
      break;
    case TypeKind::Uint:
    case TypeKind::Int:
      // The bit size is appended even when it is 0, so a Uint with BitSize 256 prints as its kind
      // text followed by "256".
      if (plain && no_name) {
        out += k;
        out += std::to_string(t.BitSize);
        return;
      }
      break;
    case TypeKind::Bytes:
      // BitSize 0 is the dynamic "bytes"; a byte count of 4 gives "bytes4"; a negative size takes
      // the general form.
      if (plain && no_name && t.BitSize >= 0) {
        out += t.BitSize == 0 ? "bytes" : "bytes" + std::to_string(t.BitSize);
        return;
      }
      break;
    case TypeKind::Struct:
    case TypeKind::Enum:
    case TypeKind::Contract:
    case TypeKind::Unknown:
      // The name is quoted inside parentheses after the kind text, and it is written even when
      // empty; a nonzero BitSize forces the general form.
      if (plain && t.BitSize == 0) {
        out += k;
        out += "(" + Quote(t.Name) + ")";
        return;
      }
      break;
    case TypeKind::Mapping:
      // The short form needs both key and value types and nothing else set; a mapping missing
      // either is shown in braces.
      if (t.KeyType && t.ValueType && !t.ElemType && t.ArrayLen == 0 && no_name &&
          t.BitSize == 0) {
        out += "mapping(";
        typeText(out, *t.KeyType);
        out += ",";
        typeText(out, *t.ValueType);
        out += ")";
        return;
      }
      break;
    case TypeKind::Array:
      // Only arrays with ArrayLen 0 take this form, so a fixed-length array appears in braces,
      // where its length is shown.
      if (t.ElemType && !t.KeyType && !t.ValueType && t.ArrayLen == 0 && no_name &&
          t.BitSize == 0) {
        out += "array(";
        typeText(out, *t.ElemType);
        out += ")";
        return;
      }
      break;
    // Zero kind reaches here only with some other field set, because the default TypeRef has
    // already printed as "none".
    case TypeKind::Zero:
      break;
  }
  generalType(out, t);
}

// Writes each set field as key=value inside braces, in the order Kind, BitSize, Name, KeyType,
// ValueType, ElemType, ArrayLen. Kind is omitted for Zero, and sub-types are rendered recursively
// through typeText.
void generalType(std::string& out, const TypeRef& t) {
  std::vector<std::string> parts;
  if (t.Kind != TypeKind::Zero) parts.push_back("Kind=" + Quote(KindText(t.Kind)));
  if (t.BitSize != 0) parts.push_back("BitSize=" + std::to_string(t.BitSize));
  if (!t.Name.empty()) parts.push_back("Name=" + Quote(t.Name));
  auto sub = [&](const char* key, const std::shared_ptr<const TypeRef>& s) {
    if (s == nullptr) return;
    std::string text;
    typeText(text, *s);
    parts.push_back(std::string(key) + "=" + text);
  };
  sub("KeyType", t.KeyType);
  sub("ValueType", t.ValueType);
  sub("ElemType", t.ElemType);
  if (t.ArrayLen != 0) parts.push_back("ArrayLen=" + std::to_string(t.ArrayLen));
  out += "{" + support::Join(parts, " ") + "}";
}

// Take moves the buffer out, so each Printer is used for a single rendering, as the Print*
// functions do.
class Printer {
 public:
  std::string Take() { return std::move(out_); }

  // The module line has no role; its contracts go one level deeper under the role "Contracts".
  void printModule(const ir::Module& m) {
    Fields f;
    f.Str("Name", m.Name);
    line("", "Module", f);
    ++depth_;
    for (const auto* c : m.Contracts) printContract("Contracts", c);
    --depth_;
  }

  void printContract(std::string_view role, const ir::Contract* c) {
    // A null contract still takes a line, as "role: nil", so its place in the list stays visible.
    if (c == nullptr) return nilLine(role);
    Fields f;
    f.Str("Name", c->Name);
    f.Str("GoPkgName", c->GoPkgName);
    f.Str("Kind", KindText(c->Kind));
    f.Bool("Abstract", c->Abstract);
    f.Strs("BaseNames", c->BaseNames);
    f.Str("SourcePath", c->SourcePath);
    f.Bool("Support", c->Support);
    f.Bool("UsesReentrancyGuard", c->UsesReentrancyGuard);
    f.Bool("UsesRuntime", c->UsesRuntime);
    f.Bool("UsesRuntimeUnsafe", c->UsesRuntimeUnsafe);
    f.Bool("UsesChainEmit", c->UsesChainEmit);
    f.Bool("UsesBanker", c->UsesBanker);
    f.Bool("UsesSolrt", c->UsesSolrt);
    f.Bool("HasInitArgs", c->HasInitArgs);
    f.Bool("IdiomaticGRC20", c->IdiomaticGRC20);
    f.Bool("IdiomaticOwnable", c->IdiomaticOwnable);
    f.Bool("HasMint", c->HasMint);
    f.Bool("HasBurn", c->HasBurn);
    f.Int("DecimalsDefault", c->DecimalsDefault);
    line(role, "Contract", f);
    ++depth_;
    // Each constructor argument line is keyed by the quoted base name, and null arguments print as
    // nil because they are list entries.
    for (const auto& [base, args] : c->BaseCtorArgs) {
      std::string key = "BaseCtorArgs[" + Quote(base) + "]";
      for (const auto* a : args) printExpr(key, a, true);
    }
    // Members print in this fixed order: enums, structs, events, errors, state variables,
    // modifiers, functions, holes.
    for (const auto* e : c->Enums) printEnum("Enums", e);
    for (const auto* s : c->Structs) printStruct("Structs", s);
    for (const auto* e : c->Events) printEvent("Events", e);
    for (const auto* e : c->Errors) printError("Errors", e);
    for (const auto* v : c->StateVars) printStateVar("StateVars", v);
    for (const auto* m : c->Modifiers) printModifierDef("Modifiers", m);
    for (const auto* fn : c->Functions) printFunction("Functions", fn);
    for (const auto* h : c->Holes) printHole("Holes", h);
    --depth_;
  }

  void printEnum(std::string_view role, const EnumDef* e) {
    if (e == nullptr) return nilLine(role);
    Fields f;
    f.Str("Name", e->Name);
    f.Str("GoName", e->GoName);
    f.Strs("Members", e->Members);
    line(role, "EnumDef", f);
  }

  void printStruct(std::string_view role, const StructDef* s) {
    if (s == nullptr) return nilLine(role);
    Fields f;
    f.Str("Name", s->Name);
    f.Str("GoName", s->GoName);
    line(role, "StructDef", f);
    // params raises the depth itself, so the Param lines sit one level under the StructDef line.
    params("Fields", s->Fields);
  }

  void printEvent(std::string_view role, const EventDef* e) {
    if (e == nullptr) return nilLine(role);
    Fields f;
    f.Str("Name", e->Name);
    line(role, "EventDef", f);
    params("Params", e->Params);
  }

  void printError(std::string_view role, const ErrorDef* e) {
    if (e == nullptr) return nilLine(role);
    Fields f;
    f.Str("Name", e->Name);
    line(role, "ErrorDef", f);
    params("Params", e->Params);
  }

  void printStateVar(std::string_view role, const ir::StateVar* v) {
    if (v == nullptr) return nilLine(role);
    Fields f;
    f.Str("Name", v->Name);
    f.Str("GoName", v->GoName);
    f.Str("GetterGoName", v->GetterGoName);
    f.Type("Type", v->Type);
    f.Str("Visibility", VisibilityText(v->Visibility));
    f.Bool("Constant", v->Constant);
    f.Bool("Immutable", v->Immutable);
    line(role, "StateVar", f);
    ++depth_;
    // in_list is false, so a state variable with no initializer prints no InitialValue line at
    // all.
    printExpr("InitialValue", v->InitialValue, false);
    --depth_;
  }

  void printModifierDef(std::string_view role, const ir::ModifierDef* m) {
    if (m == nullptr) return nilLine(role);
    Fields f;
    f.Str("Name", m->Name);
    line(role, "ModifierDef", f);
    params("Params", m->Params);
    ++depth_;
    printStmts("Body", m->Body);
    --depth_;
  }

  void printFunction(std::string_view role, const ir::Function* fn) {
    if (fn == nullptr) return nilLine(role);
    Fields f;
    f.Str("Name", fn->Name);
    f.Str("GoName", fn->GoName);
    f.Str("Kind", KindText(fn->Kind));
    f.Bool("IsInit", fn->IsInit);
    f.Bool("IsCrossing", fn->IsCrossing);
    f.Bool("IsGetter", fn->IsGetter);
    f.Bool("Virtual", fn->Virtual);
    f.Bool("IsOverride", fn->IsOverride);
    f.Bool("Payable", fn->Payable);
    f.Bool("ViewOrPure", fn->ViewOrPure);
    f.Str("Visibility", VisibilityText(fn->Visibility));
    std::vector<std::string> ids;
    // Holes are listed by ID on the function line; a null hole becomes an empty quoted entry,
    // because Strs does not skip empty elements.
    for (const auto* h : fn->Holes) ids.push_back(h == nullptr ? "" : h->ID);
    f.Strs("Holes", ids);
    line(role, "Function", f);
    params("Params", fn->Params);
    params("Returns", fn->Returns);
    ++depth_;
    // Each modifier call is a line one level under the function, with its arguments a further
    // level down.
    for (const auto& mc : fn->Modifiers) {
      Fields mf;
      mf.Str("Name", mc.Name);
      line("Modifiers", "ModifierCall", mf);
      ++depth_;
      for (const auto* a : mc.Args) printExpr("Args", a, true);
      --depth_;
    }
    printStmts("Body", fn->Body);
    --depth_;
  }

  void printHole(std::string_view role, const ir::Hole* h) {
    if (h == nullptr) return nilLine(role);
    Fields f;
    f.Str("ID", h->ID);
    f.Str("Reason", h->Reason);
    f.Str("OriginalSolidity", h->OriginalSolidity);
    f.Str("ScopeSummary", h->ScopeSummary);
    f.Str("ResolvedGno", h->ResolvedGno);
    f.Bool("Verified", h->Verified);
    line(role, "Hole", f);
  }

  void printStmts(std::string_view role, const StmtList& list) {
    for (const auto* s : list) printStmt(role, s, true);
  }

  // in_list: a null entry is printed as nil (it holds a place) rather than
  // left out.
  void printStmt(std::string_view role, const ir::Stmt* s, bool in_list) {
    if (s == nullptr) {
      if (in_list) nilLine(role);
      return;
    }
    // Each alternative writes only the statement's own scalar fields; nested statements and
    // expressions are printed afterwards by children.
    std::visit(Overloaded{
                   [&](const BlockStmt&) { line(role, "BlockStmt", Fields{}); },
                   [&](const UncheckedStmt&) { line(role, "UncheckedStmt", Fields{}); },
                   [&](const HoleStmt& k) {
                     line(role, "HoleStmt", Fields{});
                     // The hole is printed before children runs, so it is the first line nested
                     // under its HoleStmt.
                     hole(k.Hole);
                   },
                   [&](const ExprStmt&) { line(role, "ExprStmt", Fields{}); },
                   [&](const ReturnStmt&) { line(role, "ReturnStmt", Fields{}); },
                   [&](const WhileStmt&) { line(role, "WhileStmt", Fields{}); },
                   [&](const EmitStmt& k) {
                     Fields f;
                     f.Str("EventName", k.EventName);
                     line(role, "EmitStmt", f);
                   },
                   [&](const RevertStmt& k) {
                     Fields f;
                     f.Str("ErrorName", k.ErrorName);
                     line(role, "RevertStmt", f);
                   },
                   [&](const VarDeclStmt& k) {
                     Fields f;
                     f.Bool("IsStorage", k.IsStorage);
                     line(role, "VarDeclStmt", f);
                     params("Vars", k.Vars);
                   },
                   [&](const AssignStmt& k) {
                     Fields f;
                     f.Str("Op", k.Op);
                     line(role, "AssignStmt", f);
                   },
                   [&](const IfStmt&) { line(role, "IfStmt", Fields{}); },
                   [&](const ForStmt& k) {
                     Fields f;
                     if (!k.Label.empty()) f.Str("Label", k.Label);
                     line(role, "ForStmt", f);
                   },
                   [&](const PlaceholderStmt&) { line(role, "PlaceholderStmt", Fields{}); },
                   [&](const BreakStmt& k) {
                     Fields f;
                     if (!k.Label.empty()) f.Str("Label", k.Label);
                     line(role, "BreakStmt", f);
                   },
                   [&](const ContinueStmt&) { line(role, "ContinueStmt", Fields{}); },
               },
               static_cast<const StmtVariant&>(*s));
    // Runs after the statement's line so its sub-trees nest beneath it.
    children(*s);
  }

  void printExpr(std::string_view role, const ir::Expr* e, bool in_list) {
    if (e == nullptr) {
      if (in_list) nilLine(role);
      return;
    }
    // The cast views the Expr as its ExprVariant so std::visit can pick the alternative for its
    // kind.
    std::visit(Overloaded{
                   [&](const LiteralExpr& k) {
                     Fields f;
                     f.Type("Type", k.Type);
                     f.Str("Kind", k.Kind);
                     f.Str("Value", k.Value);
                     line(role, "LiteralExpr", f);
                   },
                   [&](const IdentExpr& k) {
                     Fields f;
                     f.Type("Type", k.Type);
                     f.Str("Name", k.Name);
                     line(role, "IdentExpr", f);
                   },
                   [&](const MemberExpr& k) {
                     Fields f;
                     f.Type("Type", k.Type);
                     f.Str("Member", k.Member);
                     line(role, "MemberExpr", f);
                   },
                   [&](const IndexExpr& k) { typedLine(role, "IndexExpr", k.Type); },
                   [&](const BinaryExpr& k) {
                     Fields f;
                     f.Type("Type", k.Type);
                     f.Str("Op", k.Op);
                     line(role, "BinaryExpr", f);
                   },
                   [&](const UnaryExpr& k) {
                     Fields f;
                     f.Type("Type", k.Type);
                     f.Str("Op", k.Op);
                     f.Bool("Prefix", k.Prefix);
                     line(role, "UnaryExpr", f);
                   },
                   [&](const TernaryExpr& k) { typedLine(role, "TernaryExpr", k.Type); },
                   [&](const TupleExpr& k) { typedLine(role, "TupleExpr", k.Type); },
                   [&](const ArrayLitExpr& k) { typedLine(role, "ArrayLitExpr", k.Type); },
                   [&](const CallExpr& k) {
                     Fields f;
                     f.Type("Type", k.Type);
                     f.Bool("IsTypeCast", k.IsTypeCast);
                     f.Bool("IsStructCtor", k.IsStructCtor);
                     f.Type("CastTarget", k.CastTarget);
                     line(role, "CallExpr", f);
                   },
                   [&](const HoleExpr& k) {
                     typedLine(role, "HoleExpr", k.Type);
                     // As with HoleStmt, the hole comes before the expression's sub-expressions.
                     hole(k.Hole);
                   },
               },
               static_cast<const ExprVariant&>(*e));
    // Operands and arguments follow the expression line, one level deeper.
    children(*e);
  }

 private:
  // Indents by two spaces per depth level; with depth 2, role "Body" and tag "ReturnStmt", it
  // writes four spaces then "Body: ReturnStmt".
  void line(std::string_view role, std::string_view tag, const Fields& f) {
    out_.append(2 * depth_, ' ');
    if (!role.empty()) {
      out_ += role;
      out_ += ": ";
    }
    out_ += tag;
    out_ += f.text();
    out_ += "\n";
  }

  // Same prefix as line, but the node text is a literal nil for a missing entry.
  void nilLine(std::string_view role) {
    out_.append(2 * depth_, ' ');
    if (!role.empty()) {
      out_ += role;
      out_ += ": ";
    }
    out_ += "nil\n";
  }

  // The node's sub-trees, one depth deeper, each under its field's name.
  template <class Node>
  void children(const Node& n) {
    ++depth_;
    // Single child slots pass in_list false, so an absent child leaves no line; list slots print
    // null entries as nil to keep their positions.
    ForEachChild(n, Overloaded{
                        [&](std::string_view role, const Stmt* s) { printStmt(role, s, false); },
                        [&](std::string_view role, const StmtList& l) { printStmts(role, l); },
                        [&](std::string_view role, const Expr* e) { printExpr(role, e, false); },
                        [&](std::string_view role, const ExprList& l) { exprs(role, l); },
                    });
    --depth_;
  }

  // Used for node kinds whose only scalar field is their type.
  void typedLine(std::string_view role, std::string_view tag, const TypeRef& t) {
    Fields f;
    f.Type("Type", t);
    line(role, tag, f);
  }

  // A hole held by a HoleStmt or HoleExpr, one depth deeper.
  void hole(const Hole* h) {
    if (h == nullptr) return;
    ++depth_;
    printHole("Hole", h);
    --depth_;
  }

  // Each Param line sits one level below the owner's line; an empty vector writes nothing.
  void params(std::string_view role, const std::vector<ir::Param>& ps) {
    ++depth_;
    for (const auto& p : ps) {
      Fields f;
      f.Str("Name", p.Name);
      f.Str("GoName", p.GoName);
      f.Type("Type", p.Type);
      line(role, "Param", f);
    }
    --depth_;
  }

  void exprs(std::string_view role, const ExprList& list) {
    for (const auto* e : list) printExpr(role, e, true);
  }

  std::string out_;
  // Current nesting level; each method that raises it lowers it again before returning.
  int depth_ = 0;
};

}  // namespace

// Gives other code the same type text that Fields::Type writes into printed lines.
std::string TypeText(const TypeRef& t) {
  std::string out;
  typeText(out, t);
  return out;
}

// A fresh Printer starts at depth 0, so the module line is unindented.
std::string PrintModule(const Module& m) {
  Printer p;
  p.printModule(m);
  return p.Take();
}

std::string PrintContract(const Contract& c) {
  Printer p;
  // The empty role leaves the top line without a "role: " prefix.
  p.printContract("", &c);
  return p.Take();
}

std::string PrintFunction(const Function& f) {
  Printer p;
  p.printFunction("", &f);
  return p.Take();
}

// Each statement is a list entry, so null statements show as nil lines.
std::string PrintStmts(const StmtList& stmts) {
  Printer p;
  p.printStmts("", stmts);
  return p.Take();
}

std::string PrintStmt(const Stmt* s) {
  Printer p;
  // in_list is true, so a null statement yields "nil" rather than an empty string.
  p.printStmt("", s, true);
  return p.Take();
}

std::string PrintExpr(const Expr* e) {
  Printer p;
  // Likewise, a null expression prints as "nil".
  p.printExpr("", e, true);
  return p.Take();
}

std::string PrintHole(const Hole& h) {
  Printer p;
  p.printHole("", &h);
  return p.Take();
}

}  // namespace quarn::ir
