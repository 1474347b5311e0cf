#pragma once
// UTF-16 views of UTF-8 text: lengths, conversions both ways and the
// surrogate tests that positions counted in UTF-16 code units need. Input
// UTF-8 is taken as valid (it comes from the JSON reader or the model).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 code units of valid UTF-8 text: 1 per character up to U+FFFF, 2 above.
std::size_t utf16_length(std::string_view utf8);
bool is_ascii(std::string_view text);

std::u16string to_utf16(std::string_view utf8);
// None when the units hold an unpaired surrogate.
std::optional<std::string> from_utf16(std::u16string_view units);
// Unpaired surrogates become U+FFFD.
std::string from_utf16_lossy(std::u16string_view units);

}  // namespace platform::text
