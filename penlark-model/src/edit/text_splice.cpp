// Character-index splicing, case changes, caret tests and layout
// invalidation keys of a paragraph text edit.

#include "penlark-model/edit/text_splice.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <utility>

#include "platform/text/case_mapping.hpp"

namespace penlark::model {
namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Byte offset of character `char_index`, or the text's end when it has fewer
// characters. Characters start at every byte that does not continue one.
std::size_t byte_offset_of_char(std::string_view text, std::uint64_t char_index) {
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_continuation(text[i])) continue;
    if (seen == char_index) return i;
    ++seen;
  }
  return text.size();
}

struct ByteRange {
  std::size_t begin, end;
};

ByteRange byte_range_of_chars(std::string_view text, std::uint64_t char_start, std::uint64_t char_count) {
  const std::size_t begin = byte_offset_of_char(text, char_start);
  const std::size_t end = begin + byte_offset_of_char(text.substr(begin), char_count);
  return {begin, end};
}

std::string splice(std::string_view text, ByteRange range, std::string_view piece) {
  std::string out;
  out.reserve(text.size() + piece.size());
  out.append(text.substr(0, range.begin));
  out.append(piece);
  out.append(text.substr(range.end));
  return out;
}

// Code units of the character led by `lead`: four-byte sequences are the
// ones above U+FFFF.
std::uint32_t utf16_units_of_lead(char lead) {
  if (is_continuation(lead)) return 0;
  return static_cast<unsigned char>(lead) >= 0xF0 ? 2 : 1;
}

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) { return a > UINT32_MAX - b ? UINT32_MAX : a + b; }

std::uint32_t utf16_length(std::string_view text) {
  std::uint32_t length = 0;
  for (const char c : text) length = saturating_add(length, utf16_units_of_lead(c));
  return length;
}

}  // namespace

std::string insert_text_at_char_index(std::string_view text, std::uint64_t char_index, std::string_view inserted) {
  const std::size_t at = byte_offset_of_char(text, char_index);
  return splice(text, {at, at}, inserted);
}

std::string replace_char_range(std::string_view text, std::uint64_t char_start, std::uint64_t char_count,
                               std::string_view replacement) {
  return splice(text, byte_range_of_chars(text, char_start, char_count), replacement);
}

CaseChange change_case_of_char_range(std::string_view text, std::uint64_t char_start, std::uint64_t char_count,
                                     std::string_view mode) {
  const ByteRange range = byte_range_of_chars(text, char_start, char_count);
  std::string replaced(text.substr(range.begin, range.end - range.begin));
  std::string converted;
  if (mode == "uppercase") {
    converted = platform::text::to_upper_full(replaced);
  } else if (mode == "lowercase") {
    converted = platform::text::to_lower_full(replaced);
  } else {
    converted = replaced;
  }
  return {splice(text, range, converted), std::move(replaced)};
}

bool is_utf16_offset_on_char_boundary(std::string_view text, std::uint32_t utf16_offset) {
  if (utf16_offset == 0) return true;
  std::uint64_t units = 0;
  for (const char c : text) {
    units += utf16_units_of_lead(c);
    if (units == utf16_offset) return true;
    if (units > utf16_offset) return false;
  }
  return false;
}

std::optional<DocumentRunDirectFormat> run_direct_format_at_utf16_offset(const DocumentParagraph& paragraph,
                                                                         std::uint32_t utf16_offset) {
  const std::uint32_t paragraph_end = utf16_length(paragraph.text);
  std::uint32_t run_end = 0;
  for (const DocumentRun& run : paragraph.runs) {
    run_end = saturating_add(run_end, utf16_length(run.text));
    if (utf16_offset < run_end || (utf16_offset == run_end && run_end == paragraph_end)) return run.direct_format;
  }
  return std::nullopt;
}

std::vector<std::string> layout_invalidation_keys(std::span<const DocumentSection> sections,
                                                  std::uint64_t block_index,
                                                  std::optional<std::uint64_t> second_block_index) {
  const std::string block = fmt::format("body.block[{}]", block_index);
  std::vector<std::string> keys;
  keys.reserve(second_block_index ? 5 : 4);
  keys.push_back(fmt::format("dirty-run:{}.run[0]", block));
  keys.push_back(fmt::format("dirty-paragraph:{}", block));
  if (second_block_index) keys.push_back(fmt::format("dirty-paragraph:body.block[{}]", *second_block_index));
  keys.push_back(fmt::format("dirty-page-fragment:downstream-from-{}", block));

  const DocumentSection* covering = nullptr;
  for (const DocumentSection& section : sections) {
    if (section.block_range_start <= block_index && block_index <= section.block_range_end) {
      covering = &section;
      break;
    }
  }
  keys.push_back(covering ? fmt::format("downstream-pagination-frontier:section[{}]", covering->section_index)
                          : std::string("downstream-pagination-frontier:document"));
  return keys;
}

BodyTextMutationSnapshot build_single_run_text_mutation_snapshot(BodyTextOperation operation,
                                                                 BodyTextMutationOutcome outcome) {
  return build_d7_body_text_mutation_snapshot("body-paragraph-single-run-text-only", std::move(operation),
                                              std::move(outcome));
}

}  // namespace penlark::model
