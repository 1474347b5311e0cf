// Throughput of the XML tree builder on a generated main-document text of
// about 20 MB: namespaced paragraphs, run properties, attributes, escaped
// text and the occasional table, as word processors write them.

#include "platform/xml_tree.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string make_document(std::size_t target_bytes) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<w:document xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\""
      " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
      " xmlns:o=\"urn:schemas-microsoft-com:office:office\""
      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
      " xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\""
      " xmlns:v=\"urn:schemas-microsoft-com:vml\""
      " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
      " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
      " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
      " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""
      " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\""
      " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
      " mc:Ignorable=\"w14 wp14\"><w:body>";
  std::size_t n = 0;
  while (text.size() < target_bytes) {
    ++n;
    text += "<w:p w:rsidR=\"00A";
    text += std::to_string(n % 10000);
    text +=
        "\" w:rsidRDefault=\"00C2F1A7\" w14:paraId=\"1A2B3C4D\"><w:pPr><w:pStyle w:val=\"BodyText\"/>"
        "<w:spacing w:before=\"120\" w:after=\"120\"/><w:jc w:val=\"both\"/></w:pPr>"
        "<w:r><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\"/><w:b/><w:sz w:val=\"24\"/></w:rPr>"
        "<w:t xml:space=\"preserve\">Paragraph ";
    text += std::to_string(n);
    text +=
        " of the generated text, with R&amp;D notes </w:t></w:r><w:r><w:t>and a second run \xD1\x82\xD0\xB5\xD0\xBA"
        "\xD1\x81\xD1\x82 &lt;quoted&gt;.</w:t></w:r><w:bookmarkStart w:id=\"";
    text += std::to_string(n);
    text += "\" w:name=\"_Ref\"/><w:bookmarkEnd w:id=\"";
    text += std::to_string(n);
    text += "\"/></w:p>\r\n";
    if (n % 50 == 0) {
      text += "<w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"pct\"/></w:tblPr>";
      for (int row = 0; row < 3; ++row) {
        text += "<w:tr>";
        for (int cell = 0; cell < 3; ++cell)
          text += "<w:tc><w:tcPr><w:tcW w:w=\"1667\" w:type=\"pct\"/></w:tcPr><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc>";
        text += "</w:tr>";
      }
      text += "</w:tbl>";
    }
  }
  text += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
  return text;
}

void BM_ParseMainDocument(benchmark::State& state) {
  static const std::string text = make_document(20u << 20);
  std::size_t nodes = 0;
  for (auto _ : state) {
    auto doc = platform::xml::parse_xml_tree(text);
    if (!doc) {
      state.SkipWithError(doc.error().describe().c_str());
      return;
    }
    nodes = doc->node_count();
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ParseMainDocument)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
