// A generated deck of 200 slides with 30 elements each (text placeholders,
// shapes with formatted runs, pictures and small tables): the deck snapshot
// request as a host sends it, measured in reply bytes per second, and one
// writing operation, which takes the deck snapshots before and after and the
// slide revision tokens.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "slides-cli/session/deck_session.hpp"
#include "slides-cli/session/envelope.hpp"
#include "slides-model/document/slide_revisions.hpp"
#include "slides-model/office/builtin_parts.hpp"
#include "slides-model/office/placeholders.hpp"
#include "slides-model/records/deck_json.hpp"
#include "slides-protocol/contract/operations.hpp"

namespace {

using namespace q7::model;

Element shape_element(const std::string& slide, int n) {
  ShapeElement shape{.id = fmt::format("{}-{}", slide, n), .preset = n % 2 ? "rect" : "roundRect"};
  shape.transform = Transform{100000 * n, 50000 * n, 1200000, 600000, n % 3 ? 0.0 : 15.5};
  shape.fill = n % 4 ? std::optional<Text>("accent1") : std::optional<Text>("#3A7BD5");
  shape.line = ShapeLine{"dk1", 12700, "solid"};
  shape.text = fmt::format("Shape {} on {} with a line of text that says a little more", n, slide);
  TextRun bold{.text = "Shape ", .bold = true, .size = 18.0};
  TextRun rest{.text = shape.text.substr(6), .size = 18.0, .color = "#202020"};
  shape.runs = {bold, rest};
  shape.align = ParagraphAlign::Center;
  shape.anchor = TextAnchor::Middle;
  return shape;
}

Element picture_element(const std::string& slide, int n) {
  PictureElement picture{.id = fmt::format("{}-{}", slide, n), .mediaId = fmt::format("/ppt/media/image{}.png", n)};
  picture.transform = Transform{200000, 300000, 2400000, 1800000, 0};
  picture.crop = Crop{0.1, 0, 0.05, 0};
  picture.altText = "A picture of a chart";
  return picture;
}

Element table_element(const std::string& slide, int n) {
  TableElement table{.id = fmt::format("{}-{}", slide, n), .columns = {1200000, 1200000, 1200000}};
  table.transform = Transform{400000, 4000000, 3600000, 1100000, 0};
  for (int r = 0; r < 3; ++r) {
    TableRow row{370840, {}};
    for (int c = 0; c < 3; ++c) row.cells.push_back(TableCell{.text = fmt::format("r{}c{}", r, c)});
    table.rows.push_back(std::move(row));
  }
  table.firstRow = table.bandRow = true;
  table.style = "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}";
  return table;
}

Deck generated_deck(int slides, int elements) {
  Deck deck;
  deck.id = "deck1";
  deck.title = "Generated";
  deck.pageSize = {12192000, 6858000};
  deck.theme = builtin_office_theme();
  deck.masters.push_back(builtin_office_master());
  deck.layouts = builtin_office_layouts();
  for (int s = 0; s < slides; ++s) {
    Slide slide{.id = fmt::format("slide{}", s + 2), .layoutId = "title-and-content"};
    slide.transition.kind = "none";
    slide.transition.duration = 2000;
    slide.transition.advanceOnClick = true;
    slide.notes = "Speaker notes of the slide.";
    for (int e = 0; e < elements; ++e) {
      const int n = e + 2;
      if (e < 2) {
        auto placeholder = build_placeholder_shape(deck, "title-and-content", static_cast<u32>(e),
                                                   e ? PlaceholderKind::Body : PlaceholderKind::Title,
                                                   fmt::format("{}-{}", slide.id, n), "Placeholder text");
        slide.elements.emplace_back(std::move(*placeholder));
      } else if (e % 10 == 5) {
        slide.elements.push_back(picture_element(slide.id, n));
      } else if (e % 10 == 9) {
        slide.elements.push_back(table_element(slide.id, n));
      } else {
        slide.elements.push_back(shape_element(slide.id, n));
      }
    }
    deck.slides.push_back(std::move(slide));
  }
  return deck;
}

q7::cli::DeckSession session_with_generated_deck() {
  q7::cli::DeckSession session = q7::cli::new_deck_session();
  session.document = new_model_state(&q7::protocol::operation_flags, generated_deck(200, 30));
  session.document_key = "doc-00000000000000000000000000000000";
  // The first request builds the revision tokens and the text history.
  q7::cli::handle_request_envelope(session, R"({"op":"history_state"})");
  return session;
}

void BM_DeckSnapshot(benchmark::State& state) {
  q7::cli::DeckSession session = session_with_generated_deck();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string reply =
        q7::cli::serialize_reply(q7::cli::handle_request_envelope(session, R"({"op":"deck_snapshot"})"));
    bytes += reply.size();
    benchmark::DoNotOptimize(reply.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_DeckSnapshot)->Unit(benchmark::kMillisecond);

void BM_WritingOperation(benchmark::State& state) {
  q7::cli::DeckSession session = session_with_generated_deck();
  int n = 0;
  for (auto _ : state) {
    const std::string request = fmt::format(
        R"({{"op":"text_splice","params":{{"slideId":"slide{}","elementId":"slide{}-4","at":0,"insert":"x","fresh":true}}}})",
        100 + n % 50, 100 + n % 50);
    ++n;
    const std::string reply = q7::cli::serialize_reply(q7::cli::handle_request_envelope(session, request));
    benchmark::DoNotOptimize(reply.data());
  }
}
BENCHMARK(BM_WritingOperation)->Unit(benchmark::kMillisecond);

void BM_DeckValueTree(benchmark::State& state) {
  const q7::model::Deck deck = generated_deck(200, 30);
  for (auto _ : state) benchmark::DoNotOptimize(q7::model::deck_to_json_value(deck));
}
BENCHMARK(BM_DeckValueTree)->Unit(benchmark::kMillisecond);

void BM_DeckCompactText(benchmark::State& state) {
  const q7::model::Deck deck = generated_deck(200, 30);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = q7::model::deck_to_compact_text(deck);
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_DeckCompactText)->Unit(benchmark::kMillisecond);

void BM_RevisionTokens(benchmark::State& state) {
  const q7::model::Deck deck = generated_deck(200, 30);
  for (auto _ : state) benchmark::DoNotOptimize(q7::model::make_revision_tokens(deck));
}
BENCHMARK(BM_RevisionTokens)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
