// Hyphenation: the embedded pattern texts as published, their parse, Liang's
// values with the words the published patterns are known to give, and the
// rules that keep a word from being hyphenated.

#include "penlark-layout/hyphenation/hyphenation.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hash/hash.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::layout {
namespace {

using Positions = std::vector<std::uint32_t>;

TEST(HyphenationPatterns, EmbeddedTextsAreThePublishedFiles) {
  struct Case {
    HyphenationLanguage language;
    std::size_t size;
    std::string sha256;
    std::uint64_t patterns, exceptions;
    std::uint32_t left_min, right_min;
  };
  for (const Case& c : {
           Case{HyphenationLanguage::AmericanEnglish, 34128,
                "f4ffcd96c5cbc886bdad23f95dcae8edc3cd3620eae62f7946eceda97c4e68f8", 4938, 14, 2, 3},
           Case{HyphenationLanguage::Russian, 68421,
                "ce988fcc66e5e29d7474df5ab5b489d3f52a50ebccf570997f992d84221b922a", 7021, 184, 2, 2},
       }) {
    const std::string_view text = embedded_hyphenation_patterns(c.language);
    EXPECT_EQ(text.size(), c.size);
    EXPECT_EQ(platform::hash::sha256_hex(platform::text::as_bytes(text)), c.sha256);
    const HyphenationPatternSet& set = c.language == HyphenationLanguage::AmericanEnglish
                                           ? english_hyphenation_pattern_set()
                                           : russian_hyphenation_pattern_set();
    EXPECT_EQ(set.pattern_count, c.patterns);
    EXPECT_EQ(set.exception_count, c.exceptions);
    EXPECT_EQ(set.exceptions.size(), c.exceptions);
    EXPECT_EQ(set.left_min, c.left_min);
    EXPECT_EQ(set.right_min, c.right_min);
  }
}

TEST(HyphenationPatterns, SectionTokens) {
  struct Case {
    std::string text, marker;
    std::vector<std::string_view> tokens;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"% \\patterns{ in a comment\n\\patterns{ a1b % note\r\n  .c2d }\nlater", "\\patterns{", {"a1b", ".c2d"}},
           {"\\patterns{x y}\n\\hyphenation{as-so-ciate ta-ble}", "\\hyphenation{", {"as-so-ciate", "ta-ble"}},
           {"\\patterns{\na\u2003b\n", "\\patterns{", {"a", "b"}},
           {"no marker here", "\\patterns{", {}},
           {"\\patterns{}", "\\patterns{", {}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(extract_tex_section_tokens(c.text, c.marker), c.tokens);
  }
}

TEST(HyphenationPatterns, ParsesValuesAndExceptions) {
  const HyphenationPatternSet set =
      build_hyphenation_pattern_set_from_text("\\patterns{ 1ba .a2 4 b1a }\n\\hyphenation{ AB-BA ab-ba-ab }", 1, 1);
  EXPECT_EQ(set.pattern_count, 3u);  // "4" has no letters
  ASSERT_EQ(set.exceptions.size(), 2u);
  EXPECT_EQ(set.exceptions[0].first, "abba");  // lower-cased
  EXPECT_EQ(set.exceptions[0].second, (Positions{2}));
  // "b1a" replaced the points of "1ba": the key "ba" holds [0, 1, 0].
  const auto b = set.child(0, U'b');
  ASSERT_TRUE(b);
  const auto ba = set.child(*b, U'a');
  ASSERT_TRUE(ba);
  const auto& node = set.nodes[*ba];
  ASSERT_EQ(node.points_count, 3u);
  EXPECT_EQ(std::vector<std::uint8_t>(set.points.begin() + node.points_offset,
                                      set.points.begin() + node.points_offset + 3),
            (std::vector<std::uint8_t>{0, 1, 0}));
  EXPECT_FALSE(set.child(0, U'z'));
}

TEST(Hyphenation, PublishedPatternsGiveTheKnownBreaks) {
  struct Case {
    std::string word;
    Positions positions;
  };
  const HyphenationSettings settings;
  for (const Case& c : std::initializer_list<Case>{
           {"hyphenation", {2, 6}},
           {"typesetting", {4, 7}},
           {"computer", {3}},
           {"paragraph", {4}},
           {"associate", {2, 4}},  // exception words
           {"table", {2}},
           {"Associate", {2, 4}},
           {"программа", {3, 7}},
           {"библиотека", {3, 6, 8}},
           {"перенос", {2, 4}},
           {"word", {}},   // 4 < 2 + 3
           {"wo", {}},
       }) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(hyphenate_word(c.word, settings), c.positions);
  }
}

TEST(Hyphenation, BreakPositionsKeepTheMinimumsOfEachLanguage) {
  const HyphenationSettings settings;
  // A Russian word may break two characters from its end; an English word
  // never breaks fewer than three from its end.
  bool russian_two_from_end = false;
  for (const std::string word : {"свобода", "работа", "окно", "книга", "дорога", "молоко"}) {
    const auto positions = hyphenate_word(word, settings);
    const auto n = static_cast<std::uint32_t>(platform::text::count_scalars(word));
    for (const auto p : positions) {
      EXPECT_GE(p, 2u);
      EXPECT_GE(n - p, 2u);
      russian_two_from_end = russian_two_from_end || n - p == 2;
    }
  }
  EXPECT_TRUE(russian_two_from_end);
  for (const std::string word : {"hyphenation", "typesetting", "dictionaries", "understanding", "remarkable"}) {
    const auto n = static_cast<std::uint32_t>(word.size());
    for (const auto p : hyphenate_word(word, settings)) EXPECT_GE(n - p, 3u) << word;
  }
  // A four-letter Russian word may be hyphenated.
  EXPECT_FALSE(hyphenate_word("окно", settings).empty());
}

TEST(Hyphenation, WordsThatAreNotHyphenated) {
  HyphenationSettings caps;
  caps.do_not_hyphenate_caps = true;
  struct Case {
    std::string word;
    HyphenationSettings settings;
    bool hyphenated;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"hyphenationпрограмма", {}, false},  // Latin and Cyrillic
           {"caf\u00e9teria", {}, false},       // a Latin letter outside ASCII
           {"hyphen4tion", {}, false},          // a digit
           {"hyph-enation", {}, false},         // punctuation
           {"\u05e2\u05d1\u05e8\u05d9\u05ea", {}, false},
           {"", {}, false},
           {"HYPHENATION", caps, false},
           {"Hyphenation", caps, true},
           {"HYPHENATION", {}, true},
           {"ПРОГРАММА", caps, false},
           {"Программа", caps, true},
           {"hyph\xC3", {}, false},  // not UTF-8
       }) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(!hyphenate_word(c.word, c.settings).empty(), c.hyphenated);
  }
}

TEST(Hyphenation, OddValuesBetweenTheMinimums) {
  // Values of ".abcde.": the gap before character p of the word is values[p + 1].
  const std::vector<std::uint8_t> values{0, 0, 1, 3, 0, 5, 2, 1, 0};
  EXPECT_EQ(collect_odd_hyphenation_points(values, 2, 3), (Positions{2}));
  EXPECT_EQ(collect_odd_hyphenation_points(values, 0, 6), (Positions{1, 2, 4, 6}));
  EXPECT_EQ(collect_odd_hyphenation_points(values, 4, 3), Positions{});
}

}  // namespace
}  // namespace penlark::layout
