#include "fallback_fonts/host_fonts.hpp"

#include <fontconfig/fontconfig.h>

namespace penlark::style {

std::vector<std::filesystem::path> configured_system_font_directories() {
  std::vector<std::filesystem::path> out;
  FcConfig* config = FcInitLoadConfig();
  if (config == nullptr) return out;
  if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
    while (const FcChar8* dir = FcStrListNext(dirs)) out.emplace_back(reinterpret_cast<const char*>(dir));
    FcStrListDone(dirs);
  }
  FcConfigDestroy(config);
  return out;
}

const HostFontDatabase& host_font_database() {
  static const HostFontDatabase host = [] {
    HostFontDatabase out;
    VisitedDirectories visited;
    for (const auto& dir : configured_system_font_directories()) out.database.load_directory_tree(dir, &visited);
    out.directories.push_back({"host", std::nullopt, "(system font store)", true, out.database.face_count()});
    for (auto& record : load_windows_user_font_directories(out.database)) out.directories.push_back(std::move(record));
    for (auto& record : load_host_font_directories(out.database)) out.directories.push_back(std::move(record));
    return out;
  }();
  return host;
}

const LegacyFamilyIndex& host_family_index() {
  static const LegacyFamilyIndex index = [] {
    const FontDatabase copy = host_font_database().database;
    LegacyFamilyIndex out;
    index_legacy_families(out, copy);
    return out;
  }();
  return index;
}

}  // namespace penlark::style
