#pragma once
// Value rules the style, theme and model readers share: colour texts and the
// theme tint and shade modifiers, lengths with units (half-points for font
// sizes, EMU for drawing geometry), texts looked up with a lower-case retry,
// the natural order of location texts, and the underline colour of a `u`.
// Every rule is pure and total: what it cannot read gives none.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

// "RRGGBB" from a colour text: "none"/"auto" (four bytes, any case) give
// none; Unicode white space trimmed, every leading '#' dropped, letters
// upper-cased; anything but six hexadecimal digits gives none.
std::optional<std::string> normalize_rgb_hex_color(std::string_view text);

// Appends a copy of `text` unless it is empty or already in the list.
void push_unique_string(std::vector<std::string>& list, std::string_view text);

// The value under `key`, else under the trimmed, ASCII-lower-cased key.
inline std::optional<std::string> lookup_text_with_lowercase_fallback(const ThemeColorMap& map, std::string_view key) {
  return resolve_theme_color_rgb(map, key);
}

// A length with a unit in half-points: "pt", "mm", "cm", "in", "pc" or "pi"
// (after the number, trimmed, any ASCII case). A bare number, a negative or
// unreadable number, another unit, or a result above 65535 gives none.
// "12pt" gives 24, "1in" 144, "0.25pt" 1 (halves away from zero).
std::optional<std::uint16_t> parse_length_to_half_points(std::string_view text);

// A length in EMU: a trailing "pt" (also no unit), "px", "in", "cm" or "mm"
// (case-sensitive), rounded half away from zero and saturated to 64 bits
// (infinities included; NaN gives 0); none when the number does not read.
std::optional<std::int64_t> parse_length_to_emu(std::string_view text);

// (red, green, blue) of six hexadecimal digits, after trimming and dropping
// every leading '#'.
std::optional<std::array<std::uint8_t, 3>> parse_rgb_hex_triplet(std::string_view text);

// A theme tint or shade byte: trimmed, leading '#'s dropped, then one or two
// hexadecimal digits or '+' and one digit.
std::optional<std::uint8_t> parse_hex_byte_value(std::string_view text);

// The colour with its HSL lightness tinted (L*t/255 + 1 - t/255) when the
// tint reads, else shaded (L*s/255) when the shade reads; "RRGGBB" upper
// case. None when the colour is not six hexadecimal digits.
std::optional<std::string> apply_theme_tint_shade_to_hex(std::string_view rgb,
                                                         std::optional<std::string_view> tint,
                                                         std::optional<std::string_view> shade);

// The stored colour when the theme gives none or the two are within 1 in
// every channel (stored text returned as written); otherwise the theme one.
std::optional<std::string> prefer_stored_color_within_one(std::optional<std::string> theme_derived,
                                                          std::optional<std::string> stored);

// The `color` of a `u` element, upper-cased, when it is exactly six
// hexadecimal digits; none otherwise ("auto" included).
std::optional<std::string> read_underline_color(const XmlDocument& doc, NodeId element);

// "majorHAnsi" / "minorHAnsi" for majorHighAnsi / minorHighAnsi in any ASCII
// case (not trimmed); none for anything else.
std::optional<std::string> normalize_high_ansi_theme_font(std::string_view text);

// Byte order, except that runs of ASCII digits compare by numeric value
// (saturating at 128 bits) and a digit sorts before a non-digit: "x2" <
// "x10", "x010" == "x10", "1" < "a".
std::strong_ordering compare_natural_order(std::string_view a, std::string_view b);

// Two lengths in EMU from "a,b" (or "a b" without a comma), each read by
// parse_length_to_emu after trimming; none unless exactly two parts read.
std::optional<std::pair<std::int64_t, std::int64_t>> parse_point_pair(std::string_view text);

// "track-revisions-enabled" / "track-revisions-default-off" at `location`.
model::DocumentSupportMarker track_revisions_support_marker(bool tracking, std::string location);

}  // namespace penlark::ooxml
