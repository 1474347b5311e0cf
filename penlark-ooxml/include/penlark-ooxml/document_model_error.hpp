#pragma once
// The error that stops a canonical model build: a part that cannot be
// decoded, a part that cannot be read as expected, or a missing main
// document part.

#include <cstdint>
#include <string>
#include <utility>

namespace penlark::ooxml {

enum class DocumentModelErrorKind : std::uint8_t { Decode, Parse, MissingDocumentXml };

struct DocumentModelError {
  DocumentModelErrorKind kind = DocumentModelErrorKind::Parse;
  std::string part_name;
  std::string detail;

  static DocumentModelError decode(std::string part, std::string message) {
    return {DocumentModelErrorKind::Decode, std::move(part), std::move(message)};
  }
  static DocumentModelError parse(std::string part, std::string message) {
    return {DocumentModelErrorKind::Parse, std::move(part), std::move(message)};
  }
  static DocumentModelError missing_document_xml() { return {DocumentModelErrorKind::MissingDocumentXml, {}, {}}; }

  std::string message() const {
    switch (kind) {
      case DocumentModelErrorKind::Decode:
        return "unable to decode OOXML part " + part_name + " as UTF-8 while building D1 model: " + detail;
      case DocumentModelErrorKind::Parse:
        return "unable to parse OOXML part " + part_name + " while building D1 model: " + detail;
      case DocumentModelErrorKind::MissingDocumentXml:
        break;
    }
    return "missing word/document.xml while building D1 model";
  }

  bool operator==(const DocumentModelError&) const = default;
};

}  // namespace penlark::ooxml
