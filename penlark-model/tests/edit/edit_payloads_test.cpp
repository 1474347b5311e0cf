#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "penlark-model/edit/edit_payloads.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::model {
namespace {

// The full text of a decoding failure, or "ok".
template <class T>
std::string outcome(const PayloadResult<T>& result) {
  return result ? "ok" : result.error().display();
}

PayloadResult<TableGeometryPayload> decode_table(std::string_view json) {
  return decode_table_geometry_payload(platform::text::as_bytes(json));
}
PayloadResult<RowGeometryPayload> decode_row(std::string_view json) {
  return decode_row_geometry_payload(platform::text::as_bytes(json));
}
PayloadResult<CellGeometryPayload> decode_cell(std::string_view json) {
  return decode_cell_geometry_payload(platform::text::as_bytes(json));
}

struct FailureCase {
  std::string_view json, error;
};

TEST(ReplaceTextPayload, DecodesBothForms) {
  struct Case {
    std::string_view json;
    ReplaceTextPayload expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"({"find":"a","replace":"b"})", {"a", "b"}},
           {R"({"replace":"b","find":"a","other":[1,{"x":[null]}]})", {"a", "b"}},
           {R"({"find":"a","replace":""})", {"a", ""}},
           {R"(["a","b"])", {"a", "b"}},
           {" \t\r\n{\"find\" : \" a \" , \"replace\":\"b\\n\\u00e9\"}\n ", {" a ", "b\n\xc3\xa9"}},
           {R"({"fi\u006ed":"a","replace":"b","Find":1})", {"a", "b"}},
       }) {
    SCOPED_TRACE(c.json);
    auto payload = decode_replace_text_payload(c.json);
    ASSERT_TRUE(payload) << payload.error().display();
    EXPECT_EQ(*payload, c.expected);
  }
}

TEST(ReplaceTextPayload, RefusesWithPositions) {
  for (const FailureCase& c : std::initializer_list<FailureCase>{
           {"", "EOF while parsing a value at line 1 column 0"},
           {"  \n ", "EOF while parsing a value at line 2 column 1"},
           {"{}", "missing field `find` at line 1 column 2"},
           {R"({"find":"a"})", "missing field `replace` at line 1 column 12"},
           {"{\n\"replace\":\"b\"\n}", "missing field `find` at line 3 column 1"},
           {R"({"find":"a","find":"b","replace":"c"})", "duplicate field `find` at line 1 column 18"},
           {R"({"find":null,"find":"b"})", "invalid type: null, expected a string at line 1 column 12"},
           {R"(["a"])", "invalid length 1, expected struct ReplaceTextPayload with 2 elements at line 1 column 5"},
           {"[]", "invalid length 0, expected struct ReplaceTextPayload with 2 elements at line 1 column 2"},
           {R"(["a","b","c"])", "trailing characters at line 1 column 10"},
           {R"(["a","b",])", "trailing comma at line 1 column 10"},
           {R"({"find":"a","replace":"b"} x)", "trailing characters at line 1 column 28"},
           {R"({"find":"a","replace":"b"}{})", "trailing characters at line 1 column 27"},
           {R"("find")", "invalid type: string \"find\", expected struct ReplaceTextPayload at line 1 column 6"},
           {"null", "invalid type: null, expected struct ReplaceTextPayload at line 1 column 4"},
           {"x", "expected value at line 1 column 1"},
           {R"({"find":1,"replace":"b"})", "invalid type: integer `1`, expected a string at line 1 column 9"},
           {R"({"find":["a"],"replace":"b"})", "invalid type: sequence, expected a string at line 1 column 8"},
           {R"({"find":"a")", "EOF while parsing an object at line 1 column 11"},
           {R"({"find" "a"})", "expected `:` at line 1 column 9"},
           {R"({find:"a"})", "key must be a string at line 1 column 2"},
           {R"({"find":"a",})", "trailing comma at line 1 column 13"},
           {R"({"find":"a\q"})", "invalid escape at line 1 column 12"},
           {"{\"find\":\"a\tb\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 11"},
           {R"(["a")", "EOF while parsing a list at line 1 column 4"},
           {R"(["a" "b"])", "expected `,` or `]` at line 1 column 6"},
       }) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(outcome(decode_replace_text_payload(c.json)), c.error);
  }
}

