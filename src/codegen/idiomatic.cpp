#include "codegen/generator.h"

namespace quarn::codegen {

// The native GRC-20 realm for recognised ERC-20 tokens is not written yet:
// this is the seam where that writer will go, and until it does the idiomatic
// route reports it plainly instead of producing a half-made token.
Result<std::string> Generator::emitIdiomaticGRC20(const ir::Contract& /*contract*/) const {
  return Error("idiomatic GRC-20 output is not available in this build");
}

}  // namespace quarn::codegen
