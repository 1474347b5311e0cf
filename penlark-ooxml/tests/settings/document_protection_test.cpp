#include "settings/document_protection.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/package/docx_package.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentPermissionRange;
using Kind = ProtectionTruthErrorKind;

constexpr std::string_view kW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr std::string_view kSettingsType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";

opc::PackagePartEntry entry(std::string name, std::string_view text) {
  return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), opc::PartCompression::Deflate};
}

std::string document(std::string_view body) {
  return "<w:document xmlns:w=\"" + std::string(kW) + "\"><w:body>" + std::string(body) + "</w:body></w:document>";
}

std::string story(std::string_view root, std::string_view content) {
  return "<w:" + std::string(root) + " xmlns:w=\"" + std::string(kW) + "\">" + std::string(content) +
         "</w:" + std::string(root) + ">";
}

std::string settings(std::string_view protection_attributes) {
  return story("settings",
               "<w:zoom w:percent=\"100\"/><w:documentProtection " + std::string(protection_attributes) + "/>");
}

std::string start(std::string_view id, std::string_view extra = "") {
  return "<w:permStart w:id=\"" + std::string(id) + "\"" + (extra.empty() ? "" : " ") + std::string(extra) + "/>";
}
std::string end(std::string_view id) { return "<w:permEnd w:id=\"" + std::string(id) + "\"/>"; }
std::string para(std::string_view inner = "") { return "<w:p>" + std::string(inner) + "</w:p>"; }

// A package of `parts` as given (the main part is "word/document.xml" unless a
// relationship says otherwise) with `relationships`.
std::unique_ptr<DocxPackage> package_of(std::vector<opc::PackagePartEntry> parts,
                                        std::vector<opc::PackageRelationship> relationships = {}) {
  return std::make_unique<DocxPackage>(std::vector<opc::PartInventoryEntry>{}, std::move(relationships), std::move(parts));
}

opc::PackageRelationship settings_relationship(std::string source, std::optional<std::string> target) {
  opc::PackageRelationship relationship;
  relationship.relationship_part_name = std::move(source);
  relationship.relationship_id = "rId9";
  relationship.relationship_type = std::string(kSettingsType);
  relationship.resolved_target = std::move(target);
  return relationship;
}

ProtectionTruth read_ok(const DocxPackage& package) {
  auto truth = read_document_protection_state_of_package(package);
  EXPECT_TRUE(truth) << (truth ? "" : truth.error().message());
  return truth ? std::move(*truth) : ProtectionTruth{};
}

TEST(DocumentProtection, PackageWithoutSettingsOrMarkers) {
  auto package = package_of({entry("word/document.xml", document(para("<w:r><w:t>x</w:t></w:r>")))});
  const ProtectionTruth truth = read_ok(*package);
  EXPECT_EQ(truth.schema, "penlark.d44-document-protection.v1");
  EXPECT_FALSE(truth.settings_protection_present);
  EXPECT_FALSE(truth.protection.edit);
  EXPECT_FALSE(truth.protection.enforcement);
  EXPECT_FALSE(truth.protection.formatting);
  EXPECT_EQ(truth.protection.password_metadata, model::DocumentProtectionPasswordMetadata{});
  EXPECT_TRUE(truth.protection.permission_ranges.empty());
  EXPECT_TRUE(truth.protection.permission_ranges_balanced);
  EXPECT_FALSE(truth.protection.signature_parts_present);
  EXPECT_EQ(truth.protection.signature_state, "not-signed");
  EXPECT_EQ(truth.permission_range_start_count, 0u);

  // An element without attributes only says that protection is declared.
  auto bare = package_of({entry("word/document.xml", document(para())), entry("word/settings.xml", settings(""))});
  const ProtectionTruth declared = read_ok(*bare);
  EXPECT_TRUE(declared.settings_protection_present);
  EXPECT_FALSE(declared.protection.edit);
  EXPECT_FALSE(declared.protection.enforcement);
  EXPECT_EQ(declared.protection.password_metadata, model::DocumentProtectionPasswordMetadata{});
}

