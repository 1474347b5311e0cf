#include <cmath>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/json/json.hpp"

namespace platform::json {
namespace {

TEST(JsonReader, SyntaxFaultsAndPositions) {
  struct Case {
    std::string_view text, display;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", "EOF while parsing a value at line 1 column 0"},
           {"   ", "EOF while parsing a value at line 1 column 3"},
           {"x", "expected value at line 1 column 1"},
           {"\n\n  x", "expected value at line 3 column 3"},
           {"\f1", "expected value at line 1 column 1"},
           {"[", "EOF while parsing a list at line 1 column 1"},
           {"[1", "EOF while parsing a list at line 1 column 2"},
           {"[1,", "EOF while parsing a value at line 1 column 3"},
           {"[1 2]", "expected `,` or `]` at line 1 column 4"},
           {"[1,]", "trailing comma at line 1 column 4"},
           {"[,1]", "expected value at line 1 column 2"},
           {"{", "EOF while parsing an object at line 1 column 1"},
           {"{1:2}", "key must be a string at line 1 column 2"},
           {"{,}", "key must be a string at line 1 column 2"},
           {"{\"a\" 1}", "expected `:` at line 1 column 6"},
           {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
           {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
           {"{\"a\":}", "expected value at line 1 column 6"},
           {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
           {"{\"a\":1,}", "trailing comma at line 1 column 8"},
           {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
           {"{\"a\":1,2}", "key must be a string at line 1 column 8"},
           {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
           {"nul", "EOF while parsing a value at line 1 column 3"},
           {"nulx", "expected ident at line 1 column 4"},
           {"trUe", "expected ident at line 1 column 3"},
           {"fals", "EOF while parsing a value at line 1 column 4"},
           {"\"abc", "EOF while parsing a string at line 1 column 4"},
           {"\"a\\", "EOF while parsing a string at line 1 column 3"},
           {"\"\\x\"", "invalid escape at line 1 column 3"},
           {"\"\\uZZZZ\"", "invalid escape at line 1 column 7"},
           {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
           {"\"\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 2"},
           {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
           {"\"\xc3\"", "invalid unicode code point at line 1 column 3"},
           {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 5"},
           {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
           {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
           {"\"\\ud800\\ud800\"", "lone leading surrogate in hex escape at line 1 column 13"},
           {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
           {"\"\\ud800\\n\"", "unexpected end of hex escape at line 1 column 9"},
           {"\"\\ud800", "EOF while parsing a string at line 1 column 7"},
           {"\"\\ud800\\u00", "EOF while parsing a string at line 1 column 11"},
           {"01", "invalid number at line 1 column 2"},
           {"-", "EOF while parsing a value at line 1 column 1"},
           {"-x", "invalid number at line 1 column 2"},
           {"+1", "expected value at line 1 column 1"},
           {"1.", "EOF while parsing a value at line 1 column 2"},
           {"1.x", "invalid number at line 1 column 3"},
           {"1e", "EOF while parsing a value at line 1 column 2"},
           {"1e+", "EOF while parsing a value at line 1 column 3"},
           {"1ex", "invalid number at line 1 column 3"},
           {".5", "expected value at line 1 column 1"},
           {"1e400", "number out of range at line 1 column 5"},
           {"-1e400", "number out of range at line 1 column 6"},
           {"[1] x", "trailing characters at line 1 column 5"},
           {"1 2", "trailing characters at line 1 column 3"},
           {"{}\n}", "trailing characters at line 2 column 1"},
       }) {
    SCOPED_TRACE(c.text);
    auto result = parse(c.text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().display(), c.display);
  }
}

TEST(JsonReader, NestingBudget) {
  const std::string ok = std::string(127, '[') + std::string(127, ']');
  EXPECT_TRUE(parse(ok));
  const std::string deep = std::string(128, '[') + std::string(128, ']');
  auto refused = parse(deep);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "recursion limit exceeded at line 1 column 128");
  // Objects count the same way, mixed with arrays.
  std::string mixed;
  for (int i = 0; i < 64; ++i) mixed += "{\"a\":[";
  auto mixed_result = parse(mixed);
  ASSERT_FALSE(mixed_result);
  EXPECT_EQ(mixed_result.error().message(), "recursion limit exceeded");
  // A huge depth is refused without touching the call stack.
  EXPECT_FALSE(parse(std::string(1'000'000, '[')));
}

TEST(JsonReader, Numbers) {
  struct Case {
    std::string_view text;
    Kind kind;
    std::uint64_t u;
    std::int64_t i;
    double f;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"0", Kind::Unsigned, 0, 0, 0},
           {"-0", Kind::Unsigned, 0, 0, 0},
           {"18446744073709551615", Kind::Unsigned, UINT64_MAX, 0, 0},
           {"18446744073709551616", Kind::Float, 0, 0, 18446744073709551616.0},
           {"-1", Kind::Signed, 0, -1, 0},
           {"-9223372036854775808", Kind::Signed, 0, INT64_MIN, 0},
           {"-9223372036854775809", Kind::Float, 0, 0, -9223372036854775809.0},
           {"1.0", Kind::Float, 0, 0, 1.0},
           {"2e3", Kind::Float, 0, 0, 2000.0},
           {"1E+2", Kind::Float, 0, 0, 100.0},
           {"1e16", Kind::Float, 0, 0, 1e16},
           {"1.5e-7", Kind::Float, 0, 0, 1.5e-7},
           {"5e-324", Kind::Float, 0, 0, 5e-324},
           {"1e-400", Kind::Float, 0, 0, 0.0},
           {"0.1", Kind::Float, 0, 0, 0.1},
           {"1.7976931348623157e308", Kind::Float, 0, 0, 1.7976931348623157e308},
       }) {
    SCOPED_TRACE(c.text);
    auto value = parse(c.text);
    ASSERT_TRUE(value) << value.error().display();
    ASSERT_EQ(value->kind(), c.kind);
    if (c.kind == Kind::Unsigned) {
      EXPECT_EQ(*value->if_unsigned(), c.u);
    } else if (c.kind == Kind::Signed) {
      EXPECT_EQ(*value->if_signed(), c.i);
    } else {
      EXPECT_EQ(*value->if_float(), c.f);
    }
  }
  auto negative_tiny = parse("-1e-400");
  ASSERT_TRUE(negative_tiny);
  EXPECT_TRUE(std::signbit(*negative_tiny->if_float()));
  // 400 digits overflow the float range too.
  auto long_integer = parse("1" + std::string(400, '0'));
  ASSERT_FALSE(long_integer);
  EXPECT_EQ(long_integer.error().message(), "number out of range");
  EXPECT_TRUE(parse("0." + std::string(400, '0') + "1"));
}

TEST(JsonReader, StringsAndEscapes) {
  struct Case {
    std::string_view text, decoded;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"("plain")", "plain"},
           {R"("\"\\\/\b\f\n\r\t")", "\"\\/\b\f\n\r\t"},
           {R"("\u0041\u00e9\u20AC")", "A\xc3\xa9\xe2\x82\xac"},
           {R"("\ud83d\ude00")", "\xf0\x9f\x98\x80"},
           {R"("\u0000")", std::string_view("\0", 1)},
           {"\"caf\xc3\xa9 \xf0\x9f\x98\x80\"", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
           {"\"\x7f\"", "\x7f"},
       }) {
    SCOPED_TRACE(c.text);
    auto value = parse(c.text);
    ASSERT_TRUE(value) << value.error().display();
    ASSERT_NE(value->if_string(), nullptr);
    EXPECT_EQ(*value->if_string(), c.decoded);
  }
}

TEST(JsonReader, ObjectsKeepKeysInByteOrderAndTheLastRepeat) {
  auto value = parse(R"({"b":1,"a":2,"B":3,"a":4,"ab":5, "_":6})");
  ASSERT_TRUE(value);
  const Object* object = value->if_object();
  ASSERT_NE(object, nullptr);
  std::vector<std::string> keys;
  for (const Member& m : *object) keys.push_back(m.key);
  EXPECT_THAT(keys, testing::ElementsAre("B", "_", "a", "ab", "b"));
  EXPECT_EQ(*object->find("a"), Value(4));
  EXPECT_EQ(object->find("zz"), nullptr);
}

TEST(JsonReader, BlanksAroundTokens) {
  auto value = parse(" \t\r\n[ 1 , { \"k\" : true } , null ]\n ");
  ASSERT_TRUE(value);
  EXPECT_EQ(to_compact(*value), R"([1,{"k":true},null])");
}

TEST(JsonReader, SkipChecksWithoutKeeping) {
  TextReader reader(R"({"a":[1,{"b":"\u0041"}]} 5)");
  ASSERT_TRUE(reader.skip_value());
  auto next = reader.parse_value();
  ASSERT_TRUE(next);
  EXPECT_EQ(*next, Value(5));
  EXPECT_TRUE(reader.finish());

  TextReader bad(R"([1,{"b":"\q"}])");
  auto skipped = bad.skip_value();
  ASSERT_FALSE(skipped);
  EXPECT_EQ(skipped.error().message(), "invalid escape");
}

}  // namespace
}  // namespace platform::json
