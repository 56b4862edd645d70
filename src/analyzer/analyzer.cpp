#include "analyzer/analyzer.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "frontend/source_pos.h"
#include "support/gotext.h"

namespace quarn::analyzer {
namespace {

using frontend::Node;
using frontend::NodeKind;

// The package domain of the Gno chain quarn targets.
constexpr std::string_view kPlatformDomain = "gno.land";

// These labels are what reach Report::DetectedStandards; they come from base names, member names,
// call shapes and import paths, and the std::set they are gathered in keeps each label once and in
// sorted order.
constexpr std::string_view kLabelERC20 = "ERC-20 (GRC-20 candidate)";
constexpr std::string_view kLabelERC721 = "ERC-721 (GRC-721 candidate)";
constexpr std::string_view kLabelOwnable = "OpenZeppelin Ownable (ownable package candidate)";
constexpr std::string_view kLabelPausable = "OpenZeppelin Pausable";
constexpr std::string_view kLabelReentrancy = "OpenZeppelin ReentrancyGuard";
constexpr std::string_view kLabelSafeERC20 = "ERC-20 / SafeERC20";
constexpr std::string_view kLabelPRBMath = "PRBMath (mulDiv -> solrt.MulDiv)";

std::string str(std::string_view s) { return std::string(s); }

// The name a type-name node carries. Recent compilers keep a user-defined
// type's name in its "pathNode" (an IdentifierPath), not in "name".
std::string_view typeNameText(const Node* n) {
  if (n == nullptr) return {};
  if (!n->Name().empty()) return n->Name();
  // A name of its own wins over the path, so a node that has both reports "name"; with neither,
  // the empty view makes callers skip the node.
  if (const Node* path = n->PathNode(); path != nullptr) return path->Name();
  return {};
}

// The declaration id n refers to, or -1 when it names none.
int64_t referenceOf(const Node* n) {
  // The field's presence is checked before reading it, so a node without a reference maps to -1;
  // that is the key the contract lookups in this file then fail to find.
  if (n == nullptr || n->Find(frontend::FieldKey::ReferencedDeclaration) == nullptr) return -1;
  return n->ReferencedDeclaration();
}

bool isIdentifier(const Node* n, std::string_view name) {
  return n != nullptr && n->Type() == NodeKind::Identifier && n->Name() == name;
}

// Turns nodes' "start:length:index" spans into path:line:col texts; the
// line index of the file is built once, on the first finding.
class SourceLocator {
 public:
  // path_ is a reference to source.Path, so a locator must not outlive the SourceOutput it was
  // built from.
  explicit SourceLocator(const frontend::SourceOutput& source)
      : path_(source.Path), lines_(source.Content) {}

  // n must be non-null; its span is resolved against this file's text only, whatever file index
  // the span itself claims.
  std::string At(const Node* n) const { return lines_.Location(path_, n->Src()); }

