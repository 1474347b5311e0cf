#pragma once
// Small text rules of the argument readers: UTF-8 checks, the Unicode
// White_Space set and trimming by it, control characters, and strict decimal
// numbers (one optional sign, then ASCII digits only).

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text/decimal.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::cli::text {

inline bool is_utf8(std::string_view bytes) { return platform::text::validate_utf8(bytes).has_value(); }

using platform::text::is_unicode_white_space;

// U+0000 to U+001F, U+007F and U+0080 to U+009F.
constexpr bool is_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

using platform::text::trim_white_space;

using platform::text::parse_decimal;
using platform::text::parse_unsigned_decimal;
using platform::text::SignedDecimal;

}  // namespace penlark::cli::text
