#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/json/decode.hpp"
#include "platform/json/record.hpp"

namespace decode_test {

enum class PositionAffinity { Upstream, Downstream };
enum class ParagraphAlignment { Left, Center, Right, Justify };

struct DocumentPosition {
  std::string story_id;
  std::string node_id;
  std::uint32_t utf16_offset = 0;
  PositionAffinity affinity = PositionAffinity::Downstream;
  bool operator==(const DocumentPosition&) const = default;
};
struct DocumentRange {
  DocumentPosition anchor;
  DocumentPosition focus;
  bool operator==(const DocumentRange&) const = default;
};
struct DocumentSelection {
  DocumentRange range;
  bool operator==(const DocumentSelection&) const = default;
};

struct HighlightColor {
  std::string color;
  bool operator==(const HighlightColor&) const = default;
};
struct HighlightClear {
  bool operator==(const HighlightClear&) const = default;
};
using CharacterHighlight = std::variant<HighlightColor, HighlightClear>;

// Open: unknown keys are skipped.
struct TextBorder {
  std::optional<std::string> style;
  std::optional<std::uint16_t> size;
  bool operator==(const TextBorder&) const = default;
};

struct Formatting {
  std::optional<CharacterHighlight> highlight;
  std::optional<ParagraphAlignment> alignment;
  bool operator==(const Formatting&) const = default;
};

struct Numbers {
  std::uint8_t u8 = 0;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  std::uint64_t u64 = 0;
  std::size_t index = 0;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  double f64 = 0;
};

struct Edit {
  std::string request_id;
  std::vector<std::uint32_t> offsets;
  bool flag = false;
  std::optional<std::string> note;
  bool operator==(const Edit&) const = default;
};

// Optional and defaulted keys in the array form.
struct CellBorder {
  std::string edge;
  std::string style;
  std::optional<std::uint32_t> size_eighths;
  std::optional<std::uint32_t> space_points;
  std::optional<std::string> color_rgb;
  bool operator==(const CellBorder&) const = default;
};
struct Bibliography {
  std::optional<std::string> selected_style;
  std::uint64_t source_count = 0;
  std::vector<std::string> source_part_names;
  bool operator==(const Bibliography&) const = default;
};

struct Empty {};

// Members read leniently, after a strict one.
struct Lenient {
  std::string path;
  platform::json::TextFromAny label;
  platform::json::ListFromAny items;
  platform::json::UnsignedFromAny order;
  bool operator==(const Lenient&) const = default;
};

}  // namespace decode_test

