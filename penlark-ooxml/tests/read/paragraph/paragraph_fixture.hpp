#pragma once
// Small parsed fixtures for the paragraph and run reader tests: a body
// fragment wrapped with the WordprocessingML namespace, the n-th element of
// a local name, and marker kinds and details gathered for compact checks.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "read/paragraph/paragraph_reader.hpp"
#include "platform/xml/tree.hpp"
#include "styles/styles_fixture.hpp"

namespace penlark::ooxml::paragraph_fixture {

inline constexpr std::string_view kWordNs =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
inline constexpr std::string_view kMarkupNs =
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape")"
    R"( xmlns:v="urn:schemas-microsoft-com:vml")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// `body` inside <w:body> with the namespaces above; the text stays alive for
// the whole test program.
inline platform::xml::XmlDocument parse_body(std::string_view body) {
  return styles_fixture::parse("<w:body" + std::string(kWordNs) + std::string(kMarkupNs) + ">" + std::string(body) +
                               "</w:body>");
}

// The element of that local name after `skip` others of it, in document
// order; kNoNode when there is none.
inline platform::xml::NodeId nth_element(const platform::xml::XmlDocument& doc, std::string_view local,
                                         std::size_t skip = 0) {
  for (platform::xml::NodeId node = 0; node < doc.node_count(); ++node) {
    if (!doc.is_element(node) || doc.local_name(node) != local) continue;
    if (skip == 0) return node;
    --skip;
  }
  return platform::xml::kNoNode;
}

inline std::vector<std::string> kinds(const std::vector<model::DocumentSupportMarker>& markers) {
  std::vector<std::string> out;
  for (const auto& marker : markers) out.push_back(marker.kind);
  return out;
}

inline std::vector<std::string> details(const std::vector<model::DocumentSupportMarker>& markers) {
  std::vector<std::string> out;
  for (const auto& marker : markers) out.push_back(marker.detail);
  return out;
}

// The detail of the only marker of that kind; fails the test otherwise.
inline std::string detail_of(const std::vector<model::DocumentSupportMarker>& markers, std::string_view kind) {
  const model::DocumentSupportMarker* found = nullptr;
  for (const auto& marker : markers) {
    if (marker.kind != kind) continue;
    if (found) ADD_FAILURE() << "more than one marker " << kind;
    found = &marker;
  }
  if (!found) {
    ADD_FAILURE() << "no marker " << kind;
    return {};
  }
  return found->detail;
}

inline constexpr std::string_view kLocation = "body.block[3]";

// Reads paragraphs with a build context of its own, kept for inspection.

struct ParagraphFixture {
  ModelBuildContext context;
  PartReadContext part;
  std::vector<opc::PackageRelationship> relationships;

  // Reads the first `w:p` of `body` (a body fragment, not only a paragraph).
  model::DocumentParagraph read_in(std::string_view body, bool story = false, std::string_view location = kLocation) {
    part.relationships = relationships;
    const auto doc = parse_body(body);
    return read_paragraph(part, doc, nth_element(doc, "p"), 3, std::string(location), story, context);
  }
  model::DocumentParagraph read(std::string_view paragraph_body, bool story = false) {
    return read_in("<w:p>" + std::string(paragraph_body) + "</w:p>", story);
  }
  model::DocumentParagraph read_properties(std::string_view p_pr_body, bool story = false) {
    return read("<w:pPr>" + std::string(p_pr_body) + "</w:pPr>", story);
  }
};

}  // namespace penlark::ooxml::paragraph_fixture
