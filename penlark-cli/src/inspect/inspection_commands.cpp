// The model-docx command: argument handling, package input, the model and
// its three output forms.

#include "inspect/inspection_commands.hpp"

#include <fmt/format.h>

#include <string_view>
#include <utility>
#include <vector>

#include "inspect/model_docx_command.hpp"
#include "inspect/model_reports.hpp"
#include "core/package_input.hpp"
#include "core/usage.hpp"
#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-model/forms/canonical_report.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/package/docx_package.hpp"

namespace penlark::cli {
namespace {

// The compact stream goes through a buffer of this size.
constexpr std::size_t kCompactBufferBytes = 8192;

// Drops every "--compact-json" (setting the flag) before the shared parser
// runs; "--format" keeps the argument after it, whatever that is, so that
// "--format --compact-json" is still a bad format.
std::vector<std::string> filter_compact_json(std::vector<std::string> arguments, bool& compact) {
  std::vector<std::string> kept;
  kept.reserve(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--compact-json") {
      compact = true;
      continue;
    }
    const bool format = arguments[i] == "--format";
    kept.push_back(std::move(arguments[i]));
    if (format && i + 1 < arguments.size()) kept.push_back(std::move(arguments[++i]));
  }
  return kept;
}

std::int32_t write_compact_model(const model::CanonicalDocument& document, CliWriter& output, CliWriter& error) {
  BufferedCliWriter buffered(output, kCompactBufferBytes);
  if (auto written = write_canonical_model_compact_json(document, buffered); !written) {
    write_error_line(error, fmt::format("unable to render compact JSON document model: {}", written.error()));
    return kExitFailure;
  }
  WriteResult finished = buffered.write("\n");
  if (finished) finished = buffered.flush();
  if (!finished) {
    write_error_line(error, fmt::format("unable to finish compact JSON document model: {}", finished.error()));
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

std::int32_t write_model_docx_report(const model::CanonicalDocument& document, ReportFormat format, bool compact,
                                     CliWriter& output, CliWriter& error) {
  if (format == ReportFormat::Json && compact) return write_compact_model(document, output, error);
  std::string rendered;
  if (format == ReportFormat::Text) {
    rendered = model::render_canonical_document_report(document);
  } else {
    auto json = model::write_readable_canonical_document(document);
    if (!json) {
      write_error_line(error, fmt::format("unable to render JSON document model: {}", json.error().message()));
      return kExitFailure;
    }
    rendered = std::move(*json);
  }
  rendered.push_back('\n');
  (void)output.write(rendered);
  return kExitSuccess;
}

std::int32_t run_model_docx_with_builder(RemainingArguments arguments, CliWriter& output, CliWriter& error,
                                         const PackageModelBuilder& build_model) {
  bool compact = false;
  std::vector<std::string> filtered = filter_compact_json(arguments.take_all(), compact);
  std::optional<InputPathAndFormat> parsed = parse_input_path_and_format_args(std::move(filtered), error);
  if (!parsed) {
    write_error_line(error, "model-docx requires a DOCX path");
    write_cli_usage_text(error);
    return kExitUsage;
  }
  if (compact && parsed->format == ReportFormat::Text) {
    write_error_line(error, "--compact-json requires --format json");
    return kExitUsage;
  }

  auto package = open_docx_package_file_copy(parsed->input_path);
  if (!package) {
    write_error_line(error, fmt::format("unable to analyze DOCX package: {}", package.error().message_text()));
    return kExitFailure;
  }
  auto document = build_model(**package);
  if (!document) {
    write_error_line(error, fmt::format("unable to build D1 document model: {}", document.error()));
    return kExitFailure;
  }
  return write_model_docx_report(*document, parsed->format, compact, output, error);
}

std::int32_t run_model_docx_command(RemainingArguments arguments, CliWriter& output, CliWriter& error) {
  return run_model_docx_with_builder(
      std::move(arguments), output, error,
      [](const ooxml::DocxPackage& package) -> std::expected<model::CanonicalDocument, std::string> {
        auto document = ooxml::clone_package_document_model(package);
        if (!document) return std::unexpected(document.error().message());
        return std::move(*document);
      });
}

}  // namespace penlark::cli
