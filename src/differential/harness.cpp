/*
 * Generates a Gno test file that replays call sequences against a generated package, and parses
 * the test's printed output back into SequenceOutcome values. GnoArgument and GnoResultText map
 * each ABI type to a Gno expression for an argument or for a printed result; Representable uses
 * both to decide whether a function can be called. callClosure builds one call as a closure, and
 * GnoTestFile puts these closures into one test function per sequence. Each test prints a QUARN
 * line per step and a QUARNP line per probe, and ParseGnoOutput reads those lines plus stderr
 * panics. The line format printed by kRunner's quarnStep and quarnProbes and the one parsed here
 * must stay in step.
 */
#include "differential/harness.h"

#include <map>

#include "support/gotext.h"
#include "support/parse_int.h"

namespace quarn::differential {
namespace {

using Kind = AbiType::Kind;

// Matches only the fixed-width names uint8 through int64 and reports their signedness through
// is_signed; plain int and uint do not match.
bool isNativeInt(const std::string& g, bool* is_signed) {
  for (const char* w : {"8", "16", "32", "64"}) {
    if (g == std::string("uint") + w) {
      *is_signed = false;
      return true;
    }
    if (g == std::string("int") + w) {
      *is_signed = true;
      return true;
    }
  }
  return false;
}

// The type matches whether written bare or qualified by a package, as in pkg.U256, through the
// suffix check.
bool isU256(const std::string& g) { return g == "U256" || support::HasSuffix(g, ".U256"); }
bool isI256(const std::string& g) { return g == "I256" || support::HasSuffix(g, ".I256"); }

// Decodes two hex digits at a time after an optional leading 0x; for example, "0x0aff" gives the
// bytes 0x0a and 0xff.
std::vector<uint8_t> fromHex(const std::string& h) {
  std::vector<uint8_t> out;
  auto nib = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  };
  size_t start = h.rfind("0x", 0) == 0 ? 2 : 0;
  for (size_t i = start; i + 1 < h.size(); i += 2) {
    out.push_back(uint8_t(nib(h[i]) * 16 + nib(h[i + 1])));
  }
  return out;
}

// Encodes a code point in one to four bytes; for example, 0xE9 is below 0x800, so it becomes 0xC3
// 0xA9.
void appendUtf8(std::string& out, uint32_t r) {
  if (r < 0x80) {
    out += char(r);
  } else if (r < 0x800) {
    out += char(0xC0 | (r >> 6));
    out += char(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += char(0xE0 | (r >> 12));
    out += char(0x80 | ((r >> 6) & 0x3F));
    out += char(0x80 | (r & 0x3F));
  } else {
    out += char(0xF0 | (r >> 18));
    out += char(0x80 | ((r >> 12) & 0x3F));
    out += char(0x80 | ((r >> 6) & 0x3F));
    out += char(0x80 | (r & 0x3F));
  }
}

// The helper functions every generated test file carries.
constexpr const char* kRunner = R"(
func quarnPanicText(r interface{}) string {
	switch v := r.(type) {
	case string:
		return v
	case error:
		return v.Error()
	}
	return "unprintable panic"
}

func quarnHex(b []byte) string {
	const digits = "0123456789abcdef"
	out := make([]byte, 0, 2+2*len(b))
	out = append(out, '0', 'x')
	for _, c := range b {
		out = append(out, digits[c>>4], digits[c&15])
	}
	return string(out)
}

func quarnCall(cur realm, f func() string) string {
	return f()
}

func quarnTry(f func() string) (string, bool) {
	out := ""
	r := revive(func() { out = f() })
	if r != nil {
		return strconv.Quote(quarnPanicText(r)), false
	}
	return out, true
}

func quarnStep(seq int, call int, f func() string) bool {
	res, ok := quarnTry(f)
	tag := "ok"
	if !ok {
		tag = "revert"
	}
	println("QUARN " + strconv.Itoa(seq) + " " + strconv.Itoa(call) + " " + tag + " " + res)
	return ok
}

func quarnProbes(seq int, call int, probes []func() string) {
	for p, probe := range probes {
		res, ok := quarnTry(probe)
		tag := "ok"
		if !ok {
			tag = "revert"
		}
		println("QUARNP " + strconv.Itoa(seq) + " " + strconv.Itoa(call) + " " + strconv.Itoa(p) + " " + tag + " " + res)
	}
}
)";

// revive only recovers a panic that leaves a crossing call; a plain
// function's panic (a failed require in a view, an index out of range) would
// end the test. Plain functions are therefore called through quarnCall, a
// crossing function of the package. Crossing functions are called directly:
// through quarnCall their caller would be the package, not the sender.
std::string wrapPlain(const GnoFunction& g, const std::string& closure) {
  if (g.Crossing) return closure;
  return "func() string {\n\t\treturn quarnCall(cross(cur), " + closure + ")\n\t}";
}

// One call as a Go closure body returning the printed results.
Result<std::string> callClosure(const AbiFunction* f, const std::vector<AbiType>& inputs,
                                const GnoFunction& g, const std::vector<std::string>& args,
                                const SenderPool& pool) {
  // Each argument is formed for Base(i, false) and, when that differs from the declared
  // ParamTypes[i], wrapped in a conversion; for example, with base uint64 and declared Amount, the
  // argument 5 becomes Amount(uint64(5)).
  std::string s = "func() string {\n";
  std::vector<std::string> exprs;
  for (size_t i = 0; i < args.size(); ++i) {
    auto e = GnoArgument(inputs[i], g.Base(i, false), args[i], pool);
    // inputs and ParamTypes are indexed by the argument position, so they must have at least as
    // many entries as args.
    if (!e) return Error("no Gno form for " + inputs[i].Text + " as " + g.ParamTypes[i]);
    exprs.push_back(g.Base(i, false) == g.ParamTypes[i] ? *e : g.ParamTypes[i] + "(" + *e + ")");
  }
  std::string call = g.Name + "(";
  // For a crossing function, cross(cur) comes first, so every argument gets a leading comma;
  // otherwise, only the second argument onward does.
  if (g.Crossing) call += "cross(cur)";
  for (size_t i = 0; i < exprs.size(); ++i) call += (g.Crossing || i ? ", " : "") + exprs[i];
  call += ")";
  size_t n = g.ResultTypes.size();
  // A function without results, or the constructor (f is null), is called only for its effects,
  // and its closure returns an empty string.
  if (n == 0 || f == nullptr) {
    s += "\t\t" + call + "\n\t\treturn \"\"\n\t}";
    return wrapPlain(g, s);
  }
  std::string names;
  // Results are bound to r0, r1 and so on. Each is turned into text, quoted with strconv.Quote and
  // joined by a space, so quotedValues can split them back.
  for (size_t i = 0; i < n; ++i) names += (i ? ", " : "") + std::string("r") + std::to_string(i);
  s += "\t\t" + names + " := " + call + "\n\t\treturn ";
  for (size_t i = 0; i < n; ++i) {
    std::string r = "r" + std::to_string(i);
    const std::string& kind = g.Base(i, true);
    // The result is converted to Base(i, true) when that differs from the declared result type,
    // the same way arguments are.
    auto text = GnoResultText(f->Outputs[i], kind, kind == g.ResultTypes[i] ? r : kind + "(" + r + ")");
    if (!text) return Error("no text form for result " + g.ResultTypes[i]);
    s += (i ? " + \" \" + " : "") + std::string("strconv.Quote(") + *text + ")";
  }
  s += "\n\t}";
  return wrapPlain(g, s);
}

}  // namespace

