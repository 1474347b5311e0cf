#include "settings/settings_notes.hpp"
#include "styles/theme_colour_map.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using styles_fixture::document_relationship;
using styles_fixture::parts;

std::string theme_xml(std::string_view slots) {
  return R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:themeElements>)"
         R"(<a:clrScheme name="Office">)" +
         std::string(slots) + "</a:clrScheme></a:themeElements></a:theme>";
}

std::string settings_xml(std::string_view body) {
  return R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
         std::string(body) + "</w:settings>";
}

constexpr std::string_view kBaseSlots =
    R"(<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>)"
    R"(<a:dk2><a:srgbClr val="44546A"/></a:dk2><a:lt2><a:srgbClr val="E7E6E6"/></a:lt2>)"
    R"(<a:accent1><a:scrgbClr r="0" g="0" b="0"/><a:srgbClr val="1f497d"/></a:accent1>)"
    R"(<a:hlink><a:srgbClr val="0563C1"/></a:hlink><a:folHlink><a:srgbClr val="954F72"/></a:folHlink>)"
    R"(<a:custom><a:srgbClr val="ABCDEF"/></a:custom><a:accent2><a:sysClr val="windowText" lastClr="auto"/></a:accent2>)";

TEST(ThemeColourMap, StoresEverySlotUnderItsAliases) {
  const auto package = parts({{"word/theme/theme1.xml", theme_xml(kBaseSlots)}});
  const ThemeColorMap map = read_theme_color_map(package, {});
  const ThemeColorMap expected{
      {"dk1", "000000"},       {"dark1", "000000"},      {"text1", "000000"},
      {"lt1", "FFFFFF"},       {"light1", "FFFFFF"},     {"background1", "FFFFFF"},
      {"bg1", "FFFFFF"},       {"dk2", "44546A"},        {"dark2", "44546A"},
      {"text2", "44546A"},     {"lt2", "E7E6E6"},        {"light2", "E7E6E6"},
      {"background2", "E7E6E6"}, {"bg2", "E7E6E6"},      {"accent1", "1F497D"},
      {"hlink", "0563C1"},     {"hyperlink", "0563C1"},  {"folHlink", "954F72"},
      {"followedHyperlink", "954F72"}, {"followedhyperlink", "954F72"}, {"folhlink", "954F72"},
      {"custom", "ABCDEF"},
  };
  EXPECT_EQ(map, expected);  // accent2 offers only "auto" and windowText
}

TEST(ThemeColourMap, AppliesTheSettingsMappingInNameOrder) {
  struct Case {
    std::string_view mapping;
    std::vector<std::pair<std::string, std::string>> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(bg1="dark1")", {{"lt1", "000000"}, {"bg1", "000000"}, {"background1", "000000"}, {"dk1", "000000"}}},
           // bg1 is applied first, so light1 already reads black for t1.
           {R"(bg1="dark1" t1="light1")", {{"lt1", "000000"}, {"dk1", "000000"}, {"text1", "000000"}}},
           {R"(bg1=" dark2 " tx1="lt1")", {{"bg1", "44546A"}, {"dk1", "44546A"}}},
           {R"(t1="" tx1="lt1")", {{"dk1", "000000"}}},  // the first name present decides, empty is ignored
           {R"(accent1="bg2" hlink="folHlink" followedHyperlink="nowhere")",
            {{"accent1", "E7E6E6"}, {"hyperlink", "954F72"}, {"folHlink", "954F72"}}},
       }) {
    SCOPED_TRACE(c.mapping);
    const std::string settings = settings_xml("<w:clrSchemeMapping " + std::string(c.mapping) + "/>");
    const auto package = parts({{"word/theme/theme1.xml", theme_xml(kBaseSlots)}, {"word/settings.xml", settings}});
    const ThemeColorMap map = read_theme_color_map(package, {});
    for (const auto& [name, color] : c.expected) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(map.contains(name));
      EXPECT_EQ(map.at(name), color);
    }
  }
}

