#include <optional>
#include <string>

#include "ir/lower.h"
#include "ir/types.h"
#include "support/gotext.h"

namespace quarn::ir {
namespace {

using frontend::Node;

/// A HoleExpr of type t for AST node n.
const Expr* holeExpr(const LowerCtx& ctx, std::string_view reason, const Node* n, TypeRef t) {
  return ctx.Mod->New(HoleExpr{.Type = std::move(t), .Hole = makeHole(ctx, reason, n)});
}

const Stmt* holeStmt(const LowerCtx& ctx, std::string_view reason, const Node* n) {
  return ctx.Mod->New(HoleStmt{.Hole = makeHole(ctx, reason, n)});
}

ExprList lowerExprs(const LowerCtx& ctx, frontend::NodeList nodes) {
  ExprList out;
  out.reserve(nodes.size());
  for (const Node* a : nodes) out.push_back(lowerExpr(ctx, a));
  return out;
}

/// The arguments of a call in the order of the called declaration's
/// parameters (named arguments reordered); empty when they are named and no
/// order can be found, or when nothing links the declarations.
std::optional<std::vector<const Node*>> orderedArguments(const LowerCtx& ctx, const Node* call) {
  frontend::NodeList actual = call->Arguments();
  if (call->Names().empty()) return std::vector<const Node*>(actual.begin(), actual.end());
  if (ctx.Link == nullptr) return std::nullopt;
  return ctx.Link->OrderedArguments(call);
}

/// The name an emit or revert statement calls: an identifier's name, or the
/// member of a qualified name (emit IERC20.Transfer(...), revert
/// Errors.Unauthorized()).
std::string calledName(const Node* call) {
  const Node* callee = call->Expression();
  if (callee == nullptr) return "";
  if (callee->Type() == frontend::NodeKind::MemberAccess) return std::string(callee->MemberName());
  return std::string(callee->Name());
}

/// An emit or revert statement (K) of the call it makes: the called name goes
/// into the field name, the arguments into Args. A missing call gives an
/// empty statement.
template <class K>
const Stmt* namedCallStmt(const LowerCtx& ctx, const Node* call, std::string K::*name) {
  K k;
  if (call != nullptr) {
    auto args = orderedArguments(ctx, call);
    if (!args) return holeStmt(ctx, "UNSUPPORTED_NAMED_ARGUMENTS", call);
    k.*name = calledName(call);
    k.Args = lowerExprs(ctx, *args);
  }
  return ctx.Mod->New(std::move(k));
}

// ---- Number literals with a unit ------------------------------------------

/// digits times m, for a string of decimal digits and a small factor.
std::string mulSmall(const std::string& digits, uint64_t m) {
  std::string out(digits.size(), '0');
  unsigned __int128 carry = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    unsigned __int128 v = static_cast<unsigned __int128>(digits[i] - '0') * m + carry;
    out[i] = static_cast<char>('0' + static_cast<int>(v % 10));
    carry = v / 10;
  }
  while (carry > 0) {
    out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(carry % 10)));
    carry /= 10;
  }
  return out;
}