TEST(DocumentProtection, ReadsAcceptedSettingsValues) {
  struct Case {
    std::string_view name;
    std::string attributes;
    std::optional<std::string> edit;
    bool enforcement;
    std::optional<bool> formatting;
    std::optional<std::uint32_t> spin_count;
    std::optional<std::uint32_t> sid;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"readOnly as written", "w:edit=\"readOnly\" w:enforcement=\"1\"", "readOnly", true, std::nullopt,
            std::nullopt, std::nullopt},
           {"every edit value", "w:edit=\"trackedChanges\"", "trackedChanges", false, std::nullopt, std::nullopt,
            std::nullopt},
           {"capital TRUE with spaces", "w:enforcement=\" TRUE \" w:formatting=\"off\"", std::nullopt, true, false,
            std::nullopt, std::nullopt},
           {"On", "w:enforcement=\"On\" w:formatting=\"on\"", std::nullopt, true, true, std::nullopt, std::nullopt},
           {"explicit false", "w:enforcement=\"false\"", std::nullopt, false, std::nullopt, std::nullopt, std::nullopt},
           {"empty and blank numbers are absent", "w:cryptSpinCount=\"\" w:cryptAlgorithmSid=\"  \"", std::nullopt,
            false, std::nullopt, std::nullopt, std::nullopt},
           {"a leading plus", "w:cryptSpinCount=\"+100000\" w:cryptAlgorithmSid=\"4294967295\"", std::nullopt, false,
            std::nullopt, 100000u, 4294967295u},
           {"any prefix or namespace", "x:edit=\"forms\" xmlns:x=\"urn:other\" enforcement=\"true\"", "forms", true,
            std::nullopt, std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    auto package =
        package_of({entry("word/document.xml", document(para())), entry("word/settings.xml", settings(c.attributes))});
    const ProtectionTruth truth = read_ok(*package);
    EXPECT_TRUE(truth.settings_protection_present);
    EXPECT_EQ(truth.protection.edit, c.edit);
    EXPECT_EQ(truth.protection.enforcement, c.enforcement);
    EXPECT_EQ(truth.protection.formatting, c.formatting);
    EXPECT_EQ(truth.protection.password_metadata.crypt_spin_count, c.spin_count);
    EXPECT_EQ(truth.protection.password_metadata.crypt_algorithm_sid, c.sid);
  }
}

TEST(DocumentProtection, CopiesPasswordMetadataVerbatim) {
  auto package = package_of(
      {entry("word/document.xml", document(para())),
       entry("word/settings.xml",
             settings("w:cryptProviderType=\"rsaAES\" w:cryptAlgorithmClass=\"hash\" w:cryptAlgorithmType=\"typeAny\" "
                      "w:cryptAlgorithmSid=\"14\" w:cryptSpinCount=\"100000\" w:hash=\" h= \" w:salt=\"s\" "
                      "w:password=\"ABCD\" w:algorithmName=\"SHA-512\" w:hashValue=\"hv\" w:saltValue=\"sv\""))});
  const ProtectionTruth truth = read_ok(*package);
  const model::DocumentProtectionPasswordMetadata expected{
      .crypt_provider_type = "rsaAES",
      .crypt_algorithm_class = "hash",
      .crypt_algorithm_type = "typeAny",
      .crypt_algorithm_sid = 14u,
      .crypt_spin_count = 100000u,
      .hash = " h= ",
      .salt = "s",
      .legacy_password_hash = "ABCD",
      .algorithm_name = "SHA-512",
      .hash_value = "hv",
      .salt_value = "sv",
  };
  EXPECT_EQ(truth.protection.password_metadata, expected);
}

