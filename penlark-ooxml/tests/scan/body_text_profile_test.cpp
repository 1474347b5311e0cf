#include "penlark-ooxml/scan/body_text_profile.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "penlark-ooxml/read/builder/body_window.hpp"
#include "platform/xml/stream.hpp"
#include "xml/main_namespace_fixture.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

std::string document(std::string_view body) {
  return "<w:document xmlns:w=\"" + std::string(kMainNs) + "\"><w:body>" + std::string(body) +
         "</w:body></w:document>";
}
std::string paragraph(std::string_view text, std::string_view lang = "") {
  std::string run_properties = lang.empty() ? "" : "<w:rPr><w:lang w:val=\"" + std::string(lang) + "\"/></w:rPr>";
  return "<w:p><w:r>" + run_properties + "<w:t>" + std::string(text) + "</w:t></w:r></w:p>";
}
std::string paragraphs(int count) {
  std::string body;
  for (int i = 0; i < count; ++i) body += paragraph("x");
  return body;
}

StreamingBodyIndex index_of(std::string_view text) {
  auto index = build_streaming_body_index(text);
  EXPECT_TRUE(index) << index.error().message();
  return index ? std::move(*index) : StreamingBodyIndex{};
}

// The profile of the whole text in one piece, without fragments.
BodyTextProfile whole_profile(std::string_view text) {
  TextProfileFeed feed;
  BodyStructure body;
  auto scanned = platform::xml::stream_xml_events(
      text, platform::xml::XmlLimits{}, [&](const platform::xml::XmlStreamEvent& e) {
        if (const auto* start = std::get_if<platform::xml::stream_event::StartElement>(&e)) body.enter(*start);
        feed_text_profile_event(feed, e, body);
        if (std::holds_alternative<platform::xml::stream_event::EndElement>(e)) (void)body.leave();
      });
  EXPECT_TRUE(scanned);
  return finish_text_profile(std::move(*feed.profile));
}

TEST(BodyTextProfile, FragmentsAreCutEverySixtyFourBlocks) {
  struct Case {
    int blocks;
    std::size_t fragments;
  };
  for (const Case& c : std::initializer_list<Case>{{0, 1}, {63, 1}, {64, 2}, {65, 2}, {128, 3}}) {
    SCOPED_TRACE(c.blocks);
    const std::string text = document(paragraphs(c.blocks));
    StreamingBodyIndex index = index_of(text);
    ASSERT_TRUE(index.source_fragments);
    ASSERT_EQ(index.source_fragments->size(), c.fragments);
    EXPECT_EQ(index.source_fragments->back().source_end, text.size());
    EXPECT_EQ(index.source_fragments->back().end_depth, 0u);
    if (c.blocks >= 64) {
      const BodySourceFragment& first = index.source_fragments->front();
      EXPECT_EQ(first.source_end, index.blocks[63].source_end);
      EXPECT_EQ(first.end_depth, 2u);  // document and body stay open
      EXPECT_EQ(first.max_depth, 5u);  // document, body, p, r, t
    }
  }
}

TEST(BodyTextProfile, FragmentMarkupFacts) {
  const std::string marked = paragraph("a") +
                             "<w:bookmarkStart w:id=\"7\" w:name=\"b\"/><w:p><w:ins w:id=\"1\"><w:r/></w:ins></w:p>"
                             "<w:bookmarkEnd w:id=\"9\"/><w:permStart w:id=\"2\"/>" +
                             paragraphs(60);
  for (const auto& [binding_name, binding] : main_namespace_fixture::kBindings) {
    SCOPED_TRACE(binding_name);
    const std::string text = main_namespace_fixture::rebind(
        document(marked + paragraphs(10) + "<w:p><w:moveTo w:id=\"3\"/></w:p>"), binding);
    StreamingBodyIndex index = index_of(text);
    ASSERT_TRUE(index.source_fragments);
    ASSERT_EQ(index.source_fragments->size(), 2u);
    const BodySourceFragment& first = (*index.source_fragments)[0];
    EXPECT_EQ(first.highest_bookmark_id, 9u);
    EXPECT_TRUE(first.has_revision_markup);
    EXPECT_TRUE(first.has_insert_delete_markup);
    EXPECT_TRUE(first.has_permission_markup);
    const BodySourceFragment& tail = (*index.source_fragments)[1];
    EXPECT_FALSE(tail.highest_bookmark_id);
    EXPECT_TRUE(tail.has_revision_markup);
    EXPECT_FALSE(tail.has_insert_delete_markup);
    EXPECT_FALSE(tail.has_permission_markup);
  }
}

