// Property-change revisions. Each change element becomes one tracked change
// carrying its current and prior containers as base64 XML and the fail-closed
// markers of the shapes it cannot vouch for. The prior run properties of a
// run's rPrChange may hold further changes; those are read from an explicit
// stack, deepest first, so nesting never grows the call stack.

#include "read/revisions/property_revisions.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "xml/run_textbox_text.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "read/run/run_properties_internal.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentSupportMarker;
using model::DocumentTrackedChange;
using platform::xml::ByteRange;
using platform::xml::kNoNode;

constexpr std::string_view kPriorRunPropertiesSuffix = ".prior-run-properties";
constexpr std::size_t kMaxPriorLocationDepth = 16;

std::string base64_encode(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const auto n = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                   (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                   std::uint32_t{static_cast<unsigned char>(bytes[i + 2])};
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t n = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
    if (rest == 2) n |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

bool is_utf8_boundary(std::string_view source, std::size_t offset) {
  return offset == source.size() ||
         (offset < source.size() && (static_cast<unsigned char>(source[offset]) & 0xC0u) != 0x80u);
}

// The first element child named `name`; kNoNode when none.
NodeId first_child_named(const XmlDocument& doc, NodeId node, std::string_view name) {
  return find_child_element_by_local_name(doc, node, name);
}

// Sorted, de-duplicated local names of the element children.
std::vector<std::string> sorted_child_names(const XmlDocument& doc, NodeId element) {
  std::vector<std::string> names;
  for (NodeId child = doc.first_child(element); child != kNoNode; child = doc.next_sibling(child)) {
    if (doc.is_element(child)) names.emplace_back(doc.local_name(child));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::size_t count_children_named(const XmlDocument& doc, NodeId node, std::string_view name) {
  std::size_t count = 0;
  for (NodeId child = doc.first_child(node); child != kNoNode; child = doc.next_sibling(child)) {
    if (doc.is_element(child) && doc.local_name(child) == name) ++count;
  }
  return count;
}

std::optional<std::string> attribute_copy(const XmlDocument& doc, NodeId node, std::string_view name) {
  if (auto value = get_attr_by_local_name(doc, node, name)) return std::string(*value);
  return std::nullopt;
}

std::span<const std::string_view> allowed_domain(std::string_view container) {
  static constexpr std::array<std::string_view, 3> kRow{"trHeight", "cantSplit", "tblHeader"};
  static constexpr std::array<std::string_view, 10> kCell{"cnfStyle", "tcW",       "tcBorders", "shd",      "tcMar",
                                                          "textDirection", "tcFitText", "vAlign", "hideMark", "noWrap"};
  static constexpr std::array<std::string_view, 6> kTable{"tblW", "jc", "tblInd", "tblBorders", "tblCellMar",
                                                          "tblLayout"};
  static constexpr std::array<std::string_view, 4> kSection{"pgSz", "pgMar", "type", "cols"};
  if (container == "trPr") return kRow;
  if (container == "tcPr") return kCell;
  if (container == "tblPr") return kTable;
  if (container == "sectPr") return kSection;
  return {};
}

// True when the change falls outside the bounded revision domain.
bool violates_domain(const XmlDocument& doc, NodeId change, std::string_view container) {
  const NodeId parent = doc.parent(change);
  if (!doc.is_element(parent) || doc.local_name(parent) != container) return true;
  if (count_children_named(doc, change, container) != 1) return true;
  if (container == "rPr" || container == "pPr") return false;
  if (container != "trPr" && container != "tcPr" && container != "tblPr" && container != "sectPr") return true;
  const auto allowed = allowed_domain(container);
  const auto current = collect_property_children_by_name(doc, parent, change, true);
  const auto prior = collect_property_children_by_name(doc, first_child_named(doc, change, container), change, false);
  const std::vector<std::string_view> excluded(allowed.begin(), allowed.end());
  const auto differs = [&](const std::string& name) { return is_changed_property(name, excluded, current, prior); };
  return std::ranges::any_of(current, [&](const auto& entry) { return differs(entry.first); }) ||
         std::ranges::any_of(prior, [&](const auto& entry) { return differs(entry.first); });
}

DocumentTrackedChange change_record(const XmlDocument& doc, NodeId change, std::string_view kind,
                                    std::string_view location) {
  DocumentTrackedChange record;
  record.change_kind = std::string(kind);
  record.change_id = parse_attr_u32(doc, change, "id");
  record.author = attribute_copy(doc, change, "author");
  record.date = attribute_copy(doc, change, "date");
  record.location = std::string(location);
  return record;
}

// Payload, target, shape and (for the general reader) domain markers, then
// the structural-ancestor marker.
// True when the element sits inside another property-change element.
bool is_inside_property_change(const XmlDocument& doc, NodeId element) {
  for (NodeId node = doc.parent(element); node != kNoNode; node = doc.parent(node)) {
    if (doc.is_element(node) && is_property_change_element_name(doc.local_name(node))) return true;
  }
  return false;
}

// A change nested in another change's prior properties gets no payload: its
// bytes are already part of the enclosing prior payload, and copying them
// again for every level of a nested chain would grow memory with the square
// of its depth.
std::vector<DocumentSupportMarker> change_markers(const XmlDocument& doc, NodeId change, std::string_view kind,
                                                  std::string_view container, std::string_view location,
                                                  bool apply_domain_rule, bool nested) {
  std::vector<DocumentSupportMarker> markers;
  if (!nested) markers = property_revision_payload_markers(doc, change, container, location);
  const bool bounded = is_property_change_structurally_bounded(doc, change, container);
  markers.push_back(make_support_marker(
      "revision-property-target", std::string(location),
      fmt::format("change-kind={};property-container={};structurally-bounded={}", kind, container, bounded)));
  if (!bounded) {
    markers.push_back(make_support_marker(
        "revision-property-shape-fail-closed", std::string(location),
        fmt::format("{} must contain exactly one {} child and be directly owned by the current {} container", kind,
                    container, container)));
  }
  if (apply_domain_rule && violates_domain(doc, change, container)) {
    markers.push_back(
        make_support_marker("revision-property-domain-fail-closed", std::string(location),
                            fmt::format("{} changes properties outside the bounded {} revision domain", kind, container)));
  }
  if (has_structural_revision_ancestor(doc, change)) {
    markers.push_back(make_support_marker(
        "revision-property-structural-ancestor-fail-closed", std::string(location),
        fmt::format("{} is nested inside a structural revision and is ineligible for the ODT bridge", kind)));
  }
  return markers;
}

// The text of the run owning the change's rPr, or of the paragraph whose
// mark it formats.
std::string run_property_change_text(const XmlDocument& doc, NodeId change) {
  const NodeId container = doc.parent(change);
  const NodeId owner = doc.parent(container);
  if (!doc.is_element(owner)) return {};
  if (doc.local_name(owner) == "r") return collect_revision_text(doc, owner);
  if (doc.local_name(owner) == "pPr") {
    const NodeId paragraph = doc.parent(owner);
    if (doc.is_element(paragraph) && doc.local_name(paragraph) == "p") return collect_revision_text(doc, paragraph);
  }
  return {};
}

// One rPrChange waiting for the changes nested in its prior properties.
struct PendingRunChange {
  NodeId change = kNoNode;
  bool inside_change = false;
  std::string location;
  std::optional<model::DocumentRunDirectFormat> prior;
  std::vector<std::string> prior_names;
  std::vector<NodeId> nested;
  std::size_t next_nested = 0;
};

PendingRunChange open_run_change(const XmlDocument& doc, NodeId change, std::string location,
                                 const ThemeColorMap& theme) {
  PendingRunChange pending;
  pending.change = change;
  pending.location = std::move(location);
  const NodeId prior_rpr = first_child_named(doc, change, "rPr");
  if (prior_rpr != kNoNode) {
    const std::string prior_location = pending.location + std::string(kPriorRunPropertiesSuffix);
    pending.prior = detail::read_run_properties_pass(doc, prior_rpr, prior_location, theme, pending.nested).direct_format;
    pending.prior_names = sorted_child_names(doc, prior_rpr);
  }
  return pending;
}

void close_run_change(const XmlDocument& doc, PendingRunChange& pending, ModelBuildContext& context) {
  static constexpr std::string_view kKind = "run-properties-change";
  DocumentTrackedChange record = change_record(doc, pending.change, kKind, pending.location);
  record.text = run_property_change_text(doc, pending.change);
  record.prior_run_properties = std::move(pending.prior);
  record.prior_run_property_names = std::move(pending.prior_names);
  record.support_markers = change_markers(doc, pending.change, kKind, "rPr", pending.location, false, pending.inside_change);
  context.tracked_changes.push_back(std::move(record));
}

}  // namespace

void read_property_change_revision(const XmlDocument& doc, NodeId change, std::string_view change_kind,
                                   std::string_view container, std::string_view location, ModelBuildContext& context) {
  DocumentTrackedChange record = change_record(doc, change, change_kind, location);
  const NodeId prior = first_child_named(doc, change, container);
  if (prior != kNoNode) record.prior_run_property_names = sorted_child_names(doc, prior);
  record.support_markers =
      change_markers(doc, change, change_kind, container, location, true, is_inside_property_change(doc, change));
  context.tracked_changes.push_back(std::move(record));
}

void read_run_property_change(const XmlDocument& doc, NodeId change, std::string_view run_location,
                              ModelBuildContext& context) {
  std::vector<PendingRunChange> stack;
  stack.push_back(open_run_change(doc, change, std::string(run_location), context.theme_colors));
  stack.back().inside_change = is_inside_property_change(doc, change);
  while (!stack.empty()) {
    PendingRunChange& top = stack.back();
    if (top.next_nested < top.nested.size()) {
      const NodeId nested = top.nested[top.next_nested++];
      // Each level of prior properties lengthens the location; past a few
      // levels (never met in real documents) the location stops growing so
      // that a nested chain cannot cost memory with the square of its depth.
      std::string nested_location = top.location;
      if (stack.size() <= kMaxPriorLocationDepth) nested_location += kPriorRunPropertiesSuffix;
      stack.push_back(open_run_change(doc, nested, std::move(nested_location), context.theme_colors));
      stack.back().inside_change = true;
      continue;
    }
    close_run_change(doc, top, context);
    stack.pop_back();
  }
}

std::vector<DocumentSupportMarker> property_revision_payload_markers(const XmlDocument& doc, NodeId change,
                                                                     std::string_view container,
                                                                     std::string_view location) {
  const NodeId parent = doc.parent(change);
  if (!doc.is_element(parent) || doc.local_name(parent) != container) return {};
  const NodeId prior = first_child_named(doc, change, container);
  if (prior == kNoNode) return {};
  const std::string_view source = doc.source_text();
  const auto parent_content = element_inner_byte_range(source, doc.range(parent));
  const auto prior_content = element_inner_byte_range(source, doc.range(prior));
  if (!parent_content || !prior_content) return {};
  const ByteRange change_range = doc.range(change);
  if (change_range.start < parent_content->start || change_range.end > parent_content->end) return {};

  // Sizes first: an oversized content is never copied.
  const std::size_t current_size =
      (parent_content->end - parent_content->start) - (change_range.end - change_range.start);
  const std::string_view prior_text = source.substr(prior_content->start, prior_content->end - prior_content->start);

  std::vector<DocumentSupportMarker> markers;
  if (current_size > kPropertyRevisionPayloadLimit || prior_text.size() > kPropertyRevisionPayloadLimit) {
    markers.push_back(make_support_marker(
        "revision-property-payload-too-large-fail-closed", std::string(location),
        fmt::format("current-bytes={};prior-bytes={};limit={}", current_size, prior_text.size(),
                    kPropertyRevisionPayloadLimit)));
    return markers;
  }
  std::string current(source.substr(parent_content->start, change_range.start - parent_content->start));
  current += source.substr(change_range.end, parent_content->end - change_range.end);
  markers.push_back(make_support_marker("revision-property-current-ooxml", std::string(location), base64_encode(current)));
  markers.push_back(make_support_marker("revision-property-prior-ooxml", std::string(location), base64_encode(prior_text)));
  return markers;
}

std::optional<ByteRange> element_inner_byte_range(std::string_view source, ByteRange range) {
  if (range.end < range.start || range.end > source.size()) return std::nullopt;
  if (!is_utf8_boundary(source, range.start) || !is_utf8_boundary(source, range.end)) return std::nullopt;
  const std::string_view element = source.substr(range.start, range.end - range.start);
  const std::size_t close = element.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  const std::size_t content_start = range.start + close + 1;
  if (element.substr(0, close + 1).ends_with("/>")) return ByteRange{content_start, content_start};
  const std::size_t end_tag = element.rfind("</");
  if (end_tag == std::string_view::npos || range.start + end_tag < content_start) return std::nullopt;
  return ByteRange{content_start, range.start + end_tag};
}

std::map<std::string, std::vector<std::string>, std::less<>> collect_property_children_by_name(
    const XmlDocument& doc, NodeId container, NodeId change, bool leave_out_change) {
  std::map<std::string, std::vector<std::string>, std::less<>> children;
  const ByteRange change_range = doc.range(change);
  for (NodeId child = doc.first_child(container); child != kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    const std::string_view name = doc.local_name(child);
    if (is_property_change_element_name(name)) continue;
    if (leave_out_change && doc.range(child) == change_range) continue;
    auto it = children.find(name);
    if (it == children.end()) it = children.emplace(std::string(name), std::vector<std::string>{}).first;
    it->second.emplace_back(doc.source(child));
  }
  return children;
}

std::string collect_revision_text(const XmlDocument& doc, NodeId element, char separator) {
  std::string text;
  append_descendant_text(text, doc, element, separator);
  return text;
}

bool is_property_change_element_name(std::string_view name) {
  return name == "rPrChange" || name == "pPrChange" || name == "tcPrChange" || name == "trPrChange" ||
         name == "tblPrChange" || name == "sectPrChange" || name == "tblGridChange" || name == "numberingChange";
}

bool has_structural_revision_ancestor(const XmlDocument& doc, NodeId element) {
  const NodeId parent = doc.parent(element);
  if (parent == kNoNode) return false;
  for (NodeId node = doc.parent(parent); node != kNoNode; node = doc.parent(node)) {
    if (!doc.is_element(node)) continue;
    const std::string_view name = doc.local_name(node);
    if (name == "ins" || name == "del" || name == "moveFrom" || name == "moveTo" ||
        is_property_change_element_name(name)) {
      return true;
    }
  }
  return false;
}

bool is_property_change_structurally_bounded(const XmlDocument& doc, NodeId change, std::string_view container) {
  NodeId prior = kNoNode;
  std::size_t element_children = 0;
  for (NodeId child = doc.first_child(change); child != kNoNode; child = doc.next_sibling(child)) {
    if (!doc.is_element(child)) continue;
    ++element_children;
    prior = child;
  }
  if (element_children != 1 || doc.local_name(prior) != container) return false;

  const NodeId parent = doc.parent(change);
  if (!doc.is_element(parent) || doc.local_name(parent) != container) return false;

  const NodeId owner = doc.parent(parent);
  const std::string_view owner_name = doc.is_element(owner) ? doc.local_name(owner) : std::string_view{};
  bool owned = false;
  if (container == "pPr") {
    owned = owner_name == "p";
  } else if (container == "rPr") {
    owned = owner_name == "r" || owner_name == "pPr";
  } else if (container == "tcPr") {
    owned = owner_name == "tc";
  } else if (container == "trPr") {
    owned = owner_name == "tr";
  } else if (container == "tblPr") {
    owned = owner_name == "tbl";
  } else if (container == "sectPr") {
    owned = owner_name == "body" || owner_name == "pPr";
  }
  if (!owned) return false;

  std::size_t changes = 0;
  for (NodeId child = doc.first_child(parent); child != kNoNode; child = doc.next_sibling(child)) {
    if (doc.is_element(child) && is_property_change_element_name(doc.local_name(child))) ++changes;
  }
  if (changes != 1) return false;

  for (NodeId node = prior + 1; node < doc.subtree_end(prior); ++node) {
    if (doc.is_element(node) && is_property_change_element_name(doc.local_name(node))) return false;
  }
  return true;
}

bool is_changed_property(std::string_view name, const std::vector<std::string_view>& excluded,
                         const std::map<std::string, std::vector<std::string>, std::less<>>& current,
                         const std::map<std::string, std::vector<std::string>, std::less<>>& prior) {
  if (std::ranges::find(excluded, name) != excluded.end()) return false;
  const auto in_current = current.find(name);
  const auto in_prior = prior.find(name);
  const bool has_current = in_current != current.end();
  const bool has_prior = in_prior != prior.end();
  if (!has_current && !has_prior) return false;
  if (has_current != has_prior) return true;
  return in_current->second != in_prior->second;
}

}  // namespace penlark::ooxml
