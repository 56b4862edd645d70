#pragma once

#include <ostream>

#include "analyzer/report.h"
#include "support/error.h"

namespace quarn::analyzer {

/// Writes the report as one indented JSON document followed by a newline,
/// exactly as Go's encoding/json encoder with a two-space indent writes the
/// records: keys in field order, empty optional fields left out, empty
/// Contracts and Findings as null, HTML-safe string escapes and shortest
/// float texts. Fails when the stream fails.
Status FormatJSON(std::ostream& w, const Report& report);

/// Writes the human-readable report: heading, counts, the aligned contract
/// table (when there are contracts), the summary line, the detected
/// standards and the findings grouped into holes and warnings.
void FormatText(std::ostream& w, const Report& report);

}  // namespace quarn::analyzer
