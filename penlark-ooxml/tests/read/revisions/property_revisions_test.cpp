#include "read/revisions/property_revisions.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "read/paragraph/paragraph_fixture.hpp"
#include "read/run/run_properties.hpp"
#include "read/revisions/text_revisions.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentTrackedChange;
using paragraph_fixture::details;
using paragraph_fixture::nth_element;
using paragraph_fixture::kinds;
using paragraph_fixture::parse_body;
using platform::xml::ByteRange;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::string_view kLocation = "body.block[0]";

// Reads the first element named `change` of `body` with the general reader.
DocumentTrackedChange read_general(std::string_view body, std::string_view change, std::string_view kind,
                                   std::string_view container) {
  const auto doc = parse_body(body);
  ModelBuildContext context;
  read_property_change_revision(doc, nth_element(doc, change), kind, container, kLocation, context);
  EXPECT_EQ(context.tracked_changes.size(), 1u);
  return context.tracked_changes.empty() ? DocumentTrackedChange{} : context.tracked_changes.front();
}

TEST(PropertyRevisions, WellFormedParagraphChange) {
  const auto change = read_general(
      R"(<w:p><w:pPr><w:jc w:val="center"/><w:pPrChange w:id="12" w:author="Ann" w:date="2024-01-01T00:00:00Z">)"
      R"(<w:pPr><w:jc w:val="left"/><w:ind w:left="1"/></w:pPr></w:pPrChange></w:pPr></w:p>)",
      "pPrChange", "paragraph-properties-change", "pPr");
  EXPECT_EQ(change.change_kind, "paragraph-properties-change");
  EXPECT_EQ(change.change_id, 12u);
  EXPECT_EQ(change.author, "Ann");
  EXPECT_EQ(change.date, "2024-01-01T00:00:00Z");
  EXPECT_EQ(change.location, kLocation);
  EXPECT_EQ(change.text, "");
  EXPECT_EQ(change.prior_run_properties, std::nullopt);
  EXPECT_THAT(change.prior_run_property_names, ElementsAre("ind", "jc"));
  EXPECT_THAT(kinds(change.support_markers),
              ElementsAre("revision-property-current-ooxml", "revision-property-prior-ooxml",
                          "revision-property-target"));
  EXPECT_THAT(details(change.support_markers),
              ElementsAre("PHc6amMgdzp2YWw9ImNlbnRlciIvPg==",  // <w:jc w:val="center"/>
                          "PHc6amMgdzp2YWw9ImxlZnQiLz48dzppbmQgdzpsZWZ0PSIxIi8+",
                          "change-kind=paragraph-properties-change;property-container=pPr;structurally-bounded=true"));
  for (const auto& marker : change.support_markers) EXPECT_EQ(marker.location, kLocation);
}

TEST(PropertyRevisions, MisplacedChangeFailsClosed) {
  const auto change = read_general(
      R"(<w:p><w:pPrChange w:id="x" a:author="Bob" xmlns:a="urn:a"><w:pPr><w:jc w:val="left"/></w:pPr></w:pPrChange></w:p>)",
      "pPrChange", "paragraph-properties-change", "pPr");
  EXPECT_EQ(change.change_id, std::nullopt);
  EXPECT_EQ(change.author, "Bob");
  EXPECT_THAT(details(change.support_markers),
              ElementsAre("change-kind=paragraph-properties-change;property-container=pPr;structurally-bounded=false",
                          "paragraph-properties-change must contain exactly one pPr child and be directly owned by the "
                          "current pPr container",
                          "paragraph-properties-change changes properties outside the bounded pPr revision domain"));
}

