// Functions and statements: signatures, the guards put at the top of a
// function, locals and their scopes, assignments into mappings, events, and
// the splicing of answered holes.

#include <map>
#include <string>

#include "codegen/emit.h"
#include "ir/lower.h"
#include "passes/gno_names.h"
#include "ir/print.h"
#include "support/gotext.h"

namespace quarn::codegen {
namespace {

std::string indent(int depth) { return std::string(static_cast<size_t>(depth), '\t'); }

/// Gno rejects a local that is declared and never used. Whether a local is
/// used is known only once the whole function is written (a statement that
/// reads it may have become a hole), so each declaration is followed by a
/// marker line, settled by resolveUnusedMarkers.
constexpr char kUnusedMark = '\x01';

std::string unusedMarker(const std::string& I, const std::string& go) {
  return I + kUnusedMark + go + "\n";
}

bool identChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

size_t leadingTabs(const std::string& line) {
  size_t n = 0;
  while (n < line.size() && line[n] == '\t') ++n;
  return n;
}

/// Whether the occurrence of a name at pos in line only writes it: the name
/// stands on the left of a plain assignment ("x = ...", "x, y = ...") or is
/// incremented ("x++"). Gno does not count a write as a use.
bool onlyWrites(const std::string& line, size_t pos, size_t len) {
  size_t end = pos + len;
  if (line.compare(end, 2, "++") == 0 || line.compare(end, 2, "--") == 0) return true;
  size_t eq = line.find(" = ");
  if (eq == std::string::npos || pos > eq) return false;
  // Everything left of " = " must be a list of plain names.
  for (size_t i = leadingTabs(line); i < eq; ++i) {
    char c = line[i];
    if (!identChar(c) && c != ',' && c != ' ') return false;
  }
  return true;
}

/// Whether line reads name as a whole identifier (not after a ".", not a
/// mere write).
bool readsName(const std::string& line, const std::string& name) {
  for (size_t pos = line.find(name); pos != std::string::npos; pos = line.find(name, pos + 1)) {
    bool before_ok = pos == 0 || (!identChar(line[pos - 1]) && line[pos - 1] != '.');
    size_t end = pos + name.size();
    bool after_ok = end >= line.size() || !identChar(line[end]);
    if (before_ok && after_ok && !onlyWrites(line, pos, name.size())) return true;
  }
  return false;
}

/// Turns each marker into "_ = name" when the local it follows is read
/// nowhere in the rest of its block, and drops it otherwise. A block ends at
/// the first later line indented less than the declaration.
std::string resolveUnusedMarkers(const std::string& body) {
  std::vector<std::string> lines = support::Split(body, "\n");
  bool any = false;
  for (const std::string& line : lines) any = any || line.find(kUnusedMark) != std::string::npos;
  if (!any) return body;
  // The code lines with strings and comments blanked, markers left empty.
  std::vector<std::string> code;
  for (const std::string& line : lines) {
    code.push_back(line.find(kUnusedMark) != std::string::npos ? std::string() : codeOnly(line));
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    size_t m = line.find(kUnusedMark);
    if (m == std::string::npos) {
      out += line;
      if (i + 1 < lines.size()) out += "\n";
      continue;
    }
    std::string name = line.substr(m + 1);
    size_t depth = leadingTabs(line);
    bool read = false;
    for (size_t j = i + 1; j < lines.size() && !read; ++j) {
      if (!code[j].empty() && leadingTabs(code[j]) < depth) break;
      read = readsName(code[j], name);
    }
    if (!read) out += line.substr(0, m) + "_ = " + name + "\n";
  }
  return out;
}

/// The list ends with a return statement, also when that return is the last
/// statement of a trailing block or unchecked block (both are written so that
/// their last statement is the function's last one).
bool endsWithReturn(const ir::StmtList& list) {
  if (list.empty() || list.back() == nullptr) return false;
  const ir::Stmt* last = list.back();
  if (last->As<ir::ReturnStmt>() != nullptr) return true;
  if (const auto* b = last->As<ir::BlockStmt>()) return endsWithReturn(b->Stmts);
  if (const auto* u = last->As<ir::UncheckedStmt>()) return endsWithReturn(u->Body);
  return false;
}

bool hasDirectDecl(const ir::StmtList& list) {
  for (const ir::Stmt* s : list) {
    if (s != nullptr && s->As<ir::VarDeclStmt>() != nullptr) return true;
  }
  return false;
}

}  // namespace

// ---- Holes -------------------------------------------------------------------

std::string emitCtx::unsupported(const std::string& reason, const std::string& what) {
  if (!pending) {
    std::string scope = fn != nullptr
                            ? (!fn->Name.empty() ? fn->Name : std::string(ir::KindText(fn->Kind)))
                            : "contract";
    // The reason, scope and description are the same for every
    // keccak256("...") of a function; the contract and the statement's own
    // source text tell such holes apart, and the same statement in the same
    // place gets the same ID on every run.
    std::string context = contract != nullptr ? contract->Name : "";
    if (curLoc != nullptr) context += "\n" + curLoc->TextHash;
    ir::Hole h = ir::newHole(reason, what, scope, context);
    ir::ClaimHoleID(madeHoleIDs, h);
    if (curLoc != nullptr) {
      h.SourceFile = curLoc->File;
      h.SourceLine = curLoc->Line;
    }
    madeHoles.push_back(std::move(h));
    const ir::Hole* made = &madeHoles.back();
    pending = PendingHole{made, resolveHole(made)};
  }
  return "/* unsupported: " + support::CommentText(reason) + " */";
}

resolve::HoleResolution emitCtx::resolveHole(const ir::Hole* h, bool in_expression) {
  resolve::HoleRequest req = buildHoleRequest(h);
  req.InExpression = in_expression;
  // The resolver's error is not looked at: the answer it gives back (the
  // deterministic stub when the model failed) is what goes into the output.
  resolve::Resolved r = gen->opts().Resolver->Resolve(*ctx, std::move(req));
  return r.Resolution;
}

void emitCtx::spliceHole(std::string& out, const ir::Hole* h, const resolve::HoleResolution& r,
                         int depth) {
  ++splicedHoles;
  // An answer quarn did not write (a model's or the lockfile's) may call
  // anything in the runtime; a stub calls nothing of it.
  if (r.Source != resolve::kSourceStub) runtimeUses.All = true;
  const std::string code = r.Source == resolve::kSourceStub
                               ? r.GnoCode
                               : QualifyRuntimeNames(r.GnoCode, rtPrefix, rtFuncPrefix);
  std::string text = resolve::FormatAnnotated(h->ID, code, r.Model, r.Source, r.Cached);
  for (const std::string& piece : support::Split(text, "\n")) {
    out += indent(depth) + piece + "\n";
  }
}

// ---- Functions ---------------------------------------------------------------

std::string emitCtx::bindLocalName(const std::string& name, const ir::TypeRef& t) {
  if (name == "_") return "_";
  std::string go = passes::unexportCamel(name);
  if (stateGoNames.count(go) > 0 || passes::isReservedWord(go) ||
      passes::isGeneratorPackageName(go) || funcs.count(name) > 0) {
    go += passes::kLocalSuffix;
  }
  for (const auto& [fname, f] : funcs) {
    if (f->GoName == go || bodyName(*f) == go) go += passes::kLocalSuffix;
  }
  // Another parameter or local of a different Solidity name may already have
  // this Gno name (`$` and `dollar`, `x_` and `x`): sharing it would make one
  // hide the other.
  for (bool clash = true; clash;) {
    clash = false;
    for (const auto& [other, other_go] : localNames) {
      if (other != name && other_go == go) {
        go += passes::kLocalSuffix;
        clash = true;
        break;
      }
    }
  }
  localTypes[name] = t;
  localTypes[go] = t;
  localNames[name] = go;
  return go;
}

void emitCtx::emitFunction(std::string& out, const ir::Function& f) {
  fn = &f;
  localTypes.clear();
  localNames.clear();
  structRefLocals.clear();
  arrayRefLocals.clear();
  mapLocals.clear();
  written = writtenRoots(f.Body);

  std::vector<std::string> params;
  if (f.IsCrossing) params.push_back("cur realm");
  for (const ir::Param& p : f.Params) {
    localTypes[p.Name] = p.Type;
    localTypes[p.GoName] = p.Type;
    localNames[p.Name] = p.GoName;
    if (p.Type.Kind == ir::TypeKind::Mapping) {
      mapLocals.insert(p.Name);
      mapLocals.insert(p.GoName);
    }
    if (isStoragePointer(p.Type) && typeSupported(p.Type)) {
      // A storage parameter is a pointer to the caller's storage, read and
      // written like a storage pointer local.
      auto& refs = p.Type.Kind == ir::TypeKind::Struct ? structRefLocals : arrayRefLocals;
      refs.insert(p.Name);
      refs.insert(p.GoName);
      params.push_back(p.GoName + " *" + gnoType(p.Type));
      continue;
    }
    params.push_back(p.GoName + " " + gnoType(p.Type));
  }
  bool named = false;
  for (const ir::Param& r : f.Returns) {
    if (r.GoName.empty()) continue;
    named = true;
    localTypes[r.Name] = r.Type;
    localTypes[r.GoName] = r.Type;
    localNames[r.Name] = r.GoName;
  }
  std::vector<std::string> results;
  for (const ir::Param& r : f.Returns) {
    if (named) {
      results.push_back((r.GoName.empty() ? "_" : r.GoName) + " " + gnoType(r.Type));
    } else {
      results.push_back(gnoType(r.Type));
    }
  }
  std::string result_text;
  if (results.size() == 1 && !named) {
    result_text = " " + results[0];
  } else if (!results.empty()) {
    result_text = " (" + support::Join(results, ", ") + ")";
  }
  fnSig = "func " + bodyName(f) + "(" + support::Join(params, ", ") + ")" + result_text;
  out += fnSig + " {\n" + loadGuard;

  const std::string& N = contract->Name;

  // A modifier that is neither inlined nor the reentrancy guard would vanish:
  // the function is not written at all but becomes one hole.
  std::set<std::string> defined;
  for (const ir::ModifierDef* m : contract->Modifiers) defined.insert(m->Name);
  std::string unknown;
  for (const ir::ModifierCall& m : f.Modifiers) {
    if (m.Name == "nonReentrant" || defined.count(m.Name) > 0) continue;
    if (f.Kind == ir::FunctionKind::Constructor && !m.Name.empty() && m.Name[0] >= 'A' &&
        m.Name[0] <= 'Z') {
      continue;  // a base constructor call in the constructor's header
    }
    unknown = m.Name;
    break;
  }

  if (unknown.empty()) {
    if (f.IsInit && (contract->HasInitArgs || !f.Params.empty())) {
      const std::string deployer(passes::kDeployerVar);
      const std::string initialized(passes::kInitializedVar);
      out += "\t" + rt("Require") + "(" + deployer +
             " != address(\"\") && cur.Previous().Address() == " + deployer + ", \"" + N +
             ": only deployer can initialize\")\n";
      out += "\t" + rt("Require") + "(!" + initialized + ", \"" + N + ": already initialized\")\n";
      out += "\t" + initialized + " = true\n";
    }
    for (const ir::ModifierCall& m : f.Modifiers) {
      if (m.Name != "nonReentrant") continue;
      const std::string lock(passes::kReentrancyLockVar);
      out += "\t" + rt("Require") + "(!" + lock + ", \"ReentrancyGuard: reentrant call\")\n";
      out += "\t" + lock + " = true\n";
      out += "\tdefer func() { " + lock + " = false }()\n";
      break;
    }
    // Transient state lasts one transaction: the outermost call of an
    // exported crossing function (the transaction's entry into the realm)
    // zeroes it when it ends, also when it reverts. Calls nested inside it,
    // from this realm or back from another, leave it alone.
    const bool exported = f.Visibility == ir::Visibility::Public ||
                          f.Visibility == ir::Visibility::External || f.IsInit ||
                          f.Kind == ir::FunctionKind::Fallback ||
                          f.Kind == ir::FunctionKind::Receive;
    std::string resets;
    for (const ir::StateVar* v : contract->StateVars) {
      if (!v->Transient) continue;
      std::string zero = v->Type.Kind == ir::TypeKind::Mapping ? rt("NewOrderedMap") + "()"
                         : typeSupported(v->Type)              ? zeroValue(v->Type)
                                                                : "nil";
      resets += "\t\t\t" + v->GoName + " = " + zero + "\n";
    }
    if (f.IsCrossing && exported && !resets.empty()) {
      const std::string depth(passes::kTransientDepthVar);
      out += "\t" + depth + "++\n\tdefer func() {\n\t\t" + depth + "--\n\t\tif " + depth +
             " == 0 {\n" + resets + "\t\t}\n\t}()\n";
    }
    // An exported function's enum argument comes from outside (a
    // transaction or another realm) and may name no member; Solidity's
    // decoder reverts then.
    if (exported && !f.IsInit) {
      for (const ir::Param& p : f.Params) {
        if (p.Type.Kind != ir::TypeKind::Enum || enums.count(p.Type.Name) == 0) continue;
        out += "\t" + std::string(passes::kEnumOfPrefix) + gnoType(p.Type) + "(uint64(" +
               p.GoName + "))\n";
      }
    }
    std::string body;
    emitStmts(body, f.Body, 1);
    out += resolveUnusedMarkers(body);
  } else {
    unsupported("UNRESOLVED_MODIFIER", "modifier " + unknown + " of function " + f.Name);
    PendingHole p = *pending;
    pending.reset();
    spliceHole(out, p.hole, p.answer, 1);
  }

  if (!f.Returns.empty() && !endsWithReturn(f.Body)) {
    if (named) {
      out += "\treturn\n";
    } else {
      // Solidity returns zero values when the body ends without a return.
      std::vector<std::string> zeros;
      for (const ir::Param& r : f.Returns) zeros.push_back(zeroValue(r.Type));
      out += "\treturn " + support::Join(zeros, ", ") + "\n";
    }
  }
  out += "}\n";
  if (typedNames.count(&f) > 0) emitTextWrapper(out, f);
}

void emitCtx::emitTextWrapper(std::string& out, const ir::Function& f) {
  // A transaction (gnokey maketx call) carries only booleans, strings,
  // numbers of up to 64 bits and byte arrays, so the exported function takes
  // and gives each wider integer as decimal text ("-5" for a negative one)
  // and hands the typed body the checked value. Text that is not a value of the Solidity
  // type reverts with a message naming the parameter.
  std::vector<std::string> params;
  std::vector<std::string> args;
  if (f.IsCrossing) {
    params.push_back("cur realm");
    args.push_back("cur");
  }
  for (const ir::Param& p : f.Params) {
    if (isWideInteger(p.Type)) {
      params.push_back(p.GoName + " string");
      const std::string solidity_name = p.Name.empty() ? p.GoName : p.Name;
      const char* reader = p.Type.Kind == ir::TypeKind::Int ? "I256Param" : "U256Param";
      args.push_back(rt(reader) + "(" + p.GoName + ", " + support::Quote(solidity_name) + ", " +
                     std::to_string(p.Type.BitSize) + ")");
    } else {
      params.push_back(p.GoName + " " + gnoType(p.Type));
      args.push_back(p.GoName);
    }
  }
  std::vector<std::string> results;
  std::vector<std::string> values;
  for (size_t i = 0; i < f.Returns.size(); ++i) {
    const ir::TypeRef& t = f.Returns[i].Type;
    results.push_back(isWideInteger(t) ? "string" : gnoType(t));
    std::string v = "r" + std::to_string(i);
    values.push_back(isWideInteger(t) ? v + rtMethod("String") + "()" : v);
  }
  std::string result_text;
  if (results.size() == 1) {
    result_text = " " + results[0];
  } else if (!results.empty()) {
    result_text = " (" + support::Join(results, ", ") + ")";
  }
  out += "\nfunc " + f.GoName + "(" + support::Join(params, ", ") + ")" + result_text + " {\n";
  const std::string call = bodyName(f) + "(" + support::Join(args, ", ") + ")";
  if (results.empty()) {
    out += "\t" + call + "\n";
  } else if (results.size() == 1) {
    out += "\treturn " +
           (isWideInteger(f.Returns[0].Type) ? call + rtMethod("String") + "()" : call) + "\n";
  } else {
    std::vector<std::string> names;
    for (size_t i = 0; i < f.Returns.size(); ++i) names.push_back("r" + std::to_string(i));
    out += "\t" + support::Join(names, ", ") + " := " + call + "\n";
    out += "\treturn " + support::Join(values, ", ") + "\n";
  }
  out += "}\n";
}

// ---- Statements --------------------------------------------------------------

namespace {

/// Writes one statement; the body of emitCtx::emitStmts without the hole
/// handling, so that emitInlineStmt leaves a failure to its caller.
struct StmtWriter {
  emitCtx& c;
  /// Writing a for loop's init or post clause: one simple statement, so a
  /// declaration takes the ":=" form.
  bool inline_clause = false;

