#include "theme/catalogue/builtin_themes.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>

namespace q7::theme {
namespace {

TEST(BuiltinThemes, CatalogueHoldsEveryThemeOnceWithItsVariants) {
  EXPECT_EQ(builtin_themes().size(), 39u);
  EXPECT_EQ(builtin_color_schemes().size(), 24u);
  EXPECT_EQ(builtin_font_schemes().size(), 26u);
  std::set<std::string_view> keys;
  std::size_t variants = 0;
  for (const BuiltinTheme& theme : builtin_themes()) {
    EXPECT_TRUE(keys.insert(theme.key).second) << theme.key;
    EXPECT_TRUE(theme.variant_count() == 1 || theme.variant_count() == 4 || theme.variant_count() == 8) << theme.key;
    variants += theme.variant_count();
  }
  EXPECT_EQ(variants, 121u);
}

TEST(BuiltinThemes, FindsVariantsByKeyAndNumber) {
  struct Case {
    std::string_view key;
    std::uint32_t variant;
    bool found;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"integral", 8, true},
           {"integral", 9, false},
           {"archway", 1, true},
           {"archway", 2, false},
           {"office-theme", 0, false},
           {"Office-theme", 1, false},
       }) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.variant));
    EXPECT_EQ(builtin_theme_variant(c.key, c.variant) != nullptr, c.found);
  }
  const BuiltinTheme* integral = find_builtin_theme("integral");
  ASSERT_NE(integral, nullptr);
  EXPECT_EQ(builtin_theme_variant("integral", 8), &integral->further[6]);
  EXPECT_EQ(integral->further[6].colors[2], "#564B3C");
}

TEST(BuiltinThemes, OfficeBaseVariantIsTheDefaultPalette) {
  const BuiltinThemeVariant* office = builtin_theme_variant("office-2013-2022-theme", 1);
  ASSERT_NE(office, nullptr);
  EXPECT_EQ(office->colors, default_office_palette());
  EXPECT_EQ(office->major_font, "Calibri Light");
  EXPECT_EQ(office->minor_font, "Calibri");
  EXPECT_EQ(office->master_look.title_color, "#000000");
  EXPECT_EQ(office->title_look, nullptr);
  EXPECT_EQ(office->color_map, kNormalColorMap);
  // Variants 3 and 4 are the dark looks with the inverted map.
  EXPECT_EQ(builtin_theme_variant("office-2013-2022-theme", 3)->color_map, kInvertedColorMap);
  EXPECT_EQ(builtin_theme_variant("office-2013-2022-theme", 3)->master_look.title_color, "#FFFFFF");
  // The office colour scheme of the gallery is the newer palette.
  EXPECT_EQ(find_builtin_color_scheme("office")->slots[2], "#0E2841");
}

TEST(BuiltinThemes, CarriesTitleLooksAndFontOverrides) {
  const BuiltinThemeVariant* shoji = builtin_theme_variant("shoji", 1);
  ASSERT_NE(shoji, nullptr);
  ASSERT_NE(shoji->title_look, nullptr);
  EXPECT_EQ(shoji->title_look->background, "lt2");
  EXPECT_EQ(shoji->title_look->background_style, 2);
  EXPECT_EQ(builtin_theme_variant("wood-type", 4)->minor_font, "Bookman Old Style");
  // Savon 3 keeps a light master background under the inverted map.
  EXPECT_EQ(builtin_theme_variant("savon", 3)->master_look.background, "lt1");
  EXPECT_EQ(builtin_theme_variant("savon", 3)->master_look.body_color, "#FFFFFF");
  for (std::string_view key : {"dune", "film-burn", "lines", "orange-experience", "shoji"})
    EXPECT_NE(find_builtin_theme(key)->base.colors[0], "#000000") << key;
}

TEST(BuiltinThemes, LooksUpSlots) {
  const SlotTable& palette = default_office_palette();
  EXPECT_EQ(scheme_slot_value(palette, "folHlink"), "#954F72");
  EXPECT_FALSE(scheme_slot_value(palette, "folhlink"));
  EXPECT_FALSE(scheme_slot_value(palette, "bg1"));
}

}  // namespace
}  // namespace q7::theme