TEST(PropertyRevisions, ShapeRules) {
  struct Case {
    std::string_view body;
    bool bounded;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:p><w:pPr><w:pPrChange><w:pPr/></w:pPrChange></w:pPr></w:p>)", true},
           {R"(<w:p><w:pPr><w:pPrChange><w:pPr/><w:pPr/></w:pPrChange></w:pPr></w:p>)", false},
           {R"(<w:p><w:pPr><w:pPrChange><w:rPr/></w:pPrChange></w:pPr></w:p>)", false},
           {R"(<w:p><w:pPr><w:pPrChange/></w:pPr></w:p>)", false},
           {R"(<w:tc><w:pPr><w:pPrChange><w:pPr/></w:pPrChange></w:pPr></w:tc>)", false},  // wrong owner
           {R"(<w:p><w:pPr><w:pPrChange><w:pPr/></w:pPrChange><w:sectPrChange/></w:pPr></w:p>)", false},
           {R"(<w:p><w:pPr><w:pPrChange><w:pPr><w:x><w:rPrChange/></w:x></w:pPr></w:pPrChange></w:pPr></w:p>)",
            false},
       }) {
    SCOPED_TRACE(c.body);
    const auto doc = parse_body(c.body);
    EXPECT_EQ(is_property_change_structurally_bounded(doc, nth_element(doc, "pPrChange"), "pPr"), c.bounded);
  }
  struct Owner {
    std::string_view body, change, container;
  };
  for (const Owner& c : std::initializer_list<Owner>{
           {R"(<w:r><w:rPr><w:rPrChange><w:rPr/></w:rPrChange></w:rPr></w:r>)", "rPrChange", "rPr"},
           {R"(<w:pPr><w:rPr><w:rPrChange><w:rPr/></w:rPrChange></w:rPr></w:pPr>)", "rPrChange", "rPr"},
           {R"(<w:tc><w:tcPr><w:tcPrChange><w:tcPr/></w:tcPrChange></w:tcPr></w:tc>)", "tcPrChange", "tcPr"},
           {R"(<w:tr><w:trPr><w:trPrChange><w:trPr/></w:trPrChange></w:trPr></w:tr>)", "trPrChange", "trPr"},
           {R"(<w:tbl><w:tblPr><w:tblPrChange><w:tblPr/></w:tblPrChange></w:tblPr></w:tbl>)", "tblPrChange", "tblPr"},
           {R"(<w:pPr><w:sectPr><w:sectPrChange><w:sectPr/></w:sectPrChange></w:sectPr></w:pPr>)", "sectPrChange",
            "sectPr"},
       }) {
    SCOPED_TRACE(c.body);
    // Inside <w:body>, the body itself also owns a sectPr.
    const auto doc = parse_body(c.body);
    EXPECT_TRUE(is_property_change_structurally_bounded(doc, nth_element(doc, c.change), c.container));
  }
}

TEST(PropertyRevisions, TableRowDomain) {
  struct Case {
    std::string_view current, prior;
    bool domain_marker;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:trHeight w:val="400"/>)", R"(<w:trHeight w:val="200"/>)", false},
           {R"(<w:jc w:val="center"/><w:cantSplit/>)", R"(<w:jc w:val="center"/>)", false},
           {R"(<w:jc w:val="center"/>)", R"(<w:jc w:val="left"/>)", true},
           {R"(<w:gridBefore w:val="1"/>)", "", true},
           {R"(<w:jc w:val="center"/><w:jc w:val="center"/>)", R"(<w:jc w:val="center"/>)", true},
           {R"(<w:jc  w:val="center"/>)", R"(<w:jc w:val="center"/>)", true},  // compared byte for byte
       }) {
    SCOPED_TRACE(std::string(c.current) + " / " + std::string(c.prior));
    const auto change = read_general("<w:tbl><w:tr><w:trPr>" + std::string(c.current) +
                                         R"(<w:trPrChange w:id="1"><w:trPr>)" + std::string(c.prior) +
                                         "</w:trPr></w:trPrChange></w:trPr></w:tr></w:tbl>",
                                     "trPrChange", "table-row-properties-change", "trPr");
    const auto found = kinds(change.support_markers);
    EXPECT_EQ(std::find(found.begin(), found.end(), "revision-property-domain-fail-closed") != found.end(),
              c.domain_marker);
    EXPECT_EQ(change.support_markers.back().kind,
              c.domain_marker ? "revision-property-domain-fail-closed" : "revision-property-target");
  }
}

