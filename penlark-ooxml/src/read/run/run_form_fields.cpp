// Legacy drop-down form fields: the entry the field shows, by index.

#include "read/run/run_form_fields.hpp"

#include <vector>

#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

std::optional<DropdownSelection> read_dropdown_form_field_selection(const XmlDocument& doc, NodeId fld_char) {
  const NodeId ff_data = find_child_element_by_local_name(doc, fld_char, "ffData");
  if (ff_data == platform::xml::kNoNode) return std::nullopt;
  const NodeId list = find_child_element_by_local_name(doc, ff_data, "ddList");
  if (list == platform::xml::kNoNode) return std::nullopt;

  NodeId index_element = find_child_element_by_local_name(doc, list, "result");
  if (index_element == platform::xml::kNoNode) index_element = find_child_element_by_local_name(doc, list, "default");
  std::uint64_t index = 0;
  if (const auto value = get_attr_by_local_name(doc, index_element, "val")) {
    index = parse_plain_u32_text(*value).value_or(0);
  }

  std::vector<std::string_view> entries;
  for (NodeId child = doc.first_child(list); child != platform::xml::kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child) || doc.local_name(child) != "listEntry") continue;
    if (const auto value = get_attr_by_local_name(doc, child, "val")) entries.push_back(*value);
  }
  if (index >= entries.size()) return std::nullopt;
  return DropdownSelection{std::string(entries[index]), doc.source(ff_data)};
}

}  // namespace penlark::ooxml
