#include "penlark-ooxml/xml/attribute_values.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "read/paragraph/paragraph_fixture.hpp"

namespace penlark::ooxml {
namespace {

using paragraph_fixture::nth_element;
using paragraph_fixture::parse_body;

constexpr std::string_view kStrictNs = R"( xmlns:s="http://purl.oclc.org/ooxml/wordprocessingml/main")";
constexpr std::string_view kOtherNs = R"( xmlns:x="urn:example:other")";

TEST(UniversalMeasure, ConvertsUnitsToTwips) {
  struct Case {
    std::string_view text;
    std::optional<std::int64_t> twips;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"1in", 1440},
           {"12pt", 240},
           {"2.54cm", 1440},
           {"25.4mm", 1440},
           {"1pc", 240},
           {"1pi", 240},
           {"1.5in", 2160},
           {"-0.5in", -720},
           {"+1in", 1440},
           {".5in", 720},
           {"3mm", 170},
           {"12 pt", 240},
           {"\t1IN \n", 1440},
           {"1Pt", 20},
           {"0.125pt", 3},    // 2.5 twips, half away from zero
           {"-0.125pt", -3},
           {"50000000pt", 1000000000},
           {"50000000.05pt", std::nullopt},  // one twip beyond the bound
           {"99999999in", std::nullopt},
           {"720", std::nullopt},            // a bare number has no unit
           {"-.5", std::nullopt},
           {"", std::nullopt},
           {"   ", std::nullopt},
           {"pt", std::nullopt},             // a unit without a number
           {"1ptx", std::nullopt},
           {"1p", std::nullopt},
           {"1em", std::nullopt},
           {"1e2pt", std::nullopt},          // the exponent letter starts the unit
           {"1.2.3pt", std::nullopt},
           {"--1pt", std::nullopt},
           {"1-pt", std::nullopt},
           {".pt", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_universal_measure_twips(c.text), c.twips);
  }
}

TEST(UniversalMeasure, HugeTextsAreRefusedWithoutOverflow) {
  EXPECT_EQ(parse_universal_measure_twips(std::string(5000, '9') + "pt"), std::nullopt);
  EXPECT_EQ(parse_universal_measure_twips("1" + std::string(5000, ' ') + "in"), 1440);
  EXPECT_EQ(parse_universal_measure_twips(std::string(100000, '.') + "in"), std::nullopt);
}

TEST(OnOffValues, SectionFlagsAndColumnSeparator) {
  struct Case {
    std::string_view element;
    bool on_off;     // read_on_off_val
    bool separator;  // read_column_separator
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:e/>)", true, false},
           {R"(<w:e w:val="false" w:sep="false"/>)", false, false},
           {R"(<w:e w:val="off" w:sep="off"/>)", false, false},
           {R"(<w:e w:val="0" w:sep="0"/>)", false, false},
           {R"(<w:e w:val="False" w:sep="False"/>)", true, true},
           {R"(<w:e w:val="" w:sep=""/>)", true, true},
           {R"(<w:e w:val="no" w:sep="1"/>)", true, true},
           {R"(<w:e w:val=" 0" w:sep=" 0"/>)", true, true},
           // Only the main namespaces count; an unqualified attribute is absent.
           {R"(<w:e val="0" sep="1"/>)", true, false},
           {R"(<w:e s:val="0" s:sep="1"/>)", false, true},
       }) {
    SCOPED_TRACE(c.element);
    const auto doc = parse_body("<w:x" + std::string(kStrictNs) + ">" + std::string(c.element) + "</w:x>");
    const auto element = nth_element(doc, "e");
    EXPECT_EQ(read_on_off_val(doc, element), c.on_off);
    EXPECT_EQ(read_column_separator(doc, element), c.separator);
  }
}

