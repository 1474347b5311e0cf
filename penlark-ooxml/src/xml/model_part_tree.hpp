#pragma once
// A package part read as an XML tree for the model build: its bytes are
// decoded as UTF-8, then parsed; either failure stops the build and names
// the part.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "penlark-ooxml/xml/document_model_error.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml::detail {

inline std::expected<XmlDocument, DocumentModelError> parse_model_part_tree(std::span<const std::uint8_t> bytes,
                                                                            std::string_view part_name) {
  const auto text = platform::text::validate_utf8(bytes);
  if (!text) return std::unexpected(DocumentModelError::part_not_utf8(std::string(part_name), text.error().describe()));
  auto tree = platform::xml::parse_xml_tree(*text);
  if (!tree) return std::unexpected(DocumentModelError::part_unparsable(std::string(part_name), tree.error().describe()));
  return std::move(*tree);
}

}  // namespace penlark::ooxml::detail
