#pragma once
// Deck parts made from built-in data: the Office deck template (its theme,
// master and nine layouts) and themes built from the theme catalogue.

#include <optional>
#include <string_view>
#include <vector>

#include "slides-model/records/deck.hpp"
#include "theme/catalogue/builtin_themes.hpp"

namespace q7::model {

Theme builtin_office_theme();
Master builtin_office_master();
std::vector<Layout> builtin_office_layouts();

// The colour value of a slot of a colour scheme; none for a text that is no
// slot name ("bg1", "Accent1").
std::optional<std::string_view> theme_color_for_slot(const ThemeColors& colors, std::string_view slot);
ThemeColors theme_colors_from_slot_table(const theme::SlotTable& table);

// Variant 1 is the base; none for 0 or past the last variant.
std::optional<Theme> theme_from_builtin_variant(const theme::BuiltinTheme& builtin, std::uint32_t variant);
// The fonts of the font scheme `fonts_id` for a theme: its own built-in
// variant's when the id is the theme's, else the gallery's; script fonts
// are kept.
std::optional<ThemeFonts> font_scheme_for_theme(const Theme& theme, std::string_view fonts_id);

}  // namespace q7::model
