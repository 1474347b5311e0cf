#pragma once
// The folder loaders of the font database's layers, each reporting what it
// visited: the Windows-style per-user folders, the host folders (which drop
// faces the system scan already loaded), configured source folders (which
// replace the older faces they duplicate), and the bounded walk that picks
// up font files stored without an extension.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font_search/font_database.hpp"

namespace penlark::style {

inline constexpr int kFontScanMaxDepth = 8;
inline constexpr std::uint32_t kFontScanEntryBudget = 4096;

struct ProbeScannedDirectory {
  std::string layer;
  std::optional<std::string> origin;
  std::string path;
  bool existed = false;
  std::uint64_t loaded_count = 0;
  bool operator==(const ProbeScannedDirectory&) const = default;
};

struct FontDirectoryEntry {
  std::filesystem::path path;
  std::optional<std::string> origin;
};

// LOCALAPPDATA, then APPDATA, each joined with Microsoft/Windows/Fonts
// (layer "host-private").
std::vector<ProbeScannedDirectory> load_windows_user_font_directories(FontDatabase& database);
// The host font folders (layer "host"); nothing when PENLARK_FONTS_ISOLATED
// is present.
std::vector<ProbeScannedDirectory> load_host_font_directories(FontDatabase& database);
std::vector<ProbeScannedDirectory> load_font_directories_skipping_duplicates(
    FontDatabase& database, std::span<const FontDirectoryEntry> entries, std::string_view layer);
ProbeScannedDirectory load_source_directory_replacing_faces(FontDatabase& database,
                                                            const std::filesystem::path& directory,
                                                            std::string origin);
// Loads extension-less regular files (links are not followed), at most
// kFontScanMaxDepth levels down and `budget` entries in all.
void scan_directory_for_bare_font_files(FontDatabase& database, const std::filesystem::path& directory, int depth,
                                        std::uint32_t& budget);

bool is_existing_directory(const std::filesystem::path& path);

}  // namespace penlark::style
