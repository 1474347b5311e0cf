#include "penlark-ooxml/package/archive_reader.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/hash/hash.hpp"
#include "penlark-testing/zip_fixture.hpp"

namespace penlark::ooxml {
namespace {

TEST(ArchiveReader, ReadsAMinimalPackage) {
  auto zip = penlark::fixtures::build_zip(penlark::fixtures::minimal_docx_parts());
  auto archive = read_docx_archive(zip);
  ASSERT_TRUE(archive) << archive.error().message_text();
  EXPECT_EQ(archive->parts.size(), 3u);
  EXPECT_EQ(archive->inventory.size(), 3u);
  ASSERT_EQ(archive->relationships.size(), 1u);
  EXPECT_EQ(archive->relationships[0].resolved_target, "word/document.xml");
  EXPECT_EQ(archive->relationships[0].target_status, opc::RelationshipTargetStatus::InternalPresent);
  EXPECT_EQ(archive->archive_digest, platform::hash::sha256_hex(zip));
}

TEST(ArchiveReader, RefusesBeforeReadingParts) {
  auto zip = penlark::fixtures::build_zip(penlark::fixtures::minimal_docx_parts());
  struct Case {
    std::string_view label;
    std::vector<std::uint8_t> bytes;
    opc::UnpackLimits limits;
    std::string message;
  };
  opc::UnpackLimits small;
  small.max_compressed_bytes = zip.size() - 1;
  std::vector<std::uint8_t> compound = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0, 0};
  auto duplicate = penlark::fixtures::build_zip({{"a.xml", "<a/>"}, {"a\\xml", "<a/>"}, {"A.xml", "<a/>"}});
  auto bad_rels = penlark::fixtures::build_zip({{"_rels/.rels", "<Relationships><Relationship Id='1'/></Relationships>"}});
  for (const Case& c : std::initializer_list<Case>{
           {"compressed size", zip, small,
            fmt::format("unpack limit exceeded at part <archive>: compressed package exceeds the limit of {} bytes",
                        zip.size() - 1)},
           {"compound file", compound, {}, "password-protected Office package requires a password to open"},
           {"raw duplicate", duplicate, {}, "duplicate OOXML part discovered in package inventory: A.xml"},
           {"relationships", bad_rels, {},
            "malformed relationship part _rels/.rels: relationship entry is missing required attribute Type"},
           {"not a zip", std::vector<std::uint8_t>(100, 'x'), {},
            "ZIP error while reading DOCX package: invalid Zip archive: could not find central directory end"},
       }) {
    SCOPED_TRACE(c.label);
    auto archive = read_docx_archive(c.bytes, c.limits);
    ASSERT_FALSE(archive);
    EXPECT_EQ(archive.error().message_text(), c.message);
  }
}

}  // namespace
}  // namespace penlark::ooxml