TEST(PropertyRevisions, DomainLists) {
  struct Case {
    std::string_view owner, container, change, kind, property;
    bool allowed;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"tc", "tcPr", "tcPrChange", "table-cell-properties-change", "vAlign", true},
           {"tc", "tcPr", "tcPrChange", "table-cell-properties-change", "gridSpan", false},
           {"tbl", "tblPr", "tblPrChange", "table-properties-change", "tblLayout", true},
           {"tbl", "tblPr", "tblPrChange", "table-properties-change", "tblStyle", false},
           {"pPr", "sectPr", "sectPrChange", "section-properties-change", "pgMar", true},
           {"pPr", "sectPr", "sectPrChange", "section-properties-change", "titlePg", false},
       }) {
    SCOPED_TRACE(c.property);
    const std::string body = "<w:" + std::string(c.owner) + "><w:" + std::string(c.container) + "><w:" +
                             std::string(c.property) + " w:val=\"1\"/><w:" + std::string(c.change) + "><w:" +
                             std::string(c.container) + "/></w:" + std::string(c.change) + "></w:" +
                             std::string(c.container) + "></w:" + std::string(c.owner) + ">";
    const auto change = read_general(body, c.change, c.kind, c.container);
    EXPECT_EQ(change.support_markers.back().kind == "revision-property-domain-fail-closed", !c.allowed);
  }
  // A container outside the domain table always fails the domain rule.
  const auto change =
      read_general(R"(<w:x><w:numPr><w:numberingChange><w:numPr/></w:numberingChange></w:numPr></w:x>)",
                   "numberingChange", "numbering-change", "numPr");
  EXPECT_EQ(change.support_markers.back().detail, "numbering-change changes properties outside the bounded numPr "
                                                  "revision domain");
}

TEST(PropertyRevisions, PayloadLimit) {
  // The current content is the padding; the prior content one empty element.
  const auto payload_kinds = [](std::size_t current_bytes) {
    const std::string padding(current_bytes, ' ');
    const auto doc = parse_body("<w:p><w:pPr>" + padding + "<w:pPrChange><w:pPr/></w:pPrChange></w:pPr></w:p>");
    return property_revision_payload_markers(doc, nth_element(doc, "pPrChange"), "pPr", kLocation);
  };
  const auto at_limit = payload_kinds(65536);
  EXPECT_THAT(kinds(at_limit), ElementsAre("revision-property-current-ooxml", "revision-property-prior-ooxml"));
  EXPECT_EQ(at_limit[0].detail.size(), (65536 + 2) / 3 * 4);
  EXPECT_EQ(at_limit[1].detail, "");

  const auto over = payload_kinds(65537);
  EXPECT_THAT(kinds(over), ElementsAre("revision-property-payload-too-large-fail-closed"));
  EXPECT_EQ(over[0].detail, "current-bytes=65537;prior-bytes=0;limit=65536");

  const auto doc = parse_body("<w:p><w:pPr><w:pPrChange><w:pPr>" + std::string(70000, 'x') +
                              "</w:pPr></w:pPrChange></w:pPr></w:p>");
  EXPECT_EQ(property_revision_payload_markers(doc, nth_element(doc, "pPrChange"), "pPr", kLocation)[0].detail,
            "current-bytes=0;prior-bytes=70000;limit=65536");
}

TEST(PropertyRevisions, Base64Padding) {
  struct Case {
    std::string_view prior, encoded;
  };
  for (const Case& c : std::initializer_list<Case>{{"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"", ""}}) {
    SCOPED_TRACE(c.prior);
    const auto doc = parse_body("<w:p><w:pPr><w:pPrChange><w:pPr>" + std::string(c.prior) +
                                "</w:pPr></w:pPrChange></w:pPr></w:p>");
    const auto markers = property_revision_payload_markers(doc, nth_element(doc, "pPrChange"), "pPr", kLocation);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[1].detail, c.encoded);
  }
}

TEST(PropertyRevisions, InnerByteRanges) {
  struct Case {
    std::string_view source;
    ByteRange range;
    std::optional<ByteRange> inner;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<a>xy</a>", {0, 9}, ByteRange{3, 5}},
           {"<a/>", {0, 4}, ByteRange{4, 4}},
           {"<a></a>", {0, 7}, ByteRange{3, 3}},
           {"<a x='>'>y</a>", {0, 14}, ByteRange{7, 10}},  // the first ">" ends the start tag
           {"<a>y</a>", {5, 2}, std::nullopt},
           {"<a>y</a>", {0, 80}, std::nullopt},
           {"<a", {0, 2}, std::nullopt},
           {"<a>y", {0, 4}, std::nullopt},
           {"\xC3\xA9<a>y</a>", {1, 10}, std::nullopt},  // inside a character
       }) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(element_inner_byte_range(c.source, c.range), c.inner);
  }
}

