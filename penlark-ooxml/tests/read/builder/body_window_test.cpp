#include "penlark-ooxml/read/builder/body_window.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "read/builder/body_window_fixture.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {
namespace {

using body_window_fixture::document;
using body_window_fixture::index_of;
using body_window_fixture::kMainNs;
using body_window_fixture::paragraph;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();

std::string paragraphs(int count) {
  std::string body;
  for (int i = 0; i < count; ++i) body += paragraph("P" + std::to_string(i));
  return body;
}

constexpr std::string_view kMovedMark = "<w:p><w:pPr><w:rPr><w:moveFrom w:id=\"1\"/></w:rPr></w:pPr></w:p>";

CanonicalReadOptions options(CanonicalReadMode mode, std::uint64_t start = 0, std::uint64_t end = 0) {
  return {mode, start, end};
}

// The tables of a `Full` read, as the builder's scoped reader would give
// them: here an empty table at the block's ordinal.
BodyChunkReaders table_stub_readers(std::vector<std::uint64_t>* tables_read = nullptr) {
  BodyChunkReaders readers;
  readers.read_scoped_table = [tables_read](const BodyIndexBlock& table, ModelBuildContext&)
      -> std::expected<model::DocumentBlock, DocumentModelError> {
    if (tables_read) tables_read->push_back(table.block_ordinal);
    model::DocumentTable read;
    read.block_index = table.block_ordinal;
    read.style_id = "read";
    return model::DocumentBlock{read};
  };
  return readers;
}

struct ReadResult {
  std::vector<model::DocumentBlock> blocks;
  ModelBuildContext context;
};

std::expected<ReadResult, DocumentModelError> read_blocks(std::string_view text, std::span<const BodyIndexBlock> blocks,
                                                          const CanonicalReadOptions& read_options,
                                                          const BodyChunkReaders& readers = table_stub_readers()) {
  ReadResult result;
  auto read = read_body_chunks(PartReadContext{}, text, blocks, read_options, readers, result.context, result.blocks);
  if (!read) return std::unexpected(read.error());
  return result;
}

ReadResult read_ok(std::string_view text, const CanonicalReadOptions& read_options) {
  StreamingBodyIndex index = index_of(text);
  auto result = read_blocks(text, index.blocks, read_options);
  EXPECT_TRUE(result) << result.error().message();
  return result ? std::move(*result) : ReadResult{};
}

// "P3" for a read paragraph, "-" for a placeholder, "T" for a table, the
// element name of any other block.
std::string describe(const model::DocumentBlock& block) {
  if (is_windowed_placeholder(block)) return "-";
  if (const auto* p = std::get_if<model::DocumentParagraph>(&block)) return p->text;
  if (std::holds_alternative<model::DocumentTable>(block)) return "T";
  return std::get<model::DocumentUnsupportedBlock>(block).element_name;
}
std::vector<std::string> describe(const std::vector<model::DocumentBlock>& blocks) {
  std::vector<std::string> out;
  for (const model::DocumentBlock& block : blocks) out.push_back(describe(block));
  return out;
}
std::uint64_t index_of_block(const model::DocumentBlock& block) {
  return std::visit([](const auto& b) { return b.block_index; },
                    static_cast<const model::DocumentBlock::variant&>(block));
}
std::vector<std::uint64_t> indices(const std::vector<model::DocumentBlock>& blocks) {
  std::vector<std::uint64_t> out;
  for (const model::DocumentBlock& block : blocks) out.push_back(index_of_block(block));
  return out;
}

// The placeholder a read block has outside a window.
model::DocumentBlock placeholder_of(const model::DocumentBlock& block) {
  std::vector<model::DocumentBlock> out;
  push_windowed_placeholder_block(
      out, BodyIndexBlock{.element_name = std::holds_alternative<model::DocumentTable>(block) ? "tbl" : "p",
                          .block_ordinal = index_of_block(block)});
  return out.front();
}

TEST(WindowedPlaceholder, StandsForABlockWithoutItsSource) {
  BodyIndexBlock moved{.element_name = "p", .block_ordinal = 4, .paragraph_mark_moved_from = true};
  BodyIndexBlock table{.element_name = "tbl", .block_ordinal = 5};
  BodyIndexBlock bookmark{.element_name = "bookmarkStart", .block_ordinal = 6};
  BodyIndexBlock para{.element_name = "p", .block_ordinal = 7};
  std::vector<model::DocumentBlock> blocks;
  for (const BodyIndexBlock& block : {moved, table, bookmark, para}) push_windowed_placeholder_block(blocks, block);
  ASSERT_EQ(blocks.size(), 3u);
  model::DocumentTable empty_table;
  empty_table.block_index = 5;
  EXPECT_EQ(blocks[0], model::DocumentBlock{empty_table});
  model::DocumentUnsupportedBlock expected{.block_index = 6, .element_name = "windowed-placeholder"};
  EXPECT_EQ(blocks[1], model::DocumentBlock{expected});
  EXPECT_TRUE(is_windowed_placeholder(blocks[2]));
  EXPECT_FALSE(is_windowed_placeholder(blocks[0]));
  EXPECT_FALSE(
      is_windowed_placeholder(model::DocumentBlock{model::DocumentUnsupportedBlock{.element_name = "altChunk"}}));
}

TEST(WindowedReading, ClosingTagsFollowTheWrapperSpelling) {
  struct Case {
    std::string_view wrapper, closing;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<x:sdt><x:sdtContent>", "</x:sdtContent></x:sdt>"},
           {"<x:sdt\tw:a=\"1\"><x:sdtContent>", "</x:sdtContent></x:sdt>"},
           {"<sdt><sdtContent>", "</sdtContent></sdt>"},
           {"<sdt xmlns=\"urn:w\"><sdtContent>", "</sdtContent></sdt>"},
           {"", "</w:sdtContent></w:sdt>"},
           {"sdt", "</w:sdtContent></w:sdt>"},
       }) {
    SCOPED_TRACE(c.wrapper);
    EXPECT_EQ(content_control_closing_tags(c.wrapper), c.closing);
  }
}