// Returns nullopt whenever the ABI type and the Gno type cannot be paired, which Representable
// relies on. An integer can go to U256 (a leading minus is refused), I256, a decimal string, or a
// fixed-width Go integer written as a conversion such as int32(-7).
std::optional<std::string> GnoArgument(const AbiType& t, const std::string& gno_type,
                                       const std::string& value, const SenderPool& pool) {
  bool is_signed = false;
  switch (t.K) {
    case Kind::Uint:
    case Kind::Int:
      if (isU256(gno_type)) {
        if (!value.empty() && value[0] == '-') return std::nullopt;
        return "U256FromString(" + support::Quote(value) + ")";
      }
      if (isI256(gno_type)) return "I256FromString(" + support::Quote(value) + ")";
      if (gno_type == "string") return support::Quote(value);
      if (isNativeInt(gno_type, &is_signed)) return gno_type + "(" + value + ")";
      return std::nullopt;
    case Kind::Bool:
      if (gno_type != "bool") return std::nullopt;
      return value;
    case Kind::Address:
      if (gno_type != "address") return std::nullopt;
      // Addresses are generated in EVM form and are mapped to the matching Gno address through the
      // pool before quoting.
      return "address(" + support::Quote(pool.ToGno(value)) + ")";
    case Kind::String:
      if (gno_type != "string") return std::nullopt;
      return support::Quote(value);
    case Kind::Bytes: {
      if (gno_type != "[]byte") return std::nullopt;
      std::vector<uint8_t> b = fromHex(value);
      // The decoded bytes are passed as a quoted Go string and converted to []byte.
      return "[]byte(" + support::Quote(std::string(b.begin(), b.end())) + ")";
    }
    case Kind::FixedBytes: {
      // The array length must equal t.Size; for example, a bytes2 value of 0x0aff becomes
      // [2]byte{10, 255}.
      if (gno_type != "[" + std::to_string(t.Size) + "]byte") return std::nullopt;
      std::string s = gno_type + "{";
      std::vector<uint8_t> b = fromHex(value);
      for (size_t i = 0; i < b.size(); ++i) s += (i ? ", " : "") + std::to_string(b[i]);
      return s + "}";
    }
    case Kind::Unsupported:
      break;
  }
  return std::nullopt;
}

