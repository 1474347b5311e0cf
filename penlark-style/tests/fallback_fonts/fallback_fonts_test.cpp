#include <gtest/gtest.h>

#include <thread>

#include "fallback_fonts/embedded_fonts.hpp"
#include "fallback_fonts/script_fallback.hpp"
#include "font_builder.hpp"
#include "platform/hash/hash.hpp"
#include "sfnt/sfnt_face.hpp"

namespace penlark::style {
namespace {

using testing::family_names;
using testing::os2_table;
using testing::SyntheticFont;

TEST(EmbeddedFonts, AreTheDejaVuSans237Files) {
  struct Case {
    std::string_view name;
    std::size_t size;
    std::string_view sha256;
  };
  const Case expected[] = {
      {"DejaVuSans.ttf", 757076, "7da195a74c55bef988d0d48f9508bd5d849425c1770dba5d7bfc6ce9ed848954"},
      {"DejaVuSans-Bold.ttf", 705684, "e6476c1b80502924294eed40894c5b18e06c181444ca953e5334262df9c27724"},
      {"DejaVuSans-Oblique.ttf", 635416, "4af75fa16ee6d3ad43e1ecec41862c24954af26a55c6bb1ebb27bd486a50f5f4"},
      {"DejaVuSans-BoldOblique.ttf", 643292, "eb436dca0c2594b73d8b603b892e374fdfd8d885d25ffb4f18df4c4c0b49e50f"},
  };
  const auto files = embedded_font_files();
  ASSERT_EQ(files.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(files[i].file_name, expected[i].name);
    EXPECT_EQ(files[i].bytes.size(), expected[i].size);
    EXPECT_EQ(platform::hash::sha256_hex(files[i].bytes), expected[i].sha256);
  }
}

TEST(EmbeddedFonts, SetHasOneKeyPerFileInOrder) {
  std::vector<const std::vector<EmbeddedFallbackFont>*> seen(4);
  std::vector<std::thread> threads;
  for (auto& slot : seen) threads.emplace_back([&slot] { slot = &embedded_fallback_font_set(); });
  for (auto& t : threads) t.join();
  for (auto* s : seen) EXPECT_EQ(s, seen[0]);

  const auto& set = embedded_fallback_font_set();
  ASSERT_EQ(set.size(), 4u);
  const FaceKey keys[] = {{"dejavu sans", 400, 0, 5}, {"dejavu sans", 700, 0, 5}, {"dejavu sans", 400, 1, 5},
                          {"dejavu sans", 700, 1, 5}};
  for (std::size_t i = 0; i < 4; ++i) {
    ASSERT_EQ(set[i].keys.size(), 1u);
    EXPECT_EQ(set[i].keys[0], keys[i]);
    EXPECT_EQ(set[i].families, std::vector<std::string>{"dejavu sans"});
    // The bytes are the image's own, not a copy.
    EXPECT_EQ(set[i].data.data(), embedded_font_files()[i].bytes.data());
  }
}

// A font named `family` covering the given characters.
std::vector<std::uint8_t> covering(const std::string& family, std::vector<char32_t> chars, std::uint16_t weight = 400,
                                   std::uint16_t selection = 0, bool glyf = true, const std::string& ps = {}) {
  SyntheticFont font;
  font.os2 = os2_table(3, 96, weight, 5, selection);
  font.names = family_names(family, "Regular", ps.empty() ? family + std::to_string(weight) : ps);
  font.glyf = glyf;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    font.glyphs.push_back({600});
    font.cmap.push_back({chars[i], static_cast<std::uint16_t>(i + 1)});
  }
  return font.build();
}

FontDatabase database_of(const std::vector<std::vector<std::uint8_t>>& files) {
  FontDatabase database;
  for (const auto& file : files) database.load_font_data(FontBytes::adopt(file));
  return database;
}

TEST(ScriptFallback, SpecificFamiliesServeTheirScriptAndAnswersAreMemoised) {
  const FontDatabase db = database_of({covering("DejaVu Sans", {U'\u0561', U'\u0562', U'x'}),
                                       covering("Noto Sans Armenian", {U'\u0561', U'\u0562'})});
  ScriptFallbackState state;
  const FallbackAnswer first = select_script_fallback_family(state, db, U'\u0561');
  ASSERT_TRUE(first.found);
  EXPECT_EQ(state.loaded[first.index].family, "Noto Sans Armenian");
  const std::size_t families_examined = state.by_family.size();
  EXPECT_EQ(select_script_fallback_family(state, db, U'\u0562'), first);  // from loaded, no database search
  EXPECT_EQ(state.by_family.size(), families_examined);
  for (const char32_t blank : {U' ', U'\t', U'\u00A0', U'\u3000'}) {
    EXPECT_FALSE(select_script_fallback_family(state, db, blank).found);
    EXPECT_TRUE(state.by_character.contains(blank));
  }
}

TEST(ScriptFallback, FamilyScoresPreferRegularUprightAndSkipEmoji) {
  const FontDatabase db = database_of({covering("Noto Sans Symbols", {U'\u2600'}, 400, 0x0001, true, "Italic"),
                                       covering("Noto Sans Symbols", {U'\u2600'}, 700, 0, true, "Bold"),
                                       covering("noto sans symbols 2", {U'\u2601'}, 400, 0, true, "NotoColorEmoji")});
  ScriptFallbackState state;
  ASSERT_TRUE(select_script_fallback_family(state, db, U'\u2600').found);
  const FaceRecord* chosen = db.face(*state.by_family.at("Noto Sans Symbols"));
  EXPECT_EQ(chosen->post_script_name, "Bold");  // bold upright (300) beats regular italic (1000)
  EXPECT_FALSE(select_script_fallback_family(state, db, U'\u2601').found);
  EXPECT_FALSE(state.by_family.at("Noto Sans Symbols 2"));
}

TEST(ScriptFallback, CapOfEightLoadedFonts) {
  std::vector<std::vector<std::uint8_t>> files;
  for (int i = 0; i < 9; ++i) files.push_back(covering("Scan" + std::to_string(i), {static_cast<char32_t>(0x4E00 + i)}));
  const FontDatabase db = database_of(files);
  ScriptFallbackState state;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(select_script_fallback_family(state, db, 0x4E00 + i).found) << i;
  EXPECT_EQ(state.loaded.size(), 8u);
  EXPECT_FALSE(select_script_fallback_family(state, db, 0x4E08).found);
}

TEST(ScriptFallback, ScanLoadsCollectionMembersAloneAndNamesNamelessFacesSystem) {
  SyntheticFont nameless;
  nameless.glyphs.push_back({600});
  nameless.cmap = {{U'\u16A0', 1}};
  const auto collection = testing::make_collection({covering("Other", {U'q'}), nameless.build()});
  FontDatabase db;
  db.load_font_data(FontBytes::adopt(collection));
  db.load_font_data(FontBytes::adopt(covering("NoOutlines", {U'\u16A0'}, 400, 0, false)));
  ScriptFallbackState state;
  const FallbackAnswer answer = select_script_fallback_family(state, db, U'\u16A0');
  ASSERT_TRUE(answer.found);
  EXPECT_EQ(state.loaded[answer.index].family, "System");
  const auto face = SfntFace::parse(state.loaded[answer.index].data.span(), 0);
  ASSERT_TRUE(face);
  EXPECT_EQ(count_faces(state.loaded[answer.index].data.span()), 1u);
  EXPECT_TRUE(face->glyph_for(U'\u16A0'));
  EXPECT_EQ(state.unusable.size(), 1u);  // the face without 'glyf'
}

}  // namespace
}  // namespace penlark::style
