// Required part texts of an opened package, mapped to model errors.

#include "package/package_part_text.hpp"

#include <string>

namespace penlark::ooxml {

std::expected<std::string_view, DocumentModelError> require_package_part_text(const DocxPackage& package,
                                                                            std::string_view part_name) {
  auto text = read_package_part_text(package, part_name);
  if (!text) {
    if (part_name == "word/document.xml") return std::unexpected(DocumentModelError::missing_main_document());
    return std::unexpected(DocumentModelError::part_unparsable(std::string(part_name), "part is missing from package"));
  }
  if (!*text) return std::unexpected(DocumentModelError::part_not_utf8(std::string(part_name), std::move(text->error())));
  return **text;
}

}  // namespace penlark::ooxml
