#include "penlark-ooxml/facade/package_model.hpp"
#include "penlark-ooxml/package/docx_package.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "penlark-ooxml/analysis/analysis.hpp"
#include "penlark-ooxml/read/builder/body_numbering_index.hpp"
#include "penlark-ooxml/package/content_digest.hpp"
#include "platform/hash/hash.hpp"
#include "penlark-testing/zip_fixture.hpp"
#include "xml/main_namespace_fixture.hpp"

namespace penlark::ooxml {
namespace {

using penlark::fixtures::Part;

constexpr std::string_view kRootRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"{}\"/></Relationships>";

std::string root_rels(std::string_view target) {
  std::string rels(kRootRels);
  rels.replace(rels.find("{}"), 2, target);
  return rels;
}

std::string document_with_body(std::string_view body) {
  return "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" xmlns:x=\"urn:x\">" +
         std::string(body) + "</w:document>";
}

opc::PackagePartEntry entry(std::string name, std::string_view text) {
  return {std::move(name), std::vector<std::uint8_t>(text.begin(), text.end()), opc::PartCompression::Deflate};
}

std::vector<Part> parts_with(std::vector<Part> extra) {
  std::vector<Part> parts = penlark::fixtures::minimal_docx_parts();
  for (Part& part : extra) {
    auto same = std::ranges::find(parts, part.name, &Part::name);
    if (same != parts.end()) {
      *same = std::move(part);
    } else {
      parts.push_back(std::move(part));
    }
  }
  return parts;
}

std::unique_ptr<DocxPackage> open(std::span<const Part> parts) {
  auto package = open_docx_package_bytes(penlark::fixtures::build_zip(parts));
  EXPECT_TRUE(package) << (package ? "" : package.error().message_text());
  return package ? std::move(*package) : nullptr;
}

std::string text_of(const opc::PackagePartEntry& part) { return {part.bytes.begin(), part.bytes.end()}; }

TEST(DocxPackage, OpensArchiveBytesWithTheirDigest) {
  const std::vector<std::uint8_t> zip = penlark::fixtures::build_zip(penlark::fixtures::minimal_docx_parts());
  auto package = open_docx_package_from_cursor(zip);
  ASSERT_TRUE(package);
  const DocxPackage& opened = **package;
  EXPECT_EQ(opened.parts().size(), 3u);
  ASSERT_NE(opened.archive_digest_slot(), nullptr);
  EXPECT_EQ(*opened.archive_digest_slot(), platform::hash::sha256_hex(zip));
  EXPECT_EQ(main_document_part_name(opened), "word/document.xml");
  EXPECT_EQ(opened.document_model_slot(), nullptr);
  EXPECT_EQ(opened.main_text_slot(), nullptr);
}

TEST(DocxPackage, OpensFromARewoundCursor) {
  const std::vector<std::uint8_t> zip = penlark::fixtures::build_zip(penlark::fixtures::minimal_docx_parts());
  std::istringstream cursor(std::string(zip.begin(), zip.end()));
  cursor.ignore(10);  // the cursor starts anywhere; the opener rewinds it
  auto package = open_docx_package_from_rewound_cursor(cursor);
  ASSERT_TRUE(package) << package.error().message_text();
  ASSERT_NE((*package)->archive_digest_slot(), nullptr);
  EXPECT_EQ(*(*package)->archive_digest_slot(), platform::hash::sha256_hex(zip));
}

TEST(DocxPackage, RefusesCompoundFilesOnlyWithTheWholeSignature) {
  const std::vector<std::uint8_t> seven = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A};
  auto short_source = open_docx_package_bytes(seven);
  ASSERT_FALSE(short_source);
  EXPECT_NE(short_source.error().kind, opc::PackageErrorKind::PasswordRequired);

