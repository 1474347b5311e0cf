#include "penlark-ooxml/read/builder/model_builder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "penlark-testing/block_fixtures.hpp"
#include "penlark-model/census/assembly.hpp"
#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/package/archive_reader.hpp"
#include "penlark-ooxml/read/builder/body_numbering_index.hpp"
#include "read/section/section_reader.hpp"
#include "penlark-testing/zip_fixture.hpp"
#include "xml/main_namespace_fixture.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentBlock;
using model::DocumentParagraph;
using model::DocumentSupportMarker;
using model::DocumentTable;
using model::DocumentUnsupportedBlock;

constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

std::string document_xml(std::string_view body, std::string_view extra_namespaces = "") {
  return "<w:document xmlns:w=\"" + std::string(kMainNamespace) + "\"" + std::string(extra_namespaces) + "><w:body>" +
         std::string(body) + "</w:body></w:document>";
}

std::string paragraph(std::string_view text) { return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>"; }

std::string table(std::string_view cell_body) {
  return "<w:tbl><w:tblGrid><w:gridCol w:w=\"100\"/></w:tblGrid><w:tr><w:tc>" + std::string(cell_body) +
         "</w:tc></w:tr></w:tbl>";
}

opc::PackagePartEntry entry(std::string name, std::string_view text) {
  return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), opc::PartCompression::Deflate};
}

// A package of the minimal parts with `document` as its main part (none when
// empty) and the extra parts.
std::unique_ptr<DocxPackage> package_of(std::string_view document, std::vector<opc::PackagePartEntry> extra = {}) {
  std::vector<opc::PackagePartEntry> parts;
  for (const penlark::fixtures::Part& part : penlark::fixtures::minimal_docx_parts()) {
    if (part.name == "word/document.xml") {
      if (!document.empty()) parts.push_back(entry(part.name, document));
    } else {
      parts.push_back(entry(part.name, part.bytes));
    }
  }
  for (opc::PackagePartEntry& part : extra) parts.push_back(std::move(part));
  auto package = open_package_from_parts(std::move(parts));
  EXPECT_TRUE(package) << (package ? "" : package.error().message_text());
  return package ? std::move(*package) : nullptr;
}

model::CanonicalDocument build(const DocxPackage& package, const CanonicalReadOptions& options = {}) {
  auto document = read_canonical_document_from_docx(package, options);
  EXPECT_TRUE(document) << (document ? "" : document.error().message());
  return document ? std::move(*document) : model::CanonicalDocument{};
}

bool has_marker(const std::vector<DocumentSupportMarker>& markers, std::string_view kind) {
  return std::ranges::any_of(markers, [&](const DocumentSupportMarker& marker) { return marker.kind == kind; });
}

TEST(ModelBuilder, ReportsAMainPartThatCannotBeRead) {
  auto missing = package_of("");
  ASSERT_TRUE(missing);
  auto absent = read_canonical_document_default(*missing);
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error().message(), "missing word/document.xml while building D1 model");

  auto undecodable = package_of("<w:document>\xFF</w:document>");
  ASSERT_TRUE(undecodable);
  auto bad = read_canonical_document_default(*undecodable);
  ASSERT_FALSE(bad);
  EXPECT_THAT(bad.error().message(),
              testing::StartsWith("unable to decode OOXML part word/document.xml as UTF-8 while building D1 model: "));
}

TEST(ModelBuilder, BuildsBlocksSectionsAndCounts) {
  auto package = package_of(document_xml(paragraph("One") + table(paragraph("Cell")) +
                                         "<w:bookmarkStart w:id=\"1\" w:name=\"b\"/>" + paragraph("Two words") +
                                         "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>"));
  ASSERT_TRUE(package);
  const model::CanonicalDocument document = build(*package);

  const auto& blocks = document.body.blocks;
  ASSERT_EQ(blocks.size(), 4u);
  ASSERT_TRUE(std::holds_alternative<DocumentParagraph>(blocks[0]));
  EXPECT_EQ(std::get<DocumentParagraph>(blocks[0]).text, "One");
  ASSERT_TRUE(std::holds_alternative<DocumentTable>(blocks[1]));
  const DocumentTable& read_table = std::get<DocumentTable>(blocks[1]);
  EXPECT_EQ(read_table.block_index, 1u);
  ASSERT_EQ(read_table.rows.size(), 1u);
  ASSERT_EQ(read_table.rows[0].cells.size(), 1u);
  ASSERT_EQ(read_table.rows[0].cells[0].blocks.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<DocumentUnsupportedBlock>(blocks[2]));
  EXPECT_EQ(std::get<DocumentUnsupportedBlock>(blocks[2]).element_name, "bookmarkStart");
  EXPECT_EQ(std::get<DocumentParagraph>(blocks[3]).block_index, 3u);

  ASSERT_EQ(document.sections.size(), 1u);
  EXPECT_EQ(document.sections[0].block_range_start, 0u);
  EXPECT_EQ(document.sections[0].block_range_end, 3u);
  EXPECT_EQ(document.sections[0].page_width_twips, 12240u);

  EXPECT_EQ(document.table_count, 1u);
  EXPECT_EQ(document.body_word_count, 4u);
  EXPECT_TRUE(has_marker(document.support_markers, "track-revisions-default-off"));
  EXPECT_FALSE(document.document_protection.has_value());
}

