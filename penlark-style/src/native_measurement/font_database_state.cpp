#include "native_measurement/font_database_state.hpp"

#include <atomic>
#include <mutex>
#include <optional>

#include "fallback_fonts/embedded_fonts.hpp"
#include "fallback_fonts/host_fonts.hpp"
#include "font_source/environment.hpp"
#include "font_source/font_paths.hpp"
#include "font_source/font_sources.hpp"
#include "penlark-style/native_measurement/text_measurement.hpp"

namespace penlark::style {
namespace {

std::atomic<std::uint64_t> g_generation{0};

struct CachedState {
  std::string key;
  FontDatabase database;
  std::vector<ProbeScannedDirectory> directories;
  std::uint64_t revision = 0;
  std::shared_ptr<const LegacyFamilyIndex> index;
  bool isolated = false;
};

struct CacheSlot {
  std::mutex mutex;
  std::optional<CachedState> state;
};

CacheSlot& font_database_cache_slot() {
  static CacheSlot slot;
  return slot;
}

std::uint64_t grown(std::size_t before, std::size_t after) { return after > before ? after - before : 0; }

}  // namespace

std::uint64_t get_font_database_generation() { return g_generation.load(); }

std::string font_database_configuration_key() {
  std::string key;
  bool first = true;
  auto part = [&](std::string_view text) {
    if (!first) key.push_back('\x1F');
    first = false;
    key.append(text);
  };
  for (const char* name :
       {"PENLARK_FONT_SOURCE", "PENLARK_FONT_DIR", "PENLARK_FONT_ARCHIVE_CACHE", "PENLARK_FONT_WAREHOUSE",
        "PENLARK_FONT_CACHE"})
    part(env_text(name));
  for (const FontSourceDirectory& dir : materialize_font_source_directories(resolve_font_source_setting()))
    part(display_path(dir.path));
  const auto warehouse = resolve_font_warehouse_cache_dir();
  part(warehouse ? display_path(*warehouse) : std::string());
  return key;
}

void load_embedded_fallback_fonts(FontDatabase& database) {
  FaceKeySet keys = database_face_keys(database);
  for (const EmbeddedFallbackFont& font : embedded_fallback_font_set()) {
    bool missing = false;
    for (const FaceKey& key : font.keys) missing = missing || !keys.contains(key);
    if (!missing) continue;
    database.load_font_data(font.data);
    keys.insert(font.keys.begin(), font.keys.end());
  }
}

std::pair<FontDatabase, std::vector<ProbeScannedDirectory>> build_font_database(const FontLayerSelection& selection) {
  FontDatabase database;
  std::vector<ProbeScannedDirectory> records;
  if (selection.system && !fonts_isolated()) {
    const HostFontDatabase& host = host_font_database();
    database = host.database;
    records = host.directories;
  }
  if (selection.registered)
    records.push_back({"registered", std::nullopt, "(fonts registered by the host)", true, 0});
  if (selection.customer_source)
    for (const FontSourceDirectory& dir : materialize_font_source_directories(resolve_font_source_setting()))
      records.push_back(load_source_directory_replacing_faces(database, dir.path, dir.origin));
  if (selection.warehouse) {
    if (const auto cache = resolve_font_warehouse_cache_dir()) {
      const std::filesystem::path files = *cache / "files";
      const bool existed = is_existing_directory(files);
      const std::size_t before = database.face_count();
      if (existed) database.load_directory_tree(files);
      records.push_back({"warehouse", std::nullopt, display_path(files), existed, grown(before, database.face_count())});
    }
  }
  if (selection.embedded) {
    const std::size_t before = database.face_count();
    load_embedded_fallback_fonts(database);
    records.push_back({"embedded", std::nullopt, "(embedded fallback set)", true, grown(before, database.face_count())});
  }
  return {std::move(database), std::move(records)};
}

LegacyFamilyIndex copy_host_family_index() { return host_family_index(); }

FontDatabaseState acquire_font_database_state() {
  const bool isolated = fonts_isolated();
  const std::uint64_t revision = font_source_revision();
  const std::string key = font_database_configuration_key();

  CacheSlot& slot = font_database_cache_slot();
  std::lock_guard lock(slot.mutex);
  if (slot.state && slot.state->revision == revision && slot.state->isolated == isolated && slot.state->key == key)
    return {slot.state->database, slot.state->index, slot.state->directories};

  g_generation.fetch_add(1);
  auto [database, directories] = build_font_database(FontLayerSelection{});
  LegacyFamilyIndex index = isolated ? LegacyFamilyIndex{} : copy_host_family_index();
  index_legacy_families(index, database);
  auto shared_index = std::make_shared<const LegacyFamilyIndex>(std::move(index));
  slot.state = CachedState{key, database, directories, revision, shared_index, isolated};
  return {std::move(database), std::move(shared_index), std::move(directories)};
}

std::pair<FontDatabase, std::vector<ProbeScannedDirectory>> acquire_font_database_with_directories() {
  FontDatabaseState state = acquire_font_database_state();
  return {std::move(state.database), std::move(state.directories)};
}

FontDatabase acquire_font_database() { return std::move(acquire_font_database_state().database); }

}  // namespace penlark::style
