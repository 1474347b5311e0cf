#pragma once
// The usage text of the command library: one fixed synopsis of every command
// with its arguments, options and accepted values, written to the error
// writer after any malformed invocation.

#include <cstddef>
#include <span>
#include <string_view>

#include "penlark-cli/core/writer.hpp"

namespace penlark::cli {

inline constexpr std::size_t kCliUsageLineCount = 115;

// The lines of the usage text, each without its final line feed.
std::span<const std::string_view> cli_usage_lines();

// Writes the usage text, one write per line each ending in a line feed. A
// failed write is dropped and the next line is still written.
void write_cli_usage_text(CliWriter& writer);

}  // namespace penlark::cli
