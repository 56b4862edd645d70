#pragma once

#include <chrono>
#include <optional>

namespace quarn::support {

/// What a long operation may be told by its caller: a point in time after
/// which it should give up. quarn is single-threaded and its commands never
/// cancel, so a default Context has no deadline; the chat-completions client
/// sets its own per-request limit on top of whatever a caller gives.
struct Context {
  std::optional<std::chrono::steady_clock::time_point> Deadline;

  /// The context of a whole command run: no deadline.
  static Context Background() { return Context{}; }
};

}  // namespace quarn::support
