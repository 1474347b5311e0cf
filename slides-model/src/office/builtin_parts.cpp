// The Office deck template and catalogue themes as deck records. The tables
// are constant and complete; a lookup they cannot answer is an internal
// fault, never a reply.

#include "slides-model/office/builtin_parts.hpp"

#include <array>

#include "slides-model/records/faults.hpp"

namespace q7::model {
namespace {

constexpr std::string_view kOfficeThemeId = "office-2013-2022-theme";
constexpr std::string_view kOfficeName = "Office 2013 - 2022 Theme";

Transform box(i64 x, i64 y, i64 cx, i64 cy) { return Transform{x, y, cx, cy, 0}; }

Transform default_placeholder_box(PlaceholderKind kind) {
  switch (kind) {
    case PlaceholderKind::Title: return box(838200, 365125, 10515600, 1325563);
    case PlaceholderKind::Subtitle:
    case PlaceholderKind::Body: return box(838200, 1825625, 10515600, 4351338);
    case PlaceholderKind::Date: return box(838200, 6356350, 2743200, 365125);
    case PlaceholderKind::Footer: return box(4038600, 6356350, 4114800, 365125);
    case PlaceholderKind::Number: return box(8610600, 6356350, 2743200, 365125);
    case PlaceholderKind::Picture: break;
  }
  internal_fault("у заглушки рисунка нет рамки по умолчанию");
}

struct BoxOverride {
  std::string_view layout;
  u32 idx;
  Transform transform;
};

const std::array<BoxOverride, 17>& box_overrides() {
  static const std::array<BoxOverride, 17> rows{{
      {"Title Slide", 0, box(1524000, 1122363, 9144000, 2387600)},
      {"Title Slide", 1, box(1524000, 3602038, 9144000, 1655762)},
      {"Section Header", 0, box(831850, 1709738, 10515600, 2852737)},
      {"Section Header", 1, box(831850, 4589463, 10515600, 1500187)},
      {"Two Content", 1, box(838200, 1825625, 5181600, 4351338)},
      {"Two Content", 2, box(6172200, 1825625, 5181600, 4351338)},
      {"Comparison", 0, box(839788, 365125, 10515600, 1325563)},
      {"Comparison", 1, box(839788, 1681163, 5157787, 823912)},
      {"Comparison", 2, box(839788, 2505075, 5157787, 3684588)},
      {"Comparison", 3, box(6172200, 1681163, 5183188, 823912)},
      {"Comparison", 4, box(6172200, 2505075, 5183188, 3684588)},
      {"Content with Caption", 0, box(839788, 457200, 3932237, 1600200)},
      {"Content with Caption", 1, box(5183188, 987425, 6172200, 4873625)},
      {"Content with Caption", 2, box(839788, 2057400, 3932237, 3811588)},
      {"Picture with Caption", 0, box(839788, 457200, 3932237, 1600200)},
      {"Picture with Caption", 1, box(5183188, 987425, 6172200, 4873625)},
      {"Picture with Caption", 2, box(839788, 2057400, 3932237, 3811588)},
  }};
  return rows;
}

std::optional<Transform> layout_placeholder_box_override(std::string_view layout, u32 idx) {
  for (const BoxOverride& row : box_overrides())
    if (row.layout == layout && row.idx == idx) return row.transform;
  return std::nullopt;
}

struct LookRow {
  std::string_view layout;
  u32 idx;
  std::optional<ParagraphAlign> align;
  std::optional<TextAnchor> anchor;
};

// Rows for every placeholder of the nine layouts; those not listed here set
// neither alignment nor anchoring.
constexpr std::array<LookRow, 8> kLooks{{
    {"Title Slide", 0, ParagraphAlign::Center, TextAnchor::Bottom},
    {"Title Slide", 1, ParagraphAlign::Center, std::nullopt},
    {"Section Header", 0, std::nullopt, TextAnchor::Bottom},
    {"Comparison", 1, std::nullopt, TextAnchor::Bottom},
    {"Comparison", 3, std::nullopt, TextAnchor::Bottom},
    {"Content with Caption", 0, std::nullopt, TextAnchor::Bottom},
    {"Picture with Caption", 0, std::nullopt, TextAnchor::Bottom},
    {"Picture with Caption", 1, std::nullopt, TextAnchor::Top},
}};

struct Spec {
  u32 idx;
  PlaceholderKind kind;
  std::optional<double> font_size;
};

Layout office_layout(std::string_view id, std::string_view name, std::string_view layout_type,
                     std::initializer_list<Spec> specs) {
  Layout layout;
  layout.id = std::string(id);
  layout.name = std::string(name);
  layout.masterId = "master1";
  layout.layoutType = std::string(layout_type);
  for (const Spec& spec : specs) {
    Placeholder placeholder;
    placeholder.idx = spec.idx;
    placeholder.kind = spec.kind;
    placeholder.transform = layout_placeholder_box_override(name, spec.idx);
    placeholder.fontSize = spec.font_size;
    for (const LookRow& look : kLooks) {
      if (look.layout == name && look.idx == spec.idx) {
        placeholder.align = look.align;
        placeholder.anchor = look.anchor;
      }
    }
    layout.placeholders.push_back(std::move(placeholder));
  }
  return layout;
}

Placeholder master_placeholder(u32 idx, PlaceholderKind kind, double font_size, std::optional<ParagraphAlign> align,
                               std::optional<TextAnchor> anchor) {
  Placeholder placeholder;
  placeholder.idx = idx;
  placeholder.kind = kind;
  placeholder.transform = default_placeholder_box(kind);
  placeholder.fontSize = font_size;
  placeholder.align = align;
  placeholder.anchor = anchor;
  return placeholder;
}

}  // namespace

Theme builtin_office_theme() {
  Theme theme;
  theme.id = std::string(kOfficeThemeId);
  theme.name = std::string(kOfficeName);
  theme.colors = theme_colors_from_slot_table(theme::default_office_palette());
  theme.fonts.major = "Calibri Light";
  theme.fonts.minor = "Calibri";
  theme.colorsId = theme.id;
  theme.fontsId = theme.id;
  theme.variant = 1;
  return theme;
}

Master builtin_office_master() {
  using K = PlaceholderKind;
  Master master;
  master.id = "master1";
  master.name = std::string(kOfficeName);
  master.themeId = std::string(kOfficeThemeId);
  master.background = "lt1";
  master.placeholders = {
      master_placeholder(0, K::Title, 44, std::nullopt, std::nullopt),
      master_placeholder(1, K::Body, 28, std::nullopt, std::nullopt),
      master_placeholder(10, K::Date, 12, ParagraphAlign::Left, TextAnchor::Middle),
      master_placeholder(11, K::Footer, 12, ParagraphAlign::Center, TextAnchor::Middle),
      master_placeholder(12, K::Number, 12, ParagraphAlign::Right, TextAnchor::Middle),
  };
  return master;
}

std::vector<Layout> builtin_office_layouts() {
  using K = PlaceholderKind;
  const std::optional<double> none;
  return {
      office_layout("title", "Title Slide", "title", {{0, K::Title, 60}, {1, K::Subtitle, 24}}),
      office_layout("title-and-content", "Title and Content", "obj", {{0, K::Title, none}, {1, K::Body, none}}),
      office_layout("section-header", "Section Header", "secHead", {{0, K::Title, 60}, {1, K::Body, 24}}),
      office_layout("two-content", "Two Content", "twoObj",
                    {{0, K::Title, none}, {1, K::Body, none}, {2, K::Body, none}}),
      office_layout("comparison", "Comparison", "twoTxTwoObj",
                    {{0, K::Title, none}, {1, K::Body, 24}, {2, K::Body, none}, {3, K::Body, 24}, {4, K::Body, none}}),
      office_layout("title-only", "Title Only", "titleOnly", {{0, K::Title, none}}),
      office_layout("blank", "Blank", "blank", {}),
      office_layout("content-with-caption", "Content with Caption", "objTx",
                    {{0, K::Title, 32}, {1, K::Body, 32}, {2, K::Body, 16}}),
      office_layout("picture-with-caption", "Picture with Caption", "picTx",
                    {{0, K::Title, 32}, {1, K::Picture, none}, {2, K::Body, 16}}),
  };
}

std::optional<std::string_view> theme_color_for_slot(const ThemeColors& colors, std::string_view slot) {
  const std::array<const Text*, 12> values{&colors.dk1,     &colors.lt1,     &colors.dk2,     &colors.lt2,
                                           &colors.accent1, &colors.accent2, &colors.accent3, &colors.accent4,
                                           &colors.accent5, &colors.accent6, &colors.hlink,   &colors.folHlink};
  const auto index = theme::color_slot_index(slot);
  if (!index) return std::nullopt;
  return *values[*index];
}

ThemeColors theme_colors_from_slot_table(const theme::SlotTable& t) {
  auto s = [](std::string_view v) { return std::string(v); };
  return ThemeColors{s(t[0]), s(t[1]), s(t[2]),  s(t[3]),  s(t[4]),  s(t[5]),
                     s(t[6]), s(t[7]), s(t[8]), s(t[9]), s(t[10]), s(t[11])};
}

std::optional<Theme> theme_from_builtin_variant(const theme::BuiltinTheme& builtin, std::uint32_t variant) {
  const theme::BuiltinThemeVariant* look = theme::builtin_theme_variant(builtin.key, variant);
  if (!look) return std::nullopt;
  Theme theme;
  theme.id = std::string(builtin.key);
  theme.name = std::string(builtin.name);
  theme.colors = theme_colors_from_slot_table(look->colors);
  theme.fonts.major = std::string(look->major_font);
  theme.fonts.minor = std::string(look->minor_font);
  theme.colorsId = theme.id;
  theme.fontsId = theme.id;
  theme.variant = variant;
  return theme;
}

std::optional<ThemeFonts> font_scheme_for_theme(const Theme& theme, std::string_view fonts_id) {
  std::string_view major, minor;
  if (fonts_id == theme.id) {
    const theme::BuiltinThemeVariant* look = theme::builtin_theme_variant(theme.id, theme.variant);
    if (!look) return std::nullopt;
    major = look->major_font;
    minor = look->minor_font;
  } else {
    const theme::BuiltinFontScheme* scheme = theme::find_builtin_font_scheme(fonts_id);
    if (!scheme) return std::nullopt;
    major = scheme->major;
    minor = scheme->minor;
  }
  ThemeFonts fonts = theme.fonts;
  fonts.major = std::string(major);
  fonts.minor = std::string(minor);
  return fonts;
}

}  // namespace q7::model
