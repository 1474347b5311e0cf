#include "penlark-ooxml/scan/move_pairing.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::ooxml {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using K = MoveRangeKind;

// FNV-1a over the name, top bit cleared, written out independently.
std::uint32_t hashed(std::string_view name) {
  std::uint64_t h = 0x811C9DC5;
  for (unsigned char c : name) h = ((h ^ c) * 0x01000193) % (1ull << 32);
  h &= 0x7FFFFFFF;
  return h == 0 ? 1 : static_cast<std::uint32_t>(h);
}

MoveMarkerRecord marker(std::string local_name, std::uint64_t start, std::uint64_t end,
                        std::optional<std::uint32_t> id = std::nullopt, std::optional<std::string> name = std::nullopt,
                        bool in_paragraph = false) {
  MoveMarkerRecord record;
  record.local_name = std::move(local_name);
  record.start = start;
  record.end = end;
  record.id = id;
  record.name = std::move(name);
  record.in_paragraph = in_paragraph;
  return record;
}

MoveMarkerRecord run(std::string local_name, std::uint64_t start) {
  return marker(std::move(local_name), start, start + 5, std::nullopt, std::nullopt, true);
}

BodySourceIndex index_with(std::vector<MoveMarkerRecord> markers) {
  BodySourceIndex index;
  index.move_markers = std::move(markers);
  return index;
}

TEST(MovePairing, MoveNumbersFromNames) {
  struct Case {
    std::string_view name;
    std::uint32_t number;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"j3-move-12", 12},
           {"j3-move-+12", 12},
           {"j3-move-0012", 12},
           {"j3-move-4294967295", 4294967295u},
           {"j3-move-4294967296", hashed("j3-move-4294967296")},
           {"j3-move-0", hashed("j3-move-0")},
           {"j3-move-", hashed("j3-move-")},
           {"j3-move-+", hashed("j3-move-+")},
           {"j3-move--3", hashed("j3-move--3")},
           {"j3-move-1a", hashed("j3-move-1a")},
           {"J3-move-5", hashed("J3-move-5")},
           {"_move0815", hashed("_move0815")},
           {"\xD0\xBF\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBD\xD0\xBE\xD1\x81", hashed("\xD0\xBF\xD0\xB5\xD1\x80\xD0\xB5\xD0\xBD\xD0\xBE\xD1\x81")},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<MoveRangeStart> starts{{K::From, std::string(c.name), 1, 10}};
    MoveKindsByName kinds{{std::string(c.name), {K::From, K::To}}};
    MoveRangeEndsByKey ends{{{K::From, 1}, {20}}};
    EXPECT_THAT(pair_move_range_starts(starts, kinds, ends),
                ElementsAre(PairedMoveRange{K::From, 10, 20, 1, c.number}));
  }
  // The known value of the hash itself, so the helper above is checked too.
  EXPECT_EQ(hashed("a"), 0xE40C292Cu & 0x7FFFFFFFu);
}

TEST(MovePairing, RangeEndsAreTheNearestAfterTheStart) {
  MoveKindsByName kinds{{"m", {K::From, K::To}}};
  MoveRangeEndsByKey ends{{{K::From, 4}, {90, 50}}, {{K::To, 4}, {70}}};
  std::vector<MoveRangeStart> starts{
      {K::From, "m", 4, 60}, {K::From, "m", 4, 95}, {K::From, "m", 4, 10}, {K::From, "m", 4, 20},
      {K::To, "m", 4, 65},   {K::To, "m", 5, 66},   {K::To, "m", 4, 70},
  };
  EXPECT_THAT(pair_move_range_starts(starts, kinds, ends),
              ElementsAre(PairedMoveRange{K::From, 60, 90, 4, hashed("m")},
                          PairedMoveRange{K::From, 10, 50, 4, hashed("m")},
                          PairedMoveRange{K::From, 20, 50, 4, hashed("m")},
                          PairedMoveRange{K::To, 65, 70, 4, hashed("m")}));
}

