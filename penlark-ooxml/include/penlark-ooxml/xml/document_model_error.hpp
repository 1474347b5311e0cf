#pragma once
// The error that stops a canonical model build: a part that cannot be
// decoded, a part that cannot be read as expected, or a missing main
// document part.

#include <cstdint>
#include <string>
#include <utility>

namespace penlark::ooxml {

enum class DocumentModelErrorKind : std::uint8_t { PartNotUtf8, PartUnparsable, MissingMainDocument };

struct DocumentModelError {
  DocumentModelErrorKind kind = DocumentModelErrorKind::PartUnparsable;
  std::string part_name;
  std::string detail;

  static DocumentModelError part_not_utf8(std::string part, std::string message) {
    return {DocumentModelErrorKind::PartNotUtf8, std::move(part), std::move(message)};
  }
  static DocumentModelError part_unparsable(std::string part, std::string message) {
    return {DocumentModelErrorKind::PartUnparsable, std::move(part), std::move(message)};
  }
  static DocumentModelError missing_main_document() { return {DocumentModelErrorKind::MissingMainDocument, {}, {}}; }

  std::string message() const {
    switch (kind) {
      case DocumentModelErrorKind::PartNotUtf8:
        return "unable to decode OOXML part " + part_name + " as UTF-8 while building D1 model: " + detail;
      case DocumentModelErrorKind::PartUnparsable:
        return "unable to parse OOXML part " + part_name + " while building D1 model: " + detail;
      case DocumentModelErrorKind::MissingMainDocument:
        break;
    }
    return "missing word/document.xml while building D1 model";
  }

  bool operator==(const DocumentModelError&) const = default;
};

}  // namespace penlark::ooxml
