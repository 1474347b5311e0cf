#pragma once
// The fallback face for a character a font lacks: first among the fallback
// fonts already loaded, then in a fixed list of families that cover other
// scripts, last among every face of the database. A chosen face is kept as a
// standalone TrueType file (at most 64 MiB) in the caller's state, which
// memoises every answer and holds at most eight fonts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "font_search/font_database.hpp"
#include "sfnt/font_bytes.hpp"

namespace penlark::style {

inline constexpr std::size_t kMaxLoadedFallbackFonts = 8;

// The candidate families, in the order they are tried.
std::span<const std::string_view> script_fallback_families();

struct LoadedFallbackFont {
  std::string family;
  FontBytes data;  // a standalone font: face index 0
};

struct FallbackAnswer {
  bool found = false;
  std::size_t index = 0;  // into `loaded`, meaningful when found
  bool operator==(const FallbackAnswer&) const = default;
};

struct ScriptFallbackState {
  std::vector<LoadedFallbackFont> loaded;
  std::map<char32_t, FallbackAnswer> by_character;
  std::map<std::string, std::optional<FaceId>, std::less<>> by_family;
  std::set<FaceId> unusable;
};

FallbackAnswer select_script_fallback_family(ScriptFallbackState& state, const FontDatabase& database, char32_t c);

// |weight - 400| + 1000 when not upright + 100 when not normal width.
std::uint64_t family_face_score(const FaceRecord& face);
// Source size + 1e9 when not upright + 1e6 x |weight - 400|; none when the
// source's size cannot be read or exceeds 256 MiB.
std::optional<std::uint64_t> fallback_face_score(const FaceRecord& face);

struct FallbackFaceMissing {};     // gone from the database, or its file cannot be opened
struct FallbackFaceNotUsable {};   // no parse, no 'glyf', no extraction, over 64 MiB
struct FallbackFaceNotCovering {}; // has 'glyf' but no glyph for the character
using FallbackFaceLoad = std::variant<FontBytes, FallbackFaceMissing, FallbackFaceNotUsable, FallbackFaceNotCovering>;

// Coverage tested before outlines; a face without the glyph is not usable.
FallbackFaceLoad load_candidate_fallback_face(const FontDatabase& database, FaceId id, char32_t c);
// Outlines tested before coverage.
FallbackFaceLoad load_scanned_fallback_face(const FontDatabase& database, FaceId id, char32_t c);

// The faces eligible for the database-wide scan with their scores, sorted by
// score, then face id.
std::vector<std::pair<std::uint64_t, FaceId>> collect_fallback_scan_faces(const FontDatabase& database,
                                                                           const std::set<FaceId>& unusable);

// Characters never given a fallback: controls, the space and white space.
bool is_fallback_exempt(char32_t c);

}  // namespace penlark::style