/// The decimal value of a number literal written with a unit (1 ether,
/// 1.5 gwei, 2e3 days, 1_000 wei), or nothing when the text is not a decimal
/// number, the unit is unknown or the value is not a whole number. The
/// compiler reports the literal's "value" without its unit, so the unit has
/// to be applied here or the program would lose it.
std::optional<std::string> scaleByUnit(std::string_view text, std::string_view unit) {
  struct Unit {
    std::string_view name;
    uint64_t factor;
    int64_t pow10;
  };
  static constexpr Unit kUnits[] = {
      {"wei", 1, 0},      {"gwei", 1, 9},     {"ether", 1, 18},   {"seconds", 1, 0},
      {"minutes", 60, 0}, {"hours", 3600, 0}, {"days", 86400, 0}, {"weeks", 604800, 0},
  };
  const Unit* u = nullptr;
  for (const auto& k : kUnits) {
    if (k.name == unit) u = &k;
  }
  if (u == nullptr) return std::nullopt;

  std::string s;
  for (char ch : text) {
    if (ch != '_') s.push_back(ch);
  }
  int64_t exp10 = 0;
  if (size_t e = s.find_first_of("eE"); e != std::string::npos) {
    std::string_view ex(s.data() + e + 1, s.size() - e - 1);
    bool neg = !ex.empty() && ex[0] == '-';
    if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.remove_prefix(1);
    if (ex.empty() || ex.size() > 4) return std::nullopt;
    for (char ch : ex) {
      if (ch < '0' || ch > '9') return std::nullopt;
      exp10 = exp10 * 10 + (ch - '0');
    }
    if (neg) exp10 = -exp10;
    s.resize(e);
  }
  std::string digits;
  if (size_t dot = s.find('.'); dot != std::string::npos) {
    digits = s.substr(0, dot) + s.substr(dot + 1);
    exp10 -= static_cast<int64_t>(s.size() - dot - 1);
  } else {
    digits = s;
  }
  if (digits.empty()) return std::nullopt;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  exp10 += u->pow10;
  // Solidity caps literal values far below this; the guard only keeps an
  // absurd exponent from building a huge string.
  if (exp10 > 4096) return std::nullopt;
  std::string v = mulSmall(digits, u->factor);
  if (exp10 >= 0) {
    v.append(static_cast<size_t>(exp10), '0');
  } else {
    for (int64_t i = 0; i < -exp10; ++i) {
      if (v.empty() || v.back() != '0') return std::nullopt;  // a fraction remains
      v.pop_back();
    }
  }
  size_t first = v.find_first_not_of('0');
  return first == std::string::npos ? std::string("0") : v.substr(first);
}

/// The bytes that an even number of hexadecimal digits spell; nothing for
/// anything else.
std::optional<std::string> decodeHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]);
    int lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return out;
}

const Expr* lowerLiteral(const LowerCtx& ctx, const Node* n, TypeRef t) {
  std::string kind(n->Kind());
  std::string value(n->Value().String);
  if (!n->Subdenomination().empty()) {
    auto scaled = scaleByUnit(value, n->Subdenomination());
    if (!scaled) return holeExpr(ctx, "UNSUPPORTED_EXPR_Literal", n, std::move(t));
    value = std::move(*scaled);
  }
  if (t.Kind == TypeKind::Address) kind = "address";
  // A string or hex literal's exact bytes are in its hexValue: its value is
  // left out when the bytes are not valid UTF-8 (hex"ff", "\xff").
  if ((kind == "string" || kind == "hexString" || kind == "unicodeString") &&
      !n->HexValue().empty()) {
    if (auto bytes = decodeHex(n->HexValue())) value = std::move(*bytes);
  }
  return ctx.Mod->New(LiteralExpr{.Type = std::move(t), .Kind = kind, .Value = value});
}

/// Whether the expression node's value has a user-defined value type.
bool ofValueType(const Node* n) {
  return n != nullptr && n->TypeDescriptions() != nullptr &&
         support::HasPrefix(n->TypeDescriptions()->TypeIdentifier, "t_userDefinedValueType$_");
}

/// T.wrap(x) and T.unwrap(x) of a user-defined value type T: while lowering
/// reads such types as their underlying types, both are x itself (converted
/// when x is a literal of another type). Null for any other call.
const Expr* lowerWrapOrUnwrap(const LowerCtx& ctx, const Node* n, const TypeRef& t) {
  const Node* callee = n->Expression();
  if (callee == nullptr || callee->Type() != frontend::NodeKind::MemberAccess ||
      (callee->MemberName() != "wrap" && callee->MemberName() != "unwrap")) {
    return nullptr;
  }
  const Node* type = callee->Expression();
  if (type == nullptr || type->TypeDescriptions() == nullptr ||
      !support::HasPrefix(type->TypeDescriptions()->TypeIdentifier,
                          "t_type$_t_userDefinedValueType$_")) {
    return nullptr;
  }
  frontend::NodeList args = n->Arguments();
  if (args.size() != 1 || t.Kind == TypeKind::Unknown || t.Kind == TypeKind::Struct) return nullptr;
  const Expr* value = lowerExpr(ctx, args[0]);
  if (value == nullptr || value->ExprType() == t) return value;
  return ctx.Mod->New(
      CallExpr{.Type = t,
               .Callee = ctx.Mod->New(IdentExpr{.Type = t, .Name = std::string(KindText(t.Kind))}),
               .Args = {value},
               .IsTypeCast = true,
               .IsStructCtor = false,
               .CastTarget = t});
}