TEST(WindowedReading, ModesSelectBlocks) {
  struct Case {
    std::string_view name;
    CanonicalReadOptions read;
    std::vector<std::string> expected;
  };
  const std::string body = paragraph("A") + "<w:p><w:r><w:br w:type=\"page\"/><w:t>B</w:t></w:r></w:p>" +
                            paragraphs(6) + "<w:tbl><w:tr/></w:tbl>";
  const std::string text = document(body);
  for (const Case& c : std::initializer_list<Case>{
           {"full", options(CanonicalReadMode::Full),
            {"A", "B", "P0", "P1", "P2", "P3", "P4", "P5", "T"}},
           {"marked items", options(CanonicalReadMode::MarkedItems),
            {"-", "B", "-", "-", "-", "-", "-", "-", "T"}},
           {"window", options(CanonicalReadMode::Window, 3, 5),
            {"-", "-", "-", "P1", "P2", "-", "-", "-", "T"}},
           {"window prefix", options(CanonicalReadMode::WindowPrefix, 3, 5), {"-", "-", "-", "P1", "P2", "-"}},
           {"window past the end", options(CanonicalReadMode::Window, 50, 60),
            {"-", "-", "-", "-", "-", "-", "-", "-", "T"}},
           {"empty window", options(CanonicalReadMode::Window, 4, 4),
            {"-", "-", "-", "-", "-", "-", "-", "-", "T"}},
           {"huge window", options(CanonicalReadMode::WindowPrefix, 7, kNoLimit),
            {"-", "-", "-", "-", "-", "-", "-", "P5", "T"}},
       }) {
    SCOPED_TRACE(c.name);
    ReadResult result = read_ok(text, c.read);
    std::vector<std::string> got = describe(result.blocks);
    // Placeholder tables and read tables both say "T"; a window read never
    // reads a table through the scoped reader.
    EXPECT_EQ(got, c.expected);
    for (std::size_t i = 0; i < result.blocks.size(); ++i) EXPECT_EQ(index_of_block(result.blocks[i]), i);
    EXPECT_TRUE(result.context.move_revision_ids.empty());
  }
}

