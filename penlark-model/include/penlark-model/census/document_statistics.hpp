#pragma once
// The document statistics record that the statistics command reports, and the
// document-level marker that records the track-revisions state.

#include <cstdint>
#include <string>

#include "penlark-model/records/shared.hpp"

namespace penlark::model {

// Whether the counts are claimed identical to the reference word processor's;
// the statistics builder sets every claim to false.
struct StatisticsClaims {
  bool shell_status_bar_ui = false;
  bool word_surface_identity = false;
  bool word_page_count_parity = false;
  bool word_line_count_parity = false;
  bool word_word_count_parity = false;

  bool operator==(const StatisticsClaims&) const = default;
};

// The document statistics, fields in the order of their JSON form.
struct DocumentStatisticsSnapshot {
  std::string schema;
  std::string model_version;
  std::string stage_id;
  std::string stage_name;
  std::string backlog_id;
  std::string statistics_kind;
  std::string count_scope;
  std::uint64_t page_count = 0;
  std::string page_count_source;
  std::uint64_t paragraph_count = 0;
  std::string paragraph_count_source;
  std::uint64_t line_count = 0;
  std::string line_count_source;
  std::uint64_t word_count = 0;
  std::string word_count_source;
  std::uint64_t body_paragraph_count = 0;
  std::uint64_t body_word_count = 0;
  std::uint64_t non_body_paragraph_count = 0;
  std::uint64_t non_body_word_count = 0;
  std::uint64_t table_count = 0;
  std::uint64_t image_count = 0;
  std::uint64_t footnote_count = 0;
  std::uint64_t endnote_count = 0;
  std::uint64_t comment_count = 0;
  std::uint64_t field_count = 0;
  std::uint64_t tracked_change_count = 0;
  std::uint64_t object_count = 0;
  // Always `document_support_marker_count` + `layout_support_marker_count`.
  std::uint64_t support_marker_count = 0;
  std::uint64_t document_support_marker_count = 0;
  std::uint64_t layout_support_marker_count = 0;
  StatisticsClaims claims;

  bool operator==(const DocumentStatisticsSnapshot&) const = default;
};

// The document-level marker of the track-revisions state at `location`:
// "track-revisions-enabled" or "track-revisions-default-off".
DocumentSupportMarker build_track_revisions_marker(bool enabled, std::string location);

}  // namespace penlark::model
