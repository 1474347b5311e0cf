#pragma once
// Line-oriented text reports for people: the canonical document report (the
// summary counts, then every body block, section, header, footer, note,
// field, comment, tracked change, object, style, numbering instance and
// support marker, one line each) and the document statistics report with
// the statistics record's JSON form. Pure functions: they read the record and
// return new UTF-8 text. Counts are printed as stored, never recounted.
// Nested tables are walked from an explicit stack.

#include <cstddef>
#include <string>

#include "penlark-model/records/canonical_document.hpp"
#include "penlark-model/census/document_statistics.hpp"
#include "platform/json/json.hpp"

namespace penlark::model {

// The canonical document report; every line ends with a line feed.
std::string render_canonical_document_report(const CanonicalDocument& document);

// Appends the lines of `block`, and of everything inside it, to `out`,
// indented by two spaces per `depth`.
void render_report_block(std::string& out, const DocumentBlock& block, std::size_t depth);

// The statistics report; every line ends with a line feed.
std::string render_statistics_report(const DocumentStatisticsSnapshot& statistics);

// The statistics record as readable JSON (fields in record order, "claims"
// last), without a final line break.
std::string render_statistics_json(const DocumentStatisticsSnapshot& statistics);

// The "claims" object of the statistics JSON.
void write_statistics_claims_json(const StatisticsClaims& claims, platform::json::Writer& writer);

}  // namespace penlark::model