TEST(PropertyRevisions, ChildrenByName) {
  const auto doc = parse_body(R"(<w:trPr><w:jc w:val="1"/><w:cantSplit/><w:jc w:val="2"/><w:trPrChange><w:trPr/>)"
                              R"(</w:trPrChange><w:tblGridChange/></w:trPr>)");
  const auto container = nth_element(doc, "trPr");
  const auto change = nth_element(doc, "trPrChange");
  const auto children = collect_property_children_by_name(doc, container, change, true);
  EXPECT_EQ(children, (std::map<std::string, std::vector<std::string>, std::less<>>{
                          {"cantSplit", {"<w:cantSplit/>"}},
                          {"jc", {R"(<w:jc w:val="1"/>)", R"(<w:jc w:val="2"/>)"}},
                      }));
  for (std::string_view name : {"rPrChange", "pPrChange", "tcPrChange", "trPrChange", "tblPrChange", "sectPrChange",
                                "tblGridChange", "numberingChange"}) {
    EXPECT_TRUE(is_property_change_element_name(name)) << name;
  }
  for (std::string_view name : {"ins", "rprChange", "cellMerge", ""}) {
    EXPECT_FALSE(is_property_change_element_name(name)) << name;
  }
}

struct RunChangeFixture {
  ModelBuildContext context;
  void read(std::string_view body) {
    const auto doc = parse_body(body);
    read_run_property_change(doc, nth_element(doc, "rPrChange"), "body.block[0].run[1]", context);
  }
};

TEST(RunPropertyChanges, PriorFormatNamesAndText) {
  RunChangeFixture fixture;
  fixture.read(
      R"(<w:p><w:r><w:rPr><w:b/><w:rPrChange w:id="7" w:author="A" w:date="D"><w:rPr><w:sz w:val="20"/><w:b/>)"
      R"(<w:sz w:val="24"/></w:rPr></w:rPrChange></w:rPr><w:t>one</w:t><w:br/><w:t>two</w:t><w:br/><w:cr/>)"
      R"(</w:r></w:p>)");
  ASSERT_EQ(fixture.context.tracked_changes.size(), 1u);
  const DocumentTrackedChange& change = fixture.context.tracked_changes[0];
  EXPECT_EQ(change.change_kind, "run-properties-change");
  EXPECT_EQ(change.change_id, 7u);
  EXPECT_EQ(change.location, "body.block[0].run[1]");
  EXPECT_EQ(change.text, "one two ");
  ASSERT_TRUE(change.prior_run_properties);
  EXPECT_EQ(change.prior_run_properties->bold, true);
  EXPECT_EQ(change.prior_run_properties->font_size_half_points, 24);
  EXPECT_THAT(change.prior_run_property_names, ElementsAre("b", "sz"));
  EXPECT_THAT(kinds(change.support_markers),
              ElementsAre("revision-property-current-ooxml", "revision-property-prior-ooxml",
                          "revision-property-target"));
  EXPECT_EQ(change.support_markers[0].detail, "PHc6Yi8+");  // <w:b/>
}

TEST(RunPropertyChanges, FailClosedShapes) {
  RunChangeFixture fixture;
  fixture.read(R"(<w:p><w:r><w:rPr><w:rPrChange w:id="1"/></w:rPr><w:br/></w:r></w:p>)");
  fixture.read(R"(<w:p><w:ins><w:r><w:rPr><w:rPrChange><w:rPr/></w:rPrChange></w:rPr></w:r></w:ins></w:p>)");
  fixture.read(R"(<w:p><w:pPr><w:rPr><w:rPrChange><w:rPr/></w:rPrChange></w:rPr></w:pPr><w:r><w:t>mark</w:t></w:r></w:p>)");
  const auto& changes = fixture.context.tracked_changes;
  ASSERT_EQ(changes.size(), 3u);

  EXPECT_EQ(changes[0].prior_run_properties, std::nullopt);
  EXPECT_THAT(changes[0].prior_run_property_names, IsEmpty());
  EXPECT_EQ(changes[0].text, "");
  EXPECT_THAT(details(changes[0].support_markers),
              ElementsAre("change-kind=run-properties-change;property-container=rPr;structurally-bounded=false",
                          "run-properties-change must contain exactly one rPr child and be directly owned by the "
                          "current rPr container"));

  EXPECT_EQ(changes[1].prior_run_properties, model::DocumentRunDirectFormat{});
  EXPECT_THAT(details(changes[1].support_markers),
              ElementsAre("", "",
                          "change-kind=run-properties-change;property-container=rPr;structurally-bounded=true",
                          "run-properties-change is nested inside a structural revision and is ineligible for the ODT "
                          "bridge"));

  EXPECT_EQ(changes[2].text, "mark");
}

