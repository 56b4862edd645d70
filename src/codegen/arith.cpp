// Checked arithmetic and comparisons. Solidity reverts on overflow,
// underflow and division by zero outside unchecked blocks and has integer
// widths from 8 to 256 bits; Gno's native integers wrap silently and come in
// four widths. Each operation here picks the runtime call or the Gno
// operator that keeps the Solidity result.

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>

#include "codegen/emit.h"
#include "ir/print.h"

namespace quarn::codegen {
namespace {

std::string opName(const std::string& op) {
  if (op == "+") return "Add";
  if (op == "-") return "Sub";
  if (op == "*") return "Mul";
  if (op == "/") return "Div";
  if (op == "%") return "Mod";
  return "";
}

/// The all-ones mask of an unsigned width below 64, in hexadecimal.
std::string mask(int64_t bits) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  uint64_t v = bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
  do {
    out.insert(out.begin(), kHex[v & 15]);
    v >>= 4;
  } while (v != 0);
  return "0x" + out;
}

}  // namespace

bool isGoConstantText(std::string_view text) {
  bool any = false;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
      size_t j = i;
      while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) ||
                                 text[j] == '_')) {
        ++j;
      }
      static const char* kIntTypes[] = {"int8",  "int16",  "int32",  "int64",
                                        "uint8", "uint16", "uint32", "uint64"};
      const std::string_view word = text.substr(i, j - i);
      if (std::none_of(std::begin(kIntTypes), std::end(kIntTypes),
                       [&](const char* t) { return word == t; })) {
        return false;
      }
      i = j;
      continue;
    }
    if (c >= '0' && c <= '9') {
      any = true;
      // A number, hexadecimal ones included (their letters are digits).
      while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
      continue;
    }
    if (std::string_view("()+-*/%&|^<> ").find(c) == std::string_view::npos) return false;
    ++i;
  }
  return any;
}

std::string emitCtx::nonConstant(const std::string& text, const ir::TypeRef& t) const {
  if (!isGoConstantText(text)) return text;
  return "func() " + gnoType(t) + " { return " + text + " }()";
}

