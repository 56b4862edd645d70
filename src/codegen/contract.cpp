// One contract's Gno source on the ordinary route: header, package clause,
// the imports the body uses, enums, structs and their mapping helpers, state
// variables, the deployer-recording init, every function and a Render page.

#include <string>

#include "codegen/emit.h"
#include "ir/visit.h"
#include "passes/gno_names.h"
#include "support/gofmt.h"
#include "support/gotext.h"

namespace quarn::codegen {
namespace {

/// Whether code uses the package qualifier name (name followed by ".", not
/// as the tail of a longer identifier or selector).
bool usesPackage(const std::string& code, const std::string& name) {
  size_t pos = 0;
  const std::string needle = name + ".";
  while ((pos = code.find(needle, pos)) != std::string::npos) {
    char before = pos == 0 ? ' ' : code[pos - 1];
    bool ident = (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z') ||
                 (before >= '0' && before <= '9') || before == '_' || before == '.';
    if (!ident) return true;
    pos += needle.size();
  }
  return false;
}

/// Whether an initialiser reads the contract's state or calls one of its
/// functions: its value then depends on the order the state is initialised
/// in, which Solidity takes from the declarations.
bool dependsOnState(const ir::Expr* e, const emitCtx& c) {
  bool depends = false;
  ir::Walk(e, ir::Overloaded{
                  [&](const ir::IdentExpr& k) {
                    depends = depends || c.stateVars.count(k.Name) > 0 ||
                              c.funcs.count(k.Name) > 0 || k.Name == "this";
                  },
                  ir::Ignore<ir::LiteralExpr, ir::MemberExpr, ir::IndexExpr, ir::BinaryExpr,
                             ir::UnaryExpr, ir::TernaryExpr, ir::TupleExpr, ir::ArrayLitExpr,
                             ir::CallExpr, ir::HoleExpr>{},
              });
  return depends;
}

}  // namespace

/// The body text with string literals, rune literals and comments blanked,
/// so that a package name inside a message does not count as a use.
std::string codeOnly(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char ch = text[i];
    if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 2;
      out.push_back(' ');
      continue;
    }
    if (ch == '"' || ch == '\'' || ch == '`') {
      char q = ch;
      ++i;
      while (i < text.size() && text[i] != q) {
        if (text[i] == '\\' && q != '`') ++i;
        ++i;
      }
      ++i;
      out += "\"\"";
      continue;
    }
    out.push_back(ch);
    ++i;
  }
  return out;
}

std::string headerSource(const ir::Contract& k) {
  return support::CommentText(k.SourceLabel.empty() ? k.SourcePath : k.SourceLabel);
}

bool detectSolrtUsage(std::string_view text) {
  static const char* kMarkers[] = {
      "U256",       "I256",        "Require(",    "Revert(",    "Assert(",   "SafeAddU",
      "SafeSubU",   "SafeMulU",    "SafeDivU",   "SafeModU",  "SafeAddI",
      "SafeSubI",   "SafeMulI",    "SafeDivI",   "SafeModI",  "SafeNegI",
      "CheckUnsignedBitsU64(",     "CheckSignedBitsI64(",     ".CheckBits(",
      "MulDiv(",    "NewOrderedMap(", "KeyJoin(", "FormatU64(", "FormatI64(",
      "FormatBool(", "FormatHex(",
      // Runtime helpers added for operations the list above does not cover.
      "SafePowU64(", "SafePowI64(", "WrapPowU64(", "OrderedMap"};
  for (const char* m : kMarkers) {
    if (text.find(m) != std::string_view::npos) return true;
  }
  return false;
}

void emitCtx::nameTypedBodies() {
  std::set<std::string> taken = stateGoNames;
  for (const ir::Function* f : contract->Functions) taken.insert(f->GoName);
  for (const ir::EnumDef* e : contract->Enums) taken.insert(e->GoName);
  for (const ir::StructDef* s : contract->Structs) taken.insert(s->GoName);
  for (const ir::Function* f : contract->Functions) {
    if (f->GoName.empty() || f->GoName[0] < 'A' || f->GoName[0] > 'Z') continue;
    bool wide = false;
    for (const ir::Param& p : f->Params) wide = wide || isWideInteger(p.Type);
    for (const ir::Param& r : f->Returns) wide = wide || isWideInteger(r.Type);
    if (!wide) continue;
    const std::string plain = passes::unexportIdent(f->GoName) + "Typed";
    std::string name = plain;
    for (int n = 2; taken.count(name) > 0; ++n) name = plain + "_" + std::to_string(n);
    taken.insert(name);
    typedNames[f] = name;
  }
}

