// The package analysis of a generated DOCX archive of about 85 MB (a 40 MB
// main document and 44 MB of stored media), read once: the whole analysis
// with the main document scanned, the same with its facts handed over (what
// the document model assembly does), and the two modes of the source facts
// pass over the main document alone, so the trackers' share shows.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string_view>

#include "generated_documents.hpp"
#include "penlark-ooxml/analysis/analysis.hpp"
#include "penlark-ooxml/package/archive_reader.hpp"
#include "penlark-ooxml/scan/source_facts.hpp"

namespace {

using namespace penlark::ooxml;

const DocxArchive& archive() {
  static const DocxArchive read = [] {
    auto bytes = bench::make_docx_archive(40 << 20, 44 << 20);
    auto archive = read_docx_archive(bytes);
    if (!archive) std::abort();
    return std::move(*archive);
  }();
  return read;
}

std::string_view main_document() {
  for (const opc::PackagePartEntry& part : archive().parts)
    if (part.name == "word/document.xml")
      return {reinterpret_cast<const char*>(part.bytes.data()), part.bytes.size()};
  std::abort();
}

PackageAnalysisInput input_of(const DocxArchive& read) {
  return {.inventory = read.inventory,
          .relationships = read.relationships,
          .parts = read.parts,
          .main_document_part_name = resolve_main_document_part_name(read.relationships, read.inventory)};
}

void report(benchmark::State& state, const PackageAnalysis& analysis) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * main_document().size()));
  state.counters["document_MB"] = static_cast<double>(main_document().size()) / 1e6;
  state.counters["features"] = static_cast<double>(analysis.detected_features.size());
  state.counters["diagnostics"] = static_cast<double>(analysis.package_diagnostics.size());
}

void BM_AnalysePackage(benchmark::State& state) {
  const DocxArchive& read = archive();
  PackageAnalysis analysis;
  for (auto _ : state) {
    analysis = analyse_package(input_of(read)).analysis;
    benchmark::DoNotOptimize(analysis);
  }
  report(state, analysis);
}

void BM_AnalysePackageWithMainFacts(benchmark::State& state) {
  const DocxArchive& read = archive();
  auto facts = collect_analysis_source_facts(main_document());
  if (!facts) return state.SkipWithError(facts.error().c_str());
  PackageAnalysis analysis;
  for (auto _ : state) {
    state.PauseTiming();
    PackageAnalysisInput input = input_of(read);
    input.main_document_facts = *facts;
    state.ResumeTiming();
    analysis = analyse_package(std::move(input)).analysis;
    benchmark::DoNotOptimize(analysis);
  }
  report(state, analysis);
}

void BM_SourceFactsAnalysisMode(benchmark::State& state) {
  const std::string_view text = main_document();
  for (auto _ : state) {
    auto facts = collect_analysis_source_facts(text);
    if (!facts) return state.SkipWithError(facts.error().c_str());
    benchmark::DoNotOptimize(facts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_SourceFactsBodyIndexMode(benchmark::State& state) {
  const std::string_view text = main_document();
  for (auto _ : state) {
    auto scan = collect_body_index_source_facts(text, "word/document.xml");
    if (!scan) return state.SkipWithError(scan.error().c_str());
    benchmark::DoNotOptimize(scan);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_AnalysePackage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnalysePackageWithMainFacts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceFactsAnalysisMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SourceFactsBodyIndexMode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
