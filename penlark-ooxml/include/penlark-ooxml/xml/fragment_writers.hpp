#pragma once
// Writers of new WordprocessingML fragments to splice into parts: one fixed
// fragment per item, appended with nothing between them; an empty list
// gives the empty text, and the first item is written like every other.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

struct TabStopXml {
  std::string alignment;
  std::string leader;  // "middle-dot" is written as "middleDot"
  std::int32_t position_twips = 0;
};
struct ListItemXml {
  std::string display_text;
  std::string value;
};

// <w:tab w:val=".." w:leader=".." w:pos=".."/> per tab stop.
std::string render_tab_stops_xml(std::span<const TabStopXml> tab_stops);
// <w:listItem w:displayText=".." w:value=".."/> per entry.
std::string render_list_items_xml(std::span<const ListItemXml> items);
// " {prefix}{local}=\"{value}\"" per attribute: "w:" for the main namespace,
// none for no namespace, and for another namespace the prefix the attribute
// was written with.
std::string render_attributes_xml(const platform::xml::XmlDocument& document, platform::xml::NodeId element);
// The first occurrence of w:{local}=" in the source and the characters up to
// the next double quote, as written; none without it.
std::optional<std::string_view> find_w_attribute_raw_value(std::string_view source, std::string_view local);
// " w:{name}=\"{value}\"" for each name whose raw value the source holds.
std::string render_present_attributes_xml(std::string_view source, std::span<const std::string_view> names);
// The text split at every LF into lines, each a run with a preserved text,
// every line after the first preceded by a run holding a break.
std::string render_text_runs_with_breaks(std::string_view text, std::string_view prefix);
// A paragraph with optional properties and, for non-empty text, one run.
std::string render_single_run_paragraph_xml(std::string_view prefix, std::string_view text,
                                            std::optional<std::string_view> paragraph_properties = std::nullopt,
                                            std::optional<std::string_view> run_properties = std::nullopt);
// One paragraph per table row: its cell texts joined by `separator`.
std::string render_table_text_paragraphs(std::span<const std::vector<std::string>> rows, std::string_view separator,
                                         std::string_view prefix);
// One paragraph per line (split at every LF, empty pieces kept).
std::string render_line_paragraphs(std::string_view text, std::string_view prefix,
                                   std::optional<std::string_view> paragraph_properties = std::nullopt,
                                   std::optional<std::string_view> run_properties = std::nullopt);

}  // namespace penlark::ooxml
