#include "passes/naming.h"

#include <set>
#include <string>
#include <vector>

#include "passes/gno_names.h"

namespace quarn::passes {
namespace {

// Whether the generator writes a package for c: interfaces and abstract
// contracts cannot be deployed and get none.
bool getsPackage(const ir::Contract& c) {
  return c.Kind != ir::ContractKind::Interface && !c.Abstract;
}

// Package names, distinct across the module: the module path ends in the
// package name and, with several packages, so does each package's folder, so
// two contracts of one name (C and Cpkg both give cpkg) would overwrite each
// other. The contracts that get a package are counted first, in module order,
// so that an interface or abstract contract never moves one of them aside.
void namePackages(ir::Module& module) {
  PackageNames pkgs;
  for (bool packaged : {true, false}) {
    for (ir::Contract* c : module.Contracts) {
      if (!c->Support && getsPackage(*c) == packaged) {
        c->GoPkgName = pkgs.Take(sanitizePkgName(c->Name));
      }
    }
  }
}

void nameContract(ir::Module& module, ir::Contract& c) {
  PackageNames names;

  // What the generator declares in every package (the Render page, the
  // imported package names) or in some (the deploy guard, the reentrancy
  // lock, the struct helpers), so that no declaration of the contract's own
  // takes those names.
  for (std::string_view n : kGeneratorPackageNames) names.Take(std::string(n));
  for (std::string_view n : kRuntimeNames) {
    names.Take(std::string(n));
    if (!n.empty() && n[0] >= 'A' && n[0] <= 'Z') {
      names.Take(std::string(kMergedRuntimePrefix) + std::string(n));
    }
  }
  std::set<std::string> state_names;
  auto reserve_var = [&](std::string_view n) {
    names.Take(std::string(n));
    state_names.insert(std::string(n));
  };
  if (c.HasInitArgs) {
    reserve_var(kDeployerVar);
    reserve_var(kInitializedVar);
  }
  if (c.UsesReentrancyGuard) reserve_var(kReentrancyLockVar);
  for (const ir::StateVar* v : c.StateVars) {
    if (v->Transient) {
      reserve_var(kTransientDepthVar);
      break;
    }
  }
  // Whether the generator declares it is known only once it writes the
  // construction, so the name is always kept free.
  reserve_var(kConstructionFailureVar);

  // The names a user calls (exported functions and the getters of public
  // variables) keep their plain Go names: a type that shares one (a
  // function `note()` beside a struct `Note`) moves aside instead, since
  // nobody calls a type by name.
  std::set<std::string> callable;
  for (const ir::Function* f : c.Functions) {
    if (!f->IsInit && f->Kind == ir::FunctionKind::Function &&
        (f->Visibility == ir::Visibility::Public || f->Visibility == ir::Visibility::External)) {
      callable.insert(exportIdent(f->Name));
    }
  }
  for (const ir::StateVar* v : c.StateVars) {
    if (v->Visibility == ir::Visibility::Public) callable.insert(exportIdent(v->Name));
  }
  auto take_type = [&](std::string plain) {
    while (callable.count(plain) > 0) plain += kTypeSuffix;
    return names.Take(plain);
  };

  // Types. A declaration shared with other contracts is named in place when
  // its plain name holds here; a suffixed name is contract-specific, so it
  // goes onto this contract's own copy.
  for (ir::EnumDef*& e : c.Enums) {
    std::string plain = exportIdent(e->Name);
    std::string go = take_type(plain);
    if (go != plain) e = module.New<ir::EnumDef>(*e);
    e->GoName = go;
  }
  for (ir::StructDef*& s : c.Structs) {
    std::string plain = exportIdent(s->Name);
    std::string go = take_type(plain);
    if (go != plain) s = module.New<ir::StructDef>(*s);
    s->GoName = go;
    for (ir::Param& f : s->Fields) f.GoName = exportIdent(f.Name);
    names.Take(std::string(kStructGetOrInitPrefix) + go);
    names.Take(std::string(kStructGetPrefix) + go);
    names.Take(std::string(kStructSetPrefix) + go);
  }

  for (ir::StateVar*& v : c.StateVars) {
    std::string plain = packageLevelUnexported(v->Name);
    std::string go = names.Take(plain);
    if (go != plain) v = module.New<ir::StateVar>(*v);
    v->GoName = go;
    state_names.insert(go);
    if (v->Visibility == ir::Visibility::Public) v->GetterGoName = exportIdent(v->Name);
  }

  std::set<std::string> function_names;  // Solidity names of the functions
  for (ir::Function* f : c.Functions) {
    // Two Solidity names can give one Gno name (`$` and `dollar`, `x_` and
    // `x`): the later parameter or result moves aside.
    std::set<std::string> taken;
    auto take = [&taken](std::string go) {
      while (go != "_" && taken.count(go) > 0) go += kParamSuffix;
      taken.insert(go);
      return go;
    };
    // A parameter or named result must not hide a state variable or an
    // imported package.
    auto own = [&state_names](std::string go) {
      if (state_names.count(go) > 0 || isGeneratorPackageName(go)) go += kParamSuffix;
      return go;
    };
    for (size_t k = 0; k < f->Params.size(); ++k) {
      ir::Param& p = f->Params[k];
      std::string n = p.Name.empty() ? "arg" + std::to_string(k) : p.Name;
      p.GoName = take(own(sanitizeLocalIdent(n)));
    }
    for (ir::Param& r : f->Returns) {
      if (!r.Name.empty()) r.GoName = take(own(sanitizeLocalIdent(r.Name)));
    }
    std::string plain;
    if (f->IsInit) {
      plain = c.HasInitArgs ? "Init" : "init";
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
    function_names.insert(f->Name);
  }

  // Getters. A function of the variable's own Solidity name is taken to be
  // its getter already; any other holder of the getter's Go name (another
  // getter: `map` and `Map`; the constructor's Init: a variable `init`)
  // pushes the getter to a suffixed name, so every public variable keeps one.
  for (ir::StateVar*& v : c.StateVars) {
    if (v->Visibility != ir::Visibility::Public) continue;
    if (function_names.count(v->Name) > 0) continue;
    std::string go = names.Take(v->GetterGoName);
    if (go != v->GetterGoName) {
      v = module.New<ir::StateVar>(*v);
      v->GetterGoName = go;
    }
    ir::Function* g = synthesizeGetter(module, c, *v);
    c.Functions.push_back(g);
  }
}

}  // namespace

ir::Function* synthesizeGetter(ir::Module& module, const ir::Contract& c,
                               const ir::StateVar& var) {
  ir::Function* g = module.New<ir::Function>();
  g->Name = var.Name;
  g->GoName = var.GetterGoName;
  g->Kind = ir::FunctionKind::Function;
  g->IsGetter = true;
  g->ViewOrPure = true;
  g->Visibility = ir::Visibility::Public;

  const ir::Expr* e = module.New(ir::IdentExpr{.Type = var.Type, .Name = var.Name});
  ir::TypeRef t = var.Type;
  // Mapping keys and array indexes (a uint256 each) become parameters, as in
  // the getter Solidity gives a public variable.
  for (int i = 0; (t.Kind == ir::TypeKind::Mapping && t.KeyType && t.ValueType) ||
                  (t.Kind == ir::TypeKind::Array && t.ElemType);
       ++i) {
    std::string k = "k" + std::to_string(i);
    const bool array = t.Kind == ir::TypeKind::Array;
    ir::TypeRef key = array ? ir::MakeType(ir::TypeKind::Uint, 256) : *t.KeyType;
    ir::TypeRef value = array ? *t.ElemType : *t.ValueType;
    g->Params.push_back(ir::Param{.Name = k, .GoName = k, .Type = key});
    const ir::Expr* index = module.New(ir::IdentExpr{.Type = key, .Name = k});
    e = module.New(ir::IndexExpr{.Type = value, .Base = e, .Index = index});
    t = value;
  }
  // A struct is returned as its members, leaving out arrays and mappings
  // (a string or bytes member stays), as Solidity's getter does; one member
  // left is returned alone.
  const ir::StructDef* sd = nullptr;
  if (t.Kind == ir::TypeKind::Struct) {
    for (const ir::StructDef* s : c.Structs) {
      if (s->Name == t.Name) sd = s;
    }
  }
  if (sd == nullptr) {
    g->Returns.push_back(ir::Param{.Name = "", .GoName = "", .Type = t});
    g->Body.push_back(module.New(ir::ReturnStmt{.Value = e}));
    return g;
  }
  ir::ExprList members;
  for (const ir::Param& f : sd->Fields) {
    if (f.Type.Kind == ir::TypeKind::Mapping || f.Type.Kind == ir::TypeKind::Array) continue;
    g->Returns.push_back(ir::Param{.Name = "", .GoName = "", .Type = f.Type});
    members.push_back(module.New(ir::MemberExpr{.Type = f.Type, .Object = e, .Member = f.Name}));
  }
  const ir::Expr* value = members.size() == 1
                              ? members[0]
                              : module.New(ir::TupleExpr{.Components = std::move(members)});
  g->Body.push_back(module.New(ir::ReturnStmt{.Value = value}));
  return g;
}

Status NamingPass::Run(ir::Module& module) const {
  namePackages(module);
  for (ir::Contract* c : module.Contracts) {
    if (!c->Support) nameContract(module, *c);
  }
  return Ok();
}

}  // namespace quarn::passes