TEST(RunPropertyChanges, RevisionTextSeparators) {
  const auto doc = parse_body(
      "<w:p><w:r><w:br/><w:t>a</w:t><w:br/><w:br/><w:t>b </w:t><w:cr/><w:t>c</w:t><w:delText>d</w:delText></w:r></w:p>");
  const NodeId paragraph = nth_element(doc, "p");
  EXPECT_EQ(collect_revision_text(doc, paragraph), "a b c");
  EXPECT_EQ(collect_revision_text(doc, paragraph, '\n'), "a\nb c");
}

TEST(RunPropertyChanges, NestedPriorChangesComeFirst) {
  RunChangeFixture fixture;
  fixture.read(
      R"(<w:r><w:rPr><w:rPrChange w:id="1"><w:rPr><w:i/><w:rPrChange w:id="2"><w:rPr><w:b/></w:rPr></w:rPrChange>)"
      R"(</w:rPr></w:rPrChange></w:rPr></w:r>)");
  const auto& changes = fixture.context.tracked_changes;
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].change_id, 2u);
  EXPECT_EQ(changes[0].location, "body.block[0].run[1].prior-run-properties");
  EXPECT_EQ(changes[1].change_id, 1u);
  EXPECT_EQ(changes[1].location, "body.block[0].run[1]");
  EXPECT_EQ(changes[1].prior_run_properties->italic, true);
}

TEST(RunPropertyChanges, NestedChangesCarryNoPayload) {
  RunChangeFixture fixture;
  fixture.read(
      R"(<w:r><w:rPr><w:rPrChange w:id="1"><w:rPr><w:rPrChange w:id="2"><w:rPr><w:b/></w:rPr></w:rPrChange>)"
      R"(</w:rPr></w:rPrChange></w:rPr></w:r>)");
  const auto& changes = fixture.context.tracked_changes;
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_THAT(kinds(changes[0].support_markers),
              ElementsAre("revision-property-target", "revision-property-shape-fail-closed",
                          "revision-property-structural-ancestor-fail-closed"));
  EXPECT_THAT(kinds(changes[1].support_markers),
              ElementsAre("revision-property-current-ooxml", "revision-property-prior-ooxml",
                          "revision-property-target", "revision-property-shape-fail-closed"));

  // The general reader treats a change inside another change the same way.
  const auto doc = parse_body(R"(<w:p><w:pPr><w:pPrChange><w:pPr><w:pPrChange><w:pPr/></w:pPrChange></w:pPr>)"
                              R"(</w:pPrChange></w:pPr></w:p>)");
  ModelBuildContext context;
  read_property_change_revision(doc, nth_element(doc, "pPrChange", 1), "paragraph-properties-change", "pPr",
                                kLocation, context);
  EXPECT_EQ(kinds(context.tracked_changes.at(0).support_markers).front(), "revision-property-target");
}

TEST(RunPropertyChanges, DeeplyNestedChangesUseNoCallStack) {
  constexpr int kDepth = 20000;
  std::string body = "<w:r><w:rPr>";
  for (int i = 0; i < kDepth; ++i) body += "<w:rPrChange><w:rPr><w:b/>";
  for (int i = 0; i < kDepth; ++i) body += "</w:rPr></w:rPrChange>";
  body += "</w:rPr></w:r>";
  RunChangeFixture fixture;
  fixture.read(body);
  ASSERT_EQ(fixture.context.tracked_changes.size(), static_cast<std::size_t>(kDepth));
  EXPECT_EQ(fixture.context.tracked_changes.back().location, "body.block[0].run[1]");
  // Locations grow for sixteen levels, then stay put.
  const std::string deepest = "body.block[0].run[1]" + [] {
    std::string suffix;
    for (int i = 0; i < 16; ++i) suffix += ".prior-run-properties";
    return suffix;
  }();
  EXPECT_EQ(fixture.context.tracked_changes.front().location, deepest);
  EXPECT_EQ(fixture.context.tracked_changes[kDepth - 17].location, deepest);
  EXPECT_EQ(fixture.context.tracked_changes[kDepth - 16].location.size(), deepest.size() - 21);
  // Only the outermost change carries a payload, here reported by size.
  std::size_t detail_bytes = 0;
  for (const auto& change : fixture.context.tracked_changes) {
    for (const auto& marker : change.support_markers) detail_bytes += marker.detail.size();
  }
  EXPECT_LT(detail_bytes, 1000u * kDepth);
  EXPECT_EQ(fixture.context.tracked_changes.back().support_markers.front().kind,
            "revision-property-payload-too-large-fail-closed");
}

