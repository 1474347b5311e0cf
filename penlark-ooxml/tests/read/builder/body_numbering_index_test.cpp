#include "penlark-ooxml/read/builder/body_numbering_index.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-testing/zip_fixture.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kWordNs = R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";

opc::PackagePartEntry entry(std::string name, std::string_view text) {
  return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), opc::PartCompression::Deflate};
}

// The minimal package with `body` as the main part's body and the styles
// part `styles` (none when empty).
std::unique_ptr<DocxPackage> package_of(std::string_view body, std::string_view styles = "") {
  std::vector<opc::PackagePartEntry> parts;
  for (const penlark::fixtures::Part& part : penlark::fixtures::minimal_docx_parts()) {
    if (part.name == "word/document.xml")
      parts.push_back(entry(part.name, "<w:document" + std::string(kWordNs) + "><w:body>" + std::string(body) +
                                           "</w:body></w:document>"));
    else
      parts.push_back(entry(part.name, part.bytes));
  }
  if (!styles.empty())
    parts.push_back(entry("word/styles.xml", "<w:styles" + std::string(kWordNs) + ">" + std::string(styles) +
                                                 "</w:styles>"));
  auto package = open_package_from_parts(std::move(parts));
  EXPECT_TRUE(package) << (package ? "" : package.error().message_text());
  return package ? std::move(*package) : nullptr;
}

using Entries = std::vector<BlockNumberingEntry>;

TEST(BodyNumberingIndex, ResolvesBlocksThroughStylesOfThePackage) {
  const auto package = package_of(
      R"(<w:p><w:pPr><w:pStyle w:val="ListItem"/></w:pPr></w:p>)"
      R"(<w:p><w:r><w:t>plain</w:t></w:r></w:p>)"
      R"(<w:tbl><w:tr><w:tc><w:p><w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="4"/></w:numPr></w:pPr></w:p>)"
      R"(</w:tc></w:tr></w:tbl>)"
      R"(<w:p><w:pPr><w:pStyle w:val="Child"/></w:pPr></w:p>)",
      R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"/>)"
      R"(<w:style w:type="paragraph" w:styleId="ListItem"><w:pPr><w:numPr><w:numId w:val="7"/></w:numPr></w:pPr></w:style>)"
      R"(<w:style w:type="paragraph" w:styleId="Child"><w:basedOn w:val="ListItem"/>)"
      R"(<w:pPr><w:numPr><w:ilvl w:val="3"/></w:numPr></w:pPr></w:style>)");
  ASSERT_TRUE(package);
  const auto index = read_body_numbering_index(*package);
  ASSERT_TRUE(index) << index.error().message();
  ASSERT_TRUE(index->body_index && index->block_numbering && index->context);
  EXPECT_EQ(index->body_index->blocks.size(), 4u);
  EXPECT_EQ(index->context->default_paragraph_style_id, "Normal");
  const BlockNumberingMap expected{
      {0, Entries{{7, 0, true}}},
      {2, Entries{{4, 1, false}}},
      {3, Entries{{7, 3, true}}},
  };
  EXPECT_EQ(*index->block_numbering, expected);

  // A single block read again gives the same entries.
  const auto main_text = read_package_part_text(*package, "word/document.xml");
  ASSERT_TRUE(main_text && *main_text);
  const auto again = read_body_block_numbering_entries(index->body_index->blocks[3], **main_text, *index->context);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, (Entries{{7, 3, true}}));
}

TEST(BodyNumberingIndex, WorksWithoutAStylesPart) {
  const auto package = package_of(R"(<w:p><w:pPr><w:numPr><w:numId w:val="2"/></w:numPr></w:pPr></w:p>)");
  ASSERT_TRUE(package);
  const auto index = read_body_numbering_index(*package);
  ASSERT_TRUE(index) << index.error().message();
  EXPECT_EQ(*index->block_numbering, (BlockNumberingMap{{0, Entries{{2, 0, true}}}}));
  EXPECT_EQ(index->context->default_paragraph_style_id, std::nullopt);
}

TEST(BodyNumberingIndex, PassesErrorsOn) {
  // A styles part without its root fails the style definitions.
  const auto no_root = package_of("<w:p/>", "");
  ASSERT_TRUE(no_root);
  std::vector<opc::PackagePartEntry> parts(no_root->parts().begin(), no_root->parts().end());
  parts.push_back(entry("word/styles.xml", "<w:other" + std::string(kWordNs) + "/>"));
  const auto broken_styles = open_package_from_parts(std::move(parts));
  ASSERT_TRUE(broken_styles);
  const auto styles_error = read_body_numbering_index(**broken_styles);
  ASSERT_FALSE(styles_error);
  EXPECT_EQ(styles_error.error().message(),
            "unable to parse OOXML part word/styles.xml while building D1 model: missing <w:styles> root");

  // The body index's own error comes through unchanged.
  const auto undeclared = package_of(R"(<w:p><w:pPr><w:numPr><v:numId v:val="1"/></w:numPr></w:pPr></w:p>)");
  ASSERT_TRUE(undeclared);
  const auto index_error = read_body_numbering_index(*undeclared);
  ASSERT_FALSE(index_error);
  const auto body_index = package_body_index(*undeclared);
  ASSERT_FALSE(body_index);
  EXPECT_EQ(index_error.error(), body_index.error());

  // A package without its main part.
  std::vector<opc::PackagePartEntry> without_main;
  for (const opc::PackagePartEntry& part : no_root->parts())
    if (part.name != "word/document.xml") without_main.push_back(part);
  const auto missing = open_package_from_parts(std::move(without_main));
  ASSERT_TRUE(missing);
  const auto missing_error = read_body_numbering_index(**missing);
  ASSERT_FALSE(missing_error);
  EXPECT_EQ(missing_error.error(), DocumentModelError::missing_main_document());
}

}  // namespace
}  // namespace penlark::ooxml
