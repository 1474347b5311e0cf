#include "platform/text/ascii.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace platform::text {
namespace {

TEST(HexDigits, ValueOfEachByte) {
  struct Case {
    char c;
    int value;
  };
  for (const Case& c : std::initializer_list<Case>{
           {'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},
           {'g', -1}, {'G', -1}, {'/', -1}, {':', -1}, {'@', -1}, {'`', -1},
           {'x', -1}, {' ', -1}, {'\0', -1}, {'\xC3', -1},
       }) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(hex_digit_value(c.c), c.value);
    EXPECT_EQ(is_ascii_hex_digit(c.c), c.value >= 0);
  }
}

TEST(HexDigits, ParsesUnsignedRunsWithin32Bits) {
  struct Case {
    std::string_view text;
    std::optional<std::uint32_t> value;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"0", 0u},
           {"f", 0xFu},
           {"F0aB", 0xF0ABu},
           {"FFFFFFFF", 0xFFFFFFFFu},
           {"00000000FFFFFFFF", 0xFFFFFFFFu},
           {"100000000", std::nullopt},
           {"FFFFFFFF0", std::nullopt},
           {"", std::nullopt},
           {"+1", std::nullopt},
           {"0x1", std::nullopt},
           {"1 ", std::nullopt},
           {"12g", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_unsigned_hex(c.text), c.value);
  }
}

}  // namespace
}  // namespace platform::text
