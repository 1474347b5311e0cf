// Numbering definitions of the numbering part. Three indirections are
// resolved: a num takes the levels of its abstract numbering, level overrides
// replace level fields and start values, and an abstract numbering that only
// links to a numbering style borrows the levels that the style's numbering
// points to (one step, in document order). Everything malformed inside the
// part becomes a marker and reading goes on.

#include "styles/numbering_definitions.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "styles/theme_colour_map.hpp"
#include "xml/xml_lookups.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "xml/model_part_tree.hpp"
#include "xml/style_values.hpp"

namespace penlark::ooxml {
namespace {

using detail::signed_attribute;
using detail::unsigned_attribute;
using model::DocumentSupportMarker;
using model::NumberingDefinition;
using model::NumberingLevelDefinition;
using platform::xml::kNoNode;

constexpr std::string_view kNumberingPart = "word/numbering.xml";
constexpr std::string_view kStylesPart = "word/styles.xml";

using LevelMap = std::map<std::uint32_t, std::vector<NumberingLevelDefinition>>;

// The val of the first child of that name, as an unsigned number.
std::optional<std::uint32_t> child_unsigned(const XmlDocument& doc, NodeId parent, std::string_view name) {
  const NodeId child = find_child_element_by_local_name(doc, parent, name);
  return child == kNoNode ? std::nullopt : unsigned_attribute(doc, child, "val");
}

std::vector<NodeId> children_named(const XmlDocument& doc, NodeId parent, std::string_view name) {
  std::vector<NodeId> out;
  for (const NodeId child : element_children(doc, parent))
    if (doc.local_name(child) == name) out.push_back(child);
  return out;
}

// numFmt's val, else the first numFmt with a val inside the first
// AlternateContent child (a Choice before its Fallback).
std::optional<std::string> read_number_format(const XmlDocument& doc, NodeId lvl) {
  const NodeId format = find_child_element_by_local_name(doc, lvl, "numFmt");
  if (format != kNoNode) {
    if (const auto value = get_attr_by_local_name(doc, format, "val")) return std::string(*value);
  }
  const NodeId alternate = find_child_element_by_local_name(doc, lvl, "AlternateContent");
  if (alternate == kNoNode) return std::nullopt;
  const NodeId end = doc.subtree_end(alternate);
  for (NodeId node = alternate + 1; node < end; ++node) {
    if (!doc.is_element(node) || doc.local_name(node) != "numFmt") continue;
    if (const auto value = get_attr_by_local_name(doc, node, "val")) return std::string(*value);
  }
  return std::nullopt;
}

// The fields of a lvl element; its ilvl is read by the caller.
NumberingLevelDefinition read_level_fields(const XmlDocument& doc, NodeId lvl) {
  NumberingLevelDefinition level;
  level.start = child_unsigned(doc, lvl, "start");
  level.num_format = read_number_format(doc, lvl);
  const NodeId text = find_child_element_by_local_name(doc, lvl, "lvlText");
  if (text != kNoNode) {
    if (const auto value = get_attr_by_local_name(doc, text, "val")) level.level_text = std::string(*value);
  }
  const NodeId ind = find_child_element_by_local_name(doc, find_child_element_by_local_name(doc, lvl, "pPr"), "ind");
  if (ind != kNoNode) {
    level.indent_twips = signed_attribute(doc, ind, "left");
    level.hanging_twips = signed_attribute(doc, ind, "hanging");
  }
  return level;
}

std::string abstract_location(std::uint32_t id) { return fmt::format("word/numbering.xml#abstractNum[{}]", id); }
std::string num_location(std::uint32_t id) { return fmt::format("word/numbering.xml#num[{}]", id); }

struct Reader {
  const XmlDocument& doc;
  NodeId root;
  std::vector<DocumentSupportMarker>& markers;
  LevelMap levels;
  std::vector<std::pair<std::uint32_t, std::string>> style_links;

  void mark(std::string_view kind, std::string location, std::string detail) {
    markers.push_back({std::string(kind), std::move(location), std::move(detail)});
  }

  void read_abstract_numberings() {
    for (const NodeId abstract : children_named(doc, root, "abstractNum")) {
      const auto id = unsigned_attribute(doc, abstract, "abstractNumId");
      if (!id) {
        mark("numbering-definition-malformed", std::string(kNumberingPart),
             "abstractNum is missing a numeric @w:abstractNumId");
        continue;
      }
      const NodeId link = find_child_element_by_local_name(doc, abstract, "numStyleLink");
      if (link != kNoNode) {
        if (const auto style = get_attr_by_local_name(doc, link, "val")) style_links.emplace_back(*id, *style);
      }
      std::vector<NumberingLevelDefinition> list;
      for (const NodeId lvl : children_named(doc, abstract, "lvl")) {
        const auto ilvl = unsigned_attribute(doc, lvl, "ilvl");
        if (!ilvl) {
          mark("numbering-level-malformed", abstract_location(*id), "numbering level is missing a numeric @w:ilvl");
          continue;
        }
        NumberingLevelDefinition level = read_level_fields(doc, lvl);
        level.ilvl = *ilvl;
        list.push_back(std::move(level));
      }
      std::ranges::stable_sort(list, {}, &NumberingLevelDefinition::ilvl);
      levels.insert_or_assign(*id, std::move(list));
    }
  }

