/*
 * Go-style command-line flags. Each typed FlagValue wraps a pointer to its storage. String, Bool
 * and Int allocate that storage and wrap it in a local Holder that owns it; add records the flag
 * in formal_ with the default text taken at registration. Parse feeds args_ to parseOne one flag
 * at a time, sets values and records each set flag in actual_. ParseCommandFlags first calls
 * reorderFlagArgs, so flags written after a path are still parsed.
 */
#include "cli/flags.h"

#include "support/gotext.h"
#include "support/parse_int.h"

namespace quarn::cli {
namespace {

class StringValue : public FlagValue {
 public:
  explicit StringValue(std::string* p) : p_(p) {}
  std::string String() const override { return *p_; }
  // Any text is accepted, the empty string included.
  Status Set(const std::string& text) override {
    *p_ = text;
    return Ok();
  }
  std::string TypeName() const override { return "string"; }
  bool QuoteDefault() const override { return true; }

 private:
  std::string* p_;
};

class BoolValue : public FlagValue {
 public:
  explicit BoolValue(bool* p) : p_(p) {}
  std::string String() const override { return *p_ ? "true" : "false"; }
  Status Set(const std::string& text) override {
    auto v = ParseGoBool(text);
    // The ParseGoBool message is replaced by "parse error", the wording parseOne's "invalid
    // boolean value" message also ends with.
    if (!v.ok()) return Error("parse error");
    *p_ = *v;
    return Ok();
  }
  bool IsBoolFlag() const override { return true; }
  std::string TypeName() const override { return ""; }
  std::string ZeroString() const override { return "false"; }

 private:
  bool* p_;
};

class IntValue : public FlagValue {
 public:
  explicit IntValue(int64_t* p) : p_(p) {}
  std::string String() const override { return std::to_string(*p_); }
  Status Set(const std::string& text) override {
    auto v = support::ParseInt(text, 0);
    if (!v.ok()) return v.error();
    *p_ = *v;
    return Ok();
  }
  std::string TypeName() const override { return "int"; }
  std::string ZeroString() const override { return "0"; }