TEST(ModelBuilder, BuildsWithoutAStylesPart) {
  auto package = package_of(document_xml("<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr></w:p>"));
  ASSERT_TRUE(package);
  const model::CanonicalDocument document = build(*package);
  ASSERT_EQ(document.body.blocks.size(), 1u);
  EXPECT_TRUE(document.style_definitions.empty());
  EXPECT_FALSE(document.document_default_language.has_value());
}

TEST(ModelBuilder, HandsTheStylesPartToTheReaders) {
  const std::string styles =
      "<w:styles xmlns:w=\"" + std::string(kMainNamespace) +
      "\"><w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"de-DE\"/></w:rPr></w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:pPr><w:jc w:val=\"center\"/>"
      "</w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"Listed\"><w:basedOn w:val=\"Normal\"/><w:pPr><w:numPr>"
      "<w:ilvl w:val=\"1\"/><w:numId w:val=\"3\"/></w:numPr></w:pPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:rPr><w:b/></w:rPr></w:style></w:styles>";
  const std::string body = "<w:p><w:pPr><w:pStyle w:val=\"Listed\"/></w:pPr><w:r><w:rPr><w:rStyle "
                           "w:val=\"Strong\"/></w:rPr><w:t>a</w:t></w:r></w:p>" +
                           paragraph("plain");
  auto package = package_of(document_xml(body), {entry("word/styles.xml", styles)});
  ASSERT_TRUE(package);
  const model::CanonicalDocument document = build(*package);
  ASSERT_EQ(document.body.blocks.size(), 2u);
  const auto& listed = std::get<DocumentParagraph>(document.body.blocks[0]);
  ASSERT_TRUE(listed.numbering_ref);
  EXPECT_EQ(*listed.numbering_ref, (model::DocumentNumberingRef{3, 1}));
  EXPECT_EQ(listed.alignment_mode, "center");
  ASSERT_EQ(listed.runs.size(), 1u);
  EXPECT_EQ(listed.runs[0].direct_format.bold, true);
  const auto& plain = std::get<DocumentParagraph>(document.body.blocks[1]);
  EXPECT_FALSE(plain.numbering_ref);
  EXPECT_EQ(plain.alignment_mode, "center");  // from the default paragraph style
  EXPECT_EQ(document.document_default_language, "de-DE");
  EXPECT_EQ(document.document_language, "de-DE");
  EXPECT_EQ(document.style_definitions.size(), 3u);
  EXPECT_EQ(document.style_definition_count, 3u);
}

TEST(ModelBuilder, ReadsNumberingDefinitionsAndFailsOnAnUndecodableStylesPart) {
  const std::string numbering =
      "<w:numbering xmlns:w=\"" + std::string(kMainNamespace) +
      "\"><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num></w:numbering>";
  auto numbered = package_of(document_xml(paragraph("x")), {entry("word/numbering.xml", numbering)});
  ASSERT_TRUE(numbered);
  const model::CanonicalDocument document = build(*numbered);
  EXPECT_EQ(document.numbering_definitions.size(), 1u);
  EXPECT_EQ(document.numbering_definition_count, 1u);

  // Every style lookup stays empty, and the definitions reader fails the
  // build.
  auto undecodable = package_of(document_xml(paragraph("x")), {entry("word/styles.xml", "<w:styles>\xFF")});
  ASSERT_TRUE(undecodable);
  auto failed = read_canonical_document_default(*undecodable);
  ASSERT_FALSE(failed);
  EXPECT_THAT(failed.error().message(),
              testing::StartsWith("unable to decode OOXML part word/styles.xml as UTF-8 while building D1 model: "));
}