TEST(BookmarkPayload, IdIsAnUnsigned32BitInteger) {
  auto zero = decode_bookmark_payload(R"({"name":"b","id":0})");
  ASSERT_TRUE(zero) << zero.error().display();
  EXPECT_EQ(*zero, (BookmarkPayload{"b", 0}));
  auto largest = decode_bookmark_payload(R"(["b",4294967295])");
  ASSERT_TRUE(largest) << largest.error().display();
  EXPECT_EQ(largest->id, 4294967295u);

  for (const FailureCase& c : std::initializer_list<FailureCase>{
           {R"({"name":"b","id":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 27"},
           {R"({"name":"b","id":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 19"},
           {R"({"name":"b","id":1.0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 20"},
           {R"({"name":"b","id":1e3})", "invalid type: floating point `1000.0`, expected u32 at line 1 column 20"},
           {R"({"name":"b","id":"5"})", "invalid type: string \"5\", expected u32 at line 1 column 20"},
           {R"({"name":"b","id":true})", "invalid type: boolean `true`, expected u32 at line 1 column 21"},
           {R"({"name":"b","id":null})", "invalid type: null, expected u32 at line 1 column 21"},
           {R"({"name":"b"})", "missing field `id` at line 1 column 12"},
           {R"("b")", "invalid type: string \"b\", expected struct BookmarkPayload at line 1 column 3"},
           {"7", "invalid type: integer `7`, expected struct BookmarkPayload at line 1 column 1"},
           {R"({"name":"b","id":01})", "invalid number at line 1 column 19"},
       }) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(outcome(decode_bookmark_payload(c.json)), c.error);
  }
}

