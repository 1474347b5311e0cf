#pragma once
// Family chains resolved to one face: a name as the database knows it, a
// legacy (name table) family through the legacy index, a family with a
// weight word appended, and last the fallback group the first name chooses.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "font_search/face_keys.hpp"
#include "font_search/font_database.hpp"
#include "penlark-style/native_measurement/text_measurement.hpp"

namespace penlark::style {

inline constexpr std::string_view kSourceNative = "native-system-fontstore";
inline constexpr std::string_view kSourceLegacy = "native-system-fontstore-legacy-family";
inline constexpr std::string_view kSourceWeightSuffix = "native-system-fontstore-weight-suffix";

std::optional<ResolvedFontFace> lookup_family_chain(const FontDatabase& database, const LegacyFamilyIndex& index,
                                                    std::span<const std::string> families, bool bold, FaceStyle style);
// " semibold" and its kin: the base family at the suffix's weight.
std::optional<FaceId> lookup_weight_suffix_family(const FontDatabase& database, std::string_view family,
                                                  FaceStyle style);
// The fallback families the first requested name chooses.
std::span<const std::string_view> fallback_family_candidates(std::span<const std::string> families);
std::optional<ResolvedFontFace> make_found_face_record(const FontDatabase& database,
                                                       std::span<const std::string> families,
                                                       std::string_view matched, FaceId id,
                                                       std::string_view source_ref);
bool family_resolves_as_found(const FontDatabase& database, const LegacyFamilyIndex& index, std::string_view family);

struct FaceFileDetails {
  std::string path;
  std::string post_script_name;
  std::uint32_t face_index = 0;
  std::uint16_t weight = 400;
  bool italic = false;
};

// The file of the face a family resolves to directly; none for fallbacks and
// for faces held only in memory.
std::optional<FaceFileDetails> lookup_font_face_for_family(TextMeasurementContext& context, std::string_view family,
                                                           bool bold, bool italic);
std::optional<std::string> face_source_path_text(const FaceRecord& face);

}  // namespace penlark::style
