#include "opc/part_inventory.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/text/utf8.hpp"
#include "penlark-testing/zip_fixture.hpp"

namespace opc {
namespace {

using penlark::fixtures::build_zip;
using penlark::fixtures::Part;

std::vector<std::string> names_of(const std::vector<PartInventoryEntry>& inventory) {
  std::vector<std::string> names;
  for (const auto& entry : inventory) names.push_back(entry.name);
  return names;
}

TEST(DuplicateScan, RefusesCollidingNamesAndZip64) {
  struct Case {
    std::vector<Part> parts;
    std::string_view message;  // empty: accepted
  };
  for (const Case& c : std::initializer_list<Case>{
           {{{"word/document.xml", "a"}, {"Word/Document.xml", "b"}},
            "duplicate OOXML part discovered in package inventory: Word/Document.xml"},
           {{{"word/document.xml", "a"}, {"word\\document.xml", "b"}},
            "duplicate OOXML part discovered in package inventory: word/document.xml"},
           {{{"word/document.xml", "a"}, {"/word/document.xml", "b"}},
            "duplicate OOXML part discovered in package inventory: word/document.xml"},
           {{{"word/", ""}, {"word/", ""}, {"word/document.xml", "a"}}, ""},
           {{{"a\xFF.xml", ""}, {"a\xFF.xml", ""}}, ""},
           {{{"word/document.xml", "a"}, {"word/styles.xml", "b"}}, ""},
       }) {
    auto zip = build_zip(c.parts);
    auto result = check_zip_duplicate_part_names(zip);
    if (c.message.empty()) {
      EXPECT_TRUE(result);
    } else {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().message_text(), c.message);
    }
  }
}

TEST(DuplicateScan, RefusesZip64EndRecordsAndToleratesGarbage) {
  auto zip = build_zip({{"a.xml", "x"}});
  for (auto [offset, width] : {std::pair{10, 2}, std::pair{12, 4}, std::pair{16, 4}}) {
    auto patched = zip;
    for (int i = 0; i < width; ++i) patched[penlark::fixtures::end_record(patched) + offset + i] = 0xFF;
    auto result = check_zip_duplicate_part_names(patched);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message_text(),
              "unpack limit exceeded at part <archive>: Zip64 packages are unsupported at the bounded duplicate-part "
              "boundary");
  }
  // Short, unsigned or truncated inputs pass: the ZIP reader refuses them.
  for (std::size_t length : {0, 10, 21, 30}) {
    std::vector<std::uint8_t> cut(zip.begin(), zip.begin() + std::min(length, zip.size()));
    EXPECT_TRUE(check_zip_duplicate_part_names(cut));
  }
  auto bad_offset = zip;
  penlark::fixtures::put_u32(bad_offset, penlark::fixtures::end_record(bad_offset) + 16, static_cast<std::uint32_t>(zip.size()));
  EXPECT_TRUE(check_zip_duplicate_part_names(bad_offset));
}

TEST(Inventory, ListsPartsAndAddsMissingRequiredOnes) {
  auto zip = build_zip({{"word/document.xml", "<a/>"},
                        {"[Content_Types].xml", "<Types/>"},
                        {"word/", ""},
                        {"customXml/item1.xml", "<x/>", 0},
                        {"word/media/image1.png", "png"}});
  auto inventory = inventory_package_archive(zip);
  ASSERT_TRUE(inventory) << inventory.error().message_text();
  EXPECT_EQ(names_of(*inventory), (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "customXml/item1.xml",
                                                            "word/document.xml", "word/media/image1.png"}));
  const PartInventoryEntry& rels = (*inventory)[1];
  EXPECT_TRUE(rels.missing);
  EXPECT_EQ(rels.support_state, PartSupportState::missing_required);
  EXPECT_FALSE(rels.compressed_size);
  const PartInventoryEntry& custom = (*inventory)[2];
  EXPECT_FALSE(custom.missing);
  EXPECT_EQ(custom.support_state, PartSupportState::preserved_opaque);
  EXPECT_EQ(custom.compressed_size, 4u);
  EXPECT_EQ(custom.uncompressed_size, 4u);
  EXPECT_TRUE(custom.crc32);
}

