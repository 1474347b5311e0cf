#include "font_source/font_sources.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cstring>
#include <system_error>

#include "font_source/environment.hpp"
#include "font_source/font_paths.hpp"
#include "platform/file/file.hpp"
#include "platform/hash/hash.hpp"
#include "platform/json/json.hpp"
#include "platform/text/ascii.hpp"
#include "platform/zip/zip.hpp"

namespace penlark::style {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMaxSettingsBytes = 16ull << 20;
// Archives and their entries stay within the limits packages get.
constexpr std::uint64_t kMaxArchiveBytes = 1ull << 30;
constexpr std::uint64_t kMaxEntryBytes = 256ull << 20;
constexpr std::uint64_t kMaxExtractedBytes = 1ull << 30;
constexpr std::uint64_t kMaxCompressionRatio = 2000;
constexpr std::uint64_t kCompressionRatioMinBytes = 1ull << 20;
constexpr const char* kMarker = ".gotovo";

std::string hex16(std::uint64_t value) { return fmt::format("{:016x}", value); }

std::optional<platform::json::Value> read_settings(const fs::path& path) {
  auto bytes = platform::file::read_file(path, kMaxSettingsBytes);
  if (!bytes) return std::nullopt;
  auto text = platform::text::validate_utf8(*bytes);
  if (!text) return std::nullopt;
  auto value = platform::json::parse(*text);
  if (!value) return std::nullopt;
  return std::move(*value);
}

bool is_zip_path(std::string_view path) {
  return platform::text::equals_ascii_case_insensitive(path_extension(path), "zip");
}

bool is_regular_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}


// Writes one file inside the private extraction folder; a later entry of the
// same name replaces an earlier one.
bool write_new_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
  ::unlink(path.c_str());
  return platform::file::create_new_file(path, bytes, 0666).has_value();
}

bool marker_exists(const fs::path& folder) {
  struct stat st {};
  return ::lstat((folder / kMarker).c_str(), &st) == 0;
}

}  // namespace

std::optional<fs::path> resolve_brand_config_dir() {
  if (const auto xdg = env_non_empty("XDG_CONFIG_HOME")) return fs::path(*xdg) / "J3";
  if (const auto home = env_raw("HOME")) return fs::path(*home) / ".config" / "J3";
  return std::nullopt;
}

std::optional<fs::path> resolve_settings_file_path() {
  if (const auto file = env_non_empty("PENLARK_SETTINGS_FILE")) return fs::path(*file);
  const auto folder = resolve_brand_config_dir();
  if (!folder) return std::nullopt;
  return *folder / "settings.json";
}

std::vector<std::string> split_font_source_value(std::string_view value) {
  std::vector<std::string> pieces;
  std::size_t pos = 0;
  while (true) {
    const std::size_t colon = value.find(':', pos);
    const std::string_view piece = value.substr(pos, colon == std::string_view::npos ? value.npos : colon - pos);
    bool joined = false;
    if (!pieces.empty() && piece.size() >= 2 && piece.starts_with("//")) {
      const std::string scheme = platform::text::ascii_lowercase(trim_white_space(pieces.back()));
      if (scheme == "http" || scheme == "https") {
        pieces.back() += ":";
        pieces.back() += piece;
        joined = true;
      }
    }
    if (!joined) pieces.emplace_back(piece);
    if (colon == std::string_view::npos) break;
    pos = colon + 1;
  }
  return pieces;
}

void push_font_source(std::vector<FontSource>& sources, std::string_view path, std::string origin) {
  const std::string_view trimmed = trim_white_space(path);
  if (trimmed.empty()) return;
  for (const FontSource& source : sources)
    if (same_path(source.path, trimmed)) return;
  sources.push_back({std::string(trimmed), std::move(origin)});
}