TEST(SmallPayloads, DecodeTheirFields) {
  auto hyperlink = decode_auto_hyperlink_payload(R"({"relationship_id":"rId9","url":"https://a.example/"})");
  ASSERT_TRUE(hyperlink) << hyperlink.error().display();
  EXPECT_EQ(*hyperlink, (AutoHyperlinkPayload{"https://a.example/", "rId9"}));

  auto file = decode_relative_file_hyperlink_payload(R"(["../b.docx","rId2"])");
  ASSERT_TRUE(file) << file.error().display();
  EXPECT_EQ(*file, (RelativeFileHyperlinkPayload{"../b.docx", "rId2"}));

  auto sequence = decode_sequence_field_result_update_payload(R"(["Table","1","2"])");
  ASSERT_TRUE(sequence) << sequence.error().display();
  EXPECT_EQ(*sequence, (SequenceFieldResultUpdatePayload{"Table", "1", "2"}));

  auto reference = decode_cross_reference_field_result_update_payload(
      R"({"field_kind":" ref ","target_bookmark":"_Ref1","current_result":"","updated_result":"3"})");
  ASSERT_TRUE(reference) << reference.error().display();
  EXPECT_EQ(*reference, (CrossReferenceFieldResultUpdatePayload{" ref ", "_Ref1", "", "3"}));

  EXPECT_EQ(outcome(decode_auto_hyperlink_payload(R"(["u"])")),
            "invalid length 1, expected struct AutoHyperlinkPayload with 2 elements at line 1 column 5");
  EXPECT_EQ(outcome(decode_sequence_field_result_update_payload("[]")),
            "invalid length 0, expected struct SequenceFieldResultUpdatePayload with 3 elements at line 1 column 2");
  EXPECT_EQ(outcome(decode_cross_reference_field_result_update_payload(R"({"field_kind":"REF"})")),
            "missing field `target_bookmark` at line 1 column 20");
  EXPECT_EQ(outcome(decode_relative_file_hyperlink_payload("[]")),
            "invalid length 0, expected struct RelativeFileHyperlinkPayload with 2 elements at line 1 column 2");
}

TEST(TableCaptionPayload, PositionDefaultsButRefusesNull) {
  auto bare = decode_table_caption_payload(R"({"label":"Table","caption_text":"Totals"})");
  ASSERT_TRUE(bare) << bare.error().display();
  EXPECT_EQ(bare->caption_position, "above-selected-item");
  auto array = decode_table_caption_payload(R"(["Table","Totals"])");
  ASSERT_TRUE(array) << array.error().display();
  EXPECT_EQ(*array, *bare);
  auto below = decode_table_caption_payload(R"(["Table","Totals"," below "])");
  ASSERT_TRUE(below) << below.error().display();
  EXPECT_EQ(below->caption_position, " below ");

  EXPECT_EQ(outcome(decode_table_caption_payload(R"({"label":"T","caption_text":"c","caption_position":null})")),
            "invalid type: null, expected a string at line 1 column 55");
  EXPECT_EQ(outcome(decode_table_caption_payload(R"(["T"])")),
            "invalid length 1, expected struct TableCaptionPayload with 3 elements at line 1 column 5");
}

TEST(CrossReferencePayload, DefaultsAndOptionalCaption) {
  auto bare = decode_cross_reference_payload(R"({"field_kind":"REF","target_bookmark":"_Ref1","result_text":"2"})");
  ASSERT_TRUE(bare) << bare.error().display();
  EXPECT_EQ(*bare, (CrossReferencePayload{.field_kind = "REF", .target_bookmark = "_Ref1", .result_text = "2"}));
  EXPECT_EQ(bare->target_kind, "bookmark");
  EXPECT_EQ(bare->reference_kind, "stored-result");
  EXPECT_FALSE(bare->caption_label);
  EXPECT_FALSE(bare->caption_paragraph_index);

  auto null_label = decode_cross_reference_payload(
      R"({"field_kind":"REF","target_bookmark":"b","result_text":"2","caption_label":null})");
  ASSERT_TRUE(null_label) << null_label.error().display();
  EXPECT_FALSE(null_label->caption_label);

  auto caption = decode_cross_reference_payload(
      R"(["PAGEREF","_Ref2","4","caption","Figure",18446744073709551615,"only-label-and-number"])");
  ASSERT_TRUE(caption) << caption.error().display();
  EXPECT_EQ(caption->caption_label, "Figure");
  EXPECT_EQ(caption->caption_paragraph_index, UINT64_MAX);
  EXPECT_EQ(caption->reference_kind, "only-label-and-number");

  auto short_array = decode_cross_reference_payload(R"(["REF","b","r","caption"])");
  ASSERT_TRUE(short_array) << short_array.error().display();
  EXPECT_EQ(short_array->target_kind, "caption");
  EXPECT_EQ(short_array->reference_kind, "stored-result");

  for (const FailureCase& c : std::initializer_list<FailureCase>{
           {R"({"field_kind":"REF","target_bookmark":"b","result_text":"2","caption_paragraph_index":-3})",
            "invalid value: integer `-3`, expected usize at line 1 column 88"},
           {R"({"field_kind":"REF","target_bookmark":"b","result_text":"2","caption_paragraph_index":2.5})",
            "invalid type: floating point `2.5`, expected usize at line 1 column 89"},
           {R"({"field_kind":"REF","target_bookmark":"b","result_text":"2","target_kind":null})",
            "invalid type: null, expected a string at line 1 column 78"},
           {R"(["REF","b"])", "invalid length 2, expected struct CrossReferencePayload with 7 elements at line 1 column 11"},
           {R"(["REF","b","r","bookmark",null,null,"stored-result",1])", "trailing characters at line 1 column 53"},
       }) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(outcome(decode_cross_reference_payload(c.json)), c.error);
  }
}

