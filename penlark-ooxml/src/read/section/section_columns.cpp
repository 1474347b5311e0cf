// Widths and spacings of a section's unequal columns, read from the col
// children in the WordprocessingML namespace only.

#include "read/section/section_reader.hpp"

namespace penlark::ooxml {

std::vector<std::uint32_t> collect_column_widths(const XmlDocument& doc, std::span<const NodeId> cols) {
  std::vector<std::uint32_t> widths;
  for (const NodeId col : cols) {
    if (const auto width = parse_wml_attr_u32(doc, col, "w")) widths.push_back(*width);
  }
  return widths;
}

std::vector<std::uint32_t> collect_column_spacings(const XmlDocument& doc, std::span<const NodeId> cols,
                                                   std::uint32_t default_space) {
  std::vector<std::uint32_t> spacings;
  spacings.reserve(cols.size());
  for (const NodeId col : cols) spacings.push_back(parse_wml_attr_u32(doc, col, "space").value_or(default_space));
  return spacings;
}

}  // namespace penlark::ooxml
