#include <gtest/gtest.h>

#include "slides-model/office/builtin_parts.hpp"
#include "slides-model/office/media_files.hpp"
#include "slides-model/office/placeholders.hpp"
#include "theme/catalogue/builtin_themes.hpp"

namespace q7::model {
namespace {

Deck office_deck() {
  Deck deck;
  deck.pageSize = {12192000, 6858000};
  deck.theme = builtin_office_theme();
  deck.masters.push_back(builtin_office_master());
  deck.layouts = builtin_office_layouts();
  return deck;
}

TEST(OfficeTemplate, HoldsItsTablesFacts) {
  const Deck deck = office_deck();
  EXPECT_EQ(deck.theme.colors.accent1, "#4472C4");
  EXPECT_EQ(deck.theme.fonts.minor, "Calibri");
  ASSERT_EQ(deck.masters[0].placeholders.size(), 5u);
  EXPECT_EQ(deck.masters[0].placeholders[4].idx, 12u);
  const Layout* comparison = find_layout(deck, "comparison");
  ASSERT_NE(comparison, nullptr);
  ASSERT_EQ(comparison->placeholders.size(), 5u);
  EXPECT_EQ(comparison->placeholders[3].fontSize, 24);
  EXPECT_EQ(comparison->placeholders[3].anchor, TextAnchor::Bottom);
  EXPECT_EQ(comparison->placeholders[3].transform->x, 6172200);
  EXPECT_TRUE(find_layout(deck, "blank")->placeholders.empty());
  EXPECT_FALSE(find_layout(deck, "title-only")->placeholders[0].transform);
  const Placeholder& picture = find_layout(deck, "picture-with-caption")->placeholders[1];
  EXPECT_EQ(picture.transform, (Transform{5183188, 987425, 6172200, 4873625, 0}));
  EXPECT_EQ(picture.anchor, TextAnchor::Top);
  // The template's theme is the catalogue's base variant.
  EXPECT_EQ(theme_from_builtin_variant(*theme::find_builtin_theme("office-2013-2022-theme"), 1), deck.theme);
  EXPECT_FALSE(theme_from_builtin_variant(*theme::find_builtin_theme("archway"), 2));
}

TEST(Placeholders, InheritFramesAlignmentAndStyle) {
  const Deck deck = office_deck();
  // The title-and-content title has no frame of its own: the master's.
  EXPECT_EQ(inherited_placeholder_transform(deck, "title-and-content", 0, PlaceholderKind::Title),
            (Transform{838200, 365125, 10515600, 1325563, 0}));
  EXPECT_FALSE(inherited_placeholder_transform(deck, "nope", 0, PlaceholderKind::Title));
  EXPECT_EQ(find_inherited_placeholder(deck, {"title", 0, PlaceholderKind::Title}),
            std::make_pair(ParagraphAlign::Center, TextAnchor::Bottom));
  EXPECT_EQ(find_inherited_placeholder(deck, {"title", 0, std::nullopt}),
            std::make_pair(ParagraphAlign::Left, TextAnchor::Top));
  const TextStyle title = effective_placeholder_text_style(deck, {"title", 0, PlaceholderKind::Title});
  EXPECT_EQ(title.fontFamily, "Calibri Light");
  EXPECT_EQ(title.fontSize, 60);
  EXPECT_EQ(title.color, "#000000");
  const TextStyle body = effective_placeholder_text_style(deck, {"title-and-content", 1, PlaceholderKind::Body});
  EXPECT_EQ(body.fontFamily, "Calibri");
  EXPECT_EQ(body.fontSize, 28);  // from the master
  // A deck whose theme is not in the catalogue takes dk1.
  Deck custom = deck;
  custom.theme.id = "mine";
  custom.masters[0].themeId = "mine";
  custom.theme.colors.dk1 = "#111111";
  EXPECT_EQ(effective_placeholder_text_style(custom, {"title", 0, PlaceholderKind::Title}).color, "#111111");
  EXPECT_EQ(effective_placeholder_text_style(custom, {"x", 0, PlaceholderKind::Body}).fontSize, 18);
}

TEST(Placeholders, ScalesAFrameThatRunsOffThePage) {
  Deck deck = office_deck();
  auto on_page = build_placeholder_shape(deck, "title", 0, PlaceholderKind::Title, "s-2", "");
  ASSERT_TRUE(on_page);
  EXPECT_TRUE(on_page->inherited);
  EXPECT_EQ(on_page->placeholderIdx, 0u);
  deck.pageSize = {6096000, 3429000};  // half the design size
  auto scaled = build_placeholder_shape(deck, "title-only", 0, PlaceholderKind::Title, "s-2", "");
  ASSERT_TRUE(scaled);
  EXPECT_FALSE(scaled->inherited);
  EXPECT_LE(scaled->transform.x + scaled->transform.width, 6096000);
  EXPECT_EQ(scaled->transform.width, 5257800);  // design width 12192000: right edge plus left margin
  EXPECT_FALSE(build_placeholder_shape(deck, "blank", 0, PlaceholderKind::Picture, "s-2", ""));
}

std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(MediaFiles, SniffsPicturesAndMedia) {
  // PNG 400 x 300 without pHYs: 6350 EMU per pixel.
  auto png = bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 1, 0x90, 0, 0, 1,
                    0x2C, 8, 6, 0, 0, 0});
  EXPECT_EQ(sniff_picture_size(png), (PictureSize{400, 300, 2540000, 1905000}));
  // A placeable WMF of 1440 x 720 units at 1440 per inch.
  auto wmf = bytes({0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0xA0, 0x05, 0xD0, 0x02, 0xA0, 0x05});
  EXPECT_EQ(sniff_picture_size(wmf), (PictureSize{144, 72, 914400, 457200}));
  EXPECT_FALSE(sniff_picture_size(bytes({'G', 'I', 'F'})));
  auto mp4 = bytes({0, 0, 0, 0, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'});
  EXPECT_EQ(sniff_media_type(mp4)->content_type, "video/mp4");
  auto riff = bytes({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
  EXPECT_FALSE(sniff_media_type(riff));
  EXPECT_EQ(sniff_media_type(bytes({'I', 'D', '3', 0, 0, 0, 0, 0, 0, 0, 0}))->extension, "mp3");
}

}  // namespace
}  // namespace q7::model