TEST(DateFieldResultUpdatePayload, OptionalTailMayBeLeftOff) {
  auto three = decode_date_field_result_update_payload(R"(["date","1/2/2024","2/2/2024"])");
  ASSERT_TRUE(three) << three.error().display();
  EXPECT_EQ(*three, (DateFieldResultUpdatePayload{"date", "1/2/2024", "2/2/2024", std::nullopt, std::nullopt}));

  auto full = decode_date_field_result_update_payload(
      R"({"target_location":"body/p[3]","picture":"d MMMM yyyy","updated_result":"u","current_result":"c",)"
      R"("field_kind":"date-time"})");
  ASSERT_TRUE(full) << full.error().display();
  EXPECT_EQ(full->picture, "d MMMM yyyy");
  EXPECT_EQ(full->target_location, "body/p[3]");

  EXPECT_EQ(outcome(decode_date_field_result_update_payload(R"(["date","c"])")),
            "invalid length 2, expected struct DateFieldResultUpdatePayload with 5 elements at line 1 column 12");
  EXPECT_EQ(outcome(decode_date_field_result_update_payload(R"({"field_kind":"date","picture":1})")),
            "invalid type: integer `1`, expected a string at line 1 column 32");
}

TEST(TableGeometryPayload, DecodesItsForms) {
  auto empty = decode_table("{}");
  ASSERT_TRUE(empty) << empty.error().display();
  EXPECT_EQ(*empty, TableGeometryPayload{});

  auto seven = decode_table("[null,[],null,null,null,null,null]");
  ASSERT_TRUE(seven) << seven.error().display();
  EXPECT_EQ(*seven, TableGeometryPayload{});

  auto full = decode_table(
      R"({"floating_placement":{"position_x_twips":-1440,"overlap":"never"},"style_id":"Grid",)"
      R"("borders":[{"edge":"top","style":"single","size_eighths":4,"color_rgb":"FF0000"},)"
      R"(["bottom","nil",null,null,null]],"layout_type":"fixed","cell_spacing_twips":0,)"
      R"("default_cell_margins":[0,108,null,108],"effective_table_paragraph_spacing_after_twips":160,)"
      R"("effective_table_paragraph_spacing_before_twips":null,"effective_table_paragraph_line_spacing_twips":259,)"
      R"("effective_table_paragraph_line_spacing_rule":"auto","wrapping_style":"around"})");
  ASSERT_TRUE(full) << full.error().display();
  EXPECT_EQ(full->style_id, "Grid");
  ASSERT_EQ(full->borders.size(), 2u);
  EXPECT_EQ(full->borders[0], (DocumentTableCellBorder{"top", "single", 4, std::nullopt, "FF0000"}));
  EXPECT_EQ(full->borders[1], (DocumentTableCellBorder{"bottom", "nil"}));
  EXPECT_EQ(full->default_cell_margins, (DocumentTableCellMargins{0, 108, std::nullopt, 108}));
  EXPECT_FALSE(full->effective_table_paragraph_spacing_before_twips);
  EXPECT_EQ(full->effective_table_paragraph_line_spacing_twips, 259u);
  ASSERT_TRUE(full->floating_placement);
  EXPECT_EQ(full->floating_placement->position_x_twips, -1440);
  EXPECT_EQ(full->floating_placement->overlap, "never");
  EXPECT_EQ(full->wrapping_style, "around");
}

