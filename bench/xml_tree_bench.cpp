// Throughput of the XML tree builder on a generated main-document text of
// about 20 MB: namespaced paragraphs, run properties, attributes, escaped
// text and the occasional table, as word processors write them.

#include "platform/xml/tree.hpp"

#include <benchmark/benchmark.h>

#include <string>

#include "generated_documents.hpp"

namespace {


void BM_ParseMainDocument(benchmark::State& state) {
  static const std::string text = bench::make_document_xml(20u << 20);
  std::size_t nodes = 0;
  for (auto _ : state) {
    auto doc = platform::xml::parse_xml_tree(text);
    if (!doc) {
      state.SkipWithError(doc.error().describe().c_str());
      return;
    }
    nodes = doc->node_count();
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ParseMainDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