// Builds a Go expression that prints expr as text for comparison with the EVM side: decimal for
// integers, true or false for bool, and 0x-prefixed lower-case hex through quarnHex for bytes.
std::optional<std::string> GnoResultText(const AbiType& t, const std::string& gno_type,
                                         const std::string& expr) {
  bool is_signed = false;
  switch (t.K) {
    case Kind::Uint:
    case Kind::Int:
      if (isU256(gno_type) || isI256(gno_type)) return expr + ".String()";
      if (gno_type == "string") return expr;
      if (isNativeInt(gno_type, &is_signed)) {
        return is_signed ? "strconv.FormatInt(int64(" + expr + "), 10)"
                         : "strconv.FormatUint(uint64(" + expr + "), 10)";
      }
      return std::nullopt;
    case Kind::Bool:
      if (gno_type != "bool") return std::nullopt;
      return "strconv.FormatBool(" + expr + ")";
    case Kind::Address:
      if (gno_type != "address") return std::nullopt;
      // An address is printed in Gno form; outcomeFrom maps it back to EVM form through the pool.
      return "string(" + expr + ")";
    case Kind::String:
      if (gno_type != "string") return std::nullopt;
      return expr;
    case Kind::Bytes:
      if (gno_type != "[]byte") return std::nullopt;
      return "quarnHex(" + expr + ")";
    case Kind::FixedBytes:
      if (gno_type != "[" + std::to_string(t.Size) + "]byte") return std::nullopt;
      // Slicing with [:] turns the fixed array into the []byte that quarnHex takes.
      return "quarnHex(" + expr + "[:])";
    case Kind::Unsupported:
      break;
  }
  return std::nullopt;
}