std::string emitCtx::emitArith(const std::string& op, const std::string& l, const std::string& r,
                               const ir::TypeRef& t) {
  const int64_t n = t.BitSize;
  if (t.IsU256()) {
    std::string text;
    if (op == "**") {
      // r is the exponent, already narrowed to uint64.
      text = l + rtMethod(unchecked ? "UncheckedPow" : "Pow") + "(" + r + ")";
    } else if (op == "+" || op == "-" || op == "*") {
      text = l + rtMethod((unchecked ? "Unchecked" : "") + opName(op)) + "(" + r + ")";
    } else if (op == "/" || op == "%") {
      text = l + rtMethod(opName(op)) + "(" + r + ")";
    } else if (op == "&" || op == "|" || op == "^" || op == "<<" || op == ">>") {
      return emitBitwise(op, l, r, t);
    } else {
      return unsupported("UNSUPPORTED_OPERATOR", op + " on " + gnoType(t));
    }
    // U256 computes modulo 2^256; a narrower width (uint96, uint128, ...)
    // reverts when the result does not fit it, and wraps at it unchecked.
    if (n > 64 && n < 256 && op != "/" && op != "%") {
      text += rtMethod(unchecked ? "Trunc" : "CheckBits") + "(" + std::to_string(n) + ")";
    }
    return text;
  }
  if (t.IsWideSigned()) {
    // Every width from int72 to int256 is an I256 holding the value
    // sign-extended: the operation runs on 256 bits, then a narrower width
    // is checked (or, unchecked, wrapped) at its own size. Only % can never
    // leave the dividend's range.
    std::string text;
    if (op == "**") {
      // r is the exponent, already narrowed to uint64.
      text = l + rtMethod(unchecked ? "UncheckedPow" : "Pow") + "(" + r + ")";
    } else if (op == "+" || op == "-" || op == "*" || op == "/") {
      text = l + rtMethod((unchecked ? "Unchecked" : "") + opName(op)) + "(" + r + ")";
    } else if (op == "%") {
      return l + rtMethod("Mod") + "(" + r + ")";
    } else if (op == "&" || op == "|" || op == "^" || op == "<<" || op == ">>") {
      return emitBitwise(op, l, r, t);
    } else {
      return unsupported("UNSUPPORTED_OPERATOR", op + " on " + gnoType(t));
    }
    if (n < 256) {
      text += rtMethod(unchecked ? "WrapBits" : "CheckBits") + "(" + std::to_string(n) + ")";
    }
    return text;
  }
  const bool isUnsigned = t.IsU64OrSmaller();
  const bool isSigned = t.IsSigned64OrSmaller();
  if ((isUnsigned || isSigned) && op == "**") {
    // r is the exponent, already narrowed to uint64.
    const std::string w = isUnsigned ? "U" : "I";
    const std::string wide = isUnsigned ? "uint64" : "int64";
    std::string text;
    if (unchecked) {
      // Wrapping multiplication is the same for both signs modulo 2^64, and
      // the conversion back to the Gno type keeps the low bits.
      text = rt("WrapPowU64") + "(uint64(" + l + "), " + r + ")";
      if (isSigned) text = "int64(" + text + ")";
    } else {
      text = rt("SafePow" + w + "64") + "(" + wide + "(" + l + "), " + r + ")";
      if (n != 64) {
        text = rt(isUnsigned ? "CheckUnsignedBitsU64" : "CheckSignedBitsI64") + "(" + text + ", " +
               std::to_string(n) + ")";
      }
    }
    if (gnoType(t) != wide) text = gnoType(t) + "(" + text + ")";
    if (unchecked && isUnsigned && !isGnoIntBits(n)) text = "(" + text + " & " + mask(n) + ")";
    return text;
  }
  const std::string name = opName(op);
  if ((isUnsigned || isSigned) && !unchecked && !name.empty()) {
    const std::string w = isUnsigned ? "U" : "I";
    if (isGnoIntBits(n)) {
      return rt("Safe" + name + w + std::to_string(n)) + "(" + l + ", " + r + ")";
    }
    const std::string wide = isUnsigned ? "uint64" : "int64";
    std::string text =
        rt("Safe" + name + w + "64") + "(" + wide + "(" + l + "), " + wide + "(" + r + "))";
    text = rt(isUnsigned ? "CheckUnsignedBitsU64" : "CheckSignedBitsI64") + "(" + text + ", " +
           std::to_string(n) + ")";
    if (gnoType(t) != wide) text = gnoType(t) + "(" + text + ")";
    return text;
  }
  if ((isUnsigned || isSigned) && unchecked && !name.empty()) {
    // Gno wraps at the width of the Gno type, and its division by zero
    // panics, which reverts as Solidity does even inside unchecked blocks
    // (type(int8).min / -1 wraps in both).
    // Gno folds an operation on two constants at compile time and rejects a
    // result its type cannot hold, where Solidity wraps at run time.
    std::string text = "(" + nonConstant(l, t) + " " + op + " " + r + ")";
    if (isGnoIntBits(n)) return text;
    // A narrower Solidity width wraps at its own width.
    if (isUnsigned) {
      if (op == "/" || op == "%") return text;  // never larger than the dividend
      return "(" + text + " & " + mask(n) + ")";
    }
    return unsupported("UNSUPPORTED_ODD_WIDTH_UNCHECKED", op + " on int" + std::to_string(n));
  }
  if (op == "&" || op == "|" || op == "^" || op == "<<" || op == ">>") {
    return emitBitwise(op, l, r, t);
  }
  if (!name.empty() || op == "**") {
    return unsupported("UNSUPPORTED_OPERAND_TYPE", op + " on " + ir::TypeText(t));
  }
  return "(" + l + " " + op + " " + r + ")";
}

std::string emitCtx::emitSignedNeg(const std::string& x, const ir::TypeRef& t) {
  const int64_t n = t.BitSize;
  if (t.IsWideSigned()) {
    if (unchecked) {
      std::string text = x + rtMethod("UncheckedNeg") + "()";
      return n < 256 ? text + rtMethod("WrapBits") + "(" + std::to_string(n) + ")" : text;
    }
    std::string text = x + rtMethod("Neg") + "()";
    return n < 256 ? text + rtMethod("CheckBits") + "(" + std::to_string(n) + ")" : text;
  }
  if (isGnoIntBits(n)) return rt("SafeNegI" + std::to_string(n)) + "(" + x + ")";
  std::string text =
      rt("CheckSignedBitsI64") + "(" + rt("SafeNegI64") + "(int64(" + x + ")), " + std::to_string(n) + ")";
  if (gnoType(t) != "int64") text = gnoType(t) + "(" + text + ")";
  return text;
}

std::string emitCtx::emitU256Cmp(const std::string& op, const std::string& l,
                                 const std::string& r) {
  std::string m;
  if (op == "<") m = "Lt";
  if (op == ">") m = "Gt";
  if (op == "<=") m = "Lte";
  if (op == ">=") m = "Gte";
  if (op == "==") m = "Eq";
  if (op == "!=") m = "Neq";
  if (m.empty()) return "(" + l + " " + op + " " + r + ")";
  return l + rtMethod(m) + "(" + r + ")";
}

