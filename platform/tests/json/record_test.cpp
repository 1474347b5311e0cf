#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hash/hash.hpp"
#include "platform/json/record.hpp"

namespace record_test {

enum class Alignment { Left, Center, Right };

struct Spacing {
  std::optional<std::uint32_t> before_twips;
  std::optional<std::uint32_t> after_twips;
  bool operator==(const Spacing&) const = default;
};
inline bool spacing_unset(const Spacing& s) { return !s.before_twips && !s.after_twips; }

struct Run {
  std::string text;
  std::optional<std::uint16_t> size_half_points;
  bool bold = false;
  std::vector<std::string> marks;
  std::uint64_t cached_width = 0;  // in memory only
  bool operator==(const Run&) const = default;
};

struct Paragraph {
  std::string style_id;
  Alignment alignment = Alignment::Left;
  Spacing spacing;
  std::vector<Run> runs;
  std::int32_t indent_twips = 0;
  bool operator==(const Paragraph&) const = default;
};

struct Table {
  std::uint64_t rows = 0;
  std::uint64_t columns = 0;
  bool operator==(const Table&) const = default;
};

struct PageBreak {
  bool operator==(const PageBreak&) const = default;
};

using Block = std::variant<Paragraph, Table, PageBreak>;

struct Color {
  std::string rgb;
  bool operator==(const Color&) const = default;
};
struct NoHighlight {
  bool operator==(const NoHighlight&) const = default;
};
using Highlight = std::variant<Color, NoHighlight, std::uint8_t>;

struct Document {
  std::string id;
  std::vector<Block> blocks;
  std::optional<Highlight> highlight;
  std::optional<std::string> language;
  bool operator==(const Document&) const = default;
};

}  // namespace record_test

namespace platform::json {
using namespace record_test;

template <>
struct EnumTraits<Alignment> {
  static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};
template <>
struct RecordTraits<Spacing> {
  static constexpr std::string_view name = "Spacing";
  static constexpr auto fields = Fields{field("before_twips", &Spacing::before_twips, Absent::Omit),
                                            field("after_twips", &Spacing::after_twips, Absent::Omit)};
};
template <>
struct RecordTraits<Run> {
  static constexpr std::string_view name = "Run";
  static constexpr auto fields =
      Fields{field("text", &Run::text), field("size_half_points", &Run::size_half_points, Absent::Null),
                 field("bold", &Run::bold, Absent::OmitFalse), field("marks", &Run::marks, Absent::OmitEmpty)};
};
template <>
struct RecordTraits<Paragraph> {
  static constexpr std::string_view name = "Paragraph";
  static constexpr auto fields =
      Fields{field("style_id", &Paragraph::style_id), field("alignment", &Paragraph::alignment),
                 field_if("spacing", &Paragraph::spacing, &spacing_unset), field("runs", &Paragraph::runs),
                 field("indent_twips", &Paragraph::indent_twips)};
  static constexpr bool closed = true;
};
template <>
struct RecordTraits<Table> {
  static constexpr std::string_view name = "Table";
  static constexpr auto fields = Fields{field("rows", &Table::rows), field("columns", &Table::columns)};
};
template <>
struct RecordTraits<PageBreak> {
  static constexpr std::string_view name = "PageBreak";
  static constexpr auto fields = Fields{};
  static constexpr bool unit = true;
};
template <>
struct VariantTraits<Block> {
  static constexpr std::string_view name = "Block";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "kind";
  static constexpr std::array<std::string_view, 3> names{"paragraph", "table", "page_break"};
};
template <>
struct RecordTraits<Color> {
  static constexpr std::string_view name = "Color";
  static constexpr auto fields = Fields{field("rgb", &Color::rgb)};
};
template <>
struct RecordTraits<NoHighlight> {
  static constexpr std::string_view name = "NoHighlight";
  static constexpr auto fields = Fields{};
  static constexpr bool unit = true;
};
template <>
struct VariantTraits<Highlight> {
  static constexpr std::string_view name = "Highlight";
  static constexpr Tagging tagging = Tagging::External;
  static constexpr std::array<std::string_view, 3> names{"Color", "None", "Level"};
};
template <>
struct RecordTraits<Document> {
  static constexpr std::string_view name = "Document";
  static constexpr auto fields =
      Fields{field("id", &Document::id).identifier(), field("blocks", &Document::blocks),
                 field("highlight", &Document::highlight, Absent::Omit),
                 field("language", &Document::language, Absent::Null)};
};

namespace {

Document sample() {
  Paragraph p;
  p.style_id = "Body";
  p.alignment = Alignment::Center;
  p.spacing.after_twips = 120;
  p.runs = {record_test::Run{"caf\xc3\xa9 \"q\"\t", 24, true, {"b", "a"}, 99}, record_test::Run{"plain", std::nullopt, false, {}, 7}};
  p.indent_twips = -360;
  Document d;
  d.id = "doc-1";
  d.blocks = {p, Table{3, 2}, PageBreak{}, Paragraph{"Empty", Alignment::Right, {}, {}, 0}};
  d.highlight = Highlight(Color{"FFFF00"});
  return d;
}

constexpr std::string_view kCompact =
    R"({"id":"doc-1","blocks":[)"
    R"({"kind":"paragraph","style_id":"Body","alignment":"center","spacing":{"after_twips":120},"runs":[)"
    R"({"text":"café \"q\"\t","size_half_points":24,"bold":true,"marks":["b","a"]},)"
    R"({"text":"plain","size_half_points":null}],"indent_twips":-360},)"
    R"({"kind":"table","rows":3,"columns":2},{"kind":"page_break"},)"
    R"({"kind":"paragraph","style_id":"Empty","alignment":"right","runs":[],"indent_twips":0}],)"
    R"("highlight":{"Color":{"rgb":"FFFF00"}},"language":null})";