TEST(TableGeometryPayload, RefusesWithPositions) {
  for (const FailureCase& c : std::initializer_list<FailureCase>{
           {"[]", "invalid length 6, expected struct TableGeometryPayload with 11 elements at line 1 column 2"},
           {R"(["Grid",[],null,null,null,null])",
            "invalid length 6, expected struct TableGeometryPayload with 11 elements at line 1 column 31"},
           {R"({"borders":null})", "invalid type: null, expected a sequence at line 1 column 15"},
           {R"({"borders":{}})", "invalid type: map, expected a sequence at line 1 column 11"},
           {R"({"borders":[{"edge":"top"}]})", "missing field `style` at line 1 column 26"},
           {R"({"borders":[["top","single",4]]})",
            "invalid length 4, expected struct DocumentTableCellBorder with 5 elements at line 1 column 30"},
           {R"({"default_cell_margins":[]})",
            "invalid length 0, expected struct DocumentTableCellMargins with 4 elements at line 1 column 26"},
           {R"({"default_cell_margins":{"top_twips":4294967296}})",
            "invalid value: integer `4294967296`, expected u32 at line 1 column 47"},
           {R"({"floating_placement":{"position_y_twips":-2147483649}})",
            "invalid value: integer `-2147483649`, expected i32 at line 1 column 53"},
           {R"({"floating_placement":"x"})",
            "invalid type: string \"x\", expected struct DocumentTableFloatingPlacement at line 1 column 25"},
           {R"({"cell_spacing_twips":1.5})", "invalid type: floating point `1.5`, expected u32 at line 1 column 25"},
           {R"({"style_id":"a","style_id":null})", "duplicate field `style_id` at line 1 column 26"},
           {R"({"effective_table_paragraph_spacing_before_twips":null,)"
            R"("effective_table_paragraph_spacing_before_twips":1})",
            "duplicate field `effective_table_paragraph_spacing_before_twips` at line 1 column 103"},
           {"[null,[],null,null,null,null,null,null,null,null,null,null]", "trailing characters at line 1 column 55"},
           {"true", "invalid type: boolean `true`, expected struct TableGeometryPayload at line 1 column 4"},
           {"{\"style_id\":\"\xff\"}", "invalid unicode code point at line 1 column 15"},
       }) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(outcome(decode_table(c.json)), c.error);
  }
}

