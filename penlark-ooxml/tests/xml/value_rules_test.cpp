#include "xml/value_rules.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace penlark::ooxml {
namespace {

using std::nullopt;
using Text = std::optional<std::string>;

TEST(ValueRules, NormalizesRgbHexColours) {
  struct Case {
    std::string_view input;
    Text expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"#1f4e79", "1F4E79"},
           {"##00ff00", "00FF00"},
           {" 0070C0 ", "0070C0"},
           {"\u00A00070C0\u3000", "0070C0"},
           {"AUTO", nullopt},
           {"none", nullopt},
           {" auto", nullopt},  // five bytes: not the keyword, and not hex either
           {"12345", nullopt},
           {"12345G", nullopt},
           {"#", nullopt},
           {"1234567", nullopt},
       }) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(normalize_rgb_hex_color(c.input), c.expected);
  }
}

TEST(ValueRules, PushUniqueStringSkipsEmptyAndRepeats) {
  std::vector<std::string> list;
  push_unique_string(list, "Calibri");
  push_unique_string(list, "Calibri");
  push_unique_string(list, "");
  push_unique_string(list, "Aptos");
  EXPECT_EQ(list, (std::vector<std::string>{"Calibri", "Aptos"}));
}

TEST(ValueRules, LooksUpWithLowerCaseFallback) {
  const ThemeColorMap map{{"Accent1", "111111"}, {"accent1", "222222"}};
  EXPECT_EQ(lookup_text_with_lowercase_fallback(map, "Accent1"), "111111");
  EXPECT_EQ(lookup_text_with_lowercase_fallback(map, "  ACCENT1 "), "222222");
  EXPECT_EQ(lookup_text_with_lowercase_fallback(map, "   "), nullopt);
  EXPECT_EQ(lookup_text_with_lowercase_fallback(map, "accent2"), nullopt);
}

TEST(ValueRules, ParsesLengthsToHalfPoints) {
  struct Case {
    std::string_view input;
    std::optional<std::uint16_t> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"12pt", 24},      {" 12 PT ", 24},   {"1in", 144},        {"2.54cm", 144},   {"25.4mm", 144},
           {"1pc", 24},       {"1pi", 24},       {"0.3pt", 1},        {"0.25pt", 1},     {"0pt", 0},
           {"+5pt", 10},      {".5pt", 1},       {"5.pt", 10},        {"32767.5pt", 65535},
           {"12", nullopt},   {"", nullopt},     {"  ", nullopt},     {"-2pt", nullopt}, {"12px", nullopt},
           {"12points", nullopt}, {"40000pt", nullopt}, {"32768pt", nullopt}, {"1.2.3pt", nullopt},
           {"1+2pt", nullopt}, {"+pt", nullopt}, {".pt", nullopt},    {"12.5", nullopt}, {"pt", nullopt},
           {"12 p t", nullopt}, {"1e3pt", nullopt},
       }) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(parse_length_to_half_points(c.input), c.expected);
  }
}

TEST(ValueRules, ParsesLengthsToEmu) {
  struct Case {
    std::string_view input;
    std::optional<std::int64_t> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"12", 152400},
           {"12pt", 152400},
           {"12 pt", 152400},
           {"1.5in", 1371600},
           {"2.54cm", 914400},
           {"-3.5mm", -126000},
           {"96px", 914400},
           {"+1pt", 12700},
           {"1e3", 12700000},
           {"1e400", std::numeric_limits<std::int64_t>::max()},
           {"-1e400mm", std::numeric_limits<std::int64_t>::min()},
           {"1e-400", 0},
           {"1e300in", std::numeric_limits<std::int64_t>::max()},
           {"-1e300in", std::numeric_limits<std::int64_t>::min()},
           {"12PT", nullopt},
           {" 12", nullopt},
           {"pt", nullopt},
           {"12em", nullopt},
           {"nan", 0},
           {"inf", std::numeric_limits<std::int64_t>::max()},
           {"-infpx", std::numeric_limits<std::int64_t>::min()},
           {"1.2.3", nullopt},
           {"12 px", 114300},
           {"", nullopt},
       }) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(parse_length_to_emu(c.input), c.expected);
  }
}

TEST(ValueRules, ParsesPointPairs) {
  using Pair = std::optional<std::pair<std::int64_t, std::int64_t>>;
  struct Case {
    std::string_view input;
    Pair expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"10pt,20pt", std::pair<std::int64_t, std::int64_t>{127000, 254000}},
           {" 10pt , 20pt ", std::pair<std::int64_t, std::int64_t>{127000, 254000}},
           {"10pt  20pt", std::pair<std::int64_t, std::int64_t>{127000, 254000}},
           {"1in,-1in", std::pair<std::int64_t, std::int64_t>{914400, -914400}},
           {"10pt", nullopt},
           {"1pt,2pt,3pt", nullopt},
           {"1pt,", nullopt},
           {"a,b", nullopt},
       }) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(parse_point_pair(c.input), c.expected);
  }
}

