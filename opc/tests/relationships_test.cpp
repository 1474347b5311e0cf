#include "opc/relationships.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

#include "opc/package_parts.hpp"
#include "platform/text/utf8.hpp"
#include "penlark-testing/zip_fixture.hpp"

namespace opc {
namespace {

using platform::text::as_bytes;

std::string rels(std::string_view body, std::string_view ns = kOpcRelationshipsNamespace) {
  return "<Relationships xmlns=\"" + std::string(ns) + "\">" + std::string(body) + "</Relationships>";
}

std::string relationship(std::string_view target, std::string_view mode = "") {
  std::string xml = "<Relationship Id=\"rId1\" Type=\"t\" Target=\"" + std::string(target) + "\"";
  if (!mode.empty()) xml += " TargetMode=\"" + std::string(mode) + "\"";
  return xml + "/>";
}

std::vector<PartInventoryEntry> inventory_of(std::initializer_list<std::string_view> names) {
  std::vector<PartInventoryEntry> inventory;
  for (std::string_view name : names) inventory.push_back({.name = std::string(name)});
  inventory.push_back({.name = "word/gone.xml", .missing = true, .support_state = PartSupportState::missing_required});
  return inventory;
}

TEST(Relationships, ResolvesTargetsAgainstTheOwner) {
  auto inventory = inventory_of({"word/media/image1.png", "customXml/item1.xml", "word/styles.xml", "word/document.xml"});
  struct Case {
    std::string_view rels_part, owner, target, mode;
    RelationshipTargetStatus status;
    std::optional<std::string_view> resolved;
  };
  using S = RelationshipTargetStatus;
  for (const Case& c : std::initializer_list<Case>{
           {"word/_rels/document.xml.rels", "word/document.xml", "media/image1.png", "", S::InternalPresent, "word/media/image1.png"},
           {"word/_rels/document.xml.rels", "word/document.xml", "/customXml/item1.xml", "", S::InternalPresent, "customXml/item1.xml"},
           {"word/_rels/document.xml.rels", "word/document.xml", "../customXml/item1.xml", "Internal", S::InternalPresent, "customXml/item1.xml"},
           {"word/_rels/document.xml.rels", "word/document.xml", "./styles.xml#x", "", S::InternalPresent, "word/styles.xml"},
           {"word/_rels/document.xml.rels", "word/document.xml", "Media/Image1.PNG", "", S::InternalPresent, "word/Media/Image1.PNG"},
           {"word/_rels/document.xml.rels", "word/document.xml", "gone.xml", "", S::InternalMissing, "word/gone.xml"},
           {"word/_rels/document.xml.rels", "word/document.xml", "footer1.xml", "", S::InternalMissing, "word/footer1.xml"},
           {"_rels/.rels", "/", "word/document.xml", "", S::InternalPresent, "word/document.xml"},
           {"_rels/.rels", "/", "../x.xml", "", S::Invalid, std::nullopt},
           {"_rels/.rels", "/", "#bookmark", "", S::Invalid, std::nullopt},
           {"_rels/.rels", "/", "a?b.xml", "", S::Invalid, std::nullopt},
           {"_rels/.rels", "/", "urn:x:y", "", S::Invalid, std::nullopt},
           {"_rels/.rels", "/", "c:\\x.xml", "", S::Invalid, std::nullopt},
           {"_rels/.rels", "/", "//c:/x.xml", "", S::Invalid, std::nullopt},
           {"_rels/.rels", "/", "a/%41.xml", "", S::Invalid, std::nullopt},
           {"_rels/.rels", "/", "./.", "", S::Invalid, std::nullopt},
           {"_rels/.rels", "/", "#bookmark", "External", S::External, std::nullopt},
           {"_rels/.rels", "/", "urn:x:y", "External", S::External, std::nullopt},
           {"_rels/.rels", "/", "c:\\x.xml", "External", S::External, std::nullopt},
       }) {
    SCOPED_TRACE(c.target);
    std::vector<PackageRelationship> out;
    std::string xml = rels(relationship(c.target, c.mode));
    ASSERT_TRUE(parse_relationships_part(c.rels_part, c.owner, as_bytes(xml), inventory, out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].target, c.target);
    EXPECT_EQ(out[0].target_status, c.status);
    EXPECT_EQ(out[0].resolved_target, c.resolved ? std::optional<std::string>(*c.resolved) : std::nullopt);
    EXPECT_EQ(out[0].owner_part_name, c.owner);
  }
}

TEST(Relationships, RefusesMalformedParts) {
  struct Case {
    std::string xml;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {rels(relationship("a.xml", "external")), "unsupported TargetMode value external"},
           {rels("<Relationship Id=\"\" Type=\"t\" Target=\"a\"/>"), "relationship entry is missing required attribute Id"},
           {rels("<Relationship Id=\"r\" Target=\"a\"/>"), "relationship entry is missing required attribute Type"},
           {rels("<Relationship Id=\"r\" Type=\"t\"/>"), "relationship entry is missing required attribute Target"},
           {rels("<Relationship Id=\"r\" Type=\"t\" Target=\"\"/>"),
            "relationship entry is missing required attribute Target"},
           {rels("<Relationship Id=\"r\" Type=\"t\" TargetMode=\"External\"/>"),
            "relationship entry is missing required attribute Target"},
           {rels("", "urn:other"), "relationship root has the wrong local name or namespace"},
           {"<Relations xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>",
            "relationship root has the wrong local name or namespace"},
           {rels("<x:Relationship xmlns:x=\"urn:x\" Id=\"r\" Type=\"t\" Target=\"a\"/>"),
            "Relationship element uses a confusing non-OPC namespace"},
           {"<Relationships><Relationship xmlns=\"" + std::string(kOpcRelationshipsNamespace) +
                "\" Id=\"r\" Type=\"t\" Target=\"a\"/></Relationships>",
            "Relationship element uses a confusing non-OPC namespace"},
           {"<Relationships>caf\xE9</Relationships>",
            "unable to decode relationship XML as UTF-8: invalid utf-8 sequence of 1 bytes from index 18"},
       }) {
    SCOPED_TRACE(c.xml);
    std::vector<PackageRelationship> out;
    auto result = parse_relationships_part("_rels/.rels", "/", as_bytes(c.xml), {}, out);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, PackageErrorKind::MalformedRelationshipPart);
    EXPECT_EQ(result.error().message, c.message);
  }
  std::vector<PackageRelationship> out;
  auto unparsable = parse_relationships_part("_rels/.rels", "/", as_bytes(std::string_view("<Relationships>")), {}, out);
  ASSERT_FALSE(unparsable);
  EXPECT_EQ(unparsable.error().kind, PackageErrorKind::MalformedRelationshipPart);
}

