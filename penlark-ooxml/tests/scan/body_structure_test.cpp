// The body structure the streaming scans share: roles, the two location
// policies side by side, namespace texts, and several visitors on one pass.

#include "penlark-ooxml/scan/body_structure.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "penlark-ooxml/scan/language_facts.hpp"
#include "penlark-ooxml/scan/permission_ranges.hpp"
#include "penlark-ooxml/scan/revision_groups.hpp"
#include "xml/main_namespace_fixture.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;
using testing::ElementsAre;

constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

std::string document(std::string_view body) {
  return "<w:document xmlns:w=\"" + std::string(kMainNs) + "\"><w:body>" + std::string(body) +
         "</w:body></w:document>";
}

// Records, at every start, what the structure says of the new element.
class Recorder final : public BodyScanVisitor {
 public:
  struct Seen {
    std::string name;
    std::uint8_t roles = 0;
    std::string nearest_table;    // the paragraph's path, or the element's own
    std::string direct_children;  // the same under the other policy
  };

  std::expected<void, std::string> on(const xml::XmlStreamEvent& event, const BodyStructure& body) override {
    if (const auto* start = std::get_if<event::StartElement>(&event)) return started(*start, body);
    if (const auto* end = std::get_if<event::EndElement>(&event)) return ended(*end, body);
    return {};
  }

  std::expected<void, std::string> started(const event::StartElement& start, const BodyStructure& body) {
    const BodyFrame& frame = body.top();
    seen.push_back({std::string(start.name.local), frame.roles, path(body, frame, LocationPolicy::NearestTable),
                    path(body, frame, LocationPolicy::DirectChildren)});
    order.push_back("start " + std::string(start.name.local) + " at depth " + std::to_string(body.depth()));
    return {};
  }
  std::expected<void, std::string> ended(const event::EndElement& end, const BodyStructure& body) {
    order.push_back("end " + std::string(end.name.local) + " at depth " + std::to_string(body.depth()));
    if (refuse_end_of == end.name.local) return std::unexpected(std::string("refused"));
    return {};
  }

  const Seen& first(std::string_view name, std::size_t skip = 0) const {
    for (const Seen& s : seen)
      if (s.name == name && skip-- == 0) return s;
    static const Seen none;
    return none;
  }

  std::vector<Seen> seen;
  std::vector<std::string> order;
  std::string refuse_end_of;

 private:
  static std::string path(const BodyStructure& body, const BodyFrame& frame, LocationPolicy policy) {
    const BodyPlacement& placement = frame.placement(policy);
    if (placement.has(BodyPlacement::Paragraph))
      return body.location_text(policy, placement.paragraph_container) + ".block[" +
             std::to_string(placement.paragraph_index) + "]";
    if (placement.location != kNoLocation) return body.location_text(policy, placement.location);
    return "";
  }
};

Recorder record(std::string_view text) {
  Recorder recorder;
  BodyScanPass pass({&recorder});
  auto scanned = xml::stream_xml_events(text, {}, pass);
  EXPECT_TRUE(scanned) << scanned.error();
  return recorder;
}

TEST(BodyStructure, ClassifiesLocalNamesExactly) {
  struct Case {
    std::string_view local;
    BodyName name;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"p", BodyName::P},
           {"P", BodyName::Other},
           {"pp", BodyName::Other},
           {"tbl", BodyName::Tbl},
           {"sdtContent", BodyName::SdtContent},
           {"moveFromRangeStart", BodyName::MoveFromRangeStart},
           {"moveFromRangeStartX", BodyName::Other},
           {"", BodyName::Other},
       }) {
    SCOPED_TRACE(c.local);
    EXPECT_EQ(classify_body_name(c.local), c.name);
  }
}

