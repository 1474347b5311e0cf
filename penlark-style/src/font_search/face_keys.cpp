#include "font_search/face_keys.hpp"

#include "platform/text/case_mapping.hpp"

namespace penlark::style {

std::vector<FaceKey> face_keys(const FaceRecord& face) {
  std::vector<FaceKey> keys;
  keys.reserve(face.families.size());
  for (const FamilyName& family : face.families)
    keys.push_back({platform::text::to_lower_full(family.name), face.weight, static_cast<std::uint8_t>(face.style),
                    face.stretch});
  return keys;
}

FaceKeySet database_face_keys(const FontDatabase& database) {
  FaceKeySet keys;
  database.for_each_face([&](FaceId, const FaceRecord& face) {
    for (FaceKey& key : face_keys(face)) keys.insert(std::move(key));
  });
  return keys;
}

bool face_keys_all_present(const FaceKeySet& keys, const FaceRecord& face, bool without_families) {
  if (face.families.empty()) return without_families;
  if (keys.empty()) return false;
  for (const FaceKey& key : face_keys(face))
    if (!keys.contains(key)) return false;
  return true;
}

std::optional<LegacyFamilies> read_face_legacy_families(const FontDatabase& database, FaceId id) {
  const FaceRecord* face = database.face(id);
  if (face == nullptr) return std::nullopt;
  return face->legacy;
}

std::optional<std::vector<std::string>> read_face_legacy_family_names(const FontDatabase& database, FaceId id) {
  const FaceRecord* face = database.face(id);
  if (face == nullptr) return std::nullopt;
  return face->legacy.names;
}

void index_legacy_families(LegacyFamilyIndex& index, const FontDatabase& database) {
  database.for_each_face([&](FaceId id, const FaceRecord& face) {
    if (!index.indexed_faces.insert(id).second) return;
    const LegacyFamilies& legacy = face.legacy;
    if (legacy.names.empty()) return;
    std::vector<std::string> lowered;
    lowered.reserve(legacy.names.size());
    for (const std::string& name : legacy.names) {
      std::string key = platform::text::to_lower_full(name);
      auto [entry, created] = index.by_family.try_emplace(key);
      if (created) entry->second.family_name = name;
      entry->second.faces.emplace_back(id, legacy.subfamily_italic);
      lowered.push_back(std::move(key));
    }
    index.legacy_names_by_face[id] = std::move(lowered);
  });
}

}  // namespace penlark::style
