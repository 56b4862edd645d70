#pragma once

#include <string_view>

namespace quarn::internal {
/// Prints "internal error: <message> (<file>:<line>)" and aborts.
[[noreturn]] void CheckFailed(std::string_view message, const char* file, int line);
}  // namespace quarn::internal

/// Internal invariant: a failure here is a bug in quarn, never bad user input.
#define QUARN_CHECK(cond, message)                                  \
  do {                                                              \
    if (!(cond)) ::quarn::internal::CheckFailed((message), __FILE__, __LINE__); \
  } while (0)
