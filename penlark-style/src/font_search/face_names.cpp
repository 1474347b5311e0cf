#include "font_search/face_names.hpp"

#include <algorithm>

#include "font_source/environment.hpp"
#include "platform/text/case_mapping.hpp"

namespace penlark::style {
namespace {

constexpr std::uint16_t kEnglishUnitedStates = 0x0409;

bool is_unicode_platform(const NameEntry& entry) { return entry.platform_id == 0 || entry.platform_id == 3; }

std::vector<FamilyName> collect_families(std::span<const NameEntry> names, std::uint16_t name_id) {
  std::vector<FamilyName> families;
  auto add = [&](std::string name, std::uint16_t language) {
    for (const FamilyName& known : families)
      if (known.name == name) return;
    families.push_back({std::move(name), language});
  };
  for (const NameEntry& entry : names) {
    if (entry.name_id != name_id || !is_unicode_platform(entry)) continue;
    if (auto text = decode_name(entry)) add(std::move(*text), entry.platform_id == 3 ? entry.language_id : 0);
  }
  const bool has_english = std::any_of(families.begin(), families.end(),
                                       [](const FamilyName& f) { return f.language == kEnglishUnitedStates; });
  if (!has_english) {
    for (const NameEntry& entry : names) {
      if (entry.name_id != name_id || entry.platform_id != 1 || entry.encoding_id != 0) continue;
      if (auto text = decode_name(entry)) {
        add(std::move(*text), entry.language_id == 0 ? kEnglishUnitedStates : entry.language_id);
        break;
      }
    }
  }
  std::stable_partition(families.begin(), families.end(),
                        [](const FamilyName& f) { return f.language == kEnglishUnitedStates; });
  return families;
}

}  // namespace

std::vector<FamilyName> read_typographic_families(std::span<const NameEntry> names) {
  auto families = collect_families(names, 16);
  if (families.empty()) families = collect_families(names, 1);
  return families;
}

std::string read_post_script_name(std::span<const NameEntry> names) {
  for (const bool unicode : {true, false})
    for (const NameEntry& entry : names)
      if (entry.name_id == 6 && is_unicode_platform(entry) == unicode)
        if (auto text = decode_name(entry)) return std::move(*text);
  return {};
}

LegacyFamilies read_legacy_families(std::span<const NameEntry> names) {
  LegacyFamilies out;
  for (const NameEntry& entry : names) {
    if (entry.name_id != 2) continue;
    if (const auto text = decode_name(entry)) {
      const std::string lower = platform::text::to_lower_full(*text);
      if (lower.find("italic") != std::string::npos || lower.find("oblique") != std::string::npos)
        out.subfamily_italic = true;
    }
  }
  for (const bool windows : {true, false}) {
    for (const NameEntry& entry : names) {
      if (entry.name_id != 1 || (entry.platform_id == 3) != windows) continue;
      const auto text = decode_name(entry);
      if (!text) continue;
      const std::string_view trimmed = trim_white_space(*text);
      if (trimmed.empty() || std::find(out.names.begin(), out.names.end(), trimmed) != out.names.end()) continue;
      out.names.emplace_back(trimmed);
    }
    if (!out.names.empty()) break;
  }
  return out;
}

}  // namespace penlark::style