TEST(BodyStructure, RolesOfTheBodyAndItsBlocks) {
  const Recorder r = record(document(
      "<w:p/><w:sdt><w:sdtPr/><w:sdtContent><w:tbl/></w:sdtContent><w:sdtContent><w:p/></w:sdtContent></w:sdt>"
      "<w:sdt/><w:moveToRangeEnd/><w:p><w:r><w:body><w:p/></w:body></w:r></w:p>"));
  using F = BodyFrame;
  EXPECT_EQ(r.first("document").roles, F::Document);
  EXPECT_EQ(r.first("body").roles, F::BodyRole | F::BlockContext);
  EXPECT_EQ(r.first("p").roles, F::Block);
  EXPECT_EQ(r.first("sdt").roles, F::BlockControl | F::Block);
  EXPECT_EQ(r.first("sdtPr").roles, 0);
  EXPECT_EQ(r.first("sdtContent").roles, F::RecordedContent | F::BlockContext);
  EXPECT_EQ(r.first("tbl").roles, F::Block);
  // A second content is ordinary; so are its children.
  EXPECT_EQ(r.first("sdtContent", 1).roles, 0);
  EXPECT_EQ(r.first("p", 1).roles, 0);
  EXPECT_EQ(r.first("sdt", 1).roles, F::BlockControl | F::Block);
  EXPECT_EQ(r.first("moveToRangeEnd").roles, 0);
  // Only the document's own body holds blocks.
  EXPECT_EQ(r.first("body", 1).roles, 0);
  EXPECT_EQ(r.first("p", 3).roles, 0);
}

TEST(BodyStructure, TheTwoLocationPoliciesSideBySide) {
  struct Case {
    std::string_view name;
    std::string body;
    // The path of the last paragraph under each policy ("" for none).
    std::string nearest_table, direct_children;
  };
  const std::string p = "<w:p/>";
  for (const Case& c : std::initializer_list<Case>{
           {"body paragraphs", p + p, "body.block[1]", "body.block[1]"},
           {"a bookmark takes a block", "<w:bookmarkStart w:id=\"1\"/>" + p, "body.block[1]", "body.block[1]"},
           {"section and move range ends", "<w:moveFromRangeEnd/><w:sectPr/>" + p, "body.block[2]", "body.block[0]"},
           {"a control with content is transparent", p + "<w:sdt><w:sdtContent>" + p + "</w:sdtContent></w:sdt>",
            "body.block[1]", "body.block[1]"},
           {"a control without content", "<w:sdt/>" + p, "body.block[0]", "body.block[1]"},
           {"a cell", "<w:tbl><w:tr><w:tc><w:tcPr/>" + p + "</w:tc></w:tr></w:tbl>",
            "body.block[0].row[0].cell[0].block[0]", "body.block[0].row[0].cell[0].block[0]"},
           {"a content control in a cell",
            "<w:tbl><w:tr><w:tc>" + p + "<w:sdt><w:sdtContent>" + p + "</w:sdtContent></w:sdt></w:tc></w:tr></w:tbl>",
            "", "body.block[0].row[0].cell[0].block[1]"},
           {"a row inside a row-level content control",
            "<w:tbl><w:tr/><w:sdt><w:sdtContent><w:tr><w:tc>" + p + "</w:tc></w:tr></w:sdtContent></w:sdt></w:tbl>",
            "body.block[0].row[1].cell[0].block[0]", "body.block[0].row[1].cell[0].block[0]"},
           {"a table in a text box in a cell",
            "<w:tbl><w:tr><w:tc><w:p><w:r><w:txbxContent><w:tbl><w:tr><w:tc>" + p +
                "</w:tc></w:tr></w:tbl></w:txbxContent></w:r></w:p></w:tc></w:tr></w:tbl>",
            "body.block[0].row[1].cell[0].block[0]", ""},
       }) {
    SCOPED_TRACE(c.name);
    const Recorder r = record(document(c.body));
    const Recorder::Seen* last = nullptr;
    for (const Recorder::Seen& s : r.seen)
      if (s.name == "p") last = &s;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->nearest_table, c.nearest_table);
    EXPECT_EQ(last->direct_children, c.direct_children);
  }
}

TEST(BodyStructure, TheMainNamespaceUnderAnyPrefix) {
  const std::string body = document("<w:p/><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>");
  for (const auto& [binding_name, binding] : main_namespace_fixture::kBindings) {
    SCOPED_TRACE(binding_name);
    const Recorder r = record(main_namespace_fixture::rebind(body, binding));
    EXPECT_EQ(r.first("p", 1).direct_children, "body.block[1].row[0].cell[0].block[0]");
    EXPECT_EQ(r.first("p", 1).nearest_table, "body.block[1].row[0].cell[0].block[0]");
  }
}

