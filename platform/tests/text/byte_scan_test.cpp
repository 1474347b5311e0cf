#include "text/byte_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace platform::scan {
namespace {

std::size_t naive_find_first_of(const std::string& s, std::size_t from, char a, char b, char c) {
  for (std::size_t i = from; i < s.size(); ++i) {
    if (s[i] == a || s[i] == b || s[i] == c) return i;
  }
  return s.size();
}

std::size_t naive_tag_end(const std::string& s, std::size_t from, char& open_quote) {
  char quote = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    if (quote) {
      if (s[i] == quote) quote = 0;
    } else if (s[i] == '>') {
      open_quote = 0;
      return i;
    } else if (s[i] == '"' || s[i] == '\'') {
      quote = s[i];
    }
  }
  open_quote = quote;
  return s.size();
}

std::size_t naive_value_stop(const std::string& s, std::size_t from, bool stop_at_cr) {
  for (std::size_t i = from; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b < 0x20 && (stop_at_cr || b != '\r')) || b == '"' || b == '\'' || b == '&' || b == '<' || b == 0xEF) return i;
  }
  return s.size();
}

unsigned naive_name_part_mask(const std::string& s, std::size_t from) {
  unsigned mask = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    const char c = s[from + i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_')
      mask |= 1u << i;
  }
  return mask;
}

std::size_t naive_text_special(const std::string& s, std::size_t from, bool bracket) {
  for (std::size_t i = from; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b < 0x20 && b != '\t' && b != '\n') || b == '&' || b == 0xEF || (bracket && b == ']')) return i;
  }
  return s.size();
}

// Every string over a small alphabet rich in delimiters, at lengths that cross
// the sixteen-byte blocks, from every start offset.
TEST(ByteScan, AgreesWithAPlainLoop) {
  std::uint32_t state = 12345;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  const char alphabet[] = {'a', 'a', '>', '"', '\'', ';', '<', '&', '\r', '\t', '\x01', '\x1F', ' ', '\xEF', '\xC3',
                           'Z', '@', '[', '`', '{', '/', ':', '0', '9', '-', '.', '_', ',', '\x80', '\xFF', '=', ']', '\n'};
  for (int round = 0; round < 3000; ++round) {
    std::string s(next() % 70, 'a');
    // Sparse delimiters in some rounds, dense in others.
    const std::uint32_t density = 1 + round % 8;
    for (char& c : s) {
      if (next() % density == 0) c = alphabet[next() % sizeof alphabet];
    }
    for (std::size_t from = 0; from <= s.size(); ++from) {
      SCOPED_TRACE(s + " @" + std::to_string(from));
      char expected_quote = 'x';
      char quote = 'y';
      ASSERT_EQ(find_tag_end(s.data(), from, s.size(), quote), naive_tag_end(s, from, expected_quote));
      ASSERT_EQ(quote, expected_quote);
      ASSERT_EQ(find_first_of(s.data(), from, s.size(), '<', '&', ';'), naive_find_first_of(s, from, '<', '&', ';'));
      ASSERT_EQ(find_byte(s.data(), from, s.size(), '>'), naive_find_first_of(s, from, '>', '>', '>'));
      ASSERT_EQ(find_value_stop(s.data(), from, s.size()), naive_value_stop(s, from, false));
      ASSERT_EQ(find_value_stop<true>(s.data(), from, s.size()), naive_value_stop(s, from, true));
      ASSERT_EQ(find_text_special<true>(s.data(), from, s.size()), naive_text_special(s, from, true));
      ASSERT_EQ(find_text_special<false>(s.data(), from, s.size()), naive_text_special(s, from, false));
      if (from + 16 <= s.size()) {
        ASSERT_EQ(name_part_mask(s.data() + from), naive_name_part_mask(s, from));
      }
    }
  }
}

TEST(ByteScan, SameTextAtEveryLengthAndDifferencePosition) {
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::string a(n, 'x');
    EXPECT_TRUE(same_text(a.data(), std::string(a).data(), n));
    for (std::size_t at = 0; at < n; ++at) {
      std::string b = a;
      b[at] = 'y';
      EXPECT_FALSE(same_text(a.data(), b.data(), n)) << n << " @" << at;
    }
  }
}

TEST(ByteScan, CountsTwoBytesAcrossLongRuns) {
  // Long enough for the byte lanes to be folded several times.
  std::string s;
  for (int i = 0; i < 20000; ++i) s += i % 7 == 0 ? "<a b='1'>" : "text";
  for (std::size_t length : {std::size_t{0}, std::size_t{15}, std::size_t{4081}, s.size()}) {
    SCOPED_TRACE(length);
    std::size_t angles = 1, equals = 1;
    count_bytes(s.data(), length, '<', '=', angles, equals);
    const std::string prefix = s.substr(0, length);
    EXPECT_EQ(angles, static_cast<std::size_t>(std::count(prefix.begin(), prefix.end(), '<')));
    EXPECT_EQ(equals, static_cast<std::size_t>(std::count(prefix.begin(), prefix.end(), '=')));
  }
}

}  // namespace
}  // namespace platform::scan
