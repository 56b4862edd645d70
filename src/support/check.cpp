/*
 * Reports a failed QUARN_CHECK: one line with the message and source location goes to stderr, then
 * the process aborts, so it never returns.
 */
#include "support/check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quarn::internal {

void CheckFailed(std::string_view message, const char* file, int line) {
  std::string text = "internal error: " + std::string(message) + " (" + file + ":" +
                     std::to_string(line) + ")\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::abort();
}

}  // namespace quarn::internal
