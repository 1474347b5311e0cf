// Option value checkers shared by the editing commands.

#include "core/argument_helpers.hpp"

#include <fmt/format.h>

#include <array>
#include <limits>
#include <utility>

#include "core/cli_text.hpp"

namespace penlark::cli {
namespace {

struct NamedCharacter {
  std::string_view name;
  std::string_view text;
};

constexpr auto kNamedCharacters = std::to_array<NamedCharacter>({
    {"nbsp", "\u00A0"},
    {"nonbreaking-space", "\u00A0"},
    {"euro", "\u20AC"},
    {"emoji", "\U0001F642"},
    {"emoji-smile", "\U0001F642"},
    {"degree", "\u00B0"},
    {"bullet", "\u2022"},
    {"section", "\u00A7"},
    {"em-dash", "\u2014"},
    {"en-dash", "\u2013"},
    {"ellipsis", "\u2026"},
    {"nbhyphen", "\u2011"},
    {"nonbreaking-hyphen", "\u2011"},
    {"non-breaking-hyphen", "\u2011"},
    {"copyright", "\u00A9"},
    {"trademark", "\u2122"},
    {"registered", "\u00AE"},
    {"soft-hyphen", "\u00AD"},
    {"optional-hyphen", "\u00AD"},
});

constexpr std::array<std::string_view, 5> kTabAlignments{"left", "right", "center", "decimal", "bar"};
constexpr std::array<std::string_view, 6> kTabLeaders{"dot", "none", "heavy", "hyphen", "middleDot", "underscore"};

template <std::size_t N>
bool one_of(std::string_view word, const std::array<std::string_view, N>& words) {
  for (std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

// Calls `visit` with each piece of `text` between occurrences of any byte of
// `separators`; stops early when `visit` answers false.
template <class Visit>
bool for_each_piece(std::string_view text, std::string_view separators, Visit visit) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find_first_of(separators, start);
    const std::string_view piece = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!visit(piece)) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::uint64_t> require_char_offset(std::optional<std::uint64_t> offset, CliWriter& error) {
  if (!offset) write_error_line(error, "missing required --offset <char-offset> for this mutation");
  return offset;
}

std::optional<std::string> named_special_character(std::string_view name) {
  for (const NamedCharacter& entry : kNamedCharacters) {
    if (entry.name == name) return std::string(entry.text);
  }
  return std::nullopt;
}

bool is_valid_tab_stop_spec(std::string_view value) {
  if (value.empty() || value == "none") return true;
  return for_each_piece(value, ",", [](std::string_view entry) {
    if (entry.empty()) return true;
    std::array<std::string_view, 3> fields;
    std::size_t count = 0;
    const bool fits = for_each_piece(entry, ":", [&](std::string_view field) {
      if (count == fields.size()) return false;
      fields[count++] = field;
      return true;
    });
    if (!fits || count < 2) return false;
    if (!one_of(fields[0], kTabAlignments)) return false;
    auto position = text::parse_unsigned_decimal(fields[1], std::numeric_limits<std::uint32_t>::max());
    if (!position || *position > 12240) return false;
    return count == 2 || one_of(fields[2], kTabLeaders);
  });
}

bool is_word_compatible_bookmark_name(std::string_view value) {
  if (value.empty() || value.size() > 40) return false;
  if (!is_ascii_letter(value.front()) && value.front() != '_') return false;
  for (char c : value) {
    if (!is_ascii_letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

std::optional<std::vector<std::uint32_t>> parse_section_column_widths(std::string_view value, CliWriter& error) {
  std::vector<std::uint32_t> widths;
  const bool numbers = for_each_piece(value, ",", [&](std::string_view piece) {
    auto width = text::parse_unsigned_decimal(piece, std::numeric_limits<std::uint32_t>::max());
    if (!width) return false;
    // Only 2 or 3 widths are ever accepted; more are counted, not kept.
    if (widths.size() < 4) widths.push_back(static_cast<std::uint32_t>(*width));
    return true;
  });
  if (!numbers) {
    write_error_line(error, "--set-section-column-widths-twips expects comma-separated integer twips");
    return std::nullopt;
  }
  if (widths.size() != 2 && widths.size() != 3) {
    write_error_line(error, "--set-section-column-widths-twips supports only 2 or 3 widths");
    return std::nullopt;
  }
  for (std::uint32_t width : widths) {
    if (width < 720 || width > 12240) {
      write_error_line(error,
                 fmt::format("--set-section-column-widths-twips supports only bounded 720..12240 twips widths; got {}",
                             width));
      return std::nullopt;
    }
  }
  return widths;
}

bool is_safe_relative_file_target(std::string_view value) {
  const std::string_view target = text::trim_white_space(value);
  if (target.empty() || target.size() > 240) return false;
  const char first = target.front();
  if (first == '#' || first == '/' || first == '\\') return false;
  if (target.find("://") != std::string_view::npos) return false;
  if (target.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) return false;
  if (target.size() >= 2 && is_ascii_letter(target[0]) && target[1] == ':') return false;
  return for_each_piece(target, "/\\",
                        [](std::string_view segment) { return !segment.empty() && segment != "." && segment != ".."; });
}

std::optional<bool> parse_true_false(std::string_view value) {
  const std::string_view word = text::trim_white_space(value);
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

std::optional<std::string> deserialize_optional_string_from_any(const platform::json::Value& member) {
  if (const std::string* text = member.if_string()) return *text;
  return std::nullopt;
}

platform::json::Decoded<std::optional<std::string>> deserialize_optional_string_from_any(std::string_view member_json) {
  auto value = platform::json::parse(member_json);
  if (!value) return std::unexpected(platform::json::DecodeError(value.error()));
  return deserialize_optional_string_from_any(*value);
}

}  // namespace penlark::cli
