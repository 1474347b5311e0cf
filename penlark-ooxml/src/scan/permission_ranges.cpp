// The permission range tracker: one frame per open element, locations built
// as blocks, rows and cells start, markers located when they are met. Open
// paragraphs are kept on a side stack and the latest start of each id in a
// map, so no marker walks the stack or the event list.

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
      main_part_name_(std::move(main_part_name)),
      location_budget_(limits.permission_location_bytes) {}

std::expected<void, std::string> PermissionRangeTracker::apply(const xml::XmlStreamEvent& e) {
  switch (e.index()) {
    case 0: return start(std::get<event::StartElement>(e));
    case 1: return end();
    default: return {};
  }
}

std::optional<std::string> PermissionRangeTracker::next_location(Frame& container, std::string_view segment) {
  std::optional<std::string> location;
  if (container.name == Name::body) {
    location = fmt::format("body.{}[{}]", segment, container.child_block_count);
  } else if (container.location) {
    location = fmt::format("{}.{}[{}]", *container.location, segment, container.child_block_count);
  }
  ++container.child_block_count;
  return location;
}

std::expected<void, std::string> PermissionRangeTracker::charge_location(std::size_t bytes) {
  location_bytes_ += bytes;
  if (location_bytes_ > location_budget_)
    return std::unexpected(std::string("permission marker locations exceed the configured limit"));
  return {};
}

std::expected<void, std::string> PermissionRangeTracker::start(const event::StartElement& element) {
  const std::string_view local = element.name.local;
  Frame frame;
  if (is_name(local, "body")) frame.name = Name::body;
  else if (is_name(local, "tbl")) frame.name = Name::tbl;
  else if (is_name(local, "tr")) frame.name = Name::tr;
  else if (is_name(local, "tc")) frame.name = Name::tc;
  else if (is_name(local, "tcPr")) frame.name = Name::tc_pr;
  else if (is_name(local, "sdt")) frame.name = Name::sdt;
  else if (is_name(local, "sdtContent")) frame.name = Name::sdt_content;
  else if (is_name(local, "p")) frame.name = Name::p;
  else if (is_name(local, "sectPr")) frame.name = Name::sect_pr;
  else if (is_name(local, "moveToRangeEnd") || is_name(local, "moveFromRangeEnd")) frame.name = Name::move_range_end;

  // The block container of the new element.
  std::optional<std::size_t> container;
  if (!frames_.empty()) {
    const Frame& top = frames_.back();
    if (top.name == Name::tc || top.name == Name::tr || top.name == Name::tbl || top.name == Name::body) {
      container = frames_.size() - 1;
    } else if (top.name == Name::sdt_content && top.has_container) {
      container = top.container_index;
    }
  }

  if (frame.name == Name::sdt_content) {
    if (!frames_.empty() && frames_.back().name == Name::sdt && !frames_.back().sdt_content_seen) {
      Frame& sdt = frames_.back();
      sdt.sdt_content_seen = true;
      frame.has_container = sdt.has_container;
      frame.container_index = sdt.container_index;
    }
    frames_.push_back(std::move(frame));
    return {};
  }
  if (frame.name == Name::sdt) {
    frame.has_container = container.has_value();
    frame.container_index = container.value_or(0);
    frames_.push_back(std::move(frame));
    return {};
  }

  if (container) {
    Frame& owner = frames_[*container];
    switch (owner.name) {
      case Name::body:
        if (frame.name != Name::sect_pr && frame.name != Name::move_range_end)
          frame.location = next_location(owner, "block");
        break;
      case Name::tbl:
        if (frame.name == Name::tr) {
          frame.location = next_location(owner, "row");
          frame.is_table_row = true;
        }
        break;
      case Name::tr:
        if (owner.is_table_row && frame.name == Name::tc) {
          frame.location = next_location(owner, "cell");
          frame.is_table_cell = true;
        }
        break;
      case Name::tc:
        if (owner.is_table_cell && frame.name != Name::tc_pr) frame.location = next_location(owner, "block");
        break;
      default: break;
    }
  }

  if (frame.name == Name::p) {
    if (part_name_ != main_part_name_) frame.location = fmt::format("{}.block[{}]", part_name_, paragraph_count_);
    ++paragraph_count_;
    if (frame.location) {
      for (std::size_t pending : pending_starts_) {
        if (auto charged = charge_location(frame.location->size()); !charged) return charged;
        events_[pending].location = *frame.location;
      }
      pending_starts_.clear();
      last_block_location_ = frame.location;
    }
  }

  const bool is_start = is_name(local, "permStart");
  if (is_start || is_name(local, "permEnd")) {
    const std::optional<std::string_view> id = first_id(element.attributes);
    bool may_borrow = false;
    if (!is_start && id) {
      if (auto latest = latest_start_by_id_.find(std::string(*id)); latest != latest_start_by_id_.end())
        may_borrow = !events_[latest->second].location.ends_with(".permission");
    }
    const std::optional<std::string>* paragraph_location =
        open_paragraphs_.empty() ? nullptr : &frames_[open_paragraphs_.back()].location;
    PermissionMarkerEvent marker;
    marker.name = std::string(local);
    for (const xml::XmlStreamAttribute& attribute : element.attributes)
      marker.attributes.push_back({std::string(attribute.local),
                                   attribute.namespace_uri ? std::optional<std::string>(*attribute.namespace_uri)
                                                           : std::nullopt,
                                   std::string(attribute.value)});
    if (paragraph_location && *paragraph_location) {
      marker.location = **paragraph_location;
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

  if (frame.name == Name::p) open_paragraphs_.push_back(frames_.size());
  frames_.push_back(std::move(frame));
  return {};
}

std::expected<void, std::string> PermissionRangeTracker::end() {
  if (frames_.empty()) return std::unexpected(std::string("permission stack underflow"));
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  if (frame.name == Name::p) open_paragraphs_.pop_back();
  if (frame.name == Name::sdt && frame.has_container && !frame.sdt_content_seen) {
    if (frame.container_index >= frames_.size())
      return std::unexpected(std::string("opaque permission SDT owner left the stack"));
    Frame& owner = frames_[frame.container_index];
    if (owner.name == Name::tc || owner.name == Name::body) ++owner.child_block_count;
  }
  return {};
}

PermissionRangeTracker start_permission_tracking(std::string_view part_name, const BodyScanLimits& limits) {
  return PermissionRangeTracker(std::string(part_name), std::string(part_name), limits);
}

std::expected<void, std::string> track_permission_range_event(PermissionRangeTracker& tracker,
                                                              const xml::XmlStreamEvent& event) {
  return tracker.apply(event);
}

std::vector<PermissionMarkerEvent> finish_permission_tracking(PermissionRangeTracker&& tracker) {
  return std::move(tracker).take_events();
}

std::expected<std::vector<PermissionMarkerEvent>, PermissionScanError> scan_part_permission_markers(
    std::string_view text, std::string_view part_name, std::string_view main_part_name) {
  PermissionRangeTracker tracker{std::string(part_name), std::string(main_part_name)};
  auto scanned = xml::stream_xml_events(text, xml::XmlLimits{},
                                        [&](const xml::XmlStreamEvent& e) { return tracker.apply(e); });
  if (!scanned) return std::unexpected(PermissionScanError{std::string(part_name), std::move(scanned.error())});
  return std::move(tracker).take_events();
}

}  // namespace penlark::ooxml