  void varDecl(std::string& out, const ir::VarDeclStmt& d, const std::string& I);
  void assign(std::string& out, const ir::AssignStmt& a, const std::string& I);
  void exprStmt(std::string& out, const ir::Expr* e, const std::string& I);
  void event(std::string& out, const ir::EmitStmt& e, const std::string& I);
  void ret(std::string& out, const ir::ReturnStmt& r, const std::string& I);
  void revert(std::string& out, const ir::RevertStmt& r, const std::string& I);
  void write(std::string& out, const ir::Stmt& s, int depth);

  /// A nested block: in braces, with a scope of its own, when it declares
  /// names directly; otherwise its statements in place.
  void block(std::string& out, const ir::StmtList& stmts, int depth) {
    if (!hasDirectDecl(stmts)) {
      c.emitStmts(out, stmts, depth);
      return;
    }
    auto types = c.localTypes;
    auto names = c.localNames;
    out += indent(depth) + "{\n";
    c.emitStmts(out, stmts, depth + 1);
    out += indent(depth) + "}\n";
    c.localTypes = std::move(types);
    c.localNames = std::move(names);
  }

  /// "_ = G" for a local the body never reads (Gno rejects unused locals).
  void markUnused(std::string& out, const std::string& name, const std::string& go,
                  const std::string& I) {
    if (go != "_") out += unusedMarker(I, go);
  }
};

/// Whether e is written as an untyped Gno constant for a local of type t (a
/// number literal or a folded constant for a native integer).
bool isUntypedConstant(const ir::Expr* e, const ir::TypeRef& t) {
  if (e == nullptr || t.IsU256() || t.IsWideSigned() ||
      (t.Kind != ir::TypeKind::Uint && t.Kind != ir::TypeKind::Int)) {
    return false;
  }
  if (const auto* lit = e->As<ir::LiteralExpr>()) return lit->Kind == "number";
  return foldConstant(e).has_value();
}

std::string applyCompoundOp(emitCtx& c, const std::string& op, const std::string& l,
                            const ir::Expr* rhs, const ir::TypeRef& t) {
  std::string o = op.substr(0, op.size() - 1);
  if (o == "<<" || o == ">>") return c.emitShift(o, l, rhs, t);
  return c.emitArith(o, l, c.emitExprAs(rhs, t), t);
}

void StmtWriter::varDecl(std::string& out, const ir::VarDeclStmt& d, const std::string& I) {
  if (d.Vars.size() == 1) {
    const ir::Param& v = d.Vars[0];
    if (!c.typeSupported(v.Type) && v.Type.Kind != ir::TypeKind::Unknown) {
      c.unsupported("UNSUPPORTED_TYPE", "local " + v.Name + " of " + ir::TypeText(v.Type));
    }
    std::string init_text;
    bool pointer = false;
    bool map_local = false;
    if (d.Init != nullptr && d.IsStorage && emitCtx::isReferenceKind(v.Type)) {
      // A storage reference: writes through the local must reach the state.
      init_text = c.storagePointerTo(d.Init, v.Type);
      pointer = !c.pending;
    } else if (d.Init != nullptr && d.IsStorage && v.Type.Kind == ir::TypeKind::Mapping) {
      // A whole mapping (a state variable, or another mapping parameter or
      // local) is one ordered map the local can point to; a mapping inside
      // a mapping is stored under joined keys and has no map of its own.
      std::string target = c.mapTargetOf(d.Init);
      if (target.empty()) {
        c.unsupported("UNSUPPORTED_MAPPING_REF", "a local reference to a mapping");
      } else {
        init_text = target;
        map_local = true;
      }
    } else if (d.Init != nullptr) {
      if (c.losesMemoryAlias(d.Init, v.Type, v.Name)) {
        c.unsupported("UNSUPPORTED_MEMORY_ALIAS",
                      "memory " + ir::TypeText(v.Type) + " " + v.Name + " shares its value");
      }
      init_text = c.emitExprAs(d.Init, v.Type);
    }
    std::string go = c.bindLocalName(v.Name, v.Type);
    if (map_local && !c.pending) {
      c.mapLocals.insert(v.Name);
      c.mapLocals.insert(go);
    }
    if (pointer) {
      (v.Type.Kind == ir::TypeKind::Struct ? c.structRefLocals : c.arrayRefLocals).insert(v.Name);
      if (go != v.Name)
        (v.Type.Kind == ir::TypeKind::Struct ? c.structRefLocals : c.arrayRefLocals).insert(go);
    }
    if (d.Init == nullptr && !inline_clause && d.IsStorage && emitCtx::isReferenceKind(v.Type)) {
      // A storage pointer declared without a value: Solidity rejects its
      // use before assignment, so a nil pointer is never read.
      (v.Type.Kind == ir::TypeKind::Struct ? c.structRefLocals : c.arrayRefLocals).insert(v.Name);
      if (go != v.Name)
        (v.Type.Kind == ir::TypeKind::Struct ? c.structRefLocals : c.arrayRefLocals).insert(go);
      out += I + "var " + go + " *" + c.gnoType(v.Type) + "\n";
      markUnused(out, v.Name, go, I);
      return;
    }
    if (d.Init == nullptr) {
      if (inline_clause) {
        std::string zero = c.zeroValue(v.Type);
        if (zero == "nil") zero = "(" + c.gnoType(v.Type) + ")(nil)";
        // A composite literal in a loop header needs parentheses.
        if (zero.find('{') != std::string::npos) zero = "(" + zero + ")";
        out += I + go + " := " + zero + "\n";
      } else {
        out += I + "var " + go + " " + c.gnoType(v.Type) + "\n";
      }
    } else if (isUntypedConstant(d.Init, v.Type)) {
      // An untyped Gno constant would give the local Gno's default type (the
      // conversion also fits a for loop's init clause).
      out += I + go + " := " + c.gnoType(v.Type) + "(" + init_text + ")\n";
    } else {
      out += I + go + " := " + init_text + "\n";
    }
    markUnused(out, v.Name, go, I);
    return;
  }
  // A tuple declaration.
  std::vector<std::string> names;
  std::vector<const ir::Param*> vars;
  const auto* tuple = d.Init != nullptr ? d.Init->As<ir::TupleExpr>() : nullptr;
  std::vector<std::string> values;
  if (tuple != nullptr) {
    for (size_t i = 0; i < d.Vars.size(); ++i) {
      const ir::Expr* comp = i < tuple->Components.size() ? tuple->Components[i] : nullptr;
      values.push_back(comp == nullptr ? "" : c.emitExprAs(comp, d.Vars[i].Type));
    }
  }
  std::string init = d.Init != nullptr && tuple == nullptr ? c.emitExpr(d.Init) : "";
  bool any_named = false;
  for (const ir::Param& v : d.Vars) {
    if (v.Name != "_" && !c.typeSupported(v.Type)) {
      c.unsupported("UNSUPPORTED_TYPE", "local " + v.Name + " of " + ir::TypeText(v.Type));
    }
    names.push_back(c.bindLocalName(v.Name, v.Type));
    vars.push_back(&v);
    if (v.Name != "_") any_named = true;
  }
  if (d.Init == nullptr) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == "_") continue;
      out += I + "var " + names[i] + " " + c.gnoType(vars[i]->Type) + "\n";
      markUnused(out, vars[i]->Name, names[i], I);
    }
    return;
  }
  if (tuple != nullptr) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (values[i].empty()) continue;
      const ir::Expr* comp = tuple->Components[i];
      if (names[i] == "_") {
        out += I + "_ = " + values[i] + "\n";
      } else if (isUntypedConstant(comp, vars[i]->Type)) {
        out += I + names[i] + " := " + c.gnoType(vars[i]->Type) + "(" + values[i] + ")\n";
      } else {
        out += I + names[i] + " := " + values[i] + "\n";
      }
      if (names[i] != "_") markUnused(out, vars[i]->Name, names[i], I);
    }
    return;
  }
  out += I + support::Join(names, ", ") + (any_named ? " := " : " = ") + init + "\n";
  for (size_t i = 0; i < names.size(); ++i) markUnused(out, vars[i]->Name, names[i], I);
}