TEST(ModelBuilder, MarksEvenAndOddHeadersFromTheSettingsPart) {
  struct Case {
    std::string_view name;
    std::string_view settings;  // empty: no settings part
    bool marked;
  };
  const std::string w = "xmlns:w=\"" + std::string(kMainNamespace) + "\"";
  for (const Case& c : std::initializer_list<Case>{
           {"no settings part", "", false},
           {"element without val", "<w:evenAndOddHeaders/>", true},
           {"val true", "<w:evenAndOddHeaders w:val=\"true\"/>", true},
           {"val false", "<w:evenAndOddHeaders w:val=\"false\"/>", false},
           {"val off in capitals", "<w:evenAndOddHeaders w:val=\"OFF\"/>", false},
           {"val 0", "<w:evenAndOddHeaders w:val=\"0\"/>", false},
           {"empty val", "<w:evenAndOddHeaders w:val=\"\"/>", true},
           {"val not trimmed", "<w:evenAndOddHeaders w:val=\" false\"/>", true},
           {"first element wins", "<w:evenAndOddHeaders w:val=\"0\"/><w:evenAndOddHeaders/>", false},
           {"nested", "<w:x><w:evenAndOddHeaders/></w:x>", true},
           {"another namespace", "<x:evenAndOddHeaders/>", false},
           {"longer element name", "<w:evenAndOddHeadersX/>", false},
           {"in a comment", "<!-- <w:evenAndOddHeaders/> -->", false},
       }) {
    for (const auto& [binding_name, binding] : main_namespace_fixture::kBindings) {
      SCOPED_TRACE(testing::Message() << c.name << " / " << binding_name);
      std::vector<opc::PackagePartEntry> extra;
      if (!c.settings.empty()) {
        const std::string settings = "<w:settings " + w + " xmlns:x=\"urn:x\">" + std::string(c.settings) +
                                     "</w:settings>";
        extra.push_back(entry("word/settings.xml", main_namespace_fixture::rebind(settings, binding)));
      }
      auto package = package_of(document_xml(paragraph("x")), std::move(extra));
      ASSERT_TRUE(package);
      const model::CanonicalDocument document = build(*package);
      const auto found = std::ranges::find(document.support_markers, "even-and-odd-headers-enabled",
                                           &DocumentSupportMarker::kind);
      EXPECT_EQ(found != document.support_markers.end(), c.marked);
      if (found != document.support_markers.end()) {
        EXPECT_EQ(found->location, "word/settings.xml");
        EXPECT_EQ(found->detail, "DOCX w:evenAndOddHeaders state is enabled");
      }
    }
  }
}

TEST(ModelBuilder, CarriesTheProtectionOfAFullRead) {
  const std::string w = "xmlns:w=\"" + std::string(kMainNamespace) + "\"";
  auto settings = [&](std::string_view content) {
    return entry("word/settings.xml", "<w:settings " + w + ">" + std::string(content) + "</w:settings>");
  };
  const std::string ranged_body = "<w:p><w:permStart w:id=\"4\" w:edGrp=\"everyone\"/><w:r><w:t>x</w:t></w:r>"
                                  "<w:permEnd w:id=\"4\"/></w:p>" +
                                  table("<w:p><w:permStart w:id=\"5\"/></w:p><w:p><w:permEnd w:id=\"5\"/></w:p>");

  // Settings and ranges.
  auto ranged = package_of(document_xml(ranged_body),
                           {settings("<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" "
                                     "w:hashValue=\"hv\" w:saltValue=\"sv\"/>")});
  ASSERT_TRUE(ranged);
  const model::CanonicalDocument document = build(*ranged);
  ASSERT_TRUE(document.document_protection);
  const model::DocumentProtection& protection = *document.document_protection;
  EXPECT_EQ(protection.edit, "readOnly");
  EXPECT_TRUE(protection.enforcement);
  EXPECT_EQ(protection.password_metadata.hash_value, "hv");
  EXPECT_TRUE(protection.permission_ranges_balanced);
  EXPECT_EQ(protection.signature_state, "not-signed");
  ASSERT_EQ(protection.permission_ranges.size(), 2u);
  EXPECT_EQ(protection.permission_ranges[0].editor_group, "everyone");
  EXPECT_EQ(protection.permission_ranges[0].start_location, "body.block[0]");
  EXPECT_EQ(protection.permission_ranges[1].start_location, "body.block[1].row[0].cell[0].block[0]");
  EXPECT_EQ(protection.permission_ranges[1].end_location, "body.block[1].row[0].cell[0].block[1]");

  // Ranges alone are kept too; a window read never reads protection.
  auto ranges_only = package_of(document_xml(ranged_body));
  ASSERT_TRUE(ranges_only);
  const model::CanonicalDocument unprotected_settings = build(*ranges_only);
  ASSERT_TRUE(unprotected_settings.document_protection);
  EXPECT_FALSE(unprotected_settings.document_protection->edit);
  EXPECT_EQ(unprotected_settings.document_protection->permission_ranges.size(), 2u);
  EXPECT_FALSE(build(*ranges_only, {CanonicalReadMode::Window, 0, 1}).document_protection);

  // Settings without protection and a body without ranges: nothing.
  auto plain = package_of(document_xml(paragraph("x")), {settings("<w:zoom w:percent=\"100\"/>")});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(build(*plain).document_protection);

  // A state that cannot be read is taken as read-only and enforced.
  const model::DocumentProtection read_only{.edit = "readOnly",
                                            .enforcement = true,
                                            .formatting = false,
                                            .permission_ranges_balanced = false,
                                            .signature_parts_present = false,
                                            .signature_state = "not-signed"};
  struct Case {
    std::string_view name;
    std::string body, settings;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"an unsupported edit value", paragraph("x"), "<w:documentProtection w:edit=\"ReadOnly\"/>"},
           {"an unbalanced range", "<w:p><w:permStart w:id=\"1\"/></w:p>", ""},
       }) {
    SCOPED_TRACE(c.name);
    auto package = package_of(document_xml(c.body), {settings(c.settings)});
    ASSERT_TRUE(package);
    const model::CanonicalDocument unreadable = build(*package);
    ASSERT_TRUE(unreadable.document_protection);
    EXPECT_EQ(*unreadable.document_protection, read_only);
  }
}

