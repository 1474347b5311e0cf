// Element and attribute readers shared by every document reader. All lookups
// are linear scans over one element's children or attributes, in document
// order, stopping at the first match; nothing here allocates except the
// lower-cased copies that the on/off test and the theme lookup need.

#include "penlark-ooxml/xml/xml_readers.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <tuple>

#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using platform::text::is_unicode_white_space;

// Length of the UTF-8 sequence a lead byte starts; 0 for a continuation or
// invalid byte.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 0;
}

// Decodes the scalar of `length` bytes at `pos`; only called on bounds that
// were checked.
char32_t decode_at(std::string_view text, std::size_t pos, std::size_t length) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i])); };
  switch (length) {
    case 1:
      return b(0);
    case 2:
      return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
      return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
      return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

enum class IntFault { Empty, InvalidDigit, Overflow };

// Plain decimal: an optional sign ("-" only when `allow_minus`), one or more
// ASCII digits, nothing else; checked digit by digit, so the first fault in
// reading order decides the reason.
template <class T>
std::expected<T, IntFault> parse_plain_integer(std::string_view text, bool allow_minus) {
  if (text.empty()) return std::unexpected(IntFault::Empty);
  bool negative = false;
  std::size_t pos = 0;
  if (text[0] == '+' || (allow_minus && text[0] == '-')) {
    negative = text[0] == '-';
    pos = 1;
    if (text.size() == 1) return std::unexpected(IntFault::InvalidDigit);
  }
  T value = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::unexpected(IntFault::InvalidDigit);
    const T digit = static_cast<T>(c - '0');
    if (negative) {
      if (value < (std::numeric_limits<T>::min() + digit) / 10) return std::unexpected(IntFault::Overflow);
      value = static_cast<T>(value * 10 - digit);
    } else {
      if (value > (std::numeric_limits<T>::max() - digit) / 10) return std::unexpected(IntFault::Overflow);
      value = static_cast<T>(value * 10 + digit);
    }
  }
  return value;
}

std::string_view int_fault_reason(IntFault fault) {
  switch (fault) {
    case IntFault::Empty:
      return "cannot parse integer from empty string";
    case IntFault::InvalidDigit:
      return "invalid digit found in string";
    case IntFault::Overflow:
      break;
  }
  return "number too large to fit in target type";
}

std::optional<std::uint32_t> read_u32_value(std::string_view text) {
  if (auto plain = parse_plain_integer<std::uint32_t>(text, false)) return *plain;
  const auto twips = parse_universal_measure_twips(text);
  if (!twips || *twips < 0 || *twips > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*twips);
}

}  // namespace

std::string_view trim_unicode_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(text[begin]));
    if (length == 0 || begin + length > text.size()) break;
    if (!is_unicode_white_space(decode_at(text, begin, length))) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the lead byte of the last scalar.
    std::size_t lead = end - 1;
    while (lead > begin && end - lead < 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    const std::size_t length = sequence_length(static_cast<unsigned char>(text[lead]));
    if (length == 0 || lead + length != end) break;
    if (!is_unicode_white_space(decode_at(text, lead, length))) break;
    end = lead;
  }
  return text.substr(begin, end - begin);
}

NodeId find_child_element_by_local_name(const XmlDocument& doc, NodeId node, std::string_view name) {
  for (NodeId child = doc.first_child(node); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (doc.is_element(child) && doc.local_name(child) == name) return child;
  }
  return platform::xml::kNoNode;
}

std::vector<NodeId> element_children(const XmlDocument& doc, NodeId node) {
  std::vector<NodeId> out;
  for (NodeId child = doc.first_child(node); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (doc.is_element(child)) out.push_back(child);
  }
  return out;
}

std::optional<std::string_view> get_attr_by_local_name(const XmlDocument& doc, NodeId node, std::string_view name) {
  if (!doc.is_element(node)) return std::nullopt;
  for (const auto attribute : doc.attributes(node)) {
    if (attribute.local == name) return attribute.value;
  }
  return std::nullopt;
}

std::optional<bool> parse_ooxml_bool(std::string_view text) {
  if (text == "1" || text == "true" || text == "True" || text == "on" || text == "ON") return true;
  if (text == "0" || text == "false" || text == "False" || text == "off" || text == "OFF") return false;
  return std::nullopt;
}

bool is_on_off_element_enabled(const XmlDocument& doc, NodeId node) {
  if (!doc.is_element(node)) return true;
  const auto value = get_attr_by_local_name(doc, node, "val");
  if (!value) return true;
  const std::string lowered = platform::text::ascii_lowercase(trim_unicode_white_space(*value));
  return !(lowered == "false" || lowered == "off" || lowered == "0");
}

std::optional<std::string_view> child_val(const XmlDocument& doc, NodeId parent, std::string_view child_name) {
  const NodeId child = find_child_element_by_local_name(doc, parent, child_name);
  if (child == platform::xml::kNoNode) return std::nullopt;
  return get_attr_by_local_name(doc, child, "val");
}

bool is_on_unless_exactly_off(const XmlDocument& doc, NodeId element) {
  const auto value = get_attr_by_local_name(doc, element, "val");
  return !value || !(*value == "0" || *value == "off" || *value == "false");
}

