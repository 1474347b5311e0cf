#pragma once
// Generated inputs shared by the benchmarks: a main-document text as word
// processors write it (namespaced paragraphs, run properties, attributes,
// escaped and non-ASCII text, the occasional table), and DOCX archives built
// around it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/zip/zip.hpp"

namespace bench {

inline std::string make_document_xml(std::size_t target_bytes) {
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

// A DOCX archive holding a main document of `document_bytes` and `media_bytes`
// of incompressible media split into stored parts of 1 MiB.
inline std::vector<std::uint8_t> make_docx_archive(std::size_t document_bytes, std::size_t media_bytes) {
  auto bytes = [](std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  platform::zip::ZipWriter writer;
  auto add = [&](std::string_view name, std::string_view data, std::uint16_t method) {
    if (!writer.add_entry(name, bytes(data), method)) std::abort();
  };
  add("[Content_Types].xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
      "ContentType=\"application/xml\"/><Default Extension=\"png\" ContentType=\"image/png\"/></Types>",
      8);
  add("_rels/.rels",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>",
      8);
  add("word/document.xml", make_document_xml(document_bytes), 8);
  std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::string media(1024 * 1024, '\0');
  for (std::size_t i = 0; i * media.size() < media_bytes; ++i) {
    for (char& c : media) {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      c = static_cast<char>(state);
    }
    std::string name = "media/image" + std::to_string(i + 1) + ".png";
    add("word/" + name, media, 0);
    rels += "<Relationship Id=\"rId" + std::to_string(i + 10) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"" + name +
            "\"/>";
  }
  rels += "</Relationships>";
  add("word/_rels/document.xml.rels", rels, 8);
  auto archive = writer.finish();
  if (!archive) std::abort();
  return std::move(*archive);
}

}  // namespace bench
