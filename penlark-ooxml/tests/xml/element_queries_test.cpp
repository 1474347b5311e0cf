#include "penlark-ooxml/xml/element_queries.hpp"

#include <gtest/gtest.h>

namespace penlark::ooxml {
namespace {

using platform::xml::kNoNode;

constexpr std::string_view kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

struct Parsed {
  platform::xml::XmlDocument document;
  NodeId first(std::string_view local) const {
    for (NodeId node = 0; node < document.node_count(); ++node) {
      if (document.is_element(node) && document.local_name(node) == local) return node;
    }
    return kNoNode;
  }
};
Parsed parse(std::string_view body) {
  static std::vector<std::string> texts;  // the trees borrow their text
  texts.push_back("<w:root " + std::string(kW) + " xmlns:w14=\"urn:w14\">" + std::string(body) + "</w:root>");
  auto document = platform::xml::parse_xml_tree(texts.back());
  EXPECT_TRUE(document) << document.error().describe();
  return {std::move(*document)};
}

TEST(ElementQueries, CopiedPropertiesKeepTheSourceText) {
  auto rpr = parse("<w:rPr><w:lang w:val=\"x\"/><w:b/><w14:color/><w:sz  w:val='24'/><w:noProof/></w:rPr>");
  EXPECT_EQ(copied_run_property_xml(rpr.document, rpr.first("rPr")), "<w:b/><w:sz  w:val='24'/>");
  auto none = parse("<w:rPr><w:lang/><w:noProof/></w:rPr>");
  EXPECT_EQ(copied_run_property_xml(none.document, none.first("rPr")), "");
  auto tcpr = parse("<w:tcPr><w:tcW w:w=\"1\"/><w:shd w:fill=\"FF0000\" w:val=\"clear\"/><w:gridSpan w:val=\"2\"/>"
                    "<w:vAlign w:val=\"center\"/></w:tcPr>");
  EXPECT_EQ(copied_cell_property_xml(tcpr.document, tcpr.first("tcPr")),
            "<w:shd w:fill=\"FF0000\" w:val=\"clear\"/><w:vAlign w:val=\"center\"/>");
}

TEST(ElementQueries, GridSpansVisibleTextAndIds) {
  auto cells = parse("<w:tc><w:tcPr><w:gridSpan w:val=\"0\"/></w:tcPr></w:tc><w:tc><w:tcPr><w:gridSpan w:val=\"x\"/>"
                     "</w:tcPr></w:tc><w:tc><w:tcPr><w:gridSpan w:val=\"3\"/></w:tcPr></w:tc><w:tc/>");
  std::vector<NodeId> ids;
  for (NodeId node = 0; node < cells.document.node_count(); ++node) {
    if (cells.document.is_element(node) && cells.document.local_name(node) == "tc") ids.push_back(node);
  }
  EXPECT_EQ(read_cell_grid_spans(cells.document, ids), (std::vector<std::uint32_t>{1, 1, 3, 1}));

  auto text = parse("<w:p><w:ins><w:r><w:t>a</w:t></w:r></w:ins><w:del><w:r><w:t>b</w:t></w:r></w:del>"
                    "<w:moveFrom><w:r><w:t>c</w:t></w:r></w:moveFrom><w:r><w:tab/><w:br/><w:delText>d</w:delText>"
                    "<w:t>e</w:t></w:r></w:p>");
  EXPECT_EQ(collect_visible_text(text.document, text.first("p")), "a\t\ne");
  EXPECT_EQ(collect_visible_text(text.document, text.first("del") + 1), "");

  auto marks = parse("<w:a w:id=\"4\"/><w:a id=\"4\"/><w:a w:id=\"+4\"/><w:a w:id=\"5\"/>");
  const NodeId first = marks.first("a");
  EXPECT_EQ(find_next_element_with_w_id(marks.document, 0, "a", 4, 0), first);
  EXPECT_EQ(find_next_element_with_w_id(marks.document, 0, "a", 4, marks.document.range(first).start), first + 1);
  EXPECT_EQ(find_next_element_with_w_id(marks.document, 0, "a", 6, 0), kNoNode);
}

TEST(ElementQueries, SignedAttributesAndHexBytes) {
  auto element = parse("<w:x w:a=\"-0\" w:b=\"2147483648\" w:c=\"-2147483648\" a=\"5\" w:d=\"+\"/>");
  const NodeId x = element.first("x");
  EXPECT_EQ(w_attr_i32(element.document, x, "a"), 0);
  EXPECT_EQ(w_attr_i32(element.document, x, "b"), std::nullopt);
  EXPECT_EQ(w_attr_i32(element.document, x, "c"), INT32_MIN);
  EXPECT_EQ(w_attr_i32(element.document, x, "d"), std::nullopt);
  EXPECT_EQ(w_attr_i32(element.document, element.first("root"), "a"), std::nullopt);
  struct Case {
    std::string_view text;
    std::optional<std::uint8_t> value;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"##80", 0x80}, {"+F", 15}, {"123", std::nullopt}, {"", std::nullopt}, {"#", std::nullopt},
           {"-1", std::nullopt}, {"ff", 255}, {"g", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_hex_byte(c.text), c.value);
  }
}

TEST(ElementQueries, WidowOrphanControl) {
  auto fold = [](std::string_view attributes) {
    auto parsed = parse("<w:pp xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" " +
                        std::string(attributes) + "/>");
    return fold_widow_orphan_control(parsed.document, parsed.first("pp"));
  };
  EXPECT_EQ(fold("fo:widows=\"2\" fo:orphans=\"0\""), false);
  EXPECT_EQ(fold("fo:widows=\"+2\""), true);
  EXPECT_EQ(fold("fo:widows=\"-1\""), std::nullopt);
  EXPECT_EQ(fold("widows=\"2\""), std::nullopt);
}

TEST(ElementQueries, PartTextsAndSchemeNames) {
  const std::vector<opc::PackagePartEntry> parts{{"[content_types].xml", {'<', 'T', '/', '>'}},
                                                 {"word/bad.xml", {0xFF}}};
  EXPECT_EQ(read_part_text_by_name(parts, "[Content_Types].xml"), "<T/>");
  EXPECT_EQ(read_part_text_by_name(parts, "word/none.xml").error().display(), "missing required OOXML part word/none.xml");
  EXPECT_EQ(read_part_text_by_name(parts, "word/bad.xml").error().display(),
            "invalid UTF-8 in word/bad.xml: invalid utf-8 sequence of 1 bytes from index 0");
  EXPECT_EQ(canonical_design_scheme_name(2, "J3 Aptos"), "Aptos Display-Aptos");
  EXPECT_EQ(canonical_design_scheme_name(0, "J3 Blue Green"), "J3 Blue Green");
  EXPECT_EQ(canonical_design_scheme_name(1, "J3 Blue Green"), "Cool Blue Green");
  EXPECT_EQ(canonical_design_scheme_name(2, "j3 Aptos"), "j3 Aptos");
  EXPECT_EQ(canonical_design_scheme_name(3, "J3 Effects soft"), "Soft");
}

TEST(ElementQueries, SourceTextsAndBibliography) {
  auto sources = parse("<w:Source><w:Tag>a</w:Tag><w:RefOrder>1</w:RefOrder></w:Source><w:Source/>");
  const NodeId first = sources.first("Source");
  const std::vector<NodeId> list{first, sources.document.subtree_end(first)};
  EXPECT_EQ(concat_node_source_texts(sources.document, list),
            "<w:Source><w:Tag>a</w:Tag><w:RefOrder>1</w:RefOrder></w:Source><w:Source/>");
  const auto summaries = summarize_bibliography_sources(sources.document, list);
  ASSERT_EQ(summaries.size(), 2u);
  EXPECT_EQ(summaries[0].inner_xml, "<w:Tag>a</w:Tag><w:RefOrder>1</w:RefOrder>");
  EXPECT_TRUE(summaries[0].has_ref_order);
  EXPECT_EQ(summaries[1].inner_xml, "");
  EXPECT_FALSE(summaries[1].has_ref_order);
  const std::string_view names[] = {"Tag", "RefOrder"};
  EXPECT_EQ(named_descendant_texts(sources.document, list, names), "a1");
  auto runs = parse("<w:r><w:t>\xD0\xB6x</w:t><w:t/><w:tab/></w:r>");
  const NodeId run = runs.first("r");
  EXPECT_EQ(count_run_text_characters(runs.document, std::span(&run, 1), 10), 12u);
}

}  // namespace
}  // namespace penlark::ooxml
