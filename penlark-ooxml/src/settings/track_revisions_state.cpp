// The track-revisions recording state of a package and its two report forms.
// Every way the settings part can be missing or broken maps to recording off
// with its own reason code, so callers never see an error.

#include "penlark-ooxml/settings/track_revisions_state.hpp"

#include "styles/theme_colour_map.hpp"
#include "xml/xml_lookups.hpp"
#include "platform/text/ascii.hpp"
#include "platform/json/record.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kSettingsPart = "word/settings.xml";
constexpr std::string_view kSourceElement = "w:trackRevisions";

struct Outcome {
  std::string_view reason;
  bool enabled = false;
  bool present = true;
  bool well_formed = true;
  bool element_found = false;
};

Outcome read_outcome(std::span<const opc::PackagePartEntry> parts) {
  const opc::PackagePartEntry* part = find_package_part_by_name(parts, kSettingsPart);
  if (part == nullptr) return {"d7-track-revisions-state-settings-part-missing-default-off", false, false};
  const auto text = platform::text::validate_utf8(part->bytes);
  if (!text) return {"d7-track-revisions-state-settings-part-non-utf8", false, true, false};
  const auto doc = platform::xml::parse_xml_tree(*text);
  if (!doc) return {"d7-track-revisions-state-settings-xml-malformed", false, true, false};
  const NodeId element = find_first_element_named(*doc, doc->document(), "trackRevisions");
  if (element == platform::xml::kNoNode) return {"d7-track-revisions-state-element-absent"};
  // No val, or an empty one, switches recording on; the value is neither
  // trimmed nor matched with other than ASCII case folding.
  const auto value = get_attr_by_local_name(*doc, element, "val");
  if (value && !value->empty()) {
    const std::string lowered = platform::text::ascii_lowercase(*value);
    if (lowered == "false" || lowered == "off" || lowered == "0")
      return {"d7-track-revisions-state-element-disabled-by-val", false, true, true, true};
  }
  return {"d7-track-revisions-state-enabled-from-settings-xml", true, true, true, true};
}

}  // namespace
}  // namespace penlark::ooxml

template <>
struct platform::json::RecordTraits<penlark::ooxml::TrackRevisionsStateRecord> {
  using R = penlark::ooxml::TrackRevisionsStateRecord;
  static constexpr std::string_view name = "TrackRevisionsStateRecord";
  static constexpr auto fields = Fields{
      field("model_version", &R::model_version),
      field("stage_id", &R::stage_id),
      field("stage_name", &R::stage_name),
      field("track_revisions_enabled", &R::track_revisions_enabled),
      field("settings_part_present", &R::settings_part_present),
      field("settings_xml_well_formed", &R::settings_xml_well_formed),
      field("source_part", &R::source_part),
      field("source_element", &R::source_element, Absent::Null),
      field("support_markers", &R::support_markers),
  };
};

namespace penlark::ooxml {

TrackRevisionsStateRecord read_track_revisions_state(std::span<const opc::PackagePartEntry> parts) {
  const Outcome outcome = read_outcome(parts);
  TrackRevisionsStateRecord record;
  record.model_version = std::string(kTrackRevisionsStateModelVersion);
  record.stage_id = "D7";
  record.stage_name = "D7 Track Revisions Recording State";
  record.track_revisions_enabled = outcome.enabled;
  record.settings_part_present = outcome.present;
  record.settings_xml_well_formed = outcome.well_formed;
  record.source_part = std::string(kSettingsPart);
  if (outcome.element_found) record.source_element = std::string(kSourceElement);
  record.support_markers.emplace_back(outcome.reason);
  return record;
}

std::string track_revisions_state_json(const TrackRevisionsStateRecord& record) {
  return platform::json::write_readable(record);
}

platform::json::Value track_revisions_state_to_value(const TrackRevisionsStateRecord& record) {
  return platform::json::to_value(record);
}

std::string track_revisions_state_text(const TrackRevisionsStateRecord& record) {
  return "Penlark D7 Track Revisions State\nStage: " + record.stage_id +
         "\n\nEnabled: " + (record.track_revisions_enabled ? "true" : "false") + "\nSource: " + record.source_part +
         "\n";
}

}  // namespace penlark::ooxml
