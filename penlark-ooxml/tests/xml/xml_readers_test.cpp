#include "penlark-ooxml/xml/xml_readers.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "read/block_reader_fixture.hpp"

namespace penlark::ooxml {
namespace {

using block_fixture::nth_element;
using block_fixture::parse_body;

// An element <w:e> carrying `attributes`.
XmlDocument element_with(std::string_view attributes) {
  return parse_body("<w:e " + std::string(attributes) + "/>");
}

NodeId the_element(const XmlDocument& doc) { return nth_element(doc, "e"); }

TEST(XmlReaders, FindsTheFirstChildElementOfALocalName) {
  const auto doc = parse_body(R"(<w:pPr>text<!--c--><x:jc xmlns:x="urn:x" x:val="a"/><w:JC/><w:jc w:val="b"/>)"
                              R"(<w:rPr><w:b/></w:rPr></w:pPr>)");
  const NodeId p_pr = nth_element(doc, "pPr");
  const NodeId jc = find_child_element_by_local_name(doc, p_pr, "jc");
  ASSERT_NE(jc, platform::xml::kNoNode);
  EXPECT_EQ(get_attr_by_local_name(doc, jc, "val"), "a");  // any namespace, first in order
  EXPECT_EQ(find_child_element_by_local_name(doc, p_pr, "b"), platform::xml::kNoNode);  // no grandchildren
  EXPECT_EQ(get_attr_by_local_name(doc, doc.first_child(p_pr), "val"), std::nullopt);   // a text node
}

TEST(XmlReaders, ReadsTheFirstAttributeOfALocalNameAsWritten) {
  const auto doc = element_with(R"(x:val="first" xmlns:x="urn:x" w:val="second" w:empty="" w:sp=" a ")");
  EXPECT_EQ(get_attr_by_local_name(doc, the_element(doc), "val"), "first");
  EXPECT_EQ(get_attr_by_local_name(doc, the_element(doc), "empty"), "");
  EXPECT_EQ(get_attr_by_local_name(doc, the_element(doc), "sp"), " a ");
  EXPECT_EQ(get_attr_by_local_name(doc, the_element(doc), "VAL"), std::nullopt);
}

TEST(XmlReaders, ParsesOoxmlBooleansBySpelling) {
  struct Case {
    std::string_view text;
    std::optional<bool> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"1", true}, {"true", true}, {"True", true}, {"on", true}, {"ON", true},
           {"0", false}, {"false", false}, {"False", false}, {"off", false}, {"OFF", false},
           {"TRUE", {}}, {"On", {}}, {"Off", {}}, {"yes", {}}, {"", {}}, {" 1", {}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_ooxml_bool(c.text), c.expected);
  }
}

TEST(XmlReaders, ReadsOnOffElements) {
  struct Case {
    std::string_view attributes;
    bool on;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", true}, {R"(w:val="0")", false}, {R"(w:val="false")", false}, {R"(w:val=" Off ")", false},
           {R"(w:val="FALSE")", false}, {R"(w:val="")", true}, {R"(w:val="no")", true}, {R"(w:val="none")", true},
           {R"(w:val="2")", true}, {R"(w:val="1" x:val="0" xmlns:x="urn:x")", true},
       }) {
    SCOPED_TRACE(c.attributes);
    const auto doc = element_with(c.attributes);
    EXPECT_EQ(is_on_off_element_enabled(doc, the_element(doc)), c.on);
  }
  const auto doc = parse_body("text");
  EXPECT_TRUE(is_on_off_element_enabled(doc, doc.first_child(doc.root_element())));
}

TEST(XmlReaders, ReadsExactOnOffElements) {
  struct Case {
    std::string_view attributes;
    bool on;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", true}, {R"(w:val="0")", false}, {R"(w:val="off")", false}, {R"(w:val="false")", false},
           {R"(w:val="False")", true}, {R"(w:val="OFF")", true}, {R"(w:val=" 0")", true}, {R"(w:val="")", true},
           {R"(w:val="1")", true}, {R"(x:val="off" w:val="1" xmlns:x="urn:x")", false},
       }) {
    SCOPED_TRACE(c.attributes);
    const auto doc = element_with(c.attributes);
    EXPECT_EQ(is_on_unless_exactly_off(doc, the_element(doc)), c.on);
  }
}

