#pragma once
// Read-only commands that report on one DOCX file.
//
// model-docx <path-to-docx> [--format json|text] [--compact-json]
//   The canonical document model as readable JSON, as compact JSON streamed
//   to the output (with --format json only), or as the readable text report
//   (the default). Exit 0 with the report and a line feed on the output; 1
//   when the package cannot be read or modelled (one line on the error
//   writer); 2 when the arguments are wrong (the parser's line, "model-docx
//   requires a DOCX path" and the usage text; --compact-json without
//   --format json writes only its own line).

// style-docx <path-to-docx> [--format json|text]
//   The D2 style and font snapshot (styles, runs, fonts found on this host
//   and their native metrics) as the text report (the default) or as pretty
//   JSON. Exit 0 with the report and a line feed; 1 when the package cannot
//   be read or a part cannot be decoded or parsed; 2 on wrong arguments
//   ("style-docx requires a DOCX path" and the usage text).

#include <cstdint>

#include "penlark-cli/core/arguments.hpp"
#include "penlark-cli/core/writer.hpp"

namespace penlark::cli {

std::int32_t run_model_docx_command(RemainingArguments arguments, CliWriter& output, CliWriter& error);
std::int32_t run_style_snapshot_command(RemainingArguments arguments, CliWriter& output, CliWriter& error);

}  // namespace penlark::cli
