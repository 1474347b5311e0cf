// Fonts and measurement: per-character measurement of 10,000 Latin words and
// shaped Arabic and Devanagari words against HarfBuzz shaping the same words
// in process; a repeated measurement answered from the context's cache; the
// cold load of the fonts-noto-core folder against fc-scan on it; and the warm
// acquire of a cached font database of 1,000 faces.

#include <hb.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "native_measurement/face_metrics.hpp"
#include "native_measurement/font_database_state.hpp"
#include "native_measurement/measurement_context.hpp"
#include "penlark-style/native_measurement/text_measurement.hpp"
#include "platform/file/file.hpp"

namespace {

namespace fs = std::filesystem;
using namespace penlark::style;

const char* const kLiberation = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* const kArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
const char* const kDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
const char* const kNotoFolder = "/usr/share/fonts/truetype/noto";

FontBytes load(const char* path) {
  auto bytes = platform::file::read_file(path, 1ull << 30);
  if (!bytes) std::abort();
  return FontBytes::adopt(std::move(*bytes));
}

std::vector<std::string> words(std::string_view alphabet_utf8, std::size_t count, unsigned seed) {
  std::vector<std::string> letters;
  for (std::size_t pos = 0; pos < alphabet_utf8.size();) {
    const std::size_t length = platform::text::scalar_length(static_cast<unsigned char>(alphabet_utf8[pos]));
    letters.emplace_back(alphabet_utf8.substr(pos, length));
    pos += length;
  }
  std::mt19937 random(seed);
  std::vector<std::string> out(count);
  for (std::string& word : out) {
    const std::size_t length = 3 + random() % 8;
    for (std::size_t i = 0; i < length; ++i) word += letters[random() % letters.size()];
  }
  return out;
}

const std::vector<std::string>& latin_words() {
  static const auto w = words("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 10000, 1);
  return w;
}
const std::vector<std::string>& arabic_words() {
  static const auto w = words("\u0627\u0628\u062A\u062B\u062C\u062D\u062E\u062F\u0630\u0631\u0632\u0633\u0634\u0635"
                              "\u0636\u0637\u0638\u0639\u063A\u0641\u0642\u0643\u0644\u0645\u0646\u0647\u0648\u064A",
                              2000, 2);
  return w;
}
const std::vector<std::string>& devanagari_words() {
  static const auto w = words("\u0915\u0916\u0917\u0918\u091A\u091B\u091C\u091D\u091F\u0920\u0921\u0922\u0923\u0924"
                              "\u0925\u0926\u0927\u0928\u092A\u092B\u092C\u092D\u092E\u092F\u0930\u0932\u0935\u093E"
                              "\u093F\u0940\u0941\u0947\u094D",
                              2000, 3);
  return w;
}

void measure_words(benchmark::State& state, const char* font, const std::vector<std::string>& list) {
  auto metrics = build_face_metrics(load(font), 0, "X", true);
  for (auto _ : state)
    for (const std::string& word : list) benchmark::DoNotOptimize(measure_with_face_metrics(*metrics, word, 22, "b", false));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * list.size()));
}

void shape_words(benchmark::State& state, const char* font, const std::vector<std::string>& list) {
  const FontBytes bytes = load(font);
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_font_t* hb = hb_font_create(face);
  hb_buffer_t* buffer = hb_buffer_create();
  for (auto _ : state) {
    for (const std::string& word : list) {
      hb_buffer_clear_contents(buffer);
      hb_buffer_add_utf8(buffer, word.data(), static_cast<int>(word.size()), 0, static_cast<int>(word.size()));
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(hb, buffer, nullptr, 0);
      unsigned count = 0;
      const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
      std::int64_t total = 0;
      for (unsigned i = 0; i < count; ++i) total += positions[i].x_advance;
      benchmark::DoNotOptimize(total);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * list.size()));
  hb_buffer_destroy(buffer);
  hb_font_destroy(hb);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
}

void BM_MeasureLatinWords(benchmark::State& state) { measure_words(state, kLiberation, latin_words()); }
void BM_HbShapeLatinWords(benchmark::State& state) { shape_words(state, kLiberation, latin_words()); }
void BM_MeasureArabicWords(benchmark::State& state) { measure_words(state, kArabic, arabic_words()); }
void BM_HbShapeArabicWords(benchmark::State& state) { shape_words(state, kArabic, arabic_words()); }
void BM_MeasureDevanagariWords(benchmark::State& state) { measure_words(state, kDevanagari, devanagari_words()); }
void BM_HbShapeDevanagariWords(benchmark::State& state) { shape_words(state, kDevanagari, devanagari_words()); }

void BM_CachedRepeatMeasurement(benchmark::State& state) {
  FontDatabase db;
  db.load_font_file(kLiberation);
  auto ctx = make_text_measurement_context(std::move(db), nullptr);
  const std::vector<std::string> chain = {"Liberation Sans"};
  const auto face = take_resolved_font_face(resolve_font_face_cached(ctx, chain, false, false));
  const std::string text = "The quick brown fox jumps over the lazy dog";
  measure_text_run(ctx, *face, text, 22, "b");
  for (auto _ : state) benchmark::DoNotOptimize(measure_text_run(ctx, *face, text, 22, "b"));
}

void BM_ColdLoadNotoCore(benchmark::State& state) {
  for (auto _ : state) {
    FontDatabase db;
    db.load_directory_tree(kNotoFolder);
    benchmark::DoNotOptimize(db.face_count());
  }
}

void BM_FcScanNotoCore(benchmark::State& state) {
  const std::string command = std::string("fc-scan --format '' ") + kNotoFolder + " > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("fc-scan failed");
}

void BM_WarmAcquireThousandFaces(benchmark::State& state) {
  // 1,000 faces: links to the fonts-noto-core files under one folder.
  const fs::path folder = fs::temp_directory_path() / ("penlark-bench-faces-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(kNotoFolder)) sources.push_back(entry.path());
  for (int i = 0; i < 1000; ++i)
    fs::create_symlink(sources[static_cast<std::size_t>(i) % sources.size()], folder / ("f" + std::to_string(i) + ".ttf"));
  ::setenv("PENLARK_FONTS_ISOLATED", "1", 1);
  ::setenv("PENLARK_FONT_DIR", folder.c_str(), 1);
  ::setenv("PENLARK_FONT_CACHE", (folder / "cache").c_str(), 1);
  const std::size_t faces = acquire_font_database_state().database.face_count();
  for (auto _ : state) benchmark::DoNotOptimize(acquire_font_database_state());
  state.counters["faces"] = static_cast<double>(faces);
  fs::remove_all(folder);
}

BENCHMARK(BM_MeasureLatinWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HbShapeLatinWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureArabicWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HbShapeArabicWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureDevanagariWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HbShapeDevanagariWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedRepeatMeasurement);
BENCHMARK(BM_ColdLoadNotoCore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FcScanNotoCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WarmAcquireThousandFaces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