TEST(TableGeometryPayload, WrittenFormReadsBack) {
  EXPECT_EQ(write_payload_json(TableGeometryPayload{}),
            R"({"effective_table_paragraph_spacing_before_twips":null})");

  TableGeometryPayload payload{
      .style_id = "Grid \"1\"",
      .borders = {DocumentTableCellBorder{"top", "single", 4, 0, "auto"}, DocumentTableCellBorder{"left", "nil"}},
      .cell_spacing_twips = 15,
      .default_cell_margins = DocumentTableCellMargins{.left_twips = 108},
      .effective_table_paragraph_spacing_before_twips = 0,
      .wrapping_style = "around",
      .floating_placement = DocumentTableFloatingPlacement{.position_x_twips = -5, .horizontal_anchor = "page"},
  };
  const std::string json = write_payload_json(payload);
  EXPECT_EQ(json,
            R"({"style_id":"Grid \"1\"","borders":[{"edge":"top","style":"single","size_eighths":4,)"
            R"("space_points":0,"color_rgb":"auto"},{"edge":"left","style":"nil"}],"cell_spacing_twips":15,)"
            R"("default_cell_margins":{"left_twips":108},"effective_table_paragraph_spacing_before_twips":0,)"
            R"("wrapping_style":"around","floating_placement":{"position_x_twips":-5,"horizontal_anchor":"page"}})");
  for (const TableGeometryPayload& original : {payload, TableGeometryPayload{}}) {
    auto back = decode_table(write_payload_json(original));
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(*back, original);
  }
}

TEST(RowAndCellGeometryPayloads, EveryFieldMayBeMissing) {
  for (std::string_view json : {"{}", "[]", " [ ] "}) {
    SCOPED_TRACE(json);
    auto row = decode_row(json);
    ASSERT_TRUE(row) << row.error().display();
    EXPECT_EQ(*row, RowGeometryPayload{});
    auto cell = decode_cell(json);
    ASSERT_TRUE(cell) << cell.error().display();
    EXPECT_EQ(*cell, CellGeometryPayload{});
  }
  auto row = decode_row(R"([1,null,true])");
  ASSERT_TRUE(row) << row.error().display();
  EXPECT_EQ(*row, (RowGeometryPayload{.grid_before_columns = 1, .repeat_header = true}));

  EXPECT_EQ(outcome(decode_row("[null,null,null,null,null,null,null]")), "trailing characters at line 1 column 32");
  EXPECT_EQ(outcome(decode_cell("[null,null,null,null,null,null,null,null]")),
            "trailing characters at line 1 column 37");
  EXPECT_EQ(outcome(decode_row(R"({"conditional_formatting":{"first_row":true}})")),
            "missing field `last_row` at line 1 column 44");
  EXPECT_EQ(outcome(decode_row(R"({"grid_before_columns":-1})")),
            "invalid value: integer `-1`, expected u64 at line 1 column 25");
  EXPECT_EQ(outcome(decode_cell(R"({"borders_verbatim":{}})")),
            "invalid type: map, expected a sequence at line 1 column 20");
  EXPECT_EQ(outcome(decode_cell("7")), "invalid type: integer `7`, expected struct CellGeometryPayload at line 1 column 1");
}

TEST(RowAndCellGeometryPayloads, WrittenFormReadsBack) {
  EXPECT_EQ(write_payload_json(RowGeometryPayload{}), "{}");
  EXPECT_EQ(write_payload_json(CellGeometryPayload{}), "{}");

  const RowGeometryPayload row{.grid_after_columns = 2,
                               .cant_split = false,
                               .conditional_formatting = DocumentTableConditionalFormatting{.first_row = true},
                               .cell_margin_exceptions = DocumentTableCellMargins{.top_twips = 0}};
  EXPECT_EQ(write_payload_json(row),
            R"({"grid_after_columns":2,"cant_split":false,"conditional_formatting":{"first_row":true,)"
            R"("last_row":false,"first_column":false,"last_column":false,"first_row_first_column":false,)"
            R"("first_row_last_column":false,"last_row_first_column":false,"last_row_last_column":false},)"
            R"("cell_margin_exceptions":{"top_twips":0}})");
  auto row_back = decode_row(write_payload_json(row));
  ASSERT_TRUE(row_back) << row_back.error().display();
  EXPECT_EQ(*row_back, row);

  // An empty verbatim list differs from none and survives the round trip.
  for (const CellGeometryPayload& cell :
       {CellGeometryPayload{.shading_pattern = "pct10", .width_twips = 2880, .borders_verbatim = {{}}},
        CellGeometryPayload{.margins = DocumentTableCellMargins{.bottom_twips = 5},
                            .text_wrapping = true,
                            .borders_verbatim = {{DocumentTableCellBorder{"insideH", "dashed", 2}}}}}) {
    auto back = decode_cell(write_payload_json(cell));
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(*back, cell);
  }
}

TEST(CommandPayloads, WrittenFormReadsBack) {
  const CrossReferencePayload reference{.field_kind = "REF",
                                        .target_bookmark = "_Ref1",
                                        .result_text = "Table 1",
                                        .target_kind = "caption",
                                        .caption_label = "Table",
                                        .caption_paragraph_index = 4,
                                        .reference_kind = "only-label-and-number"};
  auto back = decode_cross_reference_payload(write_payload_json(reference));
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(*back, reference);
  EXPECT_EQ(write_payload_json(ReplaceTextPayload{"a\"", "\n"}), R"({"find":"a\"","replace":"\n"})");
  EXPECT_EQ(write_payload_json(BookmarkPayload{"b", 7}), R"({"name":"b","id":7})");
  EXPECT_EQ(write_payload_json(DateFieldResultUpdatePayload{"date", "c", "u", std::nullopt, std::nullopt}),
            R"({"field_kind":"date","current_result":"c","updated_result":"u"})");
}