 private:
  const std::string& path_;
  frontend::LineIndex lines_;
};

/// A contract's percentage and recommended mode from its counts.
void summarizeContract(ContractSummary& s) {
  // Worked example: 3 clean of 4 functions gives 75%. With holes present that is >= 50, so the
  // mode is hybrid; 1 of 4 (25%) would give AI-assisted. x/x*100 is exactly 100 in doubles, so the
  // equality test below is exact.
  if (s.TotalFunctions > 0) {
    s.DeterministicPct =
        static_cast<double>(s.CleanFunctions) / static_cast<double>(s.TotalFunctions) * 100;
    // Every function clean but a hole elsewhere (a state variable): the
    // contract still cannot convert as it stands.
    if (s.DeterministicPct == 100 && s.HoleCount > 0) s.DeterministicPct = 0;
  } else {
    // A contract with no counted functions (say, only state variables) is 100% when it has no
    // holes and 0% otherwise.
    s.DeterministicPct = s.HoleCount == 0 ? 100 : 0;
  }
  // The hole count decides before the percentage, so a contract without holes is deterministic
  // even when its percentage would say otherwise.
  if (s.HoleCount == 0) {
    s.RecommendedMode = str(kModeDeterministic);
  } else if (s.DeterministicPct >= 50) {
    s.RecommendedMode = str(kModeHybrid);
  } else {
    s.RecommendedMode = str(kModeAIAssisted);
  }
}

/// The run's function counts and percentage from its contracts.
void summarizeReport(Report& r) {
  // The totals are reset before summing because AddConvertHoles calls this again on an already
  // summarised report; without the reset every function would be counted twice. HoleCount is not
  // recomputed here: raise and AddConvertHoles keep it up to date.
  r.TotalFunctions = r.CleanFunctions = r.HoleFunctions = 0;
  for (const ContractSummary& c : r.Contracts) {
    r.TotalFunctions += c.TotalFunctions;
    r.CleanFunctions += c.CleanFunctions;
    r.HoleFunctions += c.HoleFunctions;
  }
  if (r.TotalFunctions > 0) {
    r.DeterministicPct =
        static_cast<double>(r.CleanFunctions) / static_cast<double>(r.TotalFunctions) * 100;
  } else {
    // With no functions anywhere, the run-wide hole count (file-level findings included) decides
    // between 100 and 0.
    r.DeterministicPct = r.HoleCount == 0 ? 100 : 0;
  }
}

// One Analysis serves one run. It holds a reference to the caller's Report, so it must not outlive
// it, and its per-contract fields are overwritten as each contract is entered.
class Analysis {
 public:
  explicit Analysis(Report& report) : report_(report) {}

  void Run(const frontend::CompileResult& result);

 private:
  // Where a finding is raised: the contract (null for file-level findings)
  // and the function's display name (empty outside functions).
  struct Scope {
    ContractSummary* contract = nullptr;
    std::string function;
  };

  void raise(Level level, std::string_view code, std::string message, std::string location,
             std::string_view suggestion, const Scope& scope);
  void analyzeSourceUnit(const frontend::SourceOutput& source);
  ContractSummary analyzeContract(const Node* contract, const frontend::SourceOutput& source,
                                  int64_t file_events);
  void analyzeVariableDecl(const Node* var, const Scope& scope);
  bool analyzeFunction(const Node* fn, const Scope& contract_scope, std::string_view kind);
  void addImportStandard(std::string_view import_path);
  void indexContracts(const frontend::CompileResult& result);
  std::set<std::string> inlinableModifiers(const Node* contract) const;
  bool analyzeModifiers(const Node* fn, const Scope& scope);

