// Inflate throughput of the ZIP reader on an archive of about 50 MB holding
// deflated XML parts of 1 MiB (paragraphs with run properties, ids and varied
// words, so the parts compress about as well as real document parts), read
// whole per entry and in 64 KiB pieces; plus the writer's deflate throughput.

#include "platform/zip/zip.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPartBytes = 1 << 20;
constexpr std::size_t kArchiveBytes = 50 * 1000 * 1000;

std::string make_part(std::uint32_t seed) {
  static constexpr std::array<const char*, 24> kWords = {
      "the",    "contract", "shall",  "remain", "in",     "force",  "until",   "terminated",
      "by",     "either",   "party",  "with",   "notice", "of",     "ninety",  "days",
      "amount", "payable",  "annual", "report", "section", "clause", "pursuant", "hereto"};
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document><w:body>";
  std::uint32_t state = seed * 2654435761u + 1;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  while (text.size() < kPartBytes) {
    text += fmt::format("<w:p w:rsidR=\"{:08X}\" w14:paraId=\"{:08X}\"><w:pPr><w:pStyle w:val=\"Body{}\"/></w:pPr>",
                        next(), next(), next() % 8);
    for (std::uint32_t run = 0, runs = 1 + next() % 4; run < runs; ++run) {
      text += next() % 3 == 0 ? "<w:r><w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">"
                              : "<w:r><w:t>";
      for (std::uint32_t word = 0, words = 3 + next() % 12; word < words; ++word) {
        text += kWords[next() % kWords.size()];
        text += next() % 7 == 0 ? fmt::format(" {} ", next() % 100000) : " ";
      }
      text += "</w:t></w:r>";
    }
    text += "</w:p>";
  }
  return text + "</w:body></w:document>";
}

std::span<const std::uint8_t> as_bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct Corpus {
  std::vector<std::uint8_t> archive;
  std::uint64_t inflated_bytes = 0;
  std::size_t parts = 0;
};

const Corpus& corpus() {
  static const Corpus built = [] {
    Corpus c;
    platform::zip::ZipWriter writer;
    // The parts are alike, so the first one's deflated size sets the count.
    platform::zip::ZipWriter probe;
    (void)probe.add_entry("x", as_bytes(make_part(0)), 8);
    const std::size_t per_part = probe.finish().value().size();
    for (std::uint32_t i = 0; i < (kArchiveBytes + per_part - 1) / per_part; ++i) {
      const std::string part = make_part(i);
      (void)writer.add_entry(fmt::format("word/part{}.xml", i), as_bytes(part), 8);
      c.inflated_bytes += part.size();
      ++c.parts;
    }
    c.archive = writer.finish().value();
    return c;
  }();
  return built;
}

void report(benchmark::State& state, const Corpus& c) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.inflated_bytes));
  state.counters["archive_MB"] = static_cast<double>(c.archive.size()) / 1e6;
  state.counters["inflated_MB"] = static_cast<double>(c.inflated_bytes) / 1e6;
  state.counters["parts"] = static_cast<double>(c.parts);
}

void BM_ReadWholeEntries(benchmark::State& state) {
  const Corpus& c = corpus();
  for (auto _ : state) {
    auto archive = platform::zip::ZipArchive::open(c.archive).value();
    for (std::size_t i = 0; i < archive.entries().size(); ++i) {
      auto data = archive.open_entry(i).value().read_capped(kPartBytes * 2 + 1).value();
      benchmark::DoNotOptimize(data.data());
    }
  }
  report(state, c);
}
BENCHMARK(BM_ReadWholeEntries)->Unit(benchmark::kMillisecond);

void BM_ReadStreaming64KiB(benchmark::State& state) {
  const Corpus& c = corpus();
  std::vector<std::uint8_t> buffer(64 * 1024);
  for (auto _ : state) {
    auto archive = platform::zip::ZipArchive::open(c.archive).value();
    for (std::size_t i = 0; i < archive.entries().size(); ++i) {
      auto reader = archive.open_entry(i).value();
      while (reader.read(buffer).value() != 0) benchmark::DoNotOptimize(buffer.data());
    }
  }
  report(state, c);
}
BENCHMARK(BM_ReadStreaming64KiB)->Unit(benchmark::kMillisecond);

void BM_OpenDirectory(benchmark::State& state) {
  const Corpus& c = corpus();
  for (auto _ : state) benchmark::DoNotOptimize(platform::zip::ZipArchive::open(c.archive).value().entries().size());
}
BENCHMARK(BM_OpenDirectory);

void BM_WriteDeflateLevel6(benchmark::State& state) {
  const std::string part = make_part(0);
  for (auto _ : state) {
    platform::zip::ZipWriter writer;
    (void)writer.add_entry("word/document.xml", as_bytes(part), 8);
    benchmark::DoNotOptimize(writer.finish().value().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * part.size()));
}
BENCHMARK(BM_WriteDeflateLevel6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