TEST(ValueRules, ParsesHexTripletsAndBytes) {
  EXPECT_EQ(parse_rgb_hex_triplet(" #ff0080 "), (std::array<std::uint8_t, 3>{255, 0, 128}));
  EXPECT_EQ(parse_rgb_hex_triplet("#F00"), nullopt);
  struct Case {
    std::string_view input;
    std::optional<std::uint8_t> expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"BF", 191}, {"#8", 8}, {"+F", 15}, {" ff ", 255}, {"-F", nullopt}, {"FFF", nullopt},
           {"", nullopt}, {"+", nullopt}, {"G0", nullopt}, {"+FF", nullopt},
       }) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(parse_hex_byte_value(c.input), c.expected);
  }
}

TEST(ValueRules, AppliesThemeTintAndShade) {
  using V = std::optional<std::string_view>;
  struct Case {
    std::string_view base;
    V tint, shade;
    Text expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"4472C4", "BF", nullopt, "7395D3"},
           {"4472C4", "FF", nullopt, "4472C4"},
           {"4472C4", "00", nullopt, "FFFFFF"},
           {"4472C4", nullopt, "BF", "2F5496"},
           {"4472C4", nullopt, "00", "000000"},
           {"808080", "80", nullopt, "BFBFBF"},
           {"4472C4", "ZZ", "80", apply_theme_tint_shade_to_hex("4472C4", nullopt, "80")},
           {"4472C4", "BF", "00", "7395D3"},
           {" #ff0000 ", nullopt, nullopt, "FF0000"},
           {"#F00", nullopt, nullopt, nullopt},
       }) {
    SCOPED_TRACE(std::string(c.base) + " " + std::string(c.tint.value_or("-")) + " " +
                 std::string(c.shade.value_or("-")));
    EXPECT_EQ(apply_theme_tint_shade_to_hex(c.base, c.tint, c.shade), c.expected);
  }
  // A shade that does not read leaves the colour as it is.
  EXPECT_EQ(apply_theme_tint_shade_to_hex("4472C4", nullopt, "XY"), "4472C4");
}

TEST(ValueRules, PrefersStoredColourWithinOne) {
  struct Case {
    Text theme, stored, expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"4F81BD", "4f81be", "4f81be"},
           {"4F81BD", "4F81BF", "4F81BD"},
           {"4F81BD", "auto", "4F81BD"},
           {nullopt, "whatever", "whatever"},
           {"4F81BD", nullopt, "4F81BD"},
           {nullopt, nullopt, nullopt},
       }) {
    EXPECT_EQ(prefer_stored_color_within_one(c.theme, c.stored), c.expected);
  }
}

TEST(ValueRules, NormalizesHighAnsiThemeFontNames) {
  EXPECT_EQ(normalize_high_ansi_theme_font("MAJORHIGHANSI"), "majorHAnsi");
  EXPECT_EQ(normalize_high_ansi_theme_font("minorHighAnsi"), "minorHAnsi");
  EXPECT_EQ(normalize_high_ansi_theme_font("majorHAnsi"), nullopt);
  EXPECT_EQ(normalize_high_ansi_theme_font(" minorHighAnsi"), nullopt);
}

TEST(ValueRules, ComparesInNaturalOrder) {
  using std::strong_ordering;
  const std::string nines(40, '9');
  struct Case {
    std::string a, b;
    strong_ordering expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"x2", "x10", strong_ordering::less},
           {"x010", "x10", strong_ordering::equal},
           {"x", "x1", strong_ordering::less},
           {"1", "a", strong_ordering::less},
           {"B", "a", strong_ordering::less},
           {"a1", "aa", strong_ordering::less},
           {"block[9]", "block[10]", strong_ordering::less},
           {"", "", strong_ordering::equal},
           {"a", "", strong_ordering::greater},
           {"x" + nines + "a", "x" + nines + "9b", strong_ordering::less},
           {"x" + nines + "b", "x" + nines + "0a", strong_ordering::greater},
           {"\xC3\xA9", "z", strong_ordering::greater},
       }) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    EXPECT_EQ(compare_natural_order(c.a, c.b), c.expected);
    if (c.expected == strong_ordering::less) {
      EXPECT_EQ(compare_natural_order(c.b, c.a), strong_ordering::greater);
    }
  }
}

TEST(ValueRules, TrackRevisionsMarkers) {
  const auto on = track_revisions_support_marker(true, "word/settings.xml");
  EXPECT_EQ(on.kind, "track-revisions-enabled");
  EXPECT_EQ(on.detail, "DOCX w:trackRevisions state is enabled");
  EXPECT_EQ(on.location, "word/settings.xml");
  const auto off = track_revisions_support_marker(false, "here");
  EXPECT_EQ(off.kind, "track-revisions-default-off");
  EXPECT_EQ(off.detail, "DOCX track revisions recording state is absent or explicitly disabled");
}

TEST(ValueRules, ReadsUnderlineColours) {
  const std::string xml = R"(<r><u color="ff00aa"/><u color="auto"/><u color=" FF00AA"/><u/></r>)";
  auto doc = platform::xml::parse_xml_tree(xml);
  ASSERT_TRUE(doc);
  const auto kids = element_children(*doc, doc->root_element());
  EXPECT_EQ(read_underline_color(*doc, kids[0]), "FF00AA");
  EXPECT_EQ(read_underline_color(*doc, kids[1]), nullopt);
  EXPECT_EQ(read_underline_color(*doc, kids[2]), nullopt);
  EXPECT_EQ(read_underline_color(*doc, kids[3]), nullopt);
}

}  // namespace
}  // namespace penlark::ooxml