TEST(DocumentProtection, RefusesSettingsValues) {
  struct Case {
    std::string_view name;
    std::string attributes;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"edit with a capital", "w:edit=\"ReadOnly\"",
            "invalid word/settings.xml protection attribute: unsupported w:edit value \"ReadOnly\""},
           {"edit with a space", "w:edit=\"none \"",
            "invalid word/settings.xml protection attribute: unsupported w:edit value \"none \""},
           {"empty enforcement", "w:enforcement=\"\"",
            "invalid word/settings.xml protection attribute: w:enforcement has non-boolean value \"\""},
           {"raw value quoted", "w:formatting=\" y&quot;\\\"",
            R"(invalid word/settings.xml protection attribute: w:formatting has non-boolean value " y\"\\")"},
           {"spin count after a space", "w:cryptSpinCount=\" 100000\"",
            "invalid word/settings.xml protection attribute: w:cryptSpinCount is not an unsigned integer"},
           {"spin count of 2^32", "w:cryptSpinCount=\"4294967296\"",
            "invalid word/settings.xml protection attribute: w:cryptSpinCount is not an unsigned integer"},
           {"a plus alone", "w:cryptAlgorithmSid=\"+\"",
            "invalid word/settings.xml protection attribute: w:cryptAlgorithmSid is not an unsigned integer"},
           {"a minus sign", "w:cryptAlgorithmSid=\"-1\"",
            "invalid word/settings.xml protection attribute: w:cryptAlgorithmSid is not an unsigned integer"},
           {"hash without salt, even with the value pair", "w:hash=\"h\" w:hashValue=\"hv\" w:saltValue=\"sv\"",
            "invalid word/settings.xml protection attribute: w:hash and w:salt must be present together"},
           {"salt value without hash value", "w:saltValue=\"sv\"",
            "invalid word/settings.xml protection attribute: w:hashValue and w:saltValue must be present together"},
       }) {
    SCOPED_TRACE(c.name);
    auto package =
        package_of({entry("word/document.xml", document(para())), entry("word/settings.xml", settings(c.attributes))});
    auto truth = read_document_protection_state_of_package(*package);
    ASSERT_FALSE(truth);
    EXPECT_EQ(truth.error().kind, Kind::InvalidAttribute);
    EXPECT_EQ(truth.error().part_name, "word/settings.xml");
    EXPECT_EQ(truth.error().message(), c.message);
  }
}

TEST(DocumentProtection, RefusesUnreadableSettingsParts) {
  struct Case {
    std::string_view name;
    std::string text;
    Kind kind;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"not UTF-8", "<w:settings>\xFF</w:settings>", Kind::InvalidUtf8,
            "word/settings.xml is not valid UTF-8 protection truth"},
           {"not well formed", "<w:settings", Kind::MalformedXml, "malformed word/settings.xml protection truth: "},
           {"a document type declaration", "<!DOCTYPE s [<!ENTITY e \"x\">]><s/>", Kind::MalformedXml,
            "malformed word/settings.xml protection truth: "},
       }) {
    SCOPED_TRACE(c.name);
    auto package = package_of({entry("word/document.xml", document(para())), entry("word/settings.xml", c.text)});
    auto truth = read_document_protection_state_of_package(*package);
    ASSERT_FALSE(truth);
    EXPECT_EQ(truth.error().kind, c.kind);
    EXPECT_THAT(truth.error().message(), testing::StartsWith(std::string(c.message)));
  }
}

TEST(DocumentProtection, FindsTheSettingsPartAndItsFirstElement) {
  const std::string protected_settings = settings("w:edit=\"readOnly\"");
  struct Case {
    std::string_view name;
    std::vector<opc::PackageRelationship> relationships;
    std::string_view settings_name;
    bool present;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"the relationship's target",
            {settings_relationship("word/_rels/document.xml.rels", "word/prefs.xml")},
            "word/prefs.xml",
            true},
           {"a target elsewhere leaves the default unread",
            {settings_relationship("word/_rels/document.xml.rels", "word/prefs.xml")},
            "word/settings.xml",
            false},
           {"a relationship of another part is ignored",
            {settings_relationship("word/_rels/other.xml.rels", "word/prefs.xml")},
            "word/settings.xml",
            true},
           {"no resolved target means the default",
            {settings_relationship("word/_rels/document.xml.rels", std::nullopt)},
            "word/settings.xml",
            true},
           {"names compare without case", {}, "WORD/Settings.XML", true},
       }) {
    SCOPED_TRACE(c.name);
    auto package = package_of(
        {entry("word/document.xml", document(para())), entry(std::string(c.settings_name), protected_settings)},
        c.relationships);
    EXPECT_EQ(read_ok(*package).settings_protection_present, c.present);
  }

  // Only the first element counts, wherever it sits.
  auto package = package_of({entry("word/document.xml", document(para())),
                             entry("word/settings.xml", story("settings",
                                                              "<w:x><w:documentProtection w:edit=\"comments\"/></w:x>"
                                                              "<w:documentProtection w:edit=\"Bogus\"/>"))});
  EXPECT_EQ(read_ok(*package).protection.edit, "comments");
}