const Expr* lowerCall(const LowerCtx& ctx, const Node* n, TypeRef t) {
  if (const Expr* same = lowerWrapOrUnwrap(ctx, n, t)) return same;
  if (ctx.Link != nullptr) {
    if (const Expr* copy = ctx.Link->LowerCall(ctx, n, t)) return copy;
  }
  const Expr* callee = lowerExpr(ctx, n->Expression());
  if (callee != nullptr) {
    if (const auto* h = callee->As<HoleExpr>(); h != nullptr) {
      // The whole call is what needs translating by hand; the ID stays the one
      // made from the callee alone, so calls of one construct with different
      // arguments share it.
      std::string_view content = ctx.Source != nullptr ? std::string_view(ctx.Source->Content) : "";
      h->Hole->OriginalSolidity = extractSnippet(content, n->Src());
      return callee;
    }
  }
  auto args = orderedArguments(ctx, n);
  if (!args) return holeExpr(ctx, "UNSUPPORTED_NAMED_ARGUMENTS", n, std::move(t));
  const bool cast = n->Kind() == "typeConversion";
  CallExpr call{.Type = t,
                .Callee = callee,
                .Args = lowerExprs(ctx, *args),
                .IsTypeCast = cast,
                .IsStructCtor = n->Kind() == "structConstructorCall",
                .CastTarget = cast ? t : TypeRef{}};
  return ctx.Mod->New(std::move(call));
}

const Expr* lowerMember(const LowerCtx& ctx, const Node* n, TypeRef t) {
  std::string_view member = n->MemberName();
  if (member == "delegatecall") return holeExpr(ctx, "UNSUPPORTED_DELEGATECALL", n, std::move(t));
  if ((member == "call" || member == "staticcall" || member == "callcode") &&
      n->Expression() != nullptr &&
      typeFromDescriptions(n->Expression()->TypeDescriptions()).Kind == TypeKind::Address) {
    return holeExpr(ctx, "UNSUPPORTED_LOW_LEVEL_CALL", n, std::move(t));
  }
  if (member == "interfaceId" || member == "selector") {
    if (const Expr* value = lowerSelector(ctx, n, t)) return value;
  }
  if (ctx.Link != nullptr) {
    if (const Expr* ref = ctx.Link->LowerReference(ctx, n, t)) return ref;
  }
  return ctx.Mod->New(MemberExpr{.Type = std::move(t),
                                 .Object = lowerExpr(ctx, n->Expression()),
                                 .Member = std::string(member)});
}

const Stmt* lowerVarDecl(const LowerCtx& ctx, const Node* n) {
  VarDeclStmt decl;
  for (const Node* d : n->Declarations()) {
    if (d == nullptr) {
      decl.Vars.push_back(Param{.Name = "_", .GoName = {}, .Type = {}});
      continue;
    }
    if (d->StorageLocation() == "storage") decl.IsStorage = true;
    TypeRef t = lowerTypeName(d->TypeName(), d->TypeDescriptions());
    t.Location = DeclLocation(d->StorageLocation());
    decl.Vars.push_back(Param{.Name = std::string(d->Name()), .GoName = {}, .Type = std::move(t)});
  }
  decl.Init = lowerExpr(ctx, n->InitialValue());
  return ctx.Mod->New(std::move(decl));
}

}  // namespace

StmtList lowerBlockStmts(const LowerCtx& ctx, const Node* n) {
  StmtList out;
  if (n == nullptr) return out;
  if (n->Type() == frontend::NodeKind::Block || n->Type() == frontend::NodeKind::UncheckedBlock) {
    for (const Node* s : n->Statements()) {
      if (const Stmt* st = lowerStmt(ctx, s); st != nullptr) out.push_back(st);
    }
  } else if (const Stmt* st = lowerStmt(ctx, n); st != nullptr) {
    out.push_back(st);
  }
  return out;
}

namespace {
const Stmt* lowerStmtKind(const LowerCtx& ctx, const Node* n);
}  // namespace

