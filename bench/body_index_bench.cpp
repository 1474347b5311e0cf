// Throughput of the body source index over a generated document.xml of about
// 50 MB, beside the tokenizer alone with a visitor that does nothing, so the
// index's own share of the time shows. Also the move pairing over a large
// set of markers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "generated_documents.hpp"
#include "penlark-ooxml/scan/move_pairing.hpp"
#include "penlark-ooxml/scan/streaming_source_index.hpp"

namespace {

using namespace penlark::ooxml;
namespace xml = platform::xml;

const std::string& document() {
  static const std::string text = bench::make_document_xml(50u << 20);
  return text;
}

void set_throughput(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_TokenizerOnly(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    std::uint64_t events = 0;
    auto result = xml::stream_xml_events(text, {}, [&](const xml::XmlStreamEvent&) { ++events; });
    if (!result) {
      state.SkipWithError(result.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(events);
  }
  set_throughput(state, text);
}

void BM_BodySourceIndex(benchmark::State& state) {
  const std::string& text = document();
  std::size_t blocks = 0;
  for (auto _ : state) {
    auto index = build_body_source_index(text, {});
    if (!index) {
      state.SkipWithError(index.error().c_str());
      return;
    }
    blocks = index->blocks.size();
    benchmark::DoNotOptimize(index);
  }
  set_throughput(state, text);
  state.counters["blocks"] = static_cast<double>(blocks);
}

class NoFacts final : public BodyScanVisitor {
 public:
  std::expected<void, std::string> on(const xml::XmlStreamEvent&, const BodyStructure&) override {
    ++events;
    return {};
  }
  std::uint64_t events = 0;
};

void BM_BodySourceIndexWithFacts(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    NoFacts facts;
    auto index = build_body_source_index_with(text, {}, {&facts});
    if (!index) {
      state.SkipWithError(index.error().c_str());
      return;
    }
    benchmark::DoNotOptimize(index);
    benchmark::DoNotOptimize(facts.events);
  }
  set_throughput(state, text);
}

// 100,000 moves: a "from" and a "to" range each, with one moved run inside.
void BM_PairTrackedMoveRanges(benchmark::State& state) {
  BodySourceIndex index;
  std::uint64_t position = 0;
  for (int half = 0; half < 2; ++half) {
    for (std::uint32_t move = 0; move < 100000; ++move) {
      std::string name = "j3-move-" + std::to_string(move + 1);
      auto add = [&](std::string local_name, std::optional<std::string> marker_name, bool in_paragraph) {
        MoveMarkerRecord record;
        record.local_name = std::move(local_name);
        record.name = std::move(marker_name);
        record.id = move;
        record.start = position;
        record.end = position + 10;
        record.in_paragraph = in_paragraph;
        index.move_markers.push_back(std::move(record));
        position += 20;
      };
      add(half ? "moveToRangeStart" : "moveFromRangeStart", name, false);
      add(half ? "moveTo" : "moveFrom", std::nullopt, true);
      add(half ? "moveToRangeEnd" : "moveFromRangeEnd", std::nullopt, false);
    }
  }
  for (auto _ : state) {
    MoveRangePairing pairing = pair_tracked_move_ranges(index);
    benchmark::DoNotOptimize(pairing);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * index.move_markers.size()));
}

BENCHMARK(BM_TokenizerOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodySourceIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodySourceIndexWithFacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairTrackedMoveRanges)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
