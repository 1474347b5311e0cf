// Text of a 1,000-page Word 97 document: 3,000 characters a page in
// paragraphs of about 300, every other piece 8-bit and every other UTF-16,
// a hyperlink field in every tenth paragraph.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "penlark-ooxml/package/legacy_doc.hpp"
#include "penlark-testing/legacy_doc_fixture.hpp"

namespace {

const std::vector<std::uint8_t>& document() {
  static const std::vector<std::uint8_t> bytes = [] {
    std::vector<penlark::fixtures::DocPiece> pieces;
    const std::string sentence = "The river gauges were read at dawn and again at dusk, by two volunteers. ";
    for (int paragraph = 0; paragraph < 10000; ++paragraph) {
      std::string text;
      if (paragraph % 10 == 0) text += "\x13 HYPERLINK \"http://example.test/\" \x14link\x15 ";
      while (text.size() < 300) text += sentence;
      text += '\r';
      if (paragraph % 2 == 0) {
        pieces.push_back(penlark::fixtures::ansi_piece(text));
      } else {
        pieces.push_back(penlark::fixtures::utf16_piece(std::u16string(text.begin(), text.end())));
      }
    }
    return penlark::fixtures::build_word97_doc(pieces).container();
  }();
  return bytes;
}

void BM_LegacyDocText(benchmark::State& state) {
  const auto& bytes = document();
  for (auto _ : state) {
    auto text = penlark::ooxml::extract_legacy_doc_text(bytes);
    if (!text || text->paragraphs.size() != 10000) state.SkipWithError("extraction failed");
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LegacyDocText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