namespace platform::json {
using namespace decode_test;

template <>
struct EnumTraits<PositionAffinity> {
  static constexpr std::array<std::string_view, 2> names{"upstream", "downstream"};
};
template <>
struct EnumTraits<ParagraphAlignment> {
  static constexpr std::array<std::string_view, 4> names{"left", "center", "right", "justify"};
};
template <>
struct RecordTraits<DocumentPosition> {
  static constexpr std::string_view name = "DocumentPosition";
  static constexpr auto fields =
      Fields{field("story_id", &DocumentPosition::story_id), field("node_id", &DocumentPosition::node_id),
                 field("utf16_offset", &DocumentPosition::utf16_offset),
                 field("affinity", &DocumentPosition::affinity)};
  static constexpr bool closed = true;
};
template <>
struct RecordTraits<DocumentRange> {
  static constexpr std::string_view name = "DocumentRange";
  static constexpr auto fields = Fields{field("anchor", &DocumentRange::anchor), field("focus", &DocumentRange::focus)};
  static constexpr bool closed = true;
};
template <>
struct RecordTraits<DocumentSelection> {
  static constexpr std::string_view name = "DocumentSelection";
  static constexpr auto fields = Fields{field("range", &DocumentSelection::range)};
  static constexpr bool closed = true;
};
template <>
struct RecordTraits<HighlightColor> {
  static constexpr std::string_view name = "HighlightColor";
  static constexpr auto fields = Fields{field("color", &HighlightColor::color)};
  static constexpr bool closed = true;
};
template <>
struct RecordTraits<HighlightClear> {
  static constexpr std::string_view name = "HighlightClear";
  static constexpr auto fields = Fields{};
  static constexpr bool unit = true;
};
template <>
struct VariantTraits<CharacterHighlight> {
  static constexpr std::string_view name = "CharacterHighlight";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "mode";
  static constexpr std::array<std::string_view, 2> names{"color", "clear"};
};
template <>
struct RecordTraits<TextBorder> {
  static constexpr std::string_view name = "TextBorder";
  static constexpr auto fields = Fields{field("style", &TextBorder::style), field("size", &TextBorder::size)};
};
template <>
struct RecordTraits<Formatting> {
  static constexpr std::string_view name = "Formatting";
  static constexpr auto fields =
      Fields{field("highlight", &Formatting::highlight), field("alignment", &Formatting::alignment)};
};
template <>
struct RecordTraits<Numbers> {
  static constexpr std::string_view name = "Numbers";
  static constexpr auto fields = Fields{
      field("u8", &Numbers::u8).defaulted(),   field("u16", &Numbers::u16).defaulted(),
      field("u32", &Numbers::u32).defaulted(), field("u64", &Numbers::u64).defaulted(),
      field("index", &Numbers::index).usize().defaulted(), field("i16", &Numbers::i16).defaulted(),
      field("i32", &Numbers::i32).defaulted(), field("i64", &Numbers::i64).defaulted(),
      field("f64", &Numbers::f64).defaulted()};
};
template <>
struct RecordTraits<Edit> {
  static constexpr std::string_view name = "Edit";
  static constexpr auto fields =
      Fields{field("request_id", &Edit::request_id).identifier(), field("offsets", &Edit::offsets),
                 field("flag", &Edit::flag, Absent::OmitFalse), field("note", &Edit::note, Absent::Omit)};
  static constexpr bool closed = true;
};
template <>
struct RecordTraits<CellBorder> {
  static constexpr std::string_view name = "CellBorder";
  static constexpr auto fields = Fields{
      field("edge", &CellBorder::edge), field("style", &CellBorder::style),
      field("size_eighths", &CellBorder::size_eighths), field("space_points", &CellBorder::space_points).defaulted(),
      field("color_rgb", &CellBorder::color_rgb)};
};
template <>
struct RecordTraits<Bibliography> {
  static constexpr std::string_view name = "Bibliography";
  static constexpr auto fields = Fields{
      field("selected_style", &Bibliography::selected_style).defaulted(),
      field("source_count", &Bibliography::source_count),
      field("source_part_names", &Bibliography::source_part_names, Absent::OmitEmpty)};
};
template <>
struct RecordTraits<Lenient> {
  static constexpr std::string_view name = "Lenient";
  static constexpr auto fields = Fields{field("path", &Lenient::path), field("label", &Lenient::label),
                                            field("items", &Lenient::items), field("order", &Lenient::order)};
};
template <>
struct RecordTraits<Empty> {
  static constexpr std::string_view name = "Empty";
  static constexpr auto fields = Fields{};
  static constexpr bool closed = true;
};

namespace {

// The three ways a request reaches a record: straight from text, from a
// parsed value (session road), and from content buffered from text.
enum class Road { Text, Value, Buffered };

template <class T>
Decoded<T> decode(std::string_view text, Road road) {
  switch (road) {
    case Road::Text: return decode_from_text<T>(text);
    case Road::Value: {
      auto value = parse(text);
      if (!value) return std::unexpected(DecodeError(value.error()));
      return decode_from_value<T>(*value);
    }
    case Road::Buffered: {
      TextReader reader(text);
      auto content = read_content(reader);
      if (!content) return std::unexpected(std::move(content.error()));
      return decode_from_content<T>(std::move(*content));
    }
  }
  return std::unexpected(DecodeError("unreachable"));
}

constexpr Road kAllRoads[] = {Road::Text, Road::Value, Road::Buffered};

// The message without the position.
template <class T>
std::string message(std::string_view text, Road road) {
  auto result = decode<T>(text, road);
  if (result) return "(decoded)";
  return result.error().message();
}

template <class T>
std::string failure(std::string_view text, Road road) {
  auto result = decode<T>(text, road);
  if (result) return "(decoded)";
  return result.error().display();
}

TEST(JsonDecode, DisplayAddsThePositionOnlyWhenThereIsOne) {
  EXPECT_EQ(DecodeError("missing field `a`").display(), "missing field `a`");
  EXPECT_EQ(DecodeError("missing field `a`", Position{2, 5}).display(), "missing field `a` at line 2 column 5");
}

TEST(JsonDecode, ExpectingLists) {
  const std::array<std::string_view, 3> names{"a", "b", "c"};
  EXPECT_EQ(expected_names(std::span(names).first(1)), "`a`");
  EXPECT_EQ(expected_names(std::span(names).first(2)), "`a` or `b`");
  EXPECT_EQ(expected_names(names), "one of `a`, `b`, `c`");
  EXPECT_EQ(unknown_field("x", {}).message(), "unknown field `x`, there are no fields");
  EXPECT_EQ(unknown_variant("x", {}).message(), "unknown variant `x`, there are no variants");
  EXPECT_EQ(failure<Empty>(R"({"x":1})", Road::Value), "unknown field `x`, there are no fields");
}

TEST(JsonDecode, DescribesFoundValues) {
  struct Case {
    std::string_view text, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"null", "invalid type: null, expected a string"},
           {"true", "invalid type: boolean `true`, expected a string"},
           {"false", "invalid type: boolean `false`, expected a string"},
           {"42", "invalid type: integer `42`, expected a string"},
           {"-7", "invalid type: integer `-7`, expected a string"},
           {"1.5", "invalid type: floating point `1.5`, expected a string"},
           {"1e300", "invalid type: floating point `1e300`, expected a string"},
           {"18446744073709551616", "invalid type: floating point `1.8446744073709552e19`, expected a string"},
           {"[1]", "invalid type: sequence, expected a string"},
           {"{}", "invalid type: map, expected a string"},
       }) {
    SCOPED_TRACE(c.text);
    for (Road road : kAllRoads) {
      auto result = decode<std::string>(c.text, road);
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().message(), c.message);
    }
  }
  auto quoted = decode<std::uint32_t>(R"("a\"b\\c\n\t\u0000\u001b")", Road::Value);
  ASSERT_FALSE(quoted);
  EXPECT_EQ(quoted.error().message(), R"(invalid type: string "a\"b\\c\n\t\0\u{1b}", expected u32)");
}

