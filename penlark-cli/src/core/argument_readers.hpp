#pragma once
// The argument readers every command handler shares. One reads the common
// command line of one input path and an optional output format; the others
// take the next argument as the value of an option the handler has just
// recognised and check it against one grammar.
//
// Every reader stops at its first fault: it writes exactly one line naming
// the fault to the error writer (the path reader writes none when the path
// is simply missing) and returns none; the handler then reports its usage
// and returns 2. A reader that takes a value removes it from the sequence
// whether or not it accepts it. Readers never write to the output writer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-cli/core/arguments.hpp"
#include "penlark-cli/core/writer.hpp"

namespace penlark::cli {

// The output format of a report.
enum class ReportFormat : std::uint8_t { Text, Json };

struct InputPathAndFormat {
  std::string input_path;  // as given; need not be UTF-8
  ReportFormat format = ReportFormat::Text;

  bool operator==(const InputPathAndFormat&) const = default;
};

// `<path> [--format json|text]` in any order; a later --format overrides an
// earlier one. Arguments that are not UTF-8, shorter than two bytes or not
// starting with "--" are positional; the first is the path. Messages:
// "missing value for --format", "output format must be valid UTF-8",
// "unsupported output format: {value}", "unsupported option: {argument}",
// "unexpected extra positional argument"; none when the path is missing.
std::optional<InputPathAndFormat> parse_input_path_and_format_args(RemainingArguments& arguments, CliWriter& error);
std::optional<InputPathAndFormat> parse_input_path_and_format_args(std::vector<std::string> arguments,
                                                                   CliWriter& error);

// A decimal unsigned 64-bit value with at most one leading "+". Messages:
// "missing value for {option}", "{option} must be valid UTF-8",
// "{option} must be a valid {noun}".
std::optional<std::uint64_t> take_cli_u64_value(RemainingArguments& arguments, CliWriter& error,
                                                std::string_view option, std::string_view noun);

// A decimal unsigned 32-bit value with at most one leading "+"; the third
// message is "{option} must be a valid integer".
std::optional<std::uint32_t> take_cli_u32_value(RemainingArguments& arguments, CliWriter& error,
                                                std::string_view option);

// A decimal signed 32-bit value with at most one leading sign; the third
// message is "{option} must be a valid integer".
std::optional<std::int32_t> take_cli_i32_integer_value(RemainingArguments& arguments, CliWriter& error,
                                                       std::string_view option);

// A font family name: trimmed of Unicode white space, then 1 to 128 bytes
// without control characters; the trimmed copy is returned.
std::optional<std::string> take_cli_font_family_value(RemainingArguments& arguments, CliWriter& error,
                                                      std::string_view option);

// A page margin in twips, 0 to 31680, read as `take_cli_u32_value` reads.
std::optional<std::uint32_t> take_cli_page_margin_twips_value(RemainingArguments& arguments, CliWriter& error,
                                                              std::string_view option);

// The text of a header, footer or similar option: CR LF pairs become line
// feeds, then 1 to 240 characters on 1 to 3 non-empty lines, no control
// characters but tab and line feed.
std::optional<std::string> parse_next_cli_option_value(RemainingArguments& arguments, CliWriter& error,
                                                       std::string_view option);

// `text` with each CR LF pair (left to right, without overlap) replaced by
// one line feed; a lone carriage return stays.
std::string normalize_crlf_to_lf(std::string_view text);

}  // namespace penlark::cli