TEST(Inventory, LowerCaseContentTypesCountsAsPresent) {
  auto zip = build_zip({{"[content_types].xml", "<Types/>"}, {"_rels/.rels", "<R/>"}, {"word/document.xml", "<a/>"}});
  auto inventory = inventory_package_archive(zip);
  ASSERT_TRUE(inventory);
  EXPECT_EQ(inventory->size(), 3u);
  for (const auto& entry : *inventory) EXPECT_FALSE(entry.missing);
}

TEST(Inventory, RefusesBadEntries) {
  struct Case {
    std::vector<Part> parts;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{{"word/a b.xml", ""}},
            "unsafe OOXML part name \"word/a b.xml\": control and raw whitespace characters are forbidden"},
           {{{"word/caf\xE9.xml", ""}},
            "unsafe OOXML part name \"word/caf\xEF\xBF\xBD.xml\": part name is not valid UTF-8: invalid utf-8 sequence "
            "of 1 bytes from index 8"},
           {{{"word/a.xml", ""}, {"WORD/A.XML", ""}},
            "duplicate OOXML part discovered in package inventory: WORD/A.XML"},
       }) {
    auto zip = build_zip(c.parts);
    auto result = inventory_package_archive(zip);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message_text(), c.message);
  }
  auto zip = build_zip({{"word/a.xml", "x"}});
  penlark::fixtures::put_u16(zip, penlark::fixtures::central_header(zip, 0) + penlark::fixtures::kMethod, 14);
  auto method = inventory_package_archive(zip);
  ASSERT_FALSE(method);
  EXPECT_EQ(method.error().message_text(), "unsupported ZIP compression for OOXML part word/a.xml: Unsupported(14)");
  auto truncated = inventory_package_archive(std::span(zip).first(zip.size() - 5));
  ASSERT_FALSE(truncated);
  EXPECT_EQ(truncated.error().kind, PackageErrorKind::Zip);
}

TEST(Inventory, FromPartsSortsAndRefusesLikeTheArchive) {
  std::vector<PackagePartEntry> parts = {{"word/document.xml", {'a'}, PartCompression::Deflate},
                                         {"[Content_Types].xml", {}, PartCompression::Stored},
                                         {"_rels/.rels", {}, PartCompression::Deflate},
                                         {"customXml/item1.xml", {'1', '2'}, PartCompression::Deflate}};
  auto inventory = inventory_package_parts(parts);
  ASSERT_TRUE(inventory);
  EXPECT_EQ(names_of(*inventory), (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels",
                                                            "customXml/item1.xml", "word/document.xml"}));
  EXPECT_EQ((*inventory)[2].uncompressed_size, 2u);
  EXPECT_FALSE((*inventory)[2].compressed_size);
  parts.push_back({"Word/Document.xml", {}, PartCompression::Deflate});
  auto duplicate = inventory_package_parts(parts);
  ASSERT_FALSE(duplicate);
  EXPECT_EQ(duplicate.error().kind, PackageErrorKind::DuplicatePartName);
}

TEST(ContentTypes, OverridesThenDefaults) {
  std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"XML\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"main\"/>"
      "<Override PartName=\"/word/Styles.xml\" ContentType=\"styles\"/>"
      "</Types>";
  std::vector<PackagePartEntry> parts = {
      {"[Content_Types].xml", std::vector<std::uint8_t>(types.begin(), types.end()), PartCompression::Deflate}};
  struct Case {
    std::string_view name;
    std::optional<std::string_view> type;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"word/document.xml", "main"},
           {"/word/document.xml", "main"},
           {"word/styles.xml", "application/xml"},
           {"word/media/image", std::nullopt},
           {"word/media/image.png", std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    auto type = lookup_part_content_type(parts, c.name);
    EXPECT_EQ(type, c.type ? std::optional<std::string>(*c.type) : std::nullopt);
  }
  EXPECT_FALSE(lookup_part_content_type({}, "word/document.xml"));
  std::vector<PackagePartEntry> broken = {{"[Content_Types].xml", {'<', 'T'}, PartCompression::Deflate}};
  EXPECT_FALSE(lookup_part_content_type(broken, "word/document.xml"));
}

}  // namespace
}  // namespace opc
