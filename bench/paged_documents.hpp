#pragma once
// Real-style DOCX documents of a chosen number of pages, for the benchmarks
// of the read road and for whole-program comparisons: styled paragraphs of
// several runs with direct formatting, numbered and bulleted lists, a table
// every few pages, a header and a footer with a PAGE field, a footnote on
// every page and, on request, a tracked change in every tenth paragraph.
// A page is a heading, twelve paragraphs and a page break (about 12 KB of
// main document text); the output depends only on the options.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/zip/zip.hpp"

namespace bench {

struct PagedDocumentOptions {
  int pages = 10;
  bool headers_and_footers = true;
  bool footnotes = true;
  bool tracked_changes = false;  // one in every tenth paragraph
};

namespace paged_detail {

inline constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
inline constexpr std::string_view kNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\""
    " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"w14\"";

inline constexpr std::string_view kWords[] = {
    "survey", "river",  "crossing", "station", "gauge",    "reading", "level",  "north",   "season",   "report",
    "figure", "valley", "bridge",   "weir",    "approach", "access",  "spring", "measure", "estimate", "volunteer",
    "water",  "flow",   "bank",     "record",  "average",  "trend",   "winter", "summer",  "logbook",  "site"};

// xorshift64: the same stream for the same seed.
struct Words {
  std::uint64_t state;
  std::string_view next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return kWords[state % std::size(kWords)];
  }
  std::string sentence(int words) {
    std::string text;
    for (int i = 0; i < words; ++i) {
      if (i) text += ' ';
      text += next();
    }
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
  }
};

inline void append_run(std::string& out, std::string_view properties, const std::string& text) {
  out += "<w:r>";
  if (!properties.empty()) {
    out += "<w:rPr>";
    out += properties;
    out += "</w:rPr>";
  }
  out += "<w:t xml:space=\"preserve\">";
  out += text;
  out += "</w:t></w:r>";
}

inline void append_paragraph(std::string& out, Words& words, std::uint64_t index, const PagedDocumentOptions& options,
                             int& next_note, int& next_revision, bool with_note) {
  out += "<w:p w14:paraId=\"";
  out += std::to_string(0x10000000 + index);
  out += "\"><w:pPr>";
  if (index % 13 == 5) {
    out += "<w:pStyle w:val=\"ListParagraph\"/><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"";
    out += index % 2 ? "1" : "2";
    out += "\"/></w:numPr>";
  } else {
    out += "<w:pStyle w:val=\"BodyText\"/>";
  }
  out += "<w:spacing w:after=\"120\"/><w:jc w:val=\"both\"/></w:pPr>";
  append_run(out, "<w:rFonts w:ascii=\"Liberation Serif\" w:hAnsi=\"Liberation Serif\"/>", words.sentence(12) + ", ");
  append_run(out, "<w:b/>", words.sentence(3) + " ");
  append_run(out, "", words.sentence(18) + "; ");
  append_run(out, "<w:i/><w:color w:val=\"1F3864\"/>", words.sentence(4) + " ");
  if (options.tracked_changes && index % 10 == 0) {
    const int id = next_revision++;
    out += "<w:ins w:id=\"" + std::to_string(id) + "\" w:author=\"Editor\" w:date=\"2026-12-01T10:00:00Z\">";
    append_run(out, "", words.sentence(5) + " ");
    out += "</w:ins><w:del w:id=\"" + std::to_string(next_revision++) +
           "\" w:author=\"Editor\" w:date=\"2026-12-01T10:00:00Z\"><w:r><w:delText xml:space=\"preserve\">" +
           words.sentence(3) + " </w:delText></w:r></w:del>";
  }
  append_run(out, "", words.sentence(16) + ".");
  if (with_note) {
    out += "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteReference w:id=\"";
    out += std::to_string(next_note++);
    out += "\"/></w:r>";
  }
  out += "</w:p>";
}

inline void append_table(std::string& out, Words& words) {
  out += "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"9000\" w:type=\"dxa\"/></w:tblPr>"
         "<w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid>";
  for (int row = 0; row < 6; ++row) {
    out += row == 0 ? "<w:tr><w:trPr><w:tblHeader/></w:trPr>" : "<w:tr>";
    for (int cell = 0; cell < 3; ++cell) {
      out += "<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/></w:tcPr><w:p><w:pPr><w:pStyle "
             "w:val=\"TableContents\"/></w:pPr>";
      append_run(out, row == 0 ? "<w:b/>" : "", words.sentence(2));
      out += "</w:p></w:tc>";
    }
    out += "</w:tr>";
  }
  out += "</w:tbl>";
}

inline std::string document_xml(const PagedDocumentOptions& options, int& notes) {
  Words words{0x9E3779B97F4A7C15ull};
  std::string out(kDeclaration);
  out += "<w:document";
  out += kNamespaces;
  out += "><w:body>";
  int next_note = 1;
  int next_revision = 1;
  std::uint64_t index = 0;
  for (int page = 0; page < options.pages; ++page) {
    out += "<w:p><w:pPr><w:pStyle w:val=\"Heading2\"/></w:pPr>";
    append_run(out, "", "Section " + std::to_string(page + 1) + ": " + words.sentence(4));
    out += "</w:p>";
    for (int paragraph = 0; paragraph < 12; ++paragraph)
      append_paragraph(out, words, index++, options, next_note, next_revision, options.footnotes && paragraph == 2);
    if (page % 4 == 3) append_table(out, words);
    if (page + 1 < options.pages) out += "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
  }
  out += "<w:sectPr>";
  if (options.headers_and_footers)
    out += "<w:headerReference w:type=\"default\" r:id=\"rId10\"/><w:footerReference w:type=\"default\" "
           "r:id=\"rId11\"/>";
  out += "<w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" "
         "w:left=\"1134\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  notes = next_note - 1;
  return out;
}

inline std::string styles_xml() {
  std::string out(kDeclaration);
  out += "<w:styles";
  out += kNamespaces;
  out += "><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Liberation Serif\" w:hAnsi=\"Liberation Serif\"/>"
         "<w:sz w:val=\"22\"/><w:lang w:val=\"en-GB\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing "
         "w:after=\"120\"/></w:pPr></w:pPrDefault></w:docDefaults>";
  auto style = [&](std::string_view kind, std::string_view id, std::string_view body, std::string_view based_on) {
    out += "<w:style w:type=\"";
    out += kind;
    out += "\" w:styleId=\"";
    out += id;
    out += "\"><w:name w:val=\"";
    out += id;
    out += "\"/>";
    if (!based_on.empty()) {
      out += "<w:basedOn w:val=\"";
      out += based_on;
      out += "\"/>";
    }
    out += body;
    out += "</w:style>";
  };
  style("paragraph", "Normal", "", "");
  style("paragraph", "Heading2", "<w:pPr><w:keepNext/><w:outlineLvl w:val=\"1\"/></w:pPr><w:rPr><w:b/></w:rPr>",
        "Normal");
  style("paragraph", "BodyText", "<w:pPr><w:spacing w:after=\"140\"/></w:pPr>", "Normal");
  style("paragraph", "ListParagraph", "<w:pPr><w:ind w:left=\"720\"/></w:pPr>", "BodyText");
  style("paragraph", "TableContents", "<w:pPr><w:spacing w:after=\"0\"/></w:pPr>", "Normal");
  style("paragraph", "Header", "", "Normal");
  style("paragraph", "Footer", "", "Normal");
  style("paragraph", "FootnoteText", "<w:rPr><w:sz w:val=\"18\"/></w:rPr>", "Normal");
  style("character", "FootnoteReference", "<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>", "");
  style("table", "TableGrid",
        "<w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\"/><w:bottom w:val=\"single\" w:sz=\"4\"/>"
        "<w:insideH w:val=\"single\" w:sz=\"4\"/></w:tblBorders></w:tblPr>",
        "");
  out += "</w:styles>";
  return out;
}

inline std::string numbering_xml() {
  std::string out(kDeclaration);
  out += "<w:numbering";
  out += kNamespaces;
  out += "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
         "w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:abstractNum w:abstractNumId=\"1\">"
         "<w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xE2\x80\xA2\"/></w:lvl></w:abstractNum>"
         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num><w:num w:numId=\"2\"><w:abstractNumId "
         "w:val=\"1\"/></w:num></w:numbering>";
  return out;
}

inline std::string story_xml(std::string_view root, std::string_view text, bool page_field) {
  std::string out(kDeclaration);
  out += "<w:";
  out += root;
  out += kNamespaces;
  out += "><w:p><w:pPr><w:pStyle w:val=\"";
  out += root == "hdr" ? "Header" : "Footer";
  out += "\"/></w:pPr><w:r><w:t xml:space=\"preserve\">";
  out += text;
  out += "</w:t></w:r>";
  if (page_field)
    out += "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE "
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1</w:t></w:r><w:r>"
           "<w:fldChar w:fldCharType=\"end\"/></w:r>";
  out += "</w:p></w:";
  out += root;
  out += ">";
  return out;
}

inline std::string footnotes_xml(int notes) {
  Words words{0xD1B54A32D192ED03ull};
  std::string out(kDeclaration);
  out += "<w:footnotes";
  out += kNamespaces;
  out += "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
         "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r><w:continuationSeparator/></w:r></w:p>"
         "</w:footnote>";
  for (int id = 1; id <= notes; ++id) {
    out += "<w:footnote w:id=\"" + std::to_string(id) +
           "\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:rPr><w:rStyle "
           "w:val=\"FootnoteReference\"/></w:rPr><w:footnoteRef/></w:r>";
    append_run(out, "", " " + words.sentence(10) + ".");
    out += "</w:p></w:footnote>";
  }
  out += "</w:footnotes>";
  return out;
}

}  // namespace paged_detail

