#include "styles/font_table.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using namespace styles_fixture;

std::string font_table_xml(std::string_view body) {
  return "<w:fonts" + std::string(kWordNs) + ">" + std::string(body) + "</w:fonts>";
}

TEST(FontTable, LooksUpPartTextIgnoringCase) {
  const auto list = parts({{"WORD/FONTTABLE.XML", "abc"}, {"word/bad.xml", "\xC3("}});
  auto found = lookup_package_part_text(list, "word/fontTable.xml");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, "abc");
  auto missing = lookup_package_part_text(list, "word/fontTable.xm");
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, std::nullopt);
  auto bad = lookup_package_part_text(list, "WORD/bad.xml");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().kind, StyleSnapshotReadErrorKind::Decode);
  EXPECT_EQ(bad.error().part_name, "WORD/bad.xml");
  EXPECT_EQ(bad.error().message(),
            "unable to decode OOXML part WORD/bad.xml as UTF-8 while building D2 style snapshot: invalid utf-8 "
            "sequence of 1 bytes from index 0");
}

TEST(FontTable, ReadsOnOffValues) {
  struct Case {
    std::string_view element;
    bool expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<b/>", true},
           {R"(<b val=" Off "/>)", false},
           {R"(<b VAL="0"/>)", false},
           {R"(<b w:val="FALSE"/>)", false},
           {R"(<b val="no"/>)", true},
           {R"(<b val=""/>)", true},
           {R"(<b val="1"/>)", true},
       }) {
    SCOPED_TRACE(c.element);
    const auto doc = parse("<r" + std::string(kWordNs) + ">" + std::string(c.element) + "</r>");
    EXPECT_EQ(on_off_value(doc, doc.first_child(doc.root_element())), c.expected);
  }
  const auto doc = parse("<r>text</r>");
  EXPECT_TRUE(on_off_value(doc, doc.first_child(doc.root_element())));  // a text node
}

TEST(FontTable, ReadsDeclaredFamiliesAlternatesAndSubstitutes) {
  const std::string xml = font_table_xml(
      R"(<w:font w:name="Calibri"><w:altName w:val=" MS Mincho "/></w:font>)"
      R"(<w:font w:name="Calibri"><w:altName w:val="Arial"/></w:font>)"
      R"(<w:font w:name="Calibri"><w:altName w:val="Arial"/></w:font>)"
      R"(<w:font w:name="Blank"><w:altName w:val="  "/></w:font>)"
      R"(<w:font><w:altName w:val="Nameless"/></w:font>)"
      R"(<w:font w:name=" Helv "><w:notTrueType/><w:family w:val="swiss"/></w:font>)"
      R"(<w:font w:name="Off"><w:notTrueType w:val="false"/><w:family w:val="swiss"/></w:font>)"
      R"(<w:font w:name="Caps"><w:notTrueType/><w:family w:val="Swiss"/></w:font>)");
  const auto table = read_font_table(parts({{"word/fontTable.xml", xml}}));
  ASSERT_TRUE(table) << table.error().message();
  EXPECT_TRUE(table->support_markers.empty());
  EXPECT_EQ(table->declared_families, (std::set<std::string, std::less<>>{" Helv ", "Blank", "Calibri", "Caps", "Off"}));
  EXPECT_EQ(table->alternate_names,
            (std::map<std::string, std::vector<std::string>, std::less<>>{{"Calibri", {"Arial", "MS Mincho"}}}));
  EXPECT_EQ(table->legacy_substitutes,
            (std::map<std::string, std::vector<std::string>, std::less<>>{{" Helv ", {"Tahoma"}}}));
}

TEST(FontTable, ReadsFontsNestedUnderAnotherRoot) {
  const std::string xml = "<wrapper><x/>" + font_table_xml(R"(<w:font w:name="Aptos"/>)") + "</wrapper>";
  const auto table = read_font_table(parts({{"word/fontTable.xml", xml}}));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->declared_families.count("Aptos"), 1u);
}

TEST(FontTable, MissingPartIsAMarker) {
  const auto table = read_font_table(parts({{"word/document.xml", "<x/>"}}));
  ASSERT_TRUE(table);
  ASSERT_EQ(table->support_markers.size(), 1u);
  EXPECT_EQ(table->support_markers[0],
            (StyleSupportMarker{"font-table-part-missing", "word/fontTable.xml",
                                "fontTable.xml is missing; declared font table stays empty"}));
  EXPECT_TRUE(table->declared_families.empty());
}

TEST(FontTable, RefusesUnreadableParts) {
  struct Case {
    std::string_view text;
    StyleSnapshotReadErrorKind kind;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:fonts", StyleSnapshotReadErrorKind::Parse,
            "unable to parse OOXML part word/fontTable.xml while building D2 style snapshot: "},
           {"<x><font name='A'/></x>", StyleSnapshotReadErrorKind::Parse,
            "unable to parse OOXML part word/fontTable.xml while building D2 style snapshot: missing <w:fonts> root"},
           {"<!DOCTYPE fonts><fonts/>", StyleSnapshotReadErrorKind::Parse, "while building D2 style snapshot"},
           {"<fonts>\xFF</fonts>", StyleSnapshotReadErrorKind::Decode,
            "unable to decode OOXML part word/fontTable.xml as UTF-8 while building D2 style snapshot: "},
       }) {
    SCOPED_TRACE(c.text);
    const auto table = read_font_table(parts({{"word/fontTable.xml", c.text}}));
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().kind, c.kind);
    EXPECT_EQ(table.error().part_name, "word/fontTable.xml");
    EXPECT_THAT(table.error().message(), testing::HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace penlark::ooxml
