#include "penlark-model/forms/canonical_json.hpp"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "penlark-testing/block_fixtures.hpp"
#include "platform/hash/hash.hpp"
#include "platform/json/json.hpp"
#include "penlark-testing/sample_model.hpp"

namespace penlark::model {
namespace {

namespace json = platform::json;
using sample::marker;

// ---------------------------------------------------------------- helpers

void clear_memory_only(std::vector<DocumentBlock>& blocks) {
  for (DocumentBlock& block : blocks) {
    if (auto* paragraph = std::get_if<DocumentParagraph>(&block)) {
      for (DocumentRun& run : paragraph->runs) run.authored_simple_field = false;
    } else if (auto* table = std::get_if<DocumentTable>(&block)) {
      for (DocumentTableRow& row : table->rows)
        for (DocumentTableCell& cell : row.cells) clear_memory_only(cell.blocks);
    }
  }
}

// The document as its JSON forms hold it: members kept only in memory cleared.
CanonicalDocument json_projection(CanonicalDocument document) {
  document.document_default_language.reset();
  clear_memory_only(document.body.blocks);
  for (DocumentHeader& header : document.headers) clear_memory_only(header.blocks);
  for (DocumentFooter& footer : document.footers) clear_memory_only(footer.blocks);
  for (DocumentNote& note : document.footnotes) clear_memory_only(note.blocks);
  for (DocumentNote& note : document.endnotes) clear_memory_only(note.blocks);
  for (DocumentComment& comment : document.comments) clear_memory_only(comment.blocks);
  for (DocumentStyleDefinition& style : document.style_definitions) {
    style.style_run_format.reset();
    style.style_paragraph_format.reset();
  }
  return document;
}

// The copy the model hash describes: the left-out markers removed.
CanonicalDocument without_hash_exempt_markers(CanonicalDocument document) {
  std::erase_if(document.support_markers, [](const DocumentSupportMarker& m) {
    return m.kind == "track-revisions-default-off" || m.kind == "track-revisions-enabled";
  });
  for (DocumentTrackedChange& change : document.tracked_changes)
    std::erase_if(change.support_markers, [](const DocumentSupportMarker& m) { return m.kind == "revision-group"; });
  return document;
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  json::StringSink sink{&out};
  json::append_escaped(sink, text);
  return out + "\"";
}

// The keys of every object of a text, in the order written, and the keys of
// the outermost object.
class KeyRecorder final : public json::Writer {
 public:
  std::vector<std::vector<std::string>> objects;
  std::vector<std::string> root_keys;

  void begin_object() override {
    open_.push_back(objects.size());
    objects.emplace_back();
  }
  void end_object() override { open_.pop_back(); }
  void begin_array() override { open_.push_back(kArray); }
  void end_array() override { open_.pop_back(); }
  void key(std::string_view key) override {
    objects[open_.back()].emplace_back(key);
    if (open_.size() == 1) root_keys.emplace_back(key);
  }
  void null() override {}
  void boolean(bool) override {}
  void unsigned_integer(std::uint64_t) override {}
  void signed_integer(std::int64_t) override {}
  void floating(double) override {}
  void string(std::string_view) override {}