TEST(DocumentProtection, PairsRangesOfTheMainPart) {
  const std::string body =
      para(start("1", "w:edGrp=\"everyone\"") + "<w:r><w:t>a</w:t></w:r>") + "<w:tbl><w:tr><w:tc>" +
      para(start("2", "w:ed=\"ann@example.com\" w:colFirst=\"0\" w:colLast=\"+2\"")) + "</w:tc></w:tr></w:tbl>" +
      para(end("2") + end("1")) +
      para(start("3", "user=\"nobody\" xmlns:u=\"urn:u\" u:ed=\"other\" w:user=\"bob\"") + end("3"));
  auto package = package_of({entry("word/document.xml", document(body))});
  const ProtectionTruth truth = read_ok(*package);
  const std::vector<DocumentPermissionRange> expected{
      {.part_name = "word/document.xml",
       .id = "1",
       .editor_group = "everyone",
       .start_ordinal = 1,
       .end_ordinal = 4,
       .start_location = "body.block[0]",
       .end_location = "body.block[2]"},
      {.part_name = "word/document.xml",
       .id = "2",
       .user = "ann@example.com",
       .column_first = 0u,
       .column_last = 2u,
       .start_ordinal = 2,
       .end_ordinal = 3,
       .start_location = "body.block[1].row[0].cell[0].block[0]",
       .end_location = "body.block[2]"},
      {.part_name = "word/document.xml",
       .id = "3",
       .user = "bob",
       .start_ordinal = 5,
       .end_ordinal = 6,
       .start_location = "body.block[3]",
       .end_location = "body.block[3]"},
  };
  EXPECT_EQ(truth.protection.permission_ranges, expected);
  EXPECT_EQ(truth.permission_range_start_count, 3u);
  EXPECT_EQ(truth.permission_range_end_count, 3u);
  EXPECT_TRUE(truth.protection.permission_ranges_balanced);
  EXPECT_FALSE(truth.settings_protection_present);
}

TEST(DocumentProtection, OrdersRangesByPartAndKeepsPartsApart) {
  auto package = package_of({
      entry("word/document.xml", document(para(start("7") + end("7")) + para(start("7") + end("7")))),
      entry("word/header1.xml", story("hdr", para() + para(start("7")) + para(end("7")))),
      entry("word/comments.xml",
            story("comments", "<w:comment w:id=\"0\">" + para(start("c") + end("c")) + "</w:comment>")),
      entry("word/headerless.txt", "permStart"),  // not a story part: never read
  });
  const ProtectionTruth truth = read_ok(*package);
  std::vector<std::tuple<std::string, std::string, std::uint64_t, std::string>> seen;
  for (const DocumentPermissionRange& range : truth.protection.permission_ranges)
    seen.emplace_back(range.part_name, range.id, range.start_ordinal, range.end_location);
  EXPECT_THAT(seen, testing::ElementsAre(std::tuple("word/comments.xml", "c", 1u, "word/comments.xml.block[0]"),
                                         std::tuple("word/document.xml", "7", 1u, "body.block[0]"),
                                         std::tuple("word/document.xml", "7", 3u, "body.block[1]"),
                                         std::tuple("word/header1.xml", "7", 1u, "word/header1.xml.block[2]")));
}

