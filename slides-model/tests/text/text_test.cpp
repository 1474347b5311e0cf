#include <gtest/gtest.h>

#include "slides-model/text/element_text.hpp"
#include "slides-model/text/paragraphs.hpp"
#include "slides-model/text/runs.hpp"
#include "slides-model/text/text_edits.hpp"

namespace q7::model {
namespace {

const std::string kEmoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units

TEST(TextEdits, SubstringsAndSplicesNeverSplitAPair) {
  const std::string text = "a" + kEmoji + "b";
  EXPECT_EQ(utf16_len("a\xE2\x82\xAC"), 2u);
  EXPECT_EQ(utf16_len(kEmoji), 2u);
  EXPECT_FALSE(utf16_substring(text, 1, 1));
  EXPECT_EQ(utf16_substring(text, 1, 2), kEmoji);
  EXPECT_EQ(utf16_substring(text, 4, 0), "");
  EXPECT_FALSE(utf16_substring(text, 3, 2));
  EXPECT_FALSE(splice_text_utf16(text, 1, 1, "x"));
  EXPECT_EQ(splice_text_utf16(text, 1, 2, "x"), "axb");
  EXPECT_EQ(splice_text_utf16(text, 4, 0, "c"), text + "c");
  EXPECT_FALSE(splice_text_utf16(text, 5, 0, "c"));
}

TEST(TextEdits, ChangeSpans) {
  struct Case {
    std::string old_text, new_text;
    TextChangeSpan span;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"abc", "abXc", {2, 2, 3}},
           {"", "x", {0, 0, 1}},
           {"abc", "abc", {3, 3, 3}},
           {"abcdef", "abXYef", {2, 4, 4}},
           // Two emoji differing in their low surrogate: the span starts at
           // the pair, not inside it.
           {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x81", {0, 2, 2}},
       }) {
    SCOPED_TRACE(c.old_text + " -> " + c.new_text);
    EXPECT_EQ(text_change_span(c.old_text, c.new_text), c.span);
  }
}

TextRun run(std::string text, std::optional<bool> bold = std::nullopt) {
  TextRun r;
  r.text = std::move(text);
  r.bold = bold;
  return r;
}

TEST(Runs, FieldsGoInWithTheFormattingBeforeThem) {
  TextRun italic = run("abc");
  italic.italic = true;
  auto at_start = insert_field_run({italic}, 0, "1", "slidenum");
  ASSERT_EQ(at_start.size(), 2u);
  EXPECT_EQ(at_start[0].field, "slidenum");
  EXPECT_EQ(at_start[0].italic, true);
  EXPECT_EQ(at_start[0].text, "1");

  auto between = insert_field_run({run("ab", true), run("cd")}, 2, "1", "slidenum");
  ASSERT_EQ(between.size(), 3u);
  EXPECT_EQ(between[0].text, "ab");
  EXPECT_EQ(between[1].bold, true);
  EXPECT_EQ(between[1].field, "slidenum");
  EXPECT_EQ(between[2].text, "cd");

  // A run holding the position is split; a pair is never cut by slicing.
  auto inside = insert_field_run({run("abcd", true)}, 1, "x", "datetime");
  ASSERT_EQ(inside.size(), 3u);
  EXPECT_EQ(inside[0].text, "a");
  EXPECT_EQ(inside[2].text, "bcd");
  auto empty = insert_field_run({}, 0, "x", "datetime");
  ASSERT_EQ(empty.size(), 1u);
  TextRun field_only = run("x");
  field_only.field = "datetime";
  EXPECT_EQ(empty[0], field_only);
  EXPECT_EQ(slice_runs_to_range({run("a" + kEmoji, true), run("b")}, 1, 4),
            (std::vector<TextRun>{run(kEmoji, true), run("b")}));
  EXPECT_TRUE(slice_runs_to_range({run("ab")}, 1, 1).empty());
}

TEST(Runs, NormalFormMergesAndDropsPlainLists) {
  auto merged = normalize_text_runs("abcd", {run("ab", true), run("cd", true)});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].text, "abcd");
  EXPECT_TRUE(normalize_text_runs("abcd", {run("ab"), run("cd")}).empty());
  TextRun styled = run("x");
  styled.underline = false;
  styled.underlineStyle = "dbl";
  styled.strike = true;
  styled.strikeStyle = "sngStrike";
  auto tidy = normalize_text_runs("x", {styled});
  ASSERT_EQ(tidy.size(), 1u);
  EXPECT_FALSE(tidy[0].underlineStyle);
  EXPECT_FALSE(tidy[0].strikeStyle);
  TextRun field_a = run("1"), field_b = run("2");
  field_a.field = field_b.field = "slidenum";
  EXPECT_EQ(normalize_text_runs("12", {field_a, field_b}).size(), 2u);
  auto empty = normalize_text_runs("", {run("ab", true)});
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].text, "");
}

TEST(Runs, RemapKeepsTheUnchangedEnds) {
  TextRun red = run("world");
  red.color = "#FF0000";
  auto runs = remap_runs_after_text_edit("Hello world", {run("Hello "), red}, "Hello brave world");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Hello brave ");
  EXPECT_EQ(runs[1].text, "world");
  EXPECT_EQ(runs[1].color, "#FF0000");
  auto bold_start = remap_runs_after_text_edit("ab cd", {run("ab", true), run(" cd")}, "ab xy cd");
  ASSERT_EQ(bold_start.size(), 2u);
  EXPECT_EQ(bold_start[0].text, "ab");
  EXPECT_TRUE(remap_runs_after_text_edit("abc", {}, "abcd").empty());
}