  // Every finding and summary goes straight into this report; Analysis keeps no copy.
  Report& report_;
  // Every contract of the compilation (imported files and shims included),
  // by its id.
  std::map<int64_t, const Node*> contracts_by_id_;
  std::set<std::string> modifiers_;  // of the contract being analysed
  std::set<std::string> standards_;
  // Points at a stack object of analyzeSourceUnit. Every locator_->At call happens inside that
  // walk, while the pointer is set; Run's own findings pass plain file paths as their location
  // instead.
  SourceLocator* locator_ = nullptr;  // of the source unit being analysed
  // Reset when each contract starts, so DYNAMIC_ERC20_CAST is raised at most once per contract, at
  // its first IERC20(...) conversion.
  bool dynamic_cast_seen_ = false;    // per contract
};

void Analysis::raise(Level level, std::string_view code, std::string message, std::string location,
                     std::string_view suggestion, const Scope& scope) {
  Finding f;
  f.Level = level;
  f.Code = str(code);
  if (scope.contract != nullptr) f.Contract = scope.contract->Name;
  f.Function = scope.function;
  f.Message = std::move(message);
  f.Location = std::move(location);
  f.Suggestion = str(suggestion);
  // Chooses the run-wide counter for this level; the matching contract counter is raised too, so
  // report and contract totals move together.
  int64_t& total = level == Level::Hole ? report_.HoleCount : report_.WarnCount;
  ++total;
  if (scope.contract != nullptr) {
    ++(level == Level::Hole ? scope.contract->HoleCount : scope.contract->WarnCount);
  }
  report_.Findings.push_back(std::move(f));
}

void Analysis::addImportStandard(std::string_view import_path) {
  // An empty label means the path matched no known standard and nothing is added.
  std::string_view label = detectImportStandard(import_path);
  if (!label.empty()) standards_.insert(str(label));
}

// Order matters: indexContracts must fill contracts_by_id_ before any source unit is analysed,
// because modifier resolution in analyzeModifiers and inlinableModifiers looks bases up there.
void Analysis::Run(const frontend::CompileResult& result) {
  report_.Compiler = result.CompilerBinary;
  report_.Files = result.TargetFiles;
  report_.ShimmedImports = result.ShimmedImports;

  // Only target files are checked here; the location is the bare path, with no line or column.
  for (const std::string& file : result.TargetFiles) {
    auto it = result.RelaxedPragmas.find(file);
    if (it == result.RelaxedPragmas.end()) continue;
    raise(
        Level::Warn, "PRAGMA_RELAXED",
        "Pinned pragma (" + it->second + ") temporarily relaxed to >=0.8.0 for the installed solc",
        file, "Install the exact solc version or pass --strict-pragma to require an exact match.",
        Scope{});
  }
  for (const std::string& import_path : result.ShimmedImports) {
    raise(Level::Warn, "SHIM_IMPORT_USED",
          "External import resolved via built-in shim: " + import_path, import_path,
          "Pass --include-path <node_modules|lib> to resolve the real implementation on disk.",
          Scope{});
    addImportStandard(import_path);
  }
  indexContracts(result);
  // Sources that are missing, null, have no AST, or are shims are skipped. Indexing above still
  // covers every source, so bases declared in imports and shims remain visible.
  for (const std::string& file : result.TargetFiles) {
    auto it = result.Sources.find(file);
    if (it == result.Sources.end() || it->second == nullptr) continue;
    const frontend::SourceOutput& source = *it->second;
    if (source.AST == nullptr || source.IsShim) continue;
    analyzeSourceUnit(source);
  }

  report_.DetectedStandards.assign(standards_.begin(), standards_.end());
  summarizeReport(report_);
}

void Analysis::indexContracts(const frontend::CompileResult& result) {
  // Only top-level nodes of each source unit are scanned; if two sources give the same id, the one
  // visited later replaces the earlier entry.
  for (const auto& [name, source] : result.Sources) {
    if (source == nullptr || source->AST == nullptr) continue;
    for (const Node* n : source->AST->Nodes()) {
      if (n != nullptr && n->Type() == NodeKind::ContractDefinition) contracts_by_id_[n->ID()] = n;
    }
  }
}

// The modifiers the conversion can inline into contract's functions: its own
// and those of every base it can see (bases of bases included), wherever they
// are declared: a target file, an imported file or a built-in shim.
std::set<std::string> Analysis::inlinableModifiers(const Node* contract) const {
  std::set<std::string> out;
  std::set<const Node*> seen;
  std::vector<const Node*> todo{contract};
  while (!todo.empty()) {
    const Node* c = todo.back();
    todo.pop_back();
    if (c == nullptr || !seen.insert(c).second) continue;
    for (const Node* m : c->Nodes()) {
      if (m != nullptr && m->Type() == NodeKind::ModifierDefinition) out.insert(str(m->Name()));
    }
    for (const Node* spec : c->BaseContracts()) {
      const Node* base_name = spec != nullptr ? spec->BaseName() : nullptr;
      if (base_name == nullptr) continue;
      // A base whose reference is absent or not indexed is skipped silently; its modifiers then
      // count as not inlinable.
      auto decl = contracts_by_id_.find(referenceOf(base_name));
      if (decl != contracts_by_id_.end()) todo.push_back(decl->second);
    }
  }
  return out;
}

// A modifier the conversion can neither inline nor replace (the reentrancy
// guard) would make the converted function a hole instead of vanishing;
// the report says so too.
bool Analysis::analyzeModifiers(const Node* fn, const Scope& scope) {
  // Returns at the first unresolved modifier, so one function gets at most one UNRESOLVED_MODIFIER
  // finding even when several modifiers are unknown.
  for (const Node* inv : fn->Modifiers()) {
    const Node* name = inv != nullptr ? inv->ModifierName() : nullptr;
    if (name == nullptr) continue;
    const std::string modifier = str(name->Name());
    if (modifier == "nonReentrant" || modifiers_.count(modifier) > 0) continue;
    // A base constructor called in a constructor's header.
    if (contracts_by_id_.count(referenceOf(name)) > 0) continue;
    raise(Level::Hole, "UNRESOLVED_MODIFIER",
          "Modifier '" + modifier + "' of '" + scope.function +
              "' has no definition the conversion can inline",
          locator_->At(inv),
          "Make the contract that defines the modifier a base the conversion sees, or inline "
          "its checks into the function.",
          scope);
    return true;
  }
  return false;
}

void Analysis::analyzeSourceUnit(const frontend::SourceOutput& source) {
  // The locator lives on this frame; locator_ is cleared at the end so no later call can reach it
  // after it is gone.
  SourceLocator locator(source);
  locator_ = &locator;
  // Counted cumulatively in node order, so a contract sees only the file-level events declared
  // before it: for event E; contract A; event F; contract B, A gets 1 and B gets 2.
  int64_t file_events = 0;
  for (const Node* n : source.AST->Nodes()) {
    if (n == nullptr) continue;
    switch (n->Type()) {
      case NodeKind::EventDefinition:
        ++file_events;
        break;
      case NodeKind::ImportDirective:
        addImportStandard(n->File());
        break;
      case NodeKind::ContractDefinition:
        report_.Contracts.push_back(analyzeContract(n, source, file_events));
        break;
      default:
        break;
    }
  }
  locator_ = nullptr;
}

ContractSummary Analysis::analyzeContract(const Node* contract,
                                          const frontend::SourceOutput& source,
                                          int64_t file_events) {
  // s is a local. Scope below points at it, so every raise for this contract bumps s's counters,
  // and all of them happen before s is returned by value.
  ContractSummary s;
  s.Name = str(contract->Name());
  s.Kind = str(contract->ContractKind());
  s.File = source.Path;
  s.Abstract = contract->Abstract();
  s.Events = file_events;
  dynamic_cast_seen_ = false;

  // Matched exactly against the base's name text, so a base named "ERC20Capped" adds no label
  // here.
  static const std::pair<std::string_view, std::string_view> kBaseLabels[] = {
      {"ERC20", kLabelERC20},
      {"ERC721", kLabelERC721},
      {"Ownable", kLabelOwnable},
      {"Pausable", kLabelPausable},
      {"ReentrancyGuard", kLabelReentrancy},
  };
  for (const Node* spec : contract->BaseContracts()) {
    if (spec == nullptr) continue;
    std::string_view name = typeNameText(spec->BaseName());
    if (name.empty()) continue;
    s.Bases.push_back(str(name));
    for (const auto& [base, label] : kBaseLabels) {
      if (name == base) standards_.insert(str(label));
    }
  }

  Scope scope{&s, ""};
  modifiers_ = inlinableModifiers(contract);
  // The views point into the AST's names, which stay alive for the whole analysis.
  std::set<std::string_view> names;
  for (const Node* m : contract->Nodes()) {
    if (m == nullptr) continue;
    switch (m->Type()) {
      case NodeKind::EnumDefinition:
        ++s.Enums;
        break;
      case NodeKind::EventDefinition:
        ++s.Events;
        break;
      case NodeKind::StructDefinition:
        ++s.Structs;
        break;
      case NodeKind::ModifierDefinition:
        ++s.Modifiers;
        break;
      case NodeKind::FunctionDefinition:
        // The name is recorded before the interface check, so bodiless interface functions still
        // count toward ERC-20/ERC-721 detection, but not toward the function totals.
        if (!m->Name().empty()) names.insert(m->Name());
        // Only interfaces skip unimplemented functions; an abstract contract's unimplemented
        // functions are counted, and analyzeFunction stops at their missing body.
        if (!m->Implemented() && s.Kind == "interface") break;
        ++s.TotalFunctions;
        if (analyzeFunction(m, scope, m->Kind())) {
          ++s.HoleFunctions;
        } else {
          ++s.CleanFunctions;
          // Clean names are keyed by name or, for unnamed functions, by kind, such as
          // "constructor". AddConvertHoles later erases by this key to move a function from clean
          // to hole.
          s.CleanFunctionNames.insert(str(m->Name().empty() ? m->Kind() : m->Name()));
        }
        break;
      case NodeKind::VariableDeclaration:
        ++s.StateVars;
        // A public variable's getter counts as a function for standard detection.
        if (m->Visibility() == "public") names.insert(m->Name());
        analyzeVariableDecl(m, scope);
        break;
      default:
        break;
    }
  }

  auto has_all = [&](std::initializer_list<std::string_view> wanted) {
    return std::all_of(wanted.begin(), wanted.end(),
                       [&](std::string_view w) { return names.count(w) > 0; });
  };
  // All four names must be present; missing any one, such as approve, adds no ERC-20 label.
  if (has_all({"transfer", "approve", "transferFrom", "balanceOf"})) {
    standards_.insert(str(kLabelERC20));
  }
  if (has_all({"ownerOf", "safeTransferFrom", "tokenURI"})) standards_.insert(str(kLabelERC721));

  summarizeContract(s);
  return s;
}

void Analysis::analyzeVariableDecl(const Node* var, const Scope& scope) {
  std::string name = str(var->Name());
  // The declaration's initializer is read from initialValue, or failing that from the value
  // field's node; a declaration with neither has nothing to scan.
  const Node* init = var->InitialValue() != nullptr ? var->InitialValue() : var->Value().Node;
  if (init == nullptr) return;
  const std::string suggestion = "Replace the 0x... address with a " + str(kPlatformDomain) +
                                 " Bech32 address (g1...) or pass it via Init().";
  frontend::Walk(init, [&](const Node* n) {
    if (isHardcodedEVMAddress(n)) {
      raise(Level::Warn, "HARDCODED_EVM_ADDRESS",
            "Hardcoded EVM address literal (" + str(n->Value().String) + ") in state variable '" +
                name + "'",
            locator_->At(n), suggestion, scope);
    }
    return true;
  });
}

bool Analysis::analyzeFunction(const Node* fn, const Scope& contract_scope, std::string_view kind) {
  // Unnamed functions show their kind ("constructor", "fallback", "receive") in messages and in
  // the finding's function field.
  Scope scope{contract_scope.contract, str(fn->Name().empty() ? kind : fn->Name())};
  const std::string& display = scope.function;
  bool has_hole = false;

  if (kind == "fallback" || kind == "receive") {
    raise(Level::Hole, "UNSUPPORTED_FALLBACK",
          "Function '" + str(kind) + "()' has no direct equivalent in Gno", locator_->At(fn),
          "Gno dispatches calls by explicit function name; expose a named method instead.", scope);
    has_hole = true;
  }
  frontend::NodeList params = frontend::ParamNodes(fn->Parameters());
  if (kind == "constructor" && !params.empty()) {
    Scope ctor{scope.contract, "constructor"};
    raise(Level::Warn, "CONSTRUCTOR_WITH_ARGS",
          "Constructor with " + std::to_string(params.size()) +
              " parameters (Gno 'func init()' takes no arguments)",
          locator_->At(fn),
          "quarn will generate an explicit Init(...) function guarded by deployer and "
          "'initialized'.",
          ctor);
  }
  // Checked even for bodiless functions, since modifiers sit in the header.
  if (analyzeModifiers(fn, scope)) has_hole = true;
  if (fn->StateMutability() == "payable") {
    raise(Level::Warn, "PAYABLE_NATIVE_VALUE",
          "Function '" + display + "' is payable (receives native coins via msg.value)",
          locator_->At(fn),
          "In Gno, attached coins are read via chain/banker (BankerTypeOriginSend) with explicit "
          "denom (e.g. ugnot).",
          scope);
  }
  // Header-only checks end here for functions without a body; has_hole then reflects only
  // fallback/receive and modifier holes.
  if (fn->Body() == nullptr) return has_hole;

  const std::string address_suggestion =
      "Replace with a " + str(kPlatformDomain) + " Bech32 address (g1...).";
  // Returning false from the callback keeps the walk out of that node's children; the selector and
  // inline-assembly cases below depend on this, and every other node returns true to descend.
  frontend::Walk(fn->Body(), [&](const Node* n) {
    switch (n->Type()) {
      case NodeKind::Literal: {
        if (isHardcodedEVMAddress(n)) {
          raise(Level::Warn, "HARDCODED_EVM_ADDRESS",
                "Hardcoded EVM address (" + str(n->Value().String) + ") in '" + display + "'",
                locator_->At(n), address_suggestion, scope);
        }
        break;
      }
      case NodeKind::Identifier: {
        if (n->Name() == "selfdestruct") {
          raise(Level::Hole, "UNSUPPORTED_SELFDESTRUCT", "Use of selfdestruct in '" + display + "'",
                locator_->At(n),
                "Replace with a 'paused/deprecated' flag and explicit withdrawal via banker.",
                scope);
          has_hole = true;
        }
        break;
      }
      case NodeKind::FunctionCall: {
        const Node* callee = n->Expression();
        // The target is recognised only by the callee's name being exactly IERC20; a conversion to
        // another interface name is not caught.
        if (n->Kind() == "typeConversion" && callee != nullptr && callee->Name() == "IERC20") {
          standards_.insert(str(kLabelSafeERC20));
          if (!dynamic_cast_seen_) {
            dynamic_cast_seen_ = true;
            raise(Level::Warn, "DYNAMIC_ERC20_CAST",
                  "Dynamic cast IERC20(address) detected (runtime token dispatch by address)",
                  locator_->At(n),
                  "quarn keeps the address and, at each call, reaches a contract converted in "
                  "the same run or a GRC-20 token registered in grc20reg by the realm at that "
                  "address; any other address reverts. Transfers made in internal or private "
                  "functions stay holes.",
                  scope);
          }
        }
        break;
      }
      case NodeKind::MemberAccess: {
        std::string_view member = n->MemberName();
        const Node* object = n->Expression();
        // f.selector and type(I).interfaceId are values fixed by the
        // declarations they name: this.f there is no call.
        if (member == "selector" || member == "interfaceId") return false;
        // Low-level calls count as holes only on an address-typed object; a member named call on a
        // non-address object passes unreported.
        if ((member == "call" || member == "callcode" || member == "staticcall") &&
            isAddressType(object)) {
          raise(Level::Hole, "UNSUPPORTED_LOW_LEVEL_CALL",
                "Low-level '." + str(member) + "()' on address in '" + display + "'",
                locator_->At(n),
                "Use typed calls to Gno interfaces/packages or chain/banker for native coin "
                "transfers.",
                scope);
          has_hole = true;
        } else if (member == "mulDiv" && object != nullptr && object->Name() == "PRBMath") {
          standards_.insert(str(kLabelPRBMath));
        } else if (member == "origin" && isIdentifier(object, "tx")) {
          raise(Level::Warn, "TX_ORIGIN_USAGE", "Use of tx.origin in '" + display + "'",
                locator_->At(n),
                "Mapped to runtime.OriginCaller(); verify whether you actually need origin or "
                "cur.Previous().",
                scope);
        } else if (member == "balance" && isAddressType(object)) {
          raise(Level::Warn, "NATIVE_BALANCE_QUERY",
                "Native balance query '.balance' in '" + display + "'", locator_->At(n),
                "Mapped to banker.NewReadonlyBanker().GetCoin(addr, denom).", scope);
        } else if (member == "delegatecall") {
          raise(Level::Hole, "UNSUPPORTED_DELEGATECALL",
                "Low-level '.delegatecall()' in '" + display + "'", locator_->At(n),
                "Gno does not support EVM delegatecall/proxies; use package composition or native "
                "governance.",
                scope);
          has_hole = true;
        }
        // Checked apart from the chain above, so a member access on this can also trigger one of
        // the branches above in the same visit.
        if (isIdentifier(object, "this")) {
          raise(Level::Warn, "EXTERNAL_SELF_CALL",
                "External self-call 'this." + str(member) + "(...)' in '" + display + "'",
                locator_->At(n),
                "Simplified in Gno to a direct local function call inside the same Realm.", scope);
        }
        if (isIdentifier(object, "SafeERC20")) standards_.insert(str(kLabelSafeERC20));
        break;
      }
      case NodeKind::TryStatement: {
        raise(Level::Hole, "UNSUPPORTED_TRY_CATCH",
              "try/catch statement in '" + display +
                  "' (partial rollback semantics differ in GnoVM)",
              locator_->At(n),
              "Refactor to return explicit Go/Gno errors instead of catching sub-call reverts.",
              scope);
        has_hole = true;
        break;
      }
      case NodeKind::NewExpression: {
        const Node* created = n->TypeName();
        // Only contract-like user-defined types count; new bytes(n) or new uint256[](n) carry
        // other type-name kinds and are not reported.
        if (created != nullptr && created->Type() == NodeKind::UserDefinedTypeName) {
          raise(Level::Hole, "UNSUPPORTED_CREATE",
                "Dynamic deployment 'new " + str(typeNameText(created)) + "(...)' in '" +
                    display + "'",
                locator_->At(n),
                "In Gno, Realms cannot deploy other Realms at runtime; store managed structs "
                "inside a factory Realm.",
                scope);
          has_hole = true;
        }
        break;
      }
      case NodeKind::InlineAssembly: {
        raise(Level::Hole, "UNSUPPORTED_YUL", "Inline assembly (Yul) block in '" + display + "'",
              locator_->At(n),
              "Use --ai=assist (HoleResolver) or rewrite the high-level logic with Gno primitives "
              "(banker/grc20).",
              scope);
        has_hole = true;
        // The assembly block's children are not visited, so one block gives exactly one hole.
        return false;
      }
      case NodeKind::UncheckedBlock: {
        raise(Level::Warn, "UNCHECKED_BLOCK", "unchecked {} block in '" + display + "'",
              locator_->At(n), "Mapped to Unchecked* operations in solrt (explicit wrap-around).",
              scope);
        break;
      }
      default:
        break;
    }
    return true;
  });
  return has_hole;
}

}  // namespace

std::string_view LevelName(Level level) { return level == Level::Hole ? "hole" : "warn"; }

Report Analyze(const frontend::CompileResult& result) {
  Report report;
  // Each call builds a fresh report; nothing is carried over between compilations.
  Analysis(report).Run(result);
  return report;
}

// The value is trimmed and lowercased, so checksummed mixed-case literals match. It must be
// exactly 42 characters, "0x" plus 40 hex digits. find_first_not_of from index 2 excludes the
// all-zero address: "0x" followed by forty '0's returns npos, so false.
bool isHardcodedEVMAddress(const Node* n) {
  if (n == nullptr || n->Type() != NodeKind::Literal) return false;
  const frontend::TypeDescriptions* td = n->TypeDescriptions();
  if (td == nullptr || !support::HasPrefix(td->TypeIdentifier, "t_address")) return false;
  std::string v(support::TrimSpace(n->Value().String));
  std::transform(v.begin(), v.end(), v.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (v.size() != 42 || !support::HasPrefix(v, "0x")) return false;
  return v.find_first_not_of('0', 2) != std::string::npos;
}

// Either test suffices, so a type string such as "address payable" matches even when its
// identifier carries another prefix.
bool isAddressType(const Node* n) {
  if (n == nullptr || n->TypeDescriptions() == nullptr) return false;
  const frontend::TypeDescriptions* td = n->TypeDescriptions();
  return support::HasPrefix(td->TypeIdentifier, "t_address") ||
         td->TypeString.find("address") != std::string_view::npos;
}

// Matching is case-insensitive and the first hit wins, so a path containing both "ownable" and
// "pausable" yields Ownable, and any path containing "ierc20" yields SafeERC20.
std::string_view detectImportStandard(std::string_view import_path) {
  std::string path(import_path);
  std::transform(path.begin(), path.end(), path.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto has = [&](std::string_view s) { return path.find(s) != std::string::npos; };
  if (has("reentrancyguard")) return kLabelReentrancy;
  if (has("safeerc20") || has("ierc20")) return kLabelSafeERC20;
  if (has("ownable")) return kLabelOwnable;
  if (has("pausable")) return kLabelPausable;
  if (has("prbmath")) return kLabelPRBMath;
  return {};
}

void AddConvertHoles(Report& report, const std::vector<ConvertHole>& holes) {
  // What the rules already said, as "<code> <file>:<line>:".
  std::set<std::string> reported;
  for (const Finding& f : report.Findings) {
    if (f.Level != Level::Hole) continue;
    // Dropping the column makes the key line-level: "a.sol:12:5" becomes "a.sol:12:". A finding
    // whose location has no colon cannot be matched and is left out of the set.
    size_t col = f.Location.rfind(':');
    if (col == std::string::npos) continue;
    reported.insert(f.Code + " " + f.Location.substr(0, col + 1));
  }
  std::set<std::string> added;
  for (const ConvertHole& h : holes) {
    const std::string where = h.File + ":" + std::to_string(h.Line) + ":";
    // A converter hole with the same code on the same file and line as a rule's hole is skipped,
    // so the report does not list it twice.
    if (reported.count(h.Reason + " " + where) > 0) continue;
    // Also skips repeats of the same contract, reason, line and function within this batch.
    if (!added.insert(h.Contract + "\n" + h.Reason + " " + where + h.Function).second) continue;
    ContractSummary* c = nullptr;
    // The first summary with a matching name is used; a hole whose contract matches none counts
    // only toward the run-wide total.
    for (ContractSummary& s : report.Contracts) {
      if (s.Name == h.Contract) {
        c = &s;
        break;
      }
    }
    Finding f;
    f.Level = Level::Hole;
    f.Code = h.Reason;
    f.Contract = h.Contract;
    // "contract" marks a contract-level hole, which is stored with an empty function, like
    // findings raised outside functions.
    f.Function = h.Function == "contract" ? "" : h.Function;
    std::string text = h.Snippet.substr(0, h.Snippet.find('\n'));
    // Keeps the first line only and caps it at 80 characters: 77 characters plus "..." gives
    // exactly 80.
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    f.Message = "convert writes this as a TODO hole: " + text;
    // A line of zero or less leaves just the file path.
    f.Location = h.Line > 0 ? h.File + ":" + std::to_string(h.Line) : h.File;
    f.Suggestion = "Translate it by hand, or convert with --ai=assist.";
    ++report.HoleCount;
    if (c != nullptr) {
      ++c->HoleCount;
      // The move from clean to hole happens at most once per function: a second hole in the same
      // function finds the name already erased and changes only HoleCount.
      if (c->CleanFunctionNames.erase(h.Function) > 0) {
        --c->CleanFunctions;
        ++c->HoleFunctions;
      }
      summarizeContract(*c);
    }
    report.Findings.push_back(std::move(f));
  }
  // Recomputes run-wide totals from the contracts whose counts just changed; the reset inside
  // summarizeReport keeps this repeat call from double counting.
  summarizeReport(report);
}

}  // namespace quarn::analyzer
