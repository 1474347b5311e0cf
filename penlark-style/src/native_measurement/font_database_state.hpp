#pragma once
// The font database that measurement resolves families against, assembled
// from up to five layers (system fonts, fonts registered by the host, the
// configured font sources, the font warehouse cache, the embedded fallback
// set) and cached process-wide under a configuration key; a rebuild happens
// only when the key, the isolation switch or the font-source revision
// changes, and each rebuild advances the database generation.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "font_search/directory_layers.hpp"
#include "font_search/face_keys.hpp"
#include "font_search/font_database.hpp"

namespace penlark::style {

struct FontDatabaseState {
  FontDatabase database;
  // Shared read-only between the cache and every copy handed out.
  std::shared_ptr<const LegacyFamilyIndex> family_index;
  std::vector<ProbeScannedDirectory> directories;
};

struct FontLayerSelection {
  bool system = true;
  bool registered = true;
  bool customer_source = true;
  bool warehouse = true;
  bool embedded = true;
};

// The five font environment variables, the materialized source folders and
// the warehouse folder, joined with U+001F.
std::string font_database_configuration_key();

FontDatabaseState acquire_font_database_state();
std::pair<FontDatabase, std::vector<ProbeScannedDirectory>> acquire_font_database_with_directories();
FontDatabase acquire_font_database();

std::pair<FontDatabase, std::vector<ProbeScannedDirectory>> build_font_database(const FontLayerSelection& selection);
// Adds each embedded font that brings at least one face key the database lacks.
void load_embedded_fallback_fonts(FontDatabase& database);
LegacyFamilyIndex copy_host_family_index();

}  // namespace penlark::style
