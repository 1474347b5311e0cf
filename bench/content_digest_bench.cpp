// The content digest of a package with a generated 20 MB main document part:
// computed in full, and against the previous state after one paragraph in
// the middle was edited, with the common prefix and suffix measured or
// handed in. The baseline forms hash one paragraph instead of the whole part.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generated_documents.hpp"
#include "penlark-ooxml/package/content_digest.hpp"

namespace {

using namespace penlark::ooxml;

constexpr std::string_view kMain = "word/document.xml";

opc::PackagePartEntry entry(std::string name, std::string_view text) {
  return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), opc::PartCompression::Deflate};
}

std::vector<opc::PackagePartEntry> package_around(std::string_view document) {
  return {entry("[Content_Types].xml", "<Types/>"), entry("_rels/.rels", "<Relationships/>"),
          entry("word/styles.xml", std::string(64 * 1024, 's')), entry(std::string(kMain), document)};
}

struct Edit {
  std::vector<opc::PackagePartEntry> before, after;
  PackageContentDigest baseline;
  opc::CommonPrefixSuffix common;
};

const Edit& edit() {
  static const Edit prepared = [] {
    const std::string document = bench::make_document_xml(20u << 20);
    std::string edited = document;
    const std::size_t middle = edited.find("Paragraph ", edited.size() / 2);
    edited.replace(middle, 9, "Edited paragraph");
    Edit e{package_around(document), package_around(edited), {}, {}};
    e.baseline = compute_content_digest(e.before, kMain);
    e.common = opc::measure_common_prefix_suffix(e.before.back().bytes, e.after.back().bytes);
    return e;
  }();
  return prepared;
}

void set_throughput(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * edit().after.back().bytes.size()));
  state.counters["segments"] = static_cast<double>(edit().baseline.main_part_segments.size());
}

void BM_FullContentDigest(benchmark::State& state) {
  const Edit& e = edit();
  for (auto _ : state) benchmark::DoNotOptimize(compute_content_digest(e.after, kMain));
  set_throughput(state);
}

void BM_ContentDigestAgainstBaseline(benchmark::State& state) {
  const Edit& e = edit();
  for (auto _ : state)
    benchmark::DoNotOptimize(compute_content_digest_with_baseline(e.baseline, e.before, e.after, kMain));
  set_throughput(state);
}

void BM_ContentDigestAgainstBaselineWithGivenLengths(benchmark::State& state) {
  const Edit& e = edit();
  for (auto _ : state)
    benchmark::DoNotOptimize(compute_content_digest_with_baseline(e.baseline, e.before, e.after, kMain, e.common));
  set_throughput(state);
}

BENCHMARK(BM_FullContentDigest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentDigestAgainstBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentDigestAgainstBaselineWithGivenLengths)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
