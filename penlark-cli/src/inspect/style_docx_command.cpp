// The style-docx command: the D2 style and font snapshot of one DOCX file as
// its text report or its pretty JSON.

#include <fmt/format.h>

#include <utility>

#include "core/argument_readers.hpp"
#include "core/package_input.hpp"
#include "core/usage.hpp"
#include "inspect/inspection_commands.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-style/lib/style_snapshot.hpp"

namespace penlark::cli {
namespace {

constexpr std::size_t kJsonBufferBytes = 1 << 16;

}  // namespace

std::int32_t run_style_snapshot_command(RemainingArguments arguments, CliWriter& output, CliWriter& error) {
  std::optional<InputPathAndFormat> parsed = parse_input_path_and_format_args(arguments.take_all(), error);
  if (!parsed) {
    write_error_line(error, "style-docx requires a DOCX path");
    write_cli_usage_text(error);
    return kExitUsage;
  }
  auto package = open_docx_package_file_copy(parsed->input_path);
  if (!package) {
    write_error_line(error, fmt::format("unable to analyze DOCX package: {}", package.error().message_text()));
    return kExitFailure;
  }
  auto snapshot = ooxml::style_snapshot_of_package(**package);
  if (!snapshot) {
    write_error_line(error, fmt::format("unable to build D2 style snapshot: {}", snapshot.error().message()));
    return kExitFailure;
  }
  package->reset();  // the snapshot holds all it needs
  if (parsed->format == ReportFormat::Json) {
    // Streamed: the JSON of a long document is larger than the snapshot.
    BufferedCliWriter buffered(output, kJsonBufferBytes);
    style::write_style_snapshot_json(*snapshot, [&](std::string_view piece) { (void)buffered.write(piece); });
    (void)buffered.write("\n");
    (void)buffered.flush();
  } else {
    std::string rendered = style::render_style_snapshot_text(*snapshot);
    rendered.push_back('\n');
    (void)output.write(rendered);
  }
  return kExitSuccess;
}

}  // namespace penlark::cli