std::string emitCtx::emitBitwise(const std::string& op, const std::string& l,
                                 const std::string& r, const ir::TypeRef& t) {
  if (t.IsU256() || t.IsWideSigned()) {
    // A bitwise operation of two sign-extended values is sign-extended.
    std::string m = op == "&" ? "And" : op == "|" ? "Or" : op == "^" ? "Xor" : "";
    if (m.empty()) return unsupported("UNSUPPORTED_OPERATOR", op);
    return l + rtMethod(m) + "(" + r + ")";
  }
  if (t.IsU64OrSmaller() || t.IsSigned64OrSmaller() || t.Kind == ir::TypeKind::Bool) {
    if (op == "<<" || op == ">>") return unsupported("UNSUPPORTED_OPERATOR", op);
    return "(" + l + " " + op + " " + r + ")";
  }
  if (t.Kind == ir::TypeKind::Bytes && t.BitSize > 0) {
    return unsupported("UNSUPPORTED_BYTES_BITWISE", op + " on bytes" + std::to_string(t.BitSize));
  }
  return unsupported("UNSUPPORTED_OPERAND_TYPE", op + " on " + ir::TypeText(t));
}

std::string emitCtx::emitShift(const std::string& op, const std::string& l,
                               const ir::Expr* amount, const ir::TypeRef& t) {
  // The shift amount: a constant as its number, a U256 saturated to uint64
  // (a count of 2**64 or more shifts every bit out, as any count >= 256
  // does), any other unsigned value widened to uint64 (Gno shifts by any
  // unsigned count: 0 once every bit is out, all ones for a negative >>).
  std::string a;
  if (auto c = foldConstant(amount)) {
    auto v = c->U64();
    if (!v) return unsupported("UNSUPPORTED_SHIFT", "shift by a negative or huge constant");
    a = std::to_string(*v);
  } else {
    ir::TypeRef at = resolveExprType(amount);
    std::string x = emitExpr(amount);
    if (at.IsU256()) {
      a = x + rtMethod("ShiftCount") + "()";
    } else if (at.IsU64OrSmaller()) {
      a = "uint64(" + x + ")";
    } else {
      return unsupported("UNSUPPORTED_SHIFT", "shift by " + ir::TypeText(at));
    }
  }
  if (t.IsU256()) {
    std::string text = l + rtMethod(op == "<<" ? "Lsh" : "Rsh") + "(" + a + ")";
    // A left shift drops the bits above the declared width, checked or not.
    if (op == "<<" && t.BitSize < 256) {
      text += rtMethod("Trunc") + "(" + std::to_string(t.BitSize) + ")";
    }
    return text;
  }
  if (t.IsWideSigned()) {
    // >> is arithmetic; << drops the bits above the width, unchecked, as
    // Solidity's shift does.
    if (op == ">>") return l + rtMethod("Rsh") + "(" + a + ")";
    std::string text = l + rtMethod("Lsh") + "(" + a + ")";
    if (t.BitSize < 256) text += rtMethod("WrapBits") + "(" + std::to_string(t.BitSize) + ")";
    return text;
  }
  if (t.IsU64OrSmaller()) {
    std::string text = "(" + l + " " + op + " " + a + ")";
    if (op == "<<" && !isGnoIntBits(t.BitSize)) text = "(" + text + " & " + mask(t.BitSize) + ")";
    return text;
  }
  if (t.IsSigned64OrSmaller() && (op == ">>" || isGnoIntBits(t.BitSize))) {
    return "(" + l + " " + op + " " + a + ")";
  }
  return unsupported("UNSUPPORTED_SHIFT", op + " on " + ir::TypeText(t));
}

std::string emitCtx::emitComplement(const std::string& x, const ir::TypeRef& t) {
  if (t.IsU256()) {
    std::string text = x + rtMethod("Not") + "()";
    if (t.BitSize < 256) text += rtMethod("Trunc") + "(" + std::to_string(t.BitSize) + ")";
    return text;
  }
  // ~ of a sign-extended value stays within its width.
  if (t.IsWideSigned()) return x + rtMethod("Not") + "()";
  if (t.IsU64OrSmaller()) {
    if (isGnoIntBits(t.BitSize)) return "^" + x;
    return "(^" + x + " & " + mask(t.BitSize) + ")";
  }
  if (t.IsSigned64OrSmaller()) return "^" + x;
  return unsupported("UNSUPPORTED_OPERATOR", "~ on " + ir::TypeText(t));
}

}  // namespace quarn::codegen
