// Character properties and grapheme clusters.

#include "platform/text/unicode_properties.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::text {
namespace {

TEST(UnicodeProperties, AnswersPerCharacter) {
  struct Case {
    char32_t c;
    bool alphabetic, uppercase;
    char32_t lower;
  };
  for (const Case& c : std::initializer_list<Case>{
           {U'a', true, false, U'a'},
           {U'Q', true, true, U'q'},
           {U'7', false, false, U'7'},
           {U'\u00AA', true, false, U'\u00AA'},
           {U'\u00C9', true, true, U'\u00E9'},
           {U'\u0416', true, true, U'\u0436'},
           {U'\u0401', true, true, U'\u0451'},
           {U'\u0482', false, false, U'\u0482'},
           {U'\u05D0', true, false, U'\u05D0'},
           {U'\u2013', false, false, U'\u2013'},
       }) {
    SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
    EXPECT_EQ(has_alphabetic_property(c.c), c.alphabetic);
    EXPECT_EQ(has_uppercase_property(c.c), c.uppercase);
    EXPECT_EQ(simple_lowercase(c.c), c.lower);
  }
}

TEST(GraphemeClusters, CoverTheTextWithoutEmptyClusters) {
  struct Case {
    std::string text;
    std::vector<std::size_t> ends;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", {}},
           {"ab", {1, 2}},
           {"a\r\nb\n\r", {1, 3, 4, 5, 6}},
           // e + combining acute stays one cluster; Cyrillic letters are one each.
           {"e\xCC\x81x", {3, 4}},
           {"\xD0\xB4\xD0\xB0", {2, 4}},
           // A flag of two regional indicators and a Hangul syllable.
           {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xEA\xB0\x80", {8, 11}},
           // Not UTF-8: one cluster per byte of the bad sequence.
           {"a\xC3", {1, 2}},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(grapheme_cluster_ends(c.text), c.ends);
  }
}

}  // namespace
}  // namespace platform::text
