#include "styles/based_on_chains.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>

namespace penlark::ooxml::detail {
namespace {

// Two independent parts, each taken from the nearest style that sets it.
struct Pair {
  std::optional<int> a, b;
  bool operator==(const Pair&) const = default;
};

void fill_pair(Pair& nearer, const Pair& farther) {
  if (!nearer.a) nearer.a = farther.a;
  if (!nearer.b) nearer.b = farther.b;
}

// The walk as written out: from the style along basedOn, nearest first,
// stopping at a repeated id or at a base outside the family.
Pair walk(const StyleFamilyMap<Pair>& own, const StyleFamilyMap<std::string>& based_on, const std::string& start) {
  Pair result;
  std::set<std::string> visited;
  std::string current = start;
  while (own.contains(current) && visited.insert(current).second) {
    fill_pair(result, own.at(current));
    const auto base = based_on.find(current);
    if (base == based_on.end()) break;
    current = base->second;
  }
  return result;
}

TEST(BasedOnChains, MatchesTheWalkOnChainsCyclesAndTails) {
  const StyleFamilyMap<Pair> own{
      {"Root", {1, 2}},      {"Child", {3, std::nullopt}}, {"Grandchild", {}},  {"Self", {std::nullopt, 9}},
      {"C1", {10, std::nullopt}}, {"C2", {std::nullopt, 20}}, {"C3", {}},       {"Tail", {}},
      {"Outside", {}},
  };
  const StyleFamilyMap<std::string> based_on{
      {"Child", "Root"}, {"Grandchild", "Child"}, {"Self", "Self"}, {"C1", "C2"},
      {"C2", "C3"},      {"C3", "C1"},            {"Tail", "C3"},   {"Outside", "NotInFamily"},
  };
  const auto resolved = resolve_along_based_on(own, based_on, fill_pair);
  const StyleFamilyMap<Pair> expected{
      {"Root", {1, 2}},  {"Child", {3, 2}},  {"Grandchild", {3, 2}}, {"Self", {std::nullopt, 9}},
      {"C1", {10, 20}},  {"C2", {10, 20}},   {"C3", {10, 20}},       {"Tail", {10, 20}},
      {"Outside", {}},
  };
  EXPECT_EQ(resolved, expected);
}

TEST(BasedOnChains, MatchesTheWalkOnRandomFamilies) {
  std::mt19937 random(7);
  for (int round = 0; round < 500; ++round) {
    const int size = 1 + static_cast<int>(random() % 9);
    StyleFamilyMap<Pair> own;
    StyleFamilyMap<std::string> based_on;
    const auto name = [](unsigned i) { return "s" + std::to_string(i); };
    for (int i = 0; i < size; ++i) {
      Pair value;
      if (random() % 3 == 0) value.a = static_cast<int>(random() % 100);
      if (random() % 3 == 0) value.b = static_cast<int>(random() % 100);
      own.emplace(name(i), value);
      // Bases inside the family, outside it (index == size) or none.
      if (random() % 5 != 0) based_on.emplace(name(i), name(random() % (size + 1)));
    }
    const auto resolved = resolve_along_based_on(own, based_on, fill_pair);
    ASSERT_EQ(resolved.size(), own.size());
    for (const auto& [id, value] : resolved) {
      SCOPED_TRACE("round " + std::to_string(round) + " style " + id);
      EXPECT_EQ(value, walk(own, based_on, id));
    }
  }
}

TEST(BasedOnChains, ResolvesLongChainsAndCycles) {
  // One chain of 50,000 styles feeding a cycle of 50,000: each style is
  // resolved once, so this stays cheap.
  constexpr unsigned kLength = 50'000;
  StyleFamilyMap<Pair> own;
  StyleFamilyMap<std::string> based_on;
  const auto chain = [](unsigned i) { return "chain" + std::to_string(i); };
  const auto ring = [](unsigned i) { return "ring" + std::to_string(i); };
  for (unsigned i = 0; i < kLength; ++i) {
    own.emplace(chain(i), Pair{});
    based_on.emplace(chain(i), i + 1 < kLength ? chain(i + 1) : ring(0));
    own.emplace(ring(i), i == kLength / 2 ? Pair{5, std::nullopt} : Pair{});
    based_on.emplace(ring(i), ring((i + 1) % kLength));
  }
  own[chain(0)].b = 1;
  const auto resolved = resolve_along_based_on(own, based_on, fill_pair);
  EXPECT_EQ(resolved.at(chain(0)), (Pair{5, 1}));
  EXPECT_EQ(resolved.at(chain(kLength - 1)), (Pair{5, std::nullopt}));
  EXPECT_EQ(resolved.at(ring(0)), (Pair{5, std::nullopt}));
  EXPECT_EQ(resolved.at(ring(kLength - 1)), (Pair{5, std::nullopt}));
}

}  // namespace
}  // namespace penlark::ooxml::detail
