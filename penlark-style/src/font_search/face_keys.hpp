#pragma once
// Face keys, where fonts of several layers meet, and the legacy family index
// that finds faces by the family names of their naming tables.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "font_search/font_database.hpp"

namespace penlark::style {

// (family lower-cased with full Unicode mapping, weight, style 0 upright / 1
// italic / 2 oblique, stretch 1..9).
struct FaceKey {
  std::string family;
  std::uint16_t weight = 400;
  std::uint8_t style = 0;
  std::uint8_t stretch = 5;
  auto operator<=>(const FaceKey&) const = default;
};

using FaceKeySet = std::set<FaceKey>;

// One key per entry of the face's families list.
std::vector<FaceKey> face_keys(const FaceRecord& face);
// The keys of every live face.
FaceKeySet database_face_keys(const FontDatabase& database);

// Every key of the face is in the set. A face without family names counts
// as `without_families`.
bool face_keys_all_present(const FaceKeySet& keys, const FaceRecord& face, bool without_families);

struct LegacyFamilyEntry {
  std::string family_name;                          // as first read, trimmed, case kept
  std::vector<std::pair<FaceId, bool>> faces;       // (face, subfamily italic) in indexing order
  bool operator==(const LegacyFamilyEntry&) const = default;
};

struct LegacyFamilyIndex {
  std::map<std::string, LegacyFamilyEntry> by_family;  // lower-cased legacy name -> entry
  std::set<FaceId> indexed_faces;
  std::map<FaceId, std::vector<std::string>> legacy_names_by_face;  // lower-cased
  bool operator==(const LegacyFamilyIndex&) const = default;
};

// The face's legacy families and italic test; none when no face has the id.
std::optional<LegacyFamilies> read_face_legacy_families(const FontDatabase& database, FaceId id);
std::optional<std::vector<std::string>> read_face_legacy_family_names(const FontDatabase& database, FaceId id);

// Indexes every live face not indexed before.
void index_legacy_families(LegacyFamilyIndex& index, const FontDatabase& database);

}  // namespace penlark::style
