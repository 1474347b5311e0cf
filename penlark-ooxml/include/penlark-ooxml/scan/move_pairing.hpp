#pragma once
// Pairs the tracked-move ranges that the body source index collected: each
// range start with the nearest following range end of its kind and id, each
// paired range with a move number taken from its name, and each moved run
// inside a paragraph with the narrowest paired range of its kind around it.
// Works on the index alone and cannot fail; every step is O(n log n).

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "penlark-ooxml/scan/streaming_source_index.hpp"

namespace penlark::ooxml {

enum class MoveRangeKind : std::uint8_t { From, To };

struct MoveRangeStart {
  MoveRangeKind kind = MoveRangeKind::From;
  std::string name;  // non-empty
  std::uint32_t id = 0;
  std::uint64_t start = 0;
};

struct PairedMoveRange {
  MoveRangeKind kind = MoveRangeKind::From;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint32_t id = 0;
  std::uint32_t move_number = 0;

  bool operator==(const PairedMoveRange&) const = default;
};

using MoveKindsByName = std::map<std::string, std::set<MoveRangeKind>, std::less<>>;
using MoveRangeEndsByKey = std::map<std::pair<MoveRangeKind, std::uint32_t>, std::vector<std::uint64_t>>;

struct MoveRangePairing {
  // Start of each moved run inside a paragraph -> the move number of the
  // narrowest paired range of its kind that holds it.
  std::map<std::uint64_t, std::uint32_t> move_number_by_start;
  std::set<std::pair<std::uint32_t, std::uint32_t>> to_range_moves;    // (id, move number)
  std::set<std::pair<std::uint32_t, std::uint32_t>> from_range_moves;  // (id, move number)

  bool operator==(const MoveRangePairing&) const = default;
};

// One paired range per start, in the order given, for each start whose name
// has both a "from" and a "to" start and whose (kind, id) has an end after it
// (the nearest one). Starts that do not pair are left out.
std::vector<PairedMoveRange> pair_move_range_starts(std::span<const MoveRangeStart> starts,
                                                    const MoveKindsByName& kinds_by_name,
                                                    const MoveRangeEndsByKey& ends_by_key);

MoveRangePairing pair_tracked_move_ranges(const BodySourceIndex& index);

}  // namespace penlark::ooxml