ParagraphFormat level(u8 n) {
  ParagraphFormat p;
  p.level = n;
  return p;
}

TEST(Paragraphs, FollowTheLines) {
  EXPECT_EQ(fit_paragraphs_to_text("a\nb\nc", {level(1)}), (std::vector<ParagraphFormat>{level(1), level(0), level(0)}));
  EXPECT_TRUE(fit_paragraphs_to_text("a\nb", {level(0)}).empty());
  EXPECT_EQ(fit_paragraphs_to_text("", {level(2), level(3)}), (std::vector<ParagraphFormat>{level(2)}));
  EXPECT_EQ(remap_paragraphs_after_edit("A\nB", {level(1), level(2)}, "A\nX\nB"),
            (std::vector<ParagraphFormat>{level(1), level(1), level(2)}));
  EXPECT_EQ(remap_paragraphs_after_edit("A\nB", {level(1), level(2)}, "A\nB\nC"),
            (std::vector<ParagraphFormat>{level(1), level(2), level(2)}));
  EXPECT_TRUE(remap_paragraphs_after_edit("A", {}, "B\nC").empty());

  ParagraphFormat center, right;
  center.align = ParagraphAlign::Center;
  right.align = ParagraphAlign::Right;
  auto [list, body] = hoist_paragraph_alignment("a\nb\nc", {center, ParagraphFormat{}, right}, ParagraphAlign::Left);
  EXPECT_EQ(body, ParagraphAlign::Center);
  ParagraphFormat left;
  left.align = ParagraphAlign::Left;
  EXPECT_EQ(list, (std::vector<ParagraphFormat>{ParagraphFormat{}, left, right}));
}

TEST(Paragraphs, RangesTouchLinesAndTakeChanges) {
  struct Case {
    std::uint64_t start, end;
    std::vector<std::size_t> lines;
  };
  // "ab\n" + emoji + "\nc": line 0 is [0, 2], line 1 [3, 5], line 2 [6, 7].
  const std::string text = "ab\n" + kEmoji + "\nc";
  for (const Case& c : std::initializer_list<Case>{
           {2, 2, {0}}, {3, 3, {1}}, {0, 3, {0}}, {2, 3, {0}}, {1, 7, {0, 1, 2}}, {5, 6, {1}}, {7, 7, {2}},
       }) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
    EXPECT_EQ(paragraphs_touched_by_range(text, c.start, c.end), c.lines);
  }

  ParagraphFormat center;
  center.align = ParagraphAlign::Center;
  EXPECT_EQ(align_paragraphs_in_range("a\nb", {}, 2, 2, ParagraphAlign::Center),
            (std::vector<ParagraphFormat>{ParagraphFormat{}, center}));
  EXPECT_TRUE(clear_paragraph_alignment("a\nb", {center, center}).empty());
  EXPECT_EQ(paragraphs_per_line("a\nb", {}).size(), 2u);

  ParagraphPatch demote;
  demote.level = ParagraphPatch::Demote{};
  demote.spaceAfter = TextSpacing{TextSpacing::Unit::Points, 6};
  auto patched = patch_paragraphs_in_range("a\nb\nc", {level(8)}, TextRange{0, 3}, demote);
  ASSERT_EQ(patched.size(), 3u);
  EXPECT_EQ(patched[0].level, 8);
  EXPECT_EQ(patched[1].level, 1);
  EXPECT_FALSE(patched[2].spaceAfter);
  EXPECT_EQ(patch_paragraphs_in_range("a\nb", {}, std::nullopt, demote)[1].level, 1);

  ParagraphPatch promote;
  promote.level = ParagraphPatch::Promote{};
  promote.bullet = ParagraphPatch::Clear{};
  ParagraphFormat bulleted = level(0);
  bulleted.bullet = BulletNone{};
  bulleted.lineSpacing = TextSpacing{TextSpacing::Unit::Lines, 1.5};
  const ParagraphFormat promoted = apply_paragraph_patch(bulleted, promote);
  EXPECT_EQ(promoted.level, 0);
  EXPECT_FALSE(promoted.bullet);
  EXPECT_EQ(promoted.lineSpacing, bulleted.lineSpacing);
}

TEST(ElementText, ReplacesTextAndPinsFonts) {
  ShapeElement shape{.id = "s", .text = "ab cd"};
  shape.runs = {run("ab", true), run(" cd")};
  Element element = shape;
  replace_element_text(element, "ab xy cd");
  EXPECT_EQ(std::get<ShapeElement>(element).text, "ab xy cd");
  EXPECT_EQ(std::get<ShapeElement>(element).runs.front().bold, true);

  Element picture = PictureElement{.id = "p"};
  replace_element_text(picture, "x");
  EXPECT_EQ(picture, Element(PictureElement{.id = "p"}));

  TextElement box{.id = "t", .text = "hi"};
  box.style.fontFamily = "Arial";
  pin_text_font_run(box, "Arial");
  EXPECT_TRUE(box.runs.empty());
  pin_text_font_run(box, "Calibri");
  ASSERT_EQ(box.runs.size(), 1u);
  EXPECT_EQ(box.runs[0].text, "hi");
  EXPECT_EQ(box.runs[0].font, "Arial");
}

}  // namespace
}  // namespace q7::model
