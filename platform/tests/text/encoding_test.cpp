#include "platform/text/encoding.hpp"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/utf8.hpp"

namespace platform::text {
namespace {

using namespace std::literals;

std::vector<Encoding> all_encodings() {
  std::vector<Encoding> all;
  for (int e = 0; e <= static_cast<int>(Encoding::XUserDefined); ++e) all.push_back(static_cast<Encoding>(e));
  return all;
}

constexpr Encoding kMultiByte[] = {Encoding::Gbk,       Encoding::Gb18030,  Encoding::Big5,  Encoding::EucJp,
                                   Encoding::Iso2022Jp, Encoding::ShiftJis, Encoding::EucKr, Encoding::Utf16Be,
                                   Encoding::Utf16Le,   Encoding::Utf8};

std::span<const std::uint8_t> bytes_of(std::string_view s) { return as_bytes(s); }

std::string utf8(std::u32string_view scalars) {
  std::string out;
  for (char32_t c : scalars) append_utf8(out, c);
  return out;
}

TEST(EncodingLabels, MatchAfterTrimmingAndFoldingAsciiCase) {
  struct Case {
    std::string_view label;
    Encoding expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"utf-8", Encoding::Utf8},
           {"UTF8", Encoding::Utf8},
           {"unicode-1-1-utf-8", Encoding::Utf8},
           {"  \t\n\f\rUtF-8\r\n ", Encoding::Utf8},
           {"latin1", Encoding::Windows1252},
           {"ISO-8859-1", Encoding::Windows1252},
           {"us-ascii", Encoding::Windows1252},
           {"iso_8859-1:1987", Encoding::Windows1252},
           {"iso-8859-9", Encoding::Windows1254},
           {"cp1251", Encoding::Windows1251},
           {"x-cp1250", Encoding::Windows1250},
           {"866", Encoding::Ibm866},
           {"koi8_r", Encoding::Koi8R},
           {"koi8-ru", Encoding::Koi8U},
           {"iso-8859-8", Encoding::Iso8859_8},
           {"logical", Encoding::Iso8859_8I},
           {"tis-620", Encoding::Windows874},
           {"x-mac-ukrainian", Encoding::XMacCyrillic},
           {"mac", Encoding::Macintosh},
           {"sjis", Encoding::ShiftJis},
           {"Windows-31J", Encoding::ShiftJis},
           {"x-euc-jp", Encoding::EucJp},
           {"csiso2022jp", Encoding::Iso2022Jp},
           {"gb2312", Encoding::Gbk},
           {"GB18030", Encoding::Gb18030},
           {"big5-hkscs", Encoding::Big5},
           {"ks_c_5601-1987", Encoding::EucKr},
           {"windows-949", Encoding::EucKr},
           {"utf-16", Encoding::Utf16Le},
           {"utf-16be", Encoding::Utf16Be},
           {"unicodefffe", Encoding::Utf16Be},
           {"ucs-2", Encoding::Utf16Le},
           {"x-user-defined", Encoding::XUserDefined},
           {"iso-2022-kr", Encoding::Replacement},
           {"hz-gb-2312", Encoding::Replacement},
           {"ISO-2022-CN-ext", Encoding::Replacement},
       }) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(find_encoding_by_label(c.label), c.expected);
  }
}

TEST(EncodingLabels, RefusesUnknownLabels) {
  for (std::string_view label : {""sv, "   "sv, "utf 8"sv, "utf-8\v"sv, "utf-7"sv, "latin-1"sv, "shift-jis2"sv,
                                 "replacement"sv, "windows-1252x"sv, "a-label-longer-than-any-real-one"sv,
                                 "\xC4\xB0so-8859-2"sv, "utf-8\0"sv}) {
    SCOPED_TRACE(debug_quoted(label));
    EXPECT_EQ(find_encoding_by_label(label), std::nullopt);
  }
}

TEST(EncodingLabels, EveryNameButReplacementIsALabelOfItsEncoding) {
  for (Encoding e : all_encodings()) {
    SCOPED_TRACE(encoding_name(e));
    if (e == Encoding::Replacement) {
      EXPECT_EQ(find_encoding_by_label(encoding_name(e)), std::nullopt);
      continue;
    }
    EXPECT_EQ(find_encoding_by_label(encoding_name(e)), e);
  }
}

