#pragma once
// word/styles.xml as the style snapshot reads it: the document default run
// properties (with Word's implicit Latin defaults filling what the part
// leaves out), every style definition with its own run properties, the run
// properties of four table-style conditions, the default paragraph style and
// markers for supplied defaults. A missing part is not an error.

#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "opc/package_parts.hpp"
#include "styles/snapshot/run_property_set.hpp"
#include "styles/snapshot/snapshot_common.hpp"

namespace penlark::ooxml {

struct StyleDefinitionEntry {
  std::string style_id;
  std::string style_type;  // "paragraph" when the type attribute is absent
  std::optional<std::string> name;
  std::optional<std::string> based_on;
  std::optional<std::string> link;
  RunPropertySet run_properties;
};

template <class T>
using ByStyleId = std::map<std::string, T, std::less<>>;

struct StylesPartIndex {
  std::vector<StyleSupportMarker> support_markers;
  RunPropertySet doc_defaults;
  std::optional<std::string> default_paragraph_style_id;
  ByStyleId<StyleDefinitionEntry> styles_by_id;
  ByStyleId<std::string> style_ids_by_name;
  ByStyleId<RunPropertySet> first_row_run_properties;
  ByStyleId<RunPropertySet> first_column_run_properties;
  ByStyleId<RunPropertySet> band1_horizontal_run_properties;
  ByStyleId<RunPropertySet> band2_horizontal_run_properties;
};

std::expected<StylesPartIndex, StyleSnapshotReadError> read_styles_part(std::span<const opc::PackagePartEntry> parts,
                                                                        const ThemeColorMap& theme_colors);

}  // namespace penlark::ooxml
