#include <iostream>

#include "cli/app.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(true);
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = quarn::cli::Main(args, quarn::cli::Io{std::cout, std::cerr});
  std::cout.flush();
  return status;
}