TEST(Decode, KnownCodePoints) {
  struct Case {
    Encoding encoding;
    std::string_view bytes;
    std::u32string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {Encoding::Windows1252, "\x80\x81\x9F\xE9"sv, U"\u20AC\u0081\u0178\u00E9"},
           {Encoding::Windows1251, "\xC0\xFF"sv, U"\u0410\u044F"},
           {Encoding::Windows1253, "\xC1"sv, U"\u0391"},
           {Encoding::Koi8R, "\xC1\xE1\xA3"sv, U"\u0430\u0410\u0451"},
           {Encoding::Ibm866, "\x80\xF0"sv, U"\u0410\u0401"},
           {Encoding::Iso8859_2, "\xA1\xFF"sv, U"\u0104\u02D9"},
           {Encoding::Iso8859_8, "\xE0"sv, U"\u05D0"},
           {Encoding::Iso8859_8I, "\xE0"sv, U"\u05D0"},
           {Encoding::Iso8859_15, "\xA4"sv, U"\u20AC"},
           {Encoding::Macintosh, "\x80"sv, U"\u00C4"},
           {Encoding::XMacCyrillic, "\x80\xFF"sv, U"\u0410\u20AC"},
           {Encoding::Windows874, "\xA1"sv, U"\u0E01"},
           {Encoding::XUserDefined, "a\x80\xFF"sv, U"a\uF780\uF7FF"},
           {Encoding::Utf8, "\xEF\xBB\xBF\xE3\x81\x82"sv, U"\uFEFF\u3042"},
           {Encoding::Utf16Le, "\xFF\xFE" "A\0"sv, U"\uFEFFA"},
           {Encoding::Utf16Le, "\x3D\xD8\x00\xDE"sv, U"\U0001F600"},
           {Encoding::Utf16Be, "\0A\xD8\x3D\xDE\x00"sv, U"A\U0001F600"},
           {Encoding::ShiftJis, "\x82\xA0\x88\x9F"sv, U"\u3042\u4E9C"},
           {Encoding::ShiftJis, "\\~\x80\xA6\xDF"sv, U"\\~\u0080\uFF66\uFF9F"},
           {Encoding::ShiftJis, "\xF0\x40\xF9\xFC"sv, U"\uE000\uE757"},
           {Encoding::EucJp, "\xA4\xA2"sv, U"\u3042"},
           {Encoding::EucJp, "\x8E\xB1"sv, U"\uFF71"},
           {Encoding::EucJp, "\x8F\xB0\xA1"sv, U"\u4E02"},
           {Encoding::EucKr, "\xB0\xA1\x81\x41"sv, U"\uAC00\uAC02"},
           {Encoding::Big5, "\xA4\x40\xA1\x40"sv, U"\u4E00\u3000"},
           {Encoding::Big5, "\x87\x45"sv, U"\U00027267"},
           {Encoding::Big5, "\x88\x62\x88\x64\x88\xA3\x88\xA5"sv, U"\u00CA\u0304\u00CA\u030C\u00EA\u0304\u00EA\u030C"},
           {Encoding::Gbk, "\xB0\xA1\x80\x81\x40"sv, U"\u554A\u20AC\u4E02"},
           {Encoding::Gb18030, "\xA2\xE3\x81\x41"sv, U"\u20AC\u4E04"},
           {Encoding::Gb18030, "\x81\x30\x81\x30\x84\x31\xA4\x39"sv, U"\u0080\uFFFF"},
           {Encoding::Gb18030, "\x90\x30\x81\x30\xE3\x32\x9A\x35"sv, U"\U00010000\U0010FFFF"},
           {Encoding::Gb18030, "\x81\x35\xF4\x37"sv, U"\uE7C7"},
           {Encoding::Gbk, "\x81\x30\x81\x30"sv, U"\u0080"},
           {Encoding::Iso2022Jp, "a\x1B$B\x24\x22\x1B(Bb"sv, U"a\u3042b"},
           {Encoding::Iso2022Jp, "\x1B$@\x30\x21"sv, U"\u4E9C"},
           {Encoding::Iso2022Jp, "\x1B(J\\~a"sv, U"\u00A5\u203Ea"},
           {Encoding::Iso2022Jp, "\x1B(I\x21\x5F"sv, U"\uFF61\uFF9F"},
           {Encoding::Iso2022Jp, "\x1B(B"sv, U""},
       }) {
    SCOPED_TRACE(fmt::format("{} {}", encoding_name(c.encoding), debug_quoted(c.bytes)));
    for (DecodeMode mode : {DecodeMode::Strict, DecodeMode::Replacement}) {
      auto decoded = decode(c.encoding, bytes_of(c.bytes), mode);
      ASSERT_TRUE(decoded) << decoded.error().message();
      EXPECT_EQ(*decoded, utf8(c.expected));
    }
  }
}