constexpr std::string_view kCanonical =
    R"({"blocks":[)"
    R"({"alignment":"center","indent_twips":-360,"kind":"paragraph","runs":[)"
    R"({"bold":true,"marks":["b","a"],"size_half_points":24,"text":"café \"q\"\t"},)"
    R"({"size_half_points":null,"text":"plain"}],"spacing":{"after_twips":120},"style_id":"Body"},)"
    R"({"columns":2,"kind":"table","rows":3},{"kind":"page_break"},)"
    R"({"alignment":"right","indent_twips":0,"kind":"paragraph","runs":[],"style_id":"Empty"}],)"
    R"("highlight":{"Color":{"rgb":"FFFF00"}},"id":"doc-1","language":null})";

TEST(JsonRecord, CompactFollowsTheKeyTable) { EXPECT_EQ(write_compact(sample()), kCompact); }

TEST(JsonRecord, CanonicalSortsEveryObject) {
  EXPECT_EQ(write_canonical(sample()), kCanonical);
  EXPECT_EQ(to_compact(to_value(sample())), kCanonical);
}

TEST(JsonRecord, ReadableLayout) {
  Document d;
  d.id = "d";
  d.blocks = {Table{1, 2}, Paragraph{"S", Alignment::Left, {}, {}, 0}};
  d.highlight = Highlight(std::uint8_t{3});
  EXPECT_EQ(write_readable(d),
            "{\n"
            "  \"id\": \"d\",\n"
            "  \"blocks\": [\n"
            "    {\n"
            "      \"kind\": \"table\",\n"
            "      \"rows\": 1,\n"
            "      \"columns\": 2\n"
            "    },\n"
            "    {\n"
            "      \"kind\": \"paragraph\",\n"
            "      \"style_id\": \"S\",\n"
            "      \"alignment\": \"left\",\n"
            "      \"runs\": [],\n"
            "      \"indent_twips\": 0\n"
            "    }\n"
            "  ],\n"
            "  \"highlight\": {\n"
            "    \"Level\": 3\n"
            "  },\n"
            "  \"language\": null\n"
            "}");
  EXPECT_EQ(write_compact(d), R"({"id":"d","blocks":[{"kind":"table","rows":1,"columns":2},)"
                              R"({"kind":"paragraph","style_id":"S","alignment":"left","runs":[],"indent_twips":0}],)"
                              R"("highlight":{"Level":3},"language":null})");
  d.highlight = Highlight(NoHighlight{});
  EXPECT_NE(write_canonical(d).find(R"("highlight":"None")"), std::string::npos);
}

