#include "platform/text/utf16.hpp"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(Utf16, CountsCodeUnits) {
  EXPECT_EQ(utf16_length(""), 0u);
  EXPECT_EQ(utf16_length("a\xE2\x82\xAC"), 2u);       // a, euro sign
  EXPECT_EQ(utf16_length("\xF0\x9F\x98\x80"), 2u);    // one emoji, a surrogate pair
  EXPECT_EQ(utf16_length("\xD0\xBF\xD1\x80"), 2u);    // two Cyrillic letters
}

TEST(Utf16, ConvertsBothWays) {
  const std::string text = "a\xF0\x9F\x98\x80" "b\xC3\xA9";
  const std::u16string units = to_utf16(text);
  ASSERT_EQ(units.size(), 5u);
  EXPECT_TRUE(is_high_surrogate(units[1]));
  EXPECT_TRUE(is_low_surrogate(units[2]));
  EXPECT_EQ(from_utf16(units), text);
}

TEST(Utf16, RefusesOrReplacesUnpairedSurrogates) {
  const std::u16string units = to_utf16("a\xF0\x9F\x98\x80");
  const std::u16string cut = units.substr(0, 2);  // a and a lone high surrogate
  EXPECT_FALSE(from_utf16(cut));
  EXPECT_EQ(from_utf16_lossy(cut), "a\xEF\xBF\xBD");
  EXPECT_FALSE(from_utf16(units.substr(2)));
}

}  // namespace
}  // namespace platform::text