TEST(JsonDecode, Integers) {
  struct Case {
    std::string_view key, value, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"u32", "4294967295", ""},
           {"u32", "4294967296", "invalid value: integer `4294967296`, expected u32"},
           {"u32", "-1", "invalid value: integer `-1`, expected u32"},
           {"u32", "7.0", "invalid type: floating point `7.0`, expected u32"},
           {"u32", "\"7\"", "invalid type: string \"7\", expected u32"},
           {"u16", "65535", ""},
           {"u16", "65536", "invalid value: integer `65536`, expected u16"},
           {"u8", "256", "invalid value: integer `256`, expected u8"},
           {"u64", "18446744073709551615", ""},
           {"u64", "18446744073709551616", "invalid type: floating point `1.8446744073709552e19`, expected u64"},
           {"index", "-3", "invalid value: integer `-3`, expected usize"},
           {"index", "true", "invalid type: boolean `true`, expected usize"},
           {"i16", "-32768", ""},
           {"i16", "-32769", "invalid value: integer `-32769`, expected i16"},
           {"i16", "32768", "invalid value: integer `32768`, expected i16"},
           {"i32", "-2147483649", "invalid value: integer `-2147483649`, expected i32"},
           {"i64", "-9223372036854775808", ""},
           {"i64", "9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64"},
           {"f64", "3", ""},
           {"f64", "-3", ""},
           {"f64", "\"3\"", "invalid type: string \"3\", expected f64"},
       }) {
    const std::string text = "{\"" + std::string(c.key) + "\":" + std::string(c.value) + "}";
    SCOPED_TRACE(text);
    for (Road road : kAllRoads) {
      auto result = decode<Numbers>(text, road);
      if (c.message.empty()) {
        EXPECT_TRUE(result) << result.error().display();
      } else {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), c.message);
        EXPECT_EQ(result.error().position().has_value(), road == Road::Text);
      }
    }
  }
  auto numbers = decode_from_text<Numbers>(R"({"i16":-5,"f64":-2,"u64":18446744073709551615,"index":7})");
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->i16, -5);
  EXPECT_EQ(numbers->f64, -2.0);
  EXPECT_EQ(numbers->u64, UINT64_MAX);
  EXPECT_EQ(numbers->index, 7u);
}

