#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string_view>

#include "penlark-model/address/block_path.hpp"

namespace penlark::model {
namespace {

TEST(CanonicalBlockPaths, ReadEachFormAndWriteItBackInPlainDecimal) {
  struct Case {
    std::string_view text;
    CanonicalBlockPath path;
    std::string_view written;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"body.block[0]", BodyBlockPath{0}, "body.block[0]"},
           {"body.block[+12]", BodyBlockPath{12}, "body.block[12]"},
           {"body.block[012]", BodyBlockPath{12}, "body.block[12]"},
           {"body.block[18446744073709551615]", BodyBlockPath{UINT64_MAX}, "body.block[18446744073709551615]"},
           {"body.block[2].row[0].cell[1].block[0]", TableCellBlockPath{2, 0, 1, 0},
            "body.block[2].row[0].cell[1].block[0]"},
           {"body.block[4].row[+1].cell[2].block[3].row[05].cell[6].block[7]",
            NestedTableCellBlockPath{4, 1, 2, 3, 5, 6, 7},
            "body.block[4].row[1].cell[2].block[3].row[5].cell[6].block[7]"},
       }) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_canonical_block_path(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, c.path);
    EXPECT_EQ(format_canonical_block_path(*parsed), c.written);
  }
}

TEST(CanonicalBlockPaths, AnythingButAnExactFormHasNoPath) {
  for (const std::string_view text : {
           "",
           "body.block[]",
           "body.block[-1]",
           "body.block[+]",
           "body.block[1",
           "body.block[ 1]",
           "body.block[1a]",
           "body.block[18446744073709551616]",
           "Body.block[1]",
           " body.block[1]",
           "body.block[1] ",
           "word/document.xml:body.block[1]",
           "body.block[1].run[0]",
           "body.block[2].row[0]",
           "body.block[2].row[0].cell[1]",
           "body.block[2].row[0].cell[1].block[0]x",
           "body.block[2].row[0].cell[1].block[0].row[1]",
           "body.block[2].row[0].cell[1].block[0].row[1].cell[0].block[0]x",
           "body.block[2].row[0].cell[1].block[0].row[1].cell[0].block[0].row[0].cell[0].block[0]",
       }) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_canonical_block_path(text));
  }
}

TEST(CanonicalBlockPaths, WritingThenReadingGivesThePathBack) {
  for (const CanonicalBlockPath& path : std::initializer_list<CanonicalBlockPath>{
           BodyBlockPath{7},
           TableCellBlockPath{UINT64_MAX, 0, 9, 10},
           NestedTableCellBlockPath{1, 2, 3, 4, 5, 6, UINT64_MAX},
       }) {
    const auto text = format_canonical_block_path(path);
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_canonical_block_path(text), std::optional<CanonicalBlockPath>{path});
  }
}

TEST(CanonicalBlockPaths, OuterAndInnermostIndexes) {
  EXPECT_EQ(body_block_index(BodyBlockPath{3}), 3u);
  EXPECT_EQ(innermost_block_index(BodyBlockPath{3}), 3u);
  EXPECT_EQ(body_block_index(TableCellBlockPath{4, 1, 0, 2}), 4u);
  EXPECT_EQ(innermost_block_index(TableCellBlockPath{4, 1, 0, 2}), 2u);
  EXPECT_EQ(body_block_index(NestedTableCellBlockPath{4, 1, 0, 2, 5, 6, 8}), 4u);
  EXPECT_EQ(innermost_block_index(NestedTableCellBlockPath{4, 1, 0, 2, 5, 6, 8}), 8u);
}

TEST(NodePaths, AtOrUnderAndOverlap) {
  struct Case {
    std::string_view path, ancestor;
    bool at_or_under, overlap;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"body.block[3]", "body.block[3]", true, true},
           {"body.block[3].run[1]", "body.block[3]", true, true},
           {"body.block[4].row[0].cell[1].block[0]", "body.block[4].row[0]", true, true},
           {"body.block[3]", "body.block[3].run[1]", false, true},
           {"body.block[30]", "body.block[3]", false, false},
           {"body.block[3]x", "body.block[3]", false, false},
           {"body.block[3]", "body.block[4]", false, false},
           {"body.block[3]", "", false, false},
           {"", "", true, true},
       }) {
    SCOPED_TRACE(std::string(c.path) + " | " + std::string(c.ancestor));
    EXPECT_EQ(is_node_path_at_or_under(c.path, c.ancestor), c.at_or_under);
    EXPECT_EQ(node_paths_overlap(c.path, c.ancestor), c.overlap);
    EXPECT_EQ(node_paths_overlap(c.ancestor, c.path), c.overlap);
  }
}

}  // namespace
}  // namespace penlark::model
