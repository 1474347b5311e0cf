#include "penlark-ooxml/report/support_report.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-testing/zip_fixture.hpp"
#include "platform/json/json.hpp"

namespace penlark::ooxml {
namespace {

using fixtures::Part;

std::unique_ptr<DocxPackage> open_parts(std::vector<Part> parts) {
  std::vector<opc::PackagePartEntry> entries;
  for (Part& part : parts)
    entries.push_back({std::move(part.name), std::vector<std::uint8_t>(part.bytes.begin(), part.bytes.end())});
  auto package = open_package_from_parts(std::move(entries));
  if (!package) ADD_FAILURE() << package.error().message_text();
  return package ? std::move(*package) : nullptr;
}

// The minimal package with `content_types` in place of its content types
// and `extra` parts.
std::unique_ptr<DocxPackage> package_with(std::string content_types, std::vector<Part> extra = {},
                                          std::string content_types_name = "[Content_Types].xml") {
  std::vector<Part> parts = fixtures::minimal_docx_parts();
  parts[0].name = std::move(content_types_name);
  parts[0].bytes = std::move(content_types);
  for (Part& part : extra) parts.push_back(std::move(part));
  return open_parts(std::move(parts));
}

std::string types(std::string_view entries) {
  return "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" + std::string(entries) +
         "</Types>";
}

const PackageInventoryPart* find_part(const PackageInventoryReport& report, std::string_view name) {
  for (const auto& part : report.parts)
    if (part.name == name) return &part;
  return nullptr;
}

TEST(SupportReport, DeclaredContentTypes) {
  struct Case {
    std::string_view label;
    std::string content_types;
    std::string part;
    std::optional<std::string> expected;
  };
  const std::string doc_main = "application/main";
  for (const Case& c : std::vector<Case>{
           {"override wins over default", types(R"(<Default Extension="xml" ContentType="d"/>)"
                                                R"(<Override PartName="/word/document.xml" ContentType="o1"/>)"
                                                R"(<Override PartName="/word/document.xml" ContentType="o2"/>)"),
            "word/document.xml", "o2"},
           {"slashes and backslash in an override", types(R"(<Override PartName="//word\document.xml" ContentType="o"/>)"),
            "word/document.xml", "o"},
           {"default in capitals", types(R"(<Default Extension="XML" ContentType="d"/>)"), "word/document.xml", "d"},
           {"default keeping its dot", types(R"(<Default Extension=".xml" ContentType="d"/>)"), "word/document.xml",
            std::nullopt},
           {"dot only in a folder", types(R"(<Default Extension="d/data" ContentType="folder"/>)"), "custom.d/data",
            "folder"},
           {"no dot at all", types(R"(<Default Extension="" ContentType="empty"/>)"), "customdata", std::nullopt},
           {"element without its type", types(R"(<Override PartName="/word/document.xml"/>)"), "word/document.xml",
            std::nullopt},
           {"any namespace and depth", R"(<x:Types xmlns:x="urn:other"><x:g><x:Default Extension="xml" ContentType="deep"/></x:g></x:Types>)",
            "word/document.xml", "deep"},
       }) {
    SCOPED_TRACE(c.label);
    auto package = package_with(c.content_types, {{"custom.d/data", "x"}, {"customdata", "y"}});
    ASSERT_TRUE(package);
    const PackageInventoryReport report = build_package_support_report(*package);
    const PackageInventoryPart* part = find_part(report, c.part);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->content_type, c.expected);
  }
}

TEST(SupportReport, ContentTypesPartFoundWithoutCase) {
  auto package = package_with(types(R"(<Default Extension="xml" ContentType="upper"/>)"), {}, "[CONTENT_TYPES].xml");
  ASSERT_TRUE(package);
  const PackageInventoryReport report = build_package_support_report(*package);
  const PackageInventoryPart* part = find_part(report, "word/document.xml");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->content_type, "upper");
}

TEST(SupportReport, BrokenContentTypesDeclareNothing) {
  for (const std::string& broken : {types("<Default Extension=\"xml\" ContentType=\"d\"/>").substr(0, 40),
                                    "<!DOCTYPE Types>" + types(R"(<Default Extension="xml" ContentType="d"/>)")}) {
    std::vector<Part> parts = fixtures::minimal_docx_parts();
    parts[0].bytes = broken;
    std::vector<opc::PackagePartEntry> entries;
    for (Part& part : parts)
      entries.push_back({part.name, std::vector<std::uint8_t>(part.bytes.begin(), part.bytes.end())});
    // Built from parts the opener would refuse, so the report's own reading
    // is what is tested.
    auto inventory = opc::inventory_package_parts(entries);
    ASSERT_TRUE(inventory);
    const DocxPackage raw(std::move(*inventory), {}, std::move(entries));
    const DocxPackage* package = &raw;
    const PackageInventoryReport report = build_package_support_report(*package);
    for (const auto& part : report.parts) EXPECT_FALSE(part.content_type) << part.name;
  }
}

TEST(SupportReport, MissingRequiredPartsAndCounts) {
  std::vector<Part> parts = fixtures::minimal_docx_parts();
  parts.erase(parts.begin() + 1);  // no _rels/.rels
  parts.push_back({"word/vbaProject.bin", "\x01\x02"});
  auto package = open_parts(std::move(parts));
  ASSERT_TRUE(package);
  const PackageInventoryReport report = build_package_support_report(*package);
  EXPECT_EQ(report.report_version, "penlark-d0-report-v1");
  EXPECT_EQ(report.missing_required_parts, std::vector<std::string>{"_rels/.rels"});
  const PackageInventoryPart* missing = find_part(report, "_rels/.rels");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->source, "required-but-missing");
  EXPECT_EQ(missing->support_state, "missing-required");
  EXPECT_EQ(report.part_count, report.parts.size());
  EXPECT_EQ(report.part_count, 4u);
  EXPECT_EQ(find_part(report, "word/vbaProject.bin")->support_state, "detected-warning");
  EXPECT_EQ(report.support_state_counts.missing_required, 1u);
  EXPECT_EQ(report.support_state_counts.detected_warning, 1u);
  // Macros are a detected feature.
  EXPECT_THAT(report.detected_features,
              testing::Contains(testing::Field(&model::DocumentSupportMarker::kind, "macros")));
  // Diagnostics come out ordered by kind, location and detail.
  EXPECT_TRUE(std::is_sorted(report.package_diagnostics.begin(), report.package_diagnostics.end(),
                             [](const auto& a, const auto& b) {
                               return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
                             }));
}

