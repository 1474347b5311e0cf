// Throughput of the streaming tokenizer (both passes) over generated
// document.xml texts of about 20 MB: paragraphs of runs with properties,
// attribute values, text with the odd reference, bookmarks, fields and tabs,
// compact and indented, and the main document the other benchmarks share.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <string>

#include "generated_documents.hpp"
#include "platform/xml/lexer.hpp"
#include "platform/xml/stream.hpp"

namespace {

using namespace platform::xml;

class Generator {
 public:
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::uint32_t below(std::uint32_t n) { return next() % n; }

 private:
  std::uint32_t state_ = 2463534242u;
};

constexpr const char* kWords[] = {"the",    "report", "of",      "committee", "shall",  "be",       "submitted",
                                  "within", "thirty", "days",    "after",     "review", "budget",   "quarter",
                                  "and",    "its",    "members", "approved",  "final",  "document", "section"};

void append_text(std::string& out, Generator& random) {
  std::uint32_t words = 3 + random.below(12);
  for (std::uint32_t i = 0; i < words; ++i) {
    if (i) out += ' ';
    out += kWords[random.below(std::size(kWords))];
    if (random.below(40) == 0) out += " &amp;";
  }
  out += random.below(3) == 0 ? ". " : " ";
}

std::string generate_document(std::size_t target_bytes, bool indented) {
  Generator random;
  const char* nl = indented ? "\r\n" : "";
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<w:document xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\" "
      "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
      "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
      "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
      "xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\" "
      "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
      "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
      "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
      "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
      "mc:Ignorable=\"w14 wp14\">";
  out += nl;
  out += "<w:body>";
  out += nl;
  std::uint32_t bookmark = 0;
  while (out.size() < target_bytes) {
    out += fmt::format("<w:p w:rsidR=\"00{:06X}\" w:rsidRDefault=\"00{:06X}\" w:rsidP=\"00{:06X}\">{}",
                       random.below(0xFFFFFF), random.below(0xFFFFFF), random.below(0xFFFFFF), nl);
    out += fmt::format(
        "<w:pPr><w:pStyle w:val=\"{}\"/><w:spacing w:after=\"{}\" w:line=\"240\" w:lineRule=\"auto\"/>"
        "<w:jc w:val=\"{}\"/></w:pPr>{}",
        random.below(4) ? "Normal" : "Heading2", 60 * random.below(5), random.below(2) ? "both" : "left", nl);
    if (random.below(8) == 0) {
      out += fmt::format("<w:bookmarkStart w:id=\"{}\" w:name=\"_Toc{}\"/>{}", bookmark, 100000 + bookmark, nl);
    }
    std::uint32_t runs = 1 + random.below(6);
    for (std::uint32_t r = 0; r < runs; ++r) {
      out += fmt::format("<w:r w:rsidRPr=\"00{:06X}\">{}<w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" "
                         "w:cs=\"Times New Roman\"/>",
                         random.below(0xFFFFFF), nl);
      if (random.below(4) == 0) out += "<w:b/><w:bCs/>";
      if (random.below(6) == 0) out += "<w:color w:val=\"1F3864\" w:themeColor=\"accent1\" w:themeShade=\"80\"/>";
      out += fmt::format("<w:sz w:val=\"{0}\"/><w:szCs w:val=\"{0}\"/><w:lang w:val=\"en-US\"/></w:rPr>{1}",
                         20 + 2 * random.below(6), nl);
      switch (random.below(12)) {
        case 0:
          out += "<w:tab/>";
          break;
        case 1:
          out += "<w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE "
                 "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>3</w:t></w:r>"
                 "<w:r><w:fldChar w:fldCharType=\"end\"/>";
          break;
        default:
          out += "<w:t xml:space=\"preserve\">";
          append_text(out, random);
          out += "</w:t>";
          break;
      }
      out += "</w:r>";
      out += nl;
    }
    if (random.below(8) == 0) out += fmt::format("<w:bookmarkEnd w:id=\"{}\"/>", bookmark++);
    out += "</w:p>";
    out += nl;
  }
  out += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" "
         "w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>";
  out += "</w:body></w:document>";
  return out;
}

const std::string& document(bool indented) {
  static const std::string compact = generate_document(20u << 20, false);
  static const std::string pretty = generate_document(20u << 20, true);
  return indented ? pretty : compact;
}

// A visitor that looks at what real visitors look at, so that nothing is
// optimised away.
class CountingVisitor final : public XmlStreamVisitor {
 public:
  std::expected<void, std::string> visit(const XmlStreamEvent& event) override {
    if (auto* start = std::get_if<stream_event::StartElement>(&event)) {
      checksum += start->name.local.size() + start->attributes.size();
      if (auto type = find_attribute_named_fld_char_type(*start)) checksum += type->value.size();
    } else if (auto* text = std::get_if<stream_event::Text>(&event)) {
      checksum += text->text.size();
    } else {
      ++checksum;
    }
    return {};
  }
  std::uint64_t checksum = 0;
};

void run_stream(benchmark::State& state, const std::string& text) {
  std::uint64_t elements = 0;
  for (auto _ : state) {
    CountingVisitor visitor;
    auto result = stream_xml_events(text, {}, visitor);
    if (!result) {
      state.SkipWithError(result.error().c_str());
      return;
    }
    elements = result->element_count;
    benchmark::DoNotOptimize(visitor.checksum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["elements"] = static_cast<double>(elements);
  state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_StreamXmlEvents(benchmark::State& state) { run_stream(state, document(false)); }
void BM_StreamXmlEventsIndented(benchmark::State& state) { run_stream(state, document(true)); }
// The main document the other benchmarks share, for comparison with them.
void BM_StreamXmlEventsSharedDocument(benchmark::State& state) {
  static const std::string text = bench::make_document_xml(20u << 20);
  run_stream(state, text);
}

// The lexer alone, once over the text: the floor under each of the two passes.
void BM_LexerOnly(benchmark::State& state) {
  const std::string& text = document(false);
  for (auto _ : state) {
    XmlLexer lexer(text);
    std::size_t events = 0;
    LexEvent event;
    while (lexer.advance(event) && event.kind != LexKind::Eof) ++events;
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_StreamXmlEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamXmlEventsIndented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamXmlEventsSharedDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LexerOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
