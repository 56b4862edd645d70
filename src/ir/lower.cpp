/*
 * Turns the compiler's AST for one source file into IR nodes that the Module allocates with New.
 * lowerSourceUnit walks the top-level nodes, lowerContract hands each contract member to a
 * per-kind lowerer, and lowerFunction lowers signatures, modifier invocations and bodies. Every
 * lowerer accepts a null Linker and then keeps names as written. Constructs without a translation
 * become Holes: newHole hashes reason, scope and snippet into an ID, placeHole makes that ID
 * unique in the module and adds file and line, and recordHole lists the hole on its contract and
 * function.
 */
#include "ir/lower.h"

#include <algorithm>

#include "frontend/source_pos.h"
#include "ir/types.h"
#include "support/gotext.h"
#include "support/sha256.h"

namespace quarn::ir {
namespace {

using frontend::Node;

// Reason of the hole that replaces a whole fallback or receive function; it is part of the hashed
// preimage, so changing it changes every such hole's ID.
constexpr std::string_view kFallback = "UNSUPPORTED_FALLBACK";

/// Replaces fn's body by one HoleStmt for the whole function node.
void holeForWholeFunction(const LowerCtx& ctx, Function* fn, const Node* n, std::string_view reason,
                          std::string_view scope) {
  // Unlike makeHole, this reads ctx.Source->Content without a null check, so the context must
  // carry a source. The scope comes from the caller instead of fnScopeName.
  Hole made = newHole(reason, extractSnippet(ctx.Source->Content, n->Src()), scope);
  // The ID is claimed on the local Hole before allocation, so the stored copy already holds its
  // module-unique ID.
  placeHole(ctx, made, n);
  Hole* h = ctx.Mod->New(std::move(made));
  recordHole(ctx.Contract, fn, h);
  // The body is replaced outright; the function's real statements are never lowered.
  fn->Body = {ctx.Mod->New(HoleStmt{.Hole = h})};
}

}  // namespace

StateVar* lowerStateVar(const LowerCtx& ctx, const Node* n) {
  StateVar* v = ctx.Mod->New<StateVar>();
  v->Name = std::string(n->Name());
  v->Type = lowerTypeName(n->TypeName(), n->TypeDescriptions());
  // Always storage, whatever location lowerTypeName gave the type.
  v->Type.Location = DataLocation::Storage;
  v->Visibility = VisibilityFromText(n->Visibility());
  v->Constant = n->Constant();
  // Compilers since 0.6.5 write "mutability": "immutable" instead of the
  // older "immutable" flag; either marks the variable.
  v->Immutable = n->Immutable() || n->Mutability() == "immutable";
  v->Transient = n->StorageLocation() == "transient";
  // Without a source, Loc stays default-constructed.
  if (ctx.Source != nullptr) v->Loc = LocOf(ctx.Source->Path, ctx.Source->Content, n->Src());
  const Node* init = n->InitialValue();
  // When InitialValue is absent, Value's node is tried; if both are null, InitialValue stays
  // unset.
  if (init == nullptr) init = n->Value().Node;
  if (init != nullptr) v->InitialValue = lowerExpr(ctx, init);
  return v;
}

EnumDef* lowerEnum(Module& mod, const Node* n) {
  EnumDef* e = mod.New<EnumDef>();
  e->Name = DeclaredTypeName(n);
  // Null members are skipped, so a member's index here can differ from its index in the AST list.
  for (const Node* m : n->Members()) {
    if (m != nullptr) e->Members.emplace_back(m->Name());
  }
  return e;
}

StructDef* lowerStruct(Module& mod, const Node* n) {
  StructDef* s = mod.New<StructDef>();
  s->Name = DeclaredTypeName(n);
  for (const Node* m : n->Members()) {
    if (m == nullptr) continue;
    // Struct fields get no DeclLocation, unlike lowerParams, so their Location is whatever
    // lowerTypeName set.
    s->Fields.push_back(Param{.Name = std::string(m->Name()),
                              .GoName = {},
                              .Type = lowerTypeName(m->TypeName(), m->TypeDescriptions())});
  }
  return s;
}

ModifierDef* lowerModifier(const LowerCtx& ctx, const Node* n) {
  ModifierDef* m = ctx.Mod->New<ModifierDef>();
  m->Name = std::string(n->Name());
  m->Params = lowerParams(n->Parameters());
  // A modifier without a body keeps an empty Body.
  if (n->Body() != nullptr) m->Body = lowerBlockStmts(ctx, n->Body());
  return m;
}

Module Lower(const frontend::CompileResult& result) {
  Module mod;
  mod.Name = "quarn";
  Linker link(result, mod);
  // The scope object is built after link and before Run, so it exists for the whole of Run.
  const TypeDeclScope types(&link);
  link.Run();
  return mod;
}

void lowerSourceUnit(const frontend::SourceOutput& src, Module& mod, Linker* link) {
  // These grow as the walk proceeds and each contract copies them when it is met. For example,
  // event A, contract X, event B, contract Y gives X [A] and Y [A, B].
  std::vector<EventDef*> events;
  std::vector<ErrorDef*> errors;
  for (const Node* n : src.AST->Nodes()) {
    if (n == nullptr) continue;
    switch (n->Type()) {
      case frontend::NodeKind::ErrorDefinition:
        errors.push_back(lowerError(mod, n));
        break;
      case frontend::NodeKind::EventDefinition:
        events.push_back(lowerEvent(mod, n));
        break;
      case frontend::NodeKind::ContractDefinition:
        mod.Contracts.push_back(lowerContract(src, mod, n, events, errors, link));
        break;
      default:
        // Pragmas, imports, free functions, file-level types, constants and
        // using-for directives have no place in a contract's IR.
        break;
    }
  }
}

Contract* lowerContract(const frontend::SourceOutput& src, Module& mod, const Node* n,
                        const std::vector<EventDef*>& file_events,
                        const std::vector<ErrorDef*>& file_errors, Linker* link) {
  Contract* c = mod.New<Contract>();
  c->Name = std::string(n->Name());
  c->Kind = ContractKindFromText(n->ContractKind());
  c->Abstract = n->Abstract();
  c->SourcePath = src.Path;
  c->SourceLabel = src.Label;
  // Copied by value, so the contract's own events and errors appended later never reach the
  // file-level lists.
  c->Events = file_events;
  c->Errors = file_errors;
  // Fn is null, so base constructor arguments, modifier bodies and state variable initializers get
  // holes scoped "contract" and listed only on c.
  const LowerCtx ctx{.Source = &src, .Mod = &mod, .Contract = c, .Fn = nullptr, .Link = link};
  // BeginContract precedes all member lowering and EndContract follows it, so every use recorded
  // in between belongs to this contract.
  if (link != nullptr) link->BeginContract(n);

  for (const Node* spec : n->BaseContracts()) {
    if (spec == nullptr || spec->BaseName() == nullptr) continue;
    std::string name =
        link != nullptr ? link->BaseName(spec->BaseName()) : std::string(spec->BaseName()->Name());
    // A base that resolves to an empty name is dropped from BaseNames and BaseCtorArgs.
    if (name.empty()) continue;
    c->BaseNames.push_back(name);
    // Exact match on the resolved name: a support contract renamed "ReentrancyGuard_2" does not
    // set the flag.
    if (name == "ReentrancyGuard") c->UsesReentrancyGuard = true;
    if (!spec->Arguments().empty()) {
      ExprList args;
      for (const Node* a : spec->Arguments()) args.push_back(lowerExpr(ctx, a));
      // Keyed by name, so a repeated base name keeps the last argument list; bases written without
      // arguments get no entry.
      c->BaseCtorArgs[name] = std::move(args);
    }
  }

  for (const Node* m : n->Nodes()) {
    if (m == nullptr) continue;
    switch (m->Type()) {
      case frontend::NodeKind::EnumDefinition:
        c->Enums.push_back(lowerEnum(mod, m));
        break;
      case frontend::NodeKind::ErrorDefinition:
        c->Errors.push_back(lowerError(mod, m));
        break;
      case frontend::NodeKind::EventDefinition:
        c->Events.push_back(lowerEvent(mod, m));
        break;
      case frontend::NodeKind::StructDefinition:
        c->Structs.push_back(lowerStruct(mod, m));
        break;
      case frontend::NodeKind::FunctionDefinition:
        // lowerFunction builds its own context with Fn set, unlike the members below that share
        // ctx.
        c->Functions.push_back(lowerFunction(src, mod, c, m, link));
        break;
      case frontend::NodeKind::ModifierDefinition:
        c->Modifiers.push_back(lowerModifier(ctx, m));
        break;
      case frontend::NodeKind::VariableDeclaration:
        c->StateVars.push_back(lowerStateVar(ctx, m));
        break;
      default:
        // Using-for directives and user-defined value types declare nothing
        // the IR holds.
        break;
    }
  }
  if (link != nullptr) link->EndContract(c);
  return c;
}

Function* lowerFunction(const frontend::SourceOutput& src, Module& mod, Contract* c, const Node* n,
                        Linker* link) {
  Function* fn = mod.New<Function>();
  fn->Params = lowerParams(n->Parameters());
  fn->Returns = lowerParams(n->ReturnParameters());
  // The Linker supplies the overload name ("f_2" and so on) when there is one.
  fn->Name = link != nullptr ? link->FunctionName(n) : std::string(n->Name());
  fn->Kind = FunctionKindFromText(n->Kind());
  fn->Visibility = VisibilityFromText(n->Visibility());
  fn->IsInit = fn->Kind == FunctionKind::Constructor;
  fn->Virtual = n->Virtual();
  // Either the compiler's flag or a present body counts as implemented.
  fn->Implemented = n->Implemented() || n->Body() != nullptr;
  fn->IsOverride = n->Overrides() != nullptr;
  fn->Payable = n->StateMutability() == "payable";
  // Mutability "nonpayable" sets neither flag.
  fn->ViewOrPure = n->StateMutability() == "view" || n->StateMutability() == "pure";
  const LowerCtx ctx{.Source = &src, .Mod = &mod, .Contract = c, .Fn = fn, .Link = link};

  for (const Node* inv : n->Modifiers()) {
    if (inv == nullptr) continue;
    ModifierCall call;
    // A base constructor call names the base as the inheritance list does.
    if (inv->ModifierName() != nullptr) {
      call.Name = link != nullptr ? link->BaseName(inv->ModifierName())
                                  : std::string(inv->ModifierName()->Name());
    }
    // An invocation with no ModifierName is still kept, with an empty Name and its lowered
    // arguments.
    for (const Node* a : inv->Arguments()) call.Args.push_back(lowerExpr(ctx, a));
    fn->Modifiers.push_back(std::move(call));
  }

  // Modifiers lowered above stay on the function even though its body becomes a hole.
  if (fn->Kind == FunctionKind::Fallback || fn->Kind == FunctionKind::Receive) {
    // Scope is the kind text rather than fnScopeName, since these functions have no name.
    holeForWholeFunction(ctx, fn, n, kFallback, KindText(fn->Kind));
    return fn;
  }
  if (n->Body() != nullptr) fn->Body = lowerBlockStmts(ctx, n->Body());
  return fn;
}

std::vector<Param> lowerParams(const frontend::NodeOrSlice* list) {
  std::vector<Param> out;
  for (const Node* p : frontend::ParamNodes(list)) {
    if (p == nullptr) continue;
    TypeRef t = lowerTypeName(p->TypeName(), p->TypeDescriptions());
    // Each parameter takes its own declared storage location, unlike state variables.
    t.Location = DeclLocation(p->StorageLocation());
    out.push_back(Param{.Name = std::string(p->Name()), .GoName = {}, .Type = std::move(t)});
  }
  return out;
}

EventDef* lowerEvent(Module& mod, const Node* n) {
  EventDef* e = mod.New<EventDef>();
  e->Name = std::string(n->Name());
  e->Params = lowerParams(n->Parameters());
  return e;
}

ErrorDef* lowerError(Module& mod, const Node* n) {
  ErrorDef* e = mod.New<ErrorDef>();
  e->Name = std::string(n->Name());
  e->Params = lowerParams(n->Parameters());
  return e;
}

std::string extractSnippet(std::string_view content, std::string_view src) {
  frontend::SrcSpan span = frontend::ParseSrcSpan(src);
  const auto size = static_cast<int64_t>(content.size());
  // Example: content "abc def" (size 7) with span "7:1:0" has start equal to size and gives "".
  if (!span.ok || span.start < 0 || span.start >= size || span.length < 0) return "";
  // Comparing length with size - start avoids overflowing start + length. For "4:10:0" on "abc
  // def", 10 > 3, so end is 7 and the snippet is "def".
  const int64_t end = span.length > size - span.start ? size : span.start + span.length;
  return std::string(support::TrimSpace(content.substr(span.start, end - span.start)));
}

Hole newHole(std::string_view reason, std::string_view snippet, std::string_view scope) {
  return newHole(reason, snippet, scope, "");
}

Hole newHole(std::string_view reason, std::string_view snippet, std::string_view scope,
             std::string_view context) {
  std::string preimage;
  // The +3 covers up to three "\n" separators.
  preimage.reserve(reason.size() + scope.size() + snippet.size() + context.size() + 3);
  preimage.append(reason).append("\n").append(scope).append("\n").append(snippet);
  // An empty context adds nothing, so the four-argument form with "" gives the same ID as the
  // three-argument form.
  if (!context.empty()) preimage.append("\n").append(context);
  Hole h;
  h.ID = support::HexPrefix(support::Sha256(preimage), 6);
  h.Reason = std::string(reason);
  h.OriginalSolidity = std::string(snippet);
  h.ScopeSummary = std::string(scope);
  return h;
}

void ClaimHoleID(std::set<std::string>& taken, Hole& h) {
  // insert reports true when the ID was not yet taken, and the ID then stays unchanged.
  if (taken.insert(h.ID).second) return;
  const std::string base = h.ID;
  // Each candidate hashes the original ID, not the previous candidate. A third hole sharing an ID
  // tries "#2", which is taken, then "#3". The loop ends only when a free ID is found.
  for (int n = 2;; ++n) {
    std::string id = support::HexPrefix(support::Sha256(base + "\n#" + std::to_string(n)), 6);
    if (taken.insert(id).second) {
      h.ID = std::move(id);
      return;
    }
  }
}

SrcLoc LocOf(std::string_view path, std::string_view content, std::string_view src) {
  SrcLoc loc;
  loc.File = std::string(path);
  frontend::SrcSpan span = frontend::ParseSrcSpan(src);
  const auto size = static_cast<int64_t>(content.size());
  if (!span.ok || span.start < 0 || span.start >= size || span.length < 0) return loc;
  // Counting the newlines before the span costs no allocation; a line index
  // built for every statement made lowering quadratic in the file's size.
  loc.Line = 1 + static_cast<int>(std::count(content.begin(), content.begin() + span.start, '\n'));
  const int64_t end = span.length > size - span.start ? size : span.start + span.length;
  // Eight bytes give 16 hex digits. On a bad span, File is set but Line and TextHash stay default.
  loc.TextHash = support::HexPrefix(support::Sha256(content.substr(span.start, end - span.start)), 8);
  return loc;
}

std::string fnScopeName(const Function* fn) {
  if (fn == nullptr) return "contract";
  // An unnamed function, such as a constructor, is scoped by its kind text.
  return fn->Name.empty() ? std::string(KindText(fn->Kind)) : fn->Name;
}

void recordHole(Contract* c, Function* fn, Hole* h) {
  if (c != nullptr) c->Holes.push_back(h);
  if (fn != nullptr) fn->Holes.push_back(h);
}

Hole* makeHole(const LowerCtx& ctx, std::string_view reason, const Node* n) {
  // A null source gives an empty snippet, so the ID then rests on reason and scope until
  // ClaimHoleID separates duplicates.
  std::string_view content = ctx.Source != nullptr ? std::string_view(ctx.Source->Content) : "";
  Hole made = newHole(reason, extractSnippet(content, n->Src()), fnScopeName(ctx.Fn));
  placeHole(ctx, made, n);
  Hole* h = ctx.Mod->New(std::move(made));
  // Inside a copy the Contract is null, so the hole is listed only on the function.
  recordHole(ctx.Contract, ctx.Fn, h);
  return h;
}

void placeHole(const LowerCtx& ctx, Hole& h, const Node* n) {
  // The ID is claimed even without a source or node; only the file and line are skipped.
  ClaimHoleID(ctx.Mod->HoleIDs, h);
  if (ctx.Source == nullptr || n == nullptr) return;
  SrcLoc loc = LocOf(ctx.Source->Path, ctx.Source->Content, n->Src());
  h.SourceFile = std::move(loc.File);
  h.SourceLine = loc.Line;
}

}  // namespace quarn::ir