TEST(MovePairing, AMoveNeedsBothHalvesByName) {
  MoveRangeEndsByKey ends{{{K::From, 1}, {50}}, {{K::To, 2}, {150}}};
  std::vector<MoveRangeStart> starts{{K::From, "a", 1, 10}, {K::To, "a", 2, 100}};
  EXPECT_THAT(pair_move_range_starts(starts, {{"a", {K::From}}}, ends), IsEmpty());
  EXPECT_THAT(pair_move_range_starts(starts, {{"a", {K::From, K::To}}}, ends), testing::SizeIs(2));
}

TEST(MovePairing, UnmatchedFromRangeGivesNothing) {
  MoveRangePairing pairing = pair_tracked_move_ranges(index_with({
      marker("moveFromRangeStart", 10, 20, 1, "j3-move-7"),
      run("moveFrom", 30),
      marker("moveFromRangeEnd", 60, 70, 1),
  }));
  EXPECT_EQ(pairing, MoveRangePairing{});
}

TEST(MovePairing, IgnoresIncompleteMarkers) {
  // The "to" half is incomplete in every case; the "from" half pairs only
  // when the "to" start itself is whole.
  struct Case {
    std::string_view name;
    std::vector<MoveMarkerRecord> to_half;
    bool from_pairs;
  };
  const Case cases[] = {
      {"start without id",
       {marker("moveToRangeStart", 110, 120, std::nullopt, "j3-move-3"), marker("moveToRangeEnd", 190, 200, 2)},
       false},
      {"start with an empty name",
       {marker("moveToRangeStart", 110, 120, 2, ""), marker("moveToRangeEnd", 190, 200, 2)},
       false},
      {"start without a name", {marker("moveToRangeStart", 110, 120, 2), marker("moveToRangeEnd", 190, 200, 2)}, false},
      {"end without id", {marker("moveToRangeStart", 110, 120, 2, "j3-move-3"), marker("moveToRangeEnd", 190, 200)},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<MoveMarkerRecord> markers{
        marker("moveFromRangeStart", 10, 20, 1, "j3-move-3"),
        run("moveFrom", 30),
        marker("moveFromRangeEnd", 60, 70, 1),
        c.to_half[0],
        run("moveTo", 150),
        c.to_half[1],
    };
    MoveRangePairing pairing = pair_tracked_move_ranges(index_with(markers));
    EXPECT_THAT(pairing.to_range_moves, IsEmpty());
    EXPECT_FALSE(pairing.move_number_by_start.contains(150));
    if (c.from_pairs) {
      EXPECT_THAT(pairing.from_range_moves, ElementsAre(Pair(1u, 3u)));
      EXPECT_THAT(pairing.move_number_by_start, ElementsAre(Pair(30, 3u)));
    } else {
      EXPECT_EQ(pairing, MoveRangePairing{});
    }
  }
}

TEST(MovePairing, PairsRangesAndNumbersRunsInside) {
  MoveRangePairing pairing = pair_tracked_move_ranges(index_with({
      marker("moveFromRangeStart", 10, 20, 1, "j3-move-+12"),
      marker("moveFrom", 20, 25, std::nullopt, std::nullopt, false),  // block level
      run("moveFrom", 30),
      marker("moveFromRangeEnd", 60, 70, 1),
      run("moveFrom", 80),  // after the range
      marker("moveToRangeStart", 100, 110, 2, "j3-move-+12"),
      run("moveTo", 100),  // at the range start: not inside
      run("moveTo", 120),
      run("moveFrom", 125),  // another kind's range
      marker("moveToRangeEnd", 150, 160, 2),
  }));
  EXPECT_THAT(pairing.move_number_by_start, ElementsAre(Pair(30, 12u), Pair(120, 12u)));
  EXPECT_THAT(pairing.from_range_moves, ElementsAre(Pair(1u, 12u)));
  EXPECT_THAT(pairing.to_range_moves, ElementsAre(Pair(2u, 12u)));
}

TEST(MovePairing, RunsTakeTheNarrowestRange) {
  // Nested "from" ranges, and two of equal span where the earlier one stays.
  MoveRangePairing pairing = pair_tracked_move_ranges(index_with({
      marker("moveFromRangeStart", 10, 11, 1, "outer"),
      marker("moveFromRangeStart", 20, 21, 2, "inner"),
      run("moveFrom", 25),
      marker("moveFromRangeStart", 30, 31, 3, "same-a"),
      marker("moveFromRangeStart", 35, 36, 4, "same-b"),
      run("moveFrom", 60),
      marker("moveFromRangeEnd", 70, 80, 2),
      run("moveFrom", 90),
      marker("moveFromRangeEnd", 300, 310, 3),
      marker("moveFromRangeEnd", 300, 315, 4),
      run("moveFrom", 400),
      marker("moveFromRangeEnd", 500, 510, 1),
      marker("moveToRangeStart", 600, 610, 9, "outer"),
      marker("moveToRangeStart", 620, 630, 9, "inner"),
      marker("moveToRangeStart", 640, 650, 9, "same-a"),
      marker("moveToRangeStart", 660, 670, 9, "same-b"),
      marker("moveToRangeEnd", 700, 710, 9),
  }));
  // Spans: outer 500, inner 60, same-a 280, same-b 280.
  EXPECT_THAT(pairing.move_number_by_start,
              ElementsAre(Pair(25, hashed("inner")), Pair(60, hashed("inner")), Pair(90, hashed("same-a")),
                          Pair(400, hashed("outer"))));
  EXPECT_EQ(pairing.from_range_moves.size(), 4u);
  // Every "to" start shares id 9 and the one end; all four pair.
  EXPECT_EQ(pairing.to_range_moves.size(), 4u);
}

TEST(MovePairing, ManyNestedRanges) {
  // Ranges nested a few thousand deep with a run inside each: every run
  // takes the innermost one.
  constexpr std::uint64_t kCount = 5000;
  std::vector<MoveMarkerRecord> markers;
  for (std::uint64_t i = 0; i < kCount; ++i) {
    markers.push_back(marker("moveToRangeStart", 10 * i, 10 * i + 1, static_cast<std::uint32_t>(i),
                             "j3-move-" + std::to_string(i + 1)));
    markers.push_back(run("moveTo", 10 * i + 2));
    markers.push_back(marker("moveFromRangeStart", 10 * i + 5, 10 * i + 6, 0, "j3-move-" + std::to_string(i + 1)));
  }
  for (std::uint64_t i = kCount; i-- > 0;)
    markers.push_back(marker("moveToRangeEnd", 100 * kCount - i, 100 * kCount - i + 1, static_cast<std::uint32_t>(i)));
  MoveRangePairing pairing = pair_tracked_move_ranges(index_with(std::move(markers)));
  ASSERT_EQ(pairing.move_number_by_start.size(), kCount);
  for (std::uint64_t i = 0; i < kCount; ++i) ASSERT_EQ(pairing.move_number_by_start.at(10 * i + 2), i + 1);
  EXPECT_EQ(pairing.to_range_moves.size(), kCount);
  EXPECT_TRUE(pairing.from_range_moves.empty());
}

TEST(MovePairing, FromAnIndexedDocument) {
  std::string text =
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>"
      "<w:moveFromRangeStart w:id=\"1\" w:name=\"j3-move-4\"/>"
      "<w:p><w:moveFrom w:id=\"2\"><w:r><w:t>moved</w:t></w:r></w:moveFrom></w:p>"
      "<w:moveFromRangeEnd w:id=\"1\"/>"
      "<w:p><w:moveToRangeStart w:id=\"3\" w:name=\"j3-move-4\"/><w:moveTo w:id=\"4\"><w:r><w:t>moved</w:t></w:r>"
      "</w:moveTo><w:moveToRangeEnd w:id=\"3\"/></w:p>"
      "</w:body></w:document>";
  auto index = build_body_source_index(text, {});
  ASSERT_TRUE(index) << index.error();
  MoveRangePairing pairing = pair_tracked_move_ranges(*index);
  EXPECT_THAT(pairing.move_number_by_start,
              ElementsAre(Pair(text.find("<w:moveFrom "), 4u), Pair(text.find("<w:moveTo "), 4u)));
  EXPECT_THAT(pairing.from_range_moves, ElementsAre(Pair(1u, 4u)));
  EXPECT_THAT(pairing.to_range_moves, ElementsAre(Pair(3u, 4u)));
}

}  // namespace
}  // namespace penlark::ooxml
