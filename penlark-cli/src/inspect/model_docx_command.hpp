#pragma once
// The model-docx handler with its model source passed in, so that the whole
// command can run over a model built elsewhere, and its output step alone.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>

#include "core/argument_readers.hpp"
#include "penlark-cli/core/arguments.hpp"
#include "penlark-cli/core/writer.hpp"
#include "penlark-model/records/canonical_document.hpp"
#include "penlark-ooxml/package/docx_package.hpp"

namespace penlark::cli {

// The model of an opened package, or the display text of why it has none.
using PackageModelBuilder =
    std::function<std::expected<model::CanonicalDocument, std::string>(const ooxml::DocxPackage&)>;

std::int32_t run_model_docx_with_builder(RemainingArguments arguments, CliWriter& output, CliWriter& error,
                                         const PackageModelBuilder& build_model);

// Renders `document` in the chosen form onto `output`; returns the exit code.
std::int32_t write_model_docx_report(const model::CanonicalDocument& document, ReportFormat format, bool compact,
                                     CliWriter& output, CliWriter& error);

}  // namespace penlark::cli
