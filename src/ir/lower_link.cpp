#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "ir/lower.h"
#include "ir/types.h"
#include "support/gotext.h"

namespace quarn::ir {
namespace {

using frontend::Node;
using frontend::NodeKind;

/// The node refers to a declaration (the compiler wrote referencedDeclaration).
bool hasRef(const Node* n) {
  return n != nullptr && n->Find(frontend::FieldKey::ReferencedDeclaration) != nullptr;
}

bool isLibraryNode(const Node* contract) {
  return contract != nullptr && contract->ContractKind() == "library";
}

/// A function's name and parameter types. Data locations are left out: an
/// override may take calldata where the function it overrides took memory.
std::string signatureOf(const Node* fn) {
  std::string sig(fn->Name());
  sig += "(";
  bool first = true;
  for (const Node* p : frontend::ParamNodes(fn->Parameters())) {
    if (!first) sig += ",";
    first = false;
    if (p == nullptr || p->TypeDescriptions() == nullptr) continue;
    std::string kept;
    for (const std::string& word : support::Split(p->TypeDescriptions()->TypeString, " ")) {
      if (!word.empty() && word != "memory" && word != "calldata" && word != "storage" &&
          word != "pointer" && word != "ref") {
        if (!kept.empty()) kept += " ";
        kept += word;
      }
    }
    sig += kept;
  }
  return sig + ")";
}

bool hasInlineAssembly(const Node* body) {
  bool found = false;
  frontend::Walk(body, [&](const Node* n) {
    if (n->Type() == NodeKind::InlineAssembly) found = true;
    return !found;
  });
  return found;
}

/// Library functions the generator writes as runtime calls. A call of one of
/// them stays a call "<As>.<Function>(...)" instead of becoming a copy.
/// WhenAssembly: only when the function's body is inline assembly, so that a
/// plain-Solidity function of the same name keeps its own behaviour.
struct RuntimeMapped {
  std::string_view Library;
  std::string_view Function;
  size_t Params;
  bool WhenAssembly;
  std::string_view As;
};
constexpr RuntimeMapped kRuntimeMapped[] = {
    {"PRBMath", "mulDiv", 3, false, "PRBMath"},
    {"SafeERC20", "safeTransfer", 3, false, "SafeERC20"},
    {"SafeERC20", "safeTransferFrom", 4, false, "SafeERC20"},
    // OpenZeppelin's full-precision multiply-divide computes the same value
    // and reverts in the same cases as the runtime's MulDiv.
    {"Math", "mulDiv", 3, true, "PRBMath"},
};

const RuntimeMapped* runtimeMapping(const Node* owner, const Node* fn) {
  if (!isLibraryNode(owner)) return nullptr;
  const size_t params = frontend::ParamNodes(fn->Parameters()).size();
  for (const RuntimeMapped& m : kRuntimeMapped) {
    if (owner->Name() != m.Library || fn->Name() != m.Function || params != m.Params) continue;
    if (m.WhenAssembly && !hasInlineAssembly(fn->Body())) continue;
    return &m;
  }
  return nullptr;
}

// ---- Library functions written in inline assembly -------------------------

/// The decimal text of a uint256, in statements the generator writes without
/// assembly: the digits are taken from the right and put in front, one
/// string.concat each.
///   if (value == 0) return "0";
///   string text = "";
///   while (value != 0) {
///     uint256 digit = value % 10; value /= 10;
///     if (digit == 0) text = string.concat("0", text); else if ... else "9"
///   }
///   return text;
StmtList decimalStringBody(Module& mod, const std::string& value) {
  const TypeRef u256 = MakeType(TypeKind::Uint, 256);
  const TypeRef str = MakeType(TypeKind::String);
  const TypeRef boolean = MakeType(TypeKind::Bool);
  auto ident = [&](const std::string& name, const TypeRef& t) {
    return mod.New(IdentExpr{.Type = t, .Name = name});
  };
  auto number = [&](int v) {
    return mod.New(LiteralExpr{
        .Type = MakeType(TypeKind::IntConst), .Kind = "number", .Value = std::to_string(v)});
  };
  auto text = [&](const std::string& v) {
    return mod.New(LiteralExpr{.Type = str, .Kind = "string", .Value = v});
  };
  auto binary = [&](const std::string& op, const Expr* l, const Expr* r, const TypeRef& t) {
    return mod.New(BinaryExpr{.Type = t, .Op = op, .Left = l, .Right = r});
  };
  const std::string acc = value == "text" ? "digits" : "text";
  const std::string digit = value == "digit" ? "d" : "digit";

  // From "9" inwards: if (digit == k) text = string.concat("k", text); else ...
  StmtList chain;
  for (int k = 9; k >= 0; --k) {
    const Expr* concat =
        mod.New(CallExpr{.Type = str,
                         .Callee = mod.New(MemberExpr{.Type = NamedType(TypeKind::Unknown, ""),
                                                      .Object = ident("string", str),
                                                      .Member = "concat"}),
                         .Args = {text(std::to_string(k)), ident(acc, str)},
                         .IsTypeCast = false,
                         .IsStructCtor = false,
                         .CastTarget = {}});
    const Stmt* set = mod.New(AssignStmt{.Op = "=", .LHS = ident(acc, str), .RHS = concat});
    if (k == 9) {
      chain = {set};
      continue;
    }
    chain = {mod.New(IfStmt{.Cond = binary("==", ident(digit, u256), number(k), boolean),
                            .Then = {set},
                            .Else = chain})};
  }
  StmtList loop = {
      mod.New(VarDeclStmt{.Vars = {Param{.Name = digit, .GoName = {}, .Type = u256}},
                          .IsStorage = false,
                          .Init = binary("%", ident(value, u256), number(10), u256)}),
      mod.New(AssignStmt{.Op = "/=", .LHS = ident(value, u256), .RHS = number(10)}),
  };
  loop.insert(loop.end(), chain.begin(), chain.end());
  return {
      mod.New(IfStmt{.Cond = binary("==", ident(value, u256), number(0), boolean),
                     .Then = {mod.New(ReturnStmt{.Value = text("0")})},
                     .Else = {}}),
      mod.New(VarDeclStmt{.Vars = {Param{.Name = acc, .GoName = {}, .Type = str}},
                          .IsStorage = false,
                          .Init = text("")}),
      mod.New(WhileStmt{.Cond = binary("!=", ident(value, u256), number(0), boolean),
                        .Body = std::move(loop)}),
      mod.New(ReturnStmt{.Value = ident(acc, str)}),
  };
}

/// Library functions whose bodies are inline assembly and that quarn writes
/// with a body of its own making, which computes the same result.
struct Rewritten {
  std::string_view Library;
  std::string_view Function;
  std::string_view Signature;
  StmtList (*Body)(Module& mod, const std::string& param);
};
constexpr Rewritten kRewritten[] = {
    {"Strings", "toString", "toString(uint256)", decimalStringBody},
};

const Rewritten* rewrittenBody(const Node* owner, const Node* fn) {
  if (!isLibraryNode(owner)) return nullptr;
  for (const Rewritten& r : kRewritten) {
    if (owner->Name() == r.Library && fn->Name() == r.Function && signatureOf(fn) == r.Signature &&
        hasInlineAssembly(fn->Body())) {
      return &r;
    }
  }
  return nullptr;
}

template <class T>
void appendMissing(std::vector<T*>& to, const std::vector<T*>& from) {
  for (T* x : from) {
    bool present = false;
    for (const T* y : to) present = present || y->Name == x->Name;
    if (!present) to.push_back(x);
  }
}

}  // namespace

void Linker::Needs::Add(int64_t id) {
  if (seen.insert(id).second) order.push_back(id);
}

void Linker::Needs::AddType(int64_t id) {
  if (types_seen.insert(id).second) types.push_back(id);
}

Linker::Linker(const frontend::CompileResult& result, Module& mod) : result_(result), mod_(mod) {
  for (const auto& [name, src] : result.Sources) {
    if (src == nullptr || src->AST == nullptr) continue;
    units_.insert(src->AST->ID());
    for (const Node* n : src->AST->Nodes()) {
      if (n == nullptr) continue;
      decls_[n->ID()] = Decl{.node = n, .owner = nullptr, .src = src.get()};
      if (n->Type() != NodeKind::ContractDefinition) continue;
      taken_.insert(std::string(n->Name()));
      for (const Node* m : n->Nodes()) {
        if (m == nullptr) continue;
        decls_[m->ID()] = Decl{.node = m, .owner = n, .src = src.get()};
        if (!m->Name().empty()) taken_.insert(std::string(m->Name()));
      }
    }
  }
  for (const std::string& path : result.TargetFiles) {
    auto it = result.Sources.find(path);
    if (it == result.Sources.end() || it->second == nullptr) continue;
    const frontend::SourceOutput& src = *it->second;
    if (src.AST == nullptr || src.IsShim) continue;
    for (const Node* n : src.AST->Nodes()) {
      if (n != nullptr && n->Type() == NodeKind::ContractDefinition) targets_.push_back(n->ID());
    }
  }
  findSupport();
  nameContracts();
  nameOverloads();
  nameTypes();
}

void Linker::nameTypes() {
  // The struct and enum declarations of each source, and what each source
  // imports: code can name only types declared in its file's import closure.
  std::map<std::string, std::vector<int64_t>> by_file;
  for (const auto& [id, d] : decls_) {
    const NodeKind k = d.node->Type();
    if (k == NodeKind::StructDefinition || k == NodeKind::EnumDefinition) {
      by_file[d.src->Path].push_back(id);
    }
    if (k == NodeKind::UserDefinedValueTypeDefinition && d.node->UnderlyingType() != nullptr) {
      const Node* u = d.node->UnderlyingType();
      value_types_[id] = lowerTypeName(u, u->TypeDescriptions());
    }
  }
  std::map<std::string, std::vector<std::string>> imports;
  for (const auto& [name, src] : result_.Sources) {
    if (src == nullptr || src->AST == nullptr) continue;
    for (const Node* n : src->AST->Nodes()) {
      if (n != nullptr && n->Type() == NodeKind::ImportDirective) {
        imports[src->Path].emplace_back(n->AbsolutePath());
      }
    }
  }
  // A name is ambiguous when two declarations of it lie in one target file's
  // closure (two libraries both declaring Config); unrelated files that
  // happen to share a name keep it.
  std::set<int64_t> ambiguous;
  for (const std::string& target : result_.TargetFiles) {
    std::set<std::string> closure;
    std::vector<std::string> todo = {target};
    while (!todo.empty()) {
      std::string f = todo.back();
      todo.pop_back();
      if (!closure.insert(f).second) continue;
      for (const std::string& i : imports[f]) todo.push_back(i);
    }
    std::map<std::string, std::vector<int64_t>> by_name;
    for (const std::string& f : closure) {
      for (int64_t id : by_file[f]) by_name[std::string(findId(id)->node->Name())].push_back(id);
    }
    for (const auto& [name, ids] : by_name) {
      if (ids.size() > 1) ambiguous.insert(ids.begin(), ids.end());
    }
  }
  std::set<std::string> names;
  for (const auto& [file, ids] : by_file) {
    for (int64_t id : ids) names.insert(std::string(findId(id)->node->Name()));
  }
  // An ambiguous name is qualified with the declaring contract's name (and
  // numbered when even that is taken, as for two file-level structs of one
  // name in different files).
  for (const auto& [id, d] : decls_) {
    const NodeKind k = d.node->Type();
    if (k != NodeKind::StructDefinition && k != NodeKind::EnumDefinition) continue;
    const std::string base(d.node->Name());
    if (ambiguous.count(id) == 0) {
      type_names_[id] = base;
      continue;
    }
    const std::string qualified =
        d.owner != nullptr ? std::string(d.owner->Name()) + "_" + base : base;
    std::string name = qualified;
    for (int n = 2; names.count(name) > 0; ++n) name = qualified + "_" + std::to_string(n);
    names.insert(name);
    type_names_[id] = name;
  }
}

std::string Linker::StructOrEnumName(int64_t id) const {
  auto it = type_names_.find(id);
  return it != type_names_.end() ? it->second : std::string();
}

const TypeRef* Linker::ValueTypeUnderlying(int64_t id) const {
  auto it = value_types_.find(id);
  return it != value_types_.end() ? &it->second : nullptr;
}

void Linker::Used(int64_t id) {
  if (!holders_.empty()) holders_.back()->AddType(id);
}

const Linker::TypeDef& Linker::typeDef(int64_t id) {
  auto it = type_defs_.find(id);
  if (it != type_defs_.end()) return it->second;
  TypeDef def;
  // What the fields name is the declaration's own need, not the contract's
  // being lowered.
  Needs uses;
  holders_.push_back(&uses);
  if (const Decl* d = findId(id)) {
    if (d->node->Type() == NodeKind::StructDefinition) def.s = lowerStruct(mod_, d->node);
    if (d->node->Type() == NodeKind::EnumDefinition) def.e = lowerEnum(mod_, d->node);
  }
  holders_.pop_back();
  def.uses = std::move(uses.types);
  return type_defs_.emplace(id, std::move(def)).first->second;
}

void Linker::nameContracts() {
  std::set<std::string> names;
  for (int64_t id : targets_) {
    const std::string name(findId(id)->node->Name());
    contract_names_[id] = name;
    names.insert(name);
  }
  for (int64_t id : support_) {
    const std::string base(findId(id)->node->Name());
    std::string name = base;
    for (int n = 2; names.count(name) > 0 || (name != base && taken_.count(name) > 0); ++n) {
      name = base + "_" + std::to_string(n);
    }
    names.insert(name);
    taken_.insert(name);
    contract_names_[id] = name;
  }
}

std::string Linker::ContractName(const Node* def) const {
  auto it = contract_names_.find(def->ID());
  return it != contract_names_.end() ? it->second : std::string(def->Name());
}

const Linker::Decl* Linker::findId(int64_t id) const {
  auto it = decls_.find(id);
  return it == decls_.end() ? nullptr : &it->second;
}

const Linker::Decl* Linker::find(const Node* n) const {
  return hasRef(n) ? findId(n->ReferencedDeclaration()) : nullptr;
}

bool Linker::isLibrary(const Node* contract) const { return isLibraryNode(contract); }

// The bases of the target contracts, breadth first, that are not targets
// themselves. The compiler's reference says which contract a base name
// means, whatever other contracts share the name.
void Linker::findSupport() {
  std::set<int64_t> seen(targets_.begin(), targets_.end());
  std::deque<int64_t> queue(targets_.begin(), targets_.end());
  while (!queue.empty()) {
    const Decl* d = findId(queue.front());
    queue.pop_front();
    if (d == nullptr) continue;
    for (const Node* spec : d->node->BaseContracts()) {
      if (spec == nullptr) continue;
      const Decl* b = find(spec->BaseName());
      if (b == nullptr || b->node->Type() != NodeKind::ContractDefinition) continue;
      const int64_t id = b->node->ID();
      if (seen.insert(id).second) {
        support_.push_back(id);
        queue.push_back(id);
      }
    }
  }
}

// Gno has no overloading, and flattening keeps one implementation per name,
// so functions that share a name within a family of contracts (contracts
// joined by inheritance) but take different parameter types get distinct
// names. Overrides share their signature, hence their name, across the
// family.
void Linker::nameOverloads() {
  std::vector<int64_t> reached = targets_;
  reached.insert(reached.end(), support_.begin(), support_.end());
  std::map<int64_t, int64_t> parent;
  std::function<int64_t(int64_t)> root = [&](int64_t id) {
    auto it = parent.find(id);
    if (it == parent.end() || it->second == id) return id;
    int64_t r = root(it->second);
    parent[id] = r;
    return r;
  };
  for (int64_t id : reached) {
    if (parent.count(id) == 0) parent[id] = id;
    const Decl* d = findId(id);
    if (d == nullptr) continue;
    for (const Node* spec : d->node->BaseContracts()) {
      const Decl* b = spec != nullptr ? find(spec->BaseName()) : nullptr;
      if (b == nullptr) continue;
      if (parent.count(b->node->ID()) == 0) parent[b->node->ID()] = b->node->ID();
      parent[root(b->node->ID())] = root(id);
    }
  }
  // Per family and name, the signatures in the order first met.
  std::map<std::pair<int64_t, std::string>, std::vector<std::string>> sigs;
  std::vector<std::tuple<int64_t, std::pair<int64_t, std::string>, std::string>> defs;
  for (int64_t id : reached) {
    const Decl* d = findId(id);
    if (d == nullptr) continue;
    const int64_t family = root(id);
    for (const Node* m : d->node->Nodes()) {
      if (m == nullptr || m->Type() != NodeKind::FunctionDefinition || m->Name().empty() ||
          m->Kind() != "function") {
        continue;
      }
      auto key = std::make_pair(family, std::string(m->Name()));
      std::string sig = signatureOf(m);
      auto& list = sigs[key];
      if (std::find(list.begin(), list.end(), sig) == list.end()) list.push_back(sig);
      defs.emplace_back(m->ID(), key, sig);
    }
  }
  std::map<std::pair<int64_t, std::string>, std::map<std::string, std::string>> names;
  for (const auto& [key, list] : sigs) {
    if (list.size() < 2) continue;
    auto& by_sig = names[key];
    by_sig[list[0]] = key.second;
    for (size_t i = 1; i < list.size(); ++i) by_sig[list[i]] = freshName(key.second);
  }
  for (const auto& [id, key, sig] : defs) {
    auto it = names.find(key);
    if (it != names.end()) fn_names_[id] = it->second.at(sig);
  }
}

std::string Linker::freshName(const std::string& base) {
  std::string name = base;
  for (int n = 2; taken_.count(name) > 0; ++n) name = base + "_" + std::to_string(n);
  taken_.insert(name);
  return name;
}

std::string Linker::FunctionName(const Node* def) const {
  auto it = fn_names_.find(def->ID());
  return it != fn_names_.end() ? it->second : std::string(def->Name());
}

std::string Linker::BaseName(const Node* base_name) const {
  const Decl* d = find(base_name);
  if (d != nullptr && d->node->Type() == NodeKind::ContractDefinition) return ContractName(d->node);
  return std::string(base_name->Name());
}

void Linker::fileLevel(const frontend::SourceOutput& src, const Node* before,
                       std::vector<EventDef*>& events, std::vector<ErrorDef*>& errors) {
  for (const Node* n : src.AST->Nodes()) {
    if (n == nullptr) continue;
    if (n == before) break;
    if (n->Type() == NodeKind::ErrorDefinition) errors.push_back(lowerError(mod_, n));
    if (n->Type() == NodeKind::EventDefinition) events.push_back(lowerEvent(mod_, n));
  }
}

void Linker::Run() {
  for (const std::string& path : result_.TargetFiles) {
    auto it = result_.Sources.find(path);
    if (it == result_.Sources.end() || it->second == nullptr) continue;
    const frontend::SourceOutput& src = *it->second;
    if (src.AST == nullptr || src.IsShim) continue;
    lowerSourceUnit(src, mod_, this);
  }
  for (int64_t id : support_) {
    const Decl* d = findId(id);
    std::vector<EventDef*> events;
    std::vector<ErrorDef*> errors;
    fileLevel(*d->src, d->node, events, errors);
    Contract* c = lowerContract(*d->src, mod_, d->node, events, errors, this);
    c->Name = ContractName(d->node);
    c->Support = true;
    mod_.Contracts.push_back(c);
  }
}

void Linker::BeginContract(const Node* def) {
  open_.emplace_back();
  open_.back().saved = current_;
  holders_.push_back(&open_.back().needs);
  current_ = def;
}

Linker::Copy& Linker::use(int64_t id) {
  auto it = copies_.find(id);
  if (it == copies_.end()) {
    const Decl* d = findId(id);
    Copy& copy = copies_[id];
    copy.decl = d;
    copy.name = freshName(d->owner != nullptr
                              ? std::string(d->owner->Name()) + "_" + std::string(d->node->Name())
                              : std::string(d->node->Name()));
    // The copy's own uses are its needs; references into its library are
    // rewritten too, as no contract is being lowered.
    holders_.push_back(&copy.needs);
    const Node* saved = current_;
    current_ = nullptr;
    if (d->node->Type() == NodeKind::FunctionDefinition) {
      copy.fn = lowerFunction(*d->src, mod_, nullptr, d->node, this);
      copy.fn->Name = copy.name;
      copy.fn->Kind = FunctionKind::Function;  // a free function's kind is "freeFunction"
      copy.fn->Visibility = Visibility::Private;
      copy.fn->Virtual = false;
      copy.fn->IsOverride = false;
      if (const Rewritten* r = rewrittenBody(d->owner, d->node);
          r != nullptr && copy.fn->Params.size() == 1) {
        // What the assembly body used (and its holes) goes with it.
        copy.fn->Body = r->Body(mod_, copy.fn->Params[0].Name);
        copy.fn->Holes.clear();
        copy.needs = Needs{};
      }
    } else {
      const LowerCtx ctx{
          .Source = d->src, .Mod = &mod_, .Contract = nullptr, .Fn = nullptr, .Link = this};
      copy.var = lowerStateVar(ctx, d->node);
      copy.var->Name = copy.name;
      copy.var->Visibility = Visibility::Private;
    }
    current_ = saved;
    holders_.pop_back();
    it = copies_.find(id);
  }
  if (!holders_.empty()) holders_.back()->Add(id);
  return it->second;
}

const Linker::Extras& Linker::extrasOf(const Decl& d) {
  const Node* key = d.owner != nullptr ? d.owner : d.src->AST;
  auto it = extras_.find(key);
  if (it != extras_.end()) return it->second;
  // Types named here are found again through the copies that use them.
  Needs ignored;
  holders_.push_back(&ignored);
  Extras x;
  // A library modifier is inlined into the copies that carry it; its body is
  // lowered as written.
  const LowerCtx ctx{
      .Source = d.src, .Mod = &mod_, .Contract = nullptr, .Fn = nullptr, .Link = nullptr};
  auto take = [&](const Node* n, bool types) {
    switch (n->Type()) {
      case NodeKind::EnumDefinition:
        if (types) x.enums.push_back(lowerEnum(mod_, n));
        break;
      case NodeKind::StructDefinition:
        if (types) x.structs.push_back(lowerStruct(mod_, n));
        break;
      case NodeKind::EventDefinition:
        x.events.push_back(lowerEvent(mod_, n));
        break;
      case NodeKind::ErrorDefinition:
        x.errors.push_back(lowerError(mod_, n));
        break;
      case NodeKind::ModifierDefinition:
        x.modifiers.push_back(lowerModifier(ctx, n));
        break;
      default:
        break;
    }
  };
  // The file-level events and errors of the copy's file come along in both
  // cases: a library may revert with an error declared beside it.
  for (const Node* n : d.src->AST->Nodes()) {
    if (n != nullptr) take(n, d.owner == nullptr);
  }
  if (d.owner != nullptr) {
    for (const Node* n : d.owner->Nodes()) {
      if (n != nullptr) take(n, true);
    }
  }
  holders_.pop_back();
  return extras_.emplace(key, std::move(x)).first->second;
}

void Linker::EndContract(Contract* c) {
  OpenContract open = std::move(open_.back());
  open_.pop_back();
  holders_.pop_back();
  current_ = open.saved;

  // Every copy the contract's code uses, and what those use, depth first in
  // order of first use.
  std::vector<int64_t> order;
  std::set<int64_t> seen;
  std::function<void(int64_t)> visit = [&](int64_t id) {
    if (!seen.insert(id).second) return;
    order.push_back(id);
    for (int64_t dep : copies_.at(id).needs.order) visit(dep);
  };
  for (int64_t id : open.needs.order) visit(id);

  for (int64_t id : order) {
    const Copy& copy = copies_.at(id);
    if (copy.fn != nullptr) {
      c->Functions.push_back(mod_.New<Function>(*copy.fn));
      c->Holes.insert(c->Holes.end(), copy.fn->Holes.begin(), copy.fn->Holes.end());
    }
    if (copy.var != nullptr) c->StateVars.push_back(copy.var);
    const Extras& x = extrasOf(*copy.decl);
    appendMissing(c->Enums, x.enums);
    appendMissing(c->Structs, x.structs);
    appendMissing(c->Events, x.events);
    appendMissing(c->Errors, x.errors);
    appendMissing(c->Modifiers, x.modifiers);
  }

  // The structs and enums that the contract's code and its copies name, and
  // those their fields name, wherever they are declared.
  std::vector<int64_t> types;
  std::set<int64_t> types_seen;
  std::function<void(int64_t)> need = [&](int64_t id) {
    if (!types_seen.insert(id).second) return;
    types.push_back(id);
    const std::vector<int64_t> uses = typeDef(id).uses;
    for (int64_t dep : uses) need(dep);
  };
  for (int64_t id : open.needs.types) need(id);
  for (int64_t id : order) {
    for (int64_t t : copies_.at(id).needs.types) need(t);
  }
  for (int64_t id : types) {
    const TypeDef& def = typeDef(id);
    if (def.s != nullptr) appendMissing(c->Structs, std::vector<StructDef*>{def.s});
    if (def.e != nullptr) appendMissing(c->Enums, std::vector<EnumDef*>{def.e});
  }
}

const Expr* Linker::LowerCall(const LowerCtx& ctx, const Node* call, const TypeRef& t) {
  const Node* callee = call->Expression();
  if (callee == nullptr || call->Kind() != "functionCall") return nullptr;
  if (callee->Type() != NodeKind::Identifier && callee->Type() != NodeKind::MemberAccess) {
    return nullptr;
  }
  const Decl* d = find(callee);
  if (d == nullptr || d->node->Type() != NodeKind::FunctionDefinition) return nullptr;
  const bool library = isLibrary(d->owner);
  if (d->owner != nullptr && !library) return nullptr;
  // A library lowered as a contract of its own calls its functions directly.
  if (library && d->owner == current_) return nullptr;

  // L.f(a) and M.f(a) (M a module alias) name the function; anything else in
  // front of the dot is the first argument of a bound call.
  bool bound = false;
  if (callee->Type() == NodeKind::MemberAccess) {
    const Node* q = callee->Expression();
    const Decl* qd = find(q);
    const bool qualifier =
        q != nullptr && hasRef(q) &&
        (units_.count(q->ReferencedDeclaration()) > 0 || (qd != nullptr && qd->node == d->owner));
    bound = !qualifier;
  }
  const RuntimeMapped* mapped = runtimeMapping(d->owner, d->node);
  if (mapped != nullptr && !bound && mapped->As == d->owner->Name()) return nullptr;

  // Named arguments that cannot be put in order are left to the ordinary
  // lowering, which makes the call a hole.
  std::optional<std::vector<const Node*>> actual = OrderedArguments(call);
  if (!actual) return nullptr;
  ExprList args;
  if (bound) args.push_back(lowerExpr(ctx, callee->Expression()));
  for (const Node* a : *actual) args.push_back(lowerExpr(ctx, a));

  const TypeRef callee_type = typeFromDescriptions(callee->TypeDescriptions());
  const Expr* target = nullptr;
  if (mapped != nullptr) {
    const Expr* lib = ctx.Mod->New(
        IdentExpr{.Type = NamedType(TypeKind::Unknown, ""), .Name = std::string(mapped->As)});
    target = ctx.Mod->New(
        MemberExpr{.Type = callee_type, .Object = lib, .Member = std::string(mapped->Function)});
  } else {
    target = ctx.Mod->New(IdentExpr{.Type = callee_type, .Name = use(d->node->ID()).name});
  }
  return ctx.Mod->New(CallExpr{.Type = t,
                               .Callee = target,
                               .Args = std::move(args),
                               .IsTypeCast = false,
                               .IsStructCtor = false,
                               .CastTarget = {}});
}

std::optional<std::vector<const Node*>> Linker::OrderedArguments(const Node* call) const {
  frontend::NodeList actual = call->Arguments();
  frontend::StringList names = call->Names();
  if (names.empty()) return std::vector<const Node*>(actual.begin(), actual.end());
  if (names.size() != actual.size()) return std::nullopt;
  const Decl* d = find(call->Expression());
  if (d == nullptr) return std::nullopt;
  frontend::NodeList params;
  switch (d->node->Type()) {
    case NodeKind::FunctionDefinition:
    case NodeKind::EventDefinition:
    case NodeKind::ErrorDefinition:
      params = frontend::ParamNodes(d->node->Parameters());
      break;
    case NodeKind::StructDefinition:
      params = d->node->Members();
      break;
    default:
      return std::nullopt;
  }
  // A bound call's first parameter is the value in front of the dot, which
  // no name names; every name must find its own parameter.
  std::vector<const Node*> out;
  std::vector<bool> used(names.size(), false);
  for (const Node* p : params) {
    if (p == nullptr) continue;
    for (size_t i = 0; i < names.size(); ++i) {
      if (!used[i] && names[i] == p->Name()) {
        used[i] = true;
        out.push_back(actual[i]);
        break;
      }
    }
  }
  if (out.size() != names.size()) return std::nullopt;
  return out;
}

const Node* Linker::DeclarationOf(const Node* n) const {
  const Decl* d = n != nullptr ? find(n) : nullptr;
  return d != nullptr ? d->node : nullptr;
}

const Expr* Linker::LowerReference(const LowerCtx& ctx, const Node* n, const TypeRef& t) {
  const Decl* d = find(n);
  if (d == nullptr) return nullptr;
  switch (d->node->Type()) {
    case NodeKind::VariableDeclaration: {
      const bool foreign = d->owner == nullptr || (isLibrary(d->owner) && d->owner != current_);
      if (!foreign || !d->node->Constant()) return nullptr;
      return ctx.Mod->New(IdentExpr{.Type = t, .Name = use(d->node->ID()).name});
    }
    case NodeKind::EnumDefinition:
    case NodeKind::StructDefinition: {
      std::string name = StructOrEnumName(d->node->ID());
      if (name.empty()) name = std::string(d->node->Name());
      Used(d->node->ID());
      if (n->Type() != NodeKind::MemberAccess && name == n->Name()) return nullptr;
      return ctx.Mod->New(IdentExpr{.Type = t, .Name = std::move(name)});
    }
    case NodeKind::UserDefinedValueTypeDefinition:
      if (n->Type() != NodeKind::MemberAccess) return nullptr;
      return ctx.Mod->New(IdentExpr{.Type = t, .Name = std::string(d->node->Name())});
    case NodeKind::FunctionDefinition: {
      auto it = fn_names_.find(d->node->ID());
      if (it == fn_names_.end()) return nullptr;
      if (n->Type() == NodeKind::Identifier) {
        return ctx.Mod->New(IdentExpr{.Type = t, .Name = it->second});
      }
      // this.f, super.f and C.f reach the contract's own overload; on any
      // other object the name belongs to another contract's interface.
      const Node* q = n->Expression();
      if (q == nullptr || q->Type() != NodeKind::Identifier) return nullptr;
      const Decl* qd = find(q);
      const bool own = q->Name() == "this" || q->Name() == "super" ||
                       (qd != nullptr && qd->node->Type() == NodeKind::ContractDefinition);
      if (!own) return nullptr;
      return ctx.Mod->New(MemberExpr{.Type = t, .Object = lowerExpr(ctx, q), .Member = it->second});
    }
    default:
      return nullptr;
  }
}

}  // namespace quarn::ir
