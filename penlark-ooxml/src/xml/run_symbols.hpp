#pragma once
// Symbol-font characters of `w:sym`: the font name and character code to the
// Unicode scalar of the handful of symbols documents use most (check boxes,
// arrows, bullets, comparison and arithmetic signs). Pure; never fails.

#include <optional>
#include <string_view>

namespace penlark::ooxml {

// `code` is hexadecimal ("F0FC", "0xFC", "+fc"); only its low byte counts.
// The font name is compared as a whole, ASCII case-insensitively. None for
// an absent or unknown font, an unreadable code or an unmapped one.
std::optional<char32_t> map_symbol_font_char(std::optional<std::string_view> font, std::string_view code);

}  // namespace penlark::ooxml
