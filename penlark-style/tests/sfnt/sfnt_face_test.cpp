#include "sfnt/sfnt_face.hpp"

#include <gtest/gtest.h>

#include "fallback_fonts/embedded_fonts.hpp"
#include "font_builder.hpp"

namespace penlark::style {
namespace {

using testing::os2_table;
using testing::SyntheticFont;

TEST(SfntFace, ReadsTheEmbeddedDejaVuSans) {
  const auto face = SfntFace::parse(embedded_font_files()[0].bytes, 0);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->units_per_em(), 2048);
  EXPECT_EQ(face->number_of_glyphs(), 6253);
  const VerticalMetrics m = face->vertical_metrics();
  EXPECT_EQ(m.ascender, 1901);
  EXPECT_EQ(m.descender, -483);
  EXPECT_EQ(m.line_gap, 0);
  const auto a = face->glyph_for(U'A');
  ASSERT_TRUE(a);
  EXPECT_EQ(face->advance(*a), 1401);
  EXPECT_TRUE(face->glyph_for(U'\u0416'));  // Cyrillic Zhe
  EXPECT_FALSE(face->glyph_for(U'\u4E00'));
  EXPECT_FALSE(SfntFace::parse(embedded_font_files()[0].bytes, 1));
}

// Which table decides the ascender, descender and line gap, as OS/2 grows
// from 63 to 90 bytes.
TEST(SfntFace, VerticalMetricsLadderOverOs2Lengths) {
  struct Case {
    std::size_t length;
    std::uint16_t version;
    std::uint16_t selection;
    std::int16_t hhea_ascender, hhea_descender;
    VerticalMetrics expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           // USE_TYPO_METRICS needs version 4 and 64 bytes; the typo values need 70, 72, 74.
           {63, 4, 0x80, 700, -300, {700, -300, 0}},
           {64, 4, 0x80, 700, -300, {0, 0, 0}},
           {69, 4, 0x80, 700, -300, {0, 0, 0}},
           {70, 4, 0x80, 700, -300, {900, 0, 0}},
           {72, 4, 0x80, 700, -300, {900, -250, 0}},
           {74, 4, 0x80, 700, -300, {900, -250, 60}},
           {90, 3, 0x80, 700, -300, {700, -300, 0}},  // version 3: hhea decides
           // hhea zero: typo values, else win values, each only when the table holds them.
           {69, 3, 0, 0, 0, {0, 0, 0}},
           {70, 3, 0, 0, 0, {900, 0, 0}},
           {72, 3, 0, 0, 0, {900, -250, 0}},
           {73, 3, 0, 0, 0, {900, -250, 0}},
           {90, 3, 0, 0, 0, {900, -250, 60}},
       }) {
    SCOPED_TRACE(::testing::Message() << "length " << c.length << " version " << c.version);
    SyntheticFont font;
    font.hhea_ascender = c.hhea_ascender;
    font.hhea_descender = c.hhea_descender;
    font.hhea_line_gap = 40;
    std::vector<std::uint8_t> os2 = os2_table(c.version, 90, 400, 5, c.selection);
    testing::set16(os2, 68, 900);
    testing::set16(os2, 70, static_cast<std::uint16_t>(-250));
    testing::set16(os2, 72, 60);
    testing::set16(os2, 74, 1000);
    testing::set16(os2, 76, 400);
    os2.resize(c.length);
    font.os2 = os2;
    const auto bytes = font.build();
    const auto face = SfntFace::parse(bytes, 0);
    ASSERT_TRUE(face);
    const VerticalMetrics m = face->vertical_metrics();
    EXPECT_EQ(m.ascender, c.expected.ascender);
    EXPECT_EQ(m.descender, c.expected.descender);
    // With hhea ascender and descender both set, hhea's gap counts.
    const std::int16_t gap = c.hhea_ascender != 0 && c.hhea_descender != 0 && !(c.selection && c.version >= 4 && c.length >= 64)
                                 ? 40
                                 : c.expected.line_gap;
    EXPECT_EQ(m.line_gap, gap);
  }
}

