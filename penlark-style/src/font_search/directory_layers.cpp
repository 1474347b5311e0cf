#include "font_search/directory_layers.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "font_search/face_keys.hpp"
#include "font_source/environment.hpp"
#include "font_source/font_paths.hpp"

namespace penlark::style {
namespace {

namespace fs = std::filesystem;

std::uint64_t grown(std::size_t before, std::size_t after) { return after > before ? after - before : 0; }

std::set<FaceId> live_ids(const FontDatabase& database) {
  const auto ids = database.face_ids();
  return {ids.begin(), ids.end()};
}

}  // namespace

bool is_existing_directory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<ProbeScannedDirectory> load_windows_user_font_directories(FontDatabase& database) {
  std::vector<fs::path> folders;
  for (const char* variable : {"LOCALAPPDATA", "APPDATA"}) {
    const auto value = env_non_empty(variable);
    if (!value) continue;
    fs::path folder = fs::path(*value) / "Microsoft" / "Windows" / "Fonts";
    bool seen = false;
    for (const fs::path& known : folders) seen = seen || same_path(known.native(), folder.native());
    if (!seen) folders.push_back(std::move(folder));
  }
  std::vector<ProbeScannedDirectory> records;
  for (const fs::path& folder : folders) {
    const bool existed = is_existing_directory(folder);
    const std::size_t before = database.face_count();
    if (existed) database.load_directory_tree(folder);
    records.push_back({"host-private", std::nullopt, display_path(folder), existed,
                       grown(before, database.face_count())});
  }
  return records;
}

std::vector<ProbeScannedDirectory> load_host_font_directories(FontDatabase& database) {
  if (fonts_isolated()) return {};
  std::vector<FontDirectoryEntry> entries;
  for (HostFontDir& dir : list_host_font_dirs()) entries.push_back({std::move(dir.path), std::nullopt});
  return load_font_directories_skipping_duplicates(database, entries, "host");
}

std::vector<ProbeScannedDirectory> load_font_directories_skipping_duplicates(
    FontDatabase& database, std::span<const FontDirectoryEntry> entries, std::string_view layer) {
  std::vector<ProbeScannedDirectory> records;
  std::map<FaceId, std::vector<std::string>> names_read;
  auto legacy_names = [&](FaceId id) -> const std::vector<std::string>& {
    auto it = names_read.find(id);
    if (it == names_read.end())
      it = names_read.emplace(id, read_face_legacy_family_names(database, id).value_or(std::vector<std::string>{}))
               .first;
    return it->second;
  };
  for (const FontDirectoryEntry& entry : entries) {
    const bool existed = is_existing_directory(entry.path);
    const std::size_t before = database.face_count();
    if (existed) {
      const std::set<FaceId> old = live_ids(database);
      database.load_directory_tree(entry.path);
      std::uint32_t budget = kFontScanEntryBudget;
      scan_directory_for_bare_font_files(database, entry.path, 0, budget);

      FaceKeySet old_keys;
      for (const FaceId id : old)
        for (FaceKey& key : face_keys(*database.face(id))) old_keys.insert(std::move(key));
      std::vector<FaceId> candidates;
      database.for_each_face([&](FaceId id, const FaceRecord& face) {
        if (!old.contains(id) && face_keys_all_present(old_keys, face, true)) candidates.push_back(id);
      });
      if (!candidates.empty()) {
        std::set<std::string> known;
        for (const FaceId id : old)
          for (const std::string& name : legacy_names(id)) known.insert(name);
        for (const FaceId id : candidates) {
          const auto& names = legacy_names(id);
          bool all_known = true;
          for (const std::string& name : names) all_known = all_known && known.contains(name);
          if (names.empty() || all_known) database.remove(id);
        }
      }
    }
    records.push_back({std::string(layer), entry.origin, display_path(entry.path), existed,
                       grown(before, database.face_count())});
  }
  return records;
}

ProbeScannedDirectory load_source_directory_replacing_faces(FontDatabase& database, const fs::path& directory,
                                                            std::string origin) {
  const bool existed = is_existing_directory(directory);
  const std::size_t before = database.face_count();
  if (existed) {
    const std::set<FaceId> old = live_ids(database);
    database.load_directory_tree(directory);
    std::uint32_t budget = kFontScanEntryBudget;
    scan_directory_for_bare_font_files(database, directory, 0, budget);
    FaceKeySet new_keys;
    database.for_each_face([&](FaceId id, const FaceRecord& face) {
      if (!old.contains(id))
        for (FaceKey& key : face_keys(face)) new_keys.insert(std::move(key));
    });
    if (!new_keys.empty())
      for (const FaceId id : old)
        if (face_keys_all_present(new_keys, *database.face(id), false)) database.remove(id);
  }
  return {"customer-source", std::move(origin), display_path(directory), existed,
          grown(before, database.face_count())};
}

void scan_directory_for_bare_font_files(FontDatabase& database, const fs::path& directory, int depth,
                                        std::uint32_t& budget) {
  if (depth > kFontScanMaxDepth) return;
  std::unique_ptr<DIR, decltype(&::closedir)> dir(::opendir(directory.c_str()), ::closedir);
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const fs::path path = directory / name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (budget == 0) return;
    --budget;
    if (S_ISLNK(st.st_mode)) continue;
    if (S_ISREG(st.st_mode)) {
      if (path_extension(name).empty()) database.load_font_file(path);
    } else if (S_ISDIR(st.st_mode)) {
      scan_directory_for_bare_font_files(database, path, depth + 1, budget);
      if (budget == 0) return;
    }
  }
}

}  // namespace penlark::style
