#pragma once
// Style and numbering definitions of the canonical document model, as read
// from the styles and numbering parts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "penlark-model/records/shared.hpp"
#include "penlark-model/records/text.hpp"

namespace penlark::model {

// The paragraph indents and spacing a style sets. Kept in memory only: no JSON
// form writes it.
struct DocumentStyleParagraphFormat {
  std::optional<std::int32_t> left_indent_twips;
  std::optional<std::int32_t> right_indent_twips;
  std::optional<std::int32_t> first_line_indent_twips;
  std::optional<std::int32_t> space_before_twips;
  std::optional<std::int32_t> space_after_twips;

  bool operator==(const DocumentStyleParagraphFormat&) const = default;
};

// One style of the styles part.
struct DocumentStyleDefinition {
  std::string style_id;
  std::string style_type;
  std::optional<std::string> name;
  std::optional<std::string> based_on;
  std::optional<std::string> linked;
  bool is_default = false;
  std::optional<std::string> next;
  std::optional<StyleParagraphDirectionality> style_paragraph_directionality;
  std::optional<DocumentNumberingRef> style_numbering_ref;
  std::optional<std::string> aliases;
  bool custom_style = false;
  // Not written in any JSON form.
  std::optional<DocumentRunDirectFormat> style_run_format;
  // Not written in any JSON form.
  std::optional<DocumentStyleParagraphFormat> style_paragraph_format;

  bool operator==(const DocumentStyleDefinition&) const = default;
};

// One level of a numbering definition.
struct NumberingLevelDefinition {
  std::uint32_t ilvl = 0;
  std::optional<std::uint32_t> start;
  std::optional<std::string> num_format;
  std::optional<std::string> level_text;
  std::optional<std::int32_t> indent_twips;
  std::optional<std::int32_t> hanging_twips;

  bool operator==(const NumberingLevelDefinition&) const = default;
};

// One numbering instance with the abstract definition it uses and its levels.
struct NumberingDefinition {
  std::uint32_t num_id = 0;
  std::uint32_t abstract_num_id = 0;
  std::vector<NumberingLevelDefinition> levels;

  bool operator==(const NumberingDefinition&) const = default;
};

}  // namespace penlark::model
