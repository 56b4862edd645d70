#include "passes/naming.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/gotext.h"

namespace quarn::passes {
namespace {

// The words a generated name may not equal: Go keywords, Gno's own words,
// the predeclared functions and the predeclared types and values.
const std::set<std::string, std::less<>>& reservedWords() {
  static const std::set<std::string, std::less<>> kWords = {
      "break", "case", "chan", "const", "continue", "default", "defer", "else", "fallthrough",
      "for", "func", "go", "goto", "if", "import", "interface", "map", "package", "range",
      "return", "select", "struct", "switch", "type", "var",
      "realm", "cur", "revive", "cross", "address",
      "append", "cap", "close", "complex", "copy", "delete", "imag", "len", "make", "new",
      "panic", "print", "println", "real", "recover",
      "any", "bool", "byte", "error", "rune", "string", "true", "false", "nil", "iota", "int",
      "int8", "int16", "int32", "int64", "uint", "uint8", "uint16", "uint32", "uint64",
      "uintptr", "float32", "float64"};
  return kWords;
}

// Unicode simple case mapping of one code point. glibc's C.UTF-8 locale
// carries the Unicode tables; without it only ASCII letters change.
locale_t utf8Locale() {
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

char32_t toUpper(char32_t r) {
  if (r < 0x80) return (r >= 'a' && r <= 'z') ? r - 'a' + 'A' : r;
  locale_t loc = utf8Locale();
  if (loc == static_cast<locale_t>(0)) return r;
  return static_cast<char32_t>(towupper_l(static_cast<wint_t>(r), loc));
}

char32_t toLower(char32_t r) {
  if (r < 0x80) return (r >= 'A' && r <= 'Z') ? r - 'A' + 'a' : r;
  locale_t loc = utf8Locale();
  if (loc == static_cast<locale_t>(0)) return r;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(r), loc));
}

// Replaces the first code point of part by its upper or lower case form.
std::string recaseFirst(std::string_view part, bool upper) {
  auto [r, n] = support::DecodeRune(part, 0);
  std::string out;
  support::AppendRune(out, upper ? toUpper(r) : toLower(r));
  out.append(part.substr(static_cast<size_t>(n)));
  return out;
}

// The non-empty parts of name after its leading underscores, split at "_".
std::vector<std::string> identParts(std::string_view name) {
  std::vector<std::string> parts;
  for (const std::string& p : support::Split(name, "_")) {
    if (!p.empty()) parts.push_back(p);
  }
  return parts;
}

std::string withReservedSuffix(std::string s) {
  if (reservedWords().count(s) > 0) s += "Val";
  return s;
}

// Package-level Gno names of one contract. Every name is counted under its
// plain form; the second holder of a plain form gets "_2", the third "_3".
// Plain forms never contain "_", so a suffixed name cannot meet a plain one.
class PackageNames {
 public:
  // Claims plain and returns the name to use.
  std::string Take(const std::string& plain) {
    int n = ++count_[plain];
    return n > 1 ? plain + "_" + std::to_string(n) : plain;
  }
  int Count(const std::string& plain) const {
    auto it = count_.find(plain);
    return it == count_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, int> count_;
};

// unexportIdent for a package-level declaration: "init" names Gno's package
// initialiser, which only the parameterless constructor may become.
std::string packageLevelUnexported(std::string_view name) {
  std::string s = unexportIdent(name);
  if (s == "init") s += "Val";
  return s;
}

void nameContract(ir::Module& module, ir::Contract& c) {
  c.GoPkgName = sanitizePkgName(c.Name);
  PackageNames names;

  // What the generator declares in every package (the Render page, the
  // imported package names) or in some (the deploy guard, the reentrancy
  // lock, the struct helpers), so that no declaration of the contract's own
  // takes those names.
  for (const char* n : {"Render", "chain", "banker", "runtime", "unsafe", "solrt", "strconv"}) {
    names.Take(n);
  }
  std::set<std::string> state_names;
  auto reserve_var = [&](const std::string& n) {
    names.Take(n);
    state_names.insert(n);
  };
  if (c.HasInitArgs) {
    reserve_var("deployer");
    reserve_var("initialized");
  }
  if (c.UsesReentrancyGuard) reserve_var("reentrancyLocked");

  // Types. A declaration shared with other contracts is named in place when
  // its plain name holds here; a suffixed name is contract-specific, so it
  // goes onto this contract's own copy.
  for (ir::EnumDef*& e : c.Enums) {
    std::string plain = exportIdent(e->Name);
    std::string go = names.Take(plain);
    if (go != plain) e = module.New<ir::EnumDef>(*e);
    e->GoName = go;
  }
  for (ir::StructDef*& s : c.Structs) {
    std::string plain = exportIdent(s->Name);
    std::string go = names.Take(plain);
    if (go != plain) s = module.New<ir::StructDef>(*s);
    s->GoName = go;
    for (ir::Param& f : s->Fields) f.GoName = exportIdent(f.Name);
    names.Take("getOrInit" + go);
    names.Take("get" + go);
  }

  for (ir::StateVar*& v : c.StateVars) {
    std::string plain = packageLevelUnexported(v->Name);
    std::string go = names.Take(plain);
    if (go != plain) v = module.New<ir::StateVar>(*v);
    v->GoName = go;
    state_names.insert(go);
    if (v->Visibility == ir::Visibility::Public) v->GetterGoName = exportIdent(v->Name);
  }

  std::set<std::string> function_names;  // plain names that a function took
  for (ir::Function* f : c.Functions) {
    for (size_t k = 0; k < f->Params.size(); ++k) {
      ir::Param& p = f->Params[k];
      std::string n = p.Name.empty() ? "arg" + std::to_string(k) : p.Name;
      std::string go = sanitizeLocalIdent(n);
      if (state_names.count(go) > 0) go += "Param";
      p.GoName = go;
    }
    for (ir::Param& r : f->Returns) {
      if (!r.Name.empty()) r.GoName = sanitizeLocalIdent(r.Name);
    }
    std::string plain;
    if (f->IsInit) {
      plain = f->Params.empty() ? "init" : "Init";
    } else if (f->Kind == ir::FunctionKind::Fallback) {
      plain = "Fallback";
    } else if (f->Kind == ir::FunctionKind::Receive) {
      plain = "Receive";
    } else if (f->Visibility == ir::Visibility::Public ||
               f->Visibility == ir::Visibility::External) {
      plain = exportIdent(f->Name);
    } else {
      plain = packageLevelUnexported(f->Name);
    }
    if (plain == "init") {
      f->GoName = plain;
      continue;
    }
    f->GoName = names.Take(plain);
    function_names.insert(plain);
  }

  // Getters. A function of the getter's name is taken to be the variable's
  // getter already; any other holder of the name pushes the getter to a
  // suffixed name.
  std::vector<ir::StateVar*> vars = c.StateVars;
  for (ir::StateVar* v : vars) {
    if (v->Visibility != ir::Visibility::Public) continue;
    if (function_names.count(v->GetterGoName) > 0) continue;
    function_names.insert(v->GetterGoName);
    ir::Function* g = synthesizeGetter(module, *v);
    g->GoName = names.Take(v->GetterGoName);
    c.Functions.push_back(g);
  }
}

}  // namespace

std::string exportIdent(std::string_view name) {
  std::vector<std::string> parts = identParts(name);
  if (parts.empty()) return "Exported";
  std::string out;
  for (const std::string& p : parts) out += recaseFirst(p, true);
  return withReservedSuffix(out);
}

std::string unexportIdent(std::string_view name) {
  std::vector<std::string> parts = identParts(name);
  if (parts.empty()) return "val";
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += recaseFirst(parts[i], i > 0);
  return withReservedSuffix(out);
}

std::string sanitizeLocalIdent(std::string_view name) {
  if (name == "_") return "_";
  return unexportIdent(name);
}

std::string sanitizePkgName(std::string_view name) {
  std::string out;
  for (char ch : name) {
    char l = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9')) out.push_back(l);
  }
  if (out.empty()) return "contract";
  if (out[0] >= '0' && out[0] <= '9') out.insert(0, "c");
  return out;
}

ir::Function* synthesizeGetter(ir::Module& module, const ir::StateVar& var) {
  ir::Function* g = module.New<ir::Function>();
  g->Name = var.Name;
  g->GoName = var.GetterGoName;
  g->Kind = ir::FunctionKind::Function;
  g->IsGetter = true;
  g->ViewOrPure = true;
  g->Visibility = ir::Visibility::Public;

  const ir::Expr* e = module.New(ir::IdentExpr{.Type = var.Type, .Name = var.Name});
  ir::TypeRef t = var.Type;
  for (int i = 0; t.Kind == ir::TypeKind::Mapping && t.KeyType && t.ValueType; ++i) {
    std::string k = "k" + std::to_string(i);
    ir::TypeRef key = *t.KeyType;
    ir::TypeRef value = *t.ValueType;
    g->Params.push_back(ir::Param{.Name = k, .GoName = k, .Type = key});
    const ir::Expr* index = module.New(ir::IdentExpr{.Type = key, .Name = k});
    e = module.New(ir::IndexExpr{.Type = value, .Base = e, .Index = index});
    t = value;
  }
  g->Returns.push_back(ir::Param{.Name = "", .GoName = "", .Type = t});
  g->Body.push_back(module.New(ir::ReturnStmt{.Value = e}));
  return g;
}

Status NamingPass::Run(ir::Module& module) const {
  for (ir::Contract* c : module.Contracts) nameContract(module, *c);
  return Ok();
}

}  // namespace quarn::passes
