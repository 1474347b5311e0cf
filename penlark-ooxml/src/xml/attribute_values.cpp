// Attribute value parsers: universal measures, on/off values, edge attributes
// and namespace-blind booleans. Nothing here allocates or reports.

#include "penlark-ooxml/xml/attribute_values.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "penlark-ooxml/xml/xml_readers.hpp"
#include "platform/text/ascii.hpp"
#include "xml/run_text_rules.hpp"

namespace penlark::ooxml {
namespace {

using platform::xml::NodeId;
using platform::xml::XmlDocument;

constexpr bool is_number_char(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// An optional sign, digits with at most one decimal point, at least one
// digit; the whole text must be used.
std::optional<double> parse_decimal(std::string_view text) {
  std::string_view body = text;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  bool digit_seen = false;
  int points = 0;
  for (char c : body) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      digit_seen = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit_seen || points > 1) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed);
  if (error != std::errc{} || end != body.data() + body.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

std::optional<std::string_view> main_namespace_attribute(const XmlDocument& document, NodeId element,
                                                         std::string_view name) {
  if (auto value = document.attribute(element, kWordprocessingMainNamespace, name)) return value;
  return document.attribute(element, kWordprocessingStrictNamespace, name);
}

std::optional<std::string_view> edge_attribute(const XmlDocument& document, NodeId element, std::string_view name) {
  if (auto value = main_namespace_attribute(document, element, name)) return value;
  return document.attribute(element, name);
}

bool is_exact_off(std::string_view value) { return value == "0" || value == "off" || value == "false"; }

}  // namespace

std::optional<std::int64_t> parse_universal_measure_twips(std::string_view text) {
  const std::string_view trimmed = trim_unicode_white_space(text);
  if (trimmed.empty()) return std::nullopt;
  std::size_t number_end = 0;
  while (number_end < trimmed.size() && is_number_char(trimmed[number_end])) ++number_end;
  if (number_end == trimmed.size()) return std::nullopt;
  const std::optional<double> number = parse_decimal(trimmed.substr(0, number_end));
  if (!number) return std::nullopt;
  const std::string unit =
      platform::text::ascii_lowercase(trim_unicode_white_space(trimmed.substr(number_end)));
  double points = 0;
  if (unit == "pt") {
    points = *number;
  } else if (unit == "mm") {
    points = *number / 25.4 * 72.0;
  } else if (unit == "cm") {
    points = *number / 2.54 * 72.0;
  } else if (unit == "in") {
    points = *number * 72.0;
  } else if (unit == "pc" || unit == "pi") {
    points = *number * 12.0;
  } else {
    return std::nullopt;
  }
  const double twips = std::round(points * 20.0);
  if (!(std::fabs(twips) <= 1000000000.0)) return std::nullopt;
  return static_cast<std::int64_t>(twips);
}

bool read_on_off_val(const XmlDocument& document, NodeId element) {
  const auto value = main_namespace_attribute(document, element, "val");
  return !value || !is_exact_off(*value);
}

bool read_column_separator(const XmlDocument& document, NodeId cols) {
  const auto value = main_namespace_attribute(document, cols, "sep");
  return value && !is_exact_off(*value);
}

std::optional<std::int32_t> read_edge_attr_signed(const XmlDocument& document, NodeId element,
                                                  std::string_view name) {
  const auto value = edge_attribute(document, element, name);
  if (!value) return std::nullopt;
  return detail::parse_plain_integer<std::int32_t>(*value);
}

std::optional<std::uint32_t> read_edge_attr_magnitude(const XmlDocument& document, NodeId element,
                                                      std::string_view name) {
  const auto value = read_edge_attr_signed(document, element, name);
  if (!value) return std::nullopt;
  const auto wide = static_cast<std::int64_t>(*value);
  return static_cast<std::uint32_t>(wide < 0 ? -wide : wide);
}

std::optional<bool> parse_attr_bool(const XmlDocument& document, NodeId node, std::string_view name) {
  if (!document.is_element(node)) return std::nullopt;
  for (const auto& attribute : document.attributes(node)) {
    if (attribute.local != name) continue;
    const std::string_view v = attribute.value;
    return !(v == "false" || v == "False" || v == "FALSE" || v == "off" || v == "OFF" || v == "0");
  }
  return std::nullopt;
}

std::optional<std::string_view> normalize_paragraph_justification(std::string_view value) {
  for (std::string_view known : {"left", "right", "center", "both", "start", "end", "distribute", "inside", "outside"}) {
    if (value == known) return known;
  }
  return std::nullopt;
}

std::optional<std::string_view> normalize_frame_alignment(std::string_view value) {
  if (value == "left" || value == "start") return "left";
  if (value == "right" || value == "end") return "right";
  if (value == "center") return "center";
  if (value == "both" || value == "distribute") return "both";
  if (value == "inside") return "inside";
  if (value == "outside") return "outside";
  return std::nullopt;
}

}  // namespace penlark::ooxml