TEST(Relationships, AcceptsAnEmptyExternalTarget) {
  std::vector<PackageRelationship> out;
  std::string xml = rels("<Relationship Id=\"rId9\" Type=\"t\" Target=\"\" TargetMode=\"External\"/>");
  ASSERT_TRUE(parse_relationships_part("word/_rels/document.xml.rels", "word/document.xml", as_bytes(xml), {}, out));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].target, "");
  EXPECT_EQ(out[0].target_mode, RelationshipTargetMode::External);
  EXPECT_EQ(out[0].target_status, RelationshipTargetStatus::External);
  EXPECT_EQ(out[0].resolved_target, std::nullopt);
}

TEST(Relationships, AcceptsRelationshipsWithoutNamespace) {
  std::vector<PackageRelationship> out;
  std::string xml = "<Relationships>" + relationship("a.xml") + "<Relationship Id=\"rId2\" Type=\"t\" Target=\"b.xml\"/></Relationships>";
  ASSERT_TRUE(parse_relationships_part("_rels/.rels", "/", as_bytes(xml), {}, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].relationship_id, "rId2");
}

TEST(Relationships, KeepsRecordsAppendedBeforeAFailure) {
  std::vector<PackageRelationship> out;
  std::string xml = rels(relationship("a.xml") + "<Relationship Id=\"r2\" Type=\"t\"/>");
  EXPECT_FALSE(parse_relationships_part("_rels/.rels", "/", as_bytes(xml), {}, out));
  EXPECT_EQ(out.size(), 1u);
}

TEST(Relationships, DerivesOwnerParts) {
  struct Case {
    std::string_view name;
    std::optional<std::string_view> owner;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"_rels/.rels", "/"},
           {"_RELS/.RELS", "/"},
           {"_rels/foo.xml.rels", "foo.xml"},
           {"word/_rels/document.xml.rels", "word/document.xml"},
           {"a/b/_RELS/c.xml.RELS", "a/b/c.xml"},
           {"word/_rels/.rels", std::nullopt},
           {"word/document.xml", std::nullopt},
           {"_rels", std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    auto owner = derive_source_part_of_rels_part(c.name);
    EXPECT_EQ(owner, c.owner ? std::optional<std::string>(*c.owner) : std::nullopt);
  }
}

TEST(Relationships, ReadsEveryRelationshipsPartOfAnArchive) {
  auto parts = penlark::fixtures::minimal_docx_parts();
  parts.push_back({"word/_rels/document.xml.rels",
                   rels("<Relationship Id=\"rId9\" Type=\"t\" Target=\"styles.xml\"/>"
                        "<Relationship Id=\"rId2\" Type=\"t\" Target=\"http://x\" TargetMode=\"External\"/>")});
  parts.push_back({"word/_rels/.rels", rels(relationship("ignored.xml"))});
  auto zip = penlark::fixtures::build_zip(parts);
  auto inventory = inventory_package_archive(zip);
  ASSERT_TRUE(inventory);
  auto relationships = read_relationship_parts_bounded(zip, *inventory, 1 << 20);
  ASSERT_TRUE(relationships) << relationships.error().message_text();
  ASSERT_EQ(relationships->size(), 3u);
  EXPECT_EQ((*relationships)[0].relationship_part_name, "_rels/.rels");
  EXPECT_EQ((*relationships)[0].target_status, RelationshipTargetStatus::InternalPresent);
  EXPECT_EQ((*relationships)[1].relationship_id, "rId2");
  EXPECT_EQ((*relationships)[2].relationship_id, "rId9");
  EXPECT_EQ((*relationships)[2].target_status, RelationshipTargetStatus::InternalMissing);
  EXPECT_EQ(find_relationship_in_rels_part(*relationships, "word/_rels/document.xml.rels", "rId9"),
            &(*relationships)[2]);
  EXPECT_EQ(find_relationship_in_rels_part(*relationships, "word/_rels/document.xml.rels", "rId1"), nullptr);

  auto declared = read_relationship_parts_bounded(zip, *inventory, 100);
  ASSERT_FALSE(declared);
  EXPECT_EQ(declared.error().message_text(),
            "unpack limit exceeded at part _rels/.rels: relationship part declares 280 bytes, per-part limit is 100");
}

}  // namespace
}  // namespace opc
