// The permission range tracker: paragraph locations come from the body
// structure as paragraphs start; the open paragraphs' locations are kept on a
// side stack and the latest start of each id in a map, so no marker walks
// the stack or the event list.

#include "penlark-ooxml/scan/permission_ranges.hpp"

#include <fmt/format.h>

#include <variant>

#include "scan/analysis_text.hpp"

namespace penlark::ooxml {
namespace {

using analysis_text::is_name;

namespace xml = platform::xml;
namespace event = platform::xml::stream_event;

std::optional<std::string_view> first_id(std::span<const xml::XmlStreamAttribute> attributes) {
  for (const xml::XmlStreamAttribute& attribute : attributes)
    if (is_name(attribute.local, "id")) return attribute.value;
  return std::nullopt;
}

}  // namespace

PermissionRangeTracker::PermissionRangeTracker(std::string part_name, std::string main_part_name,
                                               const BodyScanLimits& limits)
    : part_name_(std::move(part_name)),
      main_part_(part_name_ == main_part_name),
      location_budget_(limits.permission_location_bytes) {}

std::expected<void, std::string> PermissionRangeTracker::charge_location(std::size_t bytes) {
  location_bytes_ += bytes;
  if (location_bytes_ > location_budget_)
    return std::unexpected(std::string("permission marker locations exceed the configured limit"));
  return {};
}

std::expected<void, std::string> PermissionRangeTracker::on(const xml::XmlStreamEvent& event,
                                                            const BodyStructure& body) {
  using Result = std::expected<void, std::string>;
  return std::visit(Overloaded{
                        [&](const event::StartElement& element) { return start(element, body); },
                        [&](const event::EndElement&) -> Result {
                          if (body.top().name == BodyName::P) open_paragraphs_.pop_back();
                          return {};
                        },
                        [](const auto&) -> Result { return {}; },
                    },
                    event);
}

std::expected<void, std::string> PermissionRangeTracker::start(const event::StartElement& element,
                                                               const BodyStructure& body) {
  const BodyFrame& frame = body.top();
  std::optional<std::string> location;
  if (frame.name == BodyName::P) {
    if (!main_part_) {
      location = fmt::format("{}.block[{}]", part_name_, paragraph_count_);
    } else if (const BodyPlacement& placement = frame.placement(LocationPolicy::DirectChildren);
               placement.has(BodyPlacement::Paragraph)) {
      location = body.location_text(LocationPolicy::DirectChildren, placement.location);
    }
    ++paragraph_count_;
    if (location) {
      for (std::size_t pending : pending_starts_) {
        if (auto charged = charge_location(location->size()); !charged) return charged;
        events_[pending].location = *location;
      }
      pending_starts_.clear();
      last_block_location_ = location;
    }
  }

  const bool is_start = frame.name == BodyName::PermStart;
  if (is_start || frame.name == BodyName::PermEnd) {
    const std::optional<std::string_view> id = first_id(element.attributes);
    bool may_borrow = false;
    if (!is_start && id) {
      if (auto latest = latest_start_by_id_.find(std::string(*id)); latest != latest_start_by_id_.end())
        may_borrow = !events_[latest->second].location.ends_with(".permission");
    }
    PermissionMarkerEvent marker;
    marker.name = std::string(element.name.local);
    for (const xml::XmlStreamAttribute& attribute : element.attributes)
      marker.attributes.push_back({std::string(attribute.local),
                                   attribute.namespace_uri ? std::optional<std::string>(*attribute.namespace_uri)
                                                           : std::nullopt,
                                   std::string(attribute.value)});
    if (!open_paragraphs_.empty() && open_paragraphs_.back()) {
      marker.location = *open_paragraphs_.back();
    } else if (may_borrow && last_block_location_) {
      marker.location = *last_block_location_;
    } else {
      marker.location = part_name_ + ".permission";
    }
    if (auto charged = charge_location(marker.location.size()); !charged) return charged;
    const std::size_t index = events_.size();
    events_.push_back(std::move(marker));
    if (is_start) {
      if (id) latest_start_by_id_.insert_or_assign(std::string(*id), index);
      if (open_paragraphs_.empty()) pending_starts_.push_back(index);
    }
  }

  if (frame.name == BodyName::P) open_paragraphs_.push_back(std::move(location));
  return {};
}

std::expected<std::vector<PermissionMarkerEvent>, PermissionScanError> scan_part_permission_markers(
    std::string_view text, std::string_view part_name, std::string_view main_part_name,
    const BodyScanLimits& limits) {
  PermissionRangeTracker tracker{std::string(part_name), std::string(main_part_name), limits};
  BodyScanPass pass({&tracker});
  auto scanned = xml::stream_xml_events(text, xml::XmlLimits{}, pass);
  if (!scanned) return std::unexpected(PermissionScanError{std::string(part_name), std::move(scanned.error())});
  return std::move(tracker).take_events();
}

}  // namespace penlark::ooxml