  std::vector<std::uint8_t> eight = seven;
  eight.push_back(0xE1);
  auto compound = open_docx_package_bytes(eight);
  ASSERT_FALSE(compound);
  EXPECT_EQ(compound.error().kind, opc::PackageErrorKind::PasswordRequired);
}

TEST(DocxPackage, ResolvesTheMainPartFromTheRootRelationship) {
  struct Case {
    std::string_view name;
    std::string target;
    std::vector<std::string> extra_parts;
    std::string main_part;  // empty: the open fails
  };
  const std::string main_xml = document_with_body("<w:body><w:p/></w:body>");
  for (const Case& c : std::initializer_list<Case>{
           {"default target", "word/document.xml", {}, "word/document.xml"},
           {"other part alone", "word/main.xml", {"word/main.xml"}, "word/main.xml"},
           {"other part beside a shadow document", "word/main.xml", {"word/main.xml", "word/document.xml"}, ""},
           {"default name in another case", "Word/Document.xml", {"word/document.xml"}, "word/document.xml"},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<Part> parts = {{"_rels/.rels", root_rels(c.target)},
                               {"[Content_Types].xml", penlark::fixtures::minimal_docx_parts()[0].bytes}};
    for (const std::string& name : c.extra_parts) parts.push_back({name, main_xml});
    auto package = open_docx_package_bytes(penlark::fixtures::build_zip(parts));
    if (c.main_part.empty()) {
      ASSERT_FALSE(package);
      EXPECT_EQ(package.error().kind, opc::PackageErrorKind::MalformedRelationshipPart);
      EXPECT_EQ(package.error().part_name, "_rels/.rels");
      EXPECT_EQ(package.error().message,
                "office-document relationship resolves to word/main.xml, but a shadow word/document.xml is also "
                "present — the main story is ambiguous");
      continue;
    }
    ASSERT_TRUE(package) << package.error().message_text();
    EXPECT_EQ(main_document_part_name(**package), c.main_part);
  }
}

TEST(DocxPackage, GivesAnEmptyBodyOneParagraph) {
  struct Case {
    std::string_view body;
    std::string_view fixed;  // empty: unchanged
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:body><w:sectPr/></w:body>", "<w:body><w:p/><w:sectPr/></w:body>"},
           {"<w:body></w:body>", "<w:body><w:p/></w:body>"},
           {"<w:body><w:bookmarkStart w:id=\"1\"/><w:sectPr/></w:body>",
            "<w:body><w:bookmarkStart w:id=\"1\"/><w:p/><w:sectPr/></w:body>"},
           {"<w:body><w:customXml><w:sectPr/></w:customXml></w:body>",
            "<w:body><w:customXml><w:sectPr/></w:customXml><w:p/></w:body>"},
           {"<w:body><w:sdt><w:sdtContent/></w:sdt></w:body>", ""},
           {"<w:body><w:bookmarkStart w:id=\"1\"/><w:p><w:r/></w:p></w:body>", ""},
           {"<w:body><w:customXml><w:p/></w:customXml></w:body>", ""},
           {"<w:body><w:tbl/></w:body>", ""},
           {"<w:body><w:p w:rsidR=\"1\"/></w:body>", ""},
           {"<w:body>\n  <w:altChunk/></w:body>", ""},
           {"<w:body/>", ""},
           // A block of another namespace is no block; a body of another
           // namespace is not the main body.
           {"<w:body><x:p/></w:body>", "<w:body><x:p/><w:p/></w:body>"},
           {"<x:body></x:body>", ""},
           // Not well-formed: left for the readers to refuse.
           {"<w:body><w:p></w:body>", ""},
       }) {
    for (const auto& [binding_name, binding] : main_namespace_fixture::kBindings) {
      SCOPED_TRACE(testing::Message() << c.body << " / " << binding_name);
      const std::string before = main_namespace_fixture::rebind(document_with_body(c.body), binding);
      std::vector<opc::PackagePartEntry> parts = {entry("a.xml", "<a/>"), entry("word/document.xml", before)};
      parts = ensure_main_body_has_block(std::move(parts), "word/document.xml");
      ASSERT_EQ(parts.size(), 2u);
      EXPECT_EQ(text_of(parts[0]), "<a/>");
      EXPECT_EQ(text_of(parts[1]),
                c.fixed.empty() ? before : main_namespace_fixture::rebind(document_with_body(c.fixed), binding));
    }
  }
}

TEST(DocxPackage, OpenersApplyTheEmptyBodyFixUp) {
  auto package = open(parts_with({{"word/document.xml", document_with_body("<w:body><w:sectPr/></w:body>")}}));
  ASSERT_TRUE(package);
  const opc::PackagePartEntry* main = find_package_part_by_name(*package, "WORD/document.xml");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(text_of(*main), document_with_body("<w:body><w:p/><w:sectPr/></w:body>"));
}

TEST(DocxPackage, ReadsPartTextAndKeepsTheMainText) {
  auto package = open(parts_with({{"word/media/blob.bin", std::string("a\xFF")}}));
  ASSERT_TRUE(package);

  EXPECT_FALSE(read_package_part_text(*package, "word/none.xml"));

  auto bad = read_package_part_text(*package, "word/media/blob.bin");
  ASSERT_TRUE(bad);
  ASSERT_FALSE(*bad);
  EXPECT_THAT(bad->error(), testing::HasSubstr("utf-8"));

  // Asked under another letter case, the main part is found but its text
  // is not kept.
  auto other_case = read_package_part_text(*package, "word/Document.xml");
  ASSERT_TRUE(other_case && *other_case);
  EXPECT_THAT(std::string(**other_case), testing::HasSubstr("Hello"));
  EXPECT_EQ(package->main_text_slot(), nullptr);

  auto main = read_package_part_text(*package, "word/document.xml");
  ASSERT_TRUE(main && *main);
  ASSERT_NE(package->main_text_slot(), nullptr);
  ASSERT_TRUE(*package->main_text_slot());
  EXPECT_EQ((**main).data(), (*package->main_text_slot())->data());
}

TEST(DocxPackage, FingerprintsEverythingButTheMainDocument) {
  const DocxPackage empty({}, {}, {});
  EXPECT_EQ(non_document_parts_fingerprint(empty), 0xD1FBA762150C532Cull);

  auto fingerprint = [](std::string_view document, std::string_view styles) {
    const DocxPackage package({}, {}, {entry("word/document.xml", document), entry("word/styles.xml", styles)});
    return non_document_parts_fingerprint(package);
  };
  const std::uint64_t base = fingerprint("<a/>", "<s/>");
  EXPECT_EQ(fingerprint("<b>changed</b>", "<s/>"), base);
  EXPECT_NE(fingerprint("<a/>", "<s2/>"), base);
}

TEST(DocxPackage, RecognisesSignatureParts) {
  struct Case {
    std::string_view name;
    bool signed_package;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"_xmlsignatures/sig1.xml", true},
           {"_xmlsignatures", false},
           {"word/_xmlsignatures/sig1.xml", false},
           {"package/services/digital-signature/origin.psdsor", true},
           {"package/services/digital-signature", false},
           {"word/document.xml", false},
       }) {
    SCOPED_TRACE(c.name);
    const DocxPackage package({}, {}, {entry(std::string(c.name), "x")});
    EXPECT_EQ(package_has_signature_parts(package), c.signed_package);
  }
}

