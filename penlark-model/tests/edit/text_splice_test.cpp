#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/edit/text_splice.hpp"

namespace penlark::model {
namespace {

// a, U+1F600 (four bytes, two UTF-16 units), b
constexpr std::string_view kEmojiText = "a\U0001F600b";

TEST(TextSplicing, IndexesCountScalarValues) {
  struct Case {
    std::string_view name;
    std::string result, expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"insert after the first character", insert_text_at_char_index(kEmojiText, 1, "X"), "aX\U0001F600b"},
           {"insert after the emoji", insert_text_at_char_index(kEmojiText, 2, "X"), "a\U0001F600Xb"},
           {"insert at the end appends", insert_text_at_char_index(kEmojiText, 3, "X"), "a\U0001F600bX"},
           {"insert at the start", insert_text_at_char_index(kEmojiText, 0, "\u00e9"), "\u00e9a\U0001F600b"},
           {"insert into empty text", insert_text_at_char_index("", 0, "x"), "x"},
           {"replace the emoji by two", replace_char_range(kEmojiText, 1, 1, "xy"), "axyb"},
           {"delete the emoji", replace_char_range(kEmojiText, 1, 1, ""), "ab"},
           {"replace to the end", replace_char_range(kEmojiText, 1, 2, "\u00df"), "a\u00df"},
           {"empty range inserts", replace_char_range(kEmojiText, 3, 0, "!"), "a\U0001F600b!"},
           // Callers never pass these; the result stays within the text.
           {"insert past the end", insert_text_at_char_index("ab", 9, "X"), "abX"},
           {"range past the end", replace_char_range("ab", 1, 9, "X"), "aX"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, c.expected);
  }
}

TEST(TextSplicing, CaseChangeUsesFullMappingAndReturnsTheOldRange) {
  struct Case {
    std::string_view text;
    std::uint64_t start, count;
    std::string_view mode, expected, replaced;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"stra\u00dfe", 0, 6, "uppercase", "STRASSE", "stra\u00dfe"},
           {"a\u00dfb", 1, 1, "uppercase", "aSSb", "\u00df"},
           {"HeLLo World", 0, 5, "lowercase", "hello World", "HeLLo"},
           // Capital sigma at a word's end lowers to the final sigma.
           {"\u039f\u0394\u039f\u03a3", 0, 4, "lowercase", "\u03bf\u03b4\u03bf\u03c2", "\u039f\u0394\u039f\u03a3"},
           // No Turkish dotless i: the mapping is locale-independent.
           {"i", 0, 1, "uppercase", "I", "i"},
           {"a\U0001F600b", 1, 2, "uppercase", "a\U0001F600B", "\U0001F600b"},
           {"abc", 0, 3, "Uppercase", "abc", "abc"},
           {"abc", 1, 1, "", "abc", "b"},
           {"abc", 1, 0, "uppercase", "abc", ""},
       }) {
    SCOPED_TRACE(std::string(c.text) + " " + std::string(c.mode));
    const CaseChange change = change_case_of_char_range(c.text, c.start, c.count, c.mode);
    EXPECT_EQ(change.text, c.expected);
    EXPECT_EQ(change.replaced_text, c.replaced);
  }
}

TEST(CaretOffsets, Utf16BoundaryTest) {
  struct Case {
    std::string_view text;
    std::uint32_t offset;
    bool on_boundary;
  };
  for (const Case& c : std::initializer_list<Case>{
           {kEmojiText, 0, true},
           {kEmojiText, 1, true},
           {kEmojiText, 2, false},
           {kEmojiText, 3, true},
           {kEmojiText, 4, true},
           {kEmojiText, 5, false},
           {"", 0, true},
           {"", 1, false},
           {"\u00e9\u4e2d", 1, true},
           {"\u00e9\u4e2d", 2, true},
           {"\u00e9\u4e2d", 3, false},
           {"x", UINT32_MAX, false},
       }) {
    SCOPED_TRACE(testing::Message() << c.text << " @" << c.offset);
    EXPECT_EQ(is_utf16_offset_on_char_boundary(c.text, c.offset), c.on_boundary);
  }
}

DocumentRun run_with_font(std::string text, std::string font) {
  DocumentRun run;
  run.text = std::move(text);
  run.direct_format.font_family = std::move(font);
  return run;
}