  // A linking abstract numbering borrows the levels its style's numbering
  // reaches; one step, earlier links already applied.
  void resolve_style_links(const XmlDocument& styles) {
    std::map<std::uint32_t, std::uint32_t> num_to_abstract;
    for (const NodeId num : children_named(doc, root, "num")) {
      const auto num_id = unsigned_attribute(doc, num, "numId");
      const auto abstract_id = child_unsigned(doc, num, "abstractNumId");
      if (num_id && abstract_id) num_to_abstract.insert_or_assign(*num_id, *abstract_id);
    }
    const NodeId styles_root = styles.root_element();
    for (const auto& [linking, style_id] : style_links) {
      NodeId style = kNoNode;
      for (const NodeId candidate : children_named(styles, styles_root, "style")) {
        if (get_attr_by_local_name(styles, candidate, "styleId") == style_id) {
          style = candidate;
          break;
        }
      }
      if (style == kNoNode) continue;
      const NodeId num_pr =
          find_child_element_by_local_name(styles, find_child_element_by_local_name(styles, style, "pPr"), "numPr");
      const auto num_id = child_unsigned(styles, num_pr, "numId");
      if (!num_id) continue;
      const auto target = num_to_abstract.find(*num_id);
      if (target == num_to_abstract.end() || target->second == linking) continue;
      const auto borrowed = levels.find(target->second);
      if (borrowed == levels.end() || borrowed->second.empty()) continue;
      levels.insert_or_assign(linking, borrowed->second);
    }
  }

  void apply_override(NodeId override_element, std::uint32_t num_id, std::vector<NumberingLevelDefinition>& list) {
    const auto ilvl = unsigned_attribute(doc, override_element, "ilvl");
    const std::string location = num_location(num_id);
    if (!ilvl) {
      mark("numbering-level-override-malformed", location, "level override is missing a numeric @w:ilvl");
      return;
    }
    std::optional<std::uint32_t> start;
    if (const NodeId start_override = find_child_element_by_local_name(doc, override_element, "startOverride");
        start_override != kNoNode) {
      start = unsigned_attribute(doc, start_override, "val");
      if (!start)
        mark("numbering-level-override-malformed", location,
             fmt::format("level override ilvl {} has non-numeric @w:val in <w:startOverride>", *ilvl));
    }
    const auto level = std::ranges::find(list, *ilvl, &NumberingLevelDefinition::ilvl);
    if (level == list.end()) {
      mark("numbering-level-override-unresolved-ilvl", location,
           fmt::format("level override ilvl {} has no matching abstract level for numId {}", *ilvl, num_id));
      return;
    }
    if (const NodeId lvl = find_child_element_by_local_name(doc, override_element, "lvl"); lvl != kNoNode) {
      const NumberingLevelDefinition fields = read_level_fields(doc, lvl);
      if (fields.num_format) level->num_format = fields.num_format;
      if (fields.level_text) level->level_text = fields.level_text;
      if (fields.start) level->start = fields.start;
      if (fields.indent_twips) level->indent_twips = fields.indent_twips;
      if (fields.hanging_twips) level->hanging_twips = fields.hanging_twips;
    }
    if (start) level->start = start;
  }

  std::vector<NumberingDefinition> read_instances() {
    std::vector<NumberingDefinition> definitions;
    for (const NodeId num : children_named(doc, root, "num")) {
      const auto num_id = unsigned_attribute(doc, num, "numId");
      if (!num_id) {
        mark("numbering-definition-malformed", std::string(kNumberingPart), "num is missing a numeric @w:numId");
        continue;
      }
      const auto abstract_id = child_unsigned(doc, num, "abstractNumId");
      if (!abstract_id) {
        mark("numbering-definition-malformed", num_location(*num_id),
             "num is missing a numeric abstractNumId reference");
        continue;
      }
      NumberingDefinition definition{*num_id, *abstract_id, {}};
      if (const auto found = levels.find(*abstract_id); found != levels.end())
        definition.levels = found->second;
      else
        mark("numbering-definition-missing-abstract", num_location(*num_id),
             fmt::format("numbering definition references missing abstractNumId {}", *abstract_id));
      for (const NodeId override_element : children_named(doc, num, "lvlOverride"))
        apply_override(override_element, *num_id, definition.levels);
      definitions.push_back(std::move(definition));
    }
    return definitions;
  }
};

}  // namespace

std::expected<NumberingDefinitionsReading, DocumentModelError> read_numbering_part_definitions(
    std::span<const opc::PackagePartEntry> parts) {
  NumberingDefinitionsReading reading;
  const opc::PackagePartEntry* numbering_part = find_package_part_by_name(parts, kNumberingPart);
  if (numbering_part == nullptr) return reading;
  auto doc = detail::parse_model_part_tree(numbering_part->bytes, kNumberingPart);
  if (!doc) return std::unexpected(std::move(doc.error()));
  const NodeId root = find_first_element_named(*doc, doc->document(), "numbering");
  if (root == kNoNode)
    return std::unexpected(DocumentModelError::part_unparsable(std::string(kNumberingPart), "missing <w:numbering> root"));

  std::optional<XmlDocument> styles;
  if (const opc::PackagePartEntry* styles_part = find_package_part_by_name(parts, kStylesPart)) {
    auto parsed = detail::parse_model_part_tree(styles_part->bytes, kStylesPart);
    if (!parsed) return std::unexpected(std::move(parsed.error()));
    styles = std::move(*parsed);
  }

  Reader reader{*doc, root, reading.support_markers, {}, {}};
  reader.read_abstract_numberings();
  if (styles) reader.resolve_style_links(*styles);
  reading.numbering_definitions = reader.read_instances();

  std::ranges::stable_sort(reading.numbering_definitions, {}, &NumberingDefinition::num_id);
  std::ranges::stable_sort(reading.support_markers, [](const DocumentSupportMarker& a, const DocumentSupportMarker& b) {
    return std::tie(a.kind, a.location, a.detail) < std::tie(b.kind, b.location, b.detail);
  });
  return reading;
}

}  // namespace penlark::ooxml
