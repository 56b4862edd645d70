#pragma once

#include <map>
#include <string>
#include <vector>

#include "differential/values.h"
#include "support/error.h"

namespace quarn::differential {

/// One function of a contract's ABI.
struct AbiFunction {
  std::string Name;
  std::vector<AbiType> Inputs;
  std::vector<AbiType> Outputs;
  std::string Mutability;  ///< "pure", "view", "nonpayable", "payable"
  /// "name(type,type)", the key the EVM helper finds the function by.
  std::string Signature() const;
  bool ReadOnly() const { return Mutability == "view" || Mutability == "pure"; }
};

/// The parts of a contract's ABI the check uses.
struct ContractAbi {
  std::vector<AbiFunction> Functions;  ///< in the compiler's order
  std::vector<AbiType> CtorInputs;
};

/// Reads the compiler's ABI JSON text.
Result<ContractAbi> ParseAbi(const std::string& json_text);

/// One exported function of a generated Gno package, read from its text.
struct GnoFunction {
  std::string Name;
  bool Crossing = false;                ///< first parameter is `cur realm`
  std::vector<std::string> ParamTypes;  ///< without `cur realm`
  std::vector<std::string> ResultTypes;
  bool HasHole = false;  ///< the body holds a hole's stub
  /// ParamTypes and ResultTypes with each named type declared on a value
  /// kind (an enum's `type Level uint8`) replaced by that kind; filled by
  /// ReadGnoPackage once every file is read (empty when only scanned).
  std::vector<std::string> ParamBase;
  std::vector<std::string> ResultBase;
  /// The i-th parameter's (or result's) value kind.
  const std::string& Base(size_t i, bool result) const;
};

/// A package-level variable: its name, type text (may be empty) and
/// initialiser text (may be empty).
struct GnoVar {
  std::string Name;
  std::string Type;
  std::string Init;
};

/// What the check needs to know of a generated package.
struct GnoPackage {
  std::string Dir;
  std::string Name;  ///< the package clause
  std::map<std::string, GnoFunction> Exported;
  std::vector<GnoVar> Vars;
  bool HasInitFunc = false;  ///< a package initialiser `func init(...)`; its body in InitBody
  bool InitCrossing = false; ///< the initialiser takes `cur realm`
  std::string InitBody;
  /// The imports of the file holding the initialiser (path by package name),
  /// for the copy of its body in the generated test.
  std::map<std::string, std::string> InitImports;
  std::vector<std::string> SourcePaths;  ///< the "Source:" of the header lines
  /// `type Name Kind` declarations whose right side is one identifier.
  std::map<std::string, std::string> Named;
};

/// Reads a package folder's non-test .gno files. Fails when the folder cannot
/// be read or holds no .gno file.
Result<GnoPackage> ReadGnoPackage(const std::string& dir);

/// Reads one file's text into pkg (exposed for tests).
void ScanGnoFile(const std::string& text, GnoPackage* pkg);

/// A call of a sequence: who sends it, which ABI function, with what values.
struct Call {
  int Sender = 0;  ///< index into the sender pool
  int Fn = 0;      ///< index into ContractAbi::Functions
  std::vector<std::string> Args;
};

/// A deployment (constructor arguments, always by the pool's first sender)
/// and its calls.
struct Sequence {
  std::vector<std::string> CtorArgs;
  std::vector<Call> Calls;
};

/// A read-only call made after the deployment and after every call.
struct Probe {
  int Fn = 0;
  std::vector<std::string> Args;
};

/// One side's result of a deployment, call or probe.
struct Outcome {
  bool Ok = false;
  std::vector<std::string> Values;  ///< results, in the text forms of values.h
  /// When reverted: "error" (Error(string) or a Gno panic text), "panic"
  /// (Panic(uint256), Text is the code), "custom" (Text is the error's name),
  /// "empty", "failure" (no revert data: out of gas, invalid opcode) or
  /// "other".
  std::string RevertKind;
  std::string RevertText;
  std::vector<Outcome> Probes;
};

/// One side's results of one sequence. Calls may be fewer than the
/// sequence's when the Gno run stopped (Stopped, with gno's words).
struct SequenceOutcome {
  Outcome Deploy;
  std::vector<Outcome> Calls;
  bool Stopped = false;
  std::string StopText;
};

/// The sender pool: three senders, the first deploys. EVM addresses and Gno
/// addresses correspond one to one, and the zero address to Gno's empty one.
struct SenderPool {
  std::vector<std::string> Evm;
  std::vector<std::string> Gno;
  static SenderPool Default();
  /// The Gno address for an EVM address text (the zero address gives "");
  /// an address outside the pool is returned unchanged.
  std::string ToGno(const std::string& evm) const;
  /// The EVM address for a Gno address ("" gives the zero address); an
  /// address outside the pool is returned unchanged.
  std::string ToEvm(const std::string& gno) const;
};

}  // namespace quarn::differential