TEST(ModelBuilder, ReadsStoriesAndLinksHeadersImplicitly) {
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId5\" Type=\"" +
      std::string(kHeaderRelationshipType) + "\" Target=\"header1.xml\"/></Relationships>";
  const std::string header = "<w:hdr xmlns:w=\"" + std::string(kMainNamespace) + "\">" + paragraph("h") + "</w:hdr>";
  const std::string notes = "<w:footnotes xmlns:w=\"" + std::string(kMainNamespace) + "\"/>";
  const std::string r = " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  const std::string body = "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId5\"/>"
                           "</w:sectPr></w:pPr></w:p>" +
                           paragraph("second") + "<w:sectPr/>";
  auto package = package_of(document_xml(body, r), {entry("word/_rels/document.xml.rels", rels),
                                                     entry("word/header1.xml", header),
                                                     entry("word/footnotes.xml", notes)});
  ASSERT_TRUE(package);
  const model::CanonicalDocument document = build(*package);

  ASSERT_EQ(document.sections.size(), 2u);
  EXPECT_FALSE(has_marker(document.sections[0].support_markers, "header-reference-linked-previous-implicit"));
  EXPECT_TRUE(has_marker(document.sections[1].support_markers, "header-reference-linked-previous-implicit"));
  EXPECT_FALSE(has_marker(document.sections[1].support_markers, "footer-reference-linked-previous-implicit"));
  for (const DocumentSupportMarker& marker : document.sections[1].support_markers) {
    if (marker.kind != "header-reference-linked-previous-implicit") continue;
    EXPECT_EQ(marker.location, "section[1]");
    EXPECT_EQ(marker.detail,
              "section omits explicit <headerReference>; effective header story is implicitly inherited from previous "
              "section semantics while D1 keeps raw references only");
  }
  EXPECT_TRUE(std::ranges::is_sorted(document.sections[1].support_markers, [](const auto& a, const auto& b) {
    return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
  }));

  EXPECT_FALSE(has_marker(document.support_markers, "story-part-unmodeled"));
  ASSERT_EQ(document.headers.size(), 1u);
  EXPECT_EQ(document.headers[0].part_name, "word/header1.xml");
  EXPECT_EQ(document.headers[0].blocks.size(), 1u);
}