// Every encoding but UTF-16 and ISO-2022-JP (whose shift bytes are errors)
// decodes ASCII bytes to themselves.
TEST(Decode, AsciiBytesDecodeToThemselves) {
  std::string ascii;
  for (int b = 0; b < 0x80; ++b) ascii.push_back(static_cast<char>(b));
  for (Encoding e : all_encodings()) {
    if (e == Encoding::Utf16Be || e == Encoding::Utf16Le || e == Encoding::Replacement ||
        e == Encoding::Iso2022Jp) {
      continue;
    }
    SCOPED_TRACE(encoding_name(e));
    auto decoded = decode(e, bytes_of(ascii), DecodeMode::Strict);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, ascii);
  }
}

TEST(Decode, StrictModeReportsTheFirstMalformedSequence) {
  struct Case {
    Encoding encoding;
    std::string_view bytes;
    std::size_t byte_offset;
  };
  for (const Case& c : std::initializer_list<Case>{
           {Encoding::Utf8, "ab\xC3"sv, 2},
           {Encoding::Utf8, "a\xED\xA0\x80"sv, 1},
           {Encoding::Windows1253, "ab\xAA"sv, 2},
           {Encoding::Iso8859_6, "\xA1"sv, 0},
           {Encoding::Utf16Le, "A\0B"sv, 2},                // odd length
           {Encoding::Utf16Be, "\0A\xD8\x3D"sv, 2},         // lead surrogate at the end
           {Encoding::Utf16Le, "A\0\x3D\xD8" "B\0"sv, 2},   // lead surrogate before a non-surrogate
           {Encoding::Utf16Le, "\x3D\xD8\x3D\xD8\x00\xDE"sv, 0},
           {Encoding::Utf16Be, "\xDE\x00"sv, 0},            // trail surrogate alone
           {Encoding::Utf16Le, "\x3D\xD8\x41"sv, 0},        // lead surrogate, then an odd byte
           {Encoding::Gb18030, "a\xFF"sv, 1},
           {Encoding::Gb18030, "a\x81"sv, 1},
           {Encoding::Gb18030, "a\x81\x30\x81"sv, 1},
           {Encoding::Gb18030, "a\x81\x30\x81\x41"sv, 1},
           {Encoding::Gb18030, "\x81\x30\x20"sv, 0},
           {Encoding::Gb18030, "\x81\x7F"sv, 0},
           {Encoding::Gb18030, "\x84\x31\xA5\x30"sv, 0},    // past the BMP ranges
           {Encoding::Gb18030, "\xE3\x32\x9A\x36"sv, 0},    // past U+10FFFF
           {Encoding::Gbk, "\xA1\x20"sv, 0},
           {Encoding::Big5, "x\xA4"sv, 1},
           {Encoding::Big5, "\xA3\xE2"sv, 0},               // unmapped pointer
           {Encoding::Big5, "\xA4\x80"sv, 0},
           {Encoding::Big5, "\x80"sv, 0},
           {Encoding::EucJp, "\xA2\xAF"sv, 0},
           {Encoding::EucJp, "\x8E\xE0"sv, 0},
           {Encoding::EucJp, "ab\x8F\xB0"sv, 2},
           {Encoding::EucJp, "\x8F\xA1"sv, 0},
           {Encoding::EucJp, "\xFF"sv, 0},
           {Encoding::ShiftJis, "AB\x82"sv, 2},
           {Encoding::ShiftJis, "\x85\x40"sv, 0},
           {Encoding::ShiftJis, "\x82\x20"sv, 0},
           {Encoding::ShiftJis, "\xA0"sv, 0},
           {Encoding::ShiftJis, "\xFD"sv, 0},
           {Encoding::EucKr, "\xB0"sv, 0},
           {Encoding::EucKr, "\x81\x5B"sv, 0},
           {Encoding::EucKr, "\x80"sv, 0},
           {Encoding::Iso2022Jp, "\x0E"sv, 0},
           {Encoding::Iso2022Jp, "ab\x1B"sv, 2},
           {Encoding::Iso2022Jp, "\x1B$"sv, 0},
           {Encoding::Iso2022Jp, "\x1B(X"sv, 0},
           {Encoding::Iso2022Jp, "\x1B$B\x24"sv, 3},         // lead byte at the end
           {Encoding::Iso2022Jp, "\x1B$B\x24\x1B(B"sv, 3},   // escape inside a pair
           {Encoding::Iso2022Jp, "\x1B$B\x29\x21"sv, 3},     // unmapped pair
           {Encoding::Iso2022Jp, "\x1B$B\x1B(B"sv, 3},       // two escapes with nothing between
           {Encoding::Iso2022Jp, "\x1B(I\x60"sv, 3},
           {Encoding::Iso2022Jp, "\x1B(B\x80"sv, 3},
       }) {
    SCOPED_TRACE(fmt::format("{} {}", encoding_name(c.encoding), debug_quoted(c.bytes)));
    auto decoded = decode(c.encoding, bytes_of(c.bytes), DecodeMode::Strict);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().encoding, c.encoding);
    EXPECT_EQ(decoded.error().byte_offset, c.byte_offset);
  }
}

