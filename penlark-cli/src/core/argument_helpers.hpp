#pragma once
// Value checkers for a few option values of the editing and find-and-replace
// commands, and one lenient decoding hook of the session protocol records.
// Each either answers yes or no, or writes one fixed line to the error writer
// and answers none; callers turn that into their own failure. All texts are
// UTF-8: callers refuse other values before asking.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-cli/core/writer.hpp"
#include "platform/json/json.hpp"
#include "platform/json/decode.hpp"

namespace penlark::cli {

// The offset when present; otherwise writes "missing required --offset
// <char-offset> for this mutation" and answers none.
std::optional<std::uint64_t> require_char_offset(std::optional<std::uint64_t> offset, CliWriter& error);

// The UTF-8 text of a named special character ("nbsp", "euro", "em-dash",
// ...); names match exactly and case-sensitively.
std::optional<std::string> named_special_character(std::string_view name);

// `alignment:twips[:leader]` entries separated by commas (empty entries
// skipped); the empty text and "none" are valid. Nothing is trimmed.
bool is_valid_tab_stop_spec(std::string_view value);

// 1 to 40 ASCII bytes: a letter or "_" first, then letters, digits or "_".
bool is_word_compatible_bookmark_name(std::string_view value);

// Two or three comma-separated column widths of 720 to 12240 twips, in the
// given order; otherwise writes the first fault's line and answers none.
std::optional<std::vector<std::uint32_t>> parse_section_column_widths(std::string_view value, CliWriter& error);

// A bounded relative file path (after trimming white space): 1 to 240
// bytes, no scheme, drive letter, absolute start, fragment start, NUL or
// line break, and no empty, "." or ".." segment.
bool is_safe_relative_file_target(std::string_view value);

// "true" or "false" after trimming white space; none for anything else.
std::optional<bool> parse_true_false(std::string_view value);

// An optional text member read from any JSON value: a string gives its text,
// every other value (null, number, boolean, array, object) none. Only text
// that is not one JSON value is an error.
std::optional<std::string> deserialize_optional_string_from_any(const platform::json::Value& member);
platform::json::Decoded<std::optional<std::string>> deserialize_optional_string_from_any(std::string_view member_json);

}  // namespace penlark::cli
