#include "xml/xml_lookups.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kW = R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

using styles_fixture::parse;

TEST(XmlLookups, FindsChildElementsByExactLocalName) {
  const std::string xml = "<w:rPr" + std::string(kW) + R"(><w:bCs/><B/><!--c-->text<w:b w:val="0"/><w:b/></w:rPr>)";
  const auto doc = parse(xml);
  const NodeId rpr = doc.root_element();
  const NodeId b = find_child_element(doc, rpr, "b");
  ASSERT_NE(b, platform::xml::kNoNode);
  EXPECT_EQ(get_attr_by_local_name(doc, b, "val"), "0");  // the first b, not bCs nor B
  EXPECT_EQ(find_child_element(doc, rpr, "i"), platform::xml::kNoNode);
  EXPECT_EQ(find_child_element(doc, b, "x"), platform::xml::kNoNode);  // no children
}

TEST(XmlLookups, CollectsRunVisibleText) {
  struct Case {
    std::string_view body, expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:t>ab</w:t><w:tab/><w:br w:type="page"/><w:t>c</w:t>)", "ab\tc"},
           {R"(<w:br w:type="textWrapping"/><w:br/><w:cr/>)", "\n\n\n"},
           {R"(<w:br w:type="column"/><w:br TYPE="page"/><w:br w:type="Page"/>)", "\n"},
           {R"(<w:sym w:font="Wingdings" w:char="F0FC"/><w:sym w:char="F0FC"/><w:sym w:font="Wingdings"/>)",
            "\u2714"},
           {R"(<w:sym W:FONT="Symbol" W:CHAR="F0B7" xmlns:W="urn:x"/>)", "\u2022"},
           {R"(<w:softHyphen/><w:noBreakHyphen/><w:ptab/>)", "\u00AD\u2011\t"},
           {R"(<w:instrText> PAGE </w:instrText><w:delText>gone</w:delText><w:delInstrText>X</w:delInstrText>)",
            " PAGE goneX"},
           {R"(<w:t/><w:rPr><w:b/></w:rPr><w:drawing><w:txbxContent><w:t>in box</w:t></w:txbxContent></w:drawing>)",
            "in box"},
           {"", ""},
       }) {
    SCOPED_TRACE(c.body);
    const auto doc = parse("<w:r" + std::string(kW) + ">" + std::string(c.body) + "</w:r>");
    EXPECT_EQ(collect_run_visible_text(doc, doc.root_element()), c.expected);
  }
}

TEST(XmlLookups, CollectsRunOwnTextWithoutTextBoxes) {
  const std::string xml = "<w:r" + std::string(kW) +
                          R"(><w:t>A</w:t><w:drawing><w:txbxContent><w:p><w:r><w:t>B</w:t></w:r></w:p>)"
                          R"(</w:txbxContent></w:drawing><v:textbox xmlns:v="urn:v"><w:t>C</w:t></v:textbox>)"
                          R"(<w:tab/><w:br w:type="Page"/></w:r>)";
  const auto doc = parse(xml);
  EXPECT_EQ(collect_run_own_text(doc, doc.root_element()), "A\t\n");
  EXPECT_EQ(collect_run_visible_text(doc, doc.root_element()), "ABC\t\n");
  // A run inside a text box has no own text at all.
  const NodeId inner_run = find_first_element_named(doc, find_first_element_named(doc, doc.root_element(), "p"), "r");
  ASSERT_NE(inner_run, platform::xml::kNoNode);
  EXPECT_EQ(collect_run_own_text(doc, inner_run), "");
  EXPECT_EQ(collect_run_visible_text(doc, inner_run), "B");
}

TEST(XmlLookups, CountsCommonScalarsAtBothEnds) {
  struct Case {
    std::string_view a, b;
    std::size_t prefix, suffix;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"abc", "xbc", 0, 2},
           {"", "abc", 0, 0},
           {"abc", "", 0, 0},
           {"\u00E9a", "\u00E9b", 1, 0},
           {"a\u00E9", "b\u00E9", 0, 1},
           {"\u00E9", "\u00E8", 0, 0},  // same lead byte, different scalar
           {"same", "same", 4, 4},
           {"ab", "abab", 2, 2},
       }) {
    SCOPED_TRACE(std::string(c.a) + "|" + std::string(c.b));
    EXPECT_EQ(common_prefix_char_count(c.a, c.b), c.prefix);
    EXPECT_EQ(common_suffix_char_count(c.a, c.b), c.suffix);
  }
}

TEST(XmlLookups, AnswersNodeQueries) {
  const std::string xml =
      "<root" + std::string(kW) +
      R"( xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math" xmlns:a="urn:a">)"
      R"(<m:oMath/><oMath/><w:oMath/>)"
      R"(<w:sdt><w:sdtPr><w:showingPlcHdr/></w:sdtPr><w:sdtContent><w:r/></w:sdtContent></w:sdt>)"
      R"(<w:sdt><w:sdtPr/><w:sdtContent/></w:sdt>)"
      R"(<w:sdt><w:sdtPr><w:showingPlcHdr/></w:sdtPr></w:sdt>)"
      R"(<w:sdt><w:sdtContent/></w:sdt>)"
      R"(<shape><a:spPr><a:prstGeom prst="ellipse"/></a:spPr><a:prstGeom prst="rect"/></shape>)"
      R"(<shape><a:prstGeom/></shape><shape/></root>)";
  const auto doc = parse(xml);
  const auto kids = element_children(doc, doc.root_element());
  ASSERT_EQ(kids.size(), 10u);
  EXPECT_TRUE(is_math_element(doc, kids[0]));
  EXPECT_FALSE(is_math_element(doc, kids[1]));
  EXPECT_FALSE(is_math_element(doc, kids[2]));
  EXPECT_EQ(showing_placeholder_content(doc, kids[3]), find_child_element(doc, kids[3], "sdtContent"));
  EXPECT_NE(showing_placeholder_content(doc, kids[3]), platform::xml::kNoNode);
  EXPECT_EQ(showing_placeholder_content(doc, kids[4]), platform::xml::kNoNode);
  EXPECT_EQ(showing_placeholder_content(doc, kids[5]), platform::xml::kNoNode);
  EXPECT_EQ(showing_placeholder_content(doc, kids[6]), platform::xml::kNoNode);
  EXPECT_EQ(preset_geometry_name(doc, kids[7]), "ellipse");
  EXPECT_EQ(preset_geometry_name(doc, kids[8]), std::nullopt);
  EXPECT_EQ(preset_geometry_name(doc, kids[9]), std::nullopt);
}

}  // namespace
}  // namespace penlark::ooxml
