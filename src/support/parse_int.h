#pragma once

#include <cstdint>
#include <string_view>

#include "support/error.h"

namespace quarn::support {

/// quarn's one integer parser, with the rules of Go's strconv.ParseInt(s,
/// base, 64) for base 10 and base 0. An optional "+" or "-" comes first, then
/// digits. With base 10 only decimal digits are allowed. With base 0 the
/// prefix picks the base ("0b" binary, "0o" or a lone leading "0" octal, "0x"
/// hexadecimal, otherwise decimal) and single "_" may separate digits. Fails
/// with "parse error" on bad syntax (an empty text included) and with "value
/// out of range" when the value does not fit 64 signed bits.
Result<int64_t> ParseInt(std::string_view s, int base = 10);

}  // namespace quarn::support