std::optional<std::string> font_at(const DocumentParagraph& paragraph, std::uint32_t offset) {
  const auto format = run_direct_format_at_utf16_offset(paragraph, offset);
  if (!format) return std::nullopt;
  return format->font_family;
}

TEST(CaretOffsets, RunFormattingAtCaret) {
  DocumentParagraph two_runs;
  two_runs.text = "abcd";
  two_runs.runs = {run_with_font("ab", "first"), run_with_font("cd", "second")};
  EXPECT_EQ(font_at(two_runs, 0), "first");
  EXPECT_EQ(font_at(two_runs, 1), "first");
  EXPECT_EQ(font_at(two_runs, 2), "second");
  EXPECT_EQ(font_at(two_runs, 4), "second");
  EXPECT_EQ(font_at(two_runs, 5), std::nullopt);

  // Offsets are UTF-16 units: the emoji run spans two.
  DocumentParagraph emoji;
  emoji.text = "\U0001F600z";
  emoji.runs = {run_with_font("\U0001F600", "emoji"), run_with_font("", "empty"), run_with_font("z", "z")};
  EXPECT_EQ(font_at(emoji, 1), "emoji");
  EXPECT_EQ(font_at(emoji, 2), "z");  // the empty run is passed over
  EXPECT_EQ(font_at(emoji, 3), "z");

  DocumentParagraph empty;
  empty.runs = {run_with_font("", "only")};
  EXPECT_EQ(font_at(empty, 0), "only");
  EXPECT_EQ(font_at(empty, 1), std::nullopt);

  // Runs that stop short of the paragraph text leave its end without a run.
  DocumentParagraph short_runs;
  short_runs.text = "abc";
  short_runs.runs = {run_with_font("ab", "ab")};
  EXPECT_EQ(font_at(short_runs, 1), "ab");
  EXPECT_EQ(font_at(short_runs, 2), std::nullopt);

  EXPECT_EQ(font_at(DocumentParagraph{}, 0), std::nullopt);
}

DocumentSection section(std::uint64_t index, std::uint64_t first, std::uint64_t last) {
  DocumentSection s;
  s.section_index = index;
  s.block_range_start = first;
  s.block_range_end = last;
  return s;
}

TEST(LayoutInvalidationKeys, NameRunParagraphFragmentAndFrontier) {
  const std::vector<DocumentSection> sections{section(0, 0, 5), section(1, 4, 9), section(2, 10, 12)};
  EXPECT_EQ(layout_invalidation_keys(sections, 4),
            (std::vector<std::string>{"dirty-run:body.block[4].run[0]", "dirty-paragraph:body.block[4]",
                                      "dirty-page-fragment:downstream-from-body.block[4]",
                                      "downstream-pagination-frontier:section[0]"}));
  EXPECT_EQ(layout_invalidation_keys(sections, 10, 11),
            (std::vector<std::string>{"dirty-run:body.block[10].run[0]", "dirty-paragraph:body.block[10]",
                                      "dirty-paragraph:body.block[11]",
                                      "dirty-page-fragment:downstream-from-body.block[10]",
                                      "downstream-pagination-frontier:section[2]"}));
  EXPECT_EQ(layout_invalidation_keys(sections, 13).back(), "downstream-pagination-frontier:document");
  EXPECT_EQ(layout_invalidation_keys({}, 0).back(), "downstream-pagination-frontier:document");
  EXPECT_EQ(layout_invalidation_keys(sections, 9).back(), "downstream-pagination-frontier:section[1]");
}

TEST(SingleRunSnapshot, NamesItsMutationModeAndPassesTheRestThrough) {
  BodyTextMutationOutcome outcome;
  outcome.result_kind = "applied";
  outcome.mutated_paragraph_text = "abX";
  outcome.support_markers = {{"k", "l", "d"}};
  const BodyTextOperation operation{"insert-text", "X", 1, 2, 0};

  const auto snapshot = build_single_run_text_mutation_snapshot(operation, outcome);
  EXPECT_EQ(snapshot, build_d7_body_text_mutation_snapshot("body-paragraph-single-run-text-only", operation, outcome));
  EXPECT_EQ(snapshot.mutation_mode, "body-paragraph-single-run-text-only");
  EXPECT_EQ(snapshot.support_marker_count, 1u);
}

}  // namespace
}  // namespace penlark::model