TEST(XmlReaders, ReadsTheValOfTheFirstChildOfALocalName) {
  const auto doc = parse_body(R"(<w:pPr><w:jc/><w:jc w:val="right"/><w:ind w:val="left"/><w:b w:val=""/></w:pPr>)");
  const NodeId p_pr = nth_element(doc, "pPr");
  EXPECT_EQ(child_val(doc, p_pr, "jc"), std::nullopt);
  EXPECT_EQ(child_val(doc, p_pr, "ind"), "left");
  EXPECT_EQ(child_val(doc, p_pr, "b"), "");
  EXPECT_EQ(child_val(doc, p_pr, "spacing"), std::nullopt);
  EXPECT_EQ(child_val(doc, nth_element(doc, "jc"), "jc"), std::nullopt);
}

TEST(XmlReaders, ReadsIntegerAttributesWithMeasureFallback) {
  struct Case {
    std::string_view value;
    std::optional<std::int32_t> i32;
    std::optional<std::uint32_t> u32;
    std::optional<std::int64_t> i64;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"+7", 7, 7u, 7},
           {"-0", 0, {}, 0},
           {"007", 7, 7u, 7},
           {"-2147483648", -2147483648, {}, -2147483648LL},
           {"2147483648", {}, 2147483648u, 2147483648LL},
           {"4294967295", {}, 4294967295u, 4294967295LL},
           {"4294967296", {}, {}, 4294967296LL},
           {"-1", -1, {}, -1},
           {"+", {}, {}, {}},
           {"", {}, {}, {}},
           {"1.5in", 2160, 2160u, {}},
           {"1in", 1440, 1440u, {}},
           {"12pt", 240, 240u, {}},
           {"12 pt", 240, 240u, {}},
           {"0.5cm", 283, 283u, {}},
           {"-1pt", -20, {}, {}},
           {" 12 ", {}, {}, {}},
           {"1e3pt", {}, {}, {}},
           {"12px", {}, {}, {}},
       }) {
    SCOPED_TRACE(c.value);
    const auto doc = element_with(R"(w:n=")" + std::string(c.value) + R"(")");
    EXPECT_EQ(parse_attr_i32(doc, the_element(doc), "n"), c.i32);
    EXPECT_EQ(parse_attr_u32(doc, the_element(doc), "n"), c.u32);
    EXPECT_EQ(parse_attr_i64(doc, the_element(doc), "n"), c.i64);
  }
  const auto doc = element_with("");
  EXPECT_EQ(parse_attr_i32(doc, the_element(doc), "n"), std::nullopt);
}

TEST(XmlReaders, ReadsWordprocessingNamespaceAttributesOnly) {
  constexpr std::string_view kStrict = R"(xmlns:s="http://purl.oclc.org/ooxml/wordprocessingml/main")";
  struct Case {
    std::string attributes;
    std::optional<std::uint32_t> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(w:w="2880")", 2880u},
           {R"(w="2880")", {}},
           {R"(x:w="2880" xmlns:x="urn:x")", {}},
           {std::string(kStrict) + R"( s:w="1in")", 1440u},
           {std::string(kStrict) + R"( s:w="5" w:w="x")", {}},  // the transitional one decides
           {std::string(kStrict) + R"( w:w="6" s:w="5")", 6u},
       }) {
    SCOPED_TRACE(c.attributes);
    const auto doc = element_with(c.attributes);
    EXPECT_EQ(parse_wml_attr_u32(doc, the_element(doc), "w"), c.expected);
  }
}

TEST(XmlReaders, FindsInlineStyleProperties) {
  struct Case {
    std::string_view style, property;
    std::optional<std::string_view> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a:1; b : 2 ;c", "b", "2"},
           {"a:1; b : 2 ;c", "c", {}},
           {"a:1; b : 2 ;c", "B", {}},
           {"a:1;a:2", "a", "1"},
           {"a:", "a", ""},
           {R"(font:"x;y";b:2)", "font", R"("x;y")"},
           {R"(font:'x\';y';b:2)", "b", "2"},
           {R"(font:"it's;" ;b:3)", "b", "3"},
           {"", "a", {}},
       }) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(get_inline_style_property(c.style, c.property), c.expected);
  }
}

