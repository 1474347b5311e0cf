#include "native_measurement/family_lookup.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "font_source/environment.hpp"
#include "font_source/font_paths.hpp"
#include "native_measurement/measurement_context.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/case_mapping.hpp"

namespace penlark::style {
namespace {

struct WeightSuffix {
  std::string_view suffix;
  std::uint16_t weight;
};

constexpr std::array<WeightSuffix, 12> kWeightSuffixes = {{
    {" thin", 100},
    {" extralight", 200},
    {" ultralight", 200},
    {" light", 300},
    {" semilight", 350},
    {" medium", 500},
    {" semibold", 600},
    {" demibold", 600},
    {" extrabold", 800},
    {" ultrabold", 800},
    {" black", 900},
    {" heavy", 900},
}};

constexpr std::array<std::string_view, 8> kCalibriGroup = {"Carlito",   "Arial",          "Liberation Sans",
                                                           "Segoe UI",  "Helvetica",      "Helvetica Neue",
                                                           "Arial Unicode MS", "DejaVu Sans"};
constexpr std::array<std::string_view, 6> kCambriaGroup = {"Caladea", "Times New Roman", "Liberation Serif",
                                                           "Georgia", "Times",           "DejaVu Sans"};
constexpr std::array<std::string_view, 6> kGeorgiaGroup = {"Gelasio",          "Georgia", "Times New Roman",
                                                           "Liberation Serif", "Times",   "DejaVu Sans"};
constexpr std::array<std::string_view, 7> kMonoGroup = {"Menlo",  "Courier New", "Liberation Mono", "Courier",
                                                        "Monaco", "SF Mono",     "DejaVu Sans"};
constexpr std::array<std::string_view, 8> kSerifGroup = {"Times New Roman", "Liberation Serif", "Georgia",
                                                         "Palatino",        "Times",            "New York",
                                                         "Times Roman",     "DejaVu Sans"};
constexpr std::array<std::string_view, 10> kDefaultGroup = {"Arial",     "Liberation Sans", "Segoe UI",
                                                            "Calibri",   "Helvetica",       "Helvetica Neue",
                                                            "Avenir",    "Geneva",          "Arial Unicode MS",
                                                            "DejaVu Sans"};

constexpr std::uint8_t kNormalStretch = 5;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

std::span<const std::string_view> fallback_family_candidates(std::span<const std::string> families) {
  const std::string first = families.empty() ? std::string() : platform::text::ascii_lowercase(families.front());
  if (contains(first, "calibri")) return kCalibriGroup;
  if (contains(first, "cambria")) return kCambriaGroup;
  if (contains(first, "georgia")) return kGeorgiaGroup;
  if (contains(first, "courier") || contains(first, "menlo") ||
      (contains(first, "mono") && !contains(first, "monotype")) || contains(first, "consol"))
    return kMonoGroup;
  if (contains(first, "constantia") || contains(first, "times") || contains(first, "palatino") ||
      contains(first, "roman") || contains(first, "serif"))
    return kSerifGroup;
  return kDefaultGroup;
}

std::optional<ResolvedFontFace> make_found_face_record(const FontDatabase& database,
                                                       std::span<const std::string> families,
                                                       std::string_view matched, FaceId id,
                                                       std::string_view source_ref) {
  const FaceRecord* face = database.face(id);
  if (face == nullptr) return std::nullopt;
  ResolvedFontFace out;
  out.lookup.status = "found";
  out.lookup.requested_family_chain.assign(families.begin(), families.end());
  out.lookup.source_ref = std::string(source_ref);
  out.lookup.resolved_family_name = std::string(matched);
  out.lookup.resolved_post_script_name = face->post_script_name;
  out.face_key = face->post_script_name;
  out.face_id = id;
  return out;
}

std::optional<FaceId> lookup_weight_suffix_family(const FontDatabase& database, std::string_view family,
                                                  FaceStyle style) {
  const std::string lower = platform::text::ascii_lowercase(family);
  for (const WeightSuffix& row : kWeightSuffixes) {
    if (!lower.ends_with(row.suffix)) continue;
    std::string_view base = family.substr(0, family.size() - row.suffix.size());
    // Trailing white space only: what is left of the trimmed text's end.
    const std::string_view trimmed = trim_white_space(base);
    base = trimmed.empty() ? std::string_view() : base.substr(0, trimmed.data() - base.data() + trimmed.size());
    if (base.empty()) continue;
    return database.query(base, row.weight, kNormalStretch, style);
  }
  return std::nullopt;
}

std::optional<ResolvedFontFace> lookup_family_chain(const FontDatabase& database, const LegacyFamilyIndex& index,
                                                    std::span<const std::string> families, bool bold,
                                                    FaceStyle style) {
  const std::uint16_t weight = bold ? 700 : 400;
  for (const std::string& name : families) {
    const std::optional<FaceId> direct = database.query(name, weight, kNormalStretch, style);
    const std::string key = platform::text::to_lower_full(trim_white_space(name));
    std::optional<FaceId> legacy;
    if (const auto entry = index.by_family.find(key); entry != index.by_family.end()) {
      FontDatabase temporary;
      std::map<FaceId, FaceId> searched_of;
      for (const auto& [id, subfamily_italic] : entry->second.faces) {
        const FaceRecord* face = database.face(id);
        if (face == nullptr) continue;
        FaceRecord copy = *face;
        copy.families = {FamilyName{entry->second.family_name, 0x0409}};
        if (copy.style == FaceStyle::Normal && subfamily_italic) copy.style = FaceStyle::Italic;
        searched_of.emplace(temporary.push(std::move(copy)), id);
      }
      if (const auto found = temporary.query(entry->second.family_name, weight, kNormalStretch, style))
        legacy = searched_of.at(*found);
    }
    if (direct) {
      if (!legacy || *legacy == *direct) return make_found_face_record(database, families, name, *direct, kSourceNative);
      const auto names = index.legacy_names_by_face.find(*direct);
      if (names == index.legacy_names_by_face.end() ||
          std::find(names->second.begin(), names->second.end(), key) != names->second.end())
        return make_found_face_record(database, families, name, *direct, kSourceNative);
      return make_found_face_record(database, families, name, *legacy, kSourceLegacy);
    }
    if (legacy) {
      const auto suffix = lookup_weight_suffix_family(database, name, style);
      return make_found_face_record(database, families, name, *legacy,
                                    suffix && *suffix == *legacy ? kSourceWeightSuffix : kSourceLegacy);
    }
  }
  for (const std::string& name : families)
    if (const auto suffix = lookup_weight_suffix_family(database, name, style))
      return make_found_face_record(database, families, name, *suffix, kSourceWeightSuffix);

  for (const std::string_view candidate : fallback_family_candidates(families)) {
    const auto id = database.query(candidate, weight, kNormalStretch, style);
    if (!id) continue;
    const FaceRecord* face = database.face(*id);
    if (face == nullptr) return std::nullopt;
    const std::string face_family = face->families.empty() ? face->post_script_name : face->families.front().name;
    ResolvedFontFace out;
    out.lookup.status = "fallback-selected";
    out.lookup.requested_family_chain.assign(families.begin(), families.end());
    out.lookup.source_ref = std::string(kSourceNative);
    out.lookup.resolved_family_name =
        families.empty() ? (face->families.empty() ? std::nullopt : std::optional(face->families.front().name))
                         : std::optional(families.front());
    out.lookup.resolved_post_script_name = face->post_script_name;
    out.lookup.measurement_fallback_family = face_family;
    out.face_key = face->post_script_name;
    out.face_id = *id;
    return out;
  }
  return std::nullopt;
}

bool family_resolves_as_found(const FontDatabase& database, const LegacyFamilyIndex& index, std::string_view family) {
  const std::string chain[] = {std::string(family)};
  const auto found = lookup_family_chain(database, index, chain, false, FaceStyle::Normal);
  return found && found->lookup.status == "found";
}

std::optional<std::string> face_source_path_text(const FaceRecord& face) {
  if (!face.path) return std::nullopt;
  return display_path(*face.path);
}

std::optional<FaceFileDetails> lookup_font_face_for_family(TextMeasurementContext& context, std::string_view family,
                                                           bool bold, bool italic) {
  const std::string chain[] = {std::string(family)};
  const FontLookupOutcome outcome = resolve_font_face_cached(context, chain, bold, italic);
  const auto* resolved = std::get_if<FontLookupResolved>(&outcome);
  if (resolved == nullptr || !resolved->face.face_id) return std::nullopt;
  const FaceRecord* face = context.impl().database.face(*resolved->face.face_id);
  if (face == nullptr) return std::nullopt;
  auto path = face_source_path_text(*face);
  if (!path) return std::nullopt;
  return FaceFileDetails{std::move(*path), face->post_script_name, face->index, face->weight,
                         face->style != FaceStyle::Normal};
}

}  // namespace penlark::style