const Stmt* lowerStmt(const LowerCtx& ctx, const Node* n) {
  const Stmt* s = lowerStmtKind(ctx, n);
  if (s != nullptr && ctx.Source != nullptr) {
    // The node is the module's own (just allocated); only its location is set here.
    const_cast<Stmt*>(s)->Loc = LocOf(ctx.Source->Path, ctx.Source->Content, n->Src());
  }
  return s;
}

namespace {
const Stmt* lowerStmtKind(const LowerCtx& ctx, const Node* n) {
  if (n == nullptr) return nullptr;
  Module& m = *ctx.Mod;
  using frontend::NodeKind;
  switch (n->Type()) {
    case NodeKind::Block:
      return m.New(BlockStmt{.Stmts = lowerBlockStmts(ctx, n)});
    case NodeKind::UncheckedBlock:
      return m.New(UncheckedStmt{.Body = lowerBlockStmts(ctx, n)});
    case NodeKind::Break:
      return m.New(BreakStmt{});
    case NodeKind::Continue:
      return m.New(ContinueStmt{});
    case NodeKind::PlaceholderStatement:
      return m.New(PlaceholderStmt{});
    case NodeKind::Return:
      return m.New(ReturnStmt{.Value = lowerExpr(ctx, n->Expression())});
    case NodeKind::IfStatement:
      return m.New(IfStmt{.Cond = lowerExpr(ctx, n->Condition()),
                          .Then = lowerBlockStmts(ctx, n->TrueBody()),
                          .Else = lowerBlockStmts(ctx, n->FalseBody())});
    case NodeKind::ForStatement:
      return m.New(ForStmt{.Init = lowerStmt(ctx, n->InitializationExpression()),
                           .Cond = lowerExpr(ctx, n->Condition()),
                           .Post = lowerStmt(ctx, n->LoopExpression()),
                           .Body = lowerBlockStmts(ctx, n->Body())});
    case NodeKind::WhileStatement:
      return m.New(WhileStmt{.Cond = lowerExpr(ctx, n->Condition()),
                             .Body = lowerBlockStmts(ctx, n->Body())});
    case NodeKind::EmitStatement:
      return namedCallStmt(ctx, n->EventCall(), &EmitStmt::EventName);
    case NodeKind::RevertStatement:
      return namedCallStmt(ctx, n->ErrorCall(), &RevertStmt::ErrorName);
    case NodeKind::ExpressionStatement: {
      const Node* e = n->Expression();
      if (e != nullptr && e->Type() == NodeKind::Assignment) {
        return m.New(AssignStmt{.Op = std::string(e->Operator()),
                                .LHS = lowerExpr(ctx, e->LeftHandSide()),
                                .RHS = lowerExpr(ctx, e->RightHandSide())});
      }
      return m.New(ExprStmt{.Expr = lowerExpr(ctx, e)});
    }
    case NodeKind::VariableDeclarationStatement:
      return lowerVarDecl(ctx, n);
    case NodeKind::TryStatement:
      return holeStmt(ctx, "UNSUPPORTED_TRY_CATCH", n);
    case NodeKind::InlineAssembly:
      return holeStmt(ctx, "UNSUPPORTED_YUL", n);
    default:
      // do-while, throw and anything newer: the hole names the node type.
      return holeStmt(ctx, "UNSUPPORTED_STMT_" + std::string(n->NodeType()), n);
  }
}
}  // namespace