// After checking that the parameter and result counts agree, tries each input's first boundary
// value with the default pool, and each output with the placeholder expression x. An input type
// with no boundary values makes the function unrepresentable.
bool Representable(const AbiFunction& f, const GnoFunction& g) {
  if (f.Inputs.size() != g.ParamTypes.size() || f.Outputs.size() != g.ResultTypes.size()) {
    return false;
  }
  SenderPool pool = SenderPool::Default();
  for (size_t i = 0; i < f.Inputs.size(); ++i) {
    std::vector<std::string> edges = BoundaryValues(f.Inputs[i], pool.Evm);
    if (edges.empty() || !GnoArgument(f.Inputs[i], g.Base(i, false), edges[0], pool)) return false;
  }
  for (size_t i = 0; i < f.Outputs.size(); ++i) {
    if (!GnoResultText(f.Outputs[i], g.Base(i, true), "x")) return false;
  }
  return true;
}

// bindings map ABI function indices to Gno functions; every called or probed function needs one,
// because by_fn.at throws otherwise. skip may be shorter than sequences or calls, and missing
// entries mean the call is not skipped.
Result<std::string> GnoTestFile(const GnoPackage& pkg, const ContractAbi& abi,
                                const std::vector<Binding>& bindings,
                                const std::vector<Probe>& probes,
                                const std::vector<Sequence>& sequences, const SenderPool& pool,
                                const std::optional<Binding>& init,
                                const std::vector<std::vector<bool>>& skip) {
  std::map<int, const GnoFunction*> by_fn;
  for (const Binding& b : bindings) by_fn[b.Fn] = b.Gno;
  std::string s = "// Generated by quarn's differential check; runs in a temporary copy.\n";
  s += "package " + pkg.Name + "\n\nimport (\n\t\"strconv\"\n\t\"testing\"\n";
  // The initialiser's body is copied below and needs its file's imports.
  if (pkg.HasInitFunc) {
    for (const auto& [name, path] : pkg.InitImports) {
      // strconv and testing are already imported above, and Go rejects a duplicate import.
      if (name != "strconv" && name != "testing") s += "\t" + support::Quote(path) + "\n";
    }
  }
  s += ")\n";

  // Putting every package variable back to its declared value starts each
  // sequence (and each replay) from a fresh deployment.
  s += "\nfunc quarnReset() {\n";
  for (const GnoVar& v : pkg.Vars) {
    // A variable without an initialiser gets a fresh zero value of its type; the inner block keeps
    // each z separate.
    if (!v.Init.empty()) {
      s += "\t" + v.Name + " = " + v.Init + "\n";
    } else {
      s += "\t{\n\t\tvar z " + v.Type + "\n\t\t" + v.Name + " = z\n\t}\n";
    }
  }
  s += "}\n";
  if (pkg.HasInitFunc) {
    s += std::string("\nfunc quarnCtor(") + (pkg.InitCrossing ? "cur realm" : "") + ") {\n" +
         pkg.InitBody + "}\n";
  }
  s += kRunner;

  const std::string deployer = pool.Gno.at(0);
  for (size_t si = 0; si < sequences.size(); ++si) {
    const Sequence& seq = sequences[si];
    s += "\nfunc " + std::string(kTestPrefix) + std::to_string(si) + "(cur realm, t *testing.T) {\n";
    s += "\tdeploy := func() string {\n\t\tquarnReset()\n";
    // The package's initialiser runs after the reset and before the constructor binding.
    if (pkg.HasInitFunc) s += pkg.InitCrossing ? "\t\tquarnCtor(cross(cur))\n" : "\t\tquarnCtor()\n";
    // The constructor binding receives the sequence's CtorArgs with the ABI's constructor inputs;
    // f is null, so nothing is printed for it.
    if (init && init->Gno != nullptr) {
      auto c = callClosure(nullptr, abi.CtorInputs, *init->Gno, seq.CtorArgs, pool);
      if (!c.ok()) return c.error();
      s += "\t\treturn (" + *c + ")()\n\t}\n";
    } else {
      s += "\t\treturn \"\"\n\t}\n";
    }
    s += "\tsteps := []func() string{\n";
    for (size_t ci = 0; ci < seq.Calls.size(); ++ci) {
      const Call& call = seq.Calls[ci];
      // A skipped call becomes a closure that panics with kSkippedText through quarnCall, so
      // revive recovers it and it is reported as a revert.
      if (si < skip.size() && ci < skip[si].size() && skip[si][ci]) {
        s += "\t\tfunc() string {\n\t\treturn quarnCall(cross(cur), func() string { panic(" +
             support::Quote(kSkippedText) + ") })\n\t},\n";
        continue;
      }
      const AbiFunction& f = abi.Functions.at(size_t(call.Fn));
      auto c = callClosure(&f, f.Inputs, *by_fn.at(call.Fn), call.Args, pool);
      if (!c.ok()) return c.error();
      s += "\t\t" + *c + ",\n";
    }
    s += "\t}\n\tprobes := []func() string{\n";
    for (const Probe& p : probes) {
      const AbiFunction& f = abi.Functions.at(size_t(p.Fn));
      std::vector<std::string> gno_args = p.Args;
      auto c = callClosure(&f, f.Inputs, *by_fn.at(p.Fn), gno_args, pool);
      if (!c.ok()) return c.error();
      s += "\t\t" + *c + ",\n";
    }
    // The sender is set in the test function itself: gno takes the realm a
    // crossing call comes from out of the test's frame, not a closure's.
    const std::string seq_no = std::to_string(si);
    auto as = [&](const std::string& who) {
      return "testing.SetRealm(testing.NewUserRealm(address(" + support::Quote(who) + ")))";
    };
    // The blank assignments keep Go from rejecting steps and done as unused when a sequence has no
    // calls.
    s += "\t}\n\t_ = steps\n\tdone := make([]bool, " + std::to_string(seq.Calls.size()) + ")\n\t_ = done\n";
    // The deployment and its probes are printed as call -1, which ParseGnoOutput stores as Deploy.
    s += "\t" + as(deployer) + "\n\tquarnStep(" + seq_no + ", -1, deploy)\n";
    s += "\tquarnProbes(" + seq_no + ", -1, probes)\n";
    for (size_t ci = 0; ci < seq.Calls.size(); ++ci) {
      const std::string i = std::to_string(ci);
      s += "\t" + as(pool.Gno.at(size_t(seq.Calls[ci].Sender))) + "\n";
      // done records each call that succeeded, so a later rebuild replays only those.
      s += "\tif quarnStep(" + seq_no + ", " + i + ", steps[" + i + "]) {\n\t\tdone[" + i +
           "] = true\n\t} else {\n";
      // A failed transaction is rolled back on chain; under test its writes
      // before the panic stay, so the state is rebuilt from the deployment.
      s += "\t\t" + as(deployer) + "\n\t\tquarnTry(deploy)\n";
      // The rebuild reruns each earlier successful call as its own sender; for call 3 after
      // successes at 0 and 2, it runs deploy, steps[0] and steps[2]. quarnTry prints nothing, so
      // the rebuild adds no QUARN lines.
      for (size_t pj = 0; pj < ci; ++pj) {
        const std::string j = std::to_string(pj);
        s += "\t\tif done[" + j + "] {\n\t\t\t" + as(pool.Gno.at(size_t(seq.Calls[pj].Sender))) +
             "\n\t\t\tquarnTry(steps[" + j + "])\n\t\t}\n";
      }
      // Probes run as the deployer after every call, whether it succeeded or not.
      s += "\t}\n\t" + as(deployer) + "\n\tquarnProbes(" + seq_no + ", " + i + ", probes)\n";
    }
    s += "}\n";
  }
  return s;
}

