#pragma once
// Permission range markers of one story part, located while its events stream
// past: every `permStart` and `permEnd` gets the text path of the block it
// sits in ("body.block[1].row[0].cell[1].block[0]" in the main part,
// "word/header1.xml.block[2]" elsewhere, "<part>.permission" when there is
// none). Block-level content controls with content are transparent; opaque
// ones count as one block. Memory grows with nesting depth and the number of
// markers only. An end event with no open element fails with "permission
// stack underflow"; an opaque control ending after its container fails with
// "opaque permission SDT owner left the stack". Every marker keeps its own
// copy of a location that grows with the table nesting, so the copies share
// one byte budget; a part past it fails with "permission marker locations
// exceed the configured limit".

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "penlark-ooxml/scan/body_scan_limits.hpp"
#include "platform/xml/stream.hpp"

namespace penlark::ooxml {

struct PermissionMarkerAttribute {
  std::string local;
  std::optional<std::string> namespace_uri;
  std::string value;

  bool operator==(const PermissionMarkerAttribute&) const = default;
};

struct PermissionMarkerEvent {
  std::string name;  // "permStart" or "permEnd"
  std::vector<PermissionMarkerAttribute> attributes;  // in document order
  std::string location;

  bool operator==(const PermissionMarkerEvent&) const = default;
};

class PermissionRangeTracker {
 public:
  // Body block addressing when the names are equal, paragraph counting
  // otherwise.
  PermissionRangeTracker(std::string part_name, std::string main_part_name, const BodyScanLimits& limits = {});

  std::expected<void, std::string> apply(const platform::xml::XmlStreamEvent& event);
  std::vector<PermissionMarkerEvent> take_events() && { return std::move(events_); }

 private:
  enum class Name : std::uint8_t { body, tbl, tr, tc, tc_pr, sdt, sdt_content, p, sect_pr, move_range_end, other };
  struct Frame {
    Name name = Name::other;
    bool has_container = false;
    std::size_t container_index = 0;
    std::optional<std::string> location;
    std::uint64_t child_block_count = 0;
    bool is_table_row = false;
    bool is_table_cell = false;
    bool sdt_content_seen = false;
  };

  std::expected<void, std::string> start(const platform::xml::stream_event::StartElement& element);
  std::expected<void, std::string> end();
  std::optional<std::string> next_location(Frame& container, std::string_view segment);
  std::expected<void, std::string> charge_location(std::size_t bytes);

  std::string part_name_;
  std::string main_part_name_;
  std::vector<Frame> frames_;
  std::vector<PermissionMarkerEvent> events_;
  std::vector<std::size_t> pending_starts_;
  std::optional<std::string> last_block_location_;
  std::uint64_t paragraph_count_ = 0;
  std::uint64_t location_bytes_ = 0;  // held by `events_`
  std::uint64_t location_budget_ = 0;
  std::vector<std::size_t> open_paragraphs_;  // indexes of "p" frames
  // The latest `permStart` event for each id, to pair a `permEnd` in O(1).
  std::unordered_map<std::string, std::size_t> latest_start_by_id_;
};

// A tracker for the main part `part_name` (body block addressing).
PermissionRangeTracker start_permission_tracking(std::string_view part_name, const BodyScanLimits& limits = {});
std::expected<void, std::string> track_permission_range_event(PermissionRangeTracker& tracker,
                                                              const platform::xml::XmlStreamEvent& event);
std::vector<PermissionMarkerEvent> finish_permission_tracking(PermissionRangeTracker&& tracker);

// A failed scan: the part and the tokenizer's or the tracker's message.
struct PermissionScanError {
  std::string part_name;
  std::string message;

  bool operator==(const PermissionScanError&) const = default;
};

// The markers of one story part, streamed under the default XML limits;
// `main_part_name` decides between body block addressing (the part is the
// main part) and paragraph counting.
std::expected<std::vector<PermissionMarkerEvent>, PermissionScanError> scan_part_permission_markers(
    std::string_view text, std::string_view part_name, std::string_view main_part_name);

}  // namespace penlark::ooxml
