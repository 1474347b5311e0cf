#pragma once
// Packages built in memory for the analysis tests: parts from texts, the
// inventory and relationships read from them as an opener would, and small
// builders for the XML of the usual parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-ooxml/analysis/analysis.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml::fixture {

inline constexpr std::string_view kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
inline constexpr std::string_view kMainContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr std::string_view kStylesContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml";

struct Relationship {
  std::string id;
  std::string type;  // appended to the officeDocument relationship namespace unless it holds "://"
  std::string target;
  bool external = false;
};

inline std::string relationships_xml(std::initializer_list<Relationship> relationships) {
  std::string out = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const Relationship& r : relationships) {
    std::string type = r.type.find("://") == std::string::npos ? std::string(kRelationshipTypes) + r.type : r.type;
    out += "<Relationship Id=\"" + r.id + "\" Type=\"" + type + "\" Target=\"" + r.target + "\"" +
           (r.external ? " TargetMode=\"External\"" : "") + "/>";
  }
  return out + "</Relationships>";
}

// Content types with an Override for each (part name, content type).
inline std::string content_types_xml(std::initializer_list<std::pair<std::string_view, std::string_view>> overrides) {
  std::string out =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" "
      "ContentType=\"application/xml\"/>";
  for (const auto& [name, type] : overrides)
    out += "<Override PartName=\"" + std::string(name) + "\" ContentType=\"" + std::string(type) + "\"/>";
  return out + "</Types>";
}

// A WordprocessingML part: `root` in the main namespace (prefix w, with r
// bound to the relationships namespace) around `inner`.
inline std::string word_xml(std::string_view root, std::string_view inner) {
  return "<w:" + std::string(root) + " xmlns:w=\"" + std::string(kWordNamespace) +
         "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" + std::string(inner) +
         "</w:" + std::string(root) + ">";
}
inline std::string document_xml(std::string_view body) {
  return word_xml("document", "<w:body>" + std::string(body) + "</w:body>");
}

using PartTexts = std::vector<std::pair<std::string, std::string>>;

// The parts of a package without findings: content types with the main
// document and styles overrides, both relationships parts, document and
// styles.
inline PartTexts clean_parts(std::string_view body = "<w:p/>") {
  return {
      {"[Content_Types].xml",
       content_types_xml({{"/word/document.xml", kMainContentType}, {"/word/styles.xml", kStylesContentType}})},
      {"_rels/.rels", relationships_xml({{"rId1", "officeDocument", "word/document.xml"}})},
      {"word/_rels/document.xml.rels", relationships_xml({{"rId1", "styles", "styles.xml"}})},
      {"word/document.xml", document_xml(body)},
      {"word/styles.xml", word_xml("styles", "")},
  };
}

// Replaces or adds a part.
inline void set_part(PartTexts& parts, std::string name, std::string text) {
  for (auto& [existing, bytes] : parts)
    if (existing == name) {
      bytes = std::move(text);
      return;
    }
  parts.emplace_back(std::move(name), std::move(text));
}
inline void remove_part(PartTexts& parts, std::string_view name) {
  std::erase_if(parts, [&](const auto& part) { return part.first == name; });
}

struct TestPackage {
  std::vector<opc::PackagePartEntry> parts;
  std::vector<opc::PartInventoryEntry> inventory;
  std::vector<opc::PackageRelationship> relationships;
};

inline TestPackage make_package(PartTexts texts) {
  std::ranges::sort(texts);
  TestPackage package;
  for (auto& [name, text] : texts) {
    auto bytes = platform::text::as_bytes(text);
    package.parts.push_back({name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
  }
  auto inventory = opc::inventory_package_parts(package.parts);
  EXPECT_TRUE(inventory);
  if (inventory) package.inventory = std::move(*inventory);
  for (const opc::PackagePartEntry& part : package.parts) {
    auto owner = opc::derive_source_part_of_rels_part(part.name);
    if (!owner) continue;
    auto parsed = opc::parse_relationships_part(part.name, *owner, part.bytes, package.inventory, package.relationships);
    EXPECT_TRUE(parsed) << part.name;
  }
  return package;
}

inline PackageAnalysisOutcome analyse(const TestPackage& package, std::optional<SourceFacts> main_facts = std::nullopt,
                                      const PartSourceFactsMap* cache = nullptr) {
  return analyse_package({.inventory = package.inventory,
                          .relationships = package.relationships,
                          .parts = package.parts,
                          .main_document_part_name = "word/document.xml",
                          .main_document_facts = std::move(main_facts),
                          .cached_part_facts = cache});
}

// "code | part | message" per diagnostic.
inline std::vector<std::string> diagnostics(const PackageAnalysis& analysis) {
  std::vector<std::string> out;
  for (const SourceFinding& f : analysis.package_diagnostics) out.push_back(f.code + " | " + f.part + " | " + f.message);
  return out;
}
inline std::vector<std::string> diagnostics_of(PartTexts texts) {
  return diagnostics(analyse(make_package(std::move(texts))).analysis);
}

// "kind | part | detail" per feature.
inline std::vector<std::string> features(const PackageAnalysis& analysis) {
  std::vector<std::string> out;
  for (const DetectedFeature& f : analysis.detected_features)
    out.push_back(std::string(to_string(f.kind)) + " | " + f.part + " | " + f.detail);
  return out;
}

}  // namespace penlark::ooxml::fixture
