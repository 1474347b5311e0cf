#include "platform/hash/hash.hpp"
#include "platform/text/utf8.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace platform::hash {
namespace {

TEST(Hash, Sha256KnownVectors) {
  EXPECT_EQ(sha256_hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex(text::as_bytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Hash, HexIsLowercaseTwoDigitsPerByte) {
  const std::uint8_t bytes[] = {0x00, 0x0F, 0xA0, 0xFF};
  EXPECT_EQ(encode_hex_lower(bytes), "000fa0ff");
  EXPECT_EQ(encode_hex_upper(bytes), "000FA0FF");
  std::string out = "x";
  append_hex_upper({}, out);
  append_hex_lower(std::span(bytes).first(1), out);
  append_hex_upper(std::span(bytes).subspan(2, 1), out);
  EXPECT_EQ(out, "x00A0");
}

TEST(Hash, Fnv1aKnownVectors) {
  EXPECT_EQ(fnv1a32(""), 0x811C9DC5u);
  EXPECT_EQ(fnv1a32("a"), 0xE40C292Cu);
  EXPECT_EQ(fnv1a64("a"), 0xAF63DC4C8601EC8Cull);
}

TEST(Hash, SipHash13WithZeroKeys) {
  struct Case {
    std::string_view bytes;
    std::uint64_t hash;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"a", 0x407448d2b89b1813ull},
           {"abcdefgh", 0x3f7b849c0b8e35eaull},
           {"hello world, font archive", 0x35099364f7afcff5ull},
           {"https://example.com/fonts\xff", 0x1166890d515be130ull},
       }) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(siphash13(text::as_bytes(c.bytes)), c.hash);
    SipHasher13 pieces;
    const std::size_t cut = std::min<std::size_t>(3, c.bytes.size());
    pieces.write(text::as_bytes(c.bytes.substr(0, cut)));
    pieces.write(text::as_bytes(c.bytes.substr(cut)));
    EXPECT_EQ(pieces.finish(), c.hash);
  }
}

}  // namespace
}  // namespace platform::hash
