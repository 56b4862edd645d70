#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/error.h"

namespace quarn::cli {

/// The value behind a flag, as Go's flag.Value: it prints and parses itself.
class FlagValue {
 public:
  virtual ~FlagValue() = default;
  virtual std::string String() const = 0;
  virtual Status Set(const std::string& text) = 0;
  /// boolFlag: a flag that takes no argument.
  virtual bool IsBoolFlag() const { return false; }
  /// The argument name shown in the summary ("string", "int", "" for
  /// booleans, "value" for anything else).
  virtual std::string TypeName() const { return "value"; }
  /// The text of this type's zero value, to decide whether a default is shown.
  virtual std::string ZeroString() const { return ""; }
  /// Defaults of plain string flags are shown quoted.
  virtual bool QuoteDefault() const { return false; }
};

/// stringSliceFlag: a repeatable flag; every occurrence appends its text as
/// is. Its text form is the elements joined with ",".
class StringSliceFlag : public FlagValue {
 public:
  std::vector<std::string> values;
  std::string String() const override;
  Status Set(const std::string& text) override;
};

/// One registered flag.
struct Flag {
  std::string name;
  std::string usage;
  std::string def_value;
  FlagValue* value;
};

/// A command's flag set. It reproduces Go's flag.FlagSet with
/// ContinueOnError: its syntax (one or two dashes, "=" values, booleans
/// without argument, "--" ends the flags), its messages and its usage summary.
class FlagSet {
 public:
  /// output receives parse messages and the summary (standard error).
  FlagSet(std::string name, std::ostream& output);

  std::string* String(const std::string& name, const std::string& def, const std::string& usage);
  bool* Bool(const std::string& name, bool def, const std::string& usage);
  int64_t* Int(const std::string& name, int64_t def, const std::string& usage);
  /// Registers a value owned by the caller.
  void Var(FlagValue* value, const std::string& name, const std::string& usage);

  /// Parses flags from args. Help (-h, -help, --help) prints the summary and
  /// fails with an error of kind "flag-help"; other failures print the message
  /// and the summary and return the message as the error.
  Status Parse(const std::vector<std::string>& args);

  /// The arguments left after the flags.
  const std::vector<std::string>& Args() const { return args_; }

  /// The registered flag with this name, or null.
  const Flag* Lookup(const std::string& name) const;

  /// Calls fn for each flag set during parsing, in name order.
  void Visit(const std::function<void(const Flag&)>& fn) const;

  /// Writes "Usage of <name>:" and the defaults to the output; with a
  /// synopsis, the synopsis line (indented two blanks) and an empty line come
  /// between the two.
  void Usage() const;
  /// The command line the command takes, positional arguments named (for
  /// example "quarn verify [options] [dir]"), shown by Usage.
  void SetSynopsis(std::string synopsis) { synopsis_ = std::move(synopsis); }
  /// Writes the per-flag summary like Go's PrintDefaults.
  void PrintDefaults() const;

  const std::string& name() const { return name_; }

 private:
  Status failf(const std::string& msg);
  // Parses one flag; returns true when one was consumed.
  Result<bool> parseOne();
  void add(std::unique_ptr<FlagValue> owned, FlagValue* value, const std::string& name,
           const std::string& usage);

  std::string name_;
  std::string synopsis_;
  std::ostream& out_;
  std::map<std::string, Flag> formal_;
  std::map<std::string, const Flag*> actual_;
  std::vector<std::unique_ptr<FlagValue>> owned_;
  std::vector<std::string> args_;
};

/// reorderFlagArgs: moves flags (with the values that belong to them) ahead of
/// the positional arguments so that flags may follow paths. "--" and
/// everything after it stay positional; unknown flags are taken to have a value.
std::vector<std::string> reorderFlagArgs(const FlagSet& fs, const std::vector<std::string>& args);

/// flagPassed: true when the flag was set explicitly during parsing.
bool flagPassed(const FlagSet& fs, const std::string& name);

/// The command frame's parse step: parses the reordered args. Returns true
/// when the command should go on, false when help was shown; parse errors are
/// returned.
Result<bool> ParseCommandFlags(FlagSet& fs, const std::vector<std::string>& args);

/// Go's strconv.ParseBool.
Result<bool> ParseGoBool(const std::string& s);

}  // namespace quarn::cli
