#pragma once
// The D7 track-revisions recording state: whether word/settings.xml switches
// the recording of tracked changes on, what was found, and one reason code.
// Never fails: a missing, undecodable or malformed settings part means
// recording is off, with its reason.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "platform/json/json.hpp"

namespace penlark::ooxml {

inline constexpr std::string_view kTrackRevisionsStateModelVersion = "penlark-d7-track-revisions-state-v1";

struct TrackRevisionsStateRecord {
  std::string model_version;
  std::string stage_id;
  std::string stage_name;
  bool track_revisions_enabled = false;
  bool settings_part_present = false;
  bool settings_xml_well_formed = true;
  std::string source_part;
  std::optional<std::string> source_element;
  // Exactly one reason code.
  std::vector<std::string> support_markers;

  bool operator==(const TrackRevisionsStateRecord&) const = default;
};

// Reads the first w:trackRevisions (any depth, any namespace) of
// word/settings.xml (name ignoring ASCII case); needs the part list only.
TrackRevisionsStateRecord read_track_revisions_state(std::span<const opc::PackagePartEntry> parts);

// Pretty JSON, two-space indentation, fields in record order, an absent
// source_element as null.
std::string track_revisions_state_json(const TrackRevisionsStateRecord& record);

// The value tree of session replies: every key present, keys in byte order.
platform::json::Value track_revisions_state_to_value(const TrackRevisionsStateRecord& record);

// "Penlark D7 Track Revisions State\nStage: D7\n\nEnabled: true\nSource:
// word/settings.xml\n".
std::string track_revisions_state_text(const TrackRevisionsStateRecord& record);

}  // namespace penlark::ooxml
