#pragma once
// The package intake of the style snapshot: the theme, styles part and font
// table, one style record per style, and (when asked) one run record per run
// and paragraph mark of the main body, the headers and footers, the notes
// and the comments, with the package's support markers in front.

#include <expected>

#include "penlark-ooxml/package/docx_package.hpp"
#include "styles/snapshot/story_walk.hpp"

namespace penlark::ooxml {

// The three readers the intake and the model road both start from.
struct PackageStyleContext {
  ThemeFontScheme theme;
  StylesPartIndex styles;
  DeclaredFontTable font_table;
};

std::expected<PackageStyleContext, StyleSnapshotReadError> read_package_style_context(const DocxPackage& package);

// One record per style definition, by style id, with its resolved fonts.
std::vector<StyleDefinitionSnapshot> snapshot_style_definitions(const PackageStyleContext& context,
                                                                StyleChainCache& cache);

std::expected<StyleSnapshot, StyleSnapshotReadError> read_style_snapshot_intake(const DocxPackage& package,
                                                                              const BlockFilter* window,
                                                                              bool walk_stories,
                                                                              bool include_package_markers);

// Location order with digit runs compared as numbers; stable.
void sort_runs_by_location(std::vector<StyleRunSnapshot>& runs);

}  // namespace penlark::ooxml