void StmtWriter::assign(std::string& out, const ir::AssignStmt& a, const std::string& I) {
  if (const auto* lt = a.LHS != nullptr ? a.LHS->As<ir::TupleExpr>() : nullptr) {
    if (a.Op != "=") {
      c.unsupported("UNSUPPORTED_ASSIGNMENT", "compound assignment to a tuple");
      return;
    }
    std::vector<std::string> lhs;
    for (const ir::Expr* comp : lt->Components) {
      if (comp == nullptr) {
        lhs.push_back("_");
        continue;
      }
      if (c.unwrapMappingAccess(comp, false) || !c.isAssignable(comp)) {
        c.unsupported("UNSUPPORTED_ASSIGNMENT", "tuple assignment into a mapping");
        return;
      }
      bool saved = c.lvalue;
      c.lvalue = true;
      lhs.push_back(c.emitExpr(comp));
      c.lvalue = saved;
    }
    std::string rhs;
    if (const auto* rt = a.RHS != nullptr ? a.RHS->As<ir::TupleExpr>() : nullptr) {
      std::vector<std::string> parts;
      for (size_t i = 0; i < rt->Components.size(); ++i) {
        const ir::Expr* l = i < lt->Components.size() ? lt->Components[i] : nullptr;
        parts.push_back(l == nullptr ? c.emitExpr(rt->Components[i])
                                     : c.emitExprAs(rt->Components[i], c.resolveExprType(l)));
      }
      rhs = support::Join(parts, ", ");
    } else {
      rhs = c.emitExpr(a.RHS);
    }
    out += I + support::Join(lhs, ", ") + " = " + rhs + "\n";
    return;
  }
  // A storage pointer local given another place: the pointer moves, the
  // state stays as it is.
  if (const auto* id = a.LHS != nullptr ? a.LHS->As<ir::IdentExpr>() : nullptr;
      id != nullptr && (c.structRefLocals.count(id->Name) || c.arrayRefLocals.count(id->Name))) {
    if (a.Op != "=") {
      c.unsupported("UNSUPPORTED_ASSIGNMENT", "compound assignment to a storage pointer");
      return;
    }
    std::string to = c.storagePointerTo(a.RHS, c.resolveExprType(a.LHS));
    out += I + c.localNames[id->Name] + " = " + to + "\n";
    return;
  }
  if (auto m = c.unwrapMappingAccess(a.LHS)) {
    std::string value;
    if (a.Op == "=") {
      value = c.emitExprAs(a.RHS, m->value);
    } else {
      if (m->value.Kind == ir::TypeKind::Struct) {
        c.unsupported("UNSUPPORTED_ASSIGNMENT", "compound assignment of a struct");
        return;
      }
      value = applyCompoundOp(c, a.Op, c.emitMapRead(*m), a.RHS, m->value);
    }
    out += I + c.emitMapWrite(*m, value) + "\n";
    return;
  }
  // An element of an array kept in a mapping: the array is read, changed
  // and stored back (a value read from the map cannot be assigned into).
  // The shape is checked before any key is written: on a mismatch the LHS is
  // written below, keys and all, and a hole in a key must be asked for once.
  if (const auto* ix = a.LHS != nullptr ? a.LHS->As<ir::IndexExpr>() : nullptr) {
    if (auto shape = c.unwrapMappingAccess(ix->Base, /*with_keys=*/false);
        shape && shape->value.Kind == ir::TypeKind::Array && shape->value.ElemType) {
      auto m = c.unwrapMappingAccess(ix->Base);
      ir::TypeRef elem = *m->value.ElemType;
      elem.Location = ir::DataLocation::Storage;
      std::string index;
      ir::TypeRef it = c.resolveExprType(ix->Index);
      index = c.emitExpr(ix->Index);
      if (it.IsU256()) index += c.rtMethod("Uint64") + "()";
      std::string cur = "arr[" + index + "]";
      std::string value = a.Op == "=" ? c.emitExprAs(a.RHS, elem)
                                      : applyCompoundOp(c, a.Op, cur, a.RHS, elem);
      out += I + "{\n" + I + "\tarr := " + c.emitMapRead(*m) + "\n" + I + "\t" + cur + " = " +
             value + "\n" + I + "\t" + c.emitMapWrite(*m, "arr") + "\n" + I + "}\n";
      return;
    }
  }
  ir::TypeRef t = c.resolveExprType(a.LHS);
  if (a.Op == "=" && c.losesMemoryAlias(a.RHS, t, rootName(a.LHS))) {
    c.unsupported("UNSUPPORTED_MEMORY_ALIAS", "memory " + ir::TypeText(t) + " shares its value");
    return;
  }
  if (!c.isAssignable(a.LHS)) {
    c.unsupported("UNSUPPORTED_ASSIGNMENT", "assignment to " + ir::TypeText(t));
    return;
  }
  bool saved = c.lvalue;
  c.lvalue = true;
  std::string l = c.emitExpr(a.LHS);
  c.lvalue = saved;
  std::string value =
      a.Op == "=" ? c.emitExprAs(a.RHS, t) : applyCompoundOp(c, a.Op, l, a.RHS, t);
  // An element of a bytes value is a Gno byte; the value written is bytes1.
  if (const auto* ix = a.LHS->As<ir::IndexExpr>()) {
    ir::TypeRef bt = c.resolveExprType(ix->Base);
    if (bt.Kind == ir::TypeKind::Bytes && bt.BitSize == 0) {
      if (a.Op != "=") {
        c.unsupported("UNSUPPORTED_ASSIGNMENT", "compound assignment to a bytes element");
        return;
      }
      value = "(" + value + ")[0]";
    }
  }
  out += I + l + " = " + value + "\n";
}

