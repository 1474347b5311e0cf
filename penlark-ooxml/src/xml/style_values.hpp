#pragma once
// Plain decimal readings the style readers share beyond those of
// xml_readers.hpp: signed numbers with an optional sign and nothing else, and
// attributes holding plain numbers (no measure units).

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml::detail {

// An optional "+" or "-", then ASCII digits only, fitting signed 32 bits.
inline std::optional<std::int32_t> parse_plain_i32_text(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The unsigned reader would take a second "+".
  if (text.empty() || text.front() == '+') return std::nullopt;
  const auto magnitude = parse_plain_u32_text(text);
  if (!magnitude) return std::nullopt;
  const std::int64_t value = negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The attribute as a plain unsigned or signed 32-bit number; none when it is
// missing or anything else.
inline std::optional<std::uint32_t> unsigned_attribute(const XmlDocument& doc, NodeId element,
                                                        std::string_view name) {
  const auto value = get_attr_by_local_name(doc, element, name);
  return value ? parse_plain_u32_text(*value) : std::nullopt;
}

inline std::optional<std::int32_t> signed_attribute(const XmlDocument& doc, NodeId element, std::string_view name) {
  const auto value = get_attr_by_local_name(doc, element, name);
  return value ? parse_plain_i32_text(*value) : std::nullopt;
}

}  // namespace penlark::ooxml::detail