TEST(SfntFace, WinMetricsWhenTypoValuesAreZero) {
  SyntheticFont font;
  font.hhea_ascender = 0;
  font.hhea_descender = 0;
  std::vector<std::uint8_t> os2 = os2_table(3, 78);
  testing::set16(os2, 74, 1100);
  testing::set16(os2, 76, 350);
  font.os2 = os2;
  const auto bytes = font.build();
  const auto m = SfntFace::parse(bytes, 0)->vertical_metrics();
  EXPECT_EQ(m.ascender, 1100);
  EXPECT_EQ(m.descender, -350);
  EXPECT_EQ(m.line_gap, 0);
}

TEST(SfntFace, CharacterMapsAndAdvances) {
  SyntheticFont font;
  font.glyphs = {{500}, {600}, {700}};
  font.cmap = {{U'a', 1}, {U'\U0001F600', 2}, {U'z', 0}};
  const auto bytes = font.build();
  const auto face = SfntFace::parse(bytes, 0);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->glyph_for(U'a'), 1);
  EXPECT_EQ(face->glyph_for(U'\U0001F600'), 2);
  EXPECT_FALSE(face->glyph_for(U'z'));  // glyph 0 counts as unmapped
  EXPECT_FALSE(face->glyph_for(U'b'));
  EXPECT_EQ(face->advance(2), 700);
  EXPECT_FALSE(face->advance(3));
}

TEST(SfntFace, NameRecordsDecodeByPlatform) {
  SyntheticFont font;
  font.names = {{1, 0, 0, 1, "Mac Family"}, {3, 1, 0x0409, 1, "\u0428\u0440\u0438\u0444\u0442"}, {3, 3, 0, 1, "x"}};
  const auto bytes = font.build();
  const auto names = SfntFace::parse(bytes, 0)->name_entries();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(decode_name(names[0]), "Mac Family");
  EXPECT_EQ(decode_name(names[1]), "\u0428\u0440\u0438\u0444\u0442");
  EXPECT_FALSE(decode_name(names[2]));
}

TEST(SfntFace, GlyphBoxesFromGlyf) {
  SyntheticFont font;
  font.glyphs = {{500}, {600, std::array<std::int16_t, 4>{10, -20, 480, 700}}, {300}};
  const auto bytes = font.build();
  const auto face = SfntFace::parse(bytes, 0);
  const auto box = face->glyph_box(1);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->y_max, 700);
  EXPECT_EQ(box->x_min, 10);
  EXPECT_FALSE(face->glyph_box(2));  // no outline
  EXPECT_FALSE(face->glyph_box(9));
}

TEST(SfntFace, RefusesBrokenDirectories) {
  const auto good = SyntheticFont{}.build();
  for (std::size_t cut : {std::size_t{0}, std::size_t{11}, std::size_t{40}}) {
    std::vector<std::uint8_t> short_font(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(SfntFace::parse(short_font, 0)) << cut;
  }
  // A head record pointing past the end makes head missing.
  std::vector<std::uint8_t> broken = good;
  for (std::uint16_t i = 0; i < u16_at(broken, 4); ++i) {
    const std::size_t rec = 12 + 16 * std::size_t{i};
    if (u32_at(broken, rec) == kTagHead) put_u32(broken.data() + rec + 8, 0xFFFFFF00u);
  }
  EXPECT_FALSE(SfntFace::parse(broken, 0));
}

TEST(SfntFace, CollectionsAddressTheirMembers) {
  SyntheticFont a, b;
  a.units_per_em = 1000;
  b.units_per_em = 2048;
  const auto collection = testing::make_collection({a.build(), b.build()});
  EXPECT_EQ(count_faces(collection), 2u);
  EXPECT_EQ(SfntFace::parse(collection, 0)->units_per_em(), 1000);
  EXPECT_EQ(SfntFace::parse(collection, 1)->units_per_em(), 2048);
  EXPECT_FALSE(SfntFace::parse(collection, 2));
}

}  // namespace
}  // namespace penlark::style