TEST(ThemeColourMap, MissingOrBrokenPartsGiveLessNeverFail) {
  const std::string mapping = settings_xml(R"(<w:clrSchemeMapping bg1="dark1"/>)");
  EXPECT_TRUE(read_theme_color_map(parts({{"word/settings.xml", mapping}}), {}).empty());
  EXPECT_TRUE(read_theme_color_map(parts({{"word/theme/theme1.xml", "<a:theme>"}}), {}).empty());
  EXPECT_TRUE(read_theme_color_map(parts({{"word/theme/theme1.xml", "<a:theme/>"}}), {}).empty());
  const ThemeColorMap unmapped =
      read_theme_color_map(parts({{"word/theme/theme1.xml", theme_xml(kBaseSlots)}, {"word/settings.xml", "<broken"}}), {});
  EXPECT_EQ(unmapped.at("bg1"), "FFFFFF");
  // The part name is matched without regard to ASCII case.
  EXPECT_EQ(read_theme_color_map(parts({{"Word/Theme/Theme1.XML", theme_xml(kBaseSlots)}}), {}).at("dk2"), "44546A");
}

TEST(ThemeColourMap, FindsTheThemeThroughTheDocumentRelationships) {
  const auto package = parts({{"word/theme/theme1.xml", theme_xml(R"(<a:dk1><a:srgbClr val="111111"/></a:dk1>)")},
                              {"word/theme/other.xml", theme_xml(R"(<a:dk1><a:srgbClr val="222222"/></a:dk1>)")}});
  std::vector<opc::PackageRelationship> relationships{
      document_relationship(std::string(kThemeRelationshipType), "word/theme/missing.xml"),
      document_relationship(std::string(kThemeRelationshipType), "word/theme/other.xml")};
  EXPECT_EQ(read_theme_color_map(package, relationships).at("dk1"), "222222");
  relationships[1].relationship_part_name = "word/_rels/header1.xml.rels";
  EXPECT_EQ(read_theme_color_map(package, relationships).at("dk1"), "111111");
}

TEST(ThemeColourMap, ReadsSettingsNoteProperties) {
  const auto package = parts({{"word/settings.xml",
                               settings_xml(R"(<w:footnotePr><w:numFmt w:val="lowerRoman"/><w:footnote w:id="-1"/>)"
                                            R"(</w:footnotePr>)")}});
  const auto footnotes = read_settings_note_properties(package, {}, "footnotePr", "footnote");
  ASSERT_TRUE(footnotes) << footnotes.error().message();
  ASSERT_TRUE(*footnotes);
  EXPECT_EQ((*footnotes)->note_kind, "footnote");
  EXPECT_EQ((*footnotes)->source_location, "word/settings.xml:footnotePr");
  EXPECT_EQ((*footnotes)->num_format, "lowerRoman");
  std::vector<std::string> kinds;
  for (const auto& marker : (*footnotes)->support_markers) kinds.push_back(marker.kind);
  EXPECT_THAT(kinds, testing::ElementsAre("footnote-numbering-properties-active", "footnote-property-child-unsupported"));
  EXPECT_EQ((*footnotes)->support_markers[0].detail,
            "D1 models settings-level footnotePr bounded numbering properties numFmt=lowerRoman numStart=1-default "
            "numRestart=default pos=default; D5 may use supported numFmt/numStart for visible markers while exact "
            "Word footnote/endnote placement, continuation, and unsupported override semantics remain unclaimed");

  const auto endnotes = read_settings_note_properties(package, {}, "endnotePr", "endnote");
  ASSERT_TRUE(endnotes);
  EXPECT_FALSE(*endnotes);
  const auto none = read_settings_note_properties({}, {}, "footnotePr", "footnote");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
}

TEST(ThemeColourMap, UnreadableSettingsFailTheBuild) {
  const auto broken = read_settings_note_properties(parts({{"word/settings.xml", "<w:settings>"}}), {}, "footnotePr",
                                                    "footnote");
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().kind, DocumentModelErrorKind::PartUnparsable);
  EXPECT_THAT(broken.error().message(),
              testing::StartsWith("unable to parse OOXML part word/settings.xml while building D1 model: "));
  const auto undecodable = read_settings_note_properties(parts({{"word/settings.xml", "<a>\xff</a>"}}), {},
                                                         "footnotePr", "footnote");
  ASSERT_FALSE(undecodable);
  EXPECT_EQ(undecodable.error().kind, DocumentModelErrorKind::PartNotUtf8);
  EXPECT_THAT(undecodable.error().message(),
              testing::StartsWith("unable to decode OOXML part word/settings.xml as UTF-8 while building D1 model: "));
}

}  // namespace
}  // namespace penlark::ooxml