TEST(EdgeAttributes, ReadPlainSignedDecimals) {
  struct Case {
    std::string_view element;
    std::optional<std::int32_t> signed_value;
    std::optional<std::uint32_t> magnitude;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:e w:top="1440"/>)", 1440, 1440},
           {R"(<w:e w:top="-720"/>)", -720, 720},
           {R"(<w:e w:top="+7"/>)", 7, 7},
           {R"(<w:e top="5"/>)", 5, 5},                // no namespace at all
           {R"(<w:e top="5" w:top="6"/>)", 6, 6},      // the main namespace first
           {R"(<w:e s:top="8" top="5"/>)", 8, 8},      // then the strict one
           {R"(<w:e x:top="9"/>)", std::nullopt, std::nullopt},
           {R"(<w:e w:top="2147483647"/>)", 2147483647, 2147483647u},
           {R"(<w:e w:top="-2147483648"/>)", INT32_MIN, 2147483648u},
           {R"(<w:e w:top="2147483648"/>)", std::nullopt, std::nullopt},
           {R"(<w:e w:top="1.5"/>)", std::nullopt, std::nullopt},
           {R"(<w:e w:top=" 5"/>)", std::nullopt, std::nullopt},
           {R"(<w:e w:top="1in"/>)", std::nullopt, std::nullopt},
           {R"(<w:e w:top="-"/>)", std::nullopt, std::nullopt},
           {R"(<w:e w:top=""/>)", std::nullopt, std::nullopt},
           {R"(<w:e/>)", std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(c.element);
    const auto doc =
        parse_body("<w:x" + std::string(kStrictNs) + std::string(kOtherNs) + ">" + std::string(c.element) + "</w:x>");
    const auto element = nth_element(doc, "e");
    EXPECT_EQ(read_edge_attr_signed(doc, element, "top"), c.signed_value);
    EXPECT_EQ(read_edge_attr_magnitude(doc, element, "top"), c.magnitude);
  }
}

TEST(EdgeAttributes, HugeValueIsRefused) {
  const auto doc = parse_body(R"(<w:e w:top=")" + std::string(100000, '7') + R"("/>)");
  EXPECT_EQ(read_edge_attr_signed(doc, nth_element(doc, "e"), "top"), std::nullopt);
}

TEST(BooleanAttribute, ReadsAnyNamespace) {
  struct Case {
    std::string_view element;
    std::optional<bool> value;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:e w:flag="1"/>)", true},
           {R"(<w:e flag="false"/>)", false},
           {R"(<w:e x:flag="False"/>)", false},
           {R"(<w:e w:flag="FALSE"/>)", false},
           {R"(<w:e w:flag="off"/>)", false},
           {R"(<w:e w:flag="OFF"/>)", false},
           {R"(<w:e w:flag="0"/>)", false},
           {R"(<w:e w:flag="Off"/>)", true},
           {R"(<w:e w:flag="fALSE"/>)", true},
           {R"(<w:e w:flag=""/>)", true},
           {R"(<w:e w:flag=" 0"/>)", true},
           {R"(<w:e x:flag="0" w:flag="1"/>)", false},  // the first in document order
           {R"(<w:e/>)", std::nullopt},
       }) {
    SCOPED_TRACE(c.element);
    const auto doc = parse_body("<w:x" + std::string(kOtherNs) + ">" + std::string(c.element) + "</w:x>");
    EXPECT_EQ(parse_attr_bool(doc, nth_element(doc, "e"), "flag"), c.value);
  }
}

TEST(BooleanAttribute, NodesOtherThanElementsGiveNone) {
  const auto doc = parse_body(R"(<w:e w:flag="0">text</w:e>)");
  const auto element = nth_element(doc, "e");
  EXPECT_EQ(parse_attr_bool(doc, doc.first_child(element), "flag"), std::nullopt);
  EXPECT_EQ(parse_attr_bool(doc, platform::xml::kNoNode, "flag"), std::nullopt);
}

}  // namespace
}  // namespace penlark::ooxml