TEST(PayloadKeys, MatchByExactBytes) {
  EXPECT_EQ(match_cross_reference_payload_key("field_kind"), 0u);
  EXPECT_EQ(match_cross_reference_payload_key("caption_paragraph_index"), 5u);
  EXPECT_EQ(match_cross_reference_payload_key("reference_kind"), 6u);
  EXPECT_EQ(match_table_geometry_payload_key("style_id"), 0u);
  EXPECT_EQ(match_table_geometry_payload_key("effective_table_paragraph_spacing_before_twips"), 6u);
  EXPECT_EQ(match_table_geometry_payload_key("floating_placement"), 10u);
  for (std::string_view key : {"", "Field_kind", "field_kind ", "field_kin"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(match_cross_reference_payload_key(key));
    EXPECT_FALSE(match_table_geometry_payload_key(key));
  }
  EXPECT_FALSE(match_table_geometry_payload_key(std::string_view("style_id\0", 9)));
}

TEST(BodyTextOperations, FailWithTheirOwnMessages) {
  struct Case {
    std::string_view kind;
    std::optional<std::string_view> value;
    std::string_view error;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"replace-all-text", std::nullopt, "D7.4 replace-all-text writeback requires a JSON payload"},
           {"replace-first-text", "", "D7.4 replace-first-text payload must be JSON with find/replace strings: "
                                      "EOF while parsing a value at line 1 column 0"},
           {"replace-all-text", "{}", "D7.4 replace-all-text payload must be JSON with find/replace strings: "
                                      "missing field `find` at line 1 column 2"},
           {"insert-bookmark", std::nullopt, "D7.4 insert-bookmark writeback requires a JSON payload"},
           {"insert-bookmark", R"({"name":"b","id":-1})",
            "D7.4 insert-bookmark payload must be JSON with name/id values: "
            "invalid value: integer `-1`, expected u32 at line 1 column 19"},
           {"auto-hyperlink-first-url", std::nullopt,
            "D7.4 auto-hyperlink-first-url writeback requires a JSON payload"},
           {"auto-hyperlink-first-url", "[]",
            "D7.4 auto-hyperlink-first-url payload must be JSON with url/relationship_id strings: "
            "invalid length 0, expected struct AutoHyperlinkPayload with 2 elements at line 1 column 2"},
           {"create-relative-file-hyperlink", std::nullopt,
            "D7.4 relative file hyperlink writeback requires a JSON payload"},
           {"create-relative-file-hyperlink", "1",
            "D7.4 relative file hyperlink payload must be JSON with target/relationship_id strings: "
            "invalid type: integer `1`, expected struct RelativeFileHyperlinkPayload at line 1 column 1"},
           {"update-date-field-result", std::nullopt,
            "D7.4 update-date-field-result writeback requires a JSON payload with field_kind, current_result, "
            "and updated_result"},
           {"update-date-field-result", "{",
            "D7.4 update-date-field-result payload must be valid JSON: EOF while parsing an object at line 1 "
            "column 1"},
           {"update-sequence-field-result", std::nullopt,
            "D7.4 update-sequence-field-result writeback requires a JSON payload with field_label, "
            "current_result, and updated_result"},
           {"update-sequence-field-result", "{}",
            "D7.4 update-sequence-field-result payload must be valid JSON: missing field `field_label` at line 1 "
            "column 2"},
           {"update-cross-reference-field-result", std::nullopt,
            "D7.4 update-cross-reference-field-result writeback requires a JSON payload with field_kind, "
            "target_bookmark, current_result, and updated_result"},
           {"update-cross-reference-field-result", "[]",
            "D7.4 update-cross-reference-field-result payload must be valid JSON: invalid length 0, expected "
            "struct CrossReferenceFieldResultUpdatePayload with 4 elements at line 1 column 2"},
           {"insert-table-caption", std::nullopt, "D34 insert caption writeback requires a JSON payload"},
           {"insert-table-caption", "{}",
            "D34 insert caption payload must be valid JSON: missing field `label` at line 1 column 2"},
           {"insert-cross-reference", std::nullopt, "D33 insert cross-reference writeback requires a JSON payload"},
           {"insert-cross-reference", R"({"field_kind":1})",
            "D33 insert cross-reference payload must be valid JSON: invalid type: integer `1`, expected a string "
            "at line 1 column 15"},
           {"insert-cross-reference", "",
            "D33 insert cross-reference payload must be valid JSON: EOF while parsing a value at line 1 column 0"},
       }) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(body_text_operation_takes_payload(c.kind));
    auto result = decode_body_text_operation_payload(c.kind, c.value);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.error);
  }
}

