#include "resolve/resolver.h"

#include "support/gotext.h"

namespace quarn::resolve {

HoleResolution StubResolution(const ir::Hole& hole) {
  // The reason goes in as a Gno string literal, so quotes, backslashes and
  // control characters in it cannot break the generated line.
  HoleResolution res;
  res.GnoCode = "panic(" + support::Quote(hole.Reason) + ") // TODO(quarn): review hole " + hole.ID;
  res.Model = "deterministic-stub";
  res.Source = kSourceStub;
  res.Cached = true;
  return res;
}

Resolved NoopResolver::Resolve(const support::Context& /*ctx*/, HoleRequest req) {
  QUARN_CHECK(req.Hole != nullptr, "NoopResolver: hole request without a hole");
  return Resolved{StubResolution(*req.Hole), std::nullopt};
}

std::string FormatAnnotated(const std::string& hole_id, const std::string& code,
                            const std::string& model, const ResolutionSource& source,
                            bool /*cached*/) {
  // A stub already says which hole it stands for; only code that someone or
  // something wrote gets the BEGIN/END markers a reviewer searches for.
  if (source == kSourceStub) return code;
  // The model's name comes from the service or the lockfile: it may hold
  // anything, a line break that would end the comment included.
  const std::string id = support::CommentText(hole_id);
  std::string out = "// BEGIN quarn-ai hole=" + id + " model=" + support::CommentText(model) +
                    " source=" + support::CommentText(source);
  out += '\n';
  out += support::TrimSpace(code);
  out += "\n// END quarn-ai hole=" + id;
  return out;
}

}  // namespace quarn::resolve
