// Header, footer, note and comment stories read into the model.

#include "read/stories/stories.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "read/package_fixture.hpp"
#include "read/stories/story_parts.hpp"

namespace penlark::ooxml {
namespace {

using package_fixture::PackageBuilder;
using package_fixture::paragraph;
using package_fixture::paragraph_texts;
using package_fixture::part_xml;
using testing::ElementsAre;

std::string section(std::string_view references) { return "<w:sectPr>" + std::string(references) + "</w:sectPr>"; }
std::string section_break(std::string_view references) {
  return "<w:p><w:pPr>" + section(references) + "</w:pPr></w:p>";
}
std::string header_reference(std::string_view kind, std::string_view id) {
  return "<w:headerReference w:type=\"" + std::string(kind) + "\" r:id=\"" + std::string(id) + "\"/>";
}
std::string footer_reference(std::string_view kind, std::string_view id) {
  return "<w:footerReference w:type=\"" + std::string(kind) + "\" r:id=\"" + std::string(id) + "\"/>";
}

std::vector<std::string> part_names(const auto& stories) {
  std::vector<std::string> names;
  for (const auto& story : stories) names.push_back(story.part_name);
  return names;
}

std::vector<std::string> marker_kinds(const std::vector<model::DocumentSupportMarker>& markers) {
  std::vector<std::string> kinds;
  for (const auto& marker : markers) kinds.push_back(marker.kind);
  return kinds;
}

TEST(StoryParts, NamesRelationshipsParts) {
  EXPECT_EQ(relationships_part_name_of("word/header1.xml"), "word/_rels/header1.xml.rels");
  EXPECT_EQ(relationships_part_name_of("/word/document.xml"), "word/_rels/document.xml.rels");
  EXPECT_EQ(relationships_part_name_of("document.xml"), "_rels/document.xml.rels");
  EXPECT_EQ(relationships_part_name_of("/"), "_rels/.rels");
}

TEST(HeaderStories, ReadEachReferencedPartOnceInOrderOfFirstReference) {
  // Three sections share header1 as default; the first also has header2.
  const std::string body = section_break(header_reference("default", "rId1") + header_reference("first", "rId2")) +
                           section_break(header_reference("default", "rId1")) + paragraph("body") +
                           section(header_reference("default", "rId1") + footer_reference("default", "rId3"));
  const model::CanonicalDocument document =
      PackageBuilder(body)
          .relationship("rId1", "header", "header1.xml")
          .relationship("rId2", "header", "header2.xml")
          .relationship("rId3", "footer", "footer1.xml")
          .part("word/header1.xml", part_xml("hdr", paragraph("one")))
          .part("word/header2.xml", part_xml("hdr", paragraph("first page")))
          .part("word/footer1.xml", part_xml("ftr", paragraph("foot")))
          .build();
  EXPECT_THAT(part_names(document.headers), ElementsAre("word/header1.xml", "word/header2.xml"));
  EXPECT_THAT(part_names(document.footers), ElementsAre("word/footer1.xml"));
  ASSERT_EQ(document.headers.size(), 2u);
  EXPECT_THAT(paragraph_texts(document.headers[0].blocks), ElementsAre("one"));
  EXPECT_THAT(paragraph_texts(document.headers[1].blocks), ElementsAre("first page"));
  EXPECT_EQ(std::get<model::DocumentParagraph>(document.headers[1].blocks[0]).block_index, 0u);
  EXPECT_EQ(document.header_count, 2u);
  EXPECT_EQ(document.footer_count, 1u);
  EXPECT_FALSE(package_fixture::has_marker_kind(document.support_markers, "story-part-unmodeled"));
}

TEST(HeaderStories, KeepParagraphsAndTablesOfContentControls) {
  const std::string header = part_xml(
      "hdr", paragraph("a") + "<w:sdt><w:sdtPr/><w:sdtContent><w:tbl><w:tr><w:tc>" + paragraph("cell") +
                 "</w:tc></w:tr></w:tbl><w:sdt><w:sdtContent>" + paragraph("inner") +
                 "</w:sdtContent></w:sdt></w:sdtContent></w:sdt><w:bookmarkStart w:id=\"1\" w:name=\"x\"/>" +
                 paragraph("z"));
  const model::CanonicalDocument document = PackageBuilder(section(header_reference("default", "rId1")))
                                                .relationship("rId1", "header", "header1.xml")
                                                .part("word/header1.xml", header)
                                                .build();
  ASSERT_EQ(document.headers.size(), 1u);
  const auto& blocks = document.headers[0].blocks;
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<model::DocumentTable>(blocks[1]));
  EXPECT_THAT(paragraph_texts(blocks), ElementsAre("a", "cell", "inner", "z"));
  EXPECT_EQ(std::get<model::DocumentParagraph>(blocks[3]).block_index, 3u);
  EXPECT_EQ(document.headers[0].support_markers.size(), 0u);
  // Blocks are located in their story.
  const auto& cell = std::get<model::DocumentTable>(blocks[1]).rows[0].cells[0].blocks[0];
  EXPECT_EQ(std::get<model::DocumentParagraph>(cell).runs.size(), 1u);
}

TEST(HeaderStories, MissingAndMismatchedPartsBecomeEmptyStoriesWithMarkers) {
  const std::string body = section(header_reference("default", "rId1") + footer_reference("default", "rId2") +
                                   footer_reference("even", "rId3"));
  // header9 is resolved as a target at reference time only when present; a
  // relationship to a missing part leaves the reference without a target.
  const model::CanonicalDocument document =
      PackageBuilder(body)
          .relationship("rId1", "header", "header9.xml")
          .relationship("rId2", "footer", "footer1.xml")
          .relationship("rId3", "footer", "footer2.xml")
          .part("word/footer1.xml", part_xml("hdr", paragraph("wrong root")))
          .part("word/footer2.xml", "<w:ftr")
          .build();
  EXPECT_TRUE(document.headers.empty());
  ASSERT_EQ(document.footers.size(), 2u);
  for (const model::DocumentFooter& footer : document.footers) {
    SCOPED_TRACE(footer.part_name);
    EXPECT_TRUE(footer.blocks.empty());
    ASSERT_EQ(footer.support_markers.size(), 1u);
    const model::DocumentSupportMarker& marker = footer.support_markers[0];
    EXPECT_EQ(marker.kind, "footer-reference-target-kind-mismatch");
    EXPECT_EQ(marker.location, "footer[" + footer.part_name + "]");
    EXPECT_EQ(marker.detail, "footer reference targets " + footer.part_name +
                                 ", which is not a <w:ftr> story part; the story is skipped as a visible diagnostic "
                                 "without failing the D1 model");
    EXPECT_THAT(document.support_markers, testing::Contains(marker));
  }
}

TEST(HeaderStories, AStoryPartTheReaderCannotFindIsAVisibleEmptyStory) {
  auto package = PackageBuilder(paragraph("x")).open();
  ASSERT_TRUE(package);
  ModelBuildContext context;
  auto story = read_header_footer_story_part(*package, "word/header9.xml", "hdr", "header", context);
  ASSERT_TRUE(story);
  EXPECT_TRUE(story->blocks.empty());
  ASSERT_EQ(story->support_markers.size(), 1u);
  EXPECT_EQ(story->support_markers[0].kind, "header-reference-unresolved");
  EXPECT_EQ(story->support_markers[0].location, "header[word/header9.xml]");
  EXPECT_EQ(story->support_markers[0].detail,
            "header reference targets missing part word/header9.xml; the story is skipped as a visible diagnostic "
            "without failing the D1 model");
}

TEST(HeaderStories, AHeaderThatIsNotUtf8StopsTheBuild) {
  const std::string message = PackageBuilder(section(header_reference("default", "rId1")))
                                  .relationship("rId1", "header", "header1.xml")
                                  .part("word/header1.xml", "<w:hdr>\xff</w:hdr>")
                                  .failure();
  EXPECT_THAT(message, testing::StartsWith("unable to decode OOXML part word/header1.xml as UTF-8 while building D1 "
                                           "model: "));
}

TEST(HeaderStories, HyperlinksResolveAgainstTheStoryPartsRelationships) {
  const std::string header = part_xml(
      "hdr", "<w:p><w:hyperlink r:id=\"rIdLink\"><w:r><w:t>site</w:t></w:r></w:hyperlink></w:p>");
  const model::CanonicalDocument document =
      PackageBuilder(section(header_reference("default", "rId1")))
          .relationship("rId1", "header", "header1.xml")
          .part("word/header1.xml", header)
          .part("word/_rels/header1.xml.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rIdLink\" Type=\"" +
                    std::string(package_fixture::kRelationshipTypes) +
                    "hyperlink\" Target=\"https://example.test/\" TargetMode=\"External\"/></Relationships>")
          .build();
  ASSERT_EQ(document.headers.size(), 1u);
  const auto& paragraph_record = std::get<model::DocumentParagraph>(document.headers[0].blocks[0]);
  bool resolved = false;
  for (const auto& marker : paragraph_record.support_markers)
    resolved = resolved || (marker.kind == "hyperlink-field-code-parts" &&
                            marker.detail == "wrapper=0;mode=External;target=https://example.test/");
  EXPECT_TRUE(resolved);
  EXPECT_EQ(paragraph_record.support_markers.front().location, "header[word/header1.xml].block[0]");
}

std::string footnotes(std::string_view notes) { return part_xml("footnotes", notes); }
std::string footnote(std::string_view id, std::string_view content, std::string_view type = "") {
  std::string note = "<w:footnote w:id=\"" + std::string(id) + "\"";
  if (!type.empty()) note += " w:type=\"" + std::string(type) + "\"";
  return note + ">" + std::string(content) + "</w:footnote>";
}

TEST(NoteStories, ReadNotesSortedByIdWithTheirBlocks) {
  const std::string notes = footnotes(footnote("2", paragraph("two")) + footnote("-1", "<w:p/>", "separator") +
                                      footnote("0", "<w:p/>", "continuationSeparator") + footnote("1", paragraph("one")));
  const model::CanonicalDocument document =
      PackageBuilder(paragraph("x")).part("word/footnotes.xml", notes).build();
  std::vector<std::int32_t> ids;
  for (const model::DocumentNote& note : document.footnotes) ids.push_back(note.note_id);
  EXPECT_THAT(ids, ElementsAre(-1, 0, 1, 2));
  EXPECT_EQ(document.footnotes[0].note_type, "separator");
  EXPECT_EQ(document.footnotes[2].note_type, "normal");
  EXPECT_THAT(paragraph_texts(document.footnotes[3].blocks), ElementsAre("two"));
  EXPECT_EQ(std::get<model::DocumentParagraph>(document.footnotes[3].blocks[0]).support_markers.size(), 0u);
  EXPECT_TRUE(document.endnotes.empty());
  // Separators are stories of the part but not notes of the text.
  EXPECT_EQ(document.footnote_count, 2u);
}

TEST(NoteStories, AFootnoteHoldsATableAndNamesOtherChildren) {
  const std::string notes = footnotes(footnote(
      "1", paragraph("before") + "<w:sdt><w:sdtContent>" + paragraph("hidden") + "</w:sdtContent></w:sdt>" +
               "<w:tbl><w:tr><w:tc>" + paragraph("cell") + "</w:tc></w:tr></w:tbl>"));
  const model::CanonicalDocument document =
      PackageBuilder(paragraph("x")).part("word/footnotes.xml", notes).build();
  ASSERT_EQ(document.footnotes.size(), 1u);
  const model::DocumentNote& note = document.footnotes[0];
  ASSERT_EQ(note.blocks.size(), 2u);
  EXPECT_EQ(std::get<model::DocumentTable>(note.blocks[1]).block_index, 1u);
  EXPECT_THAT(paragraph_texts(note.blocks), ElementsAre("before", "cell"));
  ASSERT_EQ(note.support_markers.size(), 1u);
  EXPECT_EQ(note.support_markers[0].kind, "unmodeled-note-child");
  EXPECT_EQ(note.support_markers[0].location, "footnote[1]");
  EXPECT_EQ(note.support_markers[0].detail, "footnote child <sdt> is present but not modeled in D1.4");
}

TEST(NoteStories, ReadTheRootWhereverItStandsAndEndnotesToo) {
  const std::string endnotes = "<wrapper>" + part_xml("endnotes", "<w:endnote w:id=\"3\">" + paragraph("e") +
                                                                     "</w:endnote><w:other/>") +
                               "</wrapper>";
  const model::CanonicalDocument document =
      PackageBuilder(paragraph("x")).part("word/endnotes.xml", endnotes).build();
  ASSERT_EQ(document.endnotes.size(), 1u);
  EXPECT_EQ(document.endnotes[0].note_id, 3);
  EXPECT_THAT(paragraph_texts(document.endnotes[0].blocks), ElementsAre("e"));
}

TEST(NoteStories, StructuralFaultsStopTheBuild) {
  struct Case {
    std::string_view label;
    std::string part;
    std::string message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"no id", footnotes(footnote("", paragraph("a"))),
            "unable to parse OOXML part word/footnotes.xml while building D1 model: footnote is missing a numeric @w:id"},
           {"text id", footnotes("<w:footnote w:id=\"x\"/>"),
            "unable to parse OOXML part word/footnotes.xml while building D1 model: footnote is missing a numeric @w:id"},
           {"no root", part_xml("endnotes", ""),
            "unable to parse OOXML part word/footnotes.xml while building D1 model: missing <w:footnotes> root"},
       }) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(PackageBuilder(paragraph("x")).part("word/footnotes.xml", c.part).failure(), c.message);
  }
  EXPECT_THAT(PackageBuilder(paragraph("x")).part("word/footnotes.xml", "<w:footnotes").failure(),
              testing::StartsWith("unable to parse OOXML part word/footnotes.xml while building D1 model: "));
}