void StmtWriter::exprStmt(std::string& out, const ir::Expr* e, const std::string& I) {
  if (e == nullptr) return;
  if (const auto* call = e->As<ir::CallExpr>()) {
    const auto* m = call->Callee != nullptr ? call->Callee->As<ir::MemberExpr>() : nullptr;
    if (m != nullptr && (m->Member == "push" || m->Member == "pop") &&
        c.resolveExprType(m->Object).Kind != ir::TypeKind::Contract) {
      bool ptr = false;
      ir::TypeRef elem;
      if (m->Member == "push" && call->Args.size() <= 1) {
        // Through a mapping, the array is read, extended and stored back.
        auto access = c.unwrapMappingAccess(m->Object);
        std::string t =
            access ? c.emitMapRead(*access) : c.resolveArrayTarget(m->Object, &ptr, &elem);
        if (access) elem = access->value.ElemType ? *access->value.ElemType : ir::TypeRef{};
        // Only storage arrays grow: the value pushed is copied into storage.
        elem.Location = ir::DataLocation::Storage;
        if (access && access->value.Kind != ir::TypeKind::Array) {
          c.unsupported("UNSUPPORTED_ARRAY_OP", "push on a mapping value");
          return;
        }
        std::string v = call->Args.empty() ? c.zeroValue(elem) : c.emitExprAs(call->Args[0], elem);
        // A bytes value holds Gno bytes; what is pushed is a bytes1 value.
        if (ir::TypeRef ot = c.resolveExprType(m->Object);
            !access && ot.Kind == ir::TypeKind::Bytes && ot.BitSize == 0) {
          v = "(" + v + ")[0]";
        }
        if (access) {
          out += I + c.emitMapWrite(*access, "append(" + t + ", " + v + ")") + "\n";
        } else if (ptr) {
          out += I + "*" + t + " = append(*" + t + ", " + v + ")\n";
        } else {
          out += I + t + " = append(" + t + ", " + v + ")\n";
        }
        return;
      }
      if (m->Member == "pop" && call->Args.empty()) {
        auto access = c.unwrapMappingAccess(m->Object);
        if (access) {
          std::string t = c.emitMapRead(*access);
          if (access->value.Kind != ir::TypeKind::Array) {
            c.unsupported("UNSUPPORTED_ARRAY_OP", "pop on a mapping value");
            return;
          }
          out += I + "{\n" + I + "\tarr := " + t + "\n" + I + "\t" +
                 c.emitMapWrite(*access, "arr[:len(arr)-1]") + "\n" + I + "}\n";
          return;
        }
        std::string t = c.resolveArrayTarget(m->Object, &ptr, &elem);
        // Popping an empty array fails with Gno's slice-bounds panic, as
        // Solidity's pop reverts.
        if (ptr) {
          out += I + "*" + t + " = (*" + t + ")[:len(*" + t + ")-1]\n";
        } else {
          out += I + t + " = " + t + "[:len(" + t + ")-1]\n";
        }
        return;
      }
    }
  }
  if (const auto* u = e->As<ir::UnaryExpr>()) {
    if (u->Op == "++" || u->Op == "--") {
      ir::TypeRef t = c.resolveExprType(u->Operand);
      const std::string op = u->Op == "++" ? "+" : "-";
      if (auto m = c.unwrapMappingAccess(u->Operand)) {
        // Through the setter: the stored value changes.
        ir::LiteralExpr one{.Type = m->value, .Kind = "number", .Value = "1"};
        std::string v = c.emitArith(op, c.emitMapRead(*m), c.emitLiteral(one, m->value), m->value);
        out += I + c.emitMapWrite(*m, v) + "\n";
        return;
      }
      if (!c.isAssignable(u->Operand)) {
        c.unsupported("UNSUPPORTED_ASSIGNMENT", u->Op + " of " + ir::TypeText(t));
        return;
      }
      bool saved = c.lvalue;
      c.lvalue = true;
      std::string x = c.emitExpr(u->Operand);
      c.lvalue = saved;
      if (c.unchecked && isGnoIntBits(t.BitSize) &&
          (t.IsU64OrSmaller() || t.IsSigned64OrSmaller())) {
        out += I + x + u->Op + "\n";
        return;
      }
      ir::LiteralExpr one{.Type = t, .Kind = "number", .Value = "1"};
      out += I + x + " = " + c.emitArith(op, x, c.emitLiteral(one, t), t) + "\n";
      return;
    }
    if (u->Op == "delete") {
      ir::TypeRef t = c.resolveExprType(u->Operand);
      if (auto m = c.unwrapMappingAccess(u->Operand)) {
        // A deleted entry reads as the zero value, exactly like a missing one.
        if (m->value.Kind == ir::TypeKind::Mapping || !c.typeSupported(m->value)) {
          c.unsupported("UNSUPPORTED_DELETE", "delete of " + ir::TypeText(m->value));
          return;
        }
        out += I + c.emitMapWrite(*m, c.zeroValue(m->value)) + "\n";
        return;
      }
      if (!c.isAssignable(u->Operand) || t.Kind == ir::TypeKind::Mapping || !c.typeSupported(t)) {
        c.unsupported("UNSUPPORTED_DELETE", "delete of " + ir::TypeText(t));
        return;
      }
      bool saved = c.lvalue;
      c.lvalue = true;
      std::string x = c.emitExpr(u->Operand);
      c.lvalue = saved;
      out += I + x + " = " + c.zeroValue(t) + "\n";
      return;
    }
  }
  if (const auto* t = e->As<ir::TupleExpr>()) {
    // A tuple as a statement evaluates each component and drops it.
    for (const ir::Expr* comp : t->Components) {
      if (comp != nullptr) exprStmt(out, comp, I);
    }
    return;
  }
  std::string text = c.emitExpr(e);
  const auto* call = e->As<ir::CallExpr>();
  if (call == nullptr || call->IsTypeCast || call->IsStructCtor) {
    // Gno accepts only calls as statements; the value is computed and dropped.
    out += I + "_ = " + text + "\n";
    return;
  }
  out += I + text + "\n";
}

