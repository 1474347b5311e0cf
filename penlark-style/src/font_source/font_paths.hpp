#pragma once
// The font folders of the host and of the engine's caches, the counter of
// font-source changes, and paths compared the way the font code compares
// them (component by component).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::style {

enum class HostFontDirKind : std::uint8_t { System, User, Office, Adobe, Manager };

struct HostFontDir {
  std::filesystem::path path;
  std::optional<std::string> product;  // never set by discovery on this platform
  HostFontDirKind kind = HostFontDirKind::System;
};

// "system", "user", "office", "adobe", "manager".
std::string_view host_font_dir_kind_name(HostFontDirKind kind);
// The Russian label shown for the kind.
std::string_view host_font_dir_kind_label(HostFontDirKind kind);

// "/usr/share/fonts" and "/usr/local/share/fonts" (system), then HOME/.fonts
// and HOME/.local/share/fonts (user) when HOME is set and not empty; a folder
// equal to an earlier one is dropped.
std::vector<HostFontDir> list_host_font_dirs();

// The font cache folder: PENLARK_FONT_CACHE, else XDG_CACHE_HOME/J3/fonts,
// else HOME/.cache/J3/fonts (even for an empty HOME); none otherwise. Nothing
// is created or checked.
std::optional<std::filesystem::path> resolve_font_warehouse_cache_dir();

// Counts changes of the font sources (a saved setting, an extracted archive,
// an installed warehouse font); font databases are rebuilt when it moves.
std::uint64_t font_source_revision();
void advance_font_source_revision();

// The path's components for comparison: repeated and trailing separators and
// interior "." components vanish; a root and a leading "." stay.
std::vector<std::string_view> path_components(std::string_view path);
bool same_path(std::string_view a, std::string_view b);
// `path` lies in `folder` (component-wise prefix).
bool path_starts_with(std::string_view path, std::string_view folder);

// The extension of the last component (after its last dot, a leading dot
// not counting); empty when there is none.
std::string_view path_extension(std::string_view path);

// ttf, ttc, otf or otc in any letter case.
bool is_font_file_extension(std::string_view extension);

// Display text of a path (invalid UTF-8 replaced by U+FFFD).
std::string display_path(const std::filesystem::path& path);

}  // namespace penlark::style