TEST(NoteStories, AUniversalMeasureIdIsReadAsTwips) {
  const model::CanonicalDocument document =
      PackageBuilder(paragraph("x")).part("word/footnotes.xml", footnotes(footnote("1pt", "<w:p/>"))).build();
  ASSERT_EQ(document.footnotes.size(), 1u);
  EXPECT_EQ(document.footnotes[0].note_id, 20);
}

std::string comments_part(std::string_view comments) { return part_xml("comments", comments); }
std::string comment(std::string_view id, std::string_view attributes, std::string_view content) {
  return "<w:comment w:id=\"" + std::string(id) + "\" " + std::string(attributes) + ">" + std::string(content) +
         "</w:comment>";
}
std::string identified_paragraph(std::string_view identity, std::string_view text) {
  return "<w:p w14:paraId=\"" + std::string(identity) + "\"><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
}
std::string extensions(std::string_view entries) {
  return part_xml("commentsEx", entries);
}

PackageBuilder with_comments(std::string body, std::string comments, std::string extended = "") {
  PackageBuilder builder(std::move(body));
  builder.relationship("rIdC", "comments", "comments.xml").part("word/comments.xml", std::move(comments));
  if (!extended.empty()) builder.part("word/commentsExtended.xml", std::move(extended));
  return builder;
}

