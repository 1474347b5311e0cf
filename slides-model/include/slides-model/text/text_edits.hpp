#pragma once
// Text of the deck model measured in UTF-16 code units, the unit hosts
// address text in: substrings, the changed stretch between two texts and
// splices. A position never falls between the halves of a surrogate pair;
// a request that would is refused (none).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace q7::model {

// The stretch that differs between two texts: [start, old_end) of the old
// text became [start, new_end) of the new one.
struct TextChangeSpan {
  std::uint64_t start = 0, old_end = 0, new_end = 0;
  bool operator==(const TextChangeSpan&) const = default;
};

std::size_t utf16_len(std::string_view text);

// The lengths of the common prefix of two unit strings and of their common
// suffix, the suffix never reaching into the prefix of either. With
// `whole_pairs`, a prefix that would end inside a surrogate pair of either
// string gives that unit back before the suffix is measured.
struct Utf16Affixes {
  std::size_t prefix = 0, suffix = 0;
};
Utf16Affixes utf16_affixes(std::u16string_view a, std::u16string_view b, bool whole_pairs = false);

// `length` units from `start`; none past the end or when a cut splits a pair.
std::optional<std::string> utf16_substring(std::string_view text, std::uint64_t start, std::uint64_t length);

// Common prefix and suffix, neither ending inside a surrogate pair.
TextChangeSpan text_change_span(std::string_view old_text, std::string_view new_text);

// Replaces `remove` units at `at` by `insert`; none when the stretch leaves
// the text or a cut splits a pair.
std::optional<std::string> splice_text_utf16(std::string_view text, std::uint64_t at, std::uint64_t remove,
                                             std::string_view insert);

}  // namespace q7::model
