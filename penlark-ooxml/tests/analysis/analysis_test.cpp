#include "penlark-ooxml/analysis/analysis.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_fixture.hpp"

namespace penlark::ooxml {
namespace {

using namespace fixture;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

std::vector<std::string> features_of(PartTexts texts) { return features(analyse(make_package(std::move(texts))).analysis); }

TEST(PackageAnalysis, CleanPackageHasNothingToReport) {
  TestPackage package = make_package(clean_parts());
  PackageAnalysisOutcome outcome = analyse(package);
  EXPECT_THAT(outcome.analysis.detected_features, IsEmpty());
  EXPECT_THAT(outcome.analysis.xml_scan_issues, IsEmpty());
  EXPECT_THAT(outcome.analysis.package_diagnostics, IsEmpty());
  EXPECT_EQ(outcome.analysis.support_state_counts, (SupportStateCounts{.supported = 5}));
  // Every XML part but the main document is handed back.
  std::vector<std::string> names;
  for (const auto& [name, facts] : outcome.part_source_facts) names.push_back(name);
  EXPECT_THAT(names, ElementsAre("[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                                 "word/styles.xml"));
}

TEST(PackageAnalysis, FeaturesFromPartNames) {
  struct Case {
    std::string name;
    std::vector<std::string> features;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"word/comments.xml", {"comments | word/comments.xml | comments-related package part present"}},
           {"word/commentsExtended.xml",
            {"comments | word/commentsExtended.xml | comments-related package part present"}},
           {"Word/comments.xml", {}},
           {"word/vbaProject.bin", {"macros | word/vbaProject.bin | macro project payload part present"}},
           {"word/charts/chart1.xml", {"drawings | word/charts/chart1.xml | drawing-related package part present"}},
           {"word/activeX/a.bin", {"embedded-objects | word/activeX/a.bin | embedded object package part present"}},
           {"_xmlsignatures/sig1.xml",
            {"digital-signature | _xmlsignatures/sig1.xml | package carries a digital signature part"}},
           {"word/media/\xC3\xA9t\xC3\xA9.png",
            {"non-ascii-part-name | word/media/\xC3\xA9t\xC3\xA9.png | part name contains non-ASCII characters"}},
       }) {
    SCOPED_TRACE(c.name);
    PartTexts parts = clean_parts();
    set_part(parts, c.name, c.name.ends_with(".xml") ? "<x/>" : "binary");
    EXPECT_EQ(features_of(parts), c.features);
  }
}

TEST(PackageAnalysis, FeaturesFromRelationships) {
  PartTexts parts = clean_parts();
  set_part(parts, "word/_rels/document.xml.rels",
           relationships_xml({{"rId1", "styles", "styles.xml"},
                              {"rId1", "styles", "styles.xml"},
                              {"rId1", "styles", "styles.xml"},
                              {"rId2", "hyperlink", "https://example.com/", true},
                              {"rId3", "aFChunk", "https://example.com/chunk.htm", true}}));
  set_part(parts, "word/_rels/styles.xml.rels",
           relationships_xml({{"rId1", "image", "media/a.png"}, {"rId1", "image", "media/a.png"}}));
  set_part(parts, "word/media/a.png", "png");
  EXPECT_THAT(
      features_of(parts),
      ElementsAre(
          "alt-chunk-content | word/_rels/document.xml.rels | altChunk relationship rId3 imports "
          "https://example.com/chunk.htm",
          "duplicate-relationship-ids | word/_rels/document.xml.rels | relationship id rId1 is defined more than once",
          "duplicate-relationship-ids | word/_rels/styles.xml.rels | relationship id rId1 is defined more than once",
          "external-targets | word/_rels/document.xml.rels | external relationship rId2 targets https://example.com/",
          "external-targets | word/_rels/document.xml.rels | external relationship rId3 targets "
          "https://example.com/chunk.htm"));
}

TEST(PackageAnalysis, FeaturesFromMarkup) {
  PartTexts parts = clean_parts("<w:p><w:del/><w:r><w:fldChar/><w:drawing/></w:r><w:object/></w:p>");
  set_part(parts, "word/comments.xml", word_xml("comments", "<w:comment><w:p><w:ins/></w:p></w:comment>"));
  set_part(parts, "customXml/item1.xml", word_xml("x", "<w:del/>"));
  set_part(parts, "word/theme/theme1.xml", word_xml("x", "<w:del/>"));
  EXPECT_THAT(features_of(parts),
              ElementsAre("comments | word/comments.xml | comments-related package part present",
                          "comments | word/comments.xml | markup element <comment> present",
                          "drawings | word/document.xml | markup element <drawing> present",
                          "embedded-objects | word/document.xml | markup element <object> present",
                          "fields | word/document.xml | markup element <fldChar> present",
                          "track-changes | word/comments.xml | markup element <ins> present",
                          "track-changes | word/document.xml | markup element <del> present"));
}

TEST(PackageAnalysis, XmlScanIssues) {
  PartTexts parts = clean_parts();
  set_part(parts, "word/footer1.xml", "\xFF<x/>");
  set_part(parts, "word/header1.xml", "<a><b></a>");
  set_part(parts, "word/theme/theme1.xml", "\xFF");
  set_part(parts, "customXml/item1.xml", "\xFF");
  set_part(parts, "word/_rels/header1.xml.rels", relationships_xml({}));
  PackageAnalysisOutcome outcome = analyse(make_package(parts));
  const auto& issues = outcome.analysis.xml_scan_issues;
  ASSERT_EQ(issues.size(), 2u);
  EXPECT_EQ(issues[0], (XmlScanIssue{"word/footer1.xml",
                                     "unable to decode XML part as UTF-8: invalid utf-8 sequence of 1 bytes from index 0"}));
  EXPECT_EQ(issues[1].part, "word/header1.xml");
  EXPECT_THAT(issues[1].message, testing::StartsWith("unable to parse XML part: "));
  // The facts of every scanned part are kept, whatever their state.
  EXPECT_TRUE(std::holds_alternative<part_facts::InvalidUtf8>(*outcome.part_source_facts.at("customXml/item1.xml")));
  EXPECT_TRUE(std::holds_alternative<part_facts::Malformed>(*outcome.part_source_facts.at("word/header1.xml")));
}

TEST(PackageAnalysis, EntryCount) {
  for (std::size_t count : {99u, 100u, 10000u, 10001u}) {
    SCOPED_TRACE(count);
    TestPackage package = make_package(clean_parts());
    while (package.parts.size() < count)
      package.parts.push_back({"word/media/m" + std::to_string(package.parts.size()) + ".png", {}});
    auto analysis = analyse(package).analysis;
    auto many = std::ranges::count_if(analysis.detected_features, [](const DetectedFeature& f) {
      return f.kind == PackageFeatureKind::many_zip_entries;
    });
    EXPECT_EQ(many, count >= 100 && count <= 10000 ? 1 : 0);
    if (count == 100) {
      EXPECT_THAT(features(analysis),
                  Contains("many-zip-entries | <archive> | package holds 100 parts, a bounded high entry count"));
    }
  }
}

TEST(PackageAnalysis, CompressionRatio) {
  struct Case {
    std::optional<std::uint64_t> compressed, uncompressed;
    bool missing;
    std::optional<std::string> detail;
  };
  for (const Case& c : std::initializer_list<Case>{
           {10, 65535, false, std::nullopt},
           {300, 65536, false,
            "part inflates 65536 bytes from 300 compressed (ratio 218x), a bounded high compression ratio"},
           {100, 20000, false, std::nullopt},
           {100, 200000, false,
            "part inflates 200000 bytes from 100 compressed (ratio 2000x), a bounded high compression ratio"},
           {100, 200100, false, std::nullopt},
           {0, 200000, false, std::nullopt},
           {std::nullopt, 200000, false, std::nullopt},
           {300, 65536, true, std::nullopt},
       }) {
    TestPackage package = make_package(clean_parts());
    package.inventory.push_back({.compressed_size = c.compressed,
                                 .uncompressed_size = c.uncompressed,
                                 .name = "word/media/big.png",
                                 .missing = c.missing});
    std::vector<std::string> expected;
    if (c.detail) expected.push_back("high-compression-ratio | word/media/big.png | " + *c.detail);
    EXPECT_EQ(features(analyse(package).analysis), expected);
  }
}

TEST(PackageAnalysis, NestingDepthAndLongNames) {
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
  };
  PartTexts parts = clean_parts();
  set_part(parts, "customXml/deep99.xml", nested(99));
  set_part(parts, "customXml/deep100.xml", nested(100));
  std::string name99 = "word/media/" + std::string(88, 'n');
  std::string name100 = "word/media/";
  for (int i = 0; i < 89; ++i) name100 += "\xC3\xA9";
  set_part(parts, name99, "");
  set_part(parts, name100, "");
  EXPECT_THAT(features_of(parts),
              ElementsAre("deep-xml-nesting | customXml/deep100.xml | XML element nesting reaches depth 100, a "
                          "bounded deep nesting",
                          "long-part-name | " + name100 +
                              " | package part name is 100 characters long, a bounded long name",
                          "non-ascii-part-name | " + name100 + " | part name contains non-ASCII characters"));
}

TEST(PackageAnalysis, PreservedBinaryParts) {
  struct Case {
    std::string name;
    opc::PartSupportState state;
    bool feature;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"word/media/image1.bin", opc::PartSupportState::preserved_opaque, true},
           {"word/media/page.HTML", opc::PartSupportState::preserved_opaque, false},
           {"word/media/notes.txt", opc::PartSupportState::preserved_opaque, false},
           {"word/media/blob", opc::PartSupportState::preserved_opaque, true},
           {"word/a.b/blob", opc::PartSupportState::preserved_opaque, true},
           {"blob.rtf", opc::PartSupportState::preserved_opaque, false},
           {"word/extra.xml", opc::PartSupportState::preserved_opaque, false},
           {"word/media/image1.bin", opc::PartSupportState::supported, false},
       }) {
    SCOPED_TRACE(c.name);
    TestPackage package = make_package(clean_parts());
    package.inventory.push_back({.name = c.name, .support_state = c.state});
    std::vector<std::string> expected;
    if (c.feature)
      expected.push_back("preserved-binary-part | " + c.name +
                         " | preserved-opaque binary part is kept as-is but not interpreted");
    EXPECT_EQ(features(analyse(package).analysis), expected);
  }
}