TEST(Comments, ReadResolvedStateThreadsAndAnchors) {
  const std::string body = "<w:p><w:commentRangeStart w:id=\"1\"/><w:r><w:t>anchored</w:t></w:r>"
                           "<w:commentRangeEnd w:id=\"1\"/><w:r><w:commentReference w:id=\"1\"/></w:r></w:p>";
  const std::string comments =
      comment("5", "w:author=\"Ann\" w:initials=\"A\" w:date=\"2024-01-02T03:04:05Z\"", identified_paragraph("05", "five")) +
      comment("1", "w:author=\"Bob\" w:done=\"0\"", identified_paragraph("01", "one")) +
      comment("3", "w:done=\"1\"", identified_paragraph("03", "three")) +
      comment("2", "w:done=\"1\"", identified_paragraph("02", "reply")) + comment("4", "", "<w:p/>");
  const std::string extended = extensions(
      "<w15:commentEx w15:paraId=\"01\" w15:done=\"1\"/>"
      "<w15:commentEx w15:paraId=\"02\" w15:paraIdParent=\"01\"/>"
      "<w15:commentEx w15:paraId=\"05\" w15:paraIdParent=\"unknown\" w15:done=\"0\"/>"
      "<w15:commentEx w15:paraId=\"nobody\" w15:done=\"1\"/>");
  const model::CanonicalDocument document = with_comments(body, comments_part(comments), extended).build();
  ASSERT_EQ(document.comments.size(), 5u);
  std::vector<std::int32_t> ids;
  for (const model::DocumentComment& c : document.comments) ids.push_back(c.comment_id);
  EXPECT_THAT(ids, ElementsAre(1, 2, 3, 4, 5));

  const model::DocumentComment& one = document.comments[0];
  EXPECT_TRUE(one.is_resolved);  // the extension wins over the legacy flag
  EXPECT_EQ(one.author, "Bob");
  EXPECT_THAT(marker_kinds(one.support_markers), ElementsAre("comment-resolved-state-present"));
  EXPECT_EQ(one.support_markers[0].location, "comment[1]");
  EXPECT_THAT(one.anchor_locations, ElementsAre("body.block[0]", "body.block[0].run[1]"));
  EXPECT_EQ(one.range_start, "body.block[0].run[0]");
  EXPECT_EQ(one.range_end, "body.block[0].run[1]");
  EXPECT_THAT(paragraph_texts(one.blocks), ElementsAre("one"));

  const model::DocumentComment& reply = document.comments[1];
  EXPECT_EQ(reply.parent_comment_id, 1);
  EXPECT_FALSE(reply.is_resolved);  // an extension without done, whatever the legacy flag
  EXPECT_TRUE(package_fixture::has_marker_kind(reply.support_markers, "comment-resolved-state-present"));

  EXPECT_TRUE(document.comments[2].is_resolved);  // legacy fallback
  EXPECT_FALSE(document.comments[3].is_resolved);
  EXPECT_TRUE(document.comments[3].support_markers.empty());
  EXPECT_FALSE(document.comments[4].parent_comment_id);
  EXPECT_EQ(document.comments[4].date, "2024-01-02T03:04:05Z");
  EXPECT_EQ(document.comments[4].initials, "A");
  EXPECT_EQ(document.comment_count, 5u);
}