 private:
  static constexpr std::size_t kArray = static_cast<std::size_t>(-1);
  std::vector<std::size_t> open_;
};

KeyRecorder record_keys(std::string_view text) {
  KeyRecorder recorder;
  json::TextReader reader(text);
  EXPECT_TRUE(reader.parse_into(recorder));
  return recorder;
}

// A value written compactly with the members of every object in reverse
// byte order of their keys.
void write_reversed(json::CompactWriter& w, const json::Value& value) {
  if (const json::Object* object = value.if_object()) {
    w.begin_object();
    for (auto it = object->members().rbegin(); it != object->members().rend(); ++it) {
      w.key(it->key);
      write_reversed(w, it->value);
    }
    w.end_object();
  } else if (const json::Array* array = value.if_array()) {
    w.begin_array();
    for (const json::Value& element : *array) write_reversed(w, element);
    w.end_array();
  } else {
    json::write_value(w, value);
  }
}

std::string hash_of(const CanonicalDocument& document) { return *hash_canonical_document(document); }

// Tables nested `depth` deep in the body, each the only block of its cell.
CanonicalDocument nested_tables(std::size_t depth) {
  DocumentBlock block = DocumentParagraph{.text = "core"};
  for (std::size_t i = 0; i < depth; ++i) {
    DocumentTableCell cell;
    cell.blocks.push_back(std::move(block));
    DocumentTableRow row;
    row.cells.push_back(std::move(cell));
    DocumentTable table;
    table.block_index = i;
    table.rows.push_back(std::move(row));
    block = std::move(table);
  }
  CanonicalDocument document;
  document.body.blocks.push_back(std::move(block));
  return document;
}

// ---------------------------------------------------------------- forms

TEST(CanonicalJson, EveryFormReadsBackTheRichModel) {
  const CanonicalDocument original = sample::make_sample_document();
  const CanonicalDocument expected = json_projection(original);
  ASSERT_NE(expected, original);  // the sample sets the members kept only in memory

  const std::string readable = *write_readable_canonical_document(original);
  const std::string compact = write_record_compact(original);
  const std::string canonical = write_record_canonical(original);
  struct Form {
    std::string_view name;
    const std::string& text;
  };
  for (const Form& form : {Form{"readable", readable}, Form{"compact", compact}, Form{"canonical", canonical}}) {
    SCOPED_TRACE(form.name);
    auto from_text = read_record_json<CanonicalDocument>(form.text);
    ASSERT_TRUE(from_text) << from_text.error().display();
    EXPECT_EQ(*from_text, expected);
    auto tree = json::parse(form.text);
    ASSERT_TRUE(tree);
    auto from_tree = read_record_value<CanonicalDocument>(*tree);
    ASSERT_TRUE(from_tree) << from_tree.error().display();
    EXPECT_EQ(*from_tree, expected);
  }
  auto from_value = read_record_value<CanonicalDocument>(record_to_json_value(original));
  ASSERT_TRUE(from_value) << from_value.error().display();
  EXPECT_EQ(*from_value, expected);

  // One set of members and values in every form.
  EXPECT_EQ(json::to_compact(*json::parse(readable)), canonical);
  EXPECT_EQ(json::to_compact(*json::parse(compact)), canonical);
  EXPECT_EQ(json::to_compact(record_to_json_value(original)), canonical);
  EXPECT_EQ(write_record_canonical(expected), canonical);
  EXPECT_EQ(write_canonical_document_json(original), readable);
  EXPECT_EQ(write_record_readable(original), readable);
  std::string appended = "x";
  write_canonical_record(appended, original);
  EXPECT_EQ(appended, "x" + canonical);
}

TEST(CanonicalJson, EveryRecordReadsBackFromItsOwnForms) {
  const CanonicalDocument document = json_projection(sample::make_sample_document());
  auto check = [](const auto& record) {
    using T = std::remove_cvref_t<decltype(record)>;
    for (const std::string& text : {write_record_compact(record), write_record_readable(record)}) {
      auto back = read_record_json<T>(text);
      ASSERT_TRUE(back) << back.error().display();
      EXPECT_EQ(*back, record) << text;
    }
    auto from_value = read_record_value<T>(record_to_json_value(record));
    ASSERT_TRUE(from_value) << from_value.error().display();
    EXPECT_EQ(*from_value, record);
  };
  for (const DocumentBlock& block : document.body.blocks) check(block);
  check(document.sections[0]);
  check(document.headers[0]);
  check(document.footers[0]);
  check(document.footnotes[1]);
  check(document.comments[0]);
  check(document.tracked_changes[0]);
  check(document.objects[0]);
  check(document.objects[1]);
  check(document.fields[0]);
  check(document.style_definitions[0]);
  check(document.numbering_definitions[0]);
  check(*document.document_protection);
  check(*document.bibliography);
  check(document.document_design);
  check(*document.footnote_properties);
  check(document.support_markers);
  check(std::get<DocumentTable>(document.body.blocks[1]).borders);
}

TEST(CanonicalJson, MembersKeptInMemoryAreNeitherWrittenNorHashed) {
  const CanonicalDocument document = sample::make_sample_document();
  const std::string compact = write_record_compact(document);
  for (std::string_view key : {"document_default_language", "authored_simple_field", "style_run_format",
                               "style_paragraph_format"}) {
    EXPECT_EQ(compact.find(key), std::string::npos) << key;
  }
  EXPECT_EQ(hash_of(document), hash_of(json_projection(document)));

  // The reader still accepts the default language by its key.
  std::string text = compact;
  text.insert(1, R"("document_default_language":"de-CH",)");
  auto back = read_record_json<CanonicalDocument>(text);
  ASSERT_TRUE(back) << back.error().display();
  EXPECT_EQ(back->document_default_language, "de-CH");
}

TEST(CanonicalJson, ReadableLayout) {
  const DocumentNoteProperties properties{.note_kind = "footnote",
                                          .num_start = 1,
                                          .source_location = "word/settings.xml",
                                          .support_markers = {marker("m", "loc", "")}};
  EXPECT_EQ(write_record_readable(properties),
            "{\n"
            "  \"note_kind\": \"footnote\",\n"
            "  \"num_start\": 1,\n"
            "  \"source_location\": \"word/settings.xml\",\n"
            "  \"support_markers\": [\n"
            "    {\n"
            "      \"kind\": \"m\",\n"
            "      \"location\": \"loc\",\n"
            "      \"detail\": \"\"\n"
            "    }\n"
            "  ]\n"
            "}");
  EXPECT_EQ(write_record_readable(DocumentBody{}), "{\n  \"blocks\": []\n}");
  EXPECT_EQ(write_record_readable(DocumentTableCellMargins{}), "{}");

  const std::string document = *write_readable_canonical_document(CanonicalDocument{});
  EXPECT_TRUE(document.starts_with("{\n  \"model_version\": \"\",\n  \"stage_id\": \"\",\n")) << document;
  EXPECT_TRUE(document.ends_with("\n  \"support_markers\": []\n}")) << document;
}

TEST(CanonicalJson, ErrorMessageNamesTheModel) {
  EXPECT_EQ(CanonicalJsonError("out of memory").message(),
            "unable to serialize D1 canonical document model: out of memory");
}

// ---------------------------------------------------------------- key order

TEST(CanonicalJson, CanonicalKeysAreInByteOrderAtEveryDepth) {
  const CanonicalDocument document = sample::make_sample_document();
  const KeyRecorder canonical = record_keys(write_record_canonical(document));
  ASSERT_GT(canonical.objects.size(), 100u);
  for (const auto& keys : canonical.objects)
    for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_LT(keys[i - 1], keys[i]);

  // The outermost object: byte order in the canonical form, declaration order in the others.
  const std::vector<std::string> byte_order{
      "bibliography",       "block_count",          "body",
      "body_word_count",    "comment_count",        "comments",
      "document_design",    "document_language",    "document_protection",
      "endnote_count",      "endnote_properties",   "endnotes",
      "field_count",        "fields",               "footer_count",
      "footers",            "footnote_count",       "footnote_properties",
      "footnotes",          "header_count",         "headers",
      "model_version",      "numbering_definition_count", "numbering_definitions",
      "object_count",       "objects",              "paragraph_count",
      "run_count",          "section_count",        "sections",
      "stage_id",           "stage_name",           "style_definition_count",
      "style_definitions",  "support_marker_count", "support_markers",
      "table_cell_count",   "table_count",          "table_row_count",
      "tracked_change_count", "tracked_changes",    "word_count_source"};
  const std::vector<std::string> declared{
      "model_version", "stage_id", "stage_name", "block_count", "paragraph_count", "run_count", "section_count",
      "table_count", "table_row_count", "table_cell_count", "body_word_count", "word_count_source",
      "header_count", "footer_count", "footnote_count", "endnote_count", "field_count", "comment_count",
      "tracked_change_count", "object_count", "style_definition_count", "numbering_definition_count",
      "support_marker_count", "document_protection", "document_language", "document_design", "body", "sections",
      "headers", "footers", "footnotes", "endnotes", "footnote_properties", "endnote_properties", "bibliography",
      "fields", "comments", "tracked_changes", "objects", "style_definitions", "numbering_definitions",
      "support_markers"};
  EXPECT_EQ(canonical.root_keys, byte_order);
  EXPECT_EQ(record_keys(write_record_compact(document)).root_keys, declared);
  EXPECT_EQ(record_keys(write_record_readable(document)).root_keys, declared);
}

TEST(CanonicalJson, CanonicalBytesOfSmallRecords) {
  struct Case {
    std::string_view name;
    std::function<std::string()> write;
    std::string_view expected;
  };
  const DocumentSupportMarker escaped = marker("q\"b\\", "\t\n\x1f", "\xc3\xa9/\x7f");
  for (const Case& c : std::initializer_list<Case>{
           {"declared kind, location, detail", [] { return write_record_canonical(marker("k", "l", "d")); },
            R"({"detail":"d","kind":"k","location":"l"})"},
           {"escapes", [&] { return write_record_canonical(escaped); },
            "{\"detail\":\"\xc3\xa9/\x7f\",\"kind\":\"q\\\"b\\\\\",\"location\":\"\\t\\n\\u001f\"}"},
           {"signed limits",
            [] {
              return write_record_canonical(DocumentNoteReference{
                  .note_kind = "footnote", .note_id = std::numeric_limits<std::int32_t>::min()});
            },
            R"({"note_id":-2147483648,"note_kind":"footnote"})"},
           {"conditional formatting, all false",
            [] { return write_record_canonical(DocumentTableConditionalFormatting{}); },
            R"({"first_column":false,"first_row":false,"first_row_first_column":false,"first_row_last_column":false,)"
            R"("last_column":false,"last_row":false,"last_row_first_column":false,"last_row_last_column":false})"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write(), c.expected);
  }
  // Sizes the key tables fix.
  EXPECT_EQ(write_record_canonical(DocumentProtectionPasswordMetadata{}).size(), 246u);
  EXPECT_EQ(write_record_canonical(DocumentTableConditionalFormatting{}).size(), 197u);
}

// ---------------------------------------------------------------- absence rules

TEST(CanonicalJson, AbsenceRules) {
  struct Case {
    std::string_view name;
    std::function<std::string()> write;
    std::string_view compact;
  };
  DocumentField terminal{.field_kind = "page", .is_terminal_paragraph_field = true};
  DocumentObject empty_lists{.chart_categories = std::vector<std::string>{}};
  DocumentParagraph mark_hidden_false;
  mark_hidden_false.paragraph_mark_format.hidden = false;
  for (const Case& c : std::initializer_list<Case>{
           {"null when absent", [] { return write_record_compact(DocumentTableGridColumn{.column_index = 2}); },
            R"({"column_index":2,"width_twips":null,"raw_width":null})"},
           {"omitted when absent", [] { return write_record_compact(DocumentTableCellMargins{.left_twips = 0}); },
            R"({"left_twips":0})"},
           {"omitted when empty, omitted when false",
            [] { return write_record_compact(DocumentField{.field_kind = "page"}); },
            R"({"field_index":0,"field_kind":"page","instruction_text":"","result_text":"","paragraph_index":0,)"
            R"("paragraph_location":"","support_markers":[]})"},
           {"true is written", [&] { return write_record_compact(terminal); },
            R"({"field_index":0,"field_kind":"page","instruction_text":"","result_text":"","paragraph_index":0,)"
            R"("paragraph_location":"","is_terminal_paragraph_field":true,"support_markers":[]})"},
           {"required list written empty, defaulted lists left out",
            [] { return write_record_compact(DocumentBibliography{.source_count = 2}); }, R"({"source_count":2})"},
           {"paragraph mark format left out when nothing is set",
            [] { return write_record_compact(DocumentBlock(DocumentParagraph{})); },
            R"({"kind":"paragraph","block_index":0,"text":"","style_ref":null,"numbering_ref":null,"runs":[],)"
            R"("support_markers":[]})"},
           {"paragraph mark format written when a value is set, false included",
            [&] { return write_record_compact(DocumentBlock(mark_hidden_false)); },
            R"({"kind":"paragraph","block_index":0,"text":"","style_ref":null,"numbering_ref":null,)"
            R"("paragraph_mark_format":{"hidden":false},"runs":[],"support_markers":[]})"},
           {"empty object, six always and fifteen null keys",
            [] { return write_record_compact(DocumentObject{}); },
            R"({"object_kind":"","location":"","relationship_id":"","relationship_type":"","target_part_name":null,)"
            R"("chart_scene_value_axis_title":null,"chart_scene_value_axis_title_rotated":false,)"
            R"("chart_scene_category_axis_title":null,"chart_scene_plot_area_x":null,"chart_scene_plot_area_y":null,)"
            R"("chart_scene_plot_area_width":null,"chart_scene_plot_area_height":null,)"
            R"("chart_scene_legend_layout_x":null,"chart_scene_legend_layout_y":null,)"
            R"("chart_scene_legend_layout_width":null,"chart_scene_legend_layout_height":null,)"
            R"("chart_scene_bar_gap_width":null,"chart_scene_bar_overlap":null,"display_name":null,)"
            R"("description":null,"support_markers":[]})"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write(), c.compact);
  }
  // An optional list that is present but empty differs from an absent one.
  const std::string with_empty_list = write_record_compact(empty_lists);
  EXPECT_NE(with_empty_list.find(R"("chart_categories":[])"), std::string::npos);
  EXPECT_EQ(read_record_json<DocumentObject>(with_empty_list), empty_lists);
  EXPECT_EQ(write_record_compact(DocumentSection{}),
            R"({"section_index":0,"block_range_start":0,"block_range_end":0,"suppress_endnotes":false,)"
            R"("header_references":[],"footer_references":[],"support_markers":[]})");
}

TEST(CanonicalJson, BlocksCarryTheirKindInTheSameObject) {
  struct Case {
    DocumentBlock block;
    std::string_view compact;
    std::string_view canonical;
  };
  const DocumentTableStyleLook look;
  for (const Case& c : std::initializer_list<Case>{
           {DocumentParagraph{.block_index = 1, .text = "x"},
            R"({"kind":"paragraph","block_index":1,"text":"x","style_ref":null,"numbering_ref":null,"runs":[],)"
            R"("support_markers":[]})",
            R"({"block_index":1,"kind":"paragraph","numbering_ref":null,"runs":[],"style_ref":null,)"
            R"("support_markers":[],"text":"x"})"},
           {DocumentTable{.block_index = 2, .style_look = look},
            R"({"kind":"table","block_index":2,"rows":[],"style_look":{"first_row":false,"last_row":false,)"
            R"("first_column":false,"last_column":false,"horizontal_banding":false,"vertical_banding":false},)"
            R"("support_markers":[]})",
            R"({"block_index":2,"kind":"table","rows":[],"style_look":{"first_column":false,"first_row":false,)"
            R"("horizontal_banding":false,"last_column":false,"last_row":false,"vertical_banding":false},)"
            R"("support_markers":[]})"},
           {DocumentUnsupportedBlock{.block_index = 3, .element_name = "w:sdt", .bookmark_name = "b"},
            R"({"kind":"unsupported","block_index":3,"element_name":"w:sdt","bookmark_name":"b","support_markers":[]})",
            R"({"block_index":3,"bookmark_name":"b","element_name":"w:sdt","kind":"unsupported","support_markers":[]})"},
       }) {
    SCOPED_TRACE(document_block_kind(c.block));
    EXPECT_EQ(write_record_compact(c.block), c.compact);
    EXPECT_EQ(write_record_canonical(c.block), c.canonical);
    EXPECT_EQ(read_record_json<DocumentBlock>(c.compact), c.block);
    EXPECT_EQ(read_record_json<DocumentBlock>(c.canonical), c.block);
  }
  // A list of blocks is written from its own walk; it writes each block as
  // the block alone is written, the table with every member set included.
  const CanonicalDocument sample_document = sample::make_sample_document();
  for (const DocumentBlock& block : sample_document.body.blocks) {
    SCOPED_TRACE(document_block_kind(block));
    const DocumentBody body{.blocks = {block}};
    EXPECT_EQ(write_record_compact(body), "{\"blocks\":[" + write_record_compact(block) + "]}");
    EXPECT_EQ(write_record_canonical(body), "{\"blocks\":[" + write_record_canonical(block) + "]}");
  }
  EXPECT_EQ(read_record_json<DocumentBlock>(R"({"kind":"list"})").error().display(),
            "unknown variant `list`, expected one of `paragraph`, `table`, `unsupported` at line 1 column 14");
  EXPECT_EQ(read_record_json<DocumentBlock>(R"({"block_index":1})").error().display(),
            "missing field `kind` at line 1 column 17");
}

// ---------------------------------------------------------------- hash

TEST(CanonicalJson, HashIsTheCanonicalFormWithoutTheExemptMarkers) {
  const CanonicalDocument document = sample::make_sample_document();
  const std::string hash = hash_of(document);
  ASSERT_EQ(hash.size(), 24u);
  EXPECT_TRUE(hash.starts_with("fnv1a64:"));

  // As one canonical text: FNV-1a 64 over the canonical form of a copy
  // without the left-out markers.
  const std::string canonical = write_record_canonical(without_hash_exempt_markers(document));
  EXPECT_EQ(canonical_document_hash_state(document), platform::hash::fnv1a64(canonical));
  EXPECT_EQ(hash, json::format_model_hash(platform::hash::fnv1a64(canonical)));

  // As a stream: the outermost members in byte order, each record in its
  // own canonical form, the two marker lists filtered as they are fed.
  std::string stream = "{";
  std::uint64_t fed_from_records = json::kFnv1a64Offset;
  auto member = [&](std::string_view key, const std::string& value) {
    if (stream.size() > 1) stream += ',';
    stream += json_string(key) + ":" + value;
  };
  auto list = [](const auto& records, auto keep) {
    std::string out = "[";
    for (const auto& record : records) {
      if (!keep(record)) continue;
      if (out.size() > 1) out += ',';
      out += write_record_canonical(record);
    }
    return out + "]";
  };
  auto all = [](const auto&) { return true; };
  auto count = [](std::uint64_t n) { return std::to_string(n); };
  const CanonicalDocument& d = document;
  member("bibliography", write_record_canonical(*d.bibliography));
  member("block_count", count(d.block_count));
  member("body", "{\"blocks\":" + list(d.body.blocks, all) + "}");
  member("body_word_count", count(d.body_word_count));
  member("comment_count", count(d.comment_count));
  member("comments", list(d.comments, all));
  member("document_design", write_record_canonical(d.document_design));
  member("document_language", json_string(*d.document_language));
  member("document_protection", write_record_canonical(*d.document_protection));
  member("endnote_count", count(d.endnote_count));
  member("endnote_properties", write_record_canonical(*d.endnote_properties));
  member("endnotes", list(d.endnotes, all));
  member("field_count", count(d.field_count));
  member("fields", list(d.fields, all));
  member("footer_count", count(d.footer_count));
  member("footers", list(d.footers, all));
  member("footnote_count", count(d.footnote_count));
  member("footnote_properties", write_record_canonical(*d.footnote_properties));
  member("footnotes", list(d.footnotes, all));
  member("header_count", count(d.header_count));
  member("headers", list(d.headers, all));
  member("model_version", json_string(d.model_version));
  member("numbering_definition_count", count(d.numbering_definition_count));
  member("numbering_definitions", list(d.numbering_definitions, all));
  member("object_count", count(d.object_count));
  member("objects", list(d.objects, all));
  member("paragraph_count", count(d.paragraph_count));
  member("run_count", count(d.run_count));
  member("section_count", count(d.section_count));
  member("sections", list(d.sections, all));
  member("stage_id", json_string(d.stage_id));
  member("stage_name", json_string(d.stage_name));
  member("style_definition_count", count(d.style_definition_count));
  member("style_definitions", list(d.style_definitions, all));
  member("support_marker_count", count(d.support_marker_count));
  member("support_markers", list(d.support_markers, [](const DocumentSupportMarker& m) {
           return m.kind != "track-revisions-enabled" && m.kind != "track-revisions-default-off";
         }));
  member("table_cell_count", count(d.table_cell_count));
  member("table_count", count(d.table_count));
  member("table_row_count", count(d.table_row_count));
  member("tracked_change_count", count(d.tracked_change_count));
  std::vector<DocumentTrackedChange> changes = d.tracked_changes;
  for (DocumentTrackedChange& change : changes)
    std::erase_if(change.support_markers, [](const DocumentSupportMarker& m) { return m.kind == "revision-group"; });
  member("tracked_changes", list(changes, all));
  member("word_count_source", json_string(d.word_count_source));
  stream += "}";
  EXPECT_EQ(stream, canonical);

  // The record feeder streams the same bytes.
  hash_canonical_record(fed_from_records, without_hash_exempt_markers(document));
  EXPECT_EQ(fed_from_records, canonical_document_hash_state(document));

  // Both descriptions start from the same state after `{"`.
  ASSERT_TRUE(canonical.starts_with("{\""));
  EXPECT_EQ(platform::hash::fnv1a64("{\""), 0x08f41c07b58fca48ull);
  EXPECT_EQ(hash_of(CanonicalDocument{}), json::format_model_hash(platform::hash::fnv1a64(
                                              write_record_canonical(CanonicalDocument{}))));
}

TEST(CanonicalJson, HashDoesNotDependOnTheOrderMembersArriveIn) {
  const CanonicalDocument document = json_projection(sample::make_sample_document());
  std::string reversed;
  {
    json::CompactWriter writer(json::StringSink{&reversed});
    write_reversed(writer, record_to_json_value(document));
  }
  ASSERT_NE(reversed, write_record_canonical(document));
  for (const std::string& text : {reversed, write_record_compact(document), write_record_canonical(document)}) {
    auto back = read_record_json<CanonicalDocument>(text);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(hash_of(*back), hash_of(document));
  }

  // Members filled in another order give the same record, and the same hash.
  DocumentSupportMarker forward;
  forward.kind = "k";
  forward.location = "l";
  forward.detail = "d";
  DocumentSupportMarker backward;
  backward.detail = "d";
  backward.location = "l";
  backward.kind = "k";
  CanonicalDocument a = document;
  CanonicalDocument b = document;
  a.support_markers.push_back(forward);
  b.support_markers.push_back(backward);
  EXPECT_EQ(hash_of(a), hash_of(b));
}

TEST(CanonicalJson, HashIgnoresOnlyTheExemptMarkers) {
  const CanonicalDocument base = sample::make_sample_document();
  const std::string base_hash = hash_of(base);
  ASSERT_EQ(base.tracked_changes[0].support_markers.size(), 1u);  // a "revision-group" marker
  ASSERT_EQ(base.support_markers[0].kind, "track-revisions-enabled");

  struct Case {
    std::string_view name;
    std::function<void(CanonicalDocument&)> change;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"document marker track-revisions-enabled removed",
            [](CanonicalDocument& d) { d.support_markers.erase(d.support_markers.begin()); }},
           {"document marker track-revisions-default-off added",
            [](CanonicalDocument& d) { d.support_markers.push_back(marker("track-revisions-default-off", "x")); }},
           {"one exempt kind in place of the other",
            [](CanonicalDocument& d) { d.support_markers[0].kind = "track-revisions-default-off"; }},
           {"exempt marker with another location and detail",
            [](CanonicalDocument& d) { d.support_markers[0] = marker("track-revisions-enabled", "a", "b"); }},
           {"revision-group marker removed from a tracked change",
            [](CanonicalDocument& d) { d.tracked_changes[0].support_markers.clear(); }},
           {"revision-group marker added to a tracked change",
            [](CanonicalDocument& d) { d.tracked_changes[1].support_markers.push_back(marker("revision-group", "x")); }},
           {"the stored count is hashed as stored, not recounted",
            [](CanonicalDocument& d) { d.support_markers.push_back(marker("track-revisions-enabled", "y")); }},
       }) {
    SCOPED_TRACE(c.name);
    CanonicalDocument changed = base;
    c.change(changed);
    ASSERT_NE(changed, base);
    EXPECT_EQ(hash_of(changed), base_hash);
  }

  for (const Case& c : std::initializer_list<Case>{
           {"another document marker", [](CanonicalDocument& d) { d.support_markers.push_back(marker("x", "y")); }},
           {"revision-group marker at document level",
            [](CanonicalDocument& d) { d.support_markers.push_back(marker("revision-group", "y")); }},
           {"track-revisions-enabled in a tracked change",
            [](CanonicalDocument& d) {
              d.tracked_changes[1].support_markers.push_back(marker("track-revisions-enabled", "y"));
            }},
           {"exempt kind inside a paragraph",
            [](CanonicalDocument& d) {
              std::get<DocumentParagraph>(d.body.blocks[3]).support_markers.push_back(
                  marker("track-revisions-enabled", "y"));
            }},
           {"a count", [](CanonicalDocument& d) { d.support_marker_count -= 1; }},
           {"an optional member made absent", [](CanonicalDocument& d) { d.document_language.reset(); }},
           {"a null-when-absent value set",
            [](CanonicalDocument& d) { d.comments[1].author = ""; }},
           {"a flag left out when false set", [](CanonicalDocument& d) { d.fields[1].is_terminal_paragraph_field = true; }},
           {"paragraph mark format given a value",
            [](CanonicalDocument& d) { std::get<DocumentParagraph>(d.body.blocks[3]).paragraph_mark_format.bold = false; }},
           {"text deep in nested tables",
            [](CanonicalDocument& d) {
              DocumentTable* table = &std::get<DocumentTable>(d.body.blocks[1]);
              for (DocumentTable* inner = table; inner;) {
                table = inner;
                inner = nullptr;
                for (DocumentTableCell& cell : table->rows.at(0).cells)
                  for (DocumentBlock& block : cell.blocks)
                    if (auto* nested = std::get_if<DocumentTable>(&block)) inner = nested;
              }
              ASSERT_NE(table, &std::get<DocumentTable>(d.body.blocks[1]));
              table->rows.at(0).cells.at(0).blocks.push_back(DocumentParagraph{.text = "deep"});
            }},
           {"the order of two list elements", [](CanonicalDocument& d) { std::swap(d.fields[0], d.fields[1]); }},
       }) {
    SCOPED_TRACE(c.name);
    CanonicalDocument changed = base;
    c.change(changed);
    EXPECT_NE(hash_of(changed), base_hash);
  }
}

// ---------------------------------------------------------------- reading

template <class T>
std::string read_error(std::string_view text) {
  auto result = read_record_json<T>(text);
  if (result) return "(read)";
  return result.error().display();
}

TEST(CanonicalJson, ReadingErrorsNameTheFieldAndThePlace) {
  struct Case {
    std::string_view name;
    std::function<std::string()> read;
    std::string_view display;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"missing field", [] { return read_error<DocumentProtection>(R"({"enforcement":true})"); },
            "missing field `password_metadata` at line 1 column 20"},
           {"duplicate field", [] { return read_error<DocumentSupportMarker>(R"({"kind":"a","kind":"a"})"); },
            "duplicate field `kind` at line 1 column 18"},
           {"duplicate field after null",
            [] { return read_error<DocumentTableCellMargins>(R"({"top_twips":null,"top_twips":1})"); },
            "duplicate field `top_twips` at line 1 column 29"},
           {"not an object or array", [] { return read_error<DocumentSupportMarker>(R"("x")"); },
            "invalid type: string \"x\", expected struct DocumentSupportMarker at line 1 column 3"},
           {"null where a record is required",
            [] {
              return read_error<DocumentProtection>(
                  "{\"enforcement\":true,\n\"password_metadata\":null}");
            },
            "invalid type: null, expected struct DocumentProtectionPasswordMetadata at line 2 column 24"},
           {"wrong value type", [] { return read_error<DocumentTableCellMargins>(R"({"top_twips":"1"})"); },
            "invalid type: string \"1\", expected u32 at line 1 column 16"},
           {"whole float for an integer", [] { return read_error<DocumentTableCellMargins>(R"({"top_twips":1.0})"); },
            "invalid type: floating point `1.0`, expected u32 at line 1 column 16"},
           {"out of range",
            [] { return read_error<DocumentTableCellMargins>(R"({"top_twips":4294967296})"); },
            "invalid value: integer `4294967296`, expected u32 at line 1 column 23"},
           {"unknown enumeration text",
            [] { return read_error<TabStop>(R"({"position_twips":1,"alignment":"Left"})"); },
            "unknown variant `Left`, expected one of `left`, `center`, `right`, `char` at line 1 column 38"},
           {"array form too short",
            [] { return read_error<DocumentTableCellBorder>(R"(["top","single",4])"); },
            "invalid length 4, expected struct DocumentTableCellBorder with 5 elements at line 1 column 18"},
           {"array form without its first required member",
            [] { return read_error<DocumentBibliography>("[]"); },
            "invalid length 1, expected struct DocumentBibliography with 4 elements at line 1 column 2"},
           {"array form too long", [] { return read_error<DocumentSupportMarker>(R"(["a","b","c","d"])"); },
            "trailing characters at line 1 column 14"},
           {"characters after the value",
            [] { return read_error<DocumentSupportMarker>(R"({"kind":"a","location":"b","detail":"c"} x)"); },
            "trailing characters at line 1 column 42"},
           {"a list of markers is not null",
            [] { return read_error<std::vector<DocumentSupportMarker>>("null"); },
            "invalid type: null, expected a sequence at line 1 column 4"},
           {"deep inside the document",
            [] {
              return read_error<CanonicalDocument>(
                  R"({"body":{"blocks":[{"kind":"paragraph","block_index":-1}]}})");
            },
            "invalid value: integer `-1`, expected u64 at line 1 column 57"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read(), c.display);
  }
  // From a value tree there is no position.
  auto from_value = read_record_value<DocumentProtection>(*json::parse(R"({"enforcement":true})"));
  ASSERT_FALSE(from_value);
  EXPECT_EQ(from_value.error().display(), "missing field `password_metadata`");
}

TEST(CanonicalJson, ReadingAcceptsBothFormsAnyKeyOrderAndUnknownKeys) {
  EXPECT_EQ(read_record_json<DocumentTableCellBorder>(R"(["top","single",4,null,"FF0000"])"),
            (DocumentTableCellBorder{.edge = "top", .style = "single", .size_eighths = 4, .color_rgb = "FF0000"}));
  EXPECT_EQ(read_record_json<DocumentBibliography>("[null,2]"), DocumentBibliography{.source_count = 2});
  EXPECT_EQ(read_record_json<DocumentBibliography>(R"({"source_count":2})"), DocumentBibliography{.source_count = 2});
  EXPECT_EQ(read_record_json<DocumentTableCellMargins>("[null,null,null,null]"), DocumentTableCellMargins{});
  EXPECT_EQ(read_record_json<DocumentSupportMarker>(
                " {\"detail\":\"d\",\"x\":{\"y\":[1,{}]},\"Kind\":1,\"\\u006bind\":\"k\",\"location\":\"l\",\"x\":2}\n"),
            marker("k", "l", "d"));
  EXPECT_EQ(read_record_json<std::vector<DocumentSupportMarker>>("[]"), std::vector<DocumentSupportMarker>{});
  // An unknown key's value is only scanned: deeper than the reader's own
  // limit and with escapes that name no character, it is still passed over,
  // but it must be well formed.
  const std::string deep = std::string(300, '[') + R"("\udc00")" + std::string(300, ']');
  EXPECT_EQ(read_record_json<DocumentBibliography>(R"({"x":)" + deep + R"(,"source_count":2})"),
            DocumentBibliography{.source_count = 2});
  EXPECT_EQ(read_record_json<DocumentBibliography>(R"({"x":[1,],"source_count":2})").error().display(),
            "trailing comma at line 1 column 9");
}

TEST(CanonicalJson, ReadingIsBoundedByTheJsonDepthLimit) {
  // 3 containers outside the first table, 6 per table, 1 for its style look.
  for (std::size_t depth : {std::size_t{1}, std::size_t{20}}) {
    SCOPED_TRACE(depth);
    const CanonicalDocument document = nested_tables(depth);
    auto back = read_record_json<CanonicalDocument>(write_record_compact(document));
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(*back, document);
    EXPECT_EQ(read_record_value<CanonicalDocument>(record_to_json_value(document)), document);
  }
  const CanonicalDocument too_deep = nested_tables(21);
  auto from_text = read_record_json<CanonicalDocument>(write_record_compact(too_deep));
  ASSERT_FALSE(from_text);
  EXPECT_EQ(from_text.error().message(), "recursion limit exceeded");
  auto from_value = read_record_value<CanonicalDocument>(record_to_json_value(too_deep));
  ASSERT_FALSE(from_value);
  EXPECT_EQ(from_value.error().display(), "recursion limit exceeded");
}

TEST(CanonicalJson, WritersWalkNestedTablesWithoutDeepStack) {
  // Every level of the chain is written like the one below it: the text of
  // depth n is n-1 copies of one prefix, the innermost table, and n-1 copies
  // of one suffix.
  auto block_text = [](std::size_t depth, auto write) {
    std::vector<DocumentBlock> blocks;
    blocks.emplace_back(fixtures::deep_table(depth));
    std::string text;
    fixtures::run_on_small_stack([&] { text = write(blocks.front()); });
    fixtures::destroy_iteratively(blocks);
    return text;
  };
  struct Form {
    std::string_view name;
    std::function<std::string(const DocumentBlock&)> write;
  };
  for (const Form& form : {Form{"compact", [](const DocumentBlock& b) { return write_record_compact(b); }},
                           Form{"canonical", [](const DocumentBlock& b) { return write_record_canonical(b); }}}) {
    SCOPED_TRACE(form.name);
    const std::string one = block_text(1, form.write);
    const std::string two = block_text(2, form.write);
    const std::size_t at = two.find(one);
    ASSERT_NE(at, std::string::npos);
    const std::string prefix = two.substr(0, at);
    const std::string suffix = two.substr(at + one.size());
    std::string expected;
    for (std::size_t i = 1; i < fixtures::kDeepNesting; ++i) expected += prefix;
    expected += one;
    for (std::size_t i = 1; i < fixtures::kDeepNesting; ++i) expected += suffix;
    EXPECT_TRUE(block_text(fixtures::kDeepNesting, form.write) == expected);
  }

  CanonicalDocument document;
  document.body.blocks.emplace_back(fixtures::deep_table(fixtures::kDeepNesting));
  std::string canonical;
  std::uint64_t state = 0;
  std::size_t readable_size = 0;
  fixtures::run_on_small_stack([&] {
    canonical = write_record_canonical(document);
    state = canonical_document_hash_state(document);
  });
  EXPECT_EQ(state, platform::hash::fnv1a64(canonical));
  fixtures::destroy_iteratively(document.body.blocks);

  // The readable form indents every level, so it stays at a moderate depth.
  document.body.blocks.emplace_back(fixtures::deep_table(300));
  fixtures::run_on_small_stack([&] { readable_size = write_record_readable(document).size(); });
  EXPECT_GT(readable_size, write_record_compact(document).size());
  fixtures::destroy_iteratively(document.body.blocks);
}

}  // namespace
}  // namespace penlark::model
