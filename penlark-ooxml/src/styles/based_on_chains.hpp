#pragma once
// Resolution of per-style values along basedOn chains in linear time. A
// style's resolved value is its own value with every part it leaves unset
// taken from the nearest style of its chain that sets it; a chain ends at a
// style without a base or whose base is not in the family, and at the first
// repeated id. Styles form a graph with at most one base each, so every
// chain ends in a root or runs into one cycle: values are computed once per
// style, tails from their bases and each cycle by two laps around it, which
// keeps hostile styles parts with long chains from costing quadratic time.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::ooxml::detail {

template <class T>
using StyleFamilyMap = std::map<std::string, T, std::less<>>;

// `own`: every style of the family with its own value. `based_on`: style id
// to the id its basedOn names. `fill(nearer, farther)` fills the parts
// `nearer` leaves unset from `farther`. Returns every style of `own` with its
// resolved value.
template <class Value, class Fill>
StyleFamilyMap<Value> resolve_along_based_on(const StyleFamilyMap<Value>& own,
                                             const StyleFamilyMap<std::string>& based_on, Fill fill) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<const std::string*> ids;
  std::vector<const Value*> values;
  ids.reserve(own.size());
  values.reserve(own.size());
  for (const auto& [id, value] : own) {
    ids.push_back(&id);
    values.push_back(&value);
  }
  // `ids` is sorted, so a base is found by binary search.
  const auto index_of = [&](std::string_view id) {
    const auto found = std::lower_bound(ids.begin(), ids.end(), id,
                                        [](const std::string* entry, std::string_view key) { return *entry < key; });
    return found != ids.end() && **found == id ? static_cast<std::size_t>(found - ids.begin()) : kNone;
  };
  std::vector<std::size_t> base(ids.size(), kNone);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto link = based_on.find(*ids[i]);
    if (link != based_on.end()) base[i] = index_of(link->second);
  }

  enum class Mark : unsigned char { Unvisited, OnPath, Done };
  std::vector<Mark> mark(ids.size());  // value-initialised: all Unvisited
  std::vector<std::size_t> path_position(ids.size(), kNone);
  std::vector<Value> resolved(ids.size());

  std::vector<std::size_t> path;
  for (std::size_t start = 0; start < ids.size(); ++start) {
    if (mark[start] != Mark::Unvisited) continue;
    path.clear();
    std::size_t current = start;
    while (current != kNone && mark[current] == Mark::Unvisited) {
      mark[current] = Mark::OnPath;
      path_position[current] = path.size();
      path.push_back(current);
      current = base[current];
    }
    std::size_t tail_end = path.size();
    if (current != kNone && mark[current] == Mark::OnPath) {
      // The path runs into a cycle from path[cycle_start] to its end; every
      // member's chain is the whole cycle, nearest first. Two backward laps
      // let each member see all the others.
      const std::size_t cycle_start = path_position[current];
      const std::size_t length = path.size() - cycle_start;
      Value carried{};
      for (std::size_t step = 2 * length; step-- > 0;) {
        const std::size_t member = path[cycle_start + step % length];
        Value value = *values[member];
        fill(value, carried);
        carried = value;
        if (step < length) resolved[member] = std::move(value);
      }
      for (std::size_t k = cycle_start; k < path.size(); ++k) mark[path[k]] = Mark::Done;
      tail_end = cycle_start;
    }
    // The rest of the path, farthest first, each from its resolved base.
    for (std::size_t k = tail_end; k-- > 0;) {
      const std::size_t style = path[k];
      Value value = *values[style];
      if (base[style] != kNone) fill(value, resolved[base[style]]);
      resolved[style] = std::move(value);
      mark[style] = Mark::Done;
    }
  }

  StyleFamilyMap<Value> out;
  for (std::size_t i = 0; i < ids.size(); ++i) out.emplace_hint(out.end(), *ids[i], std::move(resolved[i]));
  return out;
}

}  // namespace penlark::ooxml::detail