void StmtWriter::event(std::string& out, const ir::EmitStmt& e, const std::string& I) {
  const ir::EventDef* def = nullptr;
  if (auto it = c.events.find(e.EventName); it != c.events.end()) def = it->second;
  std::vector<std::string> args = {support::Quote(e.EventName)};
  for (size_t i = 0; i < e.Args.size(); ++i) {
    std::string key = "arg" + std::to_string(i);
    if (def != nullptr && i < def->Params.size() && !def->Params[i].Name.empty()) {
      key = def->Params[i].Name;
    }
    args.push_back(support::Quote(key));
    args.push_back(c.emitAsString(e.Args[i]));
  }
  out += I + "chain.Emit(" + support::Join(args, ", ") + ")\n";
}

void StmtWriter::ret(std::string& out, const ir::ReturnStmt& r, const std::string& I) {
  if (r.Value == nullptr) {
    out += I + "return\n";
    return;
  }
  const auto& results = c.fn != nullptr ? c.fn->Returns : std::vector<ir::Param>{};
  if (results.empty()) {
    // `return g();` with g returning nothing: the call, then the return.
    exprStmt(out, r.Value, I);
    out += I + "return\n";
    return;
  }
  const auto* tuple = r.Value->As<ir::TupleExpr>();
  if (tuple != nullptr && tuple->Components.size() == results.size()) {
    std::vector<std::string> parts;
    for (size_t i = 0; i < results.size(); ++i) {
      parts.push_back(c.emitExprAs(tuple->Components[i], results[i].Type));
    }
    out += I + "return " + support::Join(parts, ", ") + "\n";
    return;
  }
  std::string v =
      results.size() == 1 ? c.emitExprAs(r.Value, results[0].Type) : c.emitExpr(r.Value);
  // A storage struct reference is returned as the stored struct (a copy of
  // it for a memory result).
  if (const auto* id = r.Value->As<ir::IdentExpr>();
      id != nullptr && results.size() == 1 && c.structRefLocals.count(id->Name)) {
    v = c.copiedFor(r.Value, results[0].Type, "*" + c.localNames[id->Name]);
  }
  out += I + "return " + v + "\n";
}