std::optional<std::int32_t> parse_attr_i32(const XmlDocument& doc, NodeId node, std::string_view name) {
  const auto value = get_attr_by_local_name(doc, node, name);
  if (!value) return std::nullopt;
  if (auto plain = parse_plain_integer<std::int32_t>(*value, true)) return *plain;
  const auto twips = parse_universal_measure_twips(*value);
  if (!twips || *twips < std::numeric_limits<std::int32_t>::min() || *twips > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*twips);
}

std::optional<std::uint32_t> parse_attr_u32(const XmlDocument& doc, NodeId node, std::string_view name) {
  const auto value = get_attr_by_local_name(doc, node, name);
  if (!value) return std::nullopt;
  return read_u32_value(*value);
}

std::optional<std::int64_t> parse_attr_i64(const XmlDocument& doc, NodeId node, std::string_view name) {
  const auto value = get_attr_by_local_name(doc, node, name);
  if (!value) return std::nullopt;
  auto plain = parse_plain_integer<std::int64_t>(*value, true);
  if (!plain) return std::nullopt;
  return *plain;
}

std::optional<std::uint32_t> parse_plain_u32_text(std::string_view text) {
  auto plain = parse_plain_integer<std::uint32_t>(text, false);
  if (!plain) return std::nullopt;
  return *plain;
}

std::optional<std::uint32_t> parse_wml_attr_u32(const XmlDocument& doc, NodeId node, std::string_view name) {
  if (!doc.is_element(node)) return std::nullopt;
  for (const std::string_view ns : {kWordprocessingMainNamespace, kWordprocessingStrictNamespace}) {
    for (const auto attribute : doc.attributes(node)) {
      if (attribute.local == name && attribute.namespace_uri == ns) return read_u32_value(attribute.value);
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> get_inline_style_property(std::string_view style, std::string_view property) {
  std::size_t start = 0;
  char quote = 0;
  bool escaped = false;
  for (std::size_t i = 0; i <= style.size(); ++i) {
    const bool at_end = i == style.size();
    if (!at_end) {
      const char c = style[i];
      if (quote != 0) {
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == quote) {
          quote = 0;
        }
        continue;
      }
      if (c == '"' || c == '\'') {
        quote = c;
        continue;
      }
      if (c != ';') continue;
    }
    const std::string_view declaration = style.substr(start, i - start);
    start = i + 1;
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    if (trim_unicode_white_space(declaration.substr(0, colon)) == property)
      return trim_unicode_white_space(declaration.substr(colon + 1));
  }
  return std::nullopt;
}

std::optional<std::string> resolve_theme_color_rgb(const ThemeColorMap& map, std::string_view name) {
  if (const auto found = map.find(name); found != map.end()) return found->second;
  const std::string_view trimmed = trim_unicode_white_space(name);
  if (trimmed.empty()) return std::nullopt;
  if (const auto found = map.find(platform::text::ascii_lowercase(trimmed)); found != map.end()) return found->second;
  return std::nullopt;
}

std::expected<std::optional<model::DocumentNumberingRef>, std::string> read_paragraph_numbering_ref(
    const XmlDocument& doc, NodeId num_pr) {
  const NodeId num_id = find_child_element_by_local_name(doc, num_pr, "numId");
  if (num_id == platform::xml::kNoNode) return std::nullopt;
  const auto num_id_value = get_attr_by_local_name(doc, num_id, "val");
  if (!num_id_value) return std::nullopt;
  const auto num = parse_plain_integer<std::uint32_t>(*num_id_value, false);
  if (!num) {
    return std::unexpected("paragraph numbering reference has non-numeric numId value: " +
                           std::string(int_fault_reason(num.error())));
  }
  std::uint32_t level = 0;
  const NodeId ilvl = find_child_element_by_local_name(doc, num_pr, "ilvl");
  if (const auto ilvl_value = get_attr_by_local_name(doc, ilvl, "val")) {
    const auto parsed = parse_plain_integer<std::uint32_t>(*ilvl_value, false);
    if (!parsed) {
      return std::unexpected("paragraph numbering reference has non-numeric ilvl value: " +
                             std::string(int_fault_reason(parsed.error())));
    }
    level = *parsed;
  }
  return model::DocumentNumberingRef{*num, level};
}

std::optional<std::string> list_unmodeled_child_names(const XmlDocument& doc, NodeId element,
                                                      std::span<const std::string_view> excluded) {
  std::optional<std::string> names;
  for (NodeId child = doc.first_child(element); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    const std::string_view name = doc.local_name(child);
    if (std::find(excluded.begin(), excluded.end(), name) != excluded.end()) continue;
    if (names) {
      names->append(", ");
    } else {
      names.emplace();
    }
    names->append(name);
  }
  return names;
}

std::optional<std::string> list_unmodeled_child_names(const XmlDocument& doc, NodeId element,
                                                      std::initializer_list<std::string_view> excluded) {
  return list_unmodeled_child_names(doc, element, std::span<const std::string_view>(excluded.begin(), excluded.size()));
}

void sort_support_markers(std::vector<model::DocumentSupportMarker>& markers) {
  std::stable_sort(markers.begin(), markers.end(), [](const auto& a, const auto& b) {
    return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
  });
}

}  // namespace penlark::ooxml