TEST(SupportReport, ThreeForms) {
  auto package = package_with(types(R"(<Default Extension="xml" ContentType="application/xml"/>)"),
                              {{"word/_rels/document.xml.rels",
                                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId9\" Type=\"t\" Target=\"http://example.invalid/\" "
                                "TargetMode=\"External\"/></Relationships>"}});
  ASSERT_TRUE(package);
  const PackageInventoryReport report = build_package_support_report(*package);
  EXPECT_EQ(report.relationship_count, 2u);

  const std::string pretty = render_support_report_json(report);
  EXPECT_THAT(pretty, testing::StartsWith("{\n  \"report_version\": \"penlark-d0-report-v1\",\n  \"stage_id\": \"D0\","));
  EXPECT_NE(pretty.back(), '\n');
  EXPECT_NE(pretty.find("\"content_type\": null"), std::string::npos);  // "_rels/.rels" has no declared type

  const platform::json::Value value = support_report_to_json(report);
  ASSERT_TRUE(value.if_object());
  EXPECT_EQ(value.if_object()->members().front().key, "detected_features");
  auto reparsed = platform::json::parse(pretty);
  ASSERT_TRUE(reparsed);
  EXPECT_EQ(*reparsed, value);

  const std::string text = render_support_report_text(report);
  EXPECT_THAT(text, testing::StartsWith("Penlark D0 Support Report\nStage: D0 \u2014 DOCX Truthful Package Inventory"));
  EXPECT_THAT(text, testing::HasSubstr("\nMissing Required Parts\n- none\n"));
  EXPECT_THAT(text, testing::HasSubstr("\nXML Scan Issues\n- none\n"));
  EXPECT_THAT(text, testing::HasSubstr(
                        "- supported | present | word/document.xml | content-type=application/xml | uncompressed="));
  EXPECT_THAT(text, testing::HasSubstr("- word/_rels/document.xml.rels#rId9 | external | http://example.invalid/ | external\n"));
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
}  // namespace penlark::ooxml
