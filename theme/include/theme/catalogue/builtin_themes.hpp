#pragma once
// The built-in theme catalogue, as constant data: the default Office palette,
// the colour-scheme and font-scheme galleries, and 39 built-in themes, each
// with a base variant and zero, three or seven further variants. Keys are
// compared byte for byte; nothing is allocated to look a row up.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace q7::theme {

// The twelve colour slots, in their fixed order.
inline constexpr std::array<std::string_view, 12> kColorSlots{
    "dk1", "lt1", "dk2", "lt2", "accent1", "accent2", "accent3", "accent4", "accent5", "accent6", "hlink", "folHlink"};

// Index of a slot name, or none for any other text ("bg1", "Accent1" ...).
std::optional<std::size_t> color_slot_index(std::string_view slot);

// Twelve "#RRGGBB" values in slot order.
using SlotTable = std::array<std::string_view, 12>;

// Slots that bg1, tx1, bg2 and tx2 stand for.
using ColorMapSlots = std::array<std::string_view, 4>;
inline constexpr ColorMapSlots kNormalColorMap{"lt1", "dk1", "lt2", "dk2"};
inline constexpr ColorMapSlots kInvertedColorMap{"dk1", "lt1", "dk2", "lt2"};

// The look of slides whose layout type is title.
struct TitleSlideLook {
  std::string_view background;  // slot name or "#RRGGBB"
  std::string_view title_color, body_color;
  std::optional<ColorMapSlots> color_map;
  std::optional<std::uint8_t> background_style;
};

// The master's look: its background colour, title and body text colours,
// then a (title, body) pair for each background-style column lt1, lt2, dk2,
// dk1. Entries are slot names or "#RRGGBB".
struct MasterLook {
  std::string_view background, title_color, body_color;
  std::array<std::array<std::string_view, 2>, 4> column_colors;
};

struct BuiltinThemeVariant {
  std::optional<std::uint8_t> format_preset;  // 0..24
  const TitleSlideLook* title_look = nullptr;
  SlotTable colors;
  std::string_view major_font, minor_font;
  MasterLook master_look;
  ColorMapSlots color_map;
  std::optional<std::uint8_t> background_style;  // 1..12
};

struct BuiltinTheme {
  BuiltinThemeVariant base;
  std::string_view key, name;
  std::span<const BuiltinThemeVariant> further;
  std::size_t variant_count() const { return 1 + further.size(); }
};

struct BuiltinColorScheme {
  std::string_view key, name;
  SlotTable slots;
};

struct BuiltinFontScheme {
  std::string_view key, name, major, minor;
};

// The fallback palette of the theme reader (the 2013 - 2022 colours).
const SlotTable& default_office_palette();
std::span<const BuiltinColorScheme> builtin_color_schemes();
std::span<const BuiltinFontScheme> builtin_font_schemes();
std::span<const BuiltinTheme> builtin_themes();

const BuiltinColorScheme* find_builtin_color_scheme(std::string_view key);
const BuiltinFontScheme* find_builtin_font_scheme(std::string_view key);
const BuiltinTheme* find_builtin_theme(std::string_view key);
// Variant 1 is the base, n >= 2 further variant n - 2; none for 0, past the
// last variant, or an unknown key.
const BuiltinThemeVariant* builtin_theme_variant(std::string_view key, std::uint32_t variant);
// The value of `slot` in the table; none for a text that is no slot name.
std::optional<std::string_view> scheme_slot_value(const SlotTable& table, std::string_view slot);

}  // namespace q7::theme
