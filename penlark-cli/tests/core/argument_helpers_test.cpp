// Option value checkers of the editing and find-and-replace commands.

#include "core/argument_helpers.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/utf8.hpp"

namespace penlark::cli {
namespace {

TEST(RequireCharOffset, PassesAPresentOffsetAndNamesAMissingOne) {
  BufferWriter error;
  EXPECT_EQ(require_char_offset(0, error), 0u);
  EXPECT_EQ(error.bytes(), "");
  EXPECT_EQ(require_char_offset(std::nullopt, error), std::nullopt);
  EXPECT_EQ(error.bytes(), "missing required --offset <char-offset> for this mutation\n");
}

TEST(NamedSpecialCharacter, EachNameGivesItsCharacterAndAliasesAgree) {
  struct Case {
    char32_t scalar;
    std::vector<std::string_view> names;
  };
  for (const Case& c : std::initializer_list<Case>{
           {0x00A0, {"nbsp", "nonbreaking-space"}},
           {0x2011, {"nbhyphen", "nonbreaking-hyphen", "non-breaking-hyphen"}},
           {0x00AD, {"soft-hyphen", "optional-hyphen"}},
           {0x1F642, {"emoji", "emoji-smile"}},
           {0x20AC, {"euro"}},
           {0x00B0, {"degree"}},
           {0x2022, {"bullet"}},
           {0x00A7, {"section"}},
           {0x2014, {"em-dash"}},
           {0x2013, {"en-dash"}},
           {0x2026, {"ellipsis"}},
           {0x00A9, {"copyright"}},
           {0x2122, {"trademark"}},
           {0x00AE, {"registered"}},
       }) {
    std::string expected;
    platform::text::append_utf8(expected, c.scalar);
    for (const std::string_view name : c.names) {
      SCOPED_TRACE(name);
      EXPECT_EQ(named_special_character(name), expected);
    }
  }
}

TEST(NamedSpecialCharacter, MatchesExactNamesOnly) {
  for (const std::string_view name : {"Euro", " euro", "euro ", "", "em_dash", "em", "emoji-", "NBSP"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(named_special_character(name), std::nullopt);
  }
}

TEST(TabStopSpec, ChecksEveryEntry) {
  struct Case {
    std::string_view value;
    bool valid;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", true},
           {"none", true},
           {",,", true},
           {"left:12240", true},
           {"bar:+0:dot", true},
           {"left:720,right:9000:underscore", true},
           {",center:1440:middleDot,", true},
           {"decimal:0:heavy,left:1:hyphen,right:2:none", true},
           {"left:12241", false},
           {"left:-1", false},
           {"left:+", false},
           {"left:", false},
           {"Left:720", false},
           {"left", false},
           {"left:720:dot:x", false},
           {"left:720:", false},
           {"left:720:Dot", false},
           {"left: 720", false},
           {"left:720, right:1", false},
           {"left:99999999999", false},
           {"None", false},
           {"left:720,bogus:1", false},
       }) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(is_valid_tab_stop_spec(c.value), c.valid);
  }
}

TEST(BookmarkName, IsAsciiAndBounded) {
  struct Case {
    std::string value;
    bool valid;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"_Toc1", true},
           {"a", true},
           {"Ref_2024_x", true},
           {std::string(40, 'b'), true},
           {std::string(41, 'b'), false},
           {"", false},
           {"1abc", false},
           {"a-b", false},
           {"a b", false},
           {"\xc3\xa9", false},
           {"a\xc3\xa9", false},
       }) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(is_word_compatible_bookmark_name(c.value), c.valid);
  }
}

TEST(SectionColumnWidths, ReportsTheFirstFault) {
  struct Case {
    std::string_view value;
    std::optional<std::vector<std::uint32_t>> widths;
    std::string_view error;
  };
  const std::string_view kNotIntegers = "--set-section-column-widths-twips expects comma-separated integer twips\n";
  const std::string_view kCount = "--set-section-column-widths-twips supports only 2 or 3 widths\n";
  for (const Case& c : std::initializer_list<Case>{
           {"720,720", std::vector<std::uint32_t>{720, 720}, ""},
           {"12240,720,1000", std::vector<std::uint32_t>{12240, 720, 1000}, ""},
           {"+720,800", std::vector<std::uint32_t>{720, 800}, ""},
           {"720", std::nullopt, kCount},
           {"720,720,720,720", std::nullopt, kCount},
           {"719,800", std::nullopt,
            "--set-section-column-widths-twips supports only bounded 720..12240 twips widths; got 719\n"},
           {"800,12241,100", std::nullopt,
            "--set-section-column-widths-twips supports only bounded 720..12240 twips widths; got 12241\n"},
           {"720, 800", std::nullopt, kNotIntegers},
           {"720,,800", std::nullopt, kNotIntegers},
           {"", std::nullopt, kNotIntegers},
           {"720,4294967296", std::nullopt, kNotIntegers},
           // A bad piece is reported before a bad count.
           {"1,2,3,x", std::nullopt, kNotIntegers},
       }) {
    SCOPED_TRACE(c.value);
    BufferWriter error;
    EXPECT_EQ(parse_section_column_widths(c.value, error), c.widths);
    EXPECT_EQ(error.bytes(), c.error);
  }
}

TEST(RelativeFileTarget, RefusesEscapesAndAbsolutePaths) {
  struct Case {
    std::string value;
    bool safe;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"docs/a.docx", true},
           {" notes.txt ", true},
           {"a\\b.txt", true},
           {"r\xc3\xa9sum\xc3\xa9.pdf", true},
           {std::string(240, 'a'), true},
           {"../a", false},
           {"a/../b", false},
           {"a//b", false},
           {"a/", false},
           {"./a", false},
           {"a\\.\\b", false},
           {"C:file", false},
           {"#x", false},
           {"/abs", false},
           {"\\abs", false},
           {"a://b", false},
           {std::string(241, 'a'), false},
           {"", false},
           {"   ", false},
           {"a\nb", false},
           {"a\rb", false},
           {std::string("a\0b", 3), false},
       }) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(is_safe_relative_file_target(c.value), c.safe);
  }
}

TEST(TrueFalse, AcceptsOnlyTheTwoWords) {
  struct Case {
    std::string_view value;
    std::optional<bool> answer;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"true", true},
           {" true ", true},
           {"false", false},
           {"\tfalse\n", false},
           {"True", std::nullopt},
           {"1", std::nullopt},
           {"on", std::nullopt},
           {"", std::nullopt},
       }) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(parse_true_false(c.value), c.answer);
  }
}

TEST(OptionalStringFromAny, ReadsOnlyStrings) {
  struct Case {
    std::string_view json;
    std::optional<std::string> text;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"("a.docx")", "a.docx"},
           {R"("")", ""},
           {"42", std::nullopt},
           {"null", std::nullopt},
           {"true", std::nullopt},
           {"[\"a\"]", std::nullopt},
           {"{\"path\":\"a\"}", std::nullopt},
       }) {
    SCOPED_TRACE(c.json);
    auto decoded = deserialize_optional_string_from_any(c.json);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, c.text);
  }
  EXPECT_FALSE(deserialize_optional_string_from_any(std::string_view("{\"a\":")));
}

}  // namespace
}  // namespace penlark::cli
