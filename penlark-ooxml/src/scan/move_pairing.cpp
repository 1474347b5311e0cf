#include "penlark-ooxml/scan/move_pairing.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <queue>
#include <string_view>
#include <tuple>

namespace penlark::ooxml {
namespace {

constexpr std::string_view kMoveNamePrefix = "j3-move-";

// The number a "j3-move-<digits>" name carries, when it is 1 to 4294967295.
// Leading zeros do not count against the range.
std::optional<std::uint32_t> numbered_move_name(std::string_view name) {
  if (!name.starts_with(kMoveNamePrefix)) return std::nullopt;
  std::string_view digits = name.substr(kMoveNamePrefix.size());
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  if (value == 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

std::uint32_t move_number_for_name(std::string_view name) {
  if (auto number = numbered_move_name(name)) return *number;
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  hash &= 0x7FFFFFFFu;
  return hash == 0 ? 1 : hash;
}

std::optional<MoveRangeKind> range_start_kind(std::string_view local_name) {
  if (local_name == "moveFromRangeStart") return MoveRangeKind::From;
  if (local_name == "moveToRangeStart") return MoveRangeKind::To;
  return std::nullopt;
}

std::optional<MoveRangeKind> range_end_kind(std::string_view local_name) {
  if (local_name == "moveFromRangeEnd") return MoveRangeKind::From;
  if (local_name == "moveToRangeEnd") return MoveRangeKind::To;
  return std::nullopt;
}

std::optional<MoveRangeKind> moved_run_kind(std::string_view local_name) {
  if (local_name == "moveFrom") return MoveRangeKind::From;
  if (local_name == "moveTo") return MoveRangeKind::To;
  return std::nullopt;
}

// For every moved run of one kind inside a paragraph, the narrowest paired
// range of that kind that holds its start strictly (the earliest on equal
// spans). Sweeps the runs by position with the ranges opened so far in a heap
// ordered by (span, document order); a range whose end has been passed can
// never hold a later run, so it is dropped when it surfaces.
void assign_move_numbers(const std::vector<PairedMoveRange>& ranges, MoveRangeKind kind,
                         std::span<const MoveMarkerRecord> markers, std::map<std::uint64_t, std::uint32_t>& out) {
  struct Open {
    std::uint64_t span;
    std::size_t order;
  };
  std::vector<std::size_t> by_start;
  for (std::size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].kind == kind) by_start.push_back(i);
  if (by_start.empty()) return;
  std::stable_sort(by_start.begin(), by_start.end(),
                   [&](std::size_t a, std::size_t b) { return ranges[a].start < ranges[b].start; });

  std::vector<std::uint64_t> runs;
  for (const MoveMarkerRecord& marker : markers)
    if (marker.in_paragraph && moved_run_kind(marker.local_name) == kind) runs.push_back(marker.start);
  std::sort(runs.begin(), runs.end());

  auto wider = [](const Open& a, const Open& b) { return std::tie(a.span, a.order) > std::tie(b.span, b.order); };
  std::priority_queue<Open, std::vector<Open>, decltype(wider)> open(wider);
  std::size_t next = 0;
  for (std::uint64_t run : runs) {
    for (; next < by_start.size() && ranges[by_start[next]].start < run; ++next) {
      const PairedMoveRange& range = ranges[by_start[next]];
      open.push({range.end - range.start, by_start[next]});
    }
    while (!open.empty() && ranges[open.top().order].end <= run) open.pop();
    if (!open.empty()) out[run] = ranges[open.top().order].move_number;
  }
}

}  // namespace

std::vector<PairedMoveRange> pair_move_range_starts(std::span<const MoveRangeStart> starts,
                                                    const MoveKindsByName& kinds_by_name,
                                                    const MoveRangeEndsByKey& ends_by_key) {
  // End lists come in document order, which is ascending unless range ends
  // nest; only lists out of order are sorted, into copies.
  MoveRangeEndsByKey sorted_copies;
  for (const auto& [key, ends] : ends_by_key) {
    if (std::is_sorted(ends.begin(), ends.end())) continue;
    std::vector<std::uint64_t>& copy = sorted_copies[key] = ends;
    std::sort(copy.begin(), copy.end());
  }
  auto ends_of = [&](const MoveRangeEndsByKey::key_type& key) -> const std::vector<std::uint64_t>* {
    if (auto copy = sorted_copies.find(key); copy != sorted_copies.end()) return &copy->second;
    auto entry = ends_by_key.find(key);
    return entry == ends_by_key.end() ? nullptr : &entry->second;
  };

  std::vector<PairedMoveRange> paired;
  for (const MoveRangeStart& start : starts) {
    auto kinds = kinds_by_name.find(start.name);
    if (kinds == kinds_by_name.end() || !kinds->second.contains(MoveRangeKind::From) ||
        !kinds->second.contains(MoveRangeKind::To))
      continue;
    const std::vector<std::uint64_t>* ends = ends_of({start.kind, start.id});
    if (!ends) continue;
    auto end = std::upper_bound(ends->begin(), ends->end(), start.start);
    if (end == ends->end()) continue;
    paired.push_back({
        .kind = start.kind,
        .start = start.start,
        .end = *end,
        .id = start.id,
        .move_number = move_number_for_name(start.name),
    });
  }
  return paired;
}

MoveRangePairing pair_tracked_move_ranges(const BodySourceIndex& index) {
  std::vector<MoveRangeStart> starts;
  MoveKindsByName kinds_by_name;
  MoveRangeEndsByKey ends_by_key;
  for (const MoveMarkerRecord& marker : index.move_markers) {
    if (auto kind = range_start_kind(marker.local_name)) {
      if (!marker.id || !marker.name || marker.name->empty()) continue;
      starts.push_back({*kind, *marker.name, *marker.id, marker.start});
      kinds_by_name[*marker.name].insert(*kind);
    } else if (auto end_kind = range_end_kind(marker.local_name)) {
      if (marker.id) ends_by_key[{*end_kind, *marker.id}].push_back(marker.end);
    }
  }

  std::vector<PairedMoveRange> ranges = pair_move_range_starts(starts, kinds_by_name, ends_by_key);
  MoveRangePairing pairing;
  for (const PairedMoveRange& range : ranges) {
    auto& moves = range.kind == MoveRangeKind::To ? pairing.to_range_moves : pairing.from_range_moves;
    moves.emplace(range.id, range.move_number);
  }
  assign_move_numbers(ranges, MoveRangeKind::From, index.move_markers, pairing.move_number_by_start);
  assign_move_numbers(ranges, MoveRangeKind::To, index.move_markers, pairing.move_number_by_start);
  return pairing;
}

}  // namespace penlark::ooxml
