// Calls of ERC-20 tokens reached by address (`IERC20(a).transfer(...)`).
//
// A contract keeps a token as the address it was given; every call looks the
// token up again, so construction only stores the address (as Solidity does)
// and a token deployed later is reached. Each ERC-20 method the contract
// calls becomes one dispatcher function in its package, which tries, in
// order:
//   1. the realms of the same run that have the method (PeerRealm): the
//      caller imports each by its package path and compares the address
//      with chain.PackageAddress(path), an address nobody can claim for
//      another realm. Methods that move tokens cross into that realm with
//      the caller's realm, so the caller is msg.sender there.
//   2. a native GRC-20 token registered in gno.land/r/nt/grc20reg/v0 by the
//      realm at that address (the registry keys a token by the path of the
//      realm that registered it, and only that realm can register it). It
//      moves through the registry's wrappers, which act for the calling
//      realm; amounts are int64 there, so a larger amount reverts.
// Any other address reverts, naming it. There is no table of tokens that
// another realm could write to.

#include <string>
#include <vector>

#include "codegen/emit.h"
#include "ir/visit.h"
#include "support/gotext.h"

namespace quarn::codegen {

namespace {

/// One ERC-20 method as callers use it.
struct TokenMethod {
  const char* sol;     // Solidity name
  const char* go;      // suffix of the dispatcher's name
  int addresses;       // leading address parameters
  bool amount;         // then a uint256 amount
  bool moves;          // moves tokens: needs the calling realm, returns bool
};

constexpr TokenMethod kTokenMethods[] = {
    {"totalSupply", "TotalSupply", 0, false, false},
    {"balanceOf", "BalanceOf", 1, false, false},
    {"allowance", "Allowance", 2, false, false},
    {"transfer", "Transfer", 1, true, true},
    {"transferFrom", "TransferFrom", 2, true, true},
    {"approve", "Approve", 1, true, true},
};

const TokenMethod* findMethod(const std::string& name) {
  for (const TokenMethod& m : kTokenMethods) {
    if (name == m.sol) return &m;
  }
  return nullptr;
}

constexpr const char* kRegistryPath = "gno.land/r/nt/grc20reg/v0";
constexpr const char* kRegistryAlias = "ext_grc20reg";

std::string dispatcherName(const TokenMethod& m) { return std::string("ext_erc20") + m.go; }

bool isPublic(const ir::Function& f) {
  return f.Visibility == ir::Visibility::Public || f.Visibility == ir::Visibility::External;
}

/// The function of peer that serves method m when called from another realm
/// with the dispatcher's values: the same Solidity name, address
/// parameters, a uint256 amount (decimal text on the realm's surface), and a
/// bool result for the methods that move tokens or an unsigned integer for
/// the others. Null when the peer has none.
const ir::Function* peerFunction(const ir::Contract& peer, const TokenMethod& m) {
  for (const ir::Function* f : peer.Functions) {
    if (f->Name != m.sol || f->IsInit || !isPublic(*f) || f->GoName.empty()) continue;
    const size_t n = static_cast<size_t>(m.addresses) + (m.amount ? 1 : 0);
    if (f->Params.size() != n || f->Returns.size() != 1) continue;
    bool ok = true;
    for (int i = 0; i < m.addresses; ++i) ok = ok && f->Params[i].Type.Kind == ir::TypeKind::Address;
    if (m.amount) ok = ok && isWideUnsigned(f->Params.back().Type);
    const ir::TypeRef& r = f->Returns[0].Type;
    if (m.moves) {
      ok = ok && r.Kind == ir::TypeKind::Bool && f->IsCrossing;
    } else {
      // A reader must need no realm (it reads no msg.sender).
      ok = ok && r.Kind == ir::TypeKind::Uint && r.BitSize >= 1 && !f->IsCrossing;
    }
    if (ok) return f;
  }
  return nullptr;
}

bool isTokenTypeRef(const ir::TypeRef& t) {
  return t.Kind == ir::TypeKind::Contract && t.Name == "IERC20";
}

}  // namespace

bool isTokenType(const ir::TypeRef& t) { return isTokenTypeRef(t); }

std::string emitCtx::ownPkgPath() const {
  return PackagePath(gen->opts().ModulePathPrefix, contract->GoPkgName);
}

bool callsTokens(const ir::Contract& c) {
  for (const ir::StateVar* v : c.StateVars) {
    if (isTokenTypeRef(v->Type)) return true;
  }
  bool found = false;
  auto visit = [&](const auto& k) {
    if constexpr (requires { k.Type; }) {
      if (isTokenTypeRef(k.Type)) found = true;
    }
    if constexpr (requires { k.CastTarget; }) {
      if (isTokenTypeRef(k.CastTarget)) found = true;
    }
  };
  for (const ir::Function* f : c.Functions) {
    for (const ir::Param& p : f->Params) found = found || isTokenTypeRef(p.Type);
    ir::Walk(f->Body, visit);
    if (found) return true;
  }
  return found;
}

std::string emitCtx::emitTokenCall(const std::string& method, const ir::Expr* token,
                                   const ir::ExprList& args) {
  const TokenMethod* m = findMethod(method);
  const size_t n = m != nullptr ? static_cast<size_t>(m->addresses) + (m->amount ? 1 : 0) : 0;
  if (m == nullptr || args.size() != n) {
    return unsupported("UNSUPPORTED_EXTERNAL_CALL", "IERC20." + method);
  }
  std::vector<std::string> parts;
  if (m->moves) {
    // The token acts for the calling realm, which only a function that
    // receives the realm can hand on.
    if (fn == nullptr || !fn->IsCrossing) {
      return unsupported("UNSUPPORTED_EXTERNAL_CALL",
                         "IERC20." + method + " in a function that is not given the realm " +
                             "(an internal, private or view function)");
    }
    parts.push_back("0");
    parts.push_back("cur");
  }
  parts.push_back(emitExprAs(token, ir::MakeType(ir::TypeKind::Address)));
  for (size_t i = 0; i < args.size(); ++i) {
    const bool amount = m->amount && i + 1 == args.size();
    parts.push_back(emitExprAs(args[i], amount ? ir::MakeType(ir::TypeKind::Uint, 256)
                                               : ir::MakeType(ir::TypeKind::Address)));
  }
  tokenMethods.insert(m->sol);
  return dispatcherName(*m) + "(" + support::Join(parts, ", ") + ")";
}

void emitCtx::emitTokenDispatchers(std::string& body, std::vector<std::string>* imports) {
  if (tokenMethods.empty()) return;
  const std::string U = rt("U256");
  std::set<const ir::Contract*> imported;
  for (const TokenMethod& m : kTokenMethods) {
    if (tokenMethods.count(m.sol) == 0) continue;
    std::vector<std::string> params;  // name and type
    std::vector<std::string> names;
    if (m.moves) {
      params.push_back("_ int");
      params.push_back("rlm realm");
    }
    params.push_back("at address");
    std::vector<std::string> addr_names;
    if (std::string(m.sol) == "balanceOf") addr_names = {"account"};
    else if (std::string(m.sol) == "allowance") addr_names = {"owner", "spender"};
    else if (std::string(m.sol) == "transfer") addr_names = {"to"};
    else if (std::string(m.sol) == "transferFrom") addr_names = {"from", "to"};
    else if (std::string(m.sol) == "approve") addr_names = {"spender"};
    for (const std::string& a : addr_names) {
      params.push_back(a + " address");
      names.push_back(a);
    }
    if (m.amount) params.push_back("amount " + U);
    const std::string result = m.moves ? "bool" : U;
    std::string s = "// " + dispatcherName(m) + " calls " + m.sol + " of the token at address at.\n";
    s += "func " + dispatcherName(m) + "(" + support::Join(params, ", ") + ") " + result + " {\n";
    for (const PeerRealm& p : gen->peers()) {
      if (p.Contract == contract) continue;
      const ir::Function* f = peerFunction(*p.Contract, m);
      if (f == nullptr) continue;
      imported.insert(p.Contract);
      const std::string alias = "ext_" + p.Contract->GoPkgName;
      std::vector<std::string> args;
      if (m.moves) args.push_back("cross(rlm)");
      for (const std::string& a : names) args.push_back(a);
      if (m.amount) args.push_back("amount" + rtMethod("String") + "()");
      std::string call = alias + "." + f->GoName + "(" + support::Join(args, ", ") + ")";
      if (!m.moves) {
        const ir::TypeRef& r = f->Returns[0].Type;
        call = isWideUnsigned(r) ? rt("U256Param") + "(" + call + ", \"" + m.sol + " result\", " +
                                       std::to_string(r.BitSize) + ")"
                                 : rt("U256FromU64") + "(uint64(" + call + "))";
      }
      s += "\tif at == chain.PackageAddress(" + support::Quote(p.PkgPath) + ") {\n\t\treturn " +
           call + "\n\t}\n";
    }
    const std::string reg = std::string(kRegistryAlias);
    if (m.moves) {
      std::vector<std::string> args = {"0", "rlm", "ext_grc20Key(at)"};
      for (const std::string& a : names) args.push_back(a);
      args.push_back(rt("GRC20Amount") + "(amount)");
      s += "\t" + reg + "." + m.go + "(" + support::Join(args, ", ") + ")\n\treturn true\n";
    } else {
      s += "\treturn " + rt("U256FromU64") + "(uint64(" + reg + ".MustGet(ext_grc20Key(at))." +
           m.go + "(" + support::Join(names, ", ") + ")))\n";
    }
    s += "}\n\n";
    body += s;
  }

  // The registry's token for the realm at address at: its key is that
  // realm's path and the token's symbol.
  body +=
      "func ext_grc20Key(at address) string {\n"
      "\tkey := \"\"\n"
      "\t" + std::string(kRegistryAlias) + ".GetRegistry().Iterate(\"\", \"\", func(k string, _ any) bool {\n"
      "\t\tdot := len(k) - 1\n"
      "\t\tfor dot > 0 && k[dot] != '.' {\n\t\t\tdot--\n\t\t}\n"
      "\t\tif dot > 0 && chain.PackageAddress(k[:dot]) == at {\n"
      "\t\t\tif key != \"\" {\n"
      "\t\t\t\tpanic(\"solrt: the realm at \" + string(at) + \" registered more than one GRC-20 "
      "token (\" + key + \", \" + k + \")\")\n"
      "\t\t\t}\n"
      "\t\t\tkey = k\n"
      "\t\t}\n"
      "\t\treturn false\n"
      "\t})\n"
      "\tif key == \"\" {\n"
      "\t\tpanic(\"solrt: no token at address \" + string(at) + \": neither a realm converted "
      "with this contract nor a GRC-20 token registered in " + kRegistryPath + "\")\n"
      "\t}\n"
      "\treturn key\n"
      "}\n\n";
  for (const PeerRealm& p : gen->peers()) {
    if (imported.count(p.Contract) > 0) {
      imports->push_back("ext_" + p.Contract->GoPkgName + " " + support::Quote(p.PkgPath));
    }
  }
  imports->push_back(std::string(kRegistryAlias) + " " + support::Quote(kRegistryPath));
}

}  // namespace quarn::codegen