std::optional<std::string> UnquoteGo(std::string_view s) {
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash needs at least one character after it before the closing quote.
    if (i + 2 >= s.size()) return std::nullopt;
    char e = s[++i];
    // Reads n hex digits following the escape letter and moves i past them; too few characters or
    // a non-hex digit gives nullopt.
    auto hex = [&](size_t n) -> std::optional<uint32_t> {
      if (i + n >= s.size()) return std::nullopt;
      uint32_t v = 0;
      for (size_t k = 1; k <= n; ++k) {
        char h = s[i + k];
        int d = (h >= '0' && h <= '9')   ? h - '0'
                : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                         : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + uint32_t(d);
      }
      i += n;
      return v;
    };
    switch (e) {
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case '\'': out += '\''; break;
      case 'x': {
        auto v = hex(2);
        if (!v) return std::nullopt;
        out += char(*v);
        break;
      }
      case 'u':
      case 'U': {
        auto v = hex(e == 'u' ? 4 : 8);
        if (!v) return std::nullopt;
        appendUtf8(out, *v);
        break;
      }
      default:
        if (e >= '0' && e <= '7' && i + 2 < s.size()) {
          out += char((e - '0') * 64 + (s[i + 1] - '0') * 8 + (s[i + 2] - '0'));
          i += 2;
          break;
        }
        return std::nullopt;
    }
  }
  return out;
}