inline std::vector<std::uint8_t> make_paged_docx(const PagedDocumentOptions& options) {
  using namespace paged_detail;
  auto bytes = [](std::string_view text) {
    return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  };
  int notes = 0;
  const std::string document = document_xml(options, notes);
  const std::string ct = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  std::string types(kDeclaration);
  types += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
           "ContentType=\"application/xml\"/>";
  auto override_part = [&](std::string_view name, std::string_view kind) {
    types += "<Override PartName=\"/";
    types += name;
    types += "\" ContentType=\"" + ct;
    types += kind;
    types += "\"/>";
  };
  override_part("word/document.xml", "document.main+xml");
  override_part("word/styles.xml", "styles+xml");
  override_part("word/numbering.xml", "numbering+xml");
  if (options.footnotes) override_part("word/footnotes.xml", "footnotes+xml");
  if (options.headers_and_footers) {
    override_part("word/header1.xml", "header+xml");
    override_part("word/footer1.xml", "footer+xml");
  }
  types += "</Types>";

  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  std::string rels(kDeclaration);
  rels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  auto relationship = [&](std::string_view id, std::string_view type, std::string_view target) {
    rels += "<Relationship Id=\"";
    rels += id;
    rels += "\" Type=\"" + rel;
    rels += type;
    rels += "\" Target=\"";
    rels += target;
    rels += "\"/>";
  };
  relationship("rId1", "styles", "styles.xml");
  relationship("rId2", "numbering", "numbering.xml");
  if (options.footnotes) relationship("rId3", "footnotes", "footnotes.xml");
  if (options.headers_and_footers) {
    relationship("rId10", "header", "header1.xml");
    relationship("rId11", "footer", "footer1.xml");
  }
  rels += "</Relationships>";

  platform::zip::ZipWriter writer;
  auto add = [&](std::string_view name, std::string_view data) {
    if (!writer.add_entry(name, bytes(data), 8)) std::abort();
  };
  add("[Content_Types].xml", types);
  add("_rels/.rels",
      std::string(kDeclaration) +
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/></Relationships>");
  add("word/document.xml", document);
  add("word/_rels/document.xml.rels", rels);
  add("word/styles.xml", styles_xml());
  add("word/numbering.xml", numbering_xml());
  if (options.footnotes) add("word/footnotes.xml", footnotes_xml(notes));
  if (options.headers_and_footers) {
    add("word/header1.xml", story_xml("hdr", "Field report", false));
    add("word/footer1.xml", story_xml("ftr", "Page ", true));
  }
  auto archive = writer.finish();
  if (!archive) std::abort();
  return std::move(*archive);
}

}  // namespace bench
