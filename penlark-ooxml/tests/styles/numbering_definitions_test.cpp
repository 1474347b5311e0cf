#include "styles/numbering_definitions.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentSupportMarker;
using model::NumberingDefinition;
using model::NumberingLevelDefinition;
using std::nullopt;
using styles_fixture::kWordNs;

std::string numbering_xml(std::string_view body) {
  return "<w:numbering" + std::string(kWordNs) + R"( xmlns:mc="urn:mc">)" + std::string(body) + "</w:numbering>";
}

NumberingDefinitionsReading read_ok(std::string_view numbering, std::string_view styles = "") {
  const std::string numbering_text = numbering_xml(numbering);
  auto parts = styles_fixture::parts({{"word/numbering.xml", numbering_text}});
  const std::string styles_text = styles_fixture::styles_xml(styles);
  if (!styles.empty()) parts.push_back({"word/styles.xml", {styles_text.begin(), styles_text.end()}});
  auto reading = read_numbering_part_definitions(parts);
  EXPECT_TRUE(reading) << reading.error().message();
  return reading ? *reading : NumberingDefinitionsReading{};
}

NumberingLevelDefinition level(std::uint32_t ilvl, std::optional<std::uint32_t> start = nullopt,
                               std::optional<std::string> format = nullopt, std::optional<std::string> text = nullopt,
                               std::optional<std::int32_t> indent = nullopt,
                               std::optional<std::int32_t> hanging = nullopt) {
  return {ilvl, start, std::move(format), std::move(text), indent, hanging};
}

TEST(NumberingDefinitions, ReadsLevelsOfTheAbstractNumbering) {
  const auto reading = read_ok(R"(
    <w:abstractNum w:abstractNumId="3"><w:lvl w:ilvl="0"><w:start w:val="9"/></w:lvl></w:abstractNum>
    <w:abstractNum w:abstractNumId="3">
      <w:lvl w:ilvl="2"><w:numFmt w:val="lowerRoman"/></w:lvl>
      <w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/>
        <w:pPr><w:ind w:left="720" w:start="100" w:hanging="360"/></w:pPr></w:lvl>
      <w:lvl w:ilvl="1"><w:lvlText w:val=""/>
        <mc:AlternateContent><mc:Choice><w:numFmt w:val="custom" w:format="01"/></mc:Choice>
        <mc:Fallback><w:numFmt w:val="decimal"/></mc:Fallback></mc:AlternateContent></w:lvl>
      <w:lvl><w:start w:val="4"/></w:lvl>
    </w:abstractNum>
    <w:abstractNum><w:lvl w:ilvl="0"/></w:abstractNum>
    <w:num w:numId="1"><w:abstractNumId w:val="3"/></w:num>)");
  ASSERT_EQ(reading.numbering_definitions.size(), 1u);
  const NumberingDefinition& definition = reading.numbering_definitions[0];
  EXPECT_EQ(definition.num_id, 1u);
  EXPECT_EQ(definition.abstract_num_id, 3u);
  EXPECT_EQ(definition.levels, (std::vector{level(0, 1, "decimal", "%1.", 720, 360), level(1, nullopt, "custom", ""),
                                            level(2, nullopt, "lowerRoman")}));
  EXPECT_EQ(reading.support_markers,
            (std::vector<DocumentSupportMarker>{
                {"numbering-definition-malformed", "word/numbering.xml", "abstractNum is missing a numeric @w:abstractNumId"},
                {"numbering-level-malformed", "word/numbering.xml#abstractNum[3]",
                 "numbering level is missing a numeric @w:ilvl"},
            }));
}

TEST(NumberingDefinitions, AppliesLevelOverrides) {
  const auto reading = read_ok(R"xml(
    <w:abstractNum w:abstractNumId="0">
      <w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl>
      <w:lvl w:ilvl="1"><w:start w:val="1"/><w:lvlText w:val="%2)"/></w:lvl>
    </w:abstractNum>
    <w:num w:numId="7"><w:abstractNumId w:val="0"/>
      <w:lvlOverride w:ilvl="0"><w:startOverride w:val="x"/></w:lvlOverride>
      <w:lvlOverride w:ilvl="1"><w:startOverride w:val="5"/>
        <w:lvl w:ilvl="8"><w:start w:val="3"/><w:lvlText w:val=""/><w:numFmt w:val="bullet"/></w:lvl></w:lvlOverride>
      <w:lvlOverride w:ilvl="9"><w:startOverride w:val="2"/></w:lvlOverride>
      <w:lvlOverride/>
    </w:num>
    <w:num w:numId="2"><w:abstractNumId w:val="0"/></w:num>)xml");
  ASSERT_EQ(reading.numbering_definitions.size(), 2u);
  EXPECT_EQ(reading.numbering_definitions[0].num_id, 2u);  // sorted by num id
  EXPECT_EQ(reading.numbering_definitions[0].levels[1], level(1, 1, nullopt, "%2)"));
  const auto& overridden = reading.numbering_definitions[1].levels;
  EXPECT_EQ(overridden[0], level(0, 1, "decimal", "%1."));
  EXPECT_EQ(overridden[1], level(1, 5, "bullet", ""));
  EXPECT_EQ(reading.support_markers,
            (std::vector<DocumentSupportMarker>{
                {"numbering-level-override-malformed", "word/numbering.xml#num[7]",
                 "level override ilvl 0 has non-numeric @w:val in <w:startOverride>"},
                {"numbering-level-override-malformed", "word/numbering.xml#num[7]",
                 "level override is missing a numeric @w:ilvl"},
                {"numbering-level-override-unresolved-ilvl", "word/numbering.xml#num[7]",
                 "level override ilvl 9 has no matching abstract level for numId 7"},
            }));
}