TEST(PackageAnalysis, SupportStateCounts) {
  TestPackage package = make_package(clean_parts());
  package.inventory.push_back({.name = "a", .support_state = opc::PartSupportState::preserved_opaque});
  package.inventory.push_back({.name = "b", .support_state = opc::PartSupportState::detected_warning});
  package.inventory.push_back({.name = "c", .support_state = opc::PartSupportState::unsupported_blocked});
  package.inventory.push_back({.name = "d", .support_state = opc::PartSupportState::missing_required});
  package.inventory.push_back({.name = "e", .support_state = static_cast<opc::PartSupportState>(9)});
  EXPECT_EQ(analyse(package).analysis.support_state_counts, (SupportStateCounts{5, 1, 1, 1, 2}));
}

TEST(PackageAnalysis, MainDocumentFactsHandedOver) {
  PartTexts parts = clean_parts("<w:p><w:del/></w:p>");
  TestPackage package = make_package(parts);
  const auto markup = [](const PackageAnalysis& analysis) {
    std::vector<std::string> out;
    for (const std::string& f : features(analysis))
      if (f.starts_with("track-changes")) out.push_back(f);
    return out;
  };
  // Scanned like any part when no facts are handed over.
  EXPECT_THAT(markup(analyse(package).analysis),
              ElementsAre("track-changes | word/document.xml | markup element <del> present"));
  // Handed-over facts are used instead of a scan.
  SourceFacts handed;
  handed.element_names.insert("ins");
  PackageAnalysisOutcome outcome = analyse(package, handed);
  EXPECT_THAT(markup(outcome.analysis), ElementsAre("track-changes | word/document.xml | markup element <ins> present"));
  EXPECT_FALSE(outcome.part_source_facts.contains("word/document.xml"));
}