TEST(RunPropertyChanges, ReachedThroughTheRunPropertiesReader) {
  ModelBuildContext context;
  const auto doc = parse_body(R"(<w:r><w:rPr><w:rPrChange w:id="3"><w:rPr/></w:rPrChange></w:rPr></w:r>)");
  read_run_properties(doc, nth_element(doc, "rPr"), "body.block[5].run[0]", context);
  ASSERT_EQ(context.tracked_changes.size(), 1u);
  EXPECT_EQ(context.tracked_changes[0].location, "body.block[5].run[0]");
  EXPECT_EQ(context.tracked_changes[0].change_id, 3u);
}

TEST(TextRevisions, KindsTextsAndInstructionOnlyMarker) {
  struct Case {
    std::string_view body;
    std::string_view kind;
    std::string_view text;
    bool instruction_only;
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"(<w:ins w:id="1"><w:r><w:t>new</w:t></w:r></w:ins>)", "insertion", "new", false},
           {R"(<w:ins w:id="1"><w:r><w:delText>old</w:delText></w:r></w:ins>)", "deletion", "old", false},
           {R"(<w:ins><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> PAGE </w:instrText></w:r></w:ins>)",
            "insertion", " PAGE ", true},
           {R"(<w:ins><w:r><w:instrText>PAGE</w:instrText><w:tab/></w:r></w:ins>)", "insertion", "PAGE", false},
           {R"(<w:ins><w:r><s:instrText xmlns:s="http://purl.oclc.org/ooxml/wordprocessingml/main">PAGE</s:instrText></w:r></w:ins>)",
            "insertion", "PAGE", false},
           {R"(<w:del><w:r><w:t>a</w:t><w:br w:type="page"/><w:br/><w:cr/><w:tab/><w:t>b</w:t></w:r></w:del>)", "deletion",
            "a\n\nb", false},
           {R"(<w:ins><w:r><mc:AlternateContent><mc:Choice><w:t>c</w:t></mc:Choice><mc:Fallback><w:t>f</w:t>)"
            R"(</mc:Fallback></mc:AlternateContent></w:r></w:ins>)",
            "insertion", "c", false},
           {R"(<w:ins><w:r><mc:AlternateContent><mc:Fallback><w:t>f</w:t></mc:Fallback></mc:AlternateContent></w:r></w:ins>)",
            "insertion", "f", false},
       }) {
    SCOPED_TRACE(c.body);
    const auto doc = parse_body(c.body);
    ModelBuildContext context;
    const NodeId element = doc.first_child(doc.first_child(0));
    read_text_revision(doc, element, c.kind, "body.block[2]", context);
    ASSERT_EQ(context.tracked_changes.size(), 1u);
    const auto& change = context.tracked_changes[0];
    EXPECT_EQ(change.change_kind, c.kind);
    EXPECT_EQ(change.text, c.text);
    EXPECT_EQ(change.location, "body.block[2]");
    EXPECT_EQ(kinds(change.support_markers),
              c.instruction_only ? std::vector<std::string>{"tracked-change-field-instruction-only"}
                                 : std::vector<std::string>{});
  }
}

TEST(TextRevisions, MoveIdsComeFromTheBuilder) {
  const auto doc = parse_body(R"(<w:moveTo w:id="5" w:author="A"/><w:moveFrom w:id="x"/>)");
  ModelBuildContext context;
  const NodeId move_to = nth_element(doc, "moveTo");
  context.move_revision_ids[doc.range(move_to).start] = 40;
  EXPECT_EQ(revision_element_id(doc, move_to, "move-to", context), 40u);
  EXPECT_EQ(revision_element_id(doc, move_to, "insertion", context), 5u);
  EXPECT_EQ(revision_element_id(doc, nth_element(doc, "moveFrom"), "move-from", context), std::nullopt);
}

TEST(TextRevisions, DeepRevisionContent) {
  constexpr int kDepth = 20000;
  std::string body = "<w:ins>";
  for (int i = 0; i < kDepth; ++i) body += "<w:smartTag>";
  body += "<w:r><w:t>deep</w:t></w:r>";
  for (int i = 0; i < kDepth; ++i) body += "</w:smartTag>";
  body += "</w:ins>";
  const auto doc = parse_body(body);
  ModelBuildContext context;
  read_text_revision(doc, nth_element(doc, "ins"), "insertion", "body.block[0]", context);
  EXPECT_EQ(context.tracked_changes.at(0).text, "deep");
}

}  // namespace
}  // namespace penlark::ooxml