TEST(DocxPackage, CopiesTakeTheFixedFieldsAndTheArchiveDigestOnly) {
  auto package = open(penlark::fixtures::minimal_docx_parts());
  ASSERT_TRUE(package);
  ASSERT_TRUE(package_document_model(*package));
  ASSERT_NE(package->document_model_slot(), nullptr);

  const DocxPackage copy(*package);
  EXPECT_EQ(copy.parts().size(), package->parts().size());
  EXPECT_EQ(copy.relationships().size(), package->relationships().size());
  ASSERT_NE(copy.archive_digest_slot(), nullptr);
  EXPECT_EQ(*copy.archive_digest_slot(), *package->archive_digest_slot());
  EXPECT_EQ(copy.document_model_slot(), nullptr);
}

TEST(DocxPackage, OpensFromPartsWithoutAnArchiveDigest) {
  std::vector<opc::PackagePartEntry> parts;
  for (const Part& part : penlark::fixtures::minimal_docx_parts()) parts.push_back(entry(part.name, part.bytes));
  auto package = open_package_from_parts(std::move(parts));
  ASSERT_TRUE(package) << package.error().message_text();
  EXPECT_EQ((*package)->archive_digest_slot(), nullptr);
  ASSERT_FALSE((*package)->relationships().empty());
  EXPECT_EQ((*package)->relationships()[0].relationship_part_name, "_rels/.rels");
}

