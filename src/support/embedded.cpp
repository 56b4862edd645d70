/*
 * Finds an embedded file's content by exact path; the first match wins, and no match gives
 * nullopt.
 */
#include "support/embedded.h"

namespace quarn::support {

std::optional<std::string_view> ReadEmbedded(std::string_view path) {
  for (const EmbeddedFile& f : EmbeddedFiles()) {
    if (f.path == path) return f.content;
  }
  return std::nullopt;
}

}  // namespace quarn::support
