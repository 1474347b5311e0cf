#pragma once
// Attribute value parsers of the document readers: universal measures to
// twips, the on/off and column-separator values of section properties, page
// margin edge attributes and the namespace-blind boolean attribute. They are
// pure, allocate nothing and report nothing: an unreadable value is absent.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

inline constexpr std::string_view kWordprocessingMainNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kWordprocessingStrictNamespace = "http://purl.oclc.org/ooxml/wordprocessingml/main";

// The transitional or the strict main namespace, whatever prefix binds it.
inline bool is_wordprocessing_main_namespace(std::optional<std::string_view> uri) {
  return uri && (*uri == kWordprocessingMainNamespace || *uri == kWordprocessingStrictNamespace);
}

// A number with a unit ("1in", "12 pt", "-0.5cm"; pt, mm, cm, in, pc, pi in
// any letter case) in twips, rounded half away from zero; none for a bare
// number, another unit, or a magnitude above 1,000,000,000 twips.
std::optional<std::int64_t> parse_universal_measure_twips(std::string_view text);

// `val` of a main-namespace on/off element: absent is on; exactly "0",
// "off" or "false" is off; any other value is on.
bool read_on_off_val(const platform::xml::XmlDocument& document, platform::xml::NodeId element);

// `sep` of a `w:cols` element: absent, "0", "off" and "false" are off.
bool read_column_separator(const platform::xml::XmlDocument& document, platform::xml::NodeId cols);

// The attribute in the main namespace (transitional, then strict), else
// without namespace, read as a plain signed 32-bit decimal.
std::optional<std::int32_t> read_edge_attr_signed(const platform::xml::XmlDocument& document,
                                                  platform::xml::NodeId element, std::string_view name);
// The same, as a magnitude: -2147483648 gives 2147483648.
std::optional<std::uint32_t> read_edge_attr_magnitude(const platform::xml::XmlDocument& document,
                                                      platform::xml::NodeId element, std::string_view name);

// The first attribute of that local name in any namespace: false for
// exactly "false", "False", "FALSE", "off", "OFF" or "0", true otherwise;
// none when absent or when the node is not an element.
std::optional<bool> parse_attr_bool(const platform::xml::XmlDocument& document, platform::xml::NodeId node,
                                    std::string_view name);

// "left"/"start" give "left", "right"/"end" "right", "center" "center",
// "both"/"distribute" "both", "inside" and "outside" themselves; anything
// else none.
std::optional<std::string_view> normalize_frame_alignment(std::string_view value);

// The justification values a paragraph's `w:jc` may carry, kept unchanged;
// anything else none.
std::optional<std::string_view> normalize_paragraph_justification(std::string_view value);

}  // namespace penlark::ooxml
