// JSON throughput on a generated document of about 20 MB shaped like a model
// dump: an array of paragraph records with texts (some escaped or non-ASCII),
// integers, floats, booleans, nulls, nested style objects and run lists.
// Parse into a tree, skip-check, and write the tree compactly, canonically,
// readably and into the FNV-1a 64 hash.

#include "platform/json.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

namespace json = platform::json;

const std::string& document() {
  static const std::string text = [] {
    static constexpr std::array<const char*, 12> kWords = {"the",     "contract", "shall", "remain",
                                                           "in",      "force",    "until", "caf\xc3\xa9",
                                                           "\"quoted\"", "tab\there", "notice", "days"};
    std::uint32_t state = 12345;
    const auto next = [&state] {
      state = state * 1664525u + 1013904223u;
      return state >> 8;
    };
    std::string out = "[";
    for (int p = 0; out.size() < 20'000'000; ++p) {
      if (p) out += ',';
      std::string words;
      for (std::uint32_t w = 0, n = 4 + next() % 20; w < n; ++w) {
        if (w) words += ' ';
        words += kWords[next() % kWords.size()];
      }
      std::string escaped;
      json::StringSink sink{&escaped};
      json::append_escaped(sink, words);
      out += fmt::format(
          R"({{"text":"{}","style_id":"Body{}","index":{},"offset":-{},"scale":{},"bold":{},"note":null,)"
          R"("spacing":{{"before_twips":{},"after_twips":{},"line_rule":"auto"}},"runs":[)",
          escaped, next() % 8, p, next() % 100000, (next() % 1000) / 7.0, next() % 2 ? "true" : "false",
          next() % 400, next() % 400);
      for (std::uint32_t r = 0, n = 1 + next() % 4; r < n; ++r) {
        if (r) out += ',';
        out += fmt::format(R"({{"start":{},"end":{},"properties":{{"size_half_points":{},"font":"Calibri"}}}})",
                           next() % 1000, next() % 1000, 16 + next() % 16);
      }
      out += "]}";
    }
    out += "]";
    return out;
  }();
  return text;
}

const json::Value& tree() {
  static const json::Value value = *json::parse(document());
  return value;
}

void BM_Parse(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    auto value = json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Skip(benchmark::State& state) {
  const std::string& text = document();
  for (auto _ : state) {
    json::TextReader reader(text);
    auto result = reader.skip_value();
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Skip)->Unit(benchmark::kMillisecond);

template <class Make>
void write_bench(benchmark::State& state, Make make) {
  const json::Value& value = tree();
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    make(out, value);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_WriteCompact(benchmark::State& state) {
  write_bench(state, [](std::string& out, const json::Value& value) {
    json::CompactWriter writer(json::StringSink{&out});
    json::write_value(writer, value);
  });
}
BENCHMARK(BM_WriteCompact)->Unit(benchmark::kMillisecond);

void BM_WriteCanonical(benchmark::State& state) {
  write_bench(state, [](std::string& out, const json::Value& value) {
    json::CanonicalWriter writer(out);
    json::write_value(writer, value);
  });
}
BENCHMARK(BM_WriteCanonical)->Unit(benchmark::kMillisecond);

void BM_WritePretty(benchmark::State& state) {
  write_bench(state, [](std::string& out, const json::Value& value) {
    json::PrettyWriter writer(out);
    json::write_value(writer, value);
  });
}
BENCHMARK(BM_WritePretty)->Unit(benchmark::kMillisecond);

void BM_Hash(benchmark::State& state) {
  const json::Value& value = tree();
  const std::size_t size = json::to_compact(value).size();
  for (auto _ : state) benchmark::DoNotOptimize(json::hash_json_value(json::kFnv1a64Offset, value));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_Hash)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
