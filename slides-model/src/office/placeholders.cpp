// Placeholder inheritance: frames, alignment, text style and colour maps.

#include "slides-model/office/placeholders.hpp"

#include <algorithm>

#include "platform/text/ascii.hpp"
#include "slides-model/office/builtin_parts.hpp"
#include "theme/catalogue/builtin_themes.hpp"

namespace q7::model {
namespace {

ColorMapping mapping_from_slots(const theme::ColorMapSlots& slots) {
  return ColorMapping{std::string(slots[0]), std::string(slots[1]), std::string(slots[2]), std::string(slots[3])};
}

constexpr std::array<std::string_view, 4> kBackgroundColumns{"lt1", "lt2", "dk2", "dk1"};

// The background column of a style number 1..12.
std::optional<std::size_t> background_column(std::optional<u8> style) {
  if (!style || *style < 1 || *style > 12) return std::nullopt;
  return static_cast<std::size_t>((*style - 1) % 4);
}

const theme::BuiltinThemeVariant* catalogue_variant(const Theme& theme) {
  return theme::builtin_theme_variant(theme.id, theme.variant);
}

std::string resolve_slot_or_text(const Theme& theme, std::string_view value) {
  if (auto color = theme_color_for_slot(theme.colors, value)) return std::string(*color);
  return std::string(value);
}

// The title-slide look of a catalogue variant that matches a title layout
// whose background resolves to the look's background.
const theme::TitleSlideLook* match_builtin_title_layout(const Theme& theme, const Layout* layout) {
  const theme::BuiltinThemeVariant* variant = catalogue_variant(theme);
  if (!variant || !variant->title_look || !layout) return nullptr;
  if (layout->layoutType != "title" || !layout->background) return nullptr;
  const std::string ours = platform::text::ascii_uppercase_copy(resolve_slot_or_text(theme, *layout->background));
  const std::string look = platform::text::ascii_uppercase_copy(resolve_slot_or_text(theme, variant->title_look->background));
  return ours == look ? variant->title_look : nullptr;
}

// The text colour the built-in layout sets give a placeholder. The sets'
// texts are not carried by this engine, so they give none.
std::optional<std::string> builtin_layout_placeholder_color(const Theme&, const Layout&, u32, PlaceholderKind) {
  return std::nullopt;
}

}  // namespace

const Layout* find_layout(const Deck& deck, std::string_view id) {
  for (const Layout& layout : deck.layouts)
    if (layout.id == id) return &layout;
  return nullptr;
}

const Master* find_master(const Deck& deck, std::string_view id) {
  for (const Master& master : deck.masters)
    if (master.id == id) return &master;
  return nullptr;
}

const Theme& master_theme(const Deck& deck, const Master* master) {
  if (!master || master->themeId == deck.theme.id) return deck.theme;
  for (const Theme& theme : deck.masterThemes)
    if (theme.id == master->themeId) return theme;
  return deck.theme;
}

const Placeholder* match_placeholder(const std::vector<Placeholder>& list, u32 idx, PlaceholderKind kind) {
  for (const Placeholder& p : list)
    if (p.idx == idx && p.kind == kind) return &p;
  for (const Placeholder& p : list)
    if (p.kind == kind) return &p;
  return nullptr;
}

std::optional<Transform> inherited_placeholder_transform(const Deck& deck, std::string_view layout_id, u32 idx,
                                                         PlaceholderKind kind) {
  const Layout* layout = find_layout(deck, layout_id);
  if (!layout) return std::nullopt;
  if (const Placeholder* own = match_placeholder(layout->placeholders, idx, kind); own && own->transform)
    return own->transform;
  const Master* master = find_master(deck, layout->masterId);
  if (!master) return std::nullopt;
  const Placeholder* inherited = match_placeholder(master->placeholders, idx, kind);
  return inherited ? inherited->transform : std::nullopt;
}

std::pair<ParagraphAlign, TextAnchor> find_inherited_placeholder(const Deck& deck, const PlaceholderRef& ref) {
  if (!ref.kind) return {ParagraphAlign::Left, TextAnchor::Top};
  const Layout* layout = find_layout(deck, ref.layout_id);
  if (!layout) return {ParagraphAlign::Left, TextAnchor::Top};
  const Placeholder* l = match_placeholder(layout->placeholders, ref.idx, *ref.kind);
  const Master* master = find_master(deck, layout->masterId);
  const Placeholder* m = master ? match_placeholder(master->placeholders, ref.idx, *ref.kind) : nullptr;
  ParagraphAlign align = ParagraphAlign::Left;
  TextAnchor anchor = TextAnchor::Top;
  if (l && l->align)
    align = *l->align;
  else if (m && m->align)
    align = *m->align;
  if (l && l->anchor)
    anchor = *l->anchor;
  else if (m && m->anchor)
    anchor = *m->anchor;
  return {align, anchor};
}

ColorMapping effective_color_mapping(const Deck& deck, const Master* master) {
  if (master && master->colorMap) return *master->colorMap;
  if (master) {
    if (auto column = background_column(master->backgroundStyle))
      return mapping_from_slots(kBackgroundColumns[*column].starts_with("dk") ? theme::kInvertedColorMap
                                                                              : theme::kNormalColorMap);
  }
  const Theme& theme = master_theme(deck, master);
  if (const theme::BuiltinThemeVariant* variant = catalogue_variant(theme)) return mapping_from_slots(variant->color_map);
  return mapping_from_slots(theme::kNormalColorMap);
}

TextStyle effective_placeholder_text_style(const Deck& deck, const PlaceholderRef& ref) {
  const bool title = ref.kind == PlaceholderKind::Title;
  const Layout* layout = ref.kind ? find_layout(deck, ref.layout_id) : nullptr;
  const Master* layout_master = layout ? find_master(deck, layout->masterId) : nullptr;
  const Placeholder* l = layout ? match_placeholder(layout->placeholders, ref.idx, *ref.kind) : nullptr;
  const Placeholder* m = layout_master ? match_placeholder(layout_master->placeholders, ref.idx, *ref.kind) : nullptr;

  TextStyle style;
  // Size: layout, master, for a subtitle the master's first body, else 18.
  style.fontSize = 18.0;
  if (l && l->fontSize) {
    style.fontSize = *l->fontSize;
  } else if (m && m->fontSize) {
    style.fontSize = *m->fontSize;
  } else if (ref.kind == PlaceholderKind::Subtitle && layout_master) {
    for (const Placeholder& p : layout_master->placeholders) {
      if (p.kind == PlaceholderKind::Body) {
        if (p.fontSize) style.fontSize = *p.fontSize;
        break;
      }
    }
  }

  // Theme and fonts come from the layout's master, else the deck's first.
  const Master* master = layout_master ? layout_master : (deck.masters.empty() ? nullptr : &deck.masters.front());
  const Theme& theme = master_theme(deck, master);
  style.fontFamily = title ? theme.fonts.major : theme.fonts.minor;

  // Bold, italic and caps from the first level style along the chain.
  if (ref.kind && layout) {
    auto first_level = [](const std::vector<LevelStyle>& levels) -> const LevelStyle* {
      for (const LevelStyle& level : levels)
        if (level.level == 0) return &level;
      return nullptr;
    };
    const LevelStyle* from_layout = l ? first_level(l->levels) : nullptr;
    const LevelStyle* from_master = m ? first_level(m->levels) : nullptr;
    const LevelStyle* from_styles = nullptr;
    if (master) {
      const MasterTextStyles& styles = master->textStyles;
      switch (*ref.kind) {
        case PlaceholderKind::Title: from_styles = first_level(styles.title); break;
        case PlaceholderKind::Subtitle:
        case PlaceholderKind::Body:
        case PlaceholderKind::Picture: from_styles = first_level(styles.body); break;
        default: from_styles = first_level(styles.other); break;
      }
    }
    auto pick = [&](std::optional<bool> LevelStyle::*member) -> std::optional<bool> {
      for (const LevelStyle* level : {from_layout, from_master, from_styles})
        if (level && level->*member) return level->*member;
      return std::nullopt;
    };
    style.bold = pick(&LevelStyle::bold);
    style.italic = pick(&LevelStyle::italic);
    style.caps = pick(&LevelStyle::caps);
  }

  // Colour.
  const theme::BuiltinThemeVariant* variant = catalogue_variant(theme);
  if (!variant) {
    style.color = theme.colors.dk1;
    return style;
  }
  if (const theme::TitleSlideLook* look = match_builtin_title_layout(theme, layout)) {
    style.color = std::string(title ? look->title_color : look->body_color);
    return style;
  }
  if (master) {
    if (auto column = background_column(master->backgroundStyle)) {
      const auto& pair = variant->master_look.column_colors[*column];
      style.color = resolve_slot_or_text(theme, title ? pair[0] : pair[1]);
      return style;
    }
  }
  if (ref.kind && layout) {
    if (auto color = builtin_layout_placeholder_color(theme, *layout, ref.idx, *ref.kind)) {
      style.color = *color;
      return style;
    }
  }
  // A layout's own colour map only changes the colour through the built-in
  // master's text colour references, which this engine does not carry.
  style.color = std::string(title ? variant->master_look.title_color : variant->master_look.body_color);
  return style;
}

std::string inherited_font_family(const Deck& deck, std::string_view layout_id, u32 idx, PlaceholderKind kind) {
  return effective_placeholder_text_style(deck, PlaceholderRef{layout_id, idx, kind}).fontFamily;
}

std::string inherited_placeholder_color(const Deck& deck, std::string_view layout_id, u32 idx, PlaceholderKind kind) {
  auto from_style = [&] { return effective_placeholder_text_style(deck, PlaceholderRef{layout_id, idx, kind}).color; };
  const Layout* layout = find_layout(deck, layout_id);
  if (!layout) return from_style();
  const Placeholder* found = nullptr;
  if (idx != 0) {
    for (const Placeholder& p : layout->placeholders)
      if (p.idx == idx) {
        found = &p;
        break;
      }
  }
  if (!found) found = match_placeholder(layout->placeholders, idx, kind);
  if (!found) {
    const Master* master = find_master(deck, layout->masterId);
    if (!master) return from_style();
    found = match_placeholder(master->placeholders, idx, kind);
    if (!found) {
      const PlaceholderKind k = kind == PlaceholderKind::Subtitle ? PlaceholderKind::Body : kind;
      found = match_placeholder(master->placeholders, Placeholder::kNoIndex, k);
    }
  }
  if (found && found->own_text_color) return *found->own_text_color;
  return from_style();
}

std::optional<TextElement> build_placeholder_shape(const Deck& deck, std::string_view layout_id, u32 idx,
                                                   PlaceholderKind kind, std::string element_id, std::string text) {
  std::optional<Transform> frame = inherited_placeholder_transform(deck, layout_id, idx, kind);
  if (!frame) return std::nullopt;
  const i64 w = deck.pageSize.width, h = deck.pageSize.height;
  TextElement element;
  element.id = std::move(element_id);
  element.text = std::move(text);
  element.placeholder = kind;
  element.placeholderIdx = idx;
  const bool on_page = frame->x >= 0 && frame->y >= 0 && frame->x + frame->width <= w && frame->y + frame->height <= h;
  if (on_page || w <= 0 || h <= 0) {
    element.transform = *frame;
    element.inherited = on_page;
  } else {
    // Reference frames: the master's own frames, else the layout's, else
    // this frame alone.
    std::vector<Transform> refs;
    const Layout* layout = find_layout(deck, layout_id);
    const Master* master = layout ? find_master(deck, layout->masterId) : nullptr;
    if (master)
      for (const Placeholder& p : master->placeholders)
        if (p.transform) refs.push_back(*p.transform);
    if (refs.empty() && layout)
      for (const Placeholder& p : layout->placeholders)
        if (p.transform) refs.push_back(*p.transform);
    if (refs.empty()) refs.push_back(*frame);
    i64 right = refs.front().x + refs.front().width, left = refs.front().x;
    i64 bottom = refs.front().y + refs.front().height, top = refs.front().y;
    for (const Transform& t : refs) {
      right = std::max(right, t.x + t.width);
      left = std::min(left, t.x);
      bottom = std::max(bottom, t.y + t.height);
      top = std::min(top, t.y);
    }
    const i64 dw = right <= w ? w : (left < 1 ? right : right + left);
    const i64 dh = bottom <= h ? h : (top < 1 ? bottom : bottom + top);
    auto clamp = [](i64 v, i64 lo, i64 hi) { return std::max(lo, std::min(v, std::max(lo, hi))); };
    // Products in 128 bits: frames and pages may both be large.
    auto scale = [](i64 v, i64 num, i64 den) { return static_cast<i64>(static_cast<__int128>(v) * num / den); };
    Transform scaled = *frame;
    scaled.width = clamp(scale(frame->width, w, dw), 1, w);
    scaled.x = clamp(scale(frame->x, w, dw), 0, w - scaled.width);
    scaled.height = clamp(scale(frame->height, h, dh), 1, h);
    scaled.y = clamp(scale(frame->y, h, dh), 0, h - scaled.height);
    element.transform = scaled;
    element.inherited = false;
  }
  const auto [align, anchor] = find_inherited_placeholder(deck, PlaceholderRef{layout_id, idx, kind});
  element.align = align;
  element.anchor = anchor;
  element.style = effective_placeholder_text_style(deck, PlaceholderRef{layout_id, idx, kind});
  element.lockAspect = false;
  return element;
}

}  // namespace q7::model
