// Reading a generated DOCX archive of about 50 MB: the directory scan,
// inventory, bounded inflate of every part with the XML checks, and the
// relationship parts.

#include <benchmark/benchmark.h>

#include "generated_documents.hpp"
#include "penlark-ooxml/package/archive_reader.hpp"

namespace {

void BM_ReadDocxArchive(benchmark::State& state) {
  static const std::vector<std::uint8_t> archive = bench::make_docx_archive(40 << 20, 44 << 20);
  std::size_t inflated = 0;
  for (auto _ : state) {
    auto read = penlark::ooxml::read_docx_archive(archive);
    if (!read) state.SkipWithError(read.error().message_text().c_str());
    inflated = 0;
    for (const auto& part : read->parts) inflated += part.bytes.size();
    benchmark::DoNotOptimize(read);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * archive.size()));
  state.counters["archive_MB"] = static_cast<double>(archive.size()) / 1e6;
  state.counters["inflated_MB"] = static_cast<double>(inflated) / 1e6;
}
BENCHMARK(BM_ReadDocxArchive)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
