#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "styles/theme_colors.hpp"
#include "styles/theme_fonts.hpp"
#include "xml/xml_lookups.hpp"
#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using namespace styles_fixture;
using std::nullopt;
using Keys = std::vector<std::string>;

constexpr std::string_view kColorScheme =
    R"(<a:clrScheme name="Office">)"
    R"(<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1>)"
    R"(<a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>)"
    R"(<a:dk2><a:srgbClr val="44546A"/></a:dk2>)"
    R"(<a:lt2><a:srgbClr val="E7E6E6"/></a:lt2>)"
    R"(<a:accent1><a:srgbClr val="4472C4"/></a:accent1>)"
    R"(<a:accent2><a:scrgbClr r="0" g="0" b="0"/><a:srgbClr val="ed7d31"/></a:accent2>)"
    R"(<a:accent3><a:sysClr val="windowText"/></a:accent3>)"
    R"(<a:hlink><a:srgbClr val="0563C1"/></a:hlink>)"
    R"(<a:folHlink><a:srgbClr val="954F72"/></a:folHlink>)"
    R"(</a:clrScheme>)";

std::string theme_xml(std::string_view elements) {
  return "<a:theme" + std::string(kDrawingNs) + "><a:themeElements>" + std::string(elements) +
         "</a:themeElements></a:theme>";
}

std::string settings_xml(std::string_view mapping_attributes) {
  return "<w:settings" + std::string(kWordNs) + "><w:zoom/><w:clrSchemeMapping " + std::string(mapping_attributes) +
         "/></w:settings>";
}

constexpr std::string_view kIdentityMapping =
    R"(w:bg1="light1" w:t1="dark1" w:bg2="light2" w:t2="dark2" w:accent1="accent1" w:accent2="accent2" )"
    R"(w:accent3="accent3" w:accent4="accent4" w:accent5="accent5" w:accent6="accent6" w:hyperlink="hyperlink" )"
    R"(w:followedHyperlink="followedHyperlink")";

TEST(ThemeColours, AliasNamesAndSlotKeys) {
  EXPECT_EQ(theme_colour_alias_names("lt1"), (Keys{"background1", "bg1", "light1", "lt1"}));
  EXPECT_EQ(theme_colour_alias_names("accent1"), (Keys{"accent1"}));
  EXPECT_EQ(theme_colour_alias_names(""), (Keys{""}));
  EXPECT_EQ(theme_colour_alias_names("folHlink"), (Keys{"folHlink", "folhlink", "followedHyperlink", "followedhyperlink"}));
  EXPECT_EQ(theme_colour_alias_names("LT1"), (Keys{"LT1"}));
  EXPECT_EQ(theme_color_slot_keys("HyperLink"), (Keys{"hlink", "hyperlink"}));
  EXPECT_EQ(theme_color_slot_keys(" tx1 "), (Keys{"dark1", "dk1", "text1"}));
  EXPECT_EQ(theme_color_slot_keys("DK1"), (Keys{"DK1"}));
  EXPECT_EQ(theme_color_slot_keys("lt1"), (Keys{"background1", "bg1", "light1", "lt1"}));
  EXPECT_EQ(theme_color_slot_keys("BG2"), (Keys{"background2", "bg2", "light2", "lt2"}));
  EXPECT_EQ(theme_color_slot_keys("followedHyperlink"),
            (Keys{"folHlink", "folhlink", "followedHyperlink", "followedhyperlink"}));
}

TEST(ThemeColours, ReadsTheColourSchemeUnderAliases) {
  const auto doc = parse(theme_xml(kColorScheme));
  const NodeId elements = find_first_element_named(doc, doc.document(), "themeElements");
  const ThemeColorMap table = read_theme_color_scheme(doc, elements);
  for (std::string_view key : {"dark1", "dk1", "text1"}) EXPECT_EQ(table.at(std::string(key)), "000000");
  for (std::string_view key : {"background1", "bg1", "light1", "lt1"}) EXPECT_EQ(table.at(std::string(key)), "FFFFFF");
  EXPECT_EQ(table.at("accent2"), "ED7D31");
  EXPECT_EQ(table.count("accent3"), 0u);  // windowText is no colour
  EXPECT_EQ(table.at("hyperlink"), "0563C1");
  EXPECT_EQ(table.at("followedhyperlink"), "954F72");
  EXPECT_TRUE(read_theme_color_scheme(doc, doc.root_element()).empty());  // no clrScheme child of a:theme
}