TEST(Decode, ReplacementModeEmitsReplacementCharacters) {
  struct Case {
    Encoding encoding;
    std::string_view bytes;
    std::u32string_view expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {Encoding::Utf8, "a\xF0\x9F\x98" "b\xFF"sv, U"a\uFFFDb\uFFFD"},
           {Encoding::Windows1253, "\xAA\xC1"sv, U"\uFFFD\u0391"},
           {Encoding::Utf16Le, "A\0B"sv, U"A\uFFFD"},
           {Encoding::Utf16Le, "\x3D\xD8" "A\0"sv, U"\uFFFDA"},
           {Encoding::Utf16Le, "\x3D\xD8\x3D\xD8\x00\xDE"sv, U"\uFFFD\U0001F600"},
           {Encoding::Utf16Be, "\xDE\x00\0A"sv, U"\uFFFDA"},
           {Encoding::Utf16Be, "\xD8\x3D\x41"sv, U"\uFFFD"},
           // A bad fourth byte puts the second and third back: "0", then 81 41.
           {Encoding::Gb18030, "\x81\x30\x81\x41"sv, U"\uFFFD0\u4E04"},
           {Encoding::Gb18030, "\x81\x30\x20"sv, U"\uFFFD0 "},
           {Encoding::Gb18030, "\x81\x30\x81"sv, U"\uFFFD"},
           {Encoding::Gb18030, "\x81\xFF\xFF"sv, U"\uFFFD\uFFFD"},
           {Encoding::Big5, "\xA4\x20\xA4\x80\xA4"sv, U"\uFFFD \uFFFD\uFFFD"},
           {Encoding::EucJp, "\x8E\x41\x8F\xB0\x20"sv, U"\uFFFDA\uFFFD "},
           {Encoding::ShiftJis, "\x82\x20\xFD\x82"sv, U"\uFFFD \uFFFD\uFFFD"},
           {Encoding::EucKr, "\x81\x5B\xB0\xA1\xFF"sv, U"\uFFFD[\uAC00\uFFFD"},
           // An unknown escape is put back: "(X" decodes in the current state.
           {Encoding::Iso2022Jp, "\x1B(X"sv, U"\uFFFD(X"},
           {Encoding::Iso2022Jp, "\x1B$B\x24"sv, U"\uFFFD"},
           {Encoding::Iso2022Jp, "\x1B$B\x24\x1B(Ba"sv, U"\uFFFDa"},
           {Encoding::Iso2022Jp, "\x1B$B\x1B(Ba"sv, U"\uFFFDa"},
           {Encoding::Iso2022Jp, "a\x1B"sv, U"a\uFFFD"},
           // A broken pair never swallows an ASCII byte, DEL included.
           {Encoding::Gbk, "\x81\x7F"sv, U"\uFFFD\u007F"},
           {Encoding::Big5, "\xA4\x7F"sv, U"\uFFFD\u007F"},
           {Encoding::EucJp, "\xA4\x7F"sv, U"\uFFFD\u007F"},
           {Encoding::ShiftJis, "\x82\x7F"sv, U"\uFFFD\u007F"},
           {Encoding::EucKr, "\xB0\x7F"sv, U"\uFFFD\u007F"},
           {Encoding::Replacement, "anything"sv, U"\uFFFD"},
           {Encoding::Replacement, ""sv, U""},
       }) {
    SCOPED_TRACE(fmt::format("{} {}", encoding_name(c.encoding), debug_quoted(c.bytes)));
    auto decoded = decode(c.encoding, bytes_of(c.bytes), DecodeMode::Replacement);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, utf8(c.expected));
    EXPECT_FALSE(decode(c.encoding, bytes_of(c.bytes), DecodeMode::Strict));
  }
}

