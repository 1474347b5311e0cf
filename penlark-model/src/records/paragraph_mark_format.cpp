// Whether a paragraph mark carries formatting of its own.

#include "penlark-model/records/text.hpp"

namespace penlark::model {

bool is_default_paragraph_mark_format(const DocumentParagraphMarkFormat& format) {
  // Every member is optional, so the default value is exactly "nothing set".
  return format == DocumentParagraphMarkFormat{};
}

}  // namespace penlark::model