// A custom error reverts with its name and its arguments' values, written
// as Solidity would show them: NotOwner(g1...), TooSmall(3, 10). Bytes are
// written in hex, the zero address as address(0), a struct as the tuple of
// its members, Bad((1, hi), 7); a value with no text form (an array) is
// written as its type.
void StmtWriter::revert(std::string& out, const ir::RevertStmt& r, const std::string& I) {
  if (r.Args.empty()) {
    out += I + c.rt("Revert") + "(" + support::Quote(r.ErrorName) + ")\n";
    return;
  }
  std::vector<std::string> parts;
  for (const ir::Expr* a : r.Args) {
    ir::TypeRef t = c.resolveExprType(a);
    switch (t.Kind) {
      case ir::TypeKind::Bytes:
      case ir::TypeKind::Address:
        parts.push_back(c.valueText(c.emitExpr(a), t, true));
        break;
      case ir::TypeKind::Struct:
        if (c.structs.count(t.Name) == 0) {
          parts.push_back(support::Quote(ir::TypeText(t)));
          break;
        }
        parts.push_back(c.valueText(c.emitExpr(a), t, true));
        break;
      case ir::TypeKind::String:
      case ir::TypeKind::Bool:
      case ir::TypeKind::Uint:
      case ir::TypeKind::IntConst:
      case ir::TypeKind::Enum:
        parts.push_back(c.emitAsString(a));
        break;
      case ir::TypeKind::Int:
        parts.push_back(c.emitAsString(a));
        break;
      default:
        parts.push_back(support::Quote(ir::TypeText(t)));
    }
  }
  out += I + c.rt("Revert") + "(" + support::Quote(r.ErrorName + "(") + " + " +
         support::Join(parts, " + \", \" + ") + " + \")\")\n";
}