TEST(WindowedReading, EveryWindowAgreesWithTheFullRead) {
  const std::string text = document(
      paragraph("A") + "<w:bookmarkStart w:id=\"1\" w:name=\"b\"/>" + std::string(kMovedMark) +
      "<w:sdt><w:sdtContent>" + paragraph("C") + "</w:sdtContent></w:sdt>" +
      "<w:p><w:r><w:t>D</w:t><w:br w:type=\"page\"/></w:r></w:p><w:altChunk/>" + paragraph("E"));
  const std::vector<model::DocumentBlock> full = read_ok(text, options(CanonicalReadMode::Full)).blocks;
  ASSERT_EQ(full.size(), 6u);
  for (std::uint64_t start = 0; start <= 7; ++start) {
    for (std::uint64_t end = start; end <= 7; ++end) {
      SCOPED_TRACE(testing::Message() << start << ".." << end);
      const auto window = read_ok(text, options(CanonicalReadMode::Window, start, end)).blocks;
      const auto prefix = read_ok(text, options(CanonicalReadMode::WindowPrefix, start, end)).blocks;
      ASSERT_EQ(window.size(), full.size());
      ASSERT_EQ(prefix.size(), std::min<std::uint64_t>(end + 1, full.size()));
      for (std::size_t i = 0; i < full.size(); ++i) {
        const bool inside = start <= i && i < end;
        EXPECT_EQ(window[i], inside ? full[i] : placeholder_of(full[i]));
        if (i < prefix.size()) {
          EXPECT_EQ(prefix[i], window[i]);
        }
      }
    }
  }
}

TEST(WindowedReading, TablesOfAFullReadTakeTheScopedRoad) {
  const std::string text = document(paragraph("A") + "<w:tbl><w:tr/></w:tbl><w:tbl/>" + paragraph("B"));
  StreamingBodyIndex index = index_of(text);
  std::vector<std::uint64_t> tables_read;
  auto full = read_blocks(text, index.blocks, options(CanonicalReadMode::Full), table_stub_readers(&tables_read));
  ASSERT_TRUE(full) << full.error().message();
  EXPECT_THAT(tables_read, ElementsAre(1, 2));
  EXPECT_EQ(std::get<model::DocumentTable>(full->blocks[1]).style_id, "read");

  tables_read.clear();
  auto window = read_blocks(text, index.blocks, options(CanonicalReadMode::Window, 0, 4),
                            table_stub_readers(&tables_read));
  ASSERT_TRUE(window) << window.error().message();
  EXPECT_TRUE(tables_read.empty());
  EXPECT_EQ(describe(window->blocks), (std::vector<std::string>{"A", "T", "T", "B"}));

  auto without_reader = read_blocks(text, index.blocks, options(CanonicalReadMode::Full), BodyChunkReaders{});
  ASSERT_FALSE(without_reader);

  // A chunk of tables alone has no item to parse.
  const std::string tables = document("<w:tbl/><w:tbl><w:tr/></w:tbl>");
  StreamingBodyIndex tables_index = index_of(tables);
  tables_read.clear();
  auto only_tables =
      read_blocks(tables, tables_index.blocks, options(CanonicalReadMode::Full), table_stub_readers(&tables_read));
  ASSERT_TRUE(only_tables) << only_tables.error().message();
  EXPECT_THAT(tables_read, ElementsAre(0, 1));
}

TEST(WindowedReading, WindowOfALargeBodyReadsOnlyItsBlocks) {
  const std::string text = document(paragraphs(1000));
  StreamingBodyIndex index = index_of(text);
  ReadResult result = read_ok(text, options(CanonicalReadMode::Window, 10, 20));
  ASSERT_EQ(result.blocks.size(), 1000u);
  for (std::size_t i = 0; i < result.blocks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(index_of_block(result.blocks[i]), i);
    EXPECT_EQ(describe(result.blocks[i]), i >= 10 && i < 20 ? "P" + std::to_string(i) : "-");
  }
}