const std::string& emitCtx::bodyName(const ir::Function& f) const {
  auto it = typedNames.find(&f);
  return it != typedNames.end() ? it->second : f.GoName;
}

void emitCtx::setup(const support::Context& c, const Generator& g, const ir::Contract& k) {
  ctx = &c;
  gen = &g;
  contract = &k;
  rtPrefix = g.opts().EmbedRuntime ? std::string(passes::kMergedRuntimePrefix) : "solrt.";
  rtFuncPrefix =
      g.opts().EmbedRuntime ? std::string(passes::kMergedRuntimeValue) + "." : "solrt.";
  for (const ir::StateVar* v : k.StateVars) {
    stateVars[v->Name] = v;
    stateGoNames.insert(v->GoName);
  }
  for (const ir::Function* f : k.Functions) {
    if (!f->Name.empty()) funcs[f->Name] = f;
  }
  nameTypedBodies();
  for (const ir::EventDef* e : k.Events) events[e->Name] = e;
  for (const ir::EnumDef* e : k.Enums) enums[e->Name] = e;
  for (const ir::StructDef* s : k.Structs) structs[s->Name] = s;
  // The structs of the state (plain or in mappings) get map helpers, and so
  // do those of mapping parameters (a library function given the caller's map).
  auto mapped = [&](const ir::TypeRef& type) {
    ir::TypeRef t = innermostMapValue(type);
    if (t.Kind == ir::TypeKind::Struct) {
      if (auto it = structs.find(t.Name); it != structs.end()) mappedStructs[t.Name] = it->second;
    }
  };
  for (const ir::StateVar* v : k.StateVars) mapped(v->Type);
  for (const ir::Function* f : k.Functions) {
    for (const ir::Param& p : f->Params) {
      if (p.Type.Kind == ir::TypeKind::Mapping) mapped(p.Type);
    }
  }
}

