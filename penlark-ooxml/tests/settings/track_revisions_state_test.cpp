#include "penlark-ooxml/settings/track_revisions_state.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "styles/styles_fixture.hpp"

namespace penlark::ooxml {
namespace {

using std::nullopt;
using styles_fixture::kWordNs;

std::string settings_with(std::string_view body) {
  return "<w:settings" + std::string(kWordNs) + ">" + std::string(body) + "</w:settings>";
}

TEST(TrackRevisionsState, ReadsTheSettingsPart) {
  struct Case {
    std::string_view label;
    std::string part_name;
    std::string text;
    std::string_view reason;
    bool enabled, present, well_formed, element;
  };
  const std::string off = "d7-track-revisions-state-element-disabled-by-val";
  const std::string on = "d7-track-revisions-state-enabled-from-settings-xml";
  for (const Case& c : std::initializer_list<Case>{
           {"no settings part", "word/document.xml", "<w:document/>",
            "d7-track-revisions-state-settings-part-missing-default-off", false, false, true, false},
           {"not UTF-8", "word/settings.xml", "<w:settings>\xc3</w:settings>",
            "d7-track-revisions-state-settings-part-non-utf8", false, true, false, false},
           {"not well-formed", "word/settings.xml", "<w:settings>", "d7-track-revisions-state-settings-xml-malformed",
            false, true, false, false},
           {"document type declaration", "word/settings.xml", "<!DOCTYPE settings><settings><trackRevisions/></settings>",
            "d7-track-revisions-state-settings-xml-malformed", false, true, false, false},
           {"no element", "word/settings.xml", settings_with("<w:zoom/>"), "d7-track-revisions-state-element-absent",
            false, true, true, false},
           {"no attribute", "word/settings.xml", settings_with("<w:trackRevisions/>"), on, true, true, true, true},
           {"name in capitals", "WORD/SETTINGS.XML", settings_with("<w:trackRevisions/>"), on, true, true, true, true},
           {"val false", "word/settings.xml", settings_with(R"(<w:trackRevisions w:val="false"/>)"), off, false, true,
            true, true},
           {"val FALSE", "word/settings.xml", settings_with(R"(<w:trackRevisions w:val="FALSE"/>)"), off, false, true,
            true, true},
           {"val Off", "word/settings.xml", settings_with(R"(<w:trackRevisions w:val="Off"/>)"), off, false, true, true,
            true},
           {"val 0", "word/settings.xml", settings_with(R"(<w:trackRevisions w:val="0"/>)"), off, false, true, true,
            true},
           {"leading blank", "word/settings.xml", settings_with(R"(<w:trackRevisions w:val=" false"/>)"), on, true,
            true, true, true},
           {"empty val", "word/settings.xml", settings_with(R"(<w:trackRevisions w:val=""/>)"), on, true, true, true,
            true},
           {"val true", "word/settings.xml", settings_with(R"(<w:trackRevisions w:val="true"/>)"), on, true, true, true,
            true},
           {"val 1", "word/settings.xml", settings_with(R"(<w:trackRevisions w:val="1"/>)"), on, true, true, true,
            true},
           {"other prefix, nested", "word/settings.xml",
            R"(<s:settings xmlns:s="urn:x"><s:group><s:trackRevisions s:val="off"/></s:group></s:settings>)", off,
            false, true, true, true},
           {"first element decides", "word/settings.xml",
            settings_with(R"(<w:trackRevisions w:val="0"/><w:trackRevisions/>)"), off, false, true, true, true},
           {"a val of another local name does not count", "word/settings.xml",
            settings_with(R"(<w:trackRevisions w:value="0"/>)"), on, true, true, true, true},
       }) {
    SCOPED_TRACE(c.label);
    const auto parts = styles_fixture::parts({{c.part_name, c.text}});
    const TrackRevisionsStateRecord record = read_track_revisions_state(parts);
    EXPECT_EQ(record.model_version, "penlark-d7-track-revisions-state-v1");
    EXPECT_EQ(record.stage_id, "D7");
    EXPECT_EQ(record.stage_name, "D7 Track Revisions Recording State");
    EXPECT_EQ(record.source_part, "word/settings.xml");
    EXPECT_EQ(record.track_revisions_enabled, c.enabled);
    EXPECT_EQ(record.settings_part_present, c.present);
    EXPECT_EQ(record.settings_xml_well_formed, c.well_formed);
    EXPECT_EQ(record.source_element, c.element ? std::optional<std::string>("w:trackRevisions") : nullopt);
    EXPECT_EQ(record.support_markers, std::vector<std::string>{std::string(c.reason)});
  }
}

TEST(TrackRevisionsState, WritesJsonAndText) {
  const auto on = read_track_revisions_state(
      styles_fixture::parts({{"word/settings.xml", settings_with("<w:trackRevisions/>")}}));
  EXPECT_EQ(track_revisions_state_json(on),
            "{\n"
            "  \"model_version\": \"penlark-d7-track-revisions-state-v1\",\n"
            "  \"stage_id\": \"D7\",\n"
            "  \"stage_name\": \"D7 Track Revisions Recording State\",\n"
            "  \"track_revisions_enabled\": true,\n"
            "  \"settings_part_present\": true,\n"
            "  \"settings_xml_well_formed\": true,\n"
            "  \"source_part\": \"word/settings.xml\",\n"
            "  \"source_element\": \"w:trackRevisions\",\n"
            "  \"support_markers\": [\n"
            "    \"d7-track-revisions-state-enabled-from-settings-xml\"\n"
            "  ]\n"
            "}");
  EXPECT_EQ(track_revisions_state_text(on),
            "Penlark D7 Track Revisions State\nStage: D7\n\nEnabled: true\nSource: word/settings.xml\n");

  const auto missing = read_track_revisions_state({});
  const std::string json = track_revisions_state_json(missing);
  EXPECT_NE(json.find("\"source_element\": null,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"track_revisions_enabled\": false,"), std::string::npos) << json;
  EXPECT_EQ(track_revisions_state_text(missing),
            "Penlark D7 Track Revisions State\nStage: D7\n\nEnabled: false\nSource: word/settings.xml\n");
  // The value tree keeps every key, in byte order, with an absent element as null.
  EXPECT_EQ(platform::json::to_compact(track_revisions_state_to_value(missing)),
            "{\"model_version\":\"penlark-d7-track-revisions-state-v1\",\"settings_part_present\":false,"
            "\"settings_xml_well_formed\":true,\"source_element\":null,\"source_part\":\"word/settings.xml\","
            "\"stage_id\":\"D7\",\"stage_name\":\"D7 Track Revisions Recording State\",\"support_markers\":["
            "\"d7-track-revisions-state-settings-part-missing-default-off\"],\"track_revisions_enabled\":false}");
}

}  // namespace
}  // namespace penlark::ooxml
