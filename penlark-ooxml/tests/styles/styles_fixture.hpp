#pragma once
// Package part lists, main document relationships and parsed trees for the
// style reader tests.

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "opc/package_error.hpp"
#include "opc/relationships.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml::styles_fixture {

inline constexpr std::string_view kWordNs =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
inline constexpr std::string_view kDrawingNs = R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")";

inline std::vector<opc::PackagePartEntry> parts(std::initializer_list<std::pair<std::string_view, std::string_view>> list) {
  std::vector<opc::PackagePartEntry> out;
  for (const auto& [name, text] : list) {
    out.push_back({std::string(name), std::vector<std::uint8_t>(text.begin(), text.end())});
  }
  return out;
}

// A relationship of the main document to a part that is present.
inline opc::PackageRelationship document_relationship(std::string type, std::string target) {
  opc::PackageRelationship relationship;
  relationship.relationship_part_name = "word/_rels/document.xml.rels";
  relationship.owner_part_name = "word/document.xml";
  relationship.relationship_id = "rId1";
  relationship.relationship_type = std::move(type);
  relationship.target = target;
  relationship.resolved_target = std::move(target);
  relationship.target_status = opc::RelationshipTargetStatus::InternalPresent;
  return relationship;
}

// A styles part body wrapped in <w:styles> with the w namespace.
inline std::string styles_xml(std::string_view body) {
  return "<w:styles" + std::string(kWordNs) + ">" + std::string(body) + "</w:styles>";
}

// A tree points into its text, so every parsed text is kept for the life of
// the test program.
inline platform::xml::XmlDocument parse(std::string xml) {
  static std::deque<std::string> texts;
  const std::string& text = texts.emplace_back(std::move(xml));
  auto doc = platform::xml::parse_xml_tree(text);
  if (!doc) {
    ADD_FAILURE() << doc.error().describe();
    return std::move(*platform::xml::parse_xml_tree("<empty/>"));
  }
  return std::move(*doc);
}

}  // namespace penlark::ooxml::styles_fixture
