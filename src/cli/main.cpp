#include <iostream>

#include "cli/app.h"
#include "support/interrupt.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(true);
  // SIGINT and SIGTERM unwind the run like an error (children stopped,
  // temporary folders removed, the output folder as it was); the status
  // then says which signal ended it, as a shell reports one.
  quarn::support::InstallInterruptHandlers();
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = quarn::cli::Main(args, quarn::cli::Io{std::cout, std::cerr});
  std::cout.flush();
  if (int sig = quarn::support::InterruptSignal(); sig != 0) return 128 + sig;
  return status;
}