const Expr* lowerExpr(const LowerCtx& ctx, const Node* n) {
  if (n == nullptr) return nullptr;
  Module& m = *ctx.Mod;
  TypeRef t = typeFromDescriptions(n->TypeDescriptions());
  using frontend::NodeKind;
  switch (n->Type()) {
    case NodeKind::Literal:
      return lowerLiteral(ctx, n, std::move(t));
    case NodeKind::Identifier:
      if (n->Name() == "selfdestruct") {
        return holeExpr(ctx, "UNSUPPORTED_SELFDESTRUCT", n, std::move(t));
      }
      if (ctx.Link != nullptr) {
        if (const Expr* ref = ctx.Link->LowerReference(ctx, n, t)) return ref;
      }
      return m.New(IdentExpr{.Type = std::move(t), .Name = std::string(n->Name())});
    case NodeKind::Conditional:
      return m.New(TernaryExpr{.Type = std::move(t),
                               .Cond = lowerExpr(ctx, n->Condition()),
                               .TrueExpr = lowerExpr(ctx, n->TrueExpression()),
                               .FalseExpr = lowerExpr(ctx, n->FalseExpression())});
    case NodeKind::IndexAccess:
      // Without an index the node names an array type (abi.decode(d, (uint[])));
      // it is not a value and has no IndexExpr form.
      if (n->IndexExpression() == nullptr) {
        return holeExpr(ctx, "UNSUPPORTED_EXPR_IndexAccess", n, std::move(t));
      }
      return m.New(IndexExpr{.Type = std::move(t),
                             .Base = lowerExpr(ctx, n->BaseExpression()),
                             .Index = lowerExpr(ctx, n->IndexExpression())});
    case NodeKind::FunctionCall:
      return lowerCall(ctx, n, std::move(t));
    case NodeKind::MemberAccess:
      return lowerMember(ctx, n, std::move(t));
    case NodeKind::NewExpression: {
      // new T[](n), new bytes(n) and new string(n) make a zero-filled value;
      // only contract creation has no Gno counterpart. The creation is the
      // callee "new" of a call whose type is the value's.
      const Node* tn = n->TypeName();
      if (tn != nullptr && (tn->Type() == NodeKind::ArrayTypeName ||
                            (tn->Type() == NodeKind::ElementaryTypeName &&
                             (tn->Name() == "bytes" || tn->Name() == "string")))) {
        return m.New(IdentExpr{.Type = lowerTypeName(tn, tn->TypeDescriptions()), .Name = "new"});
      }
      return holeExpr(ctx, "UNSUPPORTED_CREATE", n, std::move(t));
    }
    case NodeKind::UnaryOperation:
      // An operator on a user-defined value type is a function bound with
      // `using {f as -} for T global`, not the built-in one.
      if (ofValueType(n->SubExpression())) {
        return holeExpr(ctx, "UNSUPPORTED_USER_OPERATOR", n, std::move(t));
      }
      return m.New(UnaryExpr{.Type = std::move(t),
                             .Op = std::string(n->Operator()),
                             .Prefix = n->Prefix(),
                             .Operand = lowerExpr(ctx, n->SubExpression())});
    case NodeKind::BinaryOperation:
      if (ofValueType(n->LeftExpression())) {
        return holeExpr(ctx, "UNSUPPORTED_USER_OPERATOR", n, std::move(t));
      }
      return m.New(BinaryExpr{
          .Type = std::move(t),
          .Op = std::string(n->Operator()),
          .Left = lowerExpr(ctx, n->LeftExpression()),
          .Right = lowerExpr(ctx, n->RightExpression()),
          .CommonType = n->CommonType() != nullptr ? typeFromDescriptions(n->CommonType())
                                                   : TypeRef{}});
    case NodeKind::TupleExpression: {
      // An inline array ([a, b]) shares the node kind with tuples but is one
      // fixed-size array value (of the type the compiler gives it, T[N]).
      if (n->IsInlineArray()) {
        if (t.Kind != TypeKind::Array || t.ArrayLen == 0 || !t.ElemType) {
          return holeExpr(ctx, "UNSUPPORTED_EXPR_TupleExpression", n, std::move(t));
        }
        return m.New(
            ArrayLitExpr{.Type = std::move(t), .Elements = lowerExprs(ctx, n->Components())});
      }
      frontend::NodeList comps = n->Components();
      if (comps.size() == 1 && comps[0] != nullptr) return lowerExpr(ctx, comps[0]);
      return m.New(TupleExpr{.Type = std::move(t), .Components = lowerExprs(ctx, comps)});
    }
    case NodeKind::ElementaryTypeNameExpression: {
      TypeRef u = lowerTypeName(n->TypeName(), n->TypeDescriptions());
      std::string name(KindText(u.Kind));
      return m.New(IdentExpr{.Type = std::move(u), .Name = std::move(name)});
    }
    default:
      // Call options, slices and anything newer: the hole names the node type.
      return holeExpr(ctx, "UNSUPPORTED_EXPR_" + std::string(n->NodeType()), n, std::move(t));
  }
}

}  // namespace quarn::ir
