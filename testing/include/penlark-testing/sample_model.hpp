#pragma once
// A rich canonical document built in code for tests: every record type at
// least once, every block variant in the body and inside table cells, tables
// nested three deep, every enumerator, and the records whose fields are all
// set next to ones with nothing set. Texts hold the characters that JSON must
// escape (quote, backslash, tab, line feed, U+001F) and non-ASCII letters;
// integers reach their type's limits.

#include <cstdint>
#include <string>

#include "penlark-model/records/canonical_document.hpp"

namespace penlark::model::sample {

DocumentSupportMarker marker(std::string kind, std::string location, std::string detail = {});

// A paragraph with one plain run and nothing else set.
DocumentParagraph plain_paragraph(std::uint64_t block_index, std::string text);

CanonicalDocument make_sample_document();

}  // namespace penlark::model::sample
