#include "settings/settings_statistics.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using styles_fixture::kWordNs;
using styles_fixture::parts;

constexpr std::string_view kDetail = "Word statistics excludes text-box, footnote, and endnote body text";

std::string settings_xml(std::string_view body) {
  return "<w:settings" + std::string(kWordNs) + ">" + std::string(body) + "</w:settings>";
}

opc::PackageRelationship settings_relationship(std::string target) {
  opc::PackageRelationship relationship;
  relationship.relationship_part_name = "word/_rels/document.xml.rels";
  relationship.owner_part_name = "word/document.xml";
  relationship.relationship_id = "rId3";
  relationship.relationship_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
  relationship.target = target;
  relationship.resolved_target = std::move(target);
  relationship.target_status = opc::RelationshipTargetStatus::InternalPresent;
  return relationship;
}

TEST(SettingsStatistics, MarksTheSettingThatLeavesSubdocumentsOut) {
  struct Case {
    std::string_view body;
    bool excluded;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"<w:doNotIncludeSubdocsInStats/>", true},
           {R"(<w:doNotIncludeSubdocsInStats w:val="true"/>)", true},
           {R"(<w:doNotIncludeSubdocsInStats w:val=""/>)", true},
           {R"(<w:doNotIncludeSubdocsInStats w:val="no"/>)", true},  // only false, off and 0 switch it off
           {R"(<w:doNotIncludeSubdocsInStats w:val="false"/>)", false},
           {R"(<w:doNotIncludeSubdocsInStats w:val=" OFF "/>)", false},
           {R"(<w:doNotIncludeSubdocsInStats w:val="0"/>)", false},
           {"<w:zoom/>", false},
           {"", false},
           // The first element in document order decides.
           {R"(<w:doNotIncludeSubdocsInStats w:val="0"/><w:doNotIncludeSubdocsInStats/>)", false},
           {"<w:compat><w:doNotIncludeSubdocsInStats/></w:compat>", true},
           // A near name is not the element.
           {"<w:doNotIncludeSubdocsInStatistics/><w:DoNotIncludeSubdocsInStats/>", false},
       }) {
    SCOPED_TRACE(c.body);
    const std::string settings = settings_xml(c.body);
    const auto package = parts({{"word/settings.xml", settings}});
    EXPECT_EQ(statistics_include_subdocuments(package, {}), !c.excluded);
    const auto markers = read_settings_statistics_markers(package, {});
    if (!c.excluded) {
      EXPECT_TRUE(markers.empty());
      continue;
    }
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].kind, "word-statistics-exclude-subdocs");
    EXPECT_EQ(markers[0].location, "word/settings.xml:doNotIncludeSubdocsInStats");
    EXPECT_EQ(markers[0].detail, kDetail);
  }
}

TEST(SettingsStatistics, UnreadableSettingsIncludeSubdocuments) {
  const std::string excluded = settings_xml("<w:doNotIncludeSubdocsInStats/>");
  struct Case {
    std::string_view label;
    std::vector<opc::PackagePartEntry> package;
  };
  std::vector<opc::PackagePartEntry> not_utf8 = parts({{"word/settings.xml", excluded}});
  not_utf8[0].bytes.push_back(0xFF);
  for (const Case& c : std::initializer_list<Case>{
           {"no settings part", parts({{"word/document.xml", "<w:document/>"}})},
           {"not well-formed", parts({{"word/settings.xml", "<w:settings><w:doNotIncludeSubdocsInStats/>"}})},
           {"not UTF-8", not_utf8},
           {"document type declaration", parts({{"word/settings.xml", "<!DOCTYPE s []>" + excluded}})},
       }) {
    SCOPED_TRACE(c.label);
    EXPECT_TRUE(statistics_include_subdocuments(c.package, {}));
    EXPECT_TRUE(read_settings_statistics_markers(c.package, {}).empty());
  }
}

TEST(SettingsStatistics, ReadsTheSettingsPartTheMainDocumentNames) {
  const std::string excluded = settings_xml("<w:doNotIncludeSubdocsInStats/>");
  const std::string included = settings_xml("");
  const std::vector<opc::PackageRelationship> relationships{settings_relationship("word/prefs.xml")};

  // The related part decides, whatever word/settings.xml says, and the
  // marker names it.
  const auto related = parts({{"word/settings.xml", included}, {"word/prefs.xml", excluded}});
  EXPECT_EQ(settings_part_name(related, relationships), "word/prefs.xml");
  EXPECT_FALSE(statistics_include_subdocuments(related, relationships));
  const auto markers = read_settings_statistics_markers(related, relationships);
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].location, "word/prefs.xml:doNotIncludeSubdocsInStats");

  const auto reversed = parts({{"word/settings.xml", excluded}, {"word/prefs.xml", included}});
  EXPECT_TRUE(statistics_include_subdocuments(reversed, relationships));

  // A relationship to a part that is not there falls back to the default
  // name; the part is found ignoring ASCII case.
  const auto fallback = parts({{"Word/Settings.xml", excluded}});
  EXPECT_EQ(settings_part_name(fallback, relationships), "word/settings.xml");
  const auto fallback_markers = read_settings_statistics_markers(fallback, relationships);
  ASSERT_EQ(fallback_markers.size(), 1u);
  EXPECT_EQ(fallback_markers[0].location, "word/settings.xml:doNotIncludeSubdocsInStats");
}

}  // namespace
}  // namespace penlark::ooxml