TEST(JsonDecode, InternallyTaggedRecords) {
  const CharacterHighlight clear = HighlightClear{};
  for (Road road : kAllRoads) {
    SCOPED_TRACE(static_cast<int>(road));
    EXPECT_EQ(decode<CharacterHighlight>(R"({"mode": "clear", "color": "FFFF00"})", road), clear);
    EXPECT_EQ(decode<CharacterHighlight>(R"(["clear"])", road), clear);
    EXPECT_EQ(decode<CharacterHighlight>(R"({"color": "FFFF00", "mode": "color"})", road),
              CharacterHighlight(HighlightColor{"FFFF00"}));
    EXPECT_EQ(decode<CharacterHighlight>(R"(["color", "00FF00"])", road),
              CharacterHighlight(HighlightColor{"00FF00"}));
    EXPECT_EQ(failure<CharacterHighlight>(R"(["clear", "FFFF00"])", road),
              "invalid length 1, expected 0 elements in sequence");
    EXPECT_EQ(message<CharacterHighlight>(R"({"mode": "Clear"})", road),
              "unknown variant `Clear`, expected `color` or `clear`");
    EXPECT_EQ(failure<CharacterHighlight>(R"({"mode": "color", "color": "x", "size": 1})", road),
              "unknown field `size`, expected `color`");
    EXPECT_EQ(failure<CharacterHighlight>(R"({"mode": "color"})", road), "missing field `color`");
    EXPECT_EQ(failure<CharacterHighlight>(R"(["color"])", road),
              "invalid length 0, expected struct variant CharacterHighlight::color with 1 element");
    EXPECT_EQ(failure<CharacterHighlight>(R"(["color", "a", "b"])", road),
              "invalid length 2, expected 1 element in sequence");
  }
  // Missing tags carry the reader's position on the text road.
  EXPECT_EQ(failure<CharacterHighlight>(R"({"color": "FFFF00"})", Road::Text), "missing field `mode` at line 1 column 19");
  EXPECT_EQ(failure<CharacterHighlight>("[]", Road::Text), "missing field `mode` at line 1 column 2");
  EXPECT_EQ(failure<CharacterHighlight>(R"({"color": "FFFF00"})", Road::Value), "missing field `mode`");
  EXPECT_EQ(failure<CharacterHighlight>("[]", Road::Buffered), "missing field `mode`");
  EXPECT_EQ(failure<CharacterHighlight>(R"("clear")", Road::Text),
            "invalid type: string \"clear\", expected internally tagged enum CharacterHighlight at line 1 column 7");
  EXPECT_EQ(failure<CharacterHighlight>(R"("clear")", Road::Value),
            "invalid type: string \"clear\", expected internally tagged enum CharacterHighlight");
  EXPECT_EQ(failure<CharacterHighlight>(R"({"mode": "Clear"})", Road::Text),
            "unknown variant `Clear`, expected `color` or `clear` at line 1 column 16");
}

TEST(JsonDecode, RepeatedTagDependsOnTheRoad) {
  const std::string_view text = R"({"mode": "color", "mode": "clear"})";
  EXPECT_EQ(failure<CharacterHighlight>(text, Road::Buffered), "duplicate field `mode`");
  EXPECT_EQ(failure<CharacterHighlight>(text, Road::Text), "duplicate field `mode` at line 1 column 24");
  // The parsed value keeps only the last tag.
  EXPECT_EQ(decode<CharacterHighlight>(text, Road::Value), CharacterHighlight(HighlightClear{}));
}