TEST(XmlReaders, ResolvesThemeColoursByExactThenFoldedName) {
  const ThemeColorMap map{{"accent1", "4472C4"}, {"Mixed", "111111"}};
  EXPECT_EQ(resolve_theme_color_rgb(map, "accent1"), "4472C4");
  EXPECT_EQ(resolve_theme_color_rgb(map, "Accent1 "), "4472C4");
  EXPECT_EQ(resolve_theme_color_rgb(map, "Mixed"), "111111");
  EXPECT_EQ(resolve_theme_color_rgb(map, "mixed"), std::nullopt);
  EXPECT_EQ(resolve_theme_color_rgb(map, " \t"), std::nullopt);
}

TEST(XmlReaders, ReadsParagraphNumberingReferences) {
  struct Case {
    std::string_view num_pr;
    std::optional<model::DocumentNumberingRef> ref;
    std::string_view error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:ilvl w:val="1"/>)", {}, ""},
           {R"(<w:numId/><w:ilvl w:val="x"/>)", {}, ""},
           {R"(<w:numId w:val="3"/>)", model::DocumentNumberingRef{3, 0}, ""},
           {R"(<w:numId w:val="+0"/><w:ilvl/>)", model::DocumentNumberingRef{0, 0}, ""},
           {R"(<w:ilvl w:val="2"/><w:numId w:val="4"/>)", model::DocumentNumberingRef{4, 2}, ""},
           {R"(<w:numId w:val="x"/><w:ilvl w:val="y"/>)", {},
            "paragraph numbering reference has non-numeric numId value: invalid digit found in string"},
           {R"(<w:numId w:val="-1"/>)", {},
            "paragraph numbering reference has non-numeric numId value: invalid digit found in string"},
           {R"(<w:numId w:val="4294967296"/>)", {},
            "paragraph numbering reference has non-numeric numId value: number too large to fit in target type"},
           {R"(<w:numId w:val="1in"/>)", {},
            "paragraph numbering reference has non-numeric numId value: invalid digit found in string"},
           {R"(<w:numId w:val="2"/><w:ilvl w:val=""/>)", {},
            "paragraph numbering reference has non-numeric ilvl value: cannot parse integer from empty string"},
       }) {
    SCOPED_TRACE(c.num_pr);
    const auto doc = parse_body("<w:numPr>" + std::string(c.num_pr) + "</w:numPr>");
    const auto result = read_paragraph_numbering_ref(doc, nth_element(doc, "numPr"));
    if (!c.error.empty()) {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error(), c.error);
      continue;
    }
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, c.ref);
  }
}

TEST(XmlReaders, ListsUnmodelledChildNamesWithDuplicates) {
  const auto doc = parse_body(R"(<w:tblPr><w:tblW/>x<w:jc/><w:tblW/><w:tblLook/></w:tblPr><w:empty/>)");
  EXPECT_EQ(list_unmodeled_child_names(doc, nth_element(doc, "tblPr"), {"jc"}), "tblW, tblW, tblLook");
  EXPECT_EQ(list_unmodeled_child_names(doc, nth_element(doc, "tblPr"), {"jc", "tblW", "tblLook"}), std::nullopt);
  EXPECT_EQ(list_unmodeled_child_names(doc, nth_element(doc, "empty"), {}), std::nullopt);
}

TEST(XmlReaders, SortsMarkersByKindLocationAndDetailAsBytes) {
  std::vector<model::DocumentSupportMarker> markers{
      make_support_marker("b", "x", "2"), make_support_marker("a", "y", "1"), make_support_marker("b", "x", "1"),
      make_support_marker("B", "z", "0"), make_support_marker("b", "", "9")};
  sort_support_markers(markers);
  std::vector<std::string> order;
  for (const auto& m : markers) order.push_back(m.kind + "|" + m.location + "|" + m.detail);
  EXPECT_THAT(order, testing::ElementsAre("B|z|0", "a|y|1", "b||9", "b|x|1", "b|x|2"));
}

}  // namespace
}  // namespace penlark::ooxml
