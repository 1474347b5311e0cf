#pragma once
// Report writers of the document model commands.

#include "penlark-cli/core/writer.hpp"
#include "penlark-model/records/canonical_document.hpp"

namespace penlark::cli {

// Streams `document` into `out` as compact JSON: the members and order of the
// readable form, without whitespace, never built whole in memory. Stops at
// the first failed write and returns its text.
WriteResult write_canonical_model_compact_json(const model::CanonicalDocument& document, CliWriter& out);

}  // namespace penlark::cli