std::vector<FontSource> resolve_font_source_setting() {
  std::vector<FontSource> sources;
  const auto settings = resolve_settings_file_path();
  if (env_raw("PENLARK_FONT_SOURCE"))
    for (const std::string& piece : split_font_source_value(env_text("PENLARK_FONT_SOURCE")))
      push_font_source(sources, piece, "env:PENLARK_FONT_SOURCE");
  if (env_raw("PENLARK_FONT_DIR")) push_font_source(sources, env_text("PENLARK_FONT_DIR"), "env:PENLARK_FONT_DIR");
  if (settings) {
    if (const auto value = read_settings(*settings)) {
      const std::string origin = "settings:" + display_path(*settings);
      if (const auto* object = value->if_object()) {
        if (const auto* entry = object->find("fontSource")) {
          if (const auto* text = entry->if_string()) {
            push_font_source(sources, *text, origin);
          } else if (const auto* list = entry->if_array()) {
            for (const auto& element : *list)
              if (const auto* text = element.if_string()) push_font_source(sources, *text, origin);
          }
        }
      }
    }
  }
  return sources;
}

std::expected<fs::path, FontSourceSaveError> save_font_source_setting(std::span<const std::string> paths) {
  const auto settings = resolve_settings_file_path();
  if (!settings)
    return std::unexpected(
        FontSourceSaveError{FontSourceSaveError::Kind::NotFound, "каталог настроек этой платформы неизвестен"});
  platform::json::Object object;
  if (auto value = read_settings(*settings))
    if (auto* existing = value->if_object()) object = std::move(*existing);
  platform::json::Array kept;
  for (const std::string& path : paths) {
    const std::string_view trimmed = trim_white_space(path);
    if (!trimmed.empty()) kept.emplace_back(std::string(trimmed));
  }
  if (kept.empty()) {
    platform::json::Object without;
    for (const auto& member : object)
      if (member.key != "fontSource") without.set(member.key, member.value);
    object = std::move(without);
  } else {
    object.set("fontSource", std::move(kept));
  }
  if (settings->has_parent_path()) {
    std::error_code ec;
    fs::create_directories(settings->parent_path(), ec);
    if (ec) return std::unexpected(FontSourceSaveError{FontSourceSaveError::Kind::Io, ec.message()});
  }
  const std::string text = platform::json::to_pretty(platform::json::Value(std::move(object)));
  auto written = platform::file::write_file_atomically(*settings, platform::text::as_bytes(text));
  if (!written) return std::unexpected(FontSourceSaveError{FontSourceSaveError::Kind::Io, written.error().message});
  advance_font_source_revision();
  return *settings;
}

bool is_font_source_address(std::string_view source) {
  const std::string lower = platform::text::ascii_lowercase(trim_white_space(source));
  return lower.starts_with("https://") || lower.starts_with("http://");
}

std::optional<fs::path> resolve_archive_cache_root() {
  if (const auto root = env_non_empty("PENLARK_FONT_ARCHIVE_CACHE")) return fs::path(*root);
  const auto cache = resolve_font_warehouse_cache_dir();
  if (!cache) return std::nullopt;
  return *cache / "archives";
}

std::optional<fs::path> resolve_address_cache_dir(std::string_view address) {
  const auto root = resolve_archive_cache_root();
  if (!root) return std::nullopt;
  platform::hash::SipHasher13 hasher;
  hasher.write(platform::text::as_bytes(trim_white_space(address)));
  const std::uint8_t end = 0xFF;
  hasher.write(std::span<const std::uint8_t>(&end, 1));
  return *root / ("url-" + hex16(hasher.finish()));
}