TEST(BodyTextOperations, DecodeThePayloadOfTheirKind) {
  auto replace = decode_body_text_operation_payload("replace-first-text", R"(["a","b"])");
  ASSERT_TRUE(replace) << replace.error();
  EXPECT_EQ(std::get<ReplaceTextPayload>(*replace), (ReplaceTextPayload{"a", "b"}));
  auto caption = decode_body_text_operation_payload("insert-table-caption", R"(["Table","x"])");
  ASSERT_TRUE(caption) << caption.error();
  EXPECT_EQ(std::get<TableCaptionPayload>(*caption).caption_position, "above-selected-item");
  auto date = decode_body_text_operation_payload("update-date-field-result", R"(["date","a","b"])");
  ASSERT_TRUE(date) << date.error();
  EXPECT_TRUE(std::holds_alternative<DateFieldResultUpdatePayload>(*date));

  EXPECT_FALSE(body_text_operation_takes_payload("insert-paragraph"));
  EXPECT_FALSE(body_text_operation_takes_payload("Replace-all-text"));
  EXPECT_FALSE(decode_body_text_operation_payload("insert-paragraph", "{}"));
}

TEST(PayloadNesting, SkippedValuesAndDepth) {
  // Skipped values may hold anything well formed, repeated keys included.
  auto skipped = decode_replace_text_payload(
      R"({"x":{"x":1,"x":[true,false,null,-0.5e3,"\ud83d\ude00"]},"find":"a","x":{},"replace":"b"})");
  ASSERT_TRUE(skipped) << skipped.error().display();
  // ... but must be well formed.
  EXPECT_EQ(outcome(decode_replace_text_payload(R"({"x":[1,],"find":"a","replace":"b"})")),
            "trailing comma at line 1 column 9");
  EXPECT_EQ(outcome(decode_replace_text_payload("{\"x\":\"\x01\",\"find\":\"a\",\"replace\":\"b\"}")),
            "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7");
  EXPECT_EQ(outcome(decode_replace_text_payload(R"({"find":"\ud83d\u0041","replace":"b"})")),
            "lone leading surrogate in hex escape at line 1 column 21");
  EXPECT_EQ(outcome(decode_replace_text_payload(R"({"find":"\ud83d","replace":"b"})")),
            "unexpected end of hex escape at line 1 column 16");
}

// Values under unknown keys are only checked for their syntax: their nesting
// takes nothing from the depth budget and their escapes need not name
// characters. The shared JSON reader's skip still counts depth and decodes
// escapes; enable once it skips without either.
TEST(PayloadNesting, ValuesUnderUnknownKeysAreOnlyScanned) {
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  auto payload = decode_replace_text_payload(R"({"x":)" + deep + R"(,"find":"a","replace":"b"})");
  ASSERT_TRUE(payload) << payload.error().display();
  auto surrogate = decode_replace_text_payload(R"({"x":"\ud83d","find":"a","replace":"b"})");
  ASSERT_TRUE(surrogate) << surrogate.error().display();
}

TEST(PayloadNesting, WrongTypedValueIsNotReadInside) {
  // A field of the wrong type is named by its first character, so an
  // unclosed deep array fails on its type, not on its depth or its end.
  const std::string deep = std::string(300, '[');
  EXPECT_EQ(outcome(decode_replace_text_payload("[" + deep)),
            "invalid type: sequence, expected a string at line 1 column 1");
}

}  // namespace
}  // namespace penlark::model