TEST(Comments, AFieldInsideACommentIsNotInventoried) {
  const std::string comments = comment(
      "1", "", "<w:p><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>");
  const model::CanonicalDocument document = with_comments(paragraph("x"), comments_part(comments)).build();
  ASSERT_EQ(document.comments.size(), 1u);
  EXPECT_TRUE(document.fields.empty());
}

TEST(Comments, ARangeCrossingATableIsAnchoredAtBothEnds) {
  const std::string body = "<w:p><w:commentRangeStart w:id=\"7\"/><w:r><w:t>start</w:t></w:r></w:p>"
                           "<w:tbl><w:tr><w:tc>" +
                           paragraph("cell") +
                           "</w:tc></w:tr></w:tbl>"
                           "<w:p><w:r><w:t>end</w:t></w:r><w:commentRangeEnd w:id=\"7\"/>"
                           "<w:r><w:commentReference w:id=\"7\"/></w:r></w:p>";
  const model::CanonicalDocument document =
      with_comments(body, comments_part(comment("7", "", paragraph("note")))).build();
  ASSERT_EQ(document.comments.size(), 1u);
  EXPECT_EQ(document.comments[0].range_start, "body.block[0].run[0]");
  EXPECT_EQ(document.comments[0].range_end, "body.block[2].run[1]");
  EXPECT_THAT(document.comments[0].anchor_locations,
              ElementsAre("body.block[0]", "body.block[2]", "body.block[2].run[1]"));
}

