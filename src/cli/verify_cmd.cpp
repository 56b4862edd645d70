#include "cli/app.h"
#include "cli/flags.h"

namespace quarn::cli {

Status runVerify(const std::vector<std::string>& args, Io io) {
  FlagSet fs("verify", io.err);
  fs.String("gno", "", "Explicit path to gno binary");
  auto go_on = ParseCommandFlags(fs, args);
  if (!go_on.ok()) return go_on.error();
  if (!*go_on) return Ok();
  return Error("not implemented yet");
}

}  // namespace quarn::cli
