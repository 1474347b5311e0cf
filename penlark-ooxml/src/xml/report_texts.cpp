// Report and diagnostic texts.

#include "penlark-ooxml/xml/report_texts.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/hash/hash.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {

std::string describe_target_opaque_runs(std::span<const std::string> target_runs,
                                        std::span<const std::string> known_runs) {
  std::string out;
  for (const std::string& run : target_runs) {
    if (!out.empty()) out += ' ';
    const bool known = std::find(known_runs.begin(), known_runs.end(), run) != known_runs.end();
    out += fmt::format("opaque-run/{}b/{}", run.size(), known ? "свой" : "чужой");
  }
  return out;
}

std::vector<std::uint64_t> count_occurrences_each(std::span<const std::string> texts, std::string_view needle) {
  std::vector<std::uint64_t> counts;
  counts.reserve(texts.size());
  for (const std::string& text : texts) {
    if (needle.empty()) {
      counts.push_back(platform::text::count_scalars(text) + 1);
      continue;
    }
    std::uint64_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) {
      ++count;
    }
    counts.push_back(count);
  }
  return counts;
}

std::vector<std::string> format_count_entries(const std::map<std::string, std::uint64_t>& counts) {
  std::vector<std::string> out;
  out.reserve(counts.size());
  for (const auto& [name, count] : counts) out.push_back(fmt::format("{}:{}", name, count));
  return out;
}

std::vector<std::string> format_text_box_entries(std::span<const TextBoxEntry> entries) {
  std::vector<std::string> out;
  out.reserve(entries.size());
  for (const TextBoxEntry& entry : entries) {
    out.push_back(entry.second && !entry.second->empty() ? fmt::format("{}: {}", entry.first, *entry.second)
                                                         : entry.first);
  }
  return out;
}

std::vector<std::string> describe_tab_stops(std::span<const TabStopDescription> tab_stops) {
  static constexpr std::string_view kKinds[] = {"left", "center", "right", "decimal"};
  std::vector<std::string> out;
  out.reserve(tab_stops.size());
  for (const TabStopDescription& tab : tab_stops) {
    const std::int64_t position = tab.position_twips;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(position < 0 ? -position : position);
    out.push_back(fmt::format("{} {}{}.{:02}pt {}", kKinds[tab.kind & 3], position < 0 ? "-" : "", magnitude / 20,
                              magnitude % 20 * 5, tab.leader.value_or("none")));
  }
  return out;
}

std::vector<PartInventoryRow> build_part_inventory_entries(std::span<const opc::PackagePartEntry> parts) {
  std::vector<PartInventoryRow> rows;
  rows.reserve(parts.size());
  for (const opc::PackagePartEntry& part : parts) {
    const std::string_view label = part.compression == opc::PartCompression::Stored    ? "stored"
                                   : part.compression == opc::PartCompression::Deflate ? "deflated"
                                                                                       : "unsupported";
    rows.push_back({part.name, std::string(label), platform::hash::sha256_hex(part.bytes), part.bytes.size()});
  }
  return rows;
}

std::string strip_w_id_attributes(std::string_view xml) {
  std::string out;
  out.reserve(xml.size());
  constexpr std::string_view kAttribute = " w:id=\"";
  while (true) {
    const std::size_t at = xml.find(kAttribute);
    const std::size_t close = at == std::string_view::npos ? at : xml.find('"', at + kAttribute.size());
    if (close == std::string_view::npos) break;
    out.append(xml.substr(0, at));
    xml.remove_prefix(close + 1);
  }
  out.append(xml);
  return out;
}

std::vector<std::string> comment_match_keys(std::span<const CommentRecord> comments) {
  std::vector<std::string> keys;
  keys.reserve(comments.size());
  for (const CommentRecord& comment : comments) keys.push_back(comment.first + strip_w_id_attributes(comment.xml));
  return keys;
}

}  // namespace penlark::ooxml