std::optional<fs::path> extract_font_archive(const fs::path& archive) {
  const auto root = resolve_archive_cache_root();
  if (!root) return std::nullopt;
  struct stat st {};
  if (::stat(archive.c_str(), &st) != 0) return std::nullopt;
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  const std::uint64_t seconds = st.st_mtim.tv_sec > 0 ? static_cast<std::uint64_t>(st.st_mtim.tv_sec) : 0;

  platform::hash::SipHasher13 hasher;
  std::uint64_t h = 0;
  const std::string_view path = archive.native();
  std::size_t pos = 0;
  while (pos <= path.size()) {
    const std::size_t end = std::min(path.find('/', pos), path.size());
    const std::string_view part = path.substr(pos, end - pos);
    if (!part.empty() && !(part == "." && pos > 0)) {
      hasher.write(platform::text::as_bytes(part));
      h = h + part.size();
      h = (h >> 2) | (h << 62);
    }
    pos = end + 1;
  }
  hasher.write_u64_le(h);
  hasher.write_u64_le(size);
  hasher.write_u64_le(seconds);
  const fs::path folder = *root / hex16(hasher.finish());
  if (marker_exists(folder)) return folder;

  if (size > kMaxArchiveBytes) return std::nullopt;
  const auto bytes = platform::file::read_file(archive, kMaxArchiveBytes);
  if (!bytes) return std::nullopt;
  const auto zip = platform::zip::ZipArchive::open(*bytes);
  if (!zip) return std::nullopt;
  std::error_code ec;
  fs::create_directories(*root, ec);
  if (ec) return std::nullopt;
  // Extract into a private folder and rename it into place with its marker,
  // so that no reader ever sees a half-written extraction.
  auto temp = platform::file::make_sibling_temp_directory(folder);
  if (!temp) return std::nullopt;
  auto discard = [&] {
    std::error_code ignored;
    fs::remove_all(*temp, ignored);
  };

  std::uint64_t count = 0, total = 0;
  for (std::size_t i = 0; i < zip->entries().size(); ++i) {
    const platform::zip::ZipEntry& entry = zip->entries()[i];
    if ((entry.flags & 1) != 0 || entry.is_directory()) continue;
    if (const auto mode = entry.unix_mode(); mode && (*mode & 0170000) == 0120000) continue;
    const std::string_view name = entry.raw_name;
    const std::size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (last.empty() || last == "." || last == ".." || !platform::text::validate_utf8(last) ||
        !is_font_file_extension(path_extension(last)))
      continue;
    if (entry.uncompressed_size > kMaxEntryBytes || total + entry.uncompressed_size > kMaxExtractedBytes) continue;
    auto reader = zip->open_entry(i);
    if (!reader) continue;
    auto data = reader->read_capped(kMaxEntryBytes + 1);
    if (!data || data->size() > kMaxEntryBytes || total + data->size() > kMaxExtractedBytes) continue;
    if (data->size() > kCompressionRatioMinBytes &&
        (entry.compressed_size == 0 || data->size() / entry.compressed_size > kMaxCompressionRatio))
      continue;
    if (!write_new_file(*temp / std::string(last), *data)) continue;
    total += data->size();
    ++count;
  }
  if (count == 0) {
    discard();
    return std::nullopt;
  }
  const std::string marker = std::to_string(count);
  if (!write_new_file(*temp / kMarker, platform::text::as_bytes(marker))) {
    discard();
    return std::nullopt;
  }
  if (::rename(temp->c_str(), folder.c_str()) != 0) {
    // Another extraction finished first, or an old partial one is in the way.
    if (marker_exists(folder)) {
      discard();
      return folder;
    }
    fs::remove_all(folder, ec);
    if (::rename(temp->c_str(), folder.c_str()) != 0) {
      discard();
      return std::nullopt;
    }
  }
  (void)platform::file::sync_directory(*root);
  advance_font_source_revision();
  return folder;
}

FontSource materialize_font_source(const FontSource& source) {
  if (is_font_source_address(source.path)) {
    const auto folder = resolve_address_cache_dir(source.path);
    if (!folder) return source;
    auto marker = platform::file::read_file(*folder / kMarker, 1 << 16);
    if (!marker) return source;
    const auto text = platform::text::validate_utf8(*marker);
    if (!text) return source;
    const fs::path fetched(std::string(trim_white_space(*text)));
    std::error_code ec;
    if (fetched.empty() || !fs::is_directory(fetched, ec)) return source;
    return {fetched.native(), fmt::format("{} (адрес {})", source.origin, source.path)};
  }
  if (is_zip_path(source.path) && is_regular_file(source.path)) {
    if (const auto folder = extract_font_archive(source.path))
      return {folder->native(), fmt::format("{} (архив {})", source.origin, source.path)};
  }
  return source;
}

std::vector<FontSourceDirectory> materialize_font_source_directories(std::span<const FontSource> sources) {
  std::vector<FontSourceDirectory> out;
  for (const FontSource& source : sources) {
    FontSource local = materialize_font_source(source);
    if (is_font_source_address(local.path)) continue;
    if (is_zip_path(local.path) && is_regular_file(local.path)) continue;
    out.push_back({fs::path(local.path), std::move(local.origin)});
  }
  return out;
}

}  // namespace penlark::style