TEST(WindowedReading, FullReadsCrossChunkBoundaries) {
  const std::string text = document(paragraphs(600));
  ReadResult result = read_ok(text, options(CanonicalReadMode::Full));
  ASSERT_EQ(result.blocks.size(), 600u);
  EXPECT_EQ(describe(result.blocks[255]), "P255");
  EXPECT_EQ(describe(result.blocks[256]), "P256");
  EXPECT_EQ(describe(result.blocks[599]), "P599");
}

// For every block read in full: how many items its chunk held.
std::vector<std::size_t> chunk_sizes(std::string_view text, const CanonicalReadOptions& read_options) {
  StreamingBodyIndex index = index_of(text);
  std::vector<std::size_t> sizes;
  BodyChunkReaders readers = table_stub_readers();
  readers.collect_layout_inputs = [&](const platform::xml::XmlDocument& doc, platform::xml::NodeId, std::uint64_t) {
    sizes.push_back(element_children(doc, doc.root_element()).size());
  };
  ReadResult result;
  auto read =
      read_body_chunks(PartReadContext{}, text, index.blocks, read_options, readers, result.context, result.blocks);
  EXPECT_TRUE(read) << read.error().message();
  return sizes;
}

std::vector<std::pair<std::size_t, std::size_t>> runs_of(const std::vector<std::size_t>& sizes) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // (chunk size, blocks seen with it)
  for (std::size_t size : sizes) {
    if (runs.empty() || runs.back().first != size || runs.back().second == size) runs.emplace_back(size, 0);
    ++runs.back().second;
  }
  return runs;
}

TEST(WindowedReading, ChunksAreBounded) {
  using Run = std::pair<std::size_t, std::size_t>;
  EXPECT_THAT(runs_of(chunk_sizes(document(paragraphs(600)), options(CanonicalReadMode::Full))),
              ElementsAre(Run{256, 256}, Run{256, 256}, Run{88, 88}));
  // Only the blocks of the window are written into a chunk.
  EXPECT_THAT(runs_of(chunk_sizes(document(paragraphs(1000)), options(CanonicalReadMode::Window, 10, 20))),
              ElementsAre(Run{10, 10}));
  EXPECT_THAT(runs_of(chunk_sizes(document(paragraphs(300)), options(CanonicalReadMode::Window, 250, 260))),
              ElementsAre(Run{6, 6}, Run{4, 4}));
  // 300 KB paragraphs: six fit under the byte limit, the seventh starts a
  // new chunk.
  std::string big;
  for (int i = 0; i < 8; ++i) big += paragraph(std::string(300 * 1024, 'a'));
  EXPECT_THAT(runs_of(chunk_sizes(document(big), options(CanonicalReadMode::Full))), ElementsAre(Run{6, 6}, Run{2, 2}));
  // Nodes: 20,000 empty runs make about 40,000 estimated nodes.
  std::string runs = "<w:p>";
  for (int i = 0; i < 20000; ++i) runs += "<w:r/>";
  runs += "</w:p>";
  EXPECT_THAT(runs_of(chunk_sizes(document(paragraph("a") + runs + paragraph("b")), options(CanonicalReadMode::Full))),
              ElementsAre(Run{1, 1}, Run{1, 1}, Run{1, 1}));
}

TEST(WindowedReading, OversizedBlockFormsItsOwnChunk) {
  const std::string big(3 * 1024 * 1024, 'x');
  const std::string text = document(paragraph("A") + paragraph(big) + paragraph("C"));
  ReadResult result = read_ok(text, options(CanonicalReadMode::Full));
  ASSERT_EQ(result.blocks.size(), 3u);
  EXPECT_EQ(describe(result.blocks[0]), "A");
  EXPECT_EQ(std::get<model::DocumentParagraph>(result.blocks[1]).text.size(), big.size());
  EXPECT_EQ(describe(result.blocks[2]), "C");
}