TEST(ModelBuilder, ReadsFragmentsOfAnXml11DocumentByItsRules) {
  // &#1; is a character of XML 1.1 only: every fragment cut from the main
  // part (chunks, scoped tables, sections, windows) must be read as 1.1.
  const std::string body = paragraph("a&#1;b") + table(paragraph("c&#1;")) + "<w:sectPr/>";
  auto package = package_of("<?xml version=\"1.1\" encoding=\"UTF-8\"?>" + document_xml(body));
  ASSERT_TRUE(package);
  const model::CanonicalDocument full = build(*package);
  ASSERT_EQ(full.body.blocks.size(), 2u);
  EXPECT_EQ(std::get<DocumentParagraph>(full.body.blocks[0]).text, "a\x01" "b");
  const model::CanonicalDocument window =
      build(*package, {.mode = CanonicalReadMode::Window, .window_start = 0, .window_end = 2});
  EXPECT_EQ(std::get<DocumentParagraph>(window.body.blocks[0]).text, "a\x01" "b");

  // The same text under XML 1.0 is refused as before.
  auto version_10 = package_of(document_xml(paragraph("a&#1;b")));
  ASSERT_TRUE(version_10);
  EXPECT_FALSE(read_canonical_document_default(*version_10));
}

TEST(ModelBuilder, OrdersDocumentMarkersByKindLocationAndDetail) {
  const std::string settings = "<w:settings xmlns:w=\"" + std::string(kMainNamespace) +
                               "\"><w:trackRevisions/><w:evenAndOddHeaders/><w:doNotIncludeSubdocsInStats/>"
                               "</w:settings>";
  auto package = package_of(document_xml(paragraph("x")), {entry("word/settings.xml", settings)});
  ASSERT_TRUE(package);
  const model::CanonicalDocument document = build(*package);
  // Only a full read carries the settings' statistics markers.
  EXPECT_TRUE(has_marker(document.support_markers, "word-statistics-exclude-subdocs"));
  const model::CanonicalDocument window =
      build(*package, {.mode = CanonicalReadMode::Window, .window_start = 0, .window_end = 1});
  EXPECT_FALSE(has_marker(window.support_markers, "word-statistics-exclude-subdocs"));
  ASSERT_GE(document.support_markers.size(), 2u);
  EXPECT_TRUE(std::ranges::is_sorted(document.support_markers, [](const auto& a, const auto& b) {
    return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
  }));
  EXPECT_TRUE(has_marker(document.support_markers, "track-revisions-enabled"));
  EXPECT_EQ(document.support_marker_count, model::count_document_support_markers(document));
}

TEST(ModelBuilder, ReadsOnlyTheWindowAndKeepsBlockIndices) {
  std::string body;
  for (int i = 0; i < 8; ++i) {
    // Paragraph 6 holds a page break: the one item a marked-items read takes.
    body += i == 6 ? "<w:p><w:r><w:br w:type=\"page\"/><w:t>p6</w:t></w:r></w:p>" : paragraph("p" + std::to_string(i));
  }
  auto package = package_of(document_xml(body + "<w:sectPr/>"));
  ASSERT_TRUE(package);

  struct Case {
    std::string_view name;
    CanonicalReadOptions options;
    std::string_view shape;  // one letter per block: P read paragraph, w placeholder
  };
  // With an index built for each read, the package's body index, and the
  // package's block numbering index.
  for (const int indexed : {0, 1, 2}) {
    SCOPED_TRACE(indexed);
    if (indexed == 1) {
      ASSERT_TRUE(package_body_index(*package));
    }
    if (indexed == 2) {
      ASSERT_TRUE(body_numbering_index_of_package(*package));
    }
    for (const Case& c : std::initializer_list<Case>{
             {"full", {CanonicalReadMode::Full, 0, 0}, "PPPPPPPP"},
             {"window", {CanonicalReadMode::Window, 3, 5}, "wwwPPwww"},
             {"window prefix", {CanonicalReadMode::WindowPrefix, 3, 5}, "wwwPPw"},
             {"marked items", {CanonicalReadMode::MarkedItems, 0, 0}, "wwwwwwPw"},
         }) {
      SCOPED_TRACE(c.name);
      const model::CanonicalDocument document = build(*package, c.options);
      std::string shape;
      for (std::size_t i = 0; i < document.body.blocks.size(); ++i) {
        const DocumentBlock& block = document.body.blocks[i];
        shape += is_windowed_placeholder(block) ? 'w' : 'P';
        if (const auto* read = std::get_if<DocumentParagraph>(&block)) {
          EXPECT_EQ(read->block_index, i);
          EXPECT_TRUE(read->text.ends_with("p" + std::to_string(i))) << read->text;
        }
      }
      EXPECT_EQ(shape, c.shape);
      ASSERT_EQ(document.sections.size(), 1u);
      EXPECT_EQ(document.sections[0].block_range_end, 7u);
      EXPECT_FALSE(document.document_protection.has_value());
    }
  }
}