TEST(JsonDecode, TagIndexOnlyInsideBufferedContent) {
  struct Case {
    std::string_view text, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"({"highlight": {"mode": 1}})", ""},
           {R"({"highlight": {"mode": 2}})", "invalid value: integer `2`, expected variant index 0 <= i < 2"},
           {R"({"highlight": {"mode": -1}})", "invalid type: integer `-1`, expected variant identifier"},
           {R"({"highlight": {"mode": "Clear"}})", "unknown variant `Clear`, expected `color` or `clear`"},
           {R"({"highlight": {"mode": null}})", "invalid type: null, expected variant identifier"},
       }) {
    SCOPED_TRACE(c.text);
    auto result = decode<Formatting>(c.text, Road::Value);
    if (c.message.empty()) {
      ASSERT_TRUE(result) << result.error().display();
      EXPECT_EQ(result->highlight, CharacterHighlight(HighlightClear{}));
    } else {
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error().display(), c.message);
    }
  }
  // The top-level tag and any tag read straight from text are names only.
  EXPECT_EQ(failure<CharacterHighlight>(R"({"mode": 1})", Road::Value),
            "invalid type: integer `1`, expected variant identifier");
  EXPECT_EQ(failure<CharacterHighlight>(R"({"mode": 1})", Road::Text),
            "invalid type: integer `1`, expected variant identifier at line 1 column 10");
  EXPECT_EQ(failure<Formatting>(R"({"highlight": {"mode": 1}})", Road::Text),
            "invalid type: integer `1`, expected variant identifier at line 1 column 24");
}

TEST(JsonDecode, ValueEnumerations) {
  struct Case {
    std::string_view text, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"("left")", ""},
           {R"({"left": null})", ""},
           {R"({"left": 1})", "invalid type: integer `1`, expected unit"},
           {R"("Left")", "unknown variant `Left`, expected one of `left`, `center`, `right`, `justify`"},
       }) {
    SCOPED_TRACE(c.text);
    for (Road road : kAllRoads) {
      auto result = decode<ParagraphAlignment>(c.text, road);
      if (c.message.empty()) {
        ASSERT_TRUE(result) << result.error().display();
        EXPECT_EQ(*result, ParagraphAlignment::Left);
      } else {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), c.message);
      }
    }
  }
  // Buffered content takes an empty map as the unit payload and names the
  // shape of a wrong value.
  for (Road road : {Road::Value, Road::Buffered}) {
    EXPECT_EQ(decode<ParagraphAlignment>(R"({"left": {}})", road), ParagraphAlignment::Left);
    EXPECT_EQ(failure<ParagraphAlignment>("{}", road), "invalid value: map, expected map with a single key");
    EXPECT_EQ(failure<ParagraphAlignment>(R"({"left":null,"right":null})", road),
              "invalid value: map, expected map with a single key");
    EXPECT_EQ(failure<ParagraphAlignment>("0", road), "invalid type: integer `0`, expected string or map");
    EXPECT_EQ(failure<ParagraphAlignment>("[]", road), "invalid type: sequence, expected string or map");
  }
  // Straight from text the one-member object must close after the payload.
  EXPECT_EQ(failure<ParagraphAlignment>("0", Road::Text), "expected value at line 1 column 1");
  EXPECT_EQ(failure<ParagraphAlignment>(R"({"left": {}})", Road::Text),
            "invalid type: map, expected unit at line 1 column 9");
  EXPECT_EQ(failure<ParagraphAlignment>(R"({"left": null, "right": null})", Road::Text),
            "expected value at line 1 column 13");
}

TEST(JsonDecode, ClosedRecordsNameTheirKeys) {
  const std::string position = R"({"story_id":"s","node_id":"n","utf16_offset":1,"affinity":"upstream")";
  for (Road road : kAllRoads) {
    EXPECT_EQ(message<DocumentRange>(R"({"note": 1})", road),
              "unknown field `note`, expected `anchor` or `focus`");
    EXPECT_EQ(message<DocumentSelection>(R"({"note": 1})", road),
              "unknown field `note`, expected `range`");
    EXPECT_EQ(message<DocumentPosition>(position + R"(,"note":1})", road),
              "unknown field `note`, expected one of `story_id`, `node_id`, `utf16_offset`, `affinity`");
    // An open record skips unknown keys whatever they hold.
    EXPECT_EQ(decode<TextBorder>(R"({"zz": {"deep": [1, {"x": null}]}, "size": 4, "aa": "q"})", road),
              (TextBorder{std::nullopt, 4}));
  }
}