TEST(DocxPackage, KeepsTheModelOnceBuiltAndRetriesAFailedBuild) {
  auto missing = open(std::vector<Part>{penlark::fixtures::minimal_docx_parts()[0], penlark::fixtures::minimal_docx_parts()[1]});
  ASSERT_TRUE(missing);
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto model = package_document_model(*missing);
    ASSERT_FALSE(model);
    EXPECT_EQ(model.error().message(), "missing word/document.xml while building D1 model");
    EXPECT_EQ(missing->document_model_slot(), nullptr);
  }

  auto package = open(penlark::fixtures::minimal_docx_parts());
  ASSERT_TRUE(package);
  auto first = package_document_model(*package);
  auto second = package_document_model(*package);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(&first->get(), &second->get());
  auto owned = clone_package_document_model(*package);
  ASSERT_TRUE(owned);
  EXPECT_EQ(*owned, first->get());
}

TEST(DocxPackage, RacingModelRequestsShareOneStoredModel) {
  auto package = open(penlark::fixtures::minimal_docx_parts());
  ASSERT_TRUE(package);
  std::vector<const model::CanonicalDocument*> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      auto model = package_document_model(*package);
      seen[i] = model ? &model->get() : nullptr;
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(package->document_model_slot(), nullptr);
  for (const model::CanonicalDocument* model : seen) EXPECT_EQ(model, package->document_model_slot());
}

TEST(DocxPackage, WriteOnceSlotsKeepTheFirstValueStored) {
  const WriteOnceSlot<std::string> slot;
  EXPECT_EQ(slot.get(), nullptr);
  EXPECT_EQ(slot.store("first"), "first");
  EXPECT_EQ(slot.store("second"), "first");

  // Racing first stores: every caller ends up with the one stored value.
  const WriteOnceSlot<std::string> raced;
  std::vector<const std::string*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = &raced.store(std::to_string(i)); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string* value : seen) EXPECT_EQ(value, raced.get());
}

TEST(DocxPackage, ComputesTheBodyIndexesOnce) {
  auto package = open(penlark::fixtures::minimal_docx_parts());
  ASSERT_TRUE(package);
  EXPECT_EQ(package->body_index_slot(), nullptr);
  auto numbering = body_numbering_index_of_package(*package);
  ASSERT_TRUE(numbering);
  auto again = body_numbering_index_of_package(*package);
  ASSERT_TRUE(again);
  EXPECT_EQ(&numbering->get(), &again->get());
  ASSERT_NE(package->body_index_slot(), nullptr);
  EXPECT_EQ(package->body_index_slot()->blocks.size(), 1u);
  EXPECT_EQ(&package_body_index(*package)->get(), package->body_index_slot());
}

std::vector<opc::PackagePartEntry> entries_of(std::span<const Part> parts) {
  std::vector<opc::PackagePartEntry> entries;
  for (const Part& part : parts) entries.push_back(entry(part.name, part.bytes));
  return entries;
}

TEST(DocxPackage, ArchiveBytesGiveTheArchiveDigestWithoutTheContentDigest) {
  const std::vector<std::uint8_t> zip = penlark::fixtures::build_zip(penlark::fixtures::minimal_docx_parts());
  auto package = open_docx_package_bytes(zip);
  ASSERT_TRUE(package);
  const DocxPackage& opened = **package;
  EXPECT_EQ(package_digest_hex(opened), platform::hash::sha256_hex(zip));
  EXPECT_EQ(opened.content_digest_slot(), nullptr);

  const std::string& content = package_content_digest_hex(opened);
  EXPECT_EQ(content, compute_content_digest(opened.parts(), "word/document.xml").digest_hex);
  EXPECT_NE(content, package_digest_hex(opened));
  EXPECT_EQ(package_digest_hex(opened), platform::hash::sha256_hex(zip));
}

