#pragma once

// Holes and the resolvers that answer them. When the generator meets a hole
// it builds a HoleRequest and asks a HoleResolver for Gno code to put in its
// place. NoopResolver answers with a panicking stub that marks the spot for
// review; the lockfile cache and the chat-completions client build on the
// same interface.

#include <optional>
#include <string>
#include <vector>

#include "ir/ir.h"
#include "support/context.h"
#include "support/error.h"

namespace quarn::resolve {

/// Where an answer came from: "ai" (a model), "lock" (the lockfile) or
/// "stub" (the deterministic stub).
using ResolutionSource = std::string;
inline constexpr const char* kSourceAI = "ai";
inline constexpr const char* kSourceLock = "lock";
inline constexpr const char* kSourceStub = "stub";

/// The question asked about one hole.
struct HoleRequest {
  /// The hole; never null for the resolvers quarn has.
  const ir::Hole* Hole = nullptr;
  std::string ContractName;
  /// The enclosing Gno function's signature, without the opening brace.
  std::string FunctionSignature;
  /// The enclosing function is a crossing function.
  bool IsCrossing = false;
  /// One "- <GoName> <Gno type>" line per state variable.
  std::string StateVarsSummary;
  std::vector<std::string> AllowedImports;
  /// The failure text of the previous verification attempt; empty on the first.
  std::string PreviousError;
  /// The hole stands for one expression (its answer is spliced between
  /// parentheses); otherwise for a list of statements.
  bool InExpression = false;
};

/// The answer to one hole.
struct HoleResolution {
  /// Gno statements (or, for a hole in expression position, an expression).
  std::string GnoCode;
  /// Who produced them.
  std::string Model;
  ResolutionSource Source;
  /// The answer was not freshly produced.
  bool Cached = false;
};

/// What Resolve gives back: an answer and, possibly, an error. Both can be
/// present at once: the lockfile cache hands back the deterministic stub
/// together with the model's error, and the generator splices the stub.
struct Resolved {
  HoleResolution Resolution;
  std::optional<Error> Err;
  bool ok() const { return !Err.has_value(); }
};

/// Answers holes. Implementations are used from one thread.
class HoleResolver {
 public:
  virtual ~HoleResolver() = default;
  /// The Gno code for req.Hole. On error the resolution is empty unless the
  /// implementation says otherwise.
  virtual Resolved Resolve(const support::Context& ctx, HoleRequest req) = 0;
};

/// Answers every hole with a panicking stub:
///   panic("<reason>") // TODO(quarn): review hole <id>
/// with Model "deterministic-stub", Source "stub" and Cached true. Never fails.
class NoopResolver : public HoleResolver {
 public:
  Resolved Resolve(const support::Context& ctx, HoleRequest req) override;
};

/// The stub answer for a hole (what NoopResolver returns).
HoleResolution StubResolution(const ir::Hole& hole);

/// The text spliced into the output for one answer: the code unchanged for a
/// stub; otherwise
///   // BEGIN quarn-ai hole=<id> model=<model> source=<source>
///   <code, trimmed>
///   // END quarn-ai hole=<id>
/// with no final newline. The cached flag does not change the text.
std::string FormatAnnotated(const std::string& hole_id, const std::string& code,
                            const std::string& model, const ResolutionSource& source,
                            bool cached);

}  // namespace quarn::resolve
