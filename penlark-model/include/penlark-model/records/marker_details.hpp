#pragma once
// The structured details of run-level support markers: field characters,
// field instructions, mapped symbols, check-box and drop-down form-field
// state, hyperlink and smart-tag wrappers. The readers write them; the
// writeback, layout, executor and counters read them back. Writers never
// fail; parsers answer "absent" for any malformed detail, and the caller then
// treats the marker as carrying no structured state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::model {

// "field-instruction-run-modeled": element=<element>;text=<instruction>
struct FieldInstructionDetail {
  std::string element;  // never empty once parsed
  std::string text;

  bool operator==(const FieldInstructionDetail&) const = default;
};

// "sym-glyph-mapped": unicode=<hex>;raw=<markup>
struct SymbolGlyphDetail {
  char32_t code_point = 0;  // a Unicode scalar value
  std::string raw;

  bool operator==(const SymbolGlyphDetail&) const = default;
};

// "field-checkbox-state-modeled": checked=<true|false>;ff_data=<markup>
struct CheckboxDetail {
  bool checked = false;
  std::string ff_data;

  bool operator==(const CheckboxDetail&) const = default;
};

// "field-dropdown-state-modeled": selected_len=<n>;selected=<text>;ff_data=<markup>
struct DropdownDetail {
  std::string selected;
  std::string ff_data;

  bool operator==(const DropdownDetail&) const = default;
};

// "hyperlink-run-member": wrapper=<n> then ;r:id= ;anchor= ;history= ;tooltip=
// for the values present, escaped.
struct HyperlinkWrapperDetail {
  std::optional<std::string> r_id;
  std::optional<std::string> anchor;
  std::optional<std::string> history;
  std::optional<std::string> tooltip;
  // 0-based ordinal of the hyperlink among its paragraph's hyperlinks.
  std::uint64_t wrapper = 0;

  bool operator==(const HyperlinkWrapperDetail&) const = default;
};

// fldCharType=<type>; the reader writes "unknown" when the attribute is absent.
std::string format_fld_char_detail(std::string_view type);
std::string format_field_instruction_detail(std::string_view element, std::string_view instruction);
// The code in upper-case hexadecimal, at least four digits.
std::string format_symbol_glyph_detail(char32_t code_point, std::string_view raw);
std::string format_checkbox_detail(bool checked, std::string_view ff_data);
// Prefixes the selection with its UTF-8 byte length, so it may hold any text.
std::string format_dropdown_detail(std::string_view selected, std::string_view ff_data);
std::string format_hyperlink_wrapper_detail(const HyperlinkWrapperDetail& detail);
// wrapper=<n> then ;uri= ;element= for the values present, escaped.
std::string format_smart_tag_wrapper_detail(std::uint64_t wrapper, const std::optional<std::string>& uri,
                                            const std::optional<std::string>& element);

// Puts a "\" before every ";" and "\" of the value.
std::string escape_marker_detail_value(std::string_view value);
// Splits on unescaped ";" and drops the escapes; always at least one segment.
std::vector<std::string> split_escaped_marker_detail(std::string_view detail);

// The type of the first "fldCharType=" item; none when it is empty or
// "unknown", or when there is no such item.
std::optional<std::string> find_fld_char_type_in_detail(std::string_view detail);
std::optional<FieldInstructionDetail> parse_element_marker_detail(std::string_view detail);
std::optional<SymbolGlyphDetail> parse_symbol_glyph_detail(std::string_view detail);
std::optional<CheckboxDetail> parse_checkbox_marker_detail(std::string_view detail);
std::optional<DropdownDetail> parse_dropdown_marker_detail(std::string_view detail);
// Needs a valid "wrapper" item; a later item with the same key wins.
std::optional<HyperlinkWrapperDetail> parse_hyperlink_marker_detail(std::string_view detail);

}  // namespace penlark::model