TEST(DocumentProtection, RefusesUnbalancedOrUnusableMarkers) {
  struct Case {
    std::string_view name;
    std::string part;
    std::string text;
    Kind kind;
    std::string_view message;
  };
  const std::string main = "word/document.xml";
  for (const Case& c : std::initializer_list<Case>{
           {"a duplicate active id", main, document(para(start("1") + start("1") + end("1"))),
            Kind::UnbalancedPermissionRange,
            "unbalanced permission range in word/document.xml: duplicate active w:permStart id \"1\""},
           {"an end without a start", main, document(para(end("x&quot;y"))), Kind::UnbalancedPermissionRange,
            R"(unbalanced permission range in word/document.xml: w:permEnd id "x\"y" has no active start)"},
           {"open starts listed in byte order", main, document(para(start("b") + start("a") + start("B"))),
            Kind::UnbalancedPermissionRange,
            "unbalanced permission range in word/document.xml: missing w:permEnd for ids B,a,b"},
           {"a start without an id", main, document(para("<w:permStart/>")), Kind::InvalidAttribute,
            "invalid word/document.xml protection attribute: missing w:id"},
           {"a blank id", main, document(para(start(" ") + end(" "))), Kind::InvalidAttribute,
            "invalid word/document.xml protection attribute: missing w:id"},
           {"an end without an id", main, document(para(start("1") + "<w:permEnd/>")), Kind::InvalidAttribute,
            "invalid word/document.xml protection attribute: missing w:id"},
           {"colFirst alone", main, document(para(start("1", "w:colFirst=\"1\"") + end("1"))), Kind::InvalidAttribute,
            "invalid word/document.xml protection attribute: permission range \"1\" must pair colFirst and colLast"},
           {"colLast not a number", main, document(para(start("1", "w:colFirst=\"1\" w:colLast=\"2x\"") + end("1"))),
            Kind::InvalidAttribute,
            "invalid word/document.xml protection attribute: w:colLast is not an unsigned integer"},
           {"a header start ended in the main part: the main part is paired first", "word/header1.xml",
            story("hdr", para(start("1"))), Kind::UnbalancedPermissionRange,
            "unbalanced permission range in word/document.xml: w:permEnd id \"1\" has no active start"},
           {"a story part that is not well formed", "word/footer2.xml", story("ftr", "<w:p>") + "<", Kind::MalformedXml,
            "malformed word/footer2.xml protection truth: "},
           {"a story part that is not UTF-8", "word/footnotes.xml", "<w:footnotes>\xC3</w:footnotes>",
            Kind::InvalidUtf8, "word/footnotes.xml is not valid UTF-8 protection truth"},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<opc::PackagePartEntry> parts{entry(c.part, c.text)};
    if (c.part != main) parts.push_back(entry(main, document(para(c.part == "word/header1.xml" ? end("1") : ""))));
    auto package = package_of(std::move(parts));
    auto truth = read_document_protection_state_of_package(*package);
    ASSERT_FALSE(truth);
    EXPECT_EQ(truth.error().kind, c.kind);
    EXPECT_THAT(truth.error().message(), testing::StartsWith(std::string(c.message)));
    if (c.kind != Kind::MalformedXml) {
      EXPECT_EQ(truth.error().message(), c.message);
    }
  }
}

TEST(DocumentProtection, DeepStoryNestingFailsWithoutRecursion) {
  std::string nested;
  for (int i = 0; i < 20000; ++i) nested += "<w:sdt><w:sdtContent>";
  for (int i = 0; i < 20000; ++i) nested += "</w:sdtContent></w:sdt>";
  auto package = package_of({entry("word/document.xml", document(para())),
                             entry("word/header1.xml", story("hdr", nested + para(start("1") + end("1"))))});
  auto truth = read_document_protection_state_of_package(*package);
  ASSERT_FALSE(truth);
  EXPECT_EQ(truth.error().kind, Kind::MalformedXml);
  EXPECT_EQ(truth.error().part_name, "word/header1.xml");
}

TEST(DocumentProtection, DeeplyLocatedMarkersShareOneBudget) {
  // 300 nested tables give every marker in the innermost paragraph a
  // location of about 7 KB; ten thousand copies of it pass the budget.
  std::string open_tables, close_tables;
  for (int i = 0; i < 300; ++i) {
    open_tables += "<w:tbl><w:tr><w:tc>";
    close_tables += "</w:tc></w:tr></w:tbl>";
  }
  struct Case {
    int pairs;
    bool refused;
  };
  for (const Case& c : {Case{500, false}, Case{5000, true}}) {
    SCOPED_TRACE(c.pairs);
    std::string markers;
    for (int i = 0; i < c.pairs; ++i) markers += start("1") + end("1");
    auto package = package_of({entry("word/document.xml", document(open_tables + para(markers) + close_tables))});
    auto truth = read_document_protection_state_of_package(*package);
    ASSERT_EQ(!truth, c.refused);
    if (c.refused) {
      EXPECT_EQ(truth.error().message(),
                "malformed word/document.xml protection truth: permission marker locations exceed the configured "
                "limit");
    } else {
      EXPECT_EQ(truth->protection.permission_ranges.size(), static_cast<std::size_t>(c.pairs));
    }
  }
}

TEST(DocumentProtection, GivenMainPartMarkersReplaceTheScan) {
  // The text is left unscanned, so its broken markup is never seen.
  auto package = package_of({entry("word/document.xml", document(para(end("9"))))});
  const std::vector<PermissionMarkerEvent> markers{
      {"permStart", {{"id", std::string(kW), "5"}, {"edGrp", std::nullopt, "editors"}}, "body.block[4]"},
      {"permEnd", {{"id", std::string(kW), "5"}}, "body.block[6]"},
  };
  auto truth = read_document_protection_state(*package, markers);
  ASSERT_TRUE(truth) << truth.error().message();
  ASSERT_EQ(truth->protection.permission_ranges.size(), 1u);
  EXPECT_EQ(truth->protection.permission_ranges[0].editor_group, "editors");
  EXPECT_EQ(truth->protection.permission_ranges[0].start_location, "body.block[4]");
  EXPECT_EQ(truth->protection.permission_ranges[0].end_location, "body.block[6]");

  auto empty = read_document_protection_state(*package, std::span<const PermissionMarkerEvent>{});
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->protection.permission_ranges.empty());
}

