#include "penlark-ooxml/xml/fragment_writers.hpp"
#include "penlark-ooxml/xml/report_texts.hpp"

#include <gtest/gtest.h>

namespace penlark::ooxml {
namespace {

TEST(FragmentWriters, ListsOfFragments) {
  const TabStopXml tabs[] = {{"decimal", "dot", 2880}, {"left", "middle-dot", -5}, {"right", "Middle-dot", 0},
                             {"a\"b", "middleDot", 1}};
  EXPECT_EQ(render_tab_stops_xml(tabs),
            "<w:tab w:val=\"decimal\" w:leader=\"dot\" w:pos=\"2880\"/>"
            "<w:tab w:val=\"left\" w:leader=\"middleDot\" w:pos=\"-5\"/>"
            "<w:tab w:val=\"right\" w:leader=\"Middle-dot\" w:pos=\"0\"/>"
            "<w:tab w:val=\"a&quot;b\" w:leader=\"middleDot\" w:pos=\"1\"/>");
  const ListItemXml items[] = {{"A & B", "1'"}};
  EXPECT_EQ(render_list_items_xml(items), "<w:listItem w:displayText=\"A &amp; B\" w:value=\"1'\"/>");
  EXPECT_EQ(render_tab_stops_xml({}), "");
  EXPECT_EQ(render_list_items_xml({}), "");
}

TEST(FragmentWriters, RunsParagraphsAndAttributes) {
  EXPECT_EQ(render_text_runs_with_breaks("a\nb<\"", "w:"),
            "<w:r><w:t xml:space=\"preserve\">a</w:t></w:r><w:r><w:br/></w:r>"
            "<w:r><w:t xml:space=\"preserve\">b&lt;\"</w:t></w:r>");
  EXPECT_EQ(render_text_runs_with_breaks("", "w:"), "<w:r><w:t xml:space=\"preserve\"></w:t></w:r>");
  EXPECT_EQ(render_text_runs_with_breaks("a\n", "w:"),
            "<w:r><w:t xml:space=\"preserve\">a</w:t></w:r><w:r><w:br/></w:r><w:r><w:t xml:space=\"preserve\"></w:t></w:r>");
  const std::string lines = render_line_paragraphs("a\n\nb\n", "w:");
  EXPECT_EQ(lines, "<w:p><w:r><w:t xml:space=\"preserve\">a</w:t></w:r></w:p><w:p></w:p>"
                   "<w:p><w:r><w:t xml:space=\"preserve\">b</w:t></w:r></w:p><w:p></w:p>");
  const std::vector<std::vector<std::string>> rows{{"a", "b"}, {""}};
  EXPECT_EQ(render_table_text_paragraphs(rows, "\t", "w:"),
            "<w:p><w:r><w:t xml:space=\"preserve\">a\tb</w:t></w:r></w:p><w:p></w:p>");
  EXPECT_EQ(render_table_text_paragraphs({}, "\t", "w:"), "");

  const std::string_view names[] = {"sz", "color"};
  EXPECT_EQ(render_present_attributes_xml("<w:rPr><w:sz w:val=\"24\"/><w:sz=\"24\"/></w:rPr>", names), " w:sz=\"24\"");
  auto document = platform::xml::parse_xml_tree(
      "<w:p xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" xmlns:r14=\"urn:r\" "
      "w:rsidR=\"00A1\" plain=\"a&amp;b\" r14:x=\"1\"/>");
  ASSERT_TRUE(document);
  EXPECT_EQ(render_attributes_xml(*document, document->root_element()),
            " w:rsidR=\"00A1\" plain=\"a&amp;b\" r14:x=\"1\"");
}

TEST(ReportTexts, FormattersOfReportsAndKeys) {
  const std::string known(57, 'k');
  const std::vector<std::string> targets{known, "other"};
  EXPECT_EQ(describe_target_opaque_runs(targets, std::vector<std::string>{known}),
            "opaque-run/57b/свой opaque-run/5b/чужой");
  EXPECT_EQ(count_occurrences_each(std::vector<std::string>{"aaaa", "\xD0\xB6x"}, "aa"), (std::vector<std::uint64_t>{2, 0}));
  EXPECT_EQ(count_occurrences_each(std::vector<std::string>{"\xD0\xB6x"}, ""), (std::vector<std::uint64_t>{3}));
  EXPECT_EQ(format_count_entries({{"a", 2}, {"b", 10}}), (std::vector<std::string>{"a:2", "b:10"}));
  const TextBoxEntry boxes[] = {{"one", "two"}, {"three", ""}, {"four", std::nullopt}};
  EXPECT_EQ(format_text_box_entries(boxes), (std::vector<std::string>{"one: two", "three", "four"}));
  const TabStopDescription tabs[] = {{3, -730, std::nullopt}, {0, 1440, "dot"}, {1, 0, {}}, {2, 1, {}}, {0, 19, {}}};
  EXPECT_EQ(describe_tab_stops(tabs), (std::vector<std::string>{"decimal -36.50pt none", "left 72.00pt dot",
                                                                "center 0.00pt none", "right 0.05pt none",
                                                                "left 0.95pt none"}));
  const std::vector<opc::PackagePartEntry> parts{{"a", {}, opc::PartCompression::Stored},
                                                 {"b", {'x'}, opc::PartCompression::Deflate},
                                                 {"c", {}, static_cast<opc::PartCompression>(14)}};
  const auto rows = build_part_inventory_entries(parts);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].compression, "stored");
  EXPECT_EQ(rows[0].sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(rows[1].compression, "deflated");
  EXPECT_EQ(rows[1].size, 1u);
  EXPECT_EQ(rows[2].compression, "unsupported");
  const CommentRecord comments[] = {{"x", "<w:comment w:id=\"1\" w:author=\"A\"/>"},
                                    {"x", "<w:comment w:id=\"2\" w:author=\"A\"/>"}};
  const auto keys = comment_match_keys(comments);
  EXPECT_EQ(keys[0], "x<w:comment w:author=\"A\"/>");
  EXPECT_EQ(keys[0], keys[1]);
}

}  // namespace
}  // namespace penlark::ooxml