TEST(Comments, ARangeRecordedTwiceAtOnePlaceStillHasItsEnds) {
  const std::string body = "<w:p><w:commentRangeStart w:id=\"1\"/><w:commentRangeStart w:id=\"1\"/>"
                           "<w:r><w:t>a</w:t></w:r><w:commentRangeEnd w:id=\"1\"/></w:p>"
                           "<w:p><w:commentRangeEnd w:id=\"1\"/></w:p>";
  const model::CanonicalDocument document =
      with_comments(body, comments_part(comment("1", "", "<w:p/>"))).build();
  ASSERT_EQ(document.comments.size(), 1u);
  EXPECT_EQ(document.comments[0].range_start, "body.block[0].run[0]");
  EXPECT_FALSE(document.comments[0].range_end);  // two distinct ends
}

TEST(Comments, NoRelationshipMeansNoComments) {
  const model::CanonicalDocument document =
      PackageBuilder(paragraph("x")).part("word/comments.xml", comments_part(comment("1", "", "<w:p/>"))).build();
  EXPECT_TRUE(document.comments.empty());
}

TEST(Comments, StructuralFaultsStopTheBuild) {
  const std::string parse = "unable to parse OOXML part ";
  struct Case {
    std::string_view label;
    std::string comments;
    std::string extended;
    std::string message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"no root", part_xml("other", ""), "",
            parse + "word/comments.xml while building D1 model: missing <w:comments> root"},
           {"shared identity",
            comments_part(comment("1", "", identified_paragraph("AA", "a")) + comment("2", "", identified_paragraph("AA", "b"))),
            "", parse + "word/comments.xml while building D1 model: duplicate comment paragraph identity AA"},
           {"legacy yes", comments_part(comment("3", "w:done=\"yes\"", "<w:p/>")), "",
            parse + "word/comments.xml while building D1 model: comment 3 has unknown legacy resolved state yes"},
           {"no id", comments_part("<w:comment>" + paragraph("a") + "</w:comment>"), "",
            parse + "word/comments.xml while building D1 model: comment is missing a numeric @w:id"},
           {"unknown done", comments_part(comment("1", "", identified_paragraph("AA", "a"))),
            extensions("<w15:commentEx w15:paraId=\"AA\" w15:done=\"maybe\"/>"),
            parse + "word/commentsExtended.xml while building D1 model: commentEx 1 has unknown resolved state maybe"},
           {"two extensions for one comment",
            comments_part(comment("1", "", identified_paragraph("AA", "a") + identified_paragraph("BB", "b"))),
            extensions("<w15:commentEx w15:paraId=\"AA\"/><w15:commentEx w15:paraId=\"BB\"/>"),
            parse + "word/commentsExtended.xml while building D1 model: duplicate commentEx identity for comment 1"},
       }) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(with_comments(paragraph("x"), c.comments, c.extended).failure(), c.message);
  }
  // A relationship to a part the package lacks.
  EXPECT_EQ(PackageBuilder(paragraph("x")).relationship("rIdC", "comments", "comments.xml").failure(),
            parse + "word/comments.xml while building D1 model: part is missing from package");
  EXPECT_THAT(with_comments(paragraph("x"), comments_part(comment("1", "", "<w:p/>")), "<a>\xff</a>").failure(),
              testing::StartsWith("unable to decode OOXML part word/commentsExtended.xml as UTF-8 while building D1 "
                                  "model: "));
}

}  // namespace
}  // namespace penlark::ooxml
