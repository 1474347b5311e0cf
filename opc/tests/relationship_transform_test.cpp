#include "relationship_transform.hpp"

#include <gtest/gtest.h>

namespace opc {
namespace {

constexpr std::string_view kRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId3\" Type=\"urn:t/core\" Target=\"docProps/core.xml\"/>"
    "<Relationship Id=\"rId1\" Type=\"urn:t/doc\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"urn:t/link\" Target=\"http://x/?a=1&amp;b\" TargetMode=\"External\"/>"
    "<Relationship Id=\"rId9\" Type=\"urn:t/origin\" Target=\"_xmlsignatures/origin.sigs\"/>"
    "</Relationships>";

TEST(RelationshipTransform, SelectsByIdAndTypeInIdOrder) {
  auto transformed = apply_relationship_transform(kRels, {{"rId3", "rId2"}, {"urn:t/doc"}});
  ASSERT_TRUE(transformed) << transformed.error();
  EXPECT_EQ(*transformed,
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"urn:t/doc\" Target=\"word/document.xml\" TargetMode=\"Internal\">"
            "</Relationship>"
            "<Relationship Id=\"rId2\" Type=\"urn:t/link\" Target=\"http://x/?a=1&amp;b\" TargetMode=\"External\">"
            "</Relationship>"
            "<Relationship Id=\"rId3\" Type=\"urn:t/core\" Target=\"docProps/core.xml\" TargetMode=\"Internal\">"
            "</Relationship></Relationships>");
  auto none = apply_relationship_transform(kRels, {});
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "</Relationships>");
}

TEST(RelationshipTransform, RefusesWhatTheTransformDoesNotDefine) {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
  struct Case {
    std::string text;
    std::string reason;
  };
  const Case cases[] = {
      {"<Relationships", "часть связей не разбирается как XML: "},
      {"<Relationships xmlns=\"urn:other\"/>", "корень части связей не Relationships из пространства OPC"},
      {"<Relationships " + ns + " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
       "mc:Ignorable=\"x\"/>",
       "в части связей разметка совместимости (markup compatibility) — разбирать не умею"},
      {"<Relationships " + ns + "><Other/></Relationships>",
       "внутри Relationships встречен неизвестный элемент Other — разбирать не умею"},
      {"<Relationships " + ns + " xmlns:x=\"urn:x\"><Relationship Id=\"a\" x:y=\"1\"/></Relationships>",
       "у связи атрибут с пространством имён (urn:x) — разбирать не умею"},
      {"<Relationships " + ns + "><Relationship Id=\"a\"><Relationship/></Relationship></Relationships>",
       "у связи вложенные элементы — разбирать не умею"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto transformed = apply_relationship_transform(c.text, {{"a"}, {}});
    ASSERT_FALSE(transformed);
    EXPECT_TRUE(transformed.error().starts_with(c.reason)) << transformed.error();
  }
}

TEST(RelationshipTransform, SelectorsSkipForeignChildren) {
  auto document = platform::xml::parse_xml_tree(
      "<Transform xmlns:m=\"http://schemas.openxmlformats.org/package/2006/digital-signature\" xmlns:o=\"urn:o\">"
      "<m:RelationshipReference SourceId=\"rId1\"/><RelationshipReference SourceId=\"rId2\"/>"
      "<o:RelationshipReference SourceId=\"rId3\"/><m:RelationshipReference/>"
      "<m:RelationshipsGroupReference SourceType=\"urn:t\"/></Transform>");
  ASSERT_TRUE(document);
  const auto selectors = relationship_transform_selectors(*document, document->root_element());
  EXPECT_EQ(selectors.source_ids, (std::vector<std::string>{"rId1", "rId2"}));
  EXPECT_EQ(selectors.source_types, (std::vector<std::string>{"urn:t"}));
}

}  // namespace
}  // namespace opc
