#include "cli/app.h"
#include "cli/flags.h"
#include "support/context.h"
#include "verify/verifier.h"

namespace quarn::cli {

Status runVerify(const std::vector<std::string>& args, Io io) {
  FlagSet fs("verify", io.err);
  std::string* gno = fs.String("gno", "", "Explicit path to gno binary");
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  // Further positional arguments are ignored.
  const std::string dir = fs.Args().empty() ? "." : fs.Args().front();

  verify::Verifier verifier(*gno);
  verify::VerifyOutcome outcome = verifier.VerifyDir(support::Context::Background(), dir);
  // gno's own words first, unchanged; the program entry adds the "error: "
  // line after them.
  if (outcome.Res) {
    if (!outcome.Res->Stdout.empty()) io.out << outcome.Res->Stdout << std::flush;
    if (!outcome.Res->Stderr.empty()) io.err << outcome.Res->Stderr << std::flush;
  }
  if (outcome.Err) return *outcome.Err;
  return Ok();
}

}  // namespace quarn::cli
