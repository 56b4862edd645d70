// Expressions and calls. Solidity's built-ins map onto the runtime library
// and the chain packages; anything without a faithful mapping marks the
// statement as a hole (emitCtx::unsupported) rather than writing text that
// would not compile.

#include <array>
#include <string>

#include "codegen/emit.h"
#include "ir/print.h"
#include "passes/gno_names.h"
#include "support/gotext.h"
#include "support/keccak256.h"
#include "support/sha256.h"

namespace quarn::codegen {
namespace {

const ir::IdentExpr* asIdent(const ir::Expr* e) {
  return e != nullptr ? e->As<ir::IdentExpr>() : nullptr;
}

bool isIdent(const ir::Expr* e, const char* name) {
  const auto* id = asIdent(e);
  return id != nullptr && id->Name == name;
}

bool isArith(const std::string& op) {
  return op == "+" || op == "-" || op == "*" || op == "/" || op == "%";
}

bool isCompare(const std::string& op) {
  return op == "<" || op == ">" || op == "<=" || op == ">=" || op == "==" || op == "!=";
}

bool isInteger(const ir::TypeRef& t) {
  return (t.Kind == ir::TypeKind::Uint || t.Kind == ir::TypeKind::Int) && t.BitSize >= 1;
}

ir::TypeRef u256Type() { return ir::MakeType(ir::TypeKind::Uint, 256); }

/// The wider of two integer types of the same signedness.
ir::TypeRef wider(const ir::TypeRef& a, const ir::TypeRef& b) {
  return b.BitSize > a.BitSize ? b : a;
}

/// A Gno [n]byte composite literal holding bytes from the left, zero-filled
/// to n bytes: "[4]byte{0x01, 0xff, 0xc9, 0xa7}", "[32]byte{}" when all zero.
std::string fixedBytesLiteral(const std::string& bytes, int64_t n) {
  size_t used = bytes.size();
  while (used > 0 && bytes[used - 1] == '\0') --used;
  std::string out = "[" + std::to_string(n) + "]byte{";
  static const char* kHex = "0123456789abcdef";
  for (size_t i = 0; i < used; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (i > 0) out += ", ";
    out += std::string("0x") + kHex[b >> 4] + kHex[b & 15];
  }
  return out + "}";
}

/// The big-endian bytes of a constant integer as a bytesN value of n bytes
/// (Solidity's bytesN of a number literal, right-aligned), or nothing when
/// the value is negative or does not fit.
std::optional<std::string> intToFixedBytes(const BigInt& v, int64_t n) {
  if (v.Neg || static_cast<int64_t>(v.BitLen()) > 8 * n) return std::nullopt;
  std::string bytes(static_cast<size_t>(n), '\0');
  for (size_t w = 0; w < v.Mag.size(); ++w) {
    for (size_t k = 0; k < 4; ++k) {
      const size_t pos = w * 4 + k;  // byte index from the low end
      if (pos >= bytes.size()) break;
      bytes[bytes.size() - 1 - pos] = static_cast<char>((v.Mag[w] >> (8 * k)) & 0xff);
    }
  }
  return fixedBytesLiteral(bytes, n);
}

bool isStringLiteralKind(const std::string& kind) {
  return kind == "string" || kind == "unicodeString" || kind == "hexString";
}

}  // namespace

ir::TypeRef emitCtx::operandType(const ir::BinaryExpr& b) {
  // The compiler's own choice: both operands are converted to the common
  // type and the operation is checked at its width (`uint8 a; a * 1000` is a
  // uint16 multiplication that overflows for a = 66).
  if (b.CommonType.Kind == ir::TypeKind::Uint || b.CommonType.Kind == ir::TypeKind::Int) {
    return b.CommonType;
  }
  ir::TypeRef l = resolveExprType(b.Left);
  ir::TypeRef r = resolveExprType(b.Right);
  if (b.Op == "**" || b.Op == "<<" || b.Op == ">>") {
    // The result has the base's type; a constant base takes the type the
    // compiler gave the whole expression.
    if (l.Kind == ir::TypeKind::IntConst) return b.Type;
    return l;
  }
  // A constant takes the other operand's type, unless that type cannot hold
  // it (uint8 x < 256): Solidity then compares in a type wide enough, and so
  // does quarn.
  auto fitting = [&](const ir::TypeRef& typed, const ir::Expr* constant) {
    auto c = foldConstant(constant);
    if (!c || !isInteger(typed) || typed.IsU256() || typed.IsWideSigned()) return typed;
    size_t need = c->BitLen() + (typed.Kind == ir::TypeKind::Int ? 1 : 0);
    // The width of the Gno type that holds the operand.
    const int64_t width = gnoIntBits(typed.BitSize);
    if (static_cast<int64_t>(need) <= width && !(c->Neg && typed.Kind == ir::TypeKind::Uint)) {
      return typed;
    }
    if (typed.Kind == ir::TypeKind::Uint && !c->Neg) {
      return c->BitLen() <= 64 ? ir::MakeType(ir::TypeKind::Uint, 64)
                               : ir::MakeType(ir::TypeKind::Uint, 256);
    }
    if (typed.Kind == ir::TypeKind::Int && need <= 64) return ir::MakeType(ir::TypeKind::Int, 64);
    return typed;
  };
  if (l.Kind == ir::TypeKind::IntConst && r.Kind != ir::TypeKind::IntConst)
    return fitting(r, b.Left);
  if (r.Kind == ir::TypeKind::IntConst) return fitting(l, b.Right);
  if (r.IsU256() && !l.IsU256()) return r;
  // Solidity converts both operands to the wider type of the same sign.
  if (isInteger(l) && isInteger(r) && l.Kind == r.Kind) return wider(l, r);
  return l;
}

namespace {

/// Whether e is a variable or an element or member of one, reached through
/// indexes and members. A value a function returns is not: Gno cannot assign
/// into it, and a storage reference a function returns has no Gno form.
bool rootedInVariable(const ir::Expr* e) {
  if (e == nullptr) return false;
  if (e->As<ir::IdentExpr>() != nullptr) return true;
  if (const auto* ix = e->As<ir::IndexExpr>()) return rootedInVariable(ix->Base);
  if (const auto* m = e->As<ir::MemberExpr>()) return rootedInVariable(m->Object);
  return false;
}

}  // namespace

bool emitCtx::isAssignable(const ir::Expr* e) {
  if (e == nullptr) return false;
  if (!rootedInVariable(e)) return false;
  if (const auto* id = asIdent(e)) {
    return localNames.count(id->Name) > 0 || stateVars.count(id->Name) > 0;
  }
  if (const auto* ix = e->As<ir::IndexExpr>()) {
    ir::TypeRef bt = resolveExprType(ix->Base);
    if (bt.Kind == ir::TypeKind::Bytes && bt.BitSize > 0) return false;  // bytesN is read-only
    return bt.Kind == ir::TypeKind::Array || bt.Kind == ir::TypeKind::Bytes;
  }
  if (const auto* m = e->As<ir::MemberExpr>()) {
    ir::TypeRef ot = resolveExprType(m->Object);
    return ot.Kind == ir::TypeKind::Struct && structs.count(ot.Name) > 0;
  }
  return false;
}

std::string emitCtx::emitExpr(const ir::Expr* e) {
  if (e == nullptr) return "";
  return std::visit(
      ir::Overloaded{
          [&](const ir::IdentExpr& k) -> std::string {
            if (auto it = localNames.find(k.Name); it != localNames.end()) {
              // A storage reference local holds a pointer; as a value it is
              // the referenced struct or array.
              if (structRefLocals.count(k.Name) || arrayRefLocals.count(k.Name)) {
                return "(*" + it->second + ")";
              }
              return it->second;
            }
            if (auto it = stateVars.find(k.Name); it != stateVars.end()) return it->second->GoName;
            if (auto it = funcs.find(k.Name); it != funcs.end()) {
              return bodyName(*it->second);
            }
            return unsupported("UNSUPPORTED_IDENTIFIER", k.Name);
          },
          [&](const ir::LiteralExpr& k) -> std::string { return emitLiteral(k, k.Type); },
          [&](const ir::MemberExpr& k) -> std::string {
            const ir::IdentExpr* obj = asIdent(k.Object);
            const std::string on = obj != nullptr ? obj->Name : "";
            const bool object_is_name = obj != nullptr && localNames.count(on) == 0 &&
                                        stateVars.count(on) == 0;
            if (object_is_name && on == "msg") {
              if (k.Member == "sender") {
                return fn != nullptr && fn->IsCrossing ? "cur.Previous().Address()"
                                                       : "unsafe.PreviousRealm().Address()";
              }
              if (k.Member == "value") {
                // The ugnot sent with the transaction reached this realm only
                // when the transaction's user called it directly (gnokey
                // maketx call -send). Through another realm or a maketx run
                // script the same coins could be counted again, so the value
                // is refused there rather than credited.
                const std::string prev = fn != nullptr && fn->IsCrossing
                                             ? "cur.Previous()"
                                             : "unsafe.PreviousRealm()";
                return "func() " + rt("U256") + " { " + rt("Require") + "(" + prev +
                       ".IsUserCall() && " + prev +
                       ".Address() == unsafe.OriginCaller(), \"msg.value: coins are credited "
                       "only when a user calls this realm directly (gnokey maketx call "
                       "-send), not through another realm or a maketx run script\"); return " +
                       rt("U256FromU64") + "(uint64(unsafe.OriginSend().AmountOf(\"ugnot\"))) }()";
              }
              return unsupported("UNSUPPORTED_GLOBAL", "msg." + k.Member);
            }
            if (object_is_name && on == "tx") {
              if (k.Member == "origin") return "unsafe.OriginCaller()";
              return unsupported("UNSUPPORTED_GLOBAL", "tx." + k.Member);
            }
            if (object_is_name && on == "block") {
              if (k.Member == "number") return "uint64(runtime.ChainHeight())";
              if (k.Member == "timestamp") return "uint64(time.Now().Unix())";
              return unsupported("UNSUPPORTED_GLOBAL", "block." + k.Member);
            }
            if (object_is_name) {
              if (auto it = enums.find(on); it != enums.end()) {
                return it->second->GoName + "_" + passes::enumMemberIdent(k.Member);
              }
            }
            if (object_is_name && on == "this") {
              if (auto it = funcs.find(k.Member); it != funcs.end()) return it->second->GoName;
              return unsupported("UNSUPPORTED_MEMBER", "this." + k.Member);
            }
            // type(T).max and type(T).min of integer types.
            if (const auto* tc = k.Object != nullptr ? k.Object->As<ir::CallExpr>() : nullptr;
                tc != nullptr && isIdent(tc->Callee, "type") && tc->Args.size() == 1 &&
                (k.Member == "max" || k.Member == "min")) {
              ir::TypeRef t = tc->Args[0]->ExprType();
              if (!isInteger(t) || t.BitSize > 256) {
                return unsupported("UNSUPPORTED_TYPE_INFO", "type(...)." + k.Member);
              }
              if (t.Kind == ir::TypeKind::Uint) {
                if (k.Member == "min") return t.IsU256() ? rt("U256Zero") + "()" : "0";
                BigInt max =
                    *BigInt::Parse("0x" + std::string(static_cast<size_t>(t.BitSize / 4), 'f'));
                if (t.IsU256()) {
                  return rt("U256FromString") + "(" + support::Quote(max.Decimal()) + ")";
                }
                return gnoType(t) + "(" + max.Decimal() + ")";
              }
              BigInt half =
                  *BigInt::Parse("0x8" + std::string(static_cast<size_t>(t.BitSize / 4 - 1), '0'));
              std::string v = half.Decimal();
              if (t.IsWideSigned()) {
                if (k.Member == "min") {
                  half.Neg = true;
                  return wideSignedConstant(half);
                }
                return wideSignedConstant(*BigInt::Parse(
                    "0x7" + std::string(static_cast<size_t>(t.BitSize / 4 - 1), 'f')));
              }
              if (k.Member == "min") return gnoType(t) + "(-" + v + ")";
              // max = 2^(n-1) - 1.
              return gnoType(t) + "(" + std::to_string(*half.U64() - 1) + ")";
            }
            ir::TypeRef ot = resolveExprType(k.Object);
            if (k.Member == "balance" && ot.Kind == ir::TypeKind::Address) {
              return rt("U256FromU64") + "(uint64(banker.NewReadonlyBanker().GetCoin(" +
                     emitExpr(k.Object) + ", \"ugnot\")))";
            }
            if (k.Member == "length") {
              if (ot.Kind != ir::TypeKind::Array && ot.Kind != ir::TypeKind::Bytes &&
                  ot.Kind != ir::TypeKind::String) {
                return unsupported("UNSUPPORTED_MEMBER", "length of " + ir::TypeText(ot));
              }
              if (ot.Kind == ir::TypeKind::String) {
                return unsupported("UNSUPPORTED_MEMBER", "length of a string");
              }
              if (!typeSupported(ot)) {
                return unsupported("UNSUPPORTED_MEMBER", "length of " + ir::TypeText(ot));
              }
              if (obj != nullptr && arrayRefLocals.count(on)) {
                return "uint64(len(*" + localNames[on] + "))";
              }
              return "uint64(len(" + emitExpr(k.Object) + "))";
            }
            if (ot.Kind == ir::TypeKind::Struct) {
              auto st = structs.find(ot.Name);
              if (st == structs.end()) return unsupported("UNSUPPORTED_TYPE", ir::TypeText(ot));
              std::string field;
              for (const ir::Param& f : st->second->Fields) {
                if (f.Name == k.Member) field = f.GoName;
              }
              if (field.empty()) field = passes::exportCamel(k.Member);
              if (auto a = unwrapMappingAccess(k.Object)) {
                if (lvalue) {
                  return std::string(passes::kStructGetOrInitPrefix) + st->second->GoName + "(" +
                         a->target + ", " + a->key + ")." + field;
                }
                return emitMapRead(*a) + "." + field;
              }
              // Through a storage reference the pointer reaches the field.
              if (obj != nullptr && structRefLocals.count(on)) return localNames[on] + "." + field;
              return emitExpr(k.Object) + "." + field;
            }
            return unsupported("UNSUPPORTED_MEMBER", k.Member + " of " + ir::TypeText(ot));
          },
          [&](const ir::IndexExpr& k) -> std::string {
            if (auto a = unwrapMappingAccess(e)) return emitMapRead(*a);
            ir::TypeRef bt = resolveExprType(k.Base);
            if (bt.Kind == ir::TypeKind::Mapping) {
              return unsupported("UNSUPPORTED_MAPPING_REF", "a mapping reached through a local");
            }
            if ((bt.Kind != ir::TypeKind::Array && bt.Kind != ir::TypeKind::Bytes) ||
                !typeSupported(bt)) {
              return unsupported("UNSUPPORTED_INDEX", "index into " + ir::TypeText(bt));
            }
            std::string base = emitExpr(k.Base);
            std::string index;
            ir::TypeRef it = resolveExprType(k.Index);
            if (auto c = foldConstant(k.Index); c && !it.IsU256()) {
              auto v = c->U64();
              if (!v) return unsupported("UNSUPPORTED_INDEX", "negative or huge constant index");
              index = std::to_string(*v);
            } else {
              index = emitExpr(k.Index);
              if (it.IsU256()) index += rtMethod("Uint64") + "()";
              else if (!isInteger(it)) return unsupported("UNSUPPORTED_INDEX", ir::TypeText(it));
            }
            if (bt.Kind == ir::TypeKind::Bytes && !lvalue) {
              // bytes[i] and bytesN[i] are bytes1 values.
              return "[1]byte{" + base + "[" + index + "]}";
            }
            return base + "[" + index + "]";
          },
          [&](const ir::BinaryExpr& k) -> std::string {
            if (k.Type.Kind == ir::TypeKind::IntConst) {
              if (auto c = foldConstant(e)) return c->Decimal();
              return unsupported("UNSUPPORTED_CONSTANT", "constant expression");
            }
            if (k.Op == "&&" || k.Op == "||") {
              return "(" + emitExpr(k.Left) + " " + k.Op + " " + emitExpr(k.Right) + ")";
            }
            ir::TypeRef t = operandType(k);
            if (k.Op == "**") {
              std::string l = emitExprAs(k.Left, t);
              std::string exp;
              if (auto c = foldConstant(k.Right)) {
                auto v = c->U64();
                if (!v) return unsupported("UNSUPPORTED_EXPONENT", "negative or huge exponent");
                exp = std::to_string(*v);
              } else {
                ir::TypeRef et = resolveExprType(k.Right);
                exp = emitExpr(k.Right);
                if (et.IsU256()) exp += rtMethod("Uint64") + "()";
                else if (et.IsU64OrSmaller()) exp = "uint64(" + exp + ")";
                else return unsupported("UNSUPPORTED_EXPONENT", ir::TypeText(et));
              }
              if (!isInteger(t))
                return unsupported("UNSUPPORTED_OPERAND_TYPE", "** on non-integer");
              return emitArith("**", l, exp, t);
            }
            if (k.Op == "<<" || k.Op == ">>") {
              if (!isInteger(t)) return unsupported("UNSUPPORTED_OPERAND_TYPE", k.Op);
              return emitShift(k.Op, emitExprAs(k.Left, t), k.Right, t);
            }
            std::string l = emitExprAs(k.Left, t);
            std::string r = emitExprAs(k.Right, t);
            if (isArith(k.Op)) return emitArith(k.Op, l, r, t);
            if (isCompare(k.Op)) {
              if (t.IsU256() || t.IsWideSigned()) return emitU256Cmp(k.Op, l, r);
              if (t.Kind == ir::TypeKind::Bytes && t.BitSize == 0) {
                return unsupported("UNSUPPORTED_COMPARISON", "comparison of dynamic bytes");
              }
              if ((t.Kind == ir::TypeKind::String || t.Kind == ir::TypeKind::Bytes) &&
                  k.Op != "==" && k.Op != "!=") {
                return unsupported("UNSUPPORTED_COMPARISON", k.Op);
              }
              if (!typeSupported(t) && t.Kind != ir::TypeKind::IntConst) {
                return unsupported("UNSUPPORTED_COMPARISON", ir::TypeText(t));
              }
              return "(" + l + " " + k.Op + " " + r + ")";
            }
            if (k.Op == "&" || k.Op == "|" || k.Op == "^") return emitBitwise(k.Op, l, r, t);
            return unsupported("UNSUPPORTED_OPERATOR", k.Op);
          },
          [&](const ir::UnaryExpr& k) -> std::string {
            if (k.Op == "-") {
              if (auto c = foldConstant(e)) return c->Decimal();
              ir::TypeRef t = resolveExprType(k.Operand);
              std::string x = emitExpr(k.Operand);
              if (!t.IsSigned64OrSmaller() && !t.IsWideSigned()) {
                return unsupported("UNSUPPORTED_OPERAND_TYPE", "- on " + ir::TypeText(t));
              }
              if (unchecked && !t.IsWideSigned()) return "-" + nonConstant(x, t);
              return emitSignedNeg(x, t);
            }
            if (k.Op == "!") return "!" + emitExpr(k.Operand);
            if (k.Op == "~") {
              if (k.Type.Kind == ir::TypeKind::IntConst) {
                if (auto c = foldConstant(e)) return c->Decimal();
                return unsupported("UNSUPPORTED_CONSTANT", "~ on a constant");
              }
              ir::TypeRef t = resolveExprType(k.Operand);
              return emitComplement(emitExpr(k.Operand), t);
            }
            // ++, -- and delete are statements in Gno; Part of a larger
            // expression they have no faithful form here.
            return unsupported("UNSUPPORTED_SIDE_EFFECT_IN_EXPRESSION", k.Op);
          },
          [&](const ir::TernaryExpr& k) -> std::string {
            // Only the chosen branch is evaluated, as in Solidity.
            ir::TypeRef t = resolveExprType(e);
            if (t.Kind == ir::TypeKind::IntConst) {
              ir::TypeRef a = resolveExprType(k.TrueExpr);
              t = a.Kind != ir::TypeKind::IntConst ? a : resolveExprType(k.FalseExpr);
            }
            if (!typeSupported(t)) {
              return unsupported("UNSUPPORTED_CONDITIONAL", "conditional of " + ir::TypeText(t));
            }
            std::string c = emitExpr(k.Cond);
            std::string a = emitExprAs(k.TrueExpr, t);
            std::string b = emitExprAs(k.FalseExpr, t);
            return "func() " + gnoType(t) + " {\nif " + c + " {\nreturn " + a + "\n}\nreturn " + b +
                   "\n}()";
          },
          [&](const ir::TupleExpr& k) -> std::string {
            std::vector<std::string> parts;
            for (const ir::Expr* c : k.Components)
              parts.push_back(c == nullptr ? "_" : emitExpr(c));
            return support::Join(parts, ", ");
          },
          [&](const ir::ArrayLitExpr& k) -> std::string {
            // [a, b, c] is one value of T[N]: a Gno array literal whose
            // elements are converted to T, as the compiler converts them.
            const ir::TypeRef& t = k.Type;
            if (!t.ElemType || t.ArrayLen != static_cast<int64_t>(k.Elements.size()) ||
                !typeSupported(t)) {
              return unsupported("UNSUPPORTED_INLINE_ARRAY", ir::TypeText(t));
            }
            std::vector<std::string> parts;
            // An inline array is a memory value: storage elements are copied in.
            ir::TypeRef et = *t.ElemType;
            et.Location = ir::DataLocation::Memory;
            for (const ir::Expr* el : k.Elements) {
              if (el == nullptr) return unsupported("UNSUPPORTED_INLINE_ARRAY", "empty element");
              parts.push_back(emitExprAs(el, et));
            }
            return gnoType(t) + "{" + support::Join(parts, ", ") + "}";
          },
          [&](const ir::CallExpr& k) -> std::string { return emitCall(k); },
          [&](const ir::HoleExpr& k) -> std::string {
            resolve::HoleResolution r = resolveHole(k.Hole, /*in_expression=*/true);
            if (r.Source == resolve::kSourceStub) {
              // A stub is a panic statement, not a value: the statement that
              // holds the hole becomes the stub.
              if (!pending) pending = PendingHole{k.Hole, r};
              return "/* hole " + k.Hole->ID + " */";
            }
            // Code quarn did not write may call anything in the runtime.
            runtimeUses.All = true;
            // Parenthesised, so that the answer keeps its own meaning
            // whatever operators stand around it.
            return "(" +
                   QualifyRuntimeNames(support::TrimSpace(r.GnoCode), rtPrefix, rtFuncPrefix) +
                   ")";
          },
      },
      static_cast<const ir::ExprVariant&>(*e));
}

std::string emitCtx::emitLiteral(const ir::LiteralExpr& lit, const ir::TypeRef& target) {
  // A literal where a bytesN value is expected: a number gives its
  // big-endian bytes, right-aligned; a string gives its bytes, left-aligned
  // and zero-filled (the compiler has checked that either fits).
  if (target.Kind == ir::TypeKind::Bytes && target.BitSize > 0) {
    if (lit.Kind == "number") {
      auto v = BigInt::Parse(lit.Value);
      std::optional<std::string> text = v ? intToFixedBytes(*v, target.BitSize) : std::nullopt;
      if (!text) {
        return unsupported("UNSUPPORTED_LITERAL", lit.Value + " as " + ir::TypeText(target));
      }
      return *text;
    }
    if (isStringLiteralKind(lit.Kind)) {
      if (static_cast<int64_t>(lit.Value.size()) > target.BitSize) {
        return unsupported("UNSUPPORTED_LITERAL", "string longer than " + ir::TypeText(target));
      }
      return fixedBytesLiteral(lit.Value, target.BitSize);
    }
  }
  if (target.Kind == ir::TypeKind::Bytes && target.BitSize == 0 && isStringLiteralKind(lit.Kind)) {
    return "[]byte(" + support::Quote(lit.Value) + ")";
  }
  if (lit.Kind == "number") {
    auto v = BigInt::Parse(lit.Value);
    if (!v) return unsupported("UNSUPPORTED_LITERAL", lit.Value);
    if (target.IsU256()) {
      if (auto small = v->U64()) return rt("U256FromU64") + "(" + std::to_string(*small) + ")";
      return rt("U256FromString") + "(" + support::Quote(v->Decimal()) + ")";
    }
    if (target.IsWideSigned()) return wideSignedConstant(*v);
    std::string text;
    for (char c : lit.Value) {
      if (c != '_') text.push_back(c);
    }
    // Exponent forms are floating-point constants in Gno: write the number.
    if (text.find_first_of("eE.") != std::string::npos && text.rfind("0x", 0) != 0) {
      return v->Decimal();
    }
    return text;
  }
  if (isStringLiteralKind(lit.Kind)) return support::Quote(lit.Value);
  if (lit.Kind == "address") return "address(" + support::Quote(lit.Value) + ")";
  if (lit.Kind == "bool") return lit.Value;
  return unsupported("UNSUPPORTED_LITERAL", lit.Kind);
}

std::string emitCtx::emitExprAs(const ir::Expr* e, const ir::TypeRef& target) {
  if (e == nullptr) return "";
  if (const auto* lit = e->As<ir::LiteralExpr>()) return emitLiteral(*lit, target);
  if (auto c = foldConstant(e)) {
    ir::TypeRef ct = e->ExprType();
    if (ct.Kind == ir::TypeKind::IntConst || e->As<ir::UnaryExpr>() != nullptr) {
      if (target.Kind == ir::TypeKind::Bytes && target.BitSize > 0) {
        if (auto text = intToFixedBytes(*c, target.BitSize)) return *text;
        return unsupported("UNSUPPORTED_CONSTANT", "constant as " + ir::TypeText(target));
      }
      if (target.IsU256()) {
        if (c->Neg) return unsupported("UNSUPPORTED_CONSTANT", "negative uint constant");
        if (auto small = c->U64()) return rt("U256FromU64") + "(" + std::to_string(*small) + ")";
        return rt("U256FromString") + "(" + support::Quote(c->Decimal()) + ")";
      }
      if (target.IsWideSigned()) return wideSignedConstant(*c);
      return c->Decimal();
    }
  }
  ir::TypeRef s = resolveExprType(e);
  if (target.Kind == ir::TypeKind::Array && s.Kind == ir::TypeKind::Array && target.ElemType &&
      s.ElemType && gnoType(target) != gnoType(s)) {
    return emitArrayConversion(e, s, target);
  }
  std::string x = emitExpr(e);
  if (target.IsU256() && s.Kind == ir::TypeKind::Uint && !s.IsU256()) {
    if (support::HasPrefix(x, "uint64(")) return rt("U256FromU64") + "(" + x + ")";
    return rt("U256FromU64") + "(uint64(" + x + "))";
  }
  // Implicit widening into a wide signed type: the compiler allows it only
  // when every value of the source fits.
  if (target.IsWideSigned()) return toWideSigned(x, s, target);
  if ((target.IsU64OrSmaller() && s.IsU64OrSmaller()) ||
      (target.IsSigned64OrSmaller() && s.IsSigned64OrSmaller())) {
    if (gnoType(target) != gnoType(s)) return gnoType(target) + "(" + x + ")";
  }
  return copiedFor(e, target, std::move(x));
}

std::optional<std::string> emitCtx::constantBytes(const ir::Expr* e, int depth) const {
  if (e == nullptr || depth > 8) return std::nullopt;
  if (const auto* lit = e->As<ir::LiteralExpr>()) {
    if (isStringLiteralKind(lit->Kind)) return lit->Value;
    return std::nullopt;
  }
  // bytes("...") and string("..."): the same bytes.
  if (const auto* c = e->As<ir::CallExpr>(); c != nullptr && c->IsTypeCast && c->Args.size() == 1) {
    const ir::TypeRef& t = c->CastTarget;
    if ((t.Kind == ir::TypeKind::Bytes && t.BitSize == 0) || t.Kind == ir::TypeKind::String) {
      return constantBytes(c->Args[0], depth + 1);
    }
    return std::nullopt;
  }
  // A string or bytes constant of the contract, by its initialiser.
  if (const auto* id = asIdent(e); id != nullptr && localNames.count(id->Name) == 0) {
    auto it = stateVars.find(id->Name);
    if (it != stateVars.end() && it->second->Constant && it->second->InitialValue != nullptr) {
      return constantBytes(it->second->InitialValue, depth + 1);
    }
  }
  return std::nullopt;
}

std::string emitCtx::emitHash(const std::string& name, const ir::Expr* arg) {
  // Input known at conversion time: the digest is written as a constant, so
  // a role constant such as keccak256("MINTER_ROLE") costs nothing at load.
  if (auto bytes = constantBytes(arg)) {
    const std::array<uint8_t, 32> d =
        name == "keccak256" ? support::Keccak256(*bytes) : support::Sha256(*bytes);
    return fixedBytesLiteral(std::string(d.begin(), d.end()), 32);
  }
  // Otherwise the chain's own hashing: crypto/keccak256 is the EVM's Keccak.
  const ir::TypeRef t = resolveExprType(arg);
  if (t.Kind == ir::TypeKind::Bytes && t.BitSize == 0) {
    return name + ".Sum256(" + emitExpr(arg) + ")";
  }
  return unsupported("UNSUPPORTED_HASH", name + " of " + ir::TypeText(t));
}

std::string emitCtx::wideSignedConstant(const BigInt& v) const {
  BigInt mag = v;
  mag.Neg = false;
  const auto m = mag.U64();
  if (m && (*m < (uint64_t{1} << 63) || (v.Neg && *m == (uint64_t{1} << 63)))) {
    return rt("I256FromI64") + "(" + v.Decimal() + ")";
  }
  return rt("I256FromString") + "(" + support::Quote(v.Decimal()) + ")";
}

std::string emitCtx::toWideSigned(const std::string& x, const ir::TypeRef& s,
                                  const ir::TypeRef& target) {
  if (s.IsWideSigned()) {
    // Narrowing keeps the low bits, sign-extended; widening changes nothing.
    if (s.BitSize > target.BitSize) {
      return x + rtMethod("WrapBits") + "(" + std::to_string(target.BitSize) + ")";
    }
    return x;
  }
  if (s.IsSigned64OrSmaller()) {
    if (support::HasPrefix(x, "int64(")) return rt("I256FromI64") + "(" + x + ")";
    return rt("I256FromI64") + "(int64(" + x + "))";
  }
  if (s.IsU64OrSmaller()) {
    if (support::HasPrefix(x, "uint64(")) return rt("I256FromU64") + "(" + x + ")";
    return rt("I256FromU64") + "(uint64(" + x + "))";
  }
  if (s.IsU256()) {
    // The same bits read as signed, then the target's width: uint128 to
    // int128 turns 2^127 into -2^127, as Solidity's conversion does.
    std::string text = rt("I256FromU256") + "(" + x + ")";
    if (target.BitSize < 256) {
      text += rtMethod("WrapBits") + "(" + std::to_string(target.BitSize) + ")";
    }
    return text;
  }
  return unsupported("UNSUPPORTED_CONVERSION",
                     ir::TypeText(target) + "(" + ir::TypeText(s) + ")");
}

std::string emitCtx::emitArrayConversion(const ir::Expr* e, const ir::TypeRef& s,
                                         const ir::TypeRef& target) {
  if (!typeSupported(target) || !typeSupported(s)) {
    return unsupported("UNSUPPORTED_ARRAY_CONVERSION",
                       ir::TypeText(s) + " as " + ir::TypeText(target));
  }
  // An inline array [a, b, c] is written with the target's shape and element
  // type, each element converted; a fixed target longer than the list keeps
  // zeros in the rest, as Solidity's copy clears them.
  if (const auto* lit = e->As<ir::ArrayLitExpr>();
      lit != nullptr && (target.ArrayLen == 0 ||
                         target.ArrayLen >= static_cast<int64_t>(lit->Elements.size()))) {
    std::vector<std::string> parts;
    for (const ir::Expr* el : lit->Elements) {
      if (el == nullptr) return unsupported("UNSUPPORTED_INLINE_ARRAY", "empty element");
      parts.push_back(emitExprAs(el, *target.ElemType));
    }
    return gnoType(target) + "{" + support::Join(parts, ", ") + "}";
  }
  // A fixed array copied into a dynamic one of the same element type: a new
  // slice with copies of the elements (the parameter makes the value
  // addressable whatever expression gave it).
  if (target.ArrayLen == 0 && s.ArrayLen > 0 && gnoType(*target.ElemType) == gnoType(*s.ElemType)) {
    const std::string tt = gnoType(target);
    return "func(a " + gnoType(s) + ") " + tt + " {\nreturn append(" + tt + "(nil), a[:]...)\n}(" +
           emitExpr(e) + ")";
  }
  // Other shapes (another length, another element type or dimension) would
  // need a copy with conversions that quarn does not write.
  return unsupported("UNSUPPORTED_ARRAY_CONVERSION",
                     ir::TypeText(s) + " as " + ir::TypeText(target));
}

std::string emitCtx::emitCall(const ir::CallExpr& call) {
  const ir::Expr* callee = call.Callee;
  const ir::IdentExpr* cid = asIdent(callee);
  const auto* cm = callee != nullptr ? callee->As<ir::MemberExpr>() : nullptr;

  // 1. Struct construction.
  if (call.IsStructCtor) {
    auto it = structs.find(call.Type.Name);
    if (it == structs.end()) return unsupported("UNSUPPORTED_TYPE", call.Type.Name);
    const ir::StructDef& sd = *it->second;
    std::vector<std::string> pairs;
    for (size_t i = 0; i < call.Args.size() && i < sd.Fields.size(); ++i) {
      // The struct made is a memory value: a storage argument is copied in.
      ir::TypeRef ft = sd.Fields[i].Type;
      ft.Location = ir::DataLocation::Memory;
      if (losesMemoryAlias(call.Args[i], ft, "")) {
        return unsupported("UNSUPPORTED_MEMORY_ALIAS",
                           "memory " + ir::TypeText(ft) + " shared by a new " + sd.Name);
      }
      pairs.push_back(sd.Fields[i].GoName + ": " + emitExprAs(call.Args[i], ft));
    }
    return sd.GoName + "{" + support::Join(pairs, ", ") + "}";
  }

  // 2. Type conversion.
  if (call.IsTypeCast && call.Args.size() == 1) {
    const ir::Expr* a = call.Args[0];
    const ir::TypeRef& t = call.CastTarget;
    ir::TypeRef s = resolveExprType(a);
    if (isTokenType(t)) {
      // The token stays an address; each call looks it up.
      if (isTokenType(s)) return emitExpr(a);
      if (s.Kind != ir::TypeKind::Address) {
        return unsupported("UNSUPPORTED_CONVERSION", "IERC20(" + ir::TypeText(s) + ")");
      }
      return emitExprAs(a, ir::MakeType(ir::TypeKind::Address));
    }
    if (t.Kind == ir::TypeKind::Address) {
      if (const auto* lit = a->As<ir::LiteralExpr>(); lit != nullptr && lit->Value == "0") {
        return "address(\"\")";
      }
      if (auto c = foldConstant(a); c && c->IsZero()) return "address(\"\")";
      if (isIdent(a, "this")) {
        // Outside a crossing function the current realm is whoever called
        // in; the realm's own address follows from its package path.
        return fn != nullptr && fn->IsCrossing ? "cur.Address()"
                                               : "chain.PackageAddress(" +
                                                     support::Quote(ownPkgPath()) + ")";
      }
      if (s.Kind == ir::TypeKind::Address || isTokenType(s)) return emitExpr(a);
      return unsupported("UNSUPPORTED_CONVERSION", "address(" + ir::TypeText(s) + ")");
    }
    if (t.IsWideSigned()) {
      if (s.Kind == ir::TypeKind::IntConst || a->As<ir::LiteralExpr>()) return emitExprAs(a, t);
      if (!isInteger(s)) {
        return unsupported("UNSUPPORTED_CONVERSION", ir::TypeText(t) + "(" + ir::TypeText(s) + ")");
      }
      return toWideSigned(emitExpr(a), s, t);
    }
    if (s.IsWideSigned() && isInteger(t)) {
      // Explicit narrowing or a change of sign at the same width keeps the
      // low bits of the two's complement value.
      std::string x = emitExpr(a);
      if (t.IsU256()) {
        x += rtMethod("AsU256") + "()";
        return t.BitSize < 256 ? x + rtMethod("Trunc") + "(" + std::to_string(t.BitSize) + ")" : x;
      }
      if (t.Kind == ir::TypeKind::Uint) {
        std::string text = gnoType(t) + "(" + x + rtMethod("Low64") + "())";
        if (!isGnoIntBits(t.BitSize)) {
          text = "(" + text + " & " + std::to_string((uint64_t{1} << t.BitSize) - 1) + ")";
        }
        return text;
      }
      if (!isGnoIntBits(t.BitSize)) {
        x += rtMethod("WrapBits") + "(" + std::to_string(t.BitSize) + ")";
      }
      std::string text = "int64(" + x + rtMethod("Low64") + "())";
      return gnoType(t) == "int64" ? text : gnoType(t) + "(" + text + ")";
    }
    if (t.IsU256()) {
      if (s.IsU256() && s.BitSize > t.BitSize) {
        // An explicit narrowing keeps the low bits, as Solidity does.
        return emitExpr(a) + rtMethod("Trunc") + "(" + std::to_string(t.BitSize) + ")";
      }
      if (s.Kind == ir::TypeKind::Uint || s.Kind == ir::TypeKind::IntConst ||
          a->As<ir::LiteralExpr>()) {
        return emitExprAs(a, t);
      }
      return unsupported("UNSUPPORTED_CONVERSION", ir::TypeText(t) + "(" + ir::TypeText(s) + ")");
    }
    if (isInteger(t)) {
      if (s.Kind == ir::TypeKind::IntConst || a->As<ir::LiteralExpr>() != nullptr) {
        return gnoType(t) + "(" + emitExprAs(a, t) + ")";
      }
      std::string x = emitExpr(a);
      if (s.IsU256()) {
        if (t.Kind != ir::TypeKind::Uint)
          return unsupported("UNSUPPORTED_CONVERSION", "int(uint256)");
        x = x + rtMethod("Low64") + "()";
      } else if (!isInteger(s) && !(s.Kind == ir::TypeKind::Enum && enums.count(s.Name))) {
        return unsupported("UNSUPPORTED_CONVERSION", ir::TypeText(t) + "(" + ir::TypeText(s) + ")");
      }
      std::string text = gnoType(t) + "(" + x + ")";
      const int64_t n = t.BitSize;
      if (t.Kind == ir::TypeKind::Uint && !isGnoIntBits(n) &&
          (s.IsU256() || s.BitSize > n || s.Kind == ir::TypeKind::Int)) {
        text = "(" + text + " & " + std::to_string((uint64_t{1} << n) - 1) + ")";
      }
      if (t.Kind == ir::TypeKind::Int && !isGnoIntBits(n) && s.BitSize > n) {
        return unsupported("UNSUPPORTED_CONVERSION", "narrowing to int" + std::to_string(n));
      }
      return text;
    }
    if (t.Kind == ir::TypeKind::Enum) {
      if (enums.count(t.Name) == 0) return unsupported("UNSUPPORTED_TYPE", t.Name);
      // A constant was checked by the compiler; any other number is checked
      // here (Solidity's Panic 0x21), a uint256 first for fitting 64 bits.
      if (foldConstant(a)) return gnoType(t) + "(" + emitExpr(a) + ")";
      const std::string of = std::string(passes::kEnumOfPrefix) + gnoType(t);
      if (s.IsU256()) return of + "(" + emitExpr(a) + rtMethod("Uint64") + "())";
      return of + "(uint64(" + emitExpr(a) + "))";
    }
    if (t.Kind == ir::TypeKind::Bytes && t.BitSize > 0) {
      if (auto c = foldConstant(a); c && c->IsZero()) return gnoType(t) + "{}";
      // bytes4(0x01ffc9a7), bytes2("ab"): the literal's bytes.
      if (const auto* lit = a->As<ir::LiteralExpr>()) return emitLiteral(*lit, t);
      if (s.Kind == ir::TypeKind::IntConst) return emitExprAs(a, t);
      if (s.Kind == ir::TypeKind::Bytes && s.BitSize == t.BitSize) return emitExpr(a);
      return unsupported("UNSUPPORTED_CONVERSION", ir::TypeText(t) + "(" + ir::TypeText(s) + ")");
    }
    if (t.Kind == ir::TypeKind::Bytes &&
        (s.Kind == ir::TypeKind::String || (s.Kind == ir::TypeKind::Bytes && s.BitSize == 0))) {
      return "[]byte(" + emitExpr(a) + ")";
    }
    if (t.Kind == ir::TypeKind::String &&
        (s.Kind == ir::TypeKind::String || (s.Kind == ir::TypeKind::Bytes && s.BitSize == 0))) {
      return "string(" + emitExpr(a) + ")";
    }
    if (t.Kind == ir::TypeKind::Bool && s.Kind == ir::TypeKind::Bool) return emitExpr(a);
    if (t.Kind == ir::TypeKind::Contract) return "any(" + emitExpr(a) + ")";
    return unsupported("UNSUPPORTED_CONVERSION", ir::TypeText(t) + "(" + ir::TypeText(s) + ")");
  }

  // Creation of a memory array, bytes or string of a given length.
  if (cid != nullptr && cid->Name == "new" && localNames.count("new") == 0) {
    const ir::TypeRef& t = cid->Type;
    if (call.Args.size() != 1) return unsupported("UNSUPPORTED_CREATE", "new with arguments");
    std::string len;
    if (auto c = foldConstant(call.Args[0])) {
      auto v = c->U64();
      if (!v) return unsupported("UNSUPPORTED_CREATE", "negative or huge length");
      len = std::to_string(*v);
    } else {
      ir::TypeRef lt = resolveExprType(call.Args[0]);
      len = emitExpr(call.Args[0]);
      // A length beyond 64 bits reverts, as the allocation would in Solidity.
      if (lt.IsU256()) len += rtMethod("Uint64") + "()";
      else if (!isInteger(lt)) return unsupported("UNSUPPORTED_CREATE", ir::TypeText(lt));
    }
    if (t.Kind == ir::TypeKind::Array && t.ArrayLen == 0 && typeSupported(t)) {
      return "make(" + gnoType(t) + ", " + len + ")";
    }
    if (t.Kind == ir::TypeKind::Bytes && t.BitSize == 0) return "make([]byte, " + len + ")";
    if (t.Kind == ir::TypeKind::String) return "string(make([]byte, " + len + "))";
    return unsupported("UNSUPPORTED_CREATE", "new " + ir::TypeText(t));
  }

  // 3. Solidity's error handling.
  if (cid != nullptr && localNames.count(cid->Name) == 0 && funcs.count(cid->Name) == 0) {
    const std::string& n = cid->Name;
    if (n == "assert" && !call.Args.empty()) {
      return rt("Assert") + "(" + emitExpr(call.Args[0]) + ")";
    }
    if (n == "revert") {
      if (call.Args.empty()) return rt("Revert") + "(\"\")";
      if (resolveExprType(call.Args[0]).Kind != ir::TypeKind::String) {
        return unsupported("UNSUPPORTED_REVERT", "revert with a non-string argument");
      }
      return rt("Revert") + "(" + emitExpr(call.Args[0]) + ")";
    }
    if ((n == "keccak256" || n == "sha256") && call.Args.size() == 1) {
      return emitHash(n, call.Args[0]);
    }
    if (n == "require" && call.Args.size() == 1) {
      return rt("Require") + "(" + emitExpr(call.Args[0]) + ", \"\")";
    }
    if (n == "require" && call.Args.size() >= 2) {
      if (resolveExprType(call.Args[1]).Kind != ir::TypeKind::String) {
        return unsupported("UNSUPPORTED_REQUIRE", "require with a custom error");
      }
      return rt("Require") + "(" + emitExpr(call.Args[0]) + ", " + emitExpr(call.Args[1]) + ")";
    }
  }

  // 4. Library calls with a runtime counterpart, and string concatenation.
  if (cm != nullptr) {
    const ir::IdentExpr* lib = asIdent(cm->Object);
    const std::string ln = lib != nullptr ? lib->Name : "";
    const size_t n = call.Args.size();
    if (ln == "PRBMath" && cm->Member == "mulDiv" && n == 3) {
      return rt("MulDiv") + "(" + emitExprAs(call.Args[0], u256Type()) + ", " +
             emitExprAs(call.Args[1], u256Type()) + ", " + emitExprAs(call.Args[2], u256Type()) +
             ")";
    }
    if (ln == "SafeERC20" && n >= 1) {
      const char* method = cm->Member == "safeTransfer"       ? "transfer"
                           : cm->Member == "safeTransferFrom" ? "transferFrom"
                           : cm->Member == "forceApprove"     ? "approve"
                                                              : nullptr;
      if (method != nullptr) {
        ir::ExprList rest(call.Args.begin() + 1, call.Args.end());
        std::string text = emitTokenCall(method, call.Args[0], rest);
        return rt("Require") + "(" + text + ", \"SafeERC20: " + method + " failed\")";
      }
    }
    if (ln == "string" && cm->Member == "concat") {
      std::vector<std::string> parts;
      for (const ir::Expr* a : call.Args)
        parts.push_back(emitExprAs(a, ir::MakeType(ir::TypeKind::String)));
      if (parts.empty()) return "\"\"";
      return "(" + support::Join(parts, " + ") + ")";
    }
  }

  // 5. Calls of the contract's own functions, and of ERC-20 tokens.
  const ir::Function* f = nullptr;
  std::string callee_text;
  if (cid != nullptr && localNames.count(cid->Name) == 0) {
    if (auto it = funcs.find(cid->Name); it != funcs.end()) f = it->second;
  } else if (cm != nullptr && isIdent(cm->Object, "this")) {
    if (auto it = funcs.find(cm->Member); it != funcs.end()) f = it->second;
  }
  if (f != nullptr) {
    if (f->Params.size() != call.Args.size()) {
      return unsupported("UNSUPPORTED_CALL", "call of an overloaded function");
    }
    std::vector<std::string> args;
    if (f->IsCrossing) {
      if (fn == nullptr || !fn->IsCrossing) {
        return unsupported("UNSUPPORTED_CROSSING_CALL",
                           "a crossing function called where there is no realm to pass");
      }
      args.push_back("cur");
    }
    for (size_t i = 0; i < call.Args.size(); ++i) {
      // A storage parameter refers to the caller's storage; a memory one
      // gets a copy of a storage argument (emitExprAs makes it).
      const ir::TypeRef& pt = f->Params[i].Type;
      // A memory struct or fixed array is one value in Solidity for caller
      // and callee; a Gno value passed is a copy, so the callee's writes
      // would not come back.
      if (losesMemoryAlias(call.Args[i], pt, "", writesParam(*f, i))) {
        return unsupported("UNSUPPORTED_MEMORY_ALIAS",
                           "memory " + ir::TypeText(pt) + " written by " + f->Name);
      }
      args.push_back(isStoragePointer(pt) && typeSupported(pt) ? storagePointerTo(call.Args[i], pt)
                                                               : emitExprAs(call.Args[i], pt));
    }
    // Inside the package the typed body is called: values stay typed.
    return bodyName(*f) + "(" + support::Join(args, ", ") + ")";
  }
  if (cm != nullptr) {
    ir::TypeRef ot = resolveExprType(cm->Object);
    if (isTokenType(ot)) return emitTokenCall(cm->Member, cm->Object, call.Args);
    if (ot.Kind == ir::TypeKind::Contract) {
      return unsupported("UNSUPPORTED_EXTERNAL_CALL", ot.Name + "." + cm->Member);
    }
    return unsupported("UNSUPPORTED_CALL", cm->Member);
  }
  return unsupported("UNSUPPORTED_CALL", cid != nullptr ? cid->Name : "call");
}

std::string emitCtx::resolveArrayTarget(const ir::Expr* e, bool* is_ptr, ir::TypeRef* elem) {
  *is_ptr = false;
  ir::TypeRef t = resolveExprType(e);
  *elem = t.ElemType ? *t.ElemType : ir::TypeRef{};
  if (t.Kind == ir::TypeKind::Bytes && t.BitSize == 0) *elem = ir::MakeType(ir::TypeKind::Bytes, 1);
  if (const auto* id = asIdent(e); id != nullptr && arrayRefLocals.count(id->Name)) {
    *is_ptr = true;
    return localNames[id->Name];
  }
  if (t.Kind != ir::TypeKind::Array && !(t.Kind == ir::TypeKind::Bytes && t.BitSize == 0)) {
    return unsupported("UNSUPPORTED_ARRAY_OP", "push or pop on " + ir::TypeText(t));
  }
  if (!isAssignable(e)) {
    return unsupported("UNSUPPORTED_ARRAY_OP", "push or pop on an array that is not a variable");
  }
  bool saved = lvalue;
  lvalue = true;
  std::string text = emitExpr(e);
  lvalue = saved;
  return text;
}

resolve::HoleRequest emitCtx::buildHoleRequest(const ir::Hole* h) {
  resolve::HoleRequest r;
  r.Hole = h;
  r.ContractName = contract->Name;
  r.FunctionSignature = fnSig;
  r.IsCrossing = fn != nullptr && fn->IsCrossing;
  std::string summary;
  for (const ir::StateVar* v : contract->StateVars) {
    summary += "- " + v->GoName + " " + gnoType(v->Type) + "\n";
  }
  r.StateVarsSummary = std::string(support::TrimSpace(summary));
  r.AllowedImports = {"chain", "chain/banker", "chain/runtime", "chain/runtime/unsafe"};
  return r;
}

}  // namespace quarn::codegen