TEST(WindowedReading, ContentControlParagraphIsReadAsTheParagraph) {
  const std::string text = document(
      "<w:sdt><w:sdtPr/><w:sdtContent>" + paragraph("inside") + "</w:sdtContent></w:sdt>" + paragraph("after"));
  ReadResult result = read_ok(text, options(CanonicalReadMode::Full));
  EXPECT_EQ(describe(result.blocks), (std::vector<std::string>{"inside", "after"}));
  EXPECT_THAT(indices(result.blocks), ElementsAre(0, 1));
}

TEST(WindowedReading, RedeclaredPrefixesStillParse) {
  const std::string text =
      "<w:document xmlns:w=\"" + std::string(kMainNs) + "\" xmlns:q=\"urn:q\"><w:body>" +
      "<w:sdt xmlns:w=\"" + std::string(kMainNs) + "\"><w:sdtContent xmlns:q='urn:\"q\"'>" + paragraph("inside") +
      "</w:sdtContent></w:sdt>" + paragraph("after") + "</w:body></w:document>";
  StreamingBodyIndex index = index_of(text);
  ASSERT_EQ(index.blocks.size(), 2u);
  const std::string declarations(index.blocks[0].namespace_text());
  EXPECT_EQ(declarations.find("xmlns:w="), declarations.rfind("xmlns:w="));
  EXPECT_THAT(declarations, HasSubstr("xmlns:q=\"urn:&quot;q&quot;\""));
  ReadResult result = read_ok(text, options(CanonicalReadMode::Window, 0, 2));
  EXPECT_EQ(describe(result.blocks), (std::vector<std::string>{"inside", "after"}));
}

TEST(WindowedReading, MovedMarkLeavesNoBlock) {
  const std::string text = document(paragraph("A") + std::string(kMovedMark) + paragraph("B"));
  for (const CanonicalReadOptions& read : {options(CanonicalReadMode::Full), options(CanonicalReadMode::Window, 0, 1),
                                           options(CanonicalReadMode::MarkedItems)}) {
    ReadResult result = read_ok(text, read);
    ASSERT_EQ(result.blocks.size(), 2u);
    EXPECT_THAT(indices(result.blocks), ElementsAre(0, 1));
  }
}

TEST(WindowedReading, MovePositionsPointIntoTheChunk) {
  const std::string body = paragraph("A") + "<w:p><w:moveFrom w:id=\"3\"><w:r><w:t>m</w:t></w:r></w:moveFrom></w:p>";
  const std::string text = document(body);
  StreamingBodyIndex index = index_of(text);
  ASSERT_EQ(index.blocks.size(), 2u);
  const std::string_view source(text.data() + index.blocks[1].source_start,
                                index.blocks[1].source_end - index.blocks[1].source_start);
  index.blocks[1].auxiliary_pairs = {{source.find("<w:moveFrom"), 42}};

  std::vector<std::pair<std::uint64_t, std::uint32_t>> seen;
  BodyChunkReaders readers = table_stub_readers();
  ReadResult result;
  readers.collect_layout_inputs = [&](const platform::xml::XmlDocument& doc, platform::xml::NodeId element,
                                      std::uint64_t) {
    for (platform::xml::NodeId node = element; node < doc.subtree_end(element); ++node) {
      if (!doc.is_element(node) || doc.local_name(node) != "moveFrom") continue;
      auto found = result.context.move_revision_ids.find(doc.range(node).start);
      if (found != result.context.move_revision_ids.end()) seen.emplace_back(node, found->second);
    }
  };
  auto read = read_body_chunks(PartReadContext{}, text, index.blocks, options(CanonicalReadMode::Full), readers,
                               result.context, result.blocks);
  ASSERT_TRUE(read) << read.error().message();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].second, 42u);
  EXPECT_TRUE(result.context.move_revision_ids.empty());
}