TEST(BodyTextProfile, MergedFragmentsMatchTheWholeProfile) {
  std::string body;
  for (int i = 0; i < 200; ++i) {
    const char* lang = i % 3 == 0 ? "en-US" : i % 3 == 1 ? "fr-FR" : "";
    body += paragraph(i % 5 == 0 ? "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D" : "hello", lang);
  }
  body += "<w:p><w:r><w:rPr><w:lang w:bidi=\"he-IL\" w:eastAsia=\"ja-JP\"/></w:rPr><w:t>x</w:t></w:r></w:p>";
  const std::string text = document(paragraph("first") + body);
  StreamingBodyIndex index = index_of(text);
  ASSERT_TRUE(index.source_fragments);
  EXPECT_EQ(index.source_fragments->size(), 4u);
  ASSERT_TRUE(index.text_profile);
  EXPECT_EQ(*index.text_profile, whole_profile(text));
  EXPECT_EQ(index.text_profile->first_text_run_language, std::nullopt);  // the first run has none
  EXPECT_EQ(index.text_profile->first_bidi_language, "he-IL");
  ASSERT_GE(index.text_profile->languages.size(), 2u);
  EXPECT_EQ(index.text_profile->languages[0].first, "en-US");
  EXPECT_EQ(index.text_profile->languages[0].second, 67u);
}

TEST(BodyTextProfile, ACutInsideARunDropsTheFragments) {
  // A document element inside a run: the 64th block ends while the run is open.
  const std::string text = "<w:r xmlns:w=\"" + std::string(kMainNs) + "\"><w:document><w:body>" + paragraphs(64) +
                           "</w:body></w:document></w:r>";
  StreamingBodyIndex index = index_of(text);
  EXPECT_EQ(index.blocks.size(), 64u);
  EXPECT_FALSE(index.source_fragments);
  EXPECT_TRUE(index.text_profile);
}

TEST(BodyTextProfile, OverlongTextDropsOnlyTheProfile) {
  const BodyScanLimits limits{.text_profile_value_bytes = 16};
  for (const std::size_t length : {std::size_t{16}, std::size_t{17}}) {
    SCOPED_TRACE(length);
    const bool dropped = length > limits.text_profile_value_bytes;
    for (const std::string& body : {paragraph("a") + paragraph(std::string(length, 'x')),
                                    paragraph("a", std::string(length, 'x')) + paragraph("b")}) {
      auto index = build_streaming_body_index(document(body), limits);
      ASSERT_TRUE(index) << index.error().message();
      EXPECT_EQ(index->blocks.size(), 2u);
      EXPECT_EQ(index->text_profile.has_value(), !dropped);
      EXPECT_EQ(index->source_fragments.has_value(), !dropped);
    }
  }
}

TEST(BodyTextProfile, TagScans) {
  struct Case {
    std::string_view text;
    bool revision, insert_delete;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:ins w:id=\"1\">", true, true},
           {"</w:del>", true, true},
           {"<x:cellMerge/>", true, false},
           {"<w:moveFromRangeStart/>", true, false},
           {"<w:moveTo>", true, false},
           {"<w:tblPrChange>", true, false},
           {"<w:sectPrChange>", true, true},
           {"<w:insideH/>", false, false},
           {"<w:t>ins del</w:t>", false, false},
           {"", false, false},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_revision_markup_tag(c.text), c.revision);
    EXPECT_EQ(has_insert_delete_markup_tag(c.text), c.insert_delete);
  }
}

TEST(BodyTextProfile, HighestBookmarkIds) {
  struct Case {
    std::string_view text;
    std::optional<std::uint32_t> highest;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:bookmarkStart w:id=\"7\"/><w:bookmarkStart w:id=\"3\"/>", 7},
           {"<w:bookmarkStart w:name=\"a\" id='+12'/>", 12},
           {"<w:bookmarkStart w:id=\"4294967295\"/>", 4294967295u},
           {"<w:bookmarkStart w:id=\"4294967296\"/>", std::nullopt},
           {"<w:bookmarkStart w:id=\"x\"/>", std::nullopt},
           {"<w:bookmarkEnd w:id=\"9\"/>", std::nullopt},
           {"<w:bookmarkStart w:id=\"5", std::nullopt},
           {"<wx:bookmarkStart wx:id=\"8\"/>", 8},
           {"<bookmarkStart w:id=\"6\"/>", 6},
           {"<bookmarkStart id=\"2\" w:id=\"6\"/>", 6},
           {"<w:bookmarkStartX w:id=\"3\"/>", std::nullopt},
           {"<w:t>a:bookmarkStart w:id=\"3\"</w:t>", std::nullopt},
           {"<!-- <w:bookmarkStart w:id=\"3\"/> -->", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(highest_bookmark_id_of_tags(c.text, "bookmarkStart"), c.highest);
  }
}

}  // namespace
}  // namespace penlark::ooxml
