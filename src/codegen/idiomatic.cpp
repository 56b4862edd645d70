// Idiomatic output: a recognised ERC-20 token becomes a native GRC-20 realm
// built on the platform's grc20 and ownable packages, and every other
// contract gets a live Render page that shows its state variables.

#include <string>
#include <utility>

#include "codegen/emit.h"
#include "codegen/generator.h"
#include "support/gofmt.h"

namespace quarn::codegen {
namespace {

/// The decimals a GRC-20 token is created with: the token's literal decimals,
/// or 6 when it gave none (0 counts as none).
int64_t tokenDecimals(const ir::Contract& c) {
  // A token's literal decimals of 18 gives 18, while 0 (no literal) gives 6; any other value,
  // negative included, passes through unchanged.
  return c.DecimalsDefault == 0 ? 6 : c.DecimalsDefault;
}

/// A local identifier for Render that no state variable of the contract is
/// called: base itself, or base followed by the first free number. A state
/// variable named "out" or "path" would otherwise be shadowed by Render's own
/// names, so its row would show the wrong value or not compile.
std::string freeLocalName(const emitCtx& e, const std::string& base) {
  std::string name = base;
  // With state variables named "out" and "out1", the loop tries "out", then "out1", and returns
  // "out2".
  for (int i = 1; e.stateGoNames.count(name) > 0; ++i) name = base + std::to_string(i);
  return name;
}

}  // namespace

// Builds the realm as one string in Go syntax. The package-level init records the deployer, Init
// lets only that deployer create the token once, and every read or transfer function calls
// assertInit first so it panics before Init has run. Mint, Burn and the owner functions appear
// only when the contract's flags ask for them. The result is run through gofmt at the end.
Result<std::string> Generator::emitIdiomaticGRC20(const ir::Contract& c) const {
  const std::string& N = c.Name;
  const bool owned = c.IdiomaticOwnable;
  const std::string domain = kPlatformDomain;
  std::string s;

  s += std::string(kGeneratedMark) +
       " (--idiomatic: Solidity ERC-20 -> Gno GRC-20). Source: " + headerSource(c) + "\n";
  s += "package " + c.GoPkgName + "\n\n";

  s += "import (\n";
  s += "\t\"" + domain + "/p/nt/grc20/v0\"\n";
  // The ownable import is written only when an Ownable variable and its uses are written too,
  // since Go-style packages reject an unused import.
  if (owned) s += "\t\"" + domain + "/p/nt/ownable/v0\"\n";
  s += ")\n\n";

  s += "var (\n";
  s += "\tToken       *grc20.Token\n";
  s += "\tledger      *grc20.PrivateLedger\n";
  if (owned) s += "\tOwnable     *ownable.Ownable\n";
  s += "\tdeployer    address\n";
  s += "\tinitialized bool\n";
  s += ")\n\n";

  s += "func init(cur realm) {\n";
  // Runs once, when the realm is deployed, so deployer holds the address that deployed it; Init
  // compares its own caller against this value.
  s += "\tdeployer = cur.Previous().Address()\n";
  s += "}\n\n";

  s += "// Init initializes the GRC-20 token (callable once by the deployer).\n";
  s += "func Init(cur realm, nameParam string, symbolParam string, initialSupply int64) {\n";
  // An empty deployer is rejected as well, so Init cannot pass while the deployer was never
  // recorded.
  s += "\tif deployer == address(\"\") || cur.Previous().Address() != deployer {\n";
  s += "\t\tpanic(\"" + N + ": only deployer can initialize\")\n\t}\n";
  s += "\tif initialized {\n\t\tpanic(\"" + N + ": already initialized\")\n\t}\n";
  s += "\tinitialized = true\n";
  s += "\tcaller := cur.Previous().Address()\n";
  // The decimals are written into the source as a literal, so a token that gave none is created
  // with 6.
  s += "\tToken, ledger = grc20.NewToken(nameParam, symbolParam, " +
       std::to_string(tokenDecimals(c)) + ", 0, cur)\n";
  if (owned) s += "\tOwnable = ownable.NewWithAddress(caller)\n";
  s += "\tif initialSupply > 0 {\n";
  // The caller has already passed the deployer check, so any initial supply goes to the deployer;
  // zero or a negative supply mints nothing.
  s += "\t\tcheckErr(ledger.Mint(caller, initialSupply))\n";
  s += "\t}\n";
  s += "}\n\n";

  s += "func Name() string {\n\tassertInit()\n\treturn Token.GetName()\n}\n\n";
  s += "func Symbol() string {\n\tassertInit()\n\treturn Token.GetSymbol()\n}\n\n";
  s += "func Decimals() int {\n\tassertInit()\n\treturn Token.GetDecimals()\n}\n\n";
  s += "func TotalSupply() int64 {\n\tassertInit()\n\treturn Token.TotalSupply()\n}\n\n";
  s += "func BalanceOf(account address) int64 {\n\tassertInit()\n"
       "\treturn Token.BalanceOf(account)\n}\n\n";
  s += "func Allowance(owner, spender address) int64 {\n\tassertInit()\n"
       "\treturn Token.Allowance(owner, spender)\n}\n\n";

  // The realm's caller is the sender, the approver, or the spender of an
  // allowance.
  s += "func Transfer(cur realm, to address, amount int64) bool {\n";
  s += "\tassertInit()\n";
  s += "\tcheckErr(ledger.Transfer(cur.Previous().Address(), to, amount))\n";
  s += "\treturn true\n";
  s += "}\n\n";
  s += "func Approve(cur realm, spender address, amount int64) bool {\n";
  s += "\tassertInit()\n";
  s += "\tcheckErr(ledger.Approve(cur.Previous().Address(), spender, amount))\n";
  s += "\treturn true\n";
  s += "}\n\n";
  s += "func TransferFrom(cur realm, from address, to address, amount int64) bool {\n";
  s += "\tassertInit()\n";
  // The calling realm is the spender, placed between from and to, so the spent allowance is the
  // one that from granted to the caller.
  s += "\tcheckErr(ledger.TransferFrom(from, cur.Previous().Address(), to, amount))\n";
  s += "\treturn true\n";
  s += "}\n\n";

  if (c.HasMint) {
    s += "func Mint(cur realm, to address, amount int64) {\n";
    s += "\tassertInit()\n";
    // The owner check is written only for an ownable token; otherwise the generated Mint has no
    // caller check.
    if (owned) s += "\tOwnable.AssertOwnedBy(cur.Previous().Address())\n";
    s += "\tcheckErr(ledger.Mint(to, amount))\n";
    s += "}\n\n";
  }
  if (c.HasBurn) {
    s += "func Burn(cur realm, amount int64) {\n";
    s += "\tassertInit()\n";
    s += "\tcheckErr(ledger.Burn(cur.Previous().Address(), amount))\n";
    s += "}\n\n";
  }
  if (owned) {
    s += "func Owner() address {\n\tassertInit()\n\treturn Ownable.Owner()\n}\n\n";
    s += "func TransferOwnership(cur realm, newOwner address) {\n";
    s += "\tassertInit()\n";
    s += "\tcheckErr(Ownable.TransferOwnership(0, cur, newOwner))\n";
    s += "}\n\n";
  }

  if (opts_.GenerateRender) {
    s += "// Render exposes the native Markdown view of the GRC-20 token on " + domain + ".\n";
    s += "func Render(path string) string {\n";
    // Both flags are checked so that Token is never dereferenced before Init has assigned it.
    s += "\tif !initialized || Token == nil {\n";
    s += "\t\treturn \"# " + N + " (GRC-20)\\n\\nPending initialization (Init).\\n\"\n";
    s += "\t}\n";
    s += "\treturn Token.RenderHome()\n";
    s += "}\n\n";
  }

  s += "func assertInit() {\n";
  s += "\tif !initialized || Token == nil {\n\t\tpanic(\"" + N + ": not initialized\")\n\t}\n";
  s += "}\n\n";
  s += "func checkErr(err error) {\n";
  s += "\tif err != nil {\n\t\tpanic(err.Error())\n\t}\n";
  s += "}\n";

  // Text gofmt rejects is kept as written, so the problem shows in place.
  Result<std::string> formatted = support::FormatGoSource(s);
  // When gofmt fails, the unformatted text is returned with no error, so this function never
  // fails.
  if (formatted.ok()) return std::move(formatted).value();
  return s;
}

// Returns a Go expression that formats the variable as text at call time, and whether a row can be
// shown. For example, a uint64 counter gives the runtime's FormatU64(uint64(counter)), and a
// uint256 counter gives its String method call.
std::pair<std::string, bool> emitCtx::renderStateVarValue(const ir::StateVar& v) const {
  using K = ir::TypeKind;
  const std::string& G = v.GoName;
  // Mappings are always ordered maps of the runtime. Any other variable
  // whose type has no Gno form is held as "any", which none of the rows
  // below can read.
  if (v.Type.Kind == K::Mapping) {
    // A mapping shows only its size, for example "3 entries", read from the runtime map's Size
    // method.
    return {rt("FormatU64") + "(uint64(" + G + rtMethod("Size") + "())) + \" entries\"", true};
  }
  // An unsupported type returns false here, so the callers write no row for it.
  if (!typeSupported(v.Type)) return {"", false};
  switch (v.Type.Kind) {
    case K::String:
      return {G, true};
    case K::Address:
      return {"string(" + G + ")", true};
    case K::Bool:
      return {rt("FormatBool") + "(" + G + ")", true};
    case K::Uint:
      if (v.Type.IsU256()) return {G + rtMethod("String") + "()", true};
      return {rt("FormatU64") + "(uint64(" + G + "))", true};
    case K::Enum:
      return {rt("FormatU64") + "(uint64(" + G + "))", true};
    case K::Int:
      if (v.Type.IsWideSigned()) return {G + rtMethod("String") + "()", true};
      return {rt("FormatI64") + "(int64(" + G + "))", true};
    case K::Array:
      return {rt("FormatU64") + "(uint64(len(" + G + "))) + \" items\"", true};
    // Mapping has already returned above; it is listed only so that the switch covers every kind.
    case K::Mapping:
    case K::Struct:
    case K::Bytes:
    case K::Contract:
    case K::Zero:
    case K::IntConst:
    case K::Unknown:
      return {"", false};
  }
  // Reached only for a kind value outside the listed cases.
  return {"", false};
}

void emitCtx::emitIdiomaticRender(std::string& body) const {
  // The accumulator and parameter names are chosen before any text is written, so the rows below
  // read the state variables and not Render's locals.
  const std::string out = freeLocalName(*this, "out");
  const std::string path = freeLocalName(*this, "path");
  body += "// Render exposes a live Markdown view of the Realm state on " +
          std::string(kPlatformDomain) + ".\n";
  body += "func Render(" + path + " string) string {\n";
  body += "\t" + out + " := \"# " + contract->Name + "\\n\\n\"\n";
  // With no state variables only the title is returned; when every variable is unshown, the table
  // header still appears with no rows.
  if (!contract->StateVars.empty()) {
    body += "\t" + out + " += \"| Field | Value |\\n| --- | --- |\\n\"\n";
    for (const ir::StateVar* v : contract->StateVars) {
      auto [text, shown] = renderStateVarValue(*v);
      if (!shown) continue;
      // Rows are labelled with the Gno name, and each value expression is evaluated when Render
      // runs, so the page shows the current state.
      body += "\t" + out + " += \"| `" + v->GoName + "` | \" + " + text + " + \" |\\n\"\n";
    }
  }
  body += "\treturn " + out + "\n";
  body += "}\n";
}

// Rows are collected before writing, because the shape of Render depends on whether there are any.
// Only public variables that are neither mappings nor arrays are kept, and they are labelled with
// their Solidity name rather than the Gno name.
void emitCtx::emitPublicStateRender(std::string& body) const {
  const std::string out = freeLocalName(*this, "out");
  const std::string path = freeLocalName(*this, "path");
  std::vector<std::pair<std::string, std::string>> rows;
  for (const ir::StateVar* v : contract->StateVars) {
    if (v->Visibility != ir::Visibility::Public) continue;
    const ir::TypeKind kind = v->Type.Kind;
    if (kind == ir::TypeKind::Mapping || kind == ir::TypeKind::Array) continue;
    auto [text, shown] = renderStateVarValue(*v);
    if (shown) rows.emplace_back(v->Name, text);
  }
  body += "// Render exposes a read-only Markdown view on " + std::string(kPlatformDomain) +
          ": the contract's public state, read at each call.\n";
  const std::string head =
      "\"# " + contract->Name + "\\n\\nTranspiled with Quarn (" + kProductURL + ").\\n\"";
  if (rows.empty()) {
    // Without rows the body declares no local and never reads the parameter, so the plain name
    // "path" cannot shadow a state variable that matters here.
    body += "func Render(path string) string {\n\treturn " + head + "\n}\n";
    return;
  }
  body += "func Render(" + path + " string) string {\n";
  body += "\t" + out + " := " + head + "\n";
  body += "\t" + out + " += \"\\n| Field | Value |\\n| --- | --- |\\n\"\n";
  for (const auto& [name, text] : rows) {
    // Each row concatenates the runtime's formatting call, so values are read live at every Render
    // call.
    body += "\t" + out + " += \"| " + name + " | \" + " + text + " + \" |\\n\"\n";
  }
  body += "\treturn " + out + "\n";
  body += "}\n";
}

}  // namespace quarn::codegen