void StmtWriter::write(std::string& out, const ir::Stmt& s, int depth) {
  const std::string I = indent(depth);
  std::visit(
      ir::Overloaded{
          [&](const ir::BreakStmt& k) {
            out += I + (k.Label.empty() ? "break" : "break " + k.Label) + "\n";
          },
          [&](const ir::ContinueStmt&) { out += I + "continue\n"; },
          [&](const ir::RevertStmt& k) { revert(out, k, I); },
          [&](const ir::ExprStmt& k) { exprStmt(out, k.Expr, I); },
          [&](const ir::ReturnStmt& k) { ret(out, k, I); },
          [&](const ir::EmitStmt& k) { event(out, k, I); },
          [&](const ir::HoleStmt& k) {
            resolve::HoleResolution r = c.resolveHole(k.Hole);
            c.spliceHole(out, k.Hole, r, depth);
          },
          [&](const ir::VarDeclStmt& k) { varDecl(out, k, I); },
          [&](const ir::AssignStmt& k) { assign(out, k, I); },
          [&](const ir::BlockStmt& k) { block(out, k.Stmts, depth); },
          [&](const ir::IfStmt& k) {
            std::string cond = c.emitExpr(k.Cond);
            std::string body;
            c.emitStmts(body, k.Then, depth + 1);
            out += I + "if " + cond + " {\n" + body;
            if (!k.Else.empty()) {
              out += I + "} else {\n";
              c.emitStmts(out, k.Else, depth + 1);
            }
            out += I + "}\n";
          },
          [&](const ir::WhileStmt& k) {
            std::string cond = c.emitExpr(k.Cond);
            out += I + "for " + cond + " {\n";
            c.emitStmts(out, k.Body, depth + 1);
            out += I + "}\n";
          },
          [&](const ir::ForStmt& k) {
            auto types = c.localTypes;
            auto names = c.localNames;
            std::string init = c.emitInlineStmt(k.Init);
            std::string cond = k.Cond != nullptr ? c.emitExpr(k.Cond) : "";
            std::string post = c.emitInlineStmt(k.Post);
            std::string head;
            if (!k.Label.empty() && k.Init == nullptr && k.Cond == nullptr && k.Post == nullptr) {
              out += I + k.Label + ":\n" + I + "for {\n";
              c.emitStmts(out, k.Body, depth + 1);
              out += I + "}\n";
            } else if (!k.Label.empty()) {
              c.unsupported("UNSUPPORTED_STATEMENT", "labelled loop with clauses");
            } else if (init.find('\n') != std::string::npos) {
              // An initialiser that takes more than one line goes before the
              // loop, inside a block that keeps its names to the loop.
              out += I + "{\n" + indent(depth + 1) + init + "\n";
              head = indent(depth + 1) + "for ; " + cond + "; " + post + " {\n";
              out += head;
              c.emitStmts(out, k.Body, depth + 2);
              out += indent(depth + 1) + "}\n" + I + "}\n";
            } else {
              out += I + "for " + init + "; " + cond + "; " + post + " {\n";
              c.emitStmts(out, k.Body, depth + 1);
              out += I + "}\n";
            }
            c.localTypes = std::move(types);
            c.localNames = std::move(names);
          },
          [&](const ir::UncheckedStmt& k) {
            bool saved = c.unchecked;
            c.unchecked = true;
            block(out, k.Body, depth);
            c.unchecked = saved;
          },
          [&](const ir::PlaceholderStmt&) {},
      },
      static_cast<const ir::StmtVariant&>(s));
}

}  // namespace