TEST(ModelBuilder, WindowedReadsBorrowTheIndexThePackageHolds) {
  auto package = package_of(document_xml(paragraph("a") + paragraph("b") + paragraph("c")));
  ASSERT_TRUE(package);
  auto text = read_package_part_text(*package, "word/document.xml");
  ASSERT_TRUE(text && *text);
  auto index = build_streaming_body_index(**text);
  ASSERT_TRUE(index);
  index->blocks.resize(2);  // the package's index is the one the read must use
  package->store_body_index(std::move(*index));
  const model::CanonicalDocument document = build(*package, {CanonicalReadMode::Window, 0, 5});
  EXPECT_EQ(document.body.blocks.size(), 2u);
}

TEST(ModelBuilder, ReusesTheSectionsOfAReferenceDocument) {
  auto package = package_of(document_xml(paragraph("a") + paragraph("b")));
  ASSERT_TRUE(package);
  model::CanonicalDocument reference;
  reference.sections.emplace_back();
  reference.sections.back().page_width_twips = 777;
  auto document =
      read_canonical_document_from_docx(*package, {CanonicalReadMode::Window, 0, 1}, &reference);
  ASSERT_TRUE(document) << document.error().message();
  ASSERT_EQ(document->sections.size(), 1u);
  EXPECT_EQ(document->sections[0].page_width_twips, 777u);
}

TEST(ModelBuilder, ScopesATableToTheNamespacesItUses) {
  struct Case {
    std::string_view name;
    std::string_view context;
    std::string_view source;
    std::string_view kept;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"only w used", " xmlns:w=\"W\" xmlns:r=\"R\" xmlns:wp=\"WP\"", "<w:tbl><w:tr/></w:tbl>", " xmlns:w=\"W\""},
           {"default namespace kept", " xmlns=\"D\" xmlns:w=\"W\" xmlns:a=\"A\"", "<w:tbl/>",
            " xmlns=\"D\" xmlns:w=\"W\""},
           {"prefix used in an attribute", " xmlns:w=\"W\" xmlns:r=\"R\"", "<w:tbl r:id=\"1\"/>",
            " xmlns:w=\"W\" xmlns:r=\"R\""},
           {"declaration without equals dropped", " xmlns:w=\"W\" xmlns:bad", "<w:tbl bad:x=\"1\"/>",
            " xmlns:w=\"W\""},
           {"nothing declared", "", "<w:tbl/>", ""},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kept_namespace_declarations(c.context, c.source), c.kept);
  }
}

TEST(ModelBuilder, GivesTheTableItsOwnMovePositionsAndRestoresTheOuterOnes) {
  const std::string cell = "<w:p><w:moveFrom w:id=\"5\"><w:r><w:delText>x</w:delText></w:r></w:moveFrom></w:p>";
  const std::string source = table(cell);
  const std::string main_text = "<w:body>" + source + "</w:body>";
  auto package = package_of(document_xml(paragraph("x")));
  ASSERT_TRUE(package);

  BodyIndexBlock block;
  block.element_name = "tbl";
  block.source_start = main_text.find("<w:tbl");
  block.source_end = block.source_start + source.size();
  block.namespace_context = std::make_shared<const std::string>(" xmlns:w=\"" + std::string(kMainNamespace) + "\"");
  block.block_ordinal = 4;
  block.auxiliary_pairs = {{source.find("<w:moveFrom"), 9}, {source.size() + 10, 3}};

  ModelBuildContext context;
  context.move_revision_ids = {{1, 2}};
  auto read = read_scoped_table(block, main_text, *package, context);
  ASSERT_TRUE(read) << read.error().message();
  ASSERT_TRUE(std::holds_alternative<DocumentTable>(*read));
  EXPECT_EQ(std::get<DocumentTable>(*read).block_index, 4u);
  EXPECT_EQ(context.move_revision_ids, (std::map<std::size_t, std::uint32_t>{{1, 2}}));
}

TEST(ModelBuilder, FailsOnATableThatDoesNotParseOnItsOwn) {
  const std::string main_text = "<w:body><w:tbl><w:tr></w:tbl></w:body>";
  auto package = package_of(document_xml(paragraph("x")));
  ASSERT_TRUE(package);
  BodyIndexBlock block;
  block.element_name = "tbl";
  block.source_start = main_text.find("<w:tbl");
  block.source_end = main_text.find("</w:body>");
  block.namespace_context = std::make_shared<const std::string>(" xmlns:w=\"" + std::string(kMainNamespace) + "\"");
  ModelBuildContext context;
  auto read = read_scoped_table(block, main_text, *package, context);
  ASSERT_FALSE(read);
  EXPECT_THAT(read.error().message(),
              testing::StartsWith("unable to parse OOXML part word/document.xml while building D1 model: "));
}