TEST(JsonDecode, SessionRoadWalksKeysInByteOrder) {
  const std::string base = R"("story_id":"s","node_id":"n","utf16_offset":"x","affinity":"upstream")";
  EXPECT_EQ(failure<DocumentPosition>("{" + base + R"(,"zz":1})", Road::Value),
            "invalid type: string \"x\", expected u32");
  EXPECT_EQ(message<DocumentPosition>("{" + base + R"(,"aa":1})", Road::Value),
            "unknown field `aa`, expected one of `story_id`, `node_id`, `utf16_offset`, `affinity`");
  // Document order on the other roads.
  EXPECT_EQ(failure<DocumentPosition>("{" + base + R"(,"aa":1})", Road::Buffered),
            "invalid type: string \"x\", expected u32");
  // A missing key only when no present key is at fault.
  EXPECT_EQ(failure<DocumentPosition>(R"({"utf16_offset":"x"})", Road::Value),
            "invalid type: string \"x\", expected u32");
  EXPECT_EQ(failure<DocumentPosition>(R"({"utf16_offset":1})", Road::Value), "missing field `story_id`");
}

TEST(JsonDecode, ArrayForms) {
  const std::string position = R"(["s","n",3,"downstream"])";
  const std::string two = "[" + position + "," + position + "]";
  for (Road road : kAllRoads) {
    auto range = decode<DocumentRange>(two, road);
    ASSERT_TRUE(range) << range.error().display();
    EXPECT_EQ(range->focus.utf16_offset, 3u);
    EXPECT_EQ(message<DocumentRange>("[" + position + "]", road),
              "invalid length 1, expected struct DocumentRange with 2 elements");
    // Optional keys still need their element; a defaulted one may be missing.
    EXPECT_EQ(message<CellBorder>(R"(["top","single",4])", road),
              "invalid length 4, expected struct CellBorder with 5 elements");
    EXPECT_EQ(decode<CellBorder>(R"(["top","single",4,null,"FF0000"])", road),
              (CellBorder{"top", "single", 4, std::nullopt, "FF0000"}));
    EXPECT_EQ(message<Bibliography>("[]", road),
              "invalid length 1, expected struct Bibliography with 3 elements");
    EXPECT_EQ(decode<Bibliography>("[null,2]", road), (Bibliography{std::nullopt, 2, {}}));
  }
  // Extra elements: a length error from buffered content, trailing
  // characters straight from text.
  const std::string three = "[" + position + "," + position + "," + position + "]";
  EXPECT_EQ(failure<DocumentRange>(three, Road::Value), "invalid length 3, expected 2 elements in sequence");
  EXPECT_EQ(failure<DocumentRange>(three, Road::Buffered), "invalid length 3, expected 2 elements in sequence");
  EXPECT_EQ(failure<DocumentRange>(three, Road::Text), "trailing characters at line 1 column 52");
  EXPECT_EQ(failure<DocumentRange>("[" + position + "," + position + ",]", Road::Text),
            "trailing comma at line 1 column 52");
  EXPECT_EQ(failure<DocumentRange>("[" + position + "]", Road::Text),
            "invalid length 1, expected struct DocumentRange with 2 elements at line 1 column 26");
  EXPECT_EQ(failure<DocumentSelection>("[]", Road::Text),
            "invalid length 0, expected struct DocumentSelection with 1 element at line 1 column 2");
}

