#pragma once
// What a slide placeholder inherits from its layout, the layout's master and
// the theme when it does not say so itself: its frame, alignment and
// anchoring, its text style and the colour mappings in force. Read-only; a
// missing layout, master or placeholder gives none or the stated default.

#include <optional>
#include <string_view>
#include <utility>

#include "slides-model/records/deck.hpp"

namespace q7::model {

struct PlaceholderRef {
  std::string_view layout_id;
  u32 idx = 0;
  std::optional<PlaceholderKind> kind;  // none: no placeholder
};

const Layout* find_layout(const Deck& deck, std::string_view id);
const Master* find_master(const Deck& deck, std::string_view id);
// The theme a master uses: its `themeId` among the deck theme and the
// master themes, else the deck theme.
const Theme& master_theme(const Deck& deck, const Master* master);

// First placeholder with that idx and kind, else the first of that kind.
const Placeholder* match_placeholder(const std::vector<Placeholder>& list, u32 idx, PlaceholderKind kind);

std::optional<Transform> inherited_placeholder_transform(const Deck& deck, std::string_view layout_id, u32 idx,
                                                         PlaceholderKind kind);
std::pair<ParagraphAlign, TextAnchor> find_inherited_placeholder(const Deck& deck, const PlaceholderRef& ref);

TextStyle effective_placeholder_text_style(const Deck& deck, const PlaceholderRef& ref);
ColorMapping effective_color_mapping(const Deck& deck, const Master* master);
std::string inherited_font_family(const Deck& deck, std::string_view layout_id, u32 idx, PlaceholderKind kind);
std::string inherited_placeholder_color(const Deck& deck, std::string_view layout_id, u32 idx, PlaceholderKind kind);

// The slide placeholder of that kind and idx on a layout, with the given id
// and text; none when nothing gives it a frame. A frame that runs off the
// page is scaled onto it (and then no longer inherited).
std::optional<TextElement> build_placeholder_shape(const Deck& deck, std::string_view layout_id, u32 idx,
                                                   PlaceholderKind kind, std::string element_id, std::string text);

}  // namespace q7::model
