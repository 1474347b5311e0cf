#pragma once
// Small formatters that turn lists of records into the texts of reports,
// refusals, export notes and matching keys, item by item in input order.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"

namespace penlark::ooxml {

// "opaque-run/{bytes}b/{свой|чужой}" per target run, joined by one space:
// "свой" when the run's XML equals one of the known runs byte for byte.
std::string describe_target_opaque_runs(std::span<const std::string> target_runs,
                                        std::span<const std::string> known_runs);
// Non-overlapping occurrences of `needle` in each text, left to right; an
// empty needle counts every character boundary.
std::vector<std::uint64_t> count_occurrences_each(std::span<const std::string> texts, std::string_view needle);
// "{name}:{count}" per entry, in the map's order.
std::vector<std::string> format_count_entries(const std::map<std::string, std::uint64_t>& counts);

struct TextBoxEntry {
  std::string first;
  std::optional<std::string> second;
};
// "{first}: {second}" when the second text is present and not empty, else the first.
std::vector<std::string> format_text_box_entries(std::span<const TextBoxEntry> entries);

struct TabStopDescription {
  std::uint8_t kind = 0;  // 0 left, 1 center, 2 right, 3 decimal
  std::int32_t position_twips = 0;
  std::optional<std::string> leader;
};
// "{kind} {position}pt {leader|none}", the position in points with two decimals.
std::vector<std::string> describe_tab_stops(std::span<const TabStopDescription> tab_stops);

struct PartInventoryRow {
  std::string name;
  std::string compression;  // "stored", "deflated" or "unsupported"
  std::string sha256;
  std::uint64_t size = 0;
};
std::vector<PartInventoryRow> build_part_inventory_entries(std::span<const opc::PackagePartEntry> parts);

struct CommentRecord {
  std::string first;
  std::string xml;
};
// "{first}{xml without w:id attributes}" per comment.
std::vector<std::string> comment_match_keys(std::span<const CommentRecord> comments);
// A copy of the XML text without any w:id="..." attribute.
std::string strip_w_id_attributes(std::string_view xml);

}  // namespace penlark::ooxml