void emitCtx::emitStmts(std::string& out, const ir::StmtList& list, int depth) {
  for (const ir::Stmt* s : list) {
    if (s == nullptr) continue;
    // The statement is written into a buffer of its own: when some part of
    // it cannot be written, the whole statement is replaced by a hole.
    auto outer = std::move(pending);
    pending.reset();
    const ir::SrcLoc* outer_loc = curLoc;
    if (!s->Loc.File.empty()) curLoc = &s->Loc;
    std::string buf;
    StmtWriter{*this}.write(buf, *s, depth);
    curLoc = outer_loc;
    auto mine = std::move(pending);
    pending = std::move(outer);
    if (!mine) {
      out += buf;
      continue;
    }
    spliceHole(out, mine->hole, mine->answer, depth);
    // Names the statement declared stay declared, so that the statements
    // after it still compile.
    if (const auto* d = s->As<ir::VarDeclStmt>()) {
      for (const ir::Param& v : d->Vars) {
        if (v.Name == "_") continue;
        auto known = localNames.find(v.Name);
        std::string go = known != localNames.end() ? known->second : bindLocalName(v.Name, v.Type);
        std::string type = typeSupported(v.Type) ? gnoType(v.Type) : "any";
        out += indent(depth) + "var " + go + " " + type + "\n";
        out += unusedMarker(indent(depth), go);
      }
    }
  }
}

std::string emitCtx::emitInlineStmt(const ir::Stmt* s) {
  if (s == nullptr) return "";
  std::string buf;
  StmtWriter{*this, /*inline_clause=*/true}.write(buf, *s, 0);
  // A loop variable is used by its loop; its marker is not needed.
  std::string kept;
  for (const std::string& line : support::Split(buf, "\n")) {
    if (line.find(kUnusedMark) == std::string::npos) kept += line + "\n";
  }
  return std::string(support::TrimSpace(kept));
}

}  // namespace quarn::codegen
