#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "penlark-ooxml/read/builder/body_window.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "penlark-testing/zip_fixture.hpp"

namespace penlark::ooxml {
namespace {

using testing::ElementsAre;

constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

std::string document_xml(std::string_view body) {
  return "<w:document xmlns:w=\"" + std::string(kMainNs) + "\"><w:body>" + std::string(body) +
         "</w:body></w:document>";
}
std::string paragraph(std::string_view text) { return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>"; }

std::unique_ptr<DocxPackage> package_of(std::string_view document) {
  std::vector<opc::PackagePartEntry> parts;
  for (const penlark::fixtures::Part& part : penlark::fixtures::minimal_docx_parts()) {
    const std::string_view bytes = part.name == "word/document.xml" ? document : std::string_view(part.bytes);
    parts.push_back({part.name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), opc::PartCompression::Deflate});
  }
  auto package = open_package_from_parts(std::move(parts));
  EXPECT_TRUE(package) << (package ? "" : package.error().message_text());
  return package ? std::move(*package) : nullptr;
}

// "-" for a placeholder, the text of a read paragraph, "T" for a table.
std::vector<std::string> shape(const model::CanonicalDocument& document) {
  std::vector<std::string> out;
  for (const model::DocumentBlock& block : document.body.blocks) {
    if (is_windowed_placeholder(block)) {
      out.push_back("-");
    } else if (const auto* p = std::get_if<model::DocumentParagraph>(&block)) {
      out.push_back(p->text);
    } else if (std::holds_alternative<model::DocumentTable>(block)) {
      out.push_back("T");
    } else {
      out.push_back(std::get<model::DocumentUnsupportedBlock>(block).element_name);
    }
  }
  return out;
}
std::vector<std::uint64_t> indices(const model::CanonicalDocument& document) {
  std::vector<std::uint64_t> out;
  for (const model::DocumentBlock& block : document.body.blocks)
    out.push_back(std::visit([](const auto& b) { return b.block_index; },
                             static_cast<const model::DocumentBlock::variant&>(block)));
  return out;
}

TEST(PaginationSkeleton, ReadsOnlyPageBreakParagraphs) {
  const std::string moved = "<w:p><w:pPr><w:rPr><w:moveFrom w:id=\"1\"/></w:rPr></w:pPr></w:p>";
  const std::string body = paragraph("a") + "<w:bookmarkStart w:id=\"0\" w:name=\"b\"/>" + moved +
                           "<w:p><w:r><w:t>brk</w:t><w:br w:type=\"page\"/></w:r></w:p>" + "<w:tbl><w:tr/></w:tbl>" +
                           paragraph("z") + "<w:sectPr/>";
  auto package = package_of(document_xml(body));
  ASSERT_TRUE(package);
  auto skeleton = build_pagination_skeleton(*package);
  ASSERT_TRUE(skeleton) << skeleton.error().message();
  // The moved-from paragraph leaves nothing; the page-break paragraph after
  // it takes its index.
  EXPECT_THAT(shape(*skeleton), ElementsAre("-", "-", "brk", "T", "-"));
  EXPECT_THAT(indices(*skeleton), ElementsAre(0, 1, 2, 3, 4));
  ASSERT_EQ(skeleton->sections.size(), 1u);
  EXPECT_EQ(skeleton->sections[0].block_range_end, 4u);
  EXPECT_FALSE(skeleton->document_protection);
  // The package keeps the index the skeleton was read through.
  ASSERT_TRUE(package->body_index_slot());
  EXPECT_EQ(package->body_index_slot()->counted_block_count, 5u);
}

TEST(PaginationSkeleton, WithoutPageBreaksIsAllPlaceholders) {
  std::string body;
  for (int i = 0; i < 300; ++i) body += paragraph("p");
  auto package = package_of(document_xml(body));
  ASSERT_TRUE(package);
  auto skeleton = build_pagination_skeleton(*package);
  ASSERT_TRUE(skeleton) << skeleton.error().message();
  ASSERT_EQ(skeleton->body.blocks.size(), 300u);
  const std::vector<std::uint64_t> block_indices = indices(*skeleton);
  for (std::size_t i = 0; i < 300; ++i) {
    EXPECT_TRUE(is_windowed_placeholder(skeleton->body.blocks[i]));
    EXPECT_EQ(block_indices[i], i);
  }
}

TEST(PaginationSkeleton, UnreadableMainPartFails) {
  auto package = package_of("<w:document xmlns:w=\"urn:w\"><w:body><w:p></w:body></w:document>");
  ASSERT_TRUE(package);
  auto skeleton = build_pagination_skeleton(*package);
  ASSERT_FALSE(skeleton);
  EXPECT_THAT(pagination_skeleton_failure(skeleton.error()),
              testing::StartsWith("unable to build bounded pagination skeleton: unable to parse OOXML part "
                                  "word/document.xml while building D1 model: "));
}

TEST(PaginationSkeleton, FailureText) {
  EXPECT_EQ(pagination_skeleton_failure(DocumentModelError::missing_main_document()),
            "unable to build bounded pagination skeleton: missing word/document.xml while building D1 model");
}

}  // namespace
}  // namespace penlark::ooxml
