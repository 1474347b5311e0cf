// style-docx against model-docx --compact-json on a generated document of
// about 1,000 pages (16 MB of main document XML, some 30,000 paragraphs and
// 600 tables), both run in process through the command dispatcher with the
// output counted, not kept. The fonts are the fixture fonts only.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generated_documents.hpp"
#include "penlark-cli/dispatch/dispatcher.hpp"

namespace {

class CountingWriter final : public penlark::cli::CliWriter {
 public:
  penlark::cli::WriteResult write(std::string_view bytes) override {
    count += bytes.size();
    return {};
  }
  std::size_t count = 0;
};

const std::string& document_path() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / ("penlark-style-bench-" + std::to_string(::getpid()) + ".docx");
    const auto archive = bench::make_docx_archive(16u << 20, 0);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(archive.data()),
                                                static_cast<std::streamsize>(archive.size()));
    ::setenv("PENLARK_FONTS_ISOLATED", "1", 1);
    ::setenv("PENLARK_FONT_DIR", PENLARK_TESTDATA_FONTS, 1);
    ::setenv("PENLARK_FONT_CACHE", "/nonexistent/penlark-font-cache", 1);
    std::atexit([] { std::filesystem::remove(document_path()); });
    return file.string();
  }();
  return path;
}

void run(benchmark::State& state, std::vector<std::string> arguments) {
  for (auto _ : state) {
    CountingWriter output, error;
    if (penlark::cli::run_cli_command(arguments, output, error) != 0) state.SkipWithError("command failed");
    state.counters["output_bytes"] = static_cast<double>(output.count);
  }
}

void BM_ModelDocxCompactJson(benchmark::State& state) {
  run(state, {"penlark-cli", "model-docx", document_path(), "--format", "json", "--compact-json"});
}

void BM_StyleDocxJson(benchmark::State& state) {
  run(state, {"penlark-cli", "style-docx", document_path(), "--format", "json"});
}

BENCHMARK(BM_ModelDocxCompactJson)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StyleDocxJson)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