TEST(JsonDecode, RecordChecks) {
  for (Road road : kAllRoads) {
    SCOPED_TRACE(static_cast<int>(road));
    EXPECT_EQ(decode<Edit>(R"({"request_id":"r","offsets":[1,2]})", road), (Edit{"r", {1, 2}, false, {}}));
    // Optional null and absent agree.
    EXPECT_EQ(decode<Edit>(R"({"request_id":"r","offsets":[],"note":null})", road), (Edit{"r", {}, false, {}}));
    EXPECT_EQ(message<Edit>(R"({"request_id":"r","offsets":{}})", road),
              "invalid type: map, expected a sequence");
    EXPECT_EQ(message<Edit>(R"({"request_id":"r","offsets":null})", road),
              "invalid type: null, expected a sequence");
    EXPECT_EQ(message<Edit>(R"({"request_id":"r","offsets":[1,"2"]})", road),
              "invalid type: string \"2\", expected u32");
    EXPECT_EQ(message<Edit>(R"({"request_id":"r"})", road), "missing field `offsets`");
    EXPECT_EQ(message<Edit>(R"({"request_id":"","offsets":[]})", road),
              "request_id must not be empty");
    EXPECT_EQ(message<Edit>("7", road), "invalid type: integer `7`, expected struct Edit");
  }
  EXPECT_EQ(failure<Edit>(R"({"request_id":"r","request_id":"r","offsets":[]})", Road::Buffered),
            "duplicate field `request_id`");
  EXPECT_EQ(failure<Edit>(R"({"request_id":"r","request_id":"r","offsets":[]})", Road::Text),
            "duplicate field `request_id` at line 1 column 30");
  EXPECT_EQ(failure<Edit>(R"({"request_id":"r","request_id":"r","offsets":[]})", Road::Value), "(decoded)");
}

TEST(JsonDecode, LenientMembersTakeAnyKindAndDefaultWhenAbsent) {
  struct Case {
    std::string_view text;
    Lenient expected;
  };
  const std::vector<Value> one_and_two{Value(1), Value("2")};
  for (Road road : kAllRoads) {
    SCOPED_TRACE(static_cast<int>(road));
    for (const Case& c : std::initializer_list<Case>{
             {R"({"path":"p"})", {"p", {}, {}, {}}},
             {R"({"path":"p","label":"","items":[1,"2"],"order":7})", {"p", {""}, {one_and_two}, {7}}},
             {R"({"path":"p","label":3,"items":{"a":1},"order":-1})", {"p", {}, {}, {}}},
             {R"({"path":"p","label":null,"items":null,"order":2.0})", {"p", {}, {}, {}}},
             {R"({"path":"p","label":["x"],"items":"12","order":"7"})", {"p", {}, {}, {}}},
             {R"({"path":"p","order":18446744073709551615})", {"p", {}, {}, {UINT64_MAX}}},
             {R"(["p"])", {"p", {}, {}, {}}},
             {R"(["p",true,[null],5])", {"p", {}, {{Value(nullptr)}}, {5}}},
         }) {
      SCOPED_TRACE(c.text);
      auto decoded = decode<Lenient>(c.text, road);
      ASSERT_TRUE(decoded) << decoded.error().display();
      EXPECT_EQ(*decoded, c.expected);
    }
    // The strict member still decides.
    EXPECT_EQ(message<Lenient>(R"({"label":"x"})", road), "missing field `path`");
    EXPECT_EQ(message<Lenient>(R"({"path":null})", road), "invalid type: null, expected a string");
    EXPECT_EQ(message<Lenient>("[]", road), "invalid length 0, expected struct Lenient with 4 elements");
  }
}