TEST(DocumentProtection, AHeldBodyIndexDecidesWhetherTheMainPartIsScanned) {
  // The markers stand outside the body, in no indexed block.
  const std::string text = "<w:document xmlns:w=\"" + std::string(kW) + "\">" + start("1") + end("1") +
                           "<w:body><w:p/></w:body></w:document>";
  auto package = package_of({entry("word/document.xml", text)});
  EXPECT_EQ(read_ok(*package).protection.permission_ranges.size(), 1u);
  ASSERT_TRUE(package_body_index(*package));
  EXPECT_TRUE(read_ok(*package).protection.permission_ranges.empty());

  // Without an index, a main part that never names a marker is left alone,
  // even when it would not stream.
  auto unmarked = package_of({entry("word/document.xml", "<w:document><w:body><w:p>")});
  EXPECT_TRUE(read_ok(*unmarked).protection.permission_ranges.empty());

  // A marker inside an indexed block is found.
  auto indexed = package_of({entry("word/document.xml", document(para(start("1") + end("1"))))});
  ASSERT_TRUE(package_body_index(*indexed));
  EXPECT_EQ(read_ok(*indexed).protection.permission_ranges.size(), 1u);
}

TEST(DocumentProtection, ListsSignatureParts) {
  struct Case {
    std::string_view name;
    bool selected;
  };
  std::vector<opc::PackagePartEntry> parts{entry("word/document.xml", document(para()))};
  const std::initializer_list<Case> cases{
      {"_xmlsignatures/sig1.xml", true},
      {"_xmlsignatures/", true},
      {"package/services/digital-signature/xml-signature/a.psdsxs", true},
      {"_XMLSignatures/sig1.xml", false},
      {"word/_xmlsignatures/sig1.xml", false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    parts.push_back(entry(std::string(c.name), "<x/>"));
    if (c.selected) expected.emplace_back(c.name);
  }
  EXPECT_EQ(collect_signature_part_names(parts), expected);

  auto package = package_of(std::move(parts));
  const ProtectionTruth truth = read_ok(*package);
  EXPECT_EQ(truth.signature_part_names, expected);
  EXPECT_TRUE(truth.protection.signature_parts_present);
  EXPECT_EQ(truth.protection.signature_state, "signature-present-unmodified");
}

TEST(PermissionScan, ReportsThePartAndTheTokenizerMessage) {
  auto scanned = scan_part_permission_markers("<w:p>", "word/header3.xml", "word/document.xml");
  ASSERT_FALSE(scanned);
  EXPECT_EQ(scanned.error().part_name, "word/header3.xml");
  EXPECT_FALSE(scanned.error().message.empty());

  auto header =
      scan_part_permission_markers(story("hdr", para() + para(start("1"))), "word/header3.xml", "word/document.xml");
  ASSERT_TRUE(header);
  ASSERT_EQ(header->size(), 1u);
  EXPECT_EQ((*header)[0].location, "word/header3.xml.block[1]");
}

}  // namespace
}  // namespace penlark::ooxml