TEST(JsonRecord, HashIsTheCanonicalBytes) {
  const Document d = sample();
  EXPECT_EQ(hash_fnv1a64(d), hash::fnv1a64(kCanonical));
  EXPECT_EQ(hash_json_value(kFnv1a64Offset, to_value(d)), hash_fnv1a64(d));
  EXPECT_EQ(format_model_hash(hash_fnv1a64(d)).size(), 24u);

  // Members that exist only in memory do not count; every written value does.
  Document cache_only = d;
  std::get<Paragraph>(cache_only.blocks[0]).runs[0].cached_width = 1;
  EXPECT_EQ(hash_fnv1a64(cache_only), hash_fnv1a64(d));
  Document changed = d;
  std::get<Paragraph>(changed.blocks[0]).runs[1].size_half_points = 20;
  EXPECT_NE(hash_fnv1a64(changed), hash_fnv1a64(d));
  Document absent = d;
  absent.highlight.reset();
  EXPECT_NE(hash_fnv1a64(absent), hash_fnv1a64(d));
}

TEST(JsonRecord, EveryFormReadsBack) {
  Document d = sample();
  for (auto& block : d.blocks)
    if (auto* p = std::get_if<Paragraph>(&block))
      for (record_test::Run& run : p->runs) run.cached_width = 0;
  for (const std::string& text : {write_compact(d), write_readable(d), write_canonical(d)}) {
    SCOPED_TRACE(text);
    auto back = decode_from_text<Document>(text);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(*back, d);
    auto value = parse(text);
    ASSERT_TRUE(value);
    auto from_value = decode_from_value<Document>(*value);
    ASSERT_TRUE(from_value) << from_value.error().display();
    EXPECT_EQ(*from_value, d);
  }
  Document variants = d;
  for (const Highlight& h : {Highlight(NoHighlight{}), Highlight(std::uint8_t{7}), Highlight(Color{""})}) {
    variants.highlight = h;
    EXPECT_EQ(decode_from_text<Document>(write_compact(variants)), variants);
    EXPECT_EQ(decode_from_value<Document>(to_value(variants)), variants);
  }
}

TEST(JsonRecord, AbsentRulesOnReading) {
  auto d = decode_from_text<Document>(
      R"({"id":"x","blocks":[{"runs":[{"text":"t","size_half_points":null}],"style_id":"S","kind":"paragraph",)"
      R"("alignment":"left","indent_twips":5}]})");
  ASSERT_TRUE(d) << d.error().display();
  const Paragraph& p = std::get<Paragraph>(d->blocks[0]);
  EXPECT_EQ(p.runs[0], (record_test::Run{"t", std::nullopt, false, {}, 0}));
  EXPECT_EQ(p.spacing, Spacing{});
  EXPECT_FALSE(d->highlight);
  EXPECT_FALSE(d->language);

  // A required key is still required, and the variant record stays closed.
  EXPECT_EQ(decode_from_text<Document>(R"({"id":"x","blocks":[{"kind":"table","rows":1}]})").error().display(),
            "missing field `columns` at line 1 column 46");
  EXPECT_EQ(decode_from_text<Document>(R"({"id":"x","blocks":[{"kind":"paragraph","style":1}]})").error().message(),
            "unknown field `style`, expected one of `style_id`, `alignment`, `spacing`, `runs`, `indent_twips`");
  EXPECT_EQ(decode_from_text<Document>(R"({"id":"","blocks":[]})").error().message(), "id must not be empty");
  EXPECT_EQ(decode_from_text<Document>(R"({"id":"x","blocks":[],"highlight":"Color"})").error().message(),
            "invalid type: unit variant, expected struct variant");
  EXPECT_EQ(decode_from_text<Document>(R"({"id":"x","blocks":[],"highlight":"Level"})").error().message(),
            "invalid type: unit variant, expected newtype variant");
  EXPECT_EQ(decode_from_text<Document>(R"({"id":"x","blocks":[],"highlight":{"Level":300}})").error().message(),
            "invalid value: integer `300`, expected u8");
}

}  // namespace
}  // namespace platform::json
