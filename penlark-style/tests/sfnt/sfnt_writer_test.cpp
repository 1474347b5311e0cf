#include "sfnt/sfnt_writer.hpp"

#include <gtest/gtest.h>

#include "font_builder.hpp"
#include "sfnt/sfnt_face.hpp"

namespace penlark::style {
namespace {

using testing::push16;
using testing::push32;

std::vector<std::uint8_t> bytes_of(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// A TrueType font with glyphs 0..5: 0 .notdef, 1 'A' simple, 2 composite of
// 1 and 3, 3 simple, 4 empty, 5 simple; short loca; two long metrics.
TableMap subset_source() {
  std::vector<std::uint8_t> glyf, loca;
  std::vector<std::vector<std::uint8_t>> glyphs = {
      bytes_of({0, 1, 0, 0, 0, 0, 0, 10, 0, 10, 0, 0, 0, 0, 1, 0, 0, 0, 0}),
      bytes_of({0, 1, 0, 0, 0, 0, 0, 20, 0, 20, 0, 0, 0, 0, 1, 0, 0, 0, 0}),
      {},
      bytes_of({0, 1, 0, 0, 0, 0, 0, 30, 0, 30, 0, 0, 0, 0, 1, 0, 0, 0, 0}),
      {},
      bytes_of({0, 1, 0, 0, 0, 0, 0, 50, 0, 50, 0, 0, 0, 0, 1, 0, 0, 0, 0}),
  };
  // Composite glyph 2: header, then components 1 (words, MORE) and 3.
  auto& composite = glyphs[2];
  push16(composite, 0xFFFF);
  for (int i = 0; i < 4; ++i) push16(composite, 0);
  push16(composite, 0x0001 | 0x0020);
  push16(composite, 1);
  push32(composite, 0);
  push16(composite, 0x0000);
  push16(composite, 3);
  push16(composite, 0);
  for (auto& g : glyphs) {
    push16(loca, static_cast<std::uint16_t>(glyf.size() / 2));
    glyf.insert(glyf.end(), g.begin(), g.end());
    while (glyf.size() % 4) glyf.push_back(0);
  }
  push16(loca, static_cast<std::uint16_t>(glyf.size() / 2));

  std::vector<std::uint8_t> head(54, 0);
  put_u16(head.data() + 18, 1000);
  put_u16(head.data() + 50, 0);
  std::vector<std::uint8_t> hhea(36, 0);
  put_u16(hhea.data() + 34, 2);
  std::vector<std::uint8_t> maxp;
  push32(maxp, 0x00005000);
  push16(maxp, 6);
  std::vector<std::uint8_t> hmtx;
  push16(hmtx, 500);
  push16(hmtx, 1);
  push16(hmtx, 600);
  push16(hmtx, 2);
  for (std::uint16_t lsb : {3, 4, 5, 6}) push16(hmtx, lsb);
  TableMap tables;
  tables[make_tag("glyf")] = glyf;
  tables[make_tag("loca")] = loca;
  tables[make_tag("head")] = head;
  tables[make_tag("hhea")] = hhea;
  tables[make_tag("maxp")] = maxp;
  tables[make_tag("hmtx")] = hmtx;
  tables[make_tag("cvt ")] = bytes_of({0, 1});
  tables[make_tag("fpgm")] = bytes_of({0xB0, 0});
  tables[make_tag("prep")] = bytes_of({0xB0, 1, 2});
  tables[make_tag("cmap")] = bytes_of({0, 0, 0, 0});
  return tables;
}

TEST(SfntWriter, HeaderDirectoryAndWholeFileChecksum) {
  TableMap tables = subset_source();
  tables.erase(make_tag("cmap"));
  const auto font = write_sfnt_font(tables);
  EXPECT_EQ(u16_at(font, 4), 9);
  EXPECT_EQ(u16_at(font, 6), 128);
  EXPECT_EQ(u16_at(font, 8), 3);
  EXPECT_EQ(u16_at(font, 10), 16);
  const std::vector<std::string> order = {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"};
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::size_t rec = 12 + 16 * i;
    EXPECT_EQ(std::string(font.begin() + static_cast<std::ptrdiff_t>(rec), font.begin() + static_cast<std::ptrdiff_t>(rec) + 4), order[i]);
    EXPECT_EQ(u32_at(font, rec + 8) % 4, 0u);
  }
  EXPECT_EQ(font.size() % 4, 0u);
  EXPECT_EQ(sfnt_checksum(font), 0xB1B0AFBAu);
}

TEST(SfntWriter, SubsetKeepsNotdefComponentsAndRenumbers) {
  const auto source = write_sfnt_font(subset_source());
  struct Case {
    std::set<std::uint16_t> used;
    std::map<std::uint16_t, std::uint16_t> map;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{}, {{0, 0}}},
           {{5, 3}, {{0, 0}, {3, 1}, {5, 2}}},
           {{2}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
           {{4, 900}, {{0, 0}, {4, 1}}},
       }) {
    const auto subset = subset_truetype_font(source, c.used);
    ASSERT_TRUE(subset);
    EXPECT_EQ(subset->glyph_map, c.map);
    const auto face = SfntFace::parse(subset->data, 0);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->number_of_glyphs(), c.map.size());
    EXPECT_EQ(face->number_of_h_metrics(), c.map.size());
    EXPECT_EQ(i16_at(*face->table(kTagHead), 50), 1);
    EXPECT_EQ(face->table(kTagLoca)->size(), 4 * (c.map.size() + 1));
    EXPECT_FALSE(face->has_table(kTagCmap));
    EXPECT_TRUE(face->has_table(make_tag("prep")));
  }
}

TEST(SfntWriter, SubsetRewritesComponentIdsAndFullMetrics) {
  const auto source = write_sfnt_font(subset_source());
  const auto subset = subset_truetype_font(source, {2, 5});
  ASSERT_TRUE(subset);
  const auto face = SfntFace::parse(subset->data, 0);
  const Bytes glyf = *face->table(kTagGlyf);
  const Bytes loca = *face->table(kTagLoca);
  const std::uint16_t composite = subset->glyph_map.at(2);
  const Bytes glyph = glyf.subspan(u32_at(loca, 4 * composite), u32_at(loca, 4 * (composite + 1)) - u32_at(loca, 4 * composite));
  const auto components = composite_glyph_components(glyph);
  ASSERT_EQ(components.size(), 2u);
  EXPECT_EQ(components[0].second, subset->glyph_map.at(1));
  EXPECT_EQ(components[1].second, subset->glyph_map.at(3));
  // Glyph 5 lies past the two long metrics: last advance, its own bearing.
  const Bytes hmtx = *face->table(kTagHmtx);
  const std::uint16_t five = subset->glyph_map.at(5);
  EXPECT_EQ(u16_at(hmtx, 4 * five), 600);
  EXPECT_EQ(u16_at(hmtx, 4 * five + 2), 6);
}

TEST(SfntWriter, SubsetRefusesWhatItCannotCut) {
  TableMap no_hmtx = subset_source();
  no_hmtx.erase(make_tag("hmtx"));
  EXPECT_FALSE(subset_truetype_font(write_sfnt_font(no_hmtx), {1}));
  TableMap short_head = subset_source();
  short_head[make_tag("head")].resize(51);
  EXPECT_FALSE(subset_truetype_font(write_sfnt_font(short_head), {1}));
  const auto collection = testing::make_collection({write_sfnt_font(subset_source())});
  EXPECT_FALSE(subset_truetype_font(collection, {1}));
}

TEST(SfntWriter, ExtractsSingleFontsAndCollectionMembers) {
  testing::SyntheticFont a, b;
  b.units_per_em = 2048;
  const auto single = a.build();
  EXPECT_EQ(extract_face_as_sfnt(single, 0), single);
  EXPECT_FALSE(extract_face_as_sfnt(single, 1));

  const auto collection = testing::make_collection({a.build(), b.build()});
  const auto member = extract_face_as_sfnt(collection, 1);
  ASSERT_TRUE(member);
  const auto face = SfntFace::parse(*member, 0);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->units_per_em(), 2048);
  // Record order and checksums are the collection's.
  const auto original = read_table_directory(collection, u32_at(collection, 16));
  const auto copied = read_table_directory(*member, 0);
  ASSERT_EQ(original->size(), copied->size());
  for (std::size_t i = 0; i < original->size(); ++i) {
    EXPECT_EQ((*original)[i].tag, (*copied)[i].tag);
    EXPECT_EQ((*original)[i].checksum, (*copied)[i].checksum);
  }
  EXPECT_FALSE(extract_face_as_sfnt(collection, 2));
}

TEST(SfntWriter, ExtractionSumsTableSizesBeforeAllocating) {
  // 4000 records all naming one 40 KB table: 160 MB if copied, so refused.
  std::vector<std::uint8_t> font;
  push32(font, make_tag("ttcf"));
  push32(font, 0x00010000);
  push32(font, 1);
  push32(font, 16);
  push32(font, 0x00010000);
  push16(font, 4000);
  for (int i = 0; i < 3; ++i) push16(font, 0);
  const std::size_t data = 16 + 12 + 16 * 4000;
  for (std::uint32_t i = 0; i < 4000; ++i) {
    push32(font, make_tag("glyf"));
    push32(font, 0);
    push32(font, static_cast<std::uint32_t>(data));
    push32(font, 40000);
  }
  font.resize(data + 40000, 0);
  EXPECT_FALSE(extract_face_as_sfnt(font, 0));
}

}  // namespace
}  // namespace penlark::style