TEST(ModelBuilder, BuildsFromAnArchive) {
  const std::vector<std::uint8_t> zip = penlark::fixtures::build_zip(penlark::fixtures::minimal_docx_parts());
  auto archive = read_docx_archive(zip);
  ASSERT_TRUE(archive);
  auto document = build_canonical_document(*archive);
  ASSERT_TRUE(document) << document.error().message();
  ASSERT_EQ(document->body.blocks.size(), 1u);
  EXPECT_EQ(std::get<DocumentParagraph>(document->body.blocks[0]).text, "Hello");
}

TEST(ModelBuilder, BuildsTheSampleDocuments) {
  const std::filesystem::path samples = std::filesystem::path(PENLARK_TESTDATA_DIR) / "docx";
  int built = 0;
  for (const auto& file : std::filesystem::directory_iterator(samples)) {
    if (file.path().extension() != ".docx") continue;
    SCOPED_TRACE(file.path().string());
    std::ifstream in(file.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto package = open_docx_package_bytes(bytes);
    ASSERT_TRUE(package) << package.error().message_text();
    auto document = package_document_model(**package);
    ASSERT_TRUE(document) << document.error().message();
    EXPECT_FALSE(document->get().body.blocks.empty());
    ++built;
  }
  EXPECT_GE(built, 2);
}

TEST(ModelBuilder, ReadsDeeplyNestedTablesWithoutRecursion) {
  struct Case {
    std::size_t depth;
    bool built;  // deeper input is refused by the XML depth limit
  };
  for (const Case& c : std::initializer_list<Case>{{model::fixtures::kDeepNesting, false}, {300, true}}) {
    SCOPED_TRACE(c.depth);
    std::string body;
    for (std::size_t i = 0; i < c.depth; ++i) body += "<w:tbl><w:tr><w:tc>";
    body += paragraph("deep");
    for (std::size_t i = 0; i < c.depth; ++i) body += "</w:tc></w:tr></w:tbl>";
    auto package = package_of(document_xml(body));
    ASSERT_TRUE(package);
    bool built = false;
    std::size_t tables = 0;
    std::string deepest_text;
    std::string error;
    model::fixtures::run_on_small_stack([&] {
      auto document = read_canonical_document_default(*package);
      if (!document) {
        error = document.error().message();
        return;
      }
      built = true;
      const std::vector<DocumentBlock>* blocks = &document->body.blocks;
      while (blocks->size() == 1 && std::holds_alternative<DocumentTable>(blocks->front())) {
        ++tables;
        const DocumentTable& level = std::get<DocumentTable>(blocks->front());
        if (level.rows.empty() || level.rows[0].cells.empty()) break;
        blocks = &level.rows[0].cells[0].blocks;
      }
      if (blocks->size() == 1 && std::holds_alternative<DocumentParagraph>(blocks->front()))
        deepest_text = std::get<DocumentParagraph>(blocks->front()).text;
      model::fixtures::destroy_iteratively(document->body.blocks);
    });
    EXPECT_EQ(built, c.built);
    if (c.built) {
      EXPECT_EQ(tables, c.depth);
      EXPECT_EQ(deepest_text, "deep");
    } else {
      EXPECT_THAT(error, testing::HasSubstr("depth limit"));
    }
  }
}

// Main document source lookups over the package's body index.

std::unique_ptr<DocxPackage> indexed_package_of(std::string_view document) {
  auto package = package_of(document);
  if (package) {
    EXPECT_TRUE(body_numbering_index_of_package(*package));
  }
  return package;
}

TEST(MainDocumentLookups, FindsAStandAloneTopLevelParagraph) {
  const std::string first = paragraph("a");
  auto package = indexed_package_of(document_xml(first + paragraph("b")));
  ASSERT_TRUE(package);
  auto source = top_level_paragraph_source(*package, 0);
  ASSERT_TRUE(source);
  const std::string_view text = **read_package_part_text(*package, "word/document.xml");
  EXPECT_EQ(text.substr(source->source_start, source->source_end - source->source_start), first);
  EXPECT_THAT(std::string(*source->namespace_context), testing::HasSubstr("xmlns:w="));
  EXPECT_FALSE(top_level_paragraph_source(*package, 2));
}

TEST(MainDocumentLookups, RefusesParagraphsThatDoNotStandAlone) {
  struct Case {
    std::string_view name;
    std::string body;
    std::uint64_t ordinal;
  };
  const std::string moved =
      "<w:p><w:pPr><w:rPr><w:moveFrom w:id=\"1\" w:author=\"a\"/></w:rPr></w:pPr><w:r><w:t>m</w:t></w:r></w:p>";
  for (const Case& c : std::initializer_list<Case>{
           {"in a content control",
            "<w:sdt><w:sdtPr/><w:sdtContent>" + paragraph("a") + "</w:sdtContent></w:sdt>", 0},
           {"ordinal shared with a moved mark", moved + paragraph("b"), 0},
           {"not a paragraph", table(paragraph("c")), 0},
       }) {
    SCOPED_TRACE(c.name);
    auto package = indexed_package_of(document_xml(c.body));
    ASSERT_TRUE(package);
    EXPECT_FALSE(top_level_paragraph_source(*package, c.ordinal));
  }
  // Only the package's block numbering index is consulted.
  auto unindexed = package_of(document_xml(paragraph("a")));
  ASSERT_TRUE(unindexed);
  ASSERT_TRUE(package_body_index(*unindexed));
  EXPECT_FALSE(top_level_paragraph_source(*unindexed, 0));
}

TEST(MainDocumentLookups, FindsRunsOfParagraphsSeparatedByWhiteSpaceOnly) {
  struct Case {
    std::string_view name;
    std::string body;
    std::uint64_t first;
    std::uint64_t count;
    std::string expected;  // empty: absent
  };
  const std::string a = paragraph("a");
  const std::string b = paragraph("b");
  for (const Case& c : std::initializer_list<Case>{
           {"line feed between", a + "\n" + b, 0, 2, a + "\n" + b},
           {"second alone", a + b, 1, 1, b},
           {"comment between", a + "<!-- c -->" + b, 0, 2, ""},
           {"bookmark between", a + "<w:bookmarkStart w:id=\"1\" w:name=\"x\"/>" + b, 0, 2, ""},
           {"past the end", a + b, 1, 2, ""},
           {"no paragraphs", a, 0, 0, ""},
           {"declaring start tag", "<w:p xmlns:x=\"urn:x\"/>" + b, 0, 2, ""},
       }) {
    for (const auto& [binding_name, binding] : main_namespace_fixture::kBindings) {
      SCOPED_TRACE(testing::Message() << c.name << " / " << binding_name);
      auto package = indexed_package_of(main_namespace_fixture::rebind(document_xml(c.body), binding));
      ASSERT_TRUE(package);
      auto source = top_level_paragraph_run_source(*package, c.first, c.count);
      if (c.expected.empty()) {
        EXPECT_FALSE(source);
        continue;
      }
      ASSERT_TRUE(source);
      const std::string_view text = **read_package_part_text(*package, "word/document.xml");
      EXPECT_EQ(text.substr(source->source_start, source->source_end - source->source_start),
                main_namespace_fixture::rebind(c.expected, binding));
    }
  }
}

TEST(MainDocumentLookups, ParsesABlockInItsNamespaceContext) {
  const std::string context = " xmlns:w=\"" + std::string(kMainNamespace) + "\"";
  auto fragment = parse_block_fragment(context, paragraph("a"));
  ASSERT_TRUE(fragment);
  const platform::xml::NodeId item = fragment->tree.root_element();
  EXPECT_EQ(fragment->tree.local_name(item), "j3-item");
  const platform::xml::NodeId p = fragment->tree.first_child(item);
  EXPECT_EQ(fragment->tree.namespace_uri(p), kMainNamespace);

  EXPECT_FALSE(parse_block_fragment(context, "<w:p>"));
  EXPECT_FALSE(parse_block_fragment("", paragraph("a")));  // unbound prefix
  EXPECT_FALSE(parse_block_fragment(context, "<w:p>\xFF</w:p>"));
}

TEST(MainDocumentLookups, TellsWhetherAStartTagDeclaresANamespace) {
  struct Case {
    std::string_view text;
    bool declares_none;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:p>", true},
           {"<w:p w:rsidR=\"1\"><w:r xmlns:x=\"u\"/>", true},
           {"<w:p xmlns:x=\"u\">", false},
           {"<w:p", false},
           {"", false},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(start_tag_declares_no_namespace(c.text), c.declares_none);
  }
}

}  // namespace
}  // namespace penlark::ooxml