TEST(NumberingDefinitions, MarksMalformedInstances) {
  const auto reading = read_ok(R"(
    <w:num><w:abstractNumId w:val="0"/></w:num>
    <w:num w:numId="4"/>
    <w:num w:numId="5"><w:abstractNumId w:val="x"/></w:num>
    <w:num w:numId="6"><w:abstractNumId w:val="7"/><w:lvlOverride w:ilvl="0"/></w:num>
    <w:num w:numId="6"><w:abstractNumId w:val="7"/></w:num>)");
  ASSERT_EQ(reading.numbering_definitions.size(), 2u);  // a repeated num id gives two
  EXPECT_EQ(reading.numbering_definitions[0], (NumberingDefinition{6, 7, {}}));
  EXPECT_EQ(reading.support_markers,
            (std::vector<DocumentSupportMarker>{
                {"numbering-definition-malformed", "word/numbering.xml", "num is missing a numeric @w:numId"},
                {"numbering-definition-malformed", "word/numbering.xml#num[4]",
                 "num is missing a numeric abstractNumId reference"},
                {"numbering-definition-malformed", "word/numbering.xml#num[5]",
                 "num is missing a numeric abstractNumId reference"},
                {"numbering-definition-missing-abstract", "word/numbering.xml#num[6]",
                 "numbering definition references missing abstractNumId 7"},
                {"numbering-definition-missing-abstract", "word/numbering.xml#num[6]",
                 "numbering definition references missing abstractNumId 7"},
                {"numbering-level-override-unresolved-ilvl", "word/numbering.xml#num[6]",
                 "level override ilvl 0 has no matching abstract level for numId 6"},
            }));
}

TEST(NumberingDefinitions, BorrowsLevelsThroughNumberingStyleLinks) {
  const std::string_view numbering = R"(
    <w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:numFmt w:val="bullet"/></w:lvl></w:abstractNum>
    <w:abstractNum w:abstractNumId="2"><w:numStyleLink w:val="ListBullet"/></w:abstractNum>
    <w:abstractNum w:abstractNumId="3"><w:numStyleLink w:val="Unknown"/></w:abstractNum>
    <w:num w:numId="4"><w:abstractNumId w:val="1"/></w:num>
    <w:num w:numId="5"><w:abstractNumId w:val="2"/></w:num>
    <w:num w:numId="6"><w:abstractNumId w:val="3"/></w:num>)";
  const std::string_view styles =
      R"(<w:style w:type="numbering" w:styleId="ListBullet"><w:pPr><w:numPr><w:numId w:val="4"/></w:numPr></w:pPr></w:style>)";
  const auto linked = read_ok(numbering, styles);
  ASSERT_EQ(linked.numbering_definitions.size(), 3u);
  EXPECT_EQ(linked.numbering_definitions[1].levels, (std::vector{level(0, nullopt, "bullet")}));
  EXPECT_TRUE(linked.numbering_definitions[2].levels.empty());

  // Without a styles part the link stays unresolved.
  const auto unlinked = read_ok(numbering);
  ASSERT_EQ(unlinked.numbering_definitions.size(), 3u);
  EXPECT_TRUE(unlinked.numbering_definitions[1].levels.empty());
}

TEST(NumberingDefinitions, RefusesUnreadableParts) {
  EXPECT_EQ(*read_numbering_part_definitions({}), NumberingDefinitionsReading{});
  struct Case {
    std::string_view label;
    std::string numbering, styles;
    std::string_view part;
    std::string_view detail;
  };
  const std::string good = numbering_xml("");
  for (const Case& c : std::initializer_list<Case>{
           {"numbering not UTF-8", "<w:numbering>\xC0</w:numbering>", "", "word/numbering.xml", ""},
           {"numbering not well-formed", "<w:numbering", "", "word/numbering.xml", ""},
           {"no numbering root", "<w:other" + std::string(kWordNs) + "/>", "", "word/numbering.xml",
            "missing <w:numbering> root"},
           {"styles not well-formed", good, "<w:styles", "word/styles.xml", ""},
           {"styles not UTF-8", good, "<w:styles>\xFF</w:styles>", "word/styles.xml", ""},
       }) {
    SCOPED_TRACE(c.label);
    auto parts = styles_fixture::parts({{"Word/Numbering.xml", c.numbering}});
    if (!c.styles.empty()) parts.push_back({"word/styles.xml", {c.styles.begin(), c.styles.end()}});
    const auto reading = read_numbering_part_definitions(parts);
    ASSERT_FALSE(reading);
    EXPECT_EQ(reading.error().part_name, c.part);
    if (!c.detail.empty()) {
      EXPECT_EQ(reading.error().detail, c.detail);
    }
  }
}

}  // namespace
}  // namespace penlark::ooxml