TEST(DocxPackage, PartsGiveTheContentDigestAsTheirDigestText) {
  struct Case {
    std::string_view name;
    std::vector<Part> parts;
    std::string main_part;
  };
  const std::string main_xml = document_with_body("<w:body><w:p/></w:body>");
  for (const Case& c : std::initializer_list<Case>{
           {"default main part", penlark::fixtures::minimal_docx_parts(), "word/document.xml"},
           {"main part named by the root relationship",
            {{"_rels/.rels", root_rels("word/main.xml")},
             {"[Content_Types].xml", penlark::fixtures::minimal_docx_parts()[0].bytes},
             {"word/main.xml", main_xml}},
            "word/main.xml"},
           {"no main part", {{"[Content_Types].xml", penlark::fixtures::minimal_docx_parts()[0].bytes}}, "word/document.xml"},
       }) {
    SCOPED_TRACE(c.name);
    auto package = open_package_from_parts(entries_of(c.parts));
    ASSERT_TRUE(package) << package.error().message_text();
    const DocxPackage& opened = **package;
    const PackageContentDigest expected = compute_content_digest(opened.parts(), c.main_part);

    const std::string& digest = package_digest_hex(opened);
    EXPECT_EQ(digest, expected.digest_hex);
    ASSERT_NE(opened.content_digest_slot(), nullptr);
    EXPECT_EQ(**opened.content_digest_slot(), expected);
    // Computed once: later reads hand out the stored values.
    EXPECT_EQ(&package_digest_hex(opened), &digest);
    EXPECT_EQ(&package_content_digest_hex(opened), &(*opened.content_digest_slot())->digest_hex);
    EXPECT_EQ(package_content_digest(opened).get(), opened.content_digest_slot()->get());
  }
}

TEST(DocxPackage, BothOpenersReadTheSameRelationshipParts) {
  // A root-level "_rels/x.xml.rels" is not a relationships part of the
  // package: neither opener reads it, even when it does not parse.
  const std::vector<Part> parts = parts_with({{"_rels/stray.xml.rels", "<not-xml"},
                                              {"word/_rels/document.xml.rels",
                                               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                               "relationships\"><Relationship Id=\"rId7\" Type=\"t\" "
                                               "Target=\"x.xml\"/></Relationships>"}});
  std::unique_ptr<DocxPackage> from_bytes = open(parts);
  auto from_parts = open_package_from_parts(entries_of(parts));
  ASSERT_TRUE(from_bytes);
  ASSERT_TRUE(from_parts) << from_parts.error().message_text();
  ASSERT_EQ((*from_parts)->relationships().size(), from_bytes->relationships().size());
  for (std::size_t i = 0; i < from_bytes->relationships().size(); ++i) {
    EXPECT_EQ((*from_parts)->relationships()[i].relationship_part_name,
              from_bytes->relationships()[i].relationship_part_name);
    EXPECT_EQ((*from_parts)->relationships()[i].relationship_id, from_bytes->relationships()[i].relationship_id);
  }
  EXPECT_TRUE(std::ranges::any_of(from_bytes->relationships(),
                                  [](const opc::PackageRelationship& r) { return r.relationship_id == "rId7"; }));
}

TEST(DocxPackage, ContentDigestOutlivesItsPackageAndIsNotCopied) {
  std::vector<opc::PackagePartEntry> parts = entries_of(penlark::fixtures::minimal_docx_parts());
  auto package = open_package_from_parts(parts);
  ASSERT_TRUE(package);
  std::shared_ptr<const PackageContentDigest> kept = package_content_digest(**package);
  const std::string digest = package_digest_hex(**package);

  const DocxPackage copy(**package);
  EXPECT_EQ(copy.content_digest_slot(), nullptr);
  ASSERT_NE(copy.archive_digest_slot(), nullptr);
  EXPECT_EQ(*copy.archive_digest_slot(), digest);

  package->reset();
  EXPECT_EQ(kept->digest_hex, digest);
}

TEST(DocxPackage, RacingContentDigestRequestsShareOneRecord) {
  auto package = open_package_from_parts(entries_of(penlark::fixtures::minimal_docx_parts()));
  ASSERT_TRUE(package);
  std::vector<const std::string*> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = &package_digest_hex(**package); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string* digest : seen) EXPECT_EQ(digest, (*package)->archive_digest_slot());
  EXPECT_EQ(*seen[0], package_content_digest_hex(**package));
}

TEST(DocxPackage, ComputesTheAnalysisOnce) {
  auto package = open(penlark::fixtures::minimal_docx_parts());
  ASSERT_TRUE(package);
  const PackageAnalysisOutcome& first = package_analysis(*package);
  EXPECT_EQ(&package_analysis(*package), &first);
}

}  // namespace
}  // namespace penlark::ooxml
