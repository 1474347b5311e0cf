#include "platform/text/utf8.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace platform::text {
namespace {

TEST(Utf8, DescribesFirstFault) {
  struct Case {
    std::string_view bytes;
    std::string_view description;  // empty when valid
  };
  for (const Case& c : std::initializer_list<Case>{
           {"plain ascii", ""},
           {"\xD0\xBF\xD1\x80\xD0\xB8", ""},
           {"\xF0\x9F\x98\x80", ""},
           {"ab\x80", "invalid utf-8 sequence of 1 bytes from index 2"},
           {"a\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 1"},
           {"a\xE2\x82", "incomplete utf-8 byte sequence from index 1"},
           {"a\xE2\x82x", "invalid utf-8 sequence of 2 bytes from index 1"},
           {"\xF0\x9F\x98x", "invalid utf-8 sequence of 3 bytes from index 0"},
           {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
           {"\xF4\x90\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
           {"\xE0\x80\x80", "invalid utf-8 sequence of 1 bytes from index 0"},
           {"12345678\xFF", "invalid utf-8 sequence of 1 bytes from index 8"},
       }) {
    SCOPED_TRACE(c.bytes);
    auto result = validate_utf8(c.bytes);
    if (c.description.empty()) {
      EXPECT_TRUE(result);
    } else {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().describe(), c.description);
    }
  }
}

TEST(Utf8, LossyDecodingReplacesMaximalSubparts) {
  std::string_view bytes = "a\xE2\x82x\xFF\xF0\x9F";
  EXPECT_EQ(decode_utf8_lossy(as_bytes(bytes)), "a\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, ScalarRoundTrip) {
  std::string out;
  for (char32_t c : {U'a', U'\u00e9', U'\u20ac', U'\U0001F600'}) append_utf8(out, c);
  std::size_t pos = 0;
  std::u32string back;
  while (pos < out.size()) back.push_back(next_scalar(out, pos));
  EXPECT_EQ(back, U"a\u00e9\u20ac\U0001F600");
  EXPECT_EQ(count_scalars(out), 4u);
}

TEST(DebugForm, QuotesAndEscapes) {
  struct Case {
    std::string_view text, quoted;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a\"b\n", R"("a\"b\n")"},
           {"tab\there\r", R"("tab\there\r")"},
           {std::string_view("nul\0", 4), R"("nul\0")"},
           {"back\\slash", R"("back\\slash")"},
           {"\x01\x7F", R"("\u{1}\u{7f}")"},
           {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
           {"\xE2\x80\x8B", R"("\u{200b}")"},
       }) {
    EXPECT_EQ(debug_quoted(c.text), c.quoted);
  }
  EXPECT_EQ(debug_quoted_char(U'\''), R"('\'')");
  EXPECT_EQ(debug_optional(std::nullopt), "None");
  EXPECT_EQ(debug_optional(std::string_view("xml")), R"(Some("xml"))");
}

}  // namespace
}  // namespace platform::text