TEST(JsonDecode, TextRoadPositions) {
  struct Case {
    std::string_view text, display;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"", "EOF while parsing a value at line 1 column 0"},
           {"{}", "missing field `request_id` at line 1 column 2"},
           {"{\n}", "missing field `request_id` at line 2 column 1"},
           {R"({"request_id":""})", "request_id must not be empty at line 1 column 17"},
           {R"({"request_id":"r","offsets":[]} x)", "trailing characters at line 1 column 33"},
           {R"({"request_id":"r","offsets":[1,2,]})", "trailing comma at line 1 column 34"},
           {R"({"request_id":"r","offsets":[4294967296]})",
            "invalid value: integer `4294967296`, expected u32 at line 1 column 39"},
           {R"({"request_id":"r","offsets":[1.0]})",
            "invalid type: floating point `1.0`, expected u32 at line 1 column 32"},
           {R"({"request_id":"r","offsets":"x"})", "invalid type: string \"x\", expected a sequence at line 1 column 31"},
           {R"({"request_id":"r","offsets":{}})", "invalid type: map, expected a sequence at line 1 column 28"},
           {R"({"request_id":"r", "zz":1})", "unknown field `zz`, expected one of `request_id`, `offsets`, `flag`, "
                                             "`note` at line 1 column 23"},
           {R"({"request_id":"r","flag":tru})", "expected ident at line 1 column 29"},
           {R"({"request_id":"r","offsets":[],"note":nul})", "expected ident at line 1 column 42"},
           {R"({"request_id":"r","offsets":[],"note":nu)", "EOF while parsing a value at line 1 column 40"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure<Edit>(c.text, Road::Text), c.display);
  }
}

TEST(JsonDecode, NestingCountsSkippedValues) {
  std::string deep = R"({"zz":)" + std::string(126, '[') + std::string(126, ']') + "}";
  EXPECT_TRUE(decode<TextBorder>(deep, Road::Text));
  deep = R"({"zz":)" + std::string(127, '[') + std::string(127, ']') + "}";
  EXPECT_EQ(failure<TextBorder>(deep, Road::Text), "recursion limit exceeded at line 1 column 133");
}

TEST(JsonDecode, ContentFromValueIsOrderedAndUnique) {
  auto value = parse(R"({"b":1,"a":[true,null,-2,2.5,"s"],"b":3})");
  ASSERT_TRUE(value);
  const Content content = content_from_value(*value);
  const Content::Map* map = content.if_object();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ((*map)[0].key, "a");
  EXPECT_EQ((*map)[1].value, Content(std::uint64_t{3}));
  EXPECT_EQ(content_to_value(content), *value);

  TextReader reader(R"({"b":1,"a":2,"b":3})");
  auto buffered = read_content(reader);
  ASSERT_TRUE(buffered);
  ASSERT_EQ(buffered->if_object()->size(), 3u);
  EXPECT_EQ(buffered->if_object()->back().key, "b");
}

}  // namespace
}  // namespace platform::json

namespace platform::json {
namespace {

TEST(SkipModes, ScanSkipsDeepAndUndecodedValuesButStillChecksSyntax) {
  struct Case {
    std::string value;
    std::string_view scanned;  // error of the scanning skip, empty when it passes
    std::string_view checked;  // error of the checked skip
  };
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  for (const Case& c : std::vector<Case>{
           {deep, "", "recursion limit exceeded at line 1 column 128"},
           {R"("\ud83d")", "", "unexpected end of hex escape at line 1 column 8"},
           {R"({"a":[1,{"b":null}],"c":"\u0041"})", "", ""},
           {R"("\x")", "invalid escape at line 1 column 3", "invalid escape at line 1 column 3"},
           {R"([1,])", "trailing comma at line 1 column 4", "trailing comma at line 1 column 4"},
           {R"({"a" 1})", "expected `:` at line 1 column 6", "expected `:` at line 1 column 6"},
           {R"({1:2})", "key must be a string at line 1 column 2", "key must be a string at line 1 column 2"},
           {"[1 2]", "expected `,` or `]` at line 1 column 4", "expected `,` or `]` at line 1 column 4"},
           {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0",
            "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
           {"[tru]", "expected ident at line 1 column 5", "expected ident at line 1 column 5"},
       }) {
    SCOPED_TRACE(c.value);
    for (auto [mode, expected] : {std::pair{TextReader::SkipMode::Scan, c.scanned},
                                  std::pair{TextReader::SkipMode::Checked, c.checked}}) {
      TextReader reader(c.value);
      reader.set_skip_mode(mode);
      auto skipped = reader.skip_value();
      if (expected.empty()) {
        ASSERT_TRUE(skipped) << skipped.error().display();
        EXPECT_TRUE(reader.finish());
      } else {
        ASSERT_FALSE(skipped);
        EXPECT_EQ(skipped.error().display(), expected);
      }
    }
  }
}

}  // namespace
}  // namespace platform::json
