#pragma once
// Unicode character properties that text layout asks about one character at
// a time (through ICU for everything beyond ASCII), and extended grapheme
// clusters (Unicode Standard Annex #29).

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::text {

// The Alphabetic property.
bool has_alphabetic_property(char32_t c);
// The Uppercase property (A-Z, U+00C0 and so on).
bool has_uppercase_property(char32_t c);
// The simple lower-case mapping of one character.
char32_t simple_lowercase(char32_t c);

// The byte offsets where the extended grapheme clusters of `text` end, in
// order; the last is text.size(). Clusters cover the text without gaps and
// are never empty; CR LF is one cluster. Text that is not UTF-8 is cut after
// every byte of an invalid sequence.
std::vector<std::size_t> grapheme_cluster_ends(std::string_view text);

}  // namespace platform::text
