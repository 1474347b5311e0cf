#pragma once
// Unicode default full case mapping (root locale, through ICU) and the
// Lowercase property. Full mappings may change the length of a text (the
// sharp s upper-cases to "SS"); text that ICU refuses comes back unchanged.

#include <string>
#include <string_view>

namespace platform::text {

std::string to_lower_full(std::string_view text);
std::string to_upper_full(std::string_view text);

// The full upper-case mapping of one character, appended to `out`.
void append_upper_full(std::string& out, char32_t c);

// The Unicode Lowercase property (a-z, U+00AA, U+00B5, U+00DF and so on).
bool has_lowercase_property(char32_t c);

}  // namespace platform::text