namespace {

// Splits "<quoted> <quoted> ..." into the unquoted values.
std::optional<std::vector<std::string>> quotedValues(std::string_view rest) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    if (i >= rest.size()) break;
    if (rest[i] != '"') return std::nullopt;
    size_t j = i + 1;
    while (j < rest.size() && rest[j] != '"') j += rest[j] == '\\' ? 2 : 1;
    if (j >= rest.size()) return std::nullopt;
    auto v = UnquoteGo(rest.substr(i, j - i + 1));
    if (!v) return std::nullopt;
    out.push_back(*v);
    i = j + 1;
  }
  return out;
}

// A revert keeps only its first value, the quoted panic text, with RevertKind error. For a
// success, address outputs are mapped from Gno to EVM form; f is null for the deployment, so
// nothing is mapped.
Outcome outcomeFrom(const std::string& tag, std::vector<std::string> values,
                    const AbiFunction* f, const SenderPool& pool) {
  Outcome o;
  o.Ok = tag == "ok";
  if (!o.Ok) {
    o.RevertKind = "error";
    o.RevertText = values.empty() ? "" : values[0];
    return o;
  }
  if (f != nullptr) {
    for (size_t i = 0; i < values.size() && i < f->Outputs.size(); ++i) {
      if (f->Outputs[i].K == Kind::Address) values[i] = pool.ToEvm(values[i]);
    }
  }
  o.Values = std::move(values);
  return o;
}

}  // namespace

