// Writers and parsers of the structured support-marker details.

#include "penlark-model/records/marker_details.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <utility>

#include "platform/text/ascii.hpp"
#include "records/unsigned_decimal.hpp"

namespace penlark::model {
namespace {

// The two halves of `detail` after `prefix`, split at the first `separator`.
struct Halves {
  std::string_view before, after;
};

std::optional<Halves> split_after_prefix(std::string_view detail, std::string_view prefix,
                                         std::string_view separator) {
  if (!detail.starts_with(prefix)) return std::nullopt;
  const std::string_view rest = detail.substr(prefix.size());
  const std::size_t at = rest.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  return Halves{rest.substr(0, at), rest.substr(at + separator.size())};
}

// Hexadecimal with an optional leading "+", within 32 bits.
std::optional<std::uint32_t> parse_hex32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  return platform::text::parse_unsigned_hex(text);
}

bool is_scalar_value(std::uint32_t code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

void append_item(std::string& out, std::string_view key, const std::optional<std::string>& value) {
  if (!value) return;
  out += ';';
  out += key;
  out += '=';
  out += escape_marker_detail_value(*value);
}

}  // namespace

std::string format_fld_char_detail(std::string_view type) { return fmt::format("fldCharType={}", type); }

std::string format_field_instruction_detail(std::string_view element, std::string_view instruction) {
  return fmt::format("element={};text={}", element, instruction);
}

std::string format_symbol_glyph_detail(char32_t code_point, std::string_view raw) {
  return fmt::format("unicode={:04X};raw={}", static_cast<std::uint32_t>(code_point), raw);
}

std::string format_checkbox_detail(bool checked, std::string_view ff_data) {
  return fmt::format("checked={};ff_data={}", checked ? "true" : "false", ff_data);
}

std::string format_dropdown_detail(std::string_view selected, std::string_view ff_data) {
  return fmt::format("selected_len={};selected={};ff_data={}", selected.size(), selected, ff_data);
}

std::string format_hyperlink_wrapper_detail(const HyperlinkWrapperDetail& detail) {
  std::string out = fmt::format("wrapper={}", detail.wrapper);
  append_item(out, "r:id", detail.r_id);
  append_item(out, "anchor", detail.anchor);
  append_item(out, "history", detail.history);
  append_item(out, "tooltip", detail.tooltip);
  return out;
}

std::string format_smart_tag_wrapper_detail(std::uint64_t wrapper, const std::optional<std::string>& uri,
                                            const std::optional<std::string>& element) {
  std::string out = fmt::format("wrapper={}", wrapper);
  append_item(out, "uri", uri);
  append_item(out, "element", element);
  return out;
}

std::string escape_marker_detail_value(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (c == ';' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::vector<std::string> split_escaped_marker_detail(std::string_view detail) {
  std::vector<std::string> segments;
  std::string current;
  // Bytes are enough: an escaped lead byte is copied, and the continuation
  // bytes after it are copied as ordinary bytes.
  for (std::size_t i = 0; i < detail.size(); ++i) {
    const char c = detail[i];
    if (c == ';') {
      segments.push_back(std::move(current));
      current.clear();
    } else if (c == '\\') {
      if (++i < detail.size()) current += detail[i];
    } else {
      current += c;
    }
  }
  segments.push_back(std::move(current));
  return segments;
}

std::optional<std::string> find_fld_char_type_in_detail(std::string_view detail) {
  constexpr std::string_view kKey = "fldCharType=";
  std::size_t start = 0;
  while (start <= detail.size()) {
    std::size_t end = detail.find(';', start);
    if (end == std::string_view::npos) end = detail.size();
    const std::string_view piece = detail.substr(start, end - start);
    // The first piece that starts with the key decides, even with no value.
    if (piece.size() > 11 && piece.starts_with(kKey)) {
      const std::string_view type = piece.substr(kKey.size());
      if (type.empty() || type == "unknown") return std::nullopt;
      return std::string(type);
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<FieldInstructionDetail> parse_element_marker_detail(std::string_view detail) {
  const auto halves = split_after_prefix(detail, "element=", ";text=");
  if (!halves || halves->before.empty()) return std::nullopt;
  return FieldInstructionDetail{std::string(halves->before), std::string(halves->after)};
}

std::optional<SymbolGlyphDetail> parse_symbol_glyph_detail(std::string_view detail) {
  const auto halves = split_after_prefix(detail, "unicode=", ";raw=");
  if (!halves) return std::nullopt;
  const auto code = parse_hex32(halves->before);
  if (!code || !is_scalar_value(*code)) return std::nullopt;
  return SymbolGlyphDetail{static_cast<char32_t>(*code), std::string(halves->after)};
}

std::optional<CheckboxDetail> parse_checkbox_marker_detail(std::string_view detail) {
  const auto halves = split_after_prefix(detail, "checked=", ";ff_data=");
  if (!halves) return std::nullopt;
  return CheckboxDetail{halves->before == "true", std::string(halves->after)};
}

std::optional<DropdownDetail> parse_dropdown_marker_detail(std::string_view detail) {
  constexpr std::string_view kData = ";ff_data=";
  const auto halves = split_after_prefix(detail, "selected_len=", ";selected=");
  if (!halves) return std::nullopt;
  const auto length = detail::parse_unsigned_decimal(halves->before);
  if (!length) return std::nullopt;
  // The selection is taken by length, so it may itself hold ";ff_data=".
  const std::string_view rest = halves->after;
  if (rest.size() < *length || detail::is_utf8_continuation_at(rest, *length)) return std::nullopt;
  const auto cut = static_cast<std::size_t>(*length);
  const std::string_view after = rest.substr(cut);
  if (!after.starts_with(kData)) return std::nullopt;
  return DropdownDetail{std::string(rest.substr(0, cut)), std::string(after.substr(kData.size()))};
}

std::optional<HyperlinkWrapperDetail> parse_hyperlink_marker_detail(std::string_view detail) {
  HyperlinkWrapperDetail out;
  bool has_wrapper = false;
  for (std::string& segment : split_escaped_marker_detail(detail)) {
    const std::size_t eq = segment.find('=');
    if (eq == std::string::npos) continue;
    const std::string_view key = std::string_view(segment).substr(0, eq);
    std::string value = segment.substr(eq + 1);
    if (key == "wrapper") {
      const auto wrapper = detail::parse_unsigned_decimal(value);
      if (!wrapper) return std::nullopt;
      out.wrapper = *wrapper;
      has_wrapper = true;
    } else if (key == "r:id") {
      out.r_id = std::move(value);
    } else if (key == "anchor") {
      out.anchor = std::move(value);
    } else if (key == "history") {
      out.history = std::move(value);
    } else if (key == "tooltip") {
      out.tooltip = std::move(value);
    }
  }
  if (!has_wrapper) return std::nullopt;
  return out;
}

}  // namespace penlark::model
