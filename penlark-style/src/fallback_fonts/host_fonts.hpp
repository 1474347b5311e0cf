#pragma once
// The host's fonts, scanned once per process on first use: the folders the
// platform's font configuration lists (only its folder list is used; faces
// are read by the engine's own database), the Windows-style per-user folders
// and the host font folders; and the legacy family index over them.

#include <vector>

#include "font_search/directory_layers.hpp"
#include "font_search/face_keys.hpp"
#include "font_search/font_database.hpp"

namespace penlark::style {

struct HostFontDatabase {
  FontDatabase database;
  std::vector<ProbeScannedDirectory> directories;
};

const HostFontDatabase& host_font_database();
const LegacyFamilyIndex& host_family_index();

// The folders of the platform's font configuration, in its order.
std::vector<std::filesystem::path> configured_system_font_directories();

}  // namespace penlark::style
