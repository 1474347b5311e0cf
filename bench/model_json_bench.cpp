// The model's JSON forms and hash on a generated document of 100,000 body
// paragraphs (three to six runs each, some with direct formatting, style and
// numbering references) with a three-by-three table after every fiftieth
// paragraph, its cells holding paragraphs and now and then a nested table.
// Canonical, compact and readable text, the model hash (which streams the
// canonical bytes into the hash state), the value tree, and reading the
// compact text back.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-model/forms/canonical_json.hpp"

namespace {

using namespace penlark::model;

constexpr std::array<std::string_view, 16> kWords{
    "the", "model", "paragraph", "caf\xc3\xa9", "with", "\"quoted\"", "runs", "and", "tables", "of",
    "na\xc3\xafve", "text", "back\\slash", "word", "document", "line"};

struct Generator {
  std::uint32_t state = 12345;
  std::uint32_t next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  std::string words(std::uint32_t count) {
    std::string out;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (i) out += ' ';
      out += kWords[next() % kWords.size()];
    }
    return out;
  }
};

DocumentParagraph make_paragraph(Generator& g, std::uint64_t index) {
  DocumentParagraph p;
  p.block_index = index;
  if (g.next() % 3 == 0) p.style_ref = DocumentStyleRef{fmt::format("Heading{}", g.next() % 4)};
  if (g.next() % 5 == 0) p.numbering_ref = DocumentNumberingRef{.num_id = 1, .ilvl = g.next() % 3};
  if (g.next() % 4 == 0) p.space_after_twips = 120;
  for (std::uint32_t r = 0, n = 3 + g.next() % 4; r < n; ++r) {
    DocumentRun run;
    run.run_index = r;
    run.text = g.words(2 + g.next() % 8);
    if (g.next() % 3 == 0) {
      run.direct_format.bold = true;
      run.direct_format.font_size_half_points = static_cast<std::uint16_t>(20 + g.next() % 8);
    }
    if (g.next() % 7 == 0) run.direct_format.font_color_rgb = "1F3864";
    p.text += run.text;
    p.runs.push_back(std::move(run));
  }
  if (g.next() % 20 == 0)
    p.support_markers.push_back({.kind = "bookmark", .location = fmt::format("body.block[{}]", index), .detail = ""});
  return p;
}

DocumentTable make_table(Generator& g, std::uint64_t index, int depth) {
  DocumentTable table;
  table.block_index = index;
  table.style_id = "TableGrid";
  table.style_look.first_row = true;
  table.borders = {{.edge = "top", .style = "single", .size_eighths = 4}, {.edge = "bottom", .style = "single"}};
  for (std::uint64_t r = 0; r < 3; ++r) {
    DocumentTableRow row;
    row.row_index = r;
    row.occupied_grid_column_count = 3;
    for (std::uint64_t c = 0; c < 3; ++c) {
      DocumentTableCell cell;
      cell.cell_index = c;
      cell.width_twips = 3000;
      cell.blocks.emplace_back(make_paragraph(g, 0));
      if (depth == 0 && r == 1 && c == 1 && g.next() % 4 == 0) cell.blocks.emplace_back(make_table(g, 1, 1));
      row.cells.push_back(std::move(cell));
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

const CanonicalDocument& document() {
  static const CanonicalDocument doc = [] {
    Generator g;
    CanonicalDocument d;
    d.model_version = std::string(kModelVersion);
    d.stage_id = std::string(kStageId);
    d.stage_name = std::string(kStageName);
    d.word_count_source = std::string(kWordCountSource);
    for (std::uint64_t i = 0; i < 100'000; ++i) {
      d.body.blocks.emplace_back(make_paragraph(g, d.body.blocks.size()));
      if (i % 50 == 49) d.body.blocks.emplace_back(make_table(g, d.body.blocks.size(), 0));
    }
    d.block_count = d.body.blocks.size();
    d.support_markers.push_back({.kind = "track-revisions-enabled", .location = "word/settings.xml", .detail = ""});
    return d;
  }();
  return doc;
}

template <class Write>
void write_bench(benchmark::State& state, Write write) {
  const CanonicalDocument& d = document();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = write(d);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_Canonical(benchmark::State& state) {
  write_bench(state, [](const CanonicalDocument& d) { return write_record_canonical(d); });
}
BENCHMARK(BM_Canonical)->Unit(benchmark::kMillisecond);

void BM_Compact(benchmark::State& state) {
  write_bench(state, [](const CanonicalDocument& d) { return write_record_compact(d); });
}
BENCHMARK(BM_Compact)->Unit(benchmark::kMillisecond);

void BM_Readable(benchmark::State& state) {
  write_bench(state, [](const CanonicalDocument& d) { return *write_readable_canonical_document(d); });
}
BENCHMARK(BM_Readable)->Unit(benchmark::kMillisecond);

// Bytes counted are those of the canonical form the hash streams.
void BM_Hash(benchmark::State& state) {
  const CanonicalDocument& d = document();
  const std::size_t size = write_record_canonical(d).size();
  for (auto _ : state) benchmark::DoNotOptimize(canonical_document_hash_state(d));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Hash)->Unit(benchmark::kMillisecond);

void BM_Value(benchmark::State& state) {
  const CanonicalDocument& d = document();
  const std::size_t size = write_record_canonical(d).size();
  for (auto _ : state) {
    auto value = record_to_json_value(d);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Value)->Unit(benchmark::kMillisecond);

void BM_ReadCompact(benchmark::State& state) {
  const std::string text = write_record_compact(document());
  for (auto _ : state) {
    auto d = read_record_json<CanonicalDocument>(text);
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadCompact)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