 private:
  int64_t* p_;
};

}  // namespace

// Exactly these twelve spellings are accepted; "yes", "on" or "" fail.
Result<bool> ParseGoBool(const std::string& s) {
  if (s == "1" || s == "t" || s == "T" || s == "TRUE" || s == "true" || s == "True") return true;
  if (s == "0" || s == "f" || s == "F" || s == "FALSE" || s == "false" || s == "False")
    return false;
  return Error("strconv.ParseBool: parsing " + support::Quote(s) + ": invalid syntax");
}

std::string StringSliceFlag::String() const { return support::Join(values, ","); }

Status StringSliceFlag::Set(const std::string& text) {
  // Each occurrence appends, duplicates included; earlier values are never cleared.
  values.push_back(text);
  return Ok();
}

FlagSet::FlagSet(std::string name, std::ostream& output) : name_(std::move(name)), out_(output) {}

void FlagSet::add(std::unique_ptr<FlagValue> owned, FlagValue* value, const std::string& name,
                  const std::string& usage) {
  // A second registration of one name stops the program through the check rather than returning an
  // error.
  QUARN_CHECK(!formal_.count(name), "flag redefined: " + name);
  if (owned) owned_.push_back(std::move(owned));
  // def_value is the value's text at registration, so for Var the caller's current contents count
  // as the default in PrintDefaults.
  formal_[name] = Flag{name, usage, value->String(), value};
}

std::string* FlagSet::String(const std::string& name, const std::string& def,
                             const std::string& usage) {
  // Holder owns this allocation and owned_ owns the Holder, so the returned pointer stays valid as
  // long as the FlagSet.
  auto* p = new std::string(def);
  struct Holder : StringValue {
    std::unique_ptr<std::string> own;
    explicit Holder(std::string* p) : StringValue(p), own(p) {}
  };
  auto v = std::make_unique<Holder>(p);
  FlagValue* raw = v.get();
  add(std::move(v), raw, name, usage);
  return p;
}

bool* FlagSet::Bool(const std::string& name, bool def, const std::string& usage) {
  auto* p = new bool(def);
  struct Holder : BoolValue {
    std::unique_ptr<bool> own;
    explicit Holder(bool* p) : BoolValue(p), own(p) {}
  };
  auto v = std::make_unique<Holder>(p);
  FlagValue* raw = v.get();
  add(std::move(v), raw, name, usage);
  return p;
}

int64_t* FlagSet::Int(const std::string& name, int64_t def, const std::string& usage) {
  auto* p = new int64_t(def);
  struct Holder : IntValue {
    std::unique_ptr<int64_t> own;
    explicit Holder(int64_t* p) : IntValue(p), own(p) {}
  };
  auto v = std::make_unique<Holder>(p);
  FlagValue* raw = v.get();
  add(std::move(v), raw, name, usage);
  return p;
}

void FlagSet::Var(FlagValue* value, const std::string& name, const std::string& usage) {
  // Nothing is owned here; the caller's value must outlive every Parse and PrintDefaults of this
  // set.
  add(nullptr, value, name, usage);
}

const Flag* FlagSet::Lookup(const std::string& name) const {
  auto it = formal_.find(name);
  return it == formal_.end() ? nullptr : &it->second;
}

void FlagSet::Visit(const std::function<void(const Flag&)>& fn) const {
  // actual_ is a map keyed by name, so flags come in name order and a flag given twice is visited
  // once.
  for (const auto& [name, flag] : actual_) fn(*flag);
}

void FlagSet::Usage() const {
  if (name_.empty()) {
    out_ << "Usage:\n";
  } else {
    out_ << "Usage of " << name_ << ":\n";
  }
  if (!synopsis_.empty()) out_ << "  " << synopsis_ << "\n\n";
  PrintDefaults();
}

void FlagSet::PrintDefaults() const {
  for (const auto& [name, flag] : formal_) {
    std::string b = "  -" + name;
    std::string usage = flag.usage;
    std::string arg;
    // A back-quoted word in the usage names the argument.
    size_t q1 = usage.find('`');
    size_t q2 = q1 == std::string::npos ? q1 : usage.find('`', q1 + 1);
    if (q2 != std::string::npos) {
      arg = usage.substr(q1 + 1, q2 - q1 - 1);
      usage = usage.substr(0, q1) + arg + usage.substr(q2 + 1);
    } else {
      arg = flag.value->TypeName();
    }
    if (!arg.empty()) b += " " + arg;
    // Only a one-letter name without an argument word ("  -h") fits before a tab; "  -runs int"
    // puts the usage on the next line.
    if (b.size() <= 4) {
      b += "\t";
    } else {
      b += "\n    \t";
    }
    size_t pos = 0;
    // Each newline in the usage gets the same indentation; pos += 6 skips the six inserted
    // characters so they are not matched again.
    while ((pos = usage.find('\n', pos)) != std::string::npos) {
      usage.replace(pos, 1, "\n    \t");
      pos += 6;
    }
    b += usage;
    // A default equal to the type's zero text is hidden: --runs shows "(default 24)",
    // --differential and an empty --seed show none.
    if (flag.def_value != flag.value->ZeroString()) {
      if (flag.value->QuoteDefault()) {
        b += " (default " + support::Quote(flag.def_value) + ")";
      } else {
        b += " (default " + flag.def_value + ")";
      }
    }
    out_ << b << "\n";
  }
}

Status FlagSet::failf(const std::string& msg) {
  // Message, then the full summary, both on out_; the same message becomes the error.
  out_ << msg << "\n";
  Usage();
  return Error(msg);
}

Result<bool> FlagSet::parseOne() {
  if (args_.empty()) return false;
  const std::string s = args_[0];
  // Flags end at the first argument that is empty, a lone "-" or not dash-led; it stays in args_
  // as a positional.
  if (s.size() < 2 || s[0] != '-') return false;
  size_t num_minuses = 1;
  if (s[1] == '-') {
    num_minuses++;
    // A bare "--" is consumed and ends the flags, so everything after it is positional.
    if (s.size() == 2) {
      args_.erase(args_.begin());
      return false;
    }
  }
  std::string name = s.substr(num_minuses);
  // "---x", "-=x" and "--=x" are rejected.
  if (name.empty() || name[0] == '-' || name[0] == '=') {
    return failf("bad flag syntax: " + s).error();
  }
  args_.erase(args_.begin());
  bool has_value = false;
  std::string value;
  // Starts at 1 because name[0] is known not to be '='; "-x=" sets an empty value.
  for (size_t i = 1; i < name.size(); i++) {
    if (name[i] == '=') {
      value = name.substr(i + 1);
      has_value = true;
      name = name.substr(0, i);
      break;
    }
  }
  auto it = formal_.find(name);
  if (it == formal_.end()) {
    // Help is recognised only when no flag of that name was registered.
    if (name == "help" || name == "h") {
      Usage();
      return Error("flag: help requested", "flag-help");
    }
    return failf("flag provided but not defined: -" + name).error();
  }
  Flag& flag = it->second;
  // A boolean never takes the next argument: "-differential false" leaves "false" as a positional.
  if (flag.value->IsBoolFlag()) {
    if (has_value) {
      if (!flag.value->Set(value).ok()) {
        return failf("invalid boolean value " + support::Quote(value) + " for -" + name +
                     ": parse error")
            .error();
      }
    } else {
      if (Status st = flag.value->Set("true"); !st.ok()) {
        return failf("invalid boolean flag " + name + ": " + st.error().Message()).error();
      }
    }
  } else {
    // Without "=", the next argument is the value even when it begins with '-'.
    if (!has_value && !args_.empty()) {
      has_value = true;
      value = args_[0];
      args_.erase(args_.begin());
    }
    if (!has_value) return failf("flag needs an argument: -" + name).error();
    if (Status st = flag.value->Set(value); !st.ok()) {
      return failf("invalid value " + support::Quote(value) + " for flag -" + name + ": " +
                   st.error().Message())
          .error();
    }
  }
  // Only a successful Set marks the flag as passed for Visit and flagPassed.
  actual_[name] = &flag;
  return true;
}

Status FlagSet::Parse(const std::vector<std::string>& args) {
  // Each Parse starts from a copy of args; on success args_ holds what follows the flags.
  args_ = args;
  while (true) {
    auto seen = parseOne();
    if (!seen.ok()) return seen.error();
    if (!*seen) break;
  }
  return Ok();
}

// Example: ["dir", "--runs", "5", "-differential"] becomes ["--runs", "5", "-differential",
// "dir"].
std::vector<std::string> reorderFlagArgs(const FlagSet& fs, const std::vector<std::string>& args) {
  std::vector<std::string> flags, positionals;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    if (a == "--") {
      // "--" itself is kept at the head of the positionals so that Parse consumes it and stops
      // there.
      positionals.insert(positionals.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    }
    if (a.size() > 1 && a[0] == '-') {
      flags.push_back(a);
      std::string name = a.substr(a.find_first_not_of('-') == std::string::npos
                                      ? a.size()
                                      : a.find_first_not_of('-'));
      // alone marks a flag whose value is not a separate argument; a name holding "=" never
      // matches a flag, so it must be settled here.
      bool alone = name.find('=') != std::string::npos || name == "h" || name == "help";
      if (const Flag* f = fs.Lookup(name); f != nullptr && f->value->IsBoolFlag()) alone = true;
      // Unknown non-help flags take the next argument, mirroring parseOne for non-booleans.
      if (!alone && i + 1 < args.size()) {
        flags.push_back(args[i + 1]);
        i++;
      }
      continue;
    }
    positionals.push_back(a);
  }
  flags.insert(flags.end(), positionals.begin(), positionals.end());
  return flags;
}

bool flagPassed(const FlagSet& fs, const std::string& name) {
  bool found = false;
  fs.Visit([&](const Flag& f) {
    if (f.name == name) found = true;
  });
  return found;
}

Result<bool> ParseCommandFlags(FlagSet& fs, const std::vector<std::string>& args) {
  Status st = fs.Parse(reorderFlagArgs(fs, args));
  if (!st.ok()) {
    // Help has already printed the summary, so it becomes a plain "stop" rather than an error.
    if (st.error().Is("flag-help")) return false;
    return st.error();
  }
  return true;
}

}  // namespace quarn::cli