// Lines without the QUARN or QUARNP prefix, with too few fields, a bad sequence number or
// unreadable values are ignored. seen_calls holds the last call index printed per sequence and
// starts at -2, so a sequence that printed nothing never counts as complete.
std::vector<SequenceOutcome> ParseGnoOutput(const std::string& stdout_text,
                                            const std::string& stderr_text,
                                            const ContractAbi& abi,
                                            const std::vector<Probe>& probes,
                                            const std::vector<Sequence>& sequences,
                                            const SenderPool& pool) {
  std::vector<SequenceOutcome> out(sequences.size());
  // Probe results are gathered per call and attached once complete.
  std::vector<std::map<int, std::vector<Outcome>>> probe_res(sequences.size());
  std::vector<int> seen_calls(sequences.size(), -2);
  for (const std::string& line : support::Split(stdout_text, "\n")) {
    bool is_probe = line.rfind("QUARNP ", 0) == 0;
    if (!is_probe && line.rfind("QUARN ", 0) != 0) continue;
    std::vector<std::string> head = support::Split(line, " ");
    size_t fields = is_probe ? 5 : 4;
    if (head.size() < fields) continue;
    auto seq = support::ParseInt(head[1], 10);
    auto call = support::ParseInt(head[2], 10);
    if (!seq.ok() || !call.ok() || *seq < 0 || size_t(*seq) >= sequences.size()) continue;
    size_t skip = 0;
    // skip counts each header field plus its space; in QUARN 0 2 ok "5", the fields are 5, 1, 1
    // and 2 characters long, so the values start at offset 13.
    for (size_t k = 0; k < fields; ++k) skip += head[k].size() + 1;
    auto values = quotedValues(line.size() > skip ? std::string_view(line).substr(skip) : "");
    if (!values) continue;
    const Sequence& sq = sequences[size_t(*seq)];
    if (is_probe) {
      auto p = support::ParseInt(head[3], 10);
      if (!p.ok() || *p < 0 || size_t(*p) >= probes.size()) continue;
      const AbiFunction* f = &abi.Functions.at(size_t(probes[size_t(*p)].Fn));
      // Probe results are kept per call index, with -1 for the deployment, and are attached once
      // all lines are read.
      probe_res[size_t(*seq)][int(*call)].push_back(outcomeFrom(head[4], *values, f, pool));
      continue;
    }
    const AbiFunction* f = nullptr;
    // Calls are appended in the order printed; a call index outside the sequence gets no function,
    // so its values are not address-mapped.
    if (*call >= 0 && size_t(*call) < sq.Calls.size()) {
      f = &abi.Functions.at(size_t(sq.Calls[size_t(*call)].Fn));
    }
    Outcome o = outcomeFrom(head[3], *values, f, pool);
    if (*call < 0) {
      out[size_t(*seq)].Deploy = std::move(o);
    } else {
      out[size_t(*seq)].Calls.push_back(std::move(o));
    }
    seen_calls[size_t(*seq)] = int(*call);
  }
  for (size_t si = 0; si < out.size(); ++si) {
    // operator[] creates an empty entry for a call that printed no probe lines, leaving its Probes
    // empty.
    out[si].Deploy.Probes = std::move(probe_res[si][-1]);
    for (size_t ci = 0; ci < out[si].Calls.size(); ++ci) {
      out[si].Calls[ci].Probes = std::move(probe_res[si][int(ci)]);
    }
  }
  // A runtime error (an index out of range, a nil map) ends the test that
  // met it: gno reports it on stderr under the test's name.
  std::string current;
  for (const std::string& line : support::Split(stderr_text, "\n")) {
    // Each === RUN line names the current test; only the first panic under a test named with
    // kTestPrefix stops that sequence.
    if (line.rfind("=== RUN", 0) == 0) {
      current = std::string(support::TrimSpace(line.substr(7)));
      continue;
    }
    if (line.rfind("panic: ", 0) != 0 || current.rfind(kTestPrefix, 0) != 0) continue;
    auto seq = support::ParseInt(current.substr(std::string(kTestPrefix).size()), 10);
    if (!seq.ok() || *seq < 0 || size_t(*seq) >= out.size()) continue;
    SequenceOutcome& so = out[size_t(*seq)];
    if (!so.Stopped) {
      so.Stopped = true;
      so.StopText = line.substr(7);
    }
  }
  for (size_t si = 0; si < out.size(); ++si) {
    // Without its whole set of lines a sequence counts as stopped.
    bool complete = seen_calls[si] == int(sequences[si].Calls.size()) - 1;
    if (!complete && !out[si].Stopped) {
      out[si].Stopped = true;
      out[si].StopText = "the test printed no further results";
    }
    // A call whose probes were cut short is not compared.
    if (out[si].Stopped && !out[si].Calls.empty() &&
        out[si].Calls.back().Probes.size() != probes.size()) {
      out[si].Calls.pop_back();
    }
  }
  return out;
}

}  // namespace quarn::differential