TEST(PackageAnalysis, CachedFactsAreShared) {
  TestPackage package = make_package(clean_parts());
  PackageAnalysisOutcome first = analyse(package);
  PartSourceFactsMap cache = first.part_source_facts;
  // A cached value stands for the part, whatever its bytes now say.
  SourceFacts styles;
  styles.element_names.insert("moveTo");
  cache["word/styles.xml"] = std::make_shared<const PartSourceFacts>(part_facts::Parsed{styles});
  PackageAnalysisOutcome second = analyse(package, std::nullopt, &cache);
  EXPECT_EQ(second.part_source_facts.at("word/styles.xml").get(), cache.at("word/styles.xml").get());
  EXPECT_EQ(second.part_source_facts.at("_rels/.rels").get(), first.part_source_facts.at("_rels/.rels").get());
  EXPECT_THAT(features(second.analysis),
              ElementsAre("track-changes | word/styles.xml | markup element <moveTo> present"));
}

TEST(PackageAnalysis, CyclicRelationshipsFeature) {
  PartTexts parts = clean_parts();
  set_part(parts, "word/_rels/styles.xml.rels", relationships_xml({{"rId1", "x", "document.xml"}}));
  EXPECT_THAT(features_of(parts),
              ElementsAre("cyclic-relationships | <relationship-graph> | internal relationship graph contains a "
                          "cycle; traversal remains bounded"));
}

