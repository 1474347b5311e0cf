#pragma once
// Legacy drop-down form fields: the entry a `w:fldChar` begin character's
// `w:ffData/w:ddList` selects.

#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

struct DropdownSelection {
  std::string selected;      // the entry's text
  std::string_view ff_data;  // the ffData element's source text

  bool operator==(const DropdownSelection&) const = default;
};

// The entry at the `result` index (else `default`, else 0; an unreadable
// index counts as 0); none without ffData, ddList or such an entry.
std::optional<DropdownSelection> read_dropdown_form_field_selection(const platform::xml::XmlDocument& document,
                                                                    platform::xml::NodeId fld_char);
// The same answer under the name the run reader uses for it.
inline std::optional<DropdownSelection> read_dropdown_form_state(const platform::xml::XmlDocument& document,
                                                                 platform::xml::NodeId fld_char) {
  return read_dropdown_form_field_selection(document, fld_char);
}

}  // namespace penlark::ooxml