Result<ContractSource> Generator::emitContractSource(const support::Context& c,
                                                     const ir::Contract& k, bool format) const {
  emitCtx e;
  e.setup(c, *this, k);
  std::string body;

  for (const ir::EnumDef* en : k.Enums) {
    body += "type " + en->GoName + " uint8\n\nconst (\n";
    for (size_t i = 0; i < en->Members.size(); ++i) {
      body += "\t" + en->GoName + "_" + passes::enumMemberIdent(en->Members[i]);
      body += i == 0 ? " " + en->GoName + " = iota\n" : "\n";
    }
    body += ")\n\n";
    // Solidity reverts when a number that names no member becomes an enum
    // (a conversion, or an argument of an exported function).
    body += "func " + std::string(passes::kEnumOfPrefix) + en->GoName + "(v uint64) " +
            en->GoName + " {\n\tif v >= " + std::to_string(en->Members.size()) +
            " {\n\t\tpanic(\"" + en->GoName + ": " + std::string(passes::kEnumRangeText) +
            "\")\n\t}\n\treturn " + en->GoName + "(v)\n}\n\n";
  }

  for (const ir::StructDef* s : k.Structs) {
    const std::string& G = s->GoName;
    body += "type " + G + " struct {\n";
    for (const ir::Param& f : s->Fields) {
      std::string t = e.typeSupported(f.Type) ? e.gnoType(f.Type) : "any";
      body += "\t" + f.GoName + " " + t + "\n";
    }
    body += "}\n\n";
    if (e.mappedStructs.count(s->Name) == 0) continue;
    body += "func " + std::string(passes::kStructGetOrInitPrefix) + G + "(m *" + e.rt("OrderedMap") + ", key string) *" + G + " {\n" +
            "\tv, ok := m" + e.rtMethod("Get") + "(key)\n\tif !ok || v == nil {\n\t\ts := &" + G +
            "{}\n\t\tm" + e.rtMethod("Set") + "(key, s)\n\t\treturn s\n\t}\n\treturn v.(*" + G +
            ")\n}\n\n";
    body += "func " + std::string(passes::kStructGetPrefix) + G + "(m *" + e.rt("OrderedMap") + ", key string) " + G + " {\n" +
            "\tv, ok := m" + e.rtMethod("Get") + "(key)\n\tif !ok || v == nil {\n\t\treturn " + G +
            "{}\n\t}\n\treturn *v.(*" + G + ")\n}\n\n";
    body += "func " + std::string(passes::kStructSetPrefix) + G + "(m *" + e.rt("OrderedMap") + ", key string, v " + G + ") {\n" + "\tm" + e.rtMethod("Set") + "(key, &v)\n}\n\n";
  }

  // State initialisers are written first. Gno initialises package variables
  // in the order their dependencies give and rejects a cycle; Solidity runs
  // the initialisers of variables in declaration order, and one that calls a
  // function sees the later ones still zero. So when an initialiser reads the
  // state or calls a function, the initialisers of variables (constants keep
  // their place, they are values) move into init, in declaration order.
  //
  // A hole in an initialiser, or in the parameterless constructor (Gno's
  // init), would panic while the package loads, and then nothing of the
  // package could be used or even tested. The package must always load, so
  // then the initialisers move into init too, after a deferred recover that
  // keeps the failure, and every function starts by panicking with it: each
  // call reports why the contract could not be constructed, and none runs on
  // half-built state.
  struct StateInit {
    const ir::StateVar* var = nullptr;
    std::string value;  // the Gno expression; empty for a hole
    std::string stub;   // the hole's statements, at depth 1
  };
  std::vector<StateInit> inits;
  bool load_hole = false;
  bool ordered = false;
  for (const ir::StateVar* v : k.StateVars) {
    if (v->Type.Kind == ir::TypeKind::Mapping || v->InitialValue == nullptr) continue;
    if (!v->Constant && dependsOnState(v->InitialValue, e)) ordered = true;
    e.pending.reset();
    e.curLoc = v->Loc.File.empty() ? nullptr : &v->Loc;
    std::string value = e.emitExprAs(v->InitialValue, v->Type);
    e.curLoc = nullptr;
    if (e.pending) {
      StateInit si{v, "", ""};
      e.spliceHole(si.stub, e.pending->hole, e.pending->answer, 1);
      e.pending.reset();
      inits.push_back(std::move(si));
      load_hole = true;
    } else {
      inits.push_back({v, std::move(value), ""});
    }
  }
  const ir::Function* ctor = nullptr;
  for (const ir::Function* f : k.Functions) {
    if (f->IsInit && f->Params.empty()) ctor = f;
  }
  std::string ctor_text;
  if (ctor != nullptr) {
    const int before = e.splicedHoles;
    e.emitFunction(ctor_text, *ctor);
    if (e.splicedHoles != before) load_hole = true;
  }
  const std::string failure(passes::kConstructionFailureVar);
  // Whether an initialiser is written in init rather than in the var block.
  auto moved = [&](const StateInit& si) {
    return si.value.empty() || ((load_hole || ordered) && !si.var->Constant);
  };
  std::string load_init;  // the initialisation moved into init
  if (load_hole) {
    load_init = "\tdefer func() {\n\t\tif r := recover(); r != nil {\n\t\t\t" + failure +
                " = r\n\t\t}\n\t}()\n";
    e.loadGuard = "\tif " + failure + " != nil {\n\t\tpanic(" + failure + ")\n\t}\n";
  }
  for (const StateInit& si : inits) {
    if (!moved(si)) continue;
    load_init += si.value.empty() ? si.stub : "\t" + si.var->GoName + " = " + si.value + "\n";
  }

  const bool var_block = !k.StateVars.empty() || k.HasInitArgs || k.UsesReentrancyGuard;
  bool transient = false;
  for (const ir::StateVar* v : k.StateVars) transient = transient || v->Transient;
  if (var_block) {
    body += "var (\n";
    if (transient) body += "\t" + std::string(passes::kTransientDepthVar) + " int\n";
    if (k.HasInitArgs) {
      body += "\t" + std::string(passes::kDeployerVar) + " address\n\t" +
              std::string(passes::kInitializedVar) + " bool\n";
    }
    if (k.UsesReentrancyGuard) body += "\t" + std::string(passes::kReentrancyLockVar) + " bool\n";
    if (load_hole) body += "\t" + failure + " any\n";
    for (const ir::StateVar* v : k.StateVars) {
      if (v->Type.Kind == ir::TypeKind::Mapping) {
        body += "\t" + v->GoName + " = " + e.rt("NewOrderedMap") + "()\n";
        continue;
      }
      std::string t = e.typeSupported(v->Type) ? e.gnoType(v->Type) : "any";
      body += "\t" + v->GoName + " " + t;
      for (const StateInit& si : inits) {
        if (si.var == v && !moved(si)) body += " = " + si.value;
      }
      body += "\n";
    }
    body += ")\n\n";
  } else if (load_hole) {
    body += "var " + failure + " any\n\n";
  }

  if (k.HasInitArgs) {
    body += "func init(cur realm) {\n" + load_init + "\t" + std::string(passes::kDeployerVar) +
            " = cur.Previous().Address()\n}\n\n";
  } else if (!load_init.empty() && ctor == nullptr) {
    body += "func init() {\n" + load_init + "}\n\n";
  }

  for (const ir::Function* f : k.Functions) {
    if (f == ctor) {
      // The constructor's first line is its signature; the moved
      // initialisation runs before its body, as Solidity runs state
      // initialisers before the constructor.
      size_t eol = ctor_text.find('\n');
      body += ctor_text.substr(0, eol + 1) + load_init + ctor_text.substr(eol + 1);
    } else {
      e.emitFunction(body, *f);
    }
    body += "\n";
  }
  e.fn = nullptr;

  // Typed readers of mapping values that have no typed getter.
  for (const auto& [type, name] : e.genericReaders) {
    body += "func " + name + "(m *" + e.rt("OrderedMap") + ", key string) " + type + " {\n" +
            "\tv, ok := m" + e.rtMethod("Get") + "(key)\n\tif !ok || v == nil {\n\t\tvar zero " + type +
            "\n\t\treturn zero\n\t}\n\treturn v.(" + type + ")\n}\n\n";
  }

  for (const auto& [type, helper] : e.copyHelpers) body += helper.text;

  std::vector<std::string> token_imports;
  e.emitTokenDispatchers(body, &token_imports);

  if (opts_.GenerateRender && opts_.Idiomatic) {
    e.emitIdiomaticRender(body);
  } else if (opts_.GenerateRender) {
    e.emitPublicStateRender(body);
  }

  // Imports, from what the body uses.
  std::string code = codeOnly(body);
  std::vector<std::string> imports;
  if (usesPackage(code, "chain")) imports.push_back("\"chain\"");
  if (usesPackage(code, "banker")) imports.push_back("\"chain/banker\"");
  if (usesPackage(code, "runtime")) imports.push_back("\"chain/runtime\"");
  if (usesPackage(code, "unsafe")) imports.push_back("\"chain/runtime/unsafe\"");
  if (usesPackage(code, "time")) imports.push_back("\"time\"");
  if (usesPackage(code, "keccak256")) imports.push_back("\"crypto/keccak256\"");
  if (usesPackage(code, "sha256")) imports.push_back("\"crypto/sha256\"");
  const bool uses_solrt = detectSolrtUsage(body);
  // The imported runtime is written with its qualifier everywhere, so the
  // body shows exactly whether it is used (an unused import does not compile).
  if (!opts_.EmbedRuntime && usesPackage(code, "solrt")) {
    imports.push_back("solrt " + support::Quote(opts_.RuntimeImport));
  }
  for (std::string& i : token_imports) imports.push_back(std::move(i));

  std::string file =
      std::string(kGeneratedMark) + " (Solidity -> Gno). Source: " + headerSource(k) + "\n";
  file += "package " + k.GoPkgName + "\n\n";
  if (!imports.empty()) {
    file += "import (\n";
    for (const std::string& i : imports) file += "\t" + i + "\n";
    file += ")\n\n";
  }
  file += body;

  ContractSource out;
  out.UsesSolrt = uses_solrt;
  out.Runtime = e.runtimeUses;
  if (!format) {
    out.Content = std::move(file);
    return out;
  }
  auto formatted = support::FormatGoSource(file);
  out.Content = formatted.ok() ? std::move(formatted).value() : std::move(file);
  return out;
}

}  // namespace quarn::codegen