TEST(PackageAnalysis, RecordsAreOrderedSets) {
  FeatureSet features;
  record_package_feature(features, PackageFeatureKind::track_changes, "word/comments.xml", "markup element <del> present");
  record_package_feature(features, PackageFeatureKind::comments, "word/comments.xml", "z");
  record_package_feature(features, PackageFeatureKind::comments, "word/comments.xml", "z");
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(features.begin()->kind, PackageFeatureKind::comments);

  FindingSet findings;
  EXPECT_FALSE(record_package_finding(findings, "section-header-reference-malformed", "p", "m"));
  EXPECT_FALSE(record_package_finding(findings, "content-type-override-missing", "p", "m"));
  EXPECT_FALSE(record_package_finding(findings, "section-footer-reference-malformed", "p", "m"));
  EXPECT_FALSE(record_package_finding(findings, "bookmark-id-duplicate", "p", "m"));
  EXPECT_TRUE(record_package_finding(findings, "bookmark-id-duplicate", "p", "m"));
  std::vector<std::string> codes;
  for (const SourceFinding& f : findings) codes.push_back(f.code);
  EXPECT_THAT(codes, ElementsAre("bookmark-id-duplicate", "content-type-override-missing",
                                 "section-footer-reference-malformed", "section-header-reference-malformed"));
}

TEST(PackageAnalysis, FeatureKindNames) {
  EXPECT_EQ(to_string(PackageFeatureKind::alt_chunk_content), "alt-chunk-content");
  EXPECT_EQ(to_string(PackageFeatureKind::duplicate_relationship_ids), "duplicate-relationship-ids");
  EXPECT_EQ(to_string(PackageFeatureKind::track_changes), "track-changes");
  EXPECT_EQ(static_cast<int>(PackageFeatureKind::track_changes), 16);
}

// ---- Relationship cycles ---------------------------------------------------

opc::PackageRelationship edge(std::string owner, std::optional<std::string> target,
                         opc::RelationshipTargetMode mode = opc::RelationshipTargetMode::Internal) {
  opc::PackageRelationship r;
  r.owner_part_name = std::move(owner);
  r.resolved_target = std::move(target);
  r.target_mode = mode;
  return r;
}

TEST(RelationshipCycles, Detection) {
  struct Case {
    std::string_view name;
    std::vector<opc::PackageRelationship> relationships;
    bool cycle;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"none", {}, false},
           {"external only", {edge("a", "a", opc::RelationshipTargetMode::External)}, false},
           {"self", {edge("word/document.xml", "word/document.xml")}, true},
           {"two parts", {edge("a", "b"), edge("b", "a")}, true},
           {"chain", {edge("/", "word/document.xml"), edge("word/document.xml", "word/styles.xml")}, false},
           {"repeated edge", {edge("/", "a"), edge("/", "a"), edge("a", "b")}, false},
           {"unresolved target", {edge("a", std::nullopt)}, false},
           {"diamond", {edge("/", "a"), edge("/", "b"), edge("a", "c"), edge("b", "c")}, false},
           {"cycle behind a chain", {edge("/", "a"), edge("a", "b"), edge("b", "c"), edge("c", "a")}, true},
           {"missing target is a node", {edge("a", "gone"), edge("gone", "a")}, true},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detect_relationship_cycle(c.relationships), c.cycle);
  }
}

}  // namespace
}  // namespace penlark::ooxml
