// Building the canonical model of a generated package of about 8 MB of main
// document text: the full read (source pass, bounded chunks, scoped tables,
// assembly) and a window of a hundred blocks read through the package's
// shared body index.

#include <benchmark/benchmark.h>

#include "generated_documents.hpp"
#include "penlark-ooxml/read/builder/body_numbering_index.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/package/docx_package.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"

namespace {

using penlark::ooxml::DocxPackage;

const DocxPackage& generated_package() {
  static const std::unique_ptr<DocxPackage> package = [] {
    auto opened = penlark::ooxml::open_docx_package_bytes(bench::make_docx_archive(8 << 20, 0));
    if (!opened) std::abort();
    return std::move(*opened);
  }();
  return *package;
}

void BM_FullModelBuild(benchmark::State& state) {
  const DocxPackage& package = generated_package();
  std::size_t blocks = 0;
  for (auto _ : state) {
    auto document = penlark::ooxml::read_canonical_document_default(package);
    if (!document) state.SkipWithError(document.error().message().c_str());
    blocks = document->body.blocks.size();
    benchmark::DoNotOptimize(document);
  }
  state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_FullModelBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WindowModelBuild(benchmark::State& state) {
  const DocxPackage& package = generated_package();
  if (!penlark::ooxml::body_numbering_index_of_package(package)) state.SkipWithError("no body index");
  const penlark::ooxml::CanonicalReadOptions window{penlark::ooxml::CanonicalReadMode::Window, 5000, 5100};
  for (auto _ : state) {
    auto document = penlark::ooxml::read_canonical_document_from_docx(package, window);
    if (!document) state.SkipWithError(document.error().message().c_str());
    benchmark::DoNotOptimize(document);
  }
}
BENCHMARK(BM_WindowModelBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