TEST(BodyStructure, StartsComeBeforeTheVisitorsAndEndsAfterThem) {
  Recorder first, second;
  BodyScanPass pass({&first, &second});
  ASSERT_TRUE(xml::stream_xml_events(document("<w:p/>"), {}, pass));
  EXPECT_THAT(first.order, ElementsAre("start document at depth 1", "start body at depth 2", "start p at depth 3",
                                       "end p at depth 3", "end body at depth 2", "end document at depth 1"));
  EXPECT_EQ(first.order, second.order);
  EXPECT_TRUE(pass.structure().empty());
}

TEST(BodyStructure, AVisitorsErrorStopsThePass) {
  Recorder first, second;
  first.refuse_end_of = "p";
  BodyScanPass pass({&first, &second});
  auto scanned = xml::stream_xml_events(document("<w:p/><w:p/>"), {}, pass);
  ASSERT_FALSE(scanned);
  EXPECT_EQ(scanned.error(), "refused");
  // The second visitor never saw the refused end.
  EXPECT_EQ(second.order.back(), "start p at depth 3");

  xml::XmlElementName name{.local = "p"};
  BodyScanPass empty({&second});
  auto underflow = empty.visit(xml::XmlStreamEvent(event::EndElement{name}));
  ASSERT_FALSE(underflow);
  EXPECT_EQ(underflow.error(), "body structure stack underflow");
}

TEST(BodyStructure, SeveralVisitorsRideOnePass) {
  const std::string text = document(
      "<w:p><w:permStart w:id=\"1\"/><w:r><w:rPr><w:lang w:val=\"fr-FR\"/></w:rPr><w:t>abc</w:t></w:r></w:p>"
      "<w:p><w:ins w:id=\"4\" w:author=\"A\"><w:r><w:t>de</w:t></w:r></w:ins><w:permEnd w:id=\"1\"/></w:p>");
  BodyIndexScanState language_alone, language;
  RevisionGroupScan revisions_alone, revisions;
  PermissionRangeTracker permissions_alone{"word/document.xml", "word/document.xml"};
  PermissionRangeTracker permissions{"word/document.xml", "word/document.xml"};
  for (BodyScanVisitor* alone : std::initializer_list<BodyScanVisitor*>{&language_alone, &revisions_alone,
                                                                         &permissions_alone}) {
    BodyScanPass pass({alone});
    ASSERT_TRUE(xml::stream_xml_events(text, {}, pass));
  }
  BodyScanPass fused({&language, &revisions, &permissions});
  ASSERT_TRUE(xml::stream_xml_events(text, {}, fused));
  EXPECT_EQ(finish_streaming_body_index(std::move(language)), finish_streaming_body_index(std::move(language_alone)));
  EXPECT_EQ(collect_revision_group_spans(revisions), collect_revision_group_spans(revisions_alone));
  const auto markers = std::move(permissions).take_events();
  EXPECT_EQ(markers, std::move(permissions_alone).take_events());
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[1].location, "body.block[1]");
}

TEST(NamespaceTexts, OneSharedTextPerScopeWithinABudget) {
  auto root = xml::new_root_namespace_scope();
  const std::array<xml::XmlNamespaceScope::Declaration, 2> declarations{{{"w", kMainNs}, {"q", "urn:\"q\"&<\t"}}};
  auto scope = root->with(declarations);
  NamespaceTexts texts(1000);
  auto text = texts.text_of(*scope);
  ASSERT_TRUE(text);
  EXPECT_EQ(**text, " xmlns=\"\" xmlns:q=\"urn:&quot;q&quot;&amp;&lt;&#9;\" xmlns:w=\"" + std::string(kMainNs) + "\"");
  auto again = texts.text_of(*scope);
  ASSERT_TRUE(again);
  EXPECT_EQ(text->get(), again->get());

  NamespaceTexts small((*text)->size());
  EXPECT_TRUE(small.text_of(*scope));
  EXPECT_FALSE(small.text_of(*root));
  EXPECT_EQ(small.budget(), (*text)->size());
}

}  // namespace
}  // namespace penlark::ooxml