TEST(Decode, ReplacementEncodingAlwaysFailsInStrictMode) {
  for (std::string_view bytes : {"", "abc"}) {
    auto decoded = decode(Encoding::Replacement, bytes_of(bytes), DecodeMode::Strict);
    ASSERT_FALSE(decoded);
    EXPECT_EQ(decoded.error().message(), "the replacement encoding decodes nothing");
  }
}

TEST(Decode, ErrorMessageNamesEncodingAndOffset) {
  auto decoded = decode(Encoding::ShiftJis, bytes_of("abc\x82"), DecodeMode::Strict);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().message(), "malformed Shift_JIS sequence at byte offset 3");
}

// Exhaustive over short inputs: the two modes agree, strict failure always
// shows as U+FFFD in replacement mode, and the output is UTF-8.
TEST(Decode, ModesAgreeOnEveryShortInput) {
  std::vector<std::string> inputs;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) inputs.push_back({static_cast<char>(a), static_cast<char>(b)});
  }
  // gb18030 four-byte sequences around the range edges, and three-byte heads.
  for (int a : {0x81, 0x84, 0x85, 0x8F, 0x90, 0xE3, 0xE4, 0xFE}) {
    for (int b = 0x2F; b <= 0x3A; ++b) {
      for (int c : {0x80, 0x81, 0xA4, 0xA5, 0xFE, 0xFF}) {
        for (int d = 0x2F; d <= 0x3A; ++d) {
          inputs.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)});
        }
        inputs.push_back({static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)});
      }
    }
  }
  const std::string fffd = "\xEF\xBF\xBD";
  for (Encoding e : kMultiByte) {
    SCOPED_TRACE(encoding_name(e));
    for (const std::string& input : inputs) {
      auto strict = decode(e, bytes_of(input), DecodeMode::Strict);
      auto lossy = decode(e, bytes_of(input), DecodeMode::Replacement);
      ASSERT_TRUE(lossy);
      ASSERT_TRUE(validate_utf8(*lossy)) << debug_quoted(input);
      if (strict) {
        ASSERT_EQ(*strict, *lossy) << debug_quoted(input);
      } else {
        ASSERT_THAT(*lossy, testing::HasSubstr(fffd)) << debug_quoted(input);
        ASSERT_LT(strict.error().byte_offset, input.size()) << debug_quoted(input);
      }
    }
  }
}

}  // namespace
}  // namespace platform::text
