#include "fallback_fonts/script_fallback.hpp"

#include <algorithm>
#include <array>
#include <system_error>

#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "sfnt/font_file.hpp"
#include "sfnt/sfnt_face.hpp"
#include "sfnt/sfnt_writer.hpp"

namespace penlark::style {
namespace {

constexpr std::array<std::string_view, 35> kScriptFallbackFamilies = {
    "Noto Sans Armenian", "Noto Sans Georgian", "Noto Sans Hebrew",   "Noto Sans Arabic",   "Noto Naskh Arabic",
    "Noto Sans Devanagari", "Noto Sans Bengali", "Noto Sans Gurmukhi", "Noto Sans Gujarati", "Noto Sans Tamil",
    "Noto Sans Telugu",   "Noto Sans Kannada",  "Noto Sans Malayalam", "Noto Sans Sinhala",  "Noto Sans Thai",
    "Noto Sans Lao",      "Noto Sans Khmer",    "Noto Sans Myanmar",  "Noto Sans Ethiopic", "Noto Sans Tibetan",
    "Noto Sans Mongolian", "Noto Sans Symbols", "Noto Sans Symbols 2", "Noto Sans Math",    "Noto Sans",
    "DejaVu Sans",        "Arial Unicode MS",   "Liberation Sans",    "Noto Sans CJK SC",   "Noto Sans SC",
    "Noto Sans JP",       "Noto Sans KR",       "Hiragino Sans",      "PingFang SC",        "Apple SD Gothic Neo",
};

constexpr std::array<std::uint32_t, 4> kCoverageTables = {kTagHead, kTagHhea, kTagMaxp, kTagCmap};

bool is_emoji_face(const FaceRecord& face) {
  return platform::text::ascii_lowercase(face.post_script_name).find("emoji") != std::string::npos;
}

enum class Order : std::uint8_t { CoverageFirst, OutlinesFirst };

FallbackFaceLoad load_fallback_face(const FontDatabase& database, FaceId id, char32_t c, Order order) {
  const FaceRecord* face = database.face(id);
  if (face == nullptr) return FallbackFaceMissing{};
  const bool coverage_first = order == Order::CoverageFirst;

  if (face->path && face->data.empty()) {
    const auto file = open_font_file(*face->path);
    if (!file) return FallbackFaceMissing{};
    const auto directory = read_file_face_directory(*file, face->index);
    if (!directory) return FallbackFaceNotUsable{};
    const bool outlines = directory->has(kTagGlyf);
    if (!coverage_first && !outlines) return FallbackFaceNotUsable{};
    const auto tables = read_face_from_file(*file, face->index, kCoverageTables);
    const auto parsed = tables ? SfntFace::parse(tables->span(), 0) : std::nullopt;
    if (!parsed) return FallbackFaceNotUsable{};
    if (!parsed->glyph_for(c)) return coverage_first ? FallbackFaceLoad{FallbackFaceNotUsable{}} : FallbackFaceNotCovering{};
    if (!outlines) return FallbackFaceNotUsable{};
    auto whole = read_face_from_file(*file, face->index, {}, kMaxStandaloneFaceBytes);
    if (!whole) return FallbackFaceNotUsable{};
    return std::move(*whole);
  }

  const auto parsed = SfntFace::parse(face->data.span(), face->index);
  if (!parsed) return FallbackFaceNotUsable{};
  const bool outlines = parsed->has_table(kTagGlyf);
  if (!coverage_first && !outlines) return FallbackFaceNotUsable{};
  if (!parsed->glyph_for(c)) return coverage_first ? FallbackFaceLoad{FallbackFaceNotUsable{}} : FallbackFaceNotCovering{};
  if (!outlines) return FallbackFaceNotUsable{};
  // A single font held in memory is shared as it is; a collection member is
  // rebuilt as a file of its own.
  if (face->index == 0 && count_faces(face->data.span()) == 1 && u32_at(face->data.span(), 0) != kTagTtcf) {
    if (face->data.size() > kMaxStandaloneFaceBytes) return FallbackFaceNotUsable{};
    return face->data;
  }
  auto extracted = extract_face_as_sfnt(face->data.span(), face->index);
  if (!extracted) return FallbackFaceNotUsable{};
  return FontBytes::adopt(std::move(*extracted));
}

bool covers(const FontBytes& font, char32_t c) {
  const auto parsed = SfntFace::parse(font.span(), 0);
  return parsed && parsed->glyph_for(c).has_value();
}

std::string first_family_or_system(const FaceRecord& face) {
  return face.families.empty() ? std::string("System") : face.families.front().name;
}

}  // namespace

std::span<const std::string_view> script_fallback_families() { return kScriptFallbackFamilies; }

bool is_fallback_exempt(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || platform::text::is_unicode_white_space(c);
}

std::uint64_t family_face_score(const FaceRecord& face) {
  std::uint64_t score = static_cast<std::uint64_t>(std::abs(int{face.weight} - 400));
  if (face.style != FaceStyle::Normal) score += 1000;
  if (face.stretch != 5) score += 100;
  return score;
}

std::optional<std::uint64_t> fallback_face_score(const FaceRecord& face) {
  std::uint64_t size;
  if (face.path && face.data.empty()) {
    std::error_code ec;
    size = std::filesystem::file_size(*face.path, ec);
    if (ec) return std::nullopt;
  } else {
    size = face.data.size();
  }
  if (size > (256ull << 20)) return std::nullopt;
  std::uint64_t score = size;
  if (face.style != FaceStyle::Normal) score += 1'000'000'000;
  score += 1'000'000ull * static_cast<std::uint64_t>(std::abs(int{face.weight} - 400));
  return score;
}

FallbackFaceLoad load_candidate_fallback_face(const FontDatabase& database, FaceId id, char32_t c) {
  return load_fallback_face(database, id, c, Order::CoverageFirst);
}

FallbackFaceLoad load_scanned_fallback_face(const FontDatabase& database, FaceId id, char32_t c) {
  return load_fallback_face(database, id, c, Order::OutlinesFirst);
}

std::vector<std::pair<std::uint64_t, FaceId>> collect_fallback_scan_faces(const FontDatabase& database,
                                                                           const std::set<FaceId>& unusable) {
  std::vector<std::pair<std::uint64_t, FaceId>> out;
  database.for_each_face([&](FaceId id, const FaceRecord& face) {
    if (unusable.contains(id) || is_emoji_face(face)) return;
    if (const auto score = fallback_face_score(face)) out.emplace_back(*score, id);
  });
  std::stable_sort(out.begin(), out.end());
  return out;
}

FallbackAnswer select_script_fallback_family(ScriptFallbackState& state, const FontDatabase& database, char32_t c) {
  if (const auto known = state.by_character.find(c); known != state.by_character.end()) return known->second;
  auto answer = [&]() -> FallbackAnswer {
    if (is_fallback_exempt(c)) return {};
    for (std::size_t i = 0; i < state.loaded.size(); ++i)
      if (covers(state.loaded[i].data, c)) return {true, i};
    if (state.loaded.size() >= kMaxLoadedFallbackFonts) return {};

    for (const std::string_view name : kScriptFallbackFamilies) {
      auto cached = state.by_family.find(name);
      if (cached == state.by_family.end()) {
        std::optional<FaceId> best;
        std::uint64_t best_score = 0;
        database.for_each_face([&](FaceId id, const FaceRecord& face) {
          if (is_emoji_face(face)) return;
          bool named = false;
          for (const FamilyName& family : face.families)
            named = named || platform::text::equals_ascii_case_insensitive(family.name, name);
          if (!named) return;
          const std::uint64_t score = family_face_score(face);
          if (!best || score < best_score) {
            best = id;
            best_score = score;
          }
        });
        cached = state.by_family.emplace(std::string(name), best).first;
      }
      if (!cached->second) continue;
      FallbackFaceLoad load = load_candidate_fallback_face(database, *cached->second, c);
      if (std::holds_alternative<FallbackFaceMissing>(load)) return {};
      if (auto* bytes = std::get_if<FontBytes>(&load)) {
        state.loaded.push_back({std::string(name), std::move(*bytes)});
        return {true, state.loaded.size() - 1};
      }
    }

    for (const auto& [score, id] : collect_fallback_scan_faces(database, state.unusable)) {
      FallbackFaceLoad load = load_scanned_fallback_face(database, id, c);
      if (std::holds_alternative<FallbackFaceMissing>(load)) return {};
      if (std::holds_alternative<FallbackFaceNotUsable>(load)) {
        state.unusable.insert(id);
        continue;
      }
      if (auto* bytes = std::get_if<FontBytes>(&load)) {
        state.loaded.push_back({first_family_or_system(*database.face(id)), std::move(*bytes)});
        return {true, state.loaded.size() - 1};
      }
    }
    return {};
  }();
  state.by_character[c] = answer;
  return answer;
}

}  // namespace penlark::style
