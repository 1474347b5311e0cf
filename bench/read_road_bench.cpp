// The read road of model-docx on generated real-style documents of 10, 200,
// 1,000 and 5,000 pages: open the package from its bytes, build the
// canonical model and write its compact JSON into memory. Reports the time
// of the whole road, the peak resident memory during it (the JSON text
// included) and the inflated package size.

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <string>

#include "paged_documents.hpp"
#include "penlark-model/forms/canonical_json.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/package/docx_package.hpp"

namespace {

const std::vector<std::uint8_t>& document_of(int pages) {
  static std::map<int, std::vector<std::uint8_t>> documents;
  auto found = documents.find(pages);
  if (found == documents.end())
    found = documents.emplace(pages, bench::make_paged_docx({.pages = pages})).first;
  return found->second;
}

// Peak resident memory since the last reset, in MiB.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kib = 0;
      status >> kib;
      return kib / 1024.0;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

void BM_ModelDocxCompact(benchmark::State& state) {
  const auto& bytes = document_of(static_cast<int>(state.range(0)));
  double peak = 0;
  std::uint64_t inflated = 0;
  std::size_t json_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint8_t> copy = bytes;
    reset_peak_memory();
    state.ResumeTiming();
    auto package = penlark::ooxml::open_docx_package_bytes(std::move(copy));
    if (!package) {
      state.SkipWithError(package.error().message_text().c_str());
      break;
    }
    auto model = penlark::ooxml::package_document_model(**package);
    if (!model) {
      state.SkipWithError(model.error().message().c_str());
      break;
    }
    const std::string json = penlark::model::write_record_compact(model->get());
    json_bytes = json.size();
    inflated = 0;
    for (const auto& part : (*package)->parts()) inflated += part.bytes.size();
    state.PauseTiming();
    peak = std::max(peak, peak_memory_mib());
    package->reset();
    state.ResumeTiming();
  }
  state.counters["peak_MiB"] = peak;
  state.counters["inflated_MiB"] = static_cast<double>(inflated) / 1048576.0;
  state.counters["json_MiB"] = static_cast<double>(json_bytes) / 1048576.0;
}
BENCHMARK(BM_ModelDocxCompact)->Arg(10)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