TEST(WindowedReading, RefusesItemsThatDoNotStandAlone) {
  struct Case {
    std::string_view name, source, element_name;
    std::optional<std::string> wrapper;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"broken markup", "<w:p><w:r></w:p>", "p", std::nullopt, "unable to parse bounded body chunk: "},
           {"item breaks out", "<w:p/></j3-item><j3-item>", "p", std::nullopt,
            "bounded body chunk exposed 2 items for 1 source fragments"},
           {"text only", "plain", "p", std::nullopt, "bounded body item has no element child"},
           {"wrapper without the block", "<w:tbl/>", "p", "<w:sdt><w:sdtContent>",
            "bounded body item's synthetic content-control wrapper lost its inner element"},
       }) {
    SCOPED_TRACE(c.name);
    const std::string text = std::string(c.source);
    BodyIndexBlock block{.element_name = std::string(c.element_name),
                         .content_control_wrapper = c.wrapper,
                         .namespace_context = std::make_shared<const std::string>(
                             " xmlns:w=\"" + std::string(kMainNs) + "\""),
                         .source_start = 0,
                         .source_end = text.size()};
    auto read = read_blocks(text, std::span(&block, 1), options(CanonicalReadMode::Full));
    ASSERT_FALSE(read);
    EXPECT_THAT(read.error().message(),
                StartsWith("unable to parse OOXML part word/document.xml while building D1 model: " +
                           std::string(c.message)));
  }
  BodyIndexBlock outside{.element_name = "p", .source_start = 5, .source_end = 500};
  EXPECT_FALSE(read_blocks("<w:p/>", std::span(&outside, 1), options(CanonicalReadMode::Full)));
}

TEST(IndexSections, ReadFromTheirFragments) {
  struct Case {
    std::string_view name;
    std::string body;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  };
  const std::string carrier = "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1000\" w:h=\"2000\"/></w:sectPr></w:pPr></w:p>";
  for (const Case& c : std::initializer_list<Case>{
           {"no section properties", "<w:p/><w:p/><w:p/>", {{0, 2}}},
           {"empty body", "", {{0, 0}}},
           {"paragraph break, no body section", "<w:p/>" + carrier + "<w:p/>", {{0, 1}, {2, 2}}},
           {"paragraph break at the end", "<w:p/>" + carrier, {{0, 1}}},
           {"body section", "<w:p/>" + carrier + "<w:p/><w:sectPr/>", {{0, 1}, {2, 2}}},
           {"body section only", "<w:p/><w:sectPr><w:pgSz w:w=\"1000\" w:h=\"2000\"/></w:sectPr>", {{0, 0}}},
       }) {
    SCOPED_TRACE(c.name);
    const std::string text = document(c.body);
    StreamingBodyIndex index = index_of(text);
    ModelBuildContext context;
    auto sections = read_index_sections(PartReadContext{}, text, index, context);
    ASSERT_TRUE(sections) << sections.error().message();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    for (std::size_t i = 0; i < sections->size(); ++i) {
      EXPECT_EQ((*sections)[i].section_index, i);
      ranges.emplace_back((*sections)[i].block_range_start, (*sections)[i].block_range_end);
    }
    EXPECT_EQ(ranges, c.ranges);
    if (c.body.find("pgSz") != std::string::npos) {
      EXPECT_EQ(sections->front().page_width_twips, 1000u);
    }
  }
}

TEST(IndexSections, RefusesBrokenFragments) {
  StreamingBodyIndex index;
  index.sections.push_back({.namespace_context = std::make_shared<const std::string>(""),
                            .sect_pr_start = 0,
                            .sect_pr_end = 9});
  ModelBuildContext context;
  auto broken = read_index_sections(PartReadContext{}, "<w:sectPr", index, context);
  ASSERT_FALSE(broken);
  EXPECT_THAT(broken.error().message(), HasSubstr("unable to parse bounded section fragment: "));
  auto empty = read_index_sections(PartReadContext{}, "text only", index, context);
  ASSERT_FALSE(empty);
  EXPECT_THAT(empty.error().message(), HasSubstr("bounded section fragment has no element child"));
}

}  // namespace
}  // namespace penlark::ooxml
