#include "cli/app.h"

#include "support/gotext.h"
#include "support/interrupt.h"

namespace quarn::cli {

const std::string& UsageText() {
  static const std::string kUsage =
      "quarn \xE2\x80\x94 Deterministic Solidity -> Gno transpiler & migration suite "
      "(https://quarn.dev)\n"
      "\n"
      "Usage:\n"
      "  quarn <command> [options]\n"
      "\n"
      "Commands:\n"
      "  analyze <path...>  Audit Solidity contracts and report migration compatibility\n"
      "  convert <path...>  Transpile Solidity to native Gno (--ai=off by default; --ai=assist "
      "optional)\n"
      "  verify  [dir]      Run 'gno test' on a generated Gno package or realm\n"
      "  deploy  <dir>      Build or run a 'gnokey maketx addpkg' command for Onyx testnet / "
      "mainnet\n"
      "  version            Print quarn version\n";
  return kUsage;
}

int Main(const std::vector<std::string>& args, Io io) {
  if (args.empty()) {
    io.out << UsageText();
    return 1;
  }
  const std::string& cmd = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  Status st;
  if (cmd == "analyze") {
    st = runAnalyze(rest, io);
  } else if (cmd == "convert") {
    st = runConvert(rest, io);
  } else if (cmd == "verify") {
    st = runVerify(rest, io);
  } else if (cmd == "deploy") {
    st = runDeploy(rest, io);
  } else if (cmd == "version" || cmd == "--version" || cmd == "-v") {
    io.out << "quarn " << kVersion << "\n";
    return 0;
  } else if (cmd == "-h" || cmd == "--help" || cmd == "help") {
    io.out << UsageText();
    return 0;
  } else {
    // A mistyped command is an error: the message and the usage both go to
    // standard error, so a script reading standard output gets nothing.
    io.out.flush();
    io.err << "error: unknown command: " << support::SafeText(cmd) << "\n\n" << UsageText();
    return 1;
  }
  if (!st.ok()) {
    io.out.flush();
    // An interrupt may surface as some step's failure ("running solc: ...");
    // the user is told what really ended the run.
    io.err << "error: "
           << (support::Interrupted() ? support::InterruptedError() : st.error()).Message()
           << "\n";
    return 1;
  }
  return 0;
}

}  // namespace quarn::cli
