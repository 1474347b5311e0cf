#pragma once
// Permission range markers of one story part, located while its events stream
// past: every `permStart` and `permEnd` gets the text path of the paragraph
// it sits in ("body.block[1].row[0].cell[1].block[0]" in the main part, as the
// body structure locates it; "word/header1.xml.block[2]" elsewhere, counting
// paragraphs; "<part>.permission" when there is none). Memory grows with
// nesting depth and the number of markers only. Every marker keeps its own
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
#include "penlark-ooxml/scan/body_structure.hpp"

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

// A visitor of a body scan pass.
class PermissionRangeTracker final : public BodyScanVisitor {
 public:
  // Body block addressing when the names are equal, paragraph counting
  // otherwise.
  PermissionRangeTracker(std::string part_name, std::string main_part_name, const BodyScanLimits& limits = {});

  std::expected<void, std::string> on(const platform::xml::XmlStreamEvent& event, const BodyStructure& body) override;

  std::vector<PermissionMarkerEvent> take_events() && { return std::move(events_); }

 private:
  std::expected<void, std::string> start(const platform::xml::stream_event::StartElement& element,
                                         const BodyStructure& body);
  std::expected<void, std::string> charge_location(std::size_t bytes);

  std::string part_name_;
  bool main_part_ = false;
  std::vector<PermissionMarkerEvent> events_;
  std::vector<std::size_t> pending_starts_;
  std::optional<std::string> last_block_location_;
  std::uint64_t paragraph_count_ = 0;
  std::uint64_t location_bytes_ = 0;  // held by `events_`
  std::uint64_t location_budget_ = 0;
  // The locations of the open paragraphs, innermost last.
  std::vector<std::optional<std::string>> open_paragraphs_;
  // The latest `permStart` event for each id, to pair a `permEnd` in O(1).
  std::unordered_map<std::string, std::size_t> latest_start_by_id_;
};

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
    std::string_view text, std::string_view part_name, std::string_view main_part_name,
    const BodyScanLimits& limits = {});

}  // namespace penlark::ooxml
