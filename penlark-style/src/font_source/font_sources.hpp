#pragma once
// Configured font sources: folders, ZIP archives of fonts and addresses,
// from PENLARK_FONT_SOURCE, PENLARK_FONT_DIR and the settings file's
// "fontSource" key, read afresh on every call; the saved choice; and their
// materialization into local folders (an archive extracted once into the
// archive cache, an address replaced by the folder an outside agent fetched
// it into). Reading never fails: bad input gives fewer sources.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::style {

struct FontSource {
  std::string path;    // trimmed, never empty
  std::string origin;  // "env:PENLARK_FONT_SOURCE", "settings:/home/u/.config/J3/settings.json", ...
};

std::optional<std::filesystem::path> resolve_brand_config_dir();
std::optional<std::filesystem::path> resolve_settings_file_path();

// Cut at every ":", empty pieces kept; "http" or "https" followed by a piece
// starting with "//" is joined back into one address.
std::vector<std::string> split_font_source_value(std::string_view value);
// Appends the trimmed path unless it is empty or already listed (as a path).
void push_font_source(std::vector<FontSource>& sources, std::string_view path, std::string origin);
// PENLARK_FONT_SOURCE pieces, then PENLARK_FONT_DIR, then the settings entries.
std::vector<FontSource> resolve_font_source_setting();

struct FontSourceSaveError {
  enum class Kind : std::uint8_t { NotFound, Io, Other };
  Kind kind = Kind::Other;
  std::string message;
};

// Writes "fontSource" (removed when no path remains) into the settings file,
// keeping its other keys, and advances the font-source revision.
std::expected<std::filesystem::path, FontSourceSaveError> save_font_source_setting(
    std::span<const std::string> paths);

bool is_font_source_address(std::string_view source);
// The archive cache: PENLARK_FONT_ARCHIVE_CACHE, else the font cache's
// "archives" folder.
std::optional<std::filesystem::path> resolve_archive_cache_root();
// root/url-{16 hex digits of SipHash-1-3 over the trimmed address and 0xFF}.
std::optional<std::filesystem::path> resolve_address_cache_dir(std::string_view address);
// The archive's cache folder once it holds an extraction (reused or new).
std::optional<std::filesystem::path> extract_font_archive(const std::filesystem::path& archive);
// The source itself, or the folder an archive or address stands for.
FontSource materialize_font_source(const FontSource& source);

struct FontSourceDirectory {
  std::filesystem::path path;
  std::string origin;
};

// The materialized sources that are folders (or missing paths); sources
// that are still an address or an archive are left out.
std::vector<FontSourceDirectory> materialize_font_source_directories(std::span<const FontSource> sources);

}  // namespace penlark::style
