// JSON throughput on a generated document of about 20 MB shaped like a model
// dump: an array of paragraph records with texts (some escaped or non-ASCII),
// integers, floats, booleans, nulls, nested style objects and run lists.
// Parse into a tree, skip-check, and write the tree compactly, canonically,
// readably and into the FNV-1a 64 hash. The same paragraphs as described
// records are written in each form and decoded back from compact text, the
// way the model and the protocols use the writers.

#include "platform/json/json.hpp"
#include "platform/json/record.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench_model {

struct Spacing {
  std::uint32_t before_twips = 0;
  std::uint32_t after_twips = 0;
  std::string line_rule;
};
struct Properties {
  std::uint32_t size_half_points = 0;
  std::string font;
};
struct Run {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  Properties properties;
};
struct Paragraph {
  std::string text;
  std::string style_id;
  std::uint64_t index = 0;
  std::int64_t offset = 0;
  bool bold = false;
  std::optional<std::string> note;
  Spacing spacing;
  std::vector<Run> runs;
};
struct Document {
  std::vector<Paragraph> paragraphs;
};

}  // namespace bench_model

namespace platform::json {
using namespace bench_model;
template <>
struct RecordTraits<Spacing> {
  static constexpr std::string_view name = "Spacing";
  static constexpr auto fields =
      Fields{field("before_twips", &Spacing::before_twips), field("after_twips", &Spacing::after_twips),
                 field("line_rule", &Spacing::line_rule)};
};
template <>
struct RecordTraits<Properties> {
  static constexpr std::string_view name = "Properties";
  static constexpr auto fields =
      Fields{field("size_half_points", &Properties::size_half_points), field("font", &Properties::font)};
};
template <>
struct RecordTraits<Run> {
  static constexpr std::string_view name = "Run";
  static constexpr auto fields =
      Fields{field("start", &Run::start), field("end", &Run::end), field("properties", &Run::properties)};
};
template <>
struct RecordTraits<Paragraph> {
  static constexpr std::string_view name = "Paragraph";
  static constexpr auto fields = Fields{
      field("text", &Paragraph::text),         field("style_id", &Paragraph::style_id),
      field("index", &Paragraph::index),       field("offset", &Paragraph::offset),
      field("bold", &Paragraph::bold),         field("note", &Paragraph::note, Absent::Null),
      field("spacing", &Paragraph::spacing),   field("runs", &Paragraph::runs)};
};
template <>
struct RecordTraits<Document> {
  static constexpr std::string_view name = "Document";
  static constexpr auto fields = Fields{field("paragraphs", &Document::paragraphs)};
};
}  // namespace platform::json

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

const bench_model::Document& records() {
  static const bench_model::Document doc = [] {
    bench_model::Document out;
    const json::Array& array = *tree().if_array();
    for (const json::Value& v : array) {
      const json::Object& o = *v.if_object();
      bench_model::Paragraph p;
      p.text = *o.find("text")->if_string();
      p.style_id = *o.find("style_id")->if_string();
      p.index = *o.find("index")->if_unsigned();
      p.offset = o.find("offset")->if_signed() ? *o.find("offset")->if_signed() : 0;
      p.bold = *o.find("bold")->if_bool();
      const json::Object& spacing = *o.find("spacing")->if_object();
      p.spacing = {static_cast<std::uint32_t>(*spacing.find("before_twips")->if_unsigned()),
                   static_cast<std::uint32_t>(*spacing.find("after_twips")->if_unsigned()), "auto"};
      for (const json::Value& r : *o.find("runs")->if_array()) {
        const json::Object& run = *r.if_object();
        p.runs.push_back({static_cast<std::uint32_t>(*run.find("start")->if_unsigned()),
                          static_cast<std::uint32_t>(*run.find("end")->if_unsigned()),
                          {16, "Calibri"}});
      }
      out.paragraphs.push_back(std::move(p));
    }
    return out;
  }();
  return doc;
}

template <class Make>
void record_bench(benchmark::State& state, Make make) {
  const bench_model::Document& doc = records();
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    make(out, doc);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_RecordCompact(benchmark::State& state) {
  record_bench(state, [](std::string& out, const bench_model::Document& doc) {
    json::CompactWriter writer(json::StringSink{&out});
    json::write_json(writer, doc);
  });
}
BENCHMARK(BM_RecordCompact)->Unit(benchmark::kMillisecond);

void BM_RecordCanonical(benchmark::State& state) {
  record_bench(state, [](std::string& out, const bench_model::Document& doc) { json::write_canonical(out, doc); });
}
BENCHMARK(BM_RecordCanonical)->Unit(benchmark::kMillisecond);

void BM_RecordReadable(benchmark::State& state) {
  record_bench(state, [](std::string& out, const bench_model::Document& doc) {
    json::PrettyWriter writer(out);
    json::write_json(writer, doc);
  });
}
BENCHMARK(BM_RecordReadable)->Unit(benchmark::kMillisecond);

void BM_RecordHash(benchmark::State& state) {
  const bench_model::Document& doc = records();
  const std::size_t size = json::write_canonical(doc).size();
  for (auto _ : state) benchmark::DoNotOptimize(json::hash_fnv1a64(doc));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_RecordHash)->Unit(benchmark::kMillisecond);

void BM_RecordDecode(benchmark::State& state) {
  const std::string text = json::write_compact(records());
  for (auto _ : state) {
    auto doc = json::decode_from_text<bench_model::Document>(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
