#include "platform/text/base64.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace platform::text {
namespace {

std::string decoded_text(std::string_view text) {
  auto bytes = decode_base64(text);
  EXPECT_TRUE(bytes) << text;
  if (!bytes) return {};
  return std::string(bytes->begin(), bytes->end());
}

TEST(Base64, RoundTripsEveryTailLength) {
  for (std::string_view plain : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
    SCOPED_TRACE(plain);
    const std::string encoded =
        encode_base64({reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()});
    EXPECT_EQ(decoded_text(encoded), plain);
  }
  EXPECT_EQ(encode_base64(std::vector<std::uint8_t>{0xFB, 0xFF}), "+/8=");
  EXPECT_EQ(decoded_text("QUI="), "AB");
  // Low bits of the last letter that fill no byte are ignored.
  EXPECT_EQ(decoded_text("QUJ="), "AB");
}

TEST(Base64, RefusesWithTheFactsOfTheFault) {
  using Kind = Base64Error::Kind;
  struct Fault {
    std::string_view text;
    Kind kind;
    std::size_t first, second;  // length and padding, or the position
  };
  for (const Fault& f : std::initializer_list<Fault>{
           {"QUJ", Kind::Length, 3, 0},
           {"Q===", Kind::Length, 4, 3},
           {"QU=D", Kind::Letter, 2, 0},
           {"QU D", Kind::Letter, 2, 0},
           {"QUJD\nQUJD", Kind::Length, 9, 0},
           {"QUJDQU\nD", Kind::Letter, 6, 0},
       }) {
    SCOPED_TRACE(f.text);
    auto result = decode_base64(f.text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind, f.kind);
    if (f.kind == Kind::Length) {
      EXPECT_EQ(result.error().length, f.first);
      EXPECT_EQ(result.error().padding, f.second);
    } else {
      EXPECT_EQ(result.error().position, f.first);
    }
  }
}

TEST(Base64, CanonicalDecodingRefusesStrayBitsAndDescribesFaults) {
  struct Case {
    std::string_view text, description;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"QUJ=", "non-zero trailing bits at position 2"},
           {"QR==", "non-zero trailing bits at position 1"},
           {"QUJ", "invalid length 3 (padding 0)"},
           {" QUI=", "invalid length 5 (padding 1)"},
           {"QU D", "invalid character at position 2"},
       }) {
    SCOPED_TRACE(c.text);
    auto result = decode_base64_canonical(c.text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().describe(), c.description);
  }
  EXPECT_TRUE(decode_base64_canonical("QUI="));
  EXPECT_TRUE(decode_base64_canonical("QQ=="));
  EXPECT_TRUE(decode_base64_canonical(""));
}

TEST(Base64, EstimatesTheDecodedSize) {
  EXPECT_EQ(estimate_base64_decoded_size(""), 0u);
  EXPECT_EQ(estimate_base64_decoded_size("QUJD"), 3u);
  EXPECT_EQ(estimate_base64_decoded_size("QUI="), 2u);
  EXPECT_EQ(estimate_base64_decoded_size("QQ=="), 1u);
  EXPECT_EQ(estimate_base64_decoded_size("=="), 0u);
  // Not ASCII: counted in UTF-16 code units (the euro sign is one unit).
  EXPECT_EQ(estimate_base64_decoded_size("\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"), 3u);
}

}  // namespace
}  // namespace platform::text
