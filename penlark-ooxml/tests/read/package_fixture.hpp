#pragma once
// Whole packages for the model reader tests: a main document built from a
// body text, the main part's relationships and any further parts, opened
// from the part list, and the model built from it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "penlark-testing/zip_fixture.hpp"

namespace penlark::ooxml::package_fixture {

inline constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kNamespaces =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")"
    R"( xmlns:w14="http://schemas.microsoft.com/office/word/2010/wordml")"
    R"( xmlns:w15="http://schemas.microsoft.com/office/word/2012/wordml")";
inline constexpr std::string_view kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// <w:{root}> with the usual namespaces around `content`.
inline std::string part_xml(std::string_view root, std::string_view content) {
  return "<w:" + std::string(root) + std::string(kNamespaces) + ">" + std::string(content) + "</w:" +
         std::string(root) + ">";
}

inline std::string paragraph(std::string_view text) { return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>"; }

struct Relationship {
  std::string id;
  std::string type;  // the last segment of an officeDocument relationship type
  std::string target;
};

class PackageBuilder {
 public:
  explicit PackageBuilder(std::string body) : body_(std::move(body)) {}

  PackageBuilder& relationship(std::string id, std::string type, std::string target) {
    relationships_.push_back({std::move(id), std::move(type), std::move(target)});
    return *this;
  }
  PackageBuilder& part(std::string name, std::string text) {
    parts_.push_back({std::move(name), std::move(text)});
    return *this;
  }

  std::unique_ptr<DocxPackage> open() const {
    std::vector<opc::PackagePartEntry> entries;
    const auto add = [&](std::string name, std::string_view text) {
      entries.push_back({std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()),
                         opc::PartCompression::Deflate});
    };
    for (const penlark::fixtures::Part& part : penlark::fixtures::minimal_docx_parts())
      if (part.name != "word/document.xml") add(part.name, part.bytes);
    add("word/document.xml", part_xml("document", "<w:body>" + body_ + "</w:body>"));
    if (!relationships_.empty()) {
      std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
      for (const Relationship& r : relationships_) {
        rels += "<Relationship Id=\"" + r.id + "\" Type=\"" + std::string(kRelationshipTypes) + r.type +
                "\" Target=\"" + r.target + "\"/>";
      }
      add("word/_rels/document.xml.rels", rels + "</Relationships>");
    }
    for (const auto& [name, text] : parts_) add(name, text);
    auto package = open_package_from_parts(std::move(entries));
    EXPECT_TRUE(package) << (package ? "" : package.error().message_text());
    return package ? std::move(*package) : nullptr;
  }

  // The model of the package, or an empty one after a failed expectation.
  model::CanonicalDocument build() const {
    auto package = open();
    if (!package) return {};
    auto document = read_canonical_document_default(*package);
    EXPECT_TRUE(document) << (document ? "" : document.error().message());
    return document ? std::move(*document) : model::CanonicalDocument{};
  }

  // The error message of a build that must fail.
  std::string failure() const {
    auto package = open();
    if (!package) return "package did not open";
    auto document = read_canonical_document_default(*package);
    EXPECT_FALSE(document);
    return document ? std::string() : document.error().message();
  }

 private:
  std::string body_;
  std::vector<Relationship> relationships_;
  std::vector<std::pair<std::string, std::string>> parts_;
};

// The text of every paragraph of `blocks`, cells included, in document order.
inline std::vector<std::string> paragraph_texts(const std::vector<model::DocumentBlock>& blocks) {
  std::vector<std::string> texts;
  std::vector<const model::DocumentBlock*> pending;
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) pending.push_back(&*it);
  while (!pending.empty()) {
    const model::DocumentBlock* block = pending.back();
    pending.pop_back();
    if (const auto* paragraph = std::get_if<model::DocumentParagraph>(block)) {
      texts.push_back(paragraph->text);
    } else if (const auto* table = std::get_if<model::DocumentTable>(block)) {
      std::vector<const model::DocumentBlock*> inner;
      for (const auto& row : table->rows)
        for (const auto& cell : row.cells)
          for (const auto& b : cell.blocks) inner.push_back(&b);
      for (auto it = inner.rbegin(); it != inner.rend(); ++it) pending.push_back(*it);
    }
  }
  return texts;
}

inline bool has_marker_kind(const std::vector<model::DocumentSupportMarker>& markers, std::string_view kind) {
  for (const auto& marker : markers)
    if (marker.kind == kind) return true;
  return false;
}

}  // namespace penlark::ooxml::package_fixture