TEST(ThemeColours, ReadsAndAppliesTheSettingsMapping) {
  struct Case {
    std::string_view name;
    std::string settings;
    std::vector<std::pair<std::string, std::string>> expected;
  };
  const std::vector<Case> cases = {
      {"identity", settings_xml(kIdentityMapping),
       {{"lt1", "FFFFFF"}, {"bg1", "FFFFFF"}, {"dk1", "000000"}, {"text1", "000000"}, {"accent1", "4472C4"}}},
      {"swap", settings_xml(R"(w:bg1="dark1" w:t1="light1")"),
       {{"lt1", "000000"}, {"background1", "000000"}, {"dk1", "FFFFFF"}, {"text1", "FFFFFF"}}},
      {"tx1 alias", settings_xml(R"(w:tx1="lt1")"), {{"dk1", "FFFFFF"}, {"dark1", "FFFFFF"}}},
      {"hlink", settings_xml(R"(w:hlink=" accent2 ")"), {{"hlink", "ED7D31"}, {"hyperlink", "ED7D31"}}},
      {"unknown target", settings_xml(R"(w:accent1="nothing")"), {{"accent1", "4472C4"}}},
      {"empty value", settings_xml(R"(w:t1="" w:tx1="light1")"), {{"dk1", "000000"}}},
      {"capital case target", settings_xml(R"(w:accent1=" Accent2")"), {{"accent1", "ED7D31"}}},
      {"no settings", "", {{"accent1", "4472C4"}}},
      {"malformed settings", "<w:settings", {{"lt1", "FFFFFF"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<opc::PackagePartEntry> list = parts({{"word/theme/theme1.xml", theme_xml(kColorScheme)}});
    if (!c.settings.empty()) list.push_back({"word/settings.xml", {c.settings.begin(), c.settings.end()}});
    const ThemeColorMap table = read_chart_theme_colors(list);
    for (const auto& [key, colour] : c.expected) EXPECT_EQ(table.at(key), colour) << key;
  }
}

TEST(ThemeColours, MappingReadsEachSlotFromTheSettings) {
  const auto mapping = read_color_scheme_mapping(
      parts({{"WORD/Settings.xml", settings_xml(R"(w:bg1=" light1 " w:tx2="dark2" w:folhlink="hlink" w:x="y")")}}));
  EXPECT_EQ(mapping, (ColorSchemeMapping{{"bg1", "light1"}, {"t2", "dark2"}, {"followedHyperlink", "hlink"}}));
  EXPECT_TRUE(read_color_scheme_mapping(parts({{"word/settings.xml", "<w:settings" + std::string(kWordNs) +
                                                                          "/>"}}))
                  .empty());
}

TEST(ThemeColours, ChartColoursNeedAReadableTheme) {
  for (std::string_view theme : {"", "<a:theme", "<x/>", "<a:theme xmlns:a=\"urn:a\"/>", "\xFF"}) {
    SCOPED_TRACE(theme);
    auto list = parts({{"word/settings.xml", settings_xml(kIdentityMapping)}});
    if (!theme.empty()) list.push_back({"word/theme/theme1.xml", {theme.begin(), theme.end()}});
    EXPECT_TRUE(read_chart_theme_colors(list).empty());
  }
}

TEST(ThemeColours, ResolvesReferencesWithTintAndShade) {
  const ThemeColorMap table{{"accent1", "4472C4"}, {"dk1", "000000"}, {"dark1", "000000"}};
  EXPECT_EQ(resolve_theme_color(table, "Accent1 ", "BF", nullopt), "7395D3");
  EXPECT_EQ(resolve_theme_color(table, "accent1", nullopt, "BF"), "2F5496");
  EXPECT_EQ(resolve_theme_color(table, "accent1", nullopt, nullopt), "4472C4");
  EXPECT_EQ(resolve_theme_color(table, "accent9", nullopt, nullopt), nullopt);
  const ThemeColorMap broken{{"accent1", "red"}};
  EXPECT_EQ(resolve_theme_color(broken, "accent1", nullopt, nullopt), nullopt);
  EXPECT_EQ(lookup_theme_colour_with_aliases(table, "tx1"), "000000");
  EXPECT_EQ(lookup_theme_colour_with_aliases(table, "ACCENT1"), "4472C4");
  EXPECT_EQ(lookup_theme_colour_with_aliases(table, "bg1"), nullopt);
}

std::string font_collection(std::string_view name, std::string_view body) {
  return "<a:" + std::string(name) + ">" + std::string(body) + "</a:" + std::string(name) + ">";
}

TEST(ThemeFonts, InsertsScriptFontsWithStandIns) {
  const std::string xml =
      "<root" + std::string(kDrawingNs) + ">" +
      font_collection("minorFont",
                      R"(<a:latin typeface="Aptos"/><a:ea typeface=""/><a:cs/>)"
                      R"(<a:font script="Jpan" typeface="Yu Mincho"/><a:font script="Hang" typeface="Malgun Gothic"/>)"
                      R"(<a:font script="Hebr" typeface="David"/><a:font script="Thai" typeface="Tahoma"/>)") +
      font_collection("majorFont", R"(<a:latin typeface=""/><a:ea typeface="SimSun"/><a:cs typeface="Arial"/>)"
                                   R"(<a:font script="Hans" typeface="DengXian"/>)") +
      "</root>";
  const auto doc = parse(xml);
  const NodeId minor = find_first_element_named(doc, doc.document(), "minorFont");
  const NodeId major = find_first_element_named(doc, doc.document(), "majorFont");
  ThemeFontMap map;
  insert_theme_script_fonts(doc, minor, "minor", map);
  insert_theme_script_fonts(doc, major, "major", map);
  insert_theme_script_fonts(doc, platform::xml::kNoNode, "none", map);
  EXPECT_EQ(map, (ThemeFontMap{{"majorBidi", "Arial"},
                               {"majorEastAsia", "SimSun"},
                               {"majorEastAsia:Hans", "DengXian"},
                               {"minorAscii", "Aptos"},
                               {"minorBidi", "David"},
                               {"minorEastAsia", "Yu Mincho"},
                               {"minorEastAsia:Hang", "Malgun Gothic"},
                               {"minorEastAsia:Jpan", "Yu Mincho"},
                               {"minorHAnsi", "Aptos"}}));
}

TEST(ThemeFonts, FindsScriptFontsByExactScript) {
  const std::string xml = "<root" + std::string(kDrawingNs) + ">" +
                          font_collection("minorFont",
                                          R"(<a:font script="Jpan" typeface=""/><a:font script="Jpan" typeface="Later"/>)"
                                          R"(<a:font Script="Hang" TYPEFACE="Batang"/><a:font typeface="NoScript"/>)") +
                          "</root>";
  const auto doc = parse(xml);
  const NodeId minor = find_first_element_named(doc, doc.document(), "minorFont");
  EXPECT_EQ(find_script_font_typeface(doc, minor, "Jpan"), nullopt);
  EXPECT_EQ(find_script_font_typeface(doc, minor, "Hang"), "Batang");
  EXPECT_EQ(find_script_font_typeface(doc, minor, "hang"), nullopt);
  EXPECT_EQ(find_script_font_typeface(doc, minor, "Arab"), nullopt);
}

TEST(ThemeFonts, LooksKeysUpTolerantly) {
  const ThemeFontMap map{{"minorHAnsi", "Aptos"}, {"MAJORBIDI", "Arial"}, {"majorbidi", "Other"}};
  struct Case {
    std::string_view key;
    std::optional<std::string_view> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {" minorhansi ", "Aptos"},
           {"MINORHANSI", "Aptos"},
           {"MinorHighAnsi", "Aptos"},
           {"minorHAnsi", "Aptos"},
           {"majorBidi", "Arial"},  // first case-insensitive match in key order
           {"majorbidi", "Other"},  // exact match first
           {"", nullopt},
           {"  ", nullopt},
           {"majorHighAnsi", nullopt},
       }) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(lookup_theme_font(map, c.key), c.expected);
  }
  EXPECT_TRUE(theme_font_key_matches("MINORHANSI", "minorHAnsi"));
  EXPECT_TRUE(theme_font_key_matches("minorHighAnsi", "minorHAnsi"));
  EXPECT_FALSE(theme_font_key_matches("minorHighAnsi", "majorHAnsi"));
  EXPECT_FALSE(theme_font_key_matches("minorBidi", "minorBidi"));  // nine bytes
  EXPECT_FALSE(theme_font_key_matches(" minorHAnsi", "minorHAnsi"));
}

TEST(ThemeFonts, ReadsTheThemeFontScheme) {
  const std::string theme = theme_xml(std::string(kColorScheme) +
                                      R"(<a:fontScheme name="Office">)" +
                                      font_collection("majorFont", R"(<a:latin typeface="Aptos Display"/>)") +
                                      font_collection("minorFont", R"(<a:latin typeface="Aptos"/>)") +
                                      "</a:fontScheme>");
  const auto scheme =
      read_theme_font_scheme(parts({{"word/theme/theme1.xml", theme}, {"word/settings.xml", settings_xml(R"(w:bg1="dark1")")}}));
  ASSERT_TRUE(scheme) << scheme.error().message();
  EXPECT_TRUE(scheme->support_markers.empty());
  EXPECT_EQ(scheme->theme_font_map.at("majorHAnsi"), "Aptos Display");
  EXPECT_EQ(scheme->theme_font_map.at("minorAscii"), "Aptos");
  EXPECT_EQ(scheme->theme_colors.at("bg1"), "000000");  // the settings mapping applied
}

TEST(ThemeFonts, GapsBecomeMarkers) {
  const auto marker = [](std::string_view kind, std::string_view detail) {
    return StyleSupportMarker{std::string(kind), "word/theme/theme1.xml", std::string(detail)};
  };
  const auto missing = read_theme_font_scheme(parts({{"word/settings.xml", settings_xml(kIdentityMapping)}}));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->support_markers,
            (std::vector{marker("theme-part-missing",
                                "theme1.xml is missing; theme-resolved font candidates may stay unresolved")}));
  EXPECT_TRUE(missing->theme_colors.empty());

  const auto no_elements = read_theme_font_scheme(parts(
      {{"word/theme/theme1.xml", "<a:theme" + std::string(kDrawingNs) + "/>"},
       {"word/settings.xml", settings_xml(kIdentityMapping)}}));
  ASSERT_TRUE(no_elements);
  EXPECT_EQ(no_elements->support_markers,
            (std::vector{marker("theme-font-scheme-missing", "theme1.xml is missing <a:themeElements>")}));
  EXPECT_TRUE(no_elements->theme_colors.empty());

  // Deeper a:theme under another root; no fontScheme: colours stay.
  const auto no_fonts = read_theme_font_scheme(
      parts({{"word/theme/theme1.xml", "<outer>" + theme_xml(kColorScheme) + "</outer>"}}));
  ASSERT_TRUE(no_fonts);
  EXPECT_EQ(no_fonts->support_markers,
            (std::vector{marker("theme-font-scheme-missing", "theme1.xml is missing <a:fontScheme>")}));
  EXPECT_EQ(no_fonts->theme_colors.at("accent1"), "4472C4");
  EXPECT_TRUE(no_fonts->theme_font_map.empty());
}

TEST(ThemeFonts, RefusesUnreadableThemes) {
  struct Case {
    std::string_view text;
    StyleSnapshotReadErrorKind kind;
    std::string_view detail;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a:theme", StyleSnapshotReadErrorKind::Parse, ""},
           {"<a:themeX xmlns:a=\"urn:a\"/>", StyleSnapshotReadErrorKind::Parse, "missing <a:theme> root"},
           {"<theme>\xC0</theme>", StyleSnapshotReadErrorKind::Decode, "invalid utf-8"},
       }) {
    SCOPED_TRACE(c.text);
    const auto scheme = read_theme_font_scheme(parts({{"word/theme/theme1.xml", c.text}}));
    ASSERT_FALSE(scheme);
    EXPECT_EQ(scheme.error().kind, c.kind);
    EXPECT_EQ(scheme.error().part_name, "word/theme/theme1.xml");
    EXPECT_THAT(scheme.error().detail, testing::HasSubstr(c.detail));
  }
}

}  // namespace
}  // namespace penlark::ooxml
