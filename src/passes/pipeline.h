#pragma once

#include "passes/pass.h"

namespace quarn::passes {

/// c3flatten, modifiers, crossing, naming: the conversion's fixed order.
Pipeline DefaultPipeline();

/// DefaultPipeline followed by standards, for idiomatic output.
Pipeline IdiomaticPipeline();

}  // namespace quarn::passes
