// Element queries over parsed parts and the small part and name readers.

#include "penlark-ooxml/xml/element_queries.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "opc/part_names.hpp"
#include "penlark-ooxml/xml/attribute_values.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/decimal.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using platform::xml::kNoNode;

constexpr std::string_view kOdtFoNamespace = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";

// Names tested by length first, then bytes.
bool in_set(std::string_view local, std::span<const std::string_view> names) {
  for (const std::string_view name : names) {
    if (name.size() == local.size() && name == local) return true;
  }
  return false;
}

std::string main_children_source(const XmlDocument& document, NodeId parent, bool (*keep)(std::string_view)) {
  std::string out;
  for (NodeId child = document.first_child(parent); child != kNoNode; child = document.next_sibling(child)) {
    if (document.is_element(child) && document.namespace_uri(child) == kWordprocessingMainNamespace &&
        keep(document.local_name(child))) {
      out += document.source(child);
    }
  }
  return out;
}

std::optional<std::int32_t> parse_i32(std::string_view text) {
  auto parsed = platform::text::parse_decimal(text, true, 2147483648ull);
  if (!parsed) return std::nullopt;
  if (!parsed->negative && parsed->magnitude > 2147483647ull) return std::nullopt;
  return parsed->negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(parsed->magnitude))
                          : static_cast<std::int32_t>(parsed->magnitude);
}

}  // namespace

std::string concat_node_source_texts(const XmlDocument& document, std::span<const NodeId> nodes) {
  std::string out;
  for (const NodeId node : nodes) out += document.source(node);
  return out;
}

std::vector<std::string> collect_node_source_texts(const XmlDocument& document, std::span<const NodeId> nodes) {
  std::vector<std::string> out;
  out.reserve(nodes.size());
  for (const NodeId node : nodes) out.emplace_back(document.source(node));
  return out;
}

bool is_copied_run_property_name(std::string_view local) {
  static constexpr std::array<std::string_view, 9> kNames{"b", "i", "u", "sz", "bCs", "iCs", "szCs", "color",
                                                          "rFonts"};
  return in_set(local, kNames);
}

bool is_tc_pr_trailing_child_name(std::string_view local) {
  static constexpr std::array<std::string_view, 6> kNames{"shd", "tcMar", "vAlign", "noWrap", "tcBorders",
                                                          "textDirection"};
  return in_set(local, kNames);
}

std::string copied_run_property_xml(const XmlDocument& document, NodeId run_properties) {
  return main_children_source(document, run_properties, is_copied_run_property_name);
}

std::string copied_cell_property_xml(const XmlDocument& document, NodeId cell_properties) {
  return main_children_source(document, cell_properties, is_tc_pr_trailing_child_name);
}

std::string named_descendant_texts(const XmlDocument& document, std::span<const NodeId> nodes,
                                   std::span<const std::string_view> names) {
  std::string out;
  for (const NodeId node : nodes) {
    for (NodeId inner = node; inner < document.subtree_end(node); ++inner) {
      if (!document.is_element(inner) || !in_set(document.local_name(inner), names)) continue;
      if (auto text = document.element_text(inner)) out += *text;
    }
  }
  return out;
}

std::uint64_t count_run_text_characters(const XmlDocument& document, std::span<const NodeId> nodes,
                                        std::uint64_t start) {
  for (const NodeId node : nodes) {
    for (NodeId child = document.first_child(node); child != kNoNode; child = document.next_sibling(child)) {
      if (!document.is_element(child) || document.local_name(child) != "t") continue;
      if (auto text = document.element_text(child)) start += platform::text::count_scalars(*text);
    }
  }
  return start;
}

std::string collect_visible_text(const XmlDocument& document, NodeId node) {
  std::string out;
  // One forward pass: a del or moveFrom hides its whole subtree.
  NodeId hidden_until = 0;
  for (NodeId inner = node; inner < document.subtree_end(node); ++inner) {
    if (inner < hidden_until || !document.is_element(inner)) continue;
    const std::string_view local = document.local_name(inner);
    if (local == "del" || local == "moveFrom") {
      hidden_until = document.subtree_end(inner);
    } else if (local == "t") {
      if (auto text = document.element_text(inner)) out += *text;
    } else if (local == "tab") {
      out += '\t';
    } else if (local == "br") {
      out += '\n';
    }
  }
  // An ancestor of `node` itself may hide everything.
  for (NodeId up = node; document.is_element(up); up = document.parent(up)) {
    const std::string_view local = document.local_name(up);
    if (local == "del" || local == "moveFrom") return {};
  }
  return out;
}

std::vector<std::uint32_t> read_cell_grid_spans(const XmlDocument& document, std::span<const NodeId> cells) {
  std::vector<std::uint32_t> spans;
  spans.reserve(cells.size());
  for (const NodeId cell : cells) {
    const NodeId span = find_w_child_element(document, find_w_child_element(document, cell, "tcPr"), "gridSpan");
    const auto value = span == kNoNode ? std::nullopt : parse_w_attribute_u32(document, span, "val");
    spans.push_back(value && *value > 0 ? *value : 1);
  }
  return spans;
}

NodeId find_next_element_with_w_id(const XmlDocument& document, NodeId scope, std::string_view local, std::int32_t id,
                                   std::size_t position) {
  NodeId best = kNoNode;
  for (NodeId node = scope; node < document.subtree_end(scope); ++node) {
    if (!document.is_element(node) || document.local_name(node) != local) continue;
    if (parse_w_id_attribute(document, node) != id) continue;
    const std::size_t start = document.range(node).start;
    if (start <= position) continue;
    if (best == kNoNode || start < document.range(best).start) best = node;
  }
  return best;
}

std::string_view source_inner_xml(const XmlDocument& document, NodeId element) {
  const ByteRange inner = document.content_range(element);
  return document.source_text().substr(inner.start, inner.end - inner.start);
}

std::vector<BibliographySourceSummary> summarize_bibliography_sources(const XmlDocument& document,
                                                                      std::span<const NodeId> sources) {
  std::vector<BibliographySourceSummary> out;
  out.reserve(sources.size());
  for (const NodeId source : sources) {
    BibliographySourceSummary summary{std::string(source_inner_xml(document, source)), document.range(source), false};
    for (NodeId child = document.first_child(source); child != kNoNode; child = document.next_sibling(child)) {
      if (document.is_element(child) && document.local_name(child) == "RefOrder") summary.has_ref_order = true;
    }
    out.push_back(std::move(summary));
  }
  return out;
}

std::optional<bool> fold_widow_orphan_control(const XmlDocument& document, NodeId paragraph_properties) {
  std::optional<bool> folded;
  for (const std::string_view name : {"widows", "orphans"}) {
    auto value = document.attribute(paragraph_properties, kOdtFoNamespace, name);
    if (!value) continue;
    auto number = platform::text::parse_unsigned_decimal(*value, UINT32_MAX);
    if (!number) continue;
    folded = folded.value_or(true) && *number != 0;
  }
  return folded;
}

NodeId find_w_child_element(const XmlDocument& document, NodeId element, std::string_view local) {
  if (element == kNoNode) return kNoNode;
  for (NodeId child = document.first_child(element); child != kNoNode; child = document.next_sibling(child)) {
    if (document.has_name(child, kWordprocessingMainNamespace, local)) return child;
  }
  return kNoNode;
}

std::optional<std::uint32_t> parse_w_attribute_u32(const XmlDocument& document, NodeId element,
                                                   std::string_view local) {
  auto value = document.attribute(element, kWordprocessingMainNamespace, local);
  if (!value) return std::nullopt;
  auto number = platform::text::parse_unsigned_decimal(*value, UINT32_MAX);
  if (!number) return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

std::optional<std::int32_t> parse_w_id_attribute(const XmlDocument& document, NodeId element) {
  auto value = document.attribute(element, kWordprocessingMainNamespace, "id");
  if (!value) value = document.attribute(element, "id");
  if (!value) return std::nullopt;
  return parse_i32(*value);
}

std::optional<std::int32_t> w_attr_i32(const XmlDocument& document, NodeId element, std::string_view local) {
  auto value = document.attribute(element, kWordprocessingMainNamespace, local);
  if (!value) return std::nullopt;
  return parse_i32(*value);
}

std::string HomeFormattingError::display() const {
  switch (kind) {
    case Kind::MissingPart: return fmt::format("missing required OOXML part {}", part);
    case Kind::InvalidUtf8: return fmt::format("invalid UTF-8 in {}: {}", part, message);
    case Kind::MalformedXml: return fmt::format("malformed XML in {}: {}", part, message);
    case Kind::InvalidRequest: return fmt::format("invalid Home formatting request: {}", message);
  }
  return {};
}

std::expected<std::string, HomeFormattingError> read_part_text_by_name(std::span<const opc::PackagePartEntry> parts,
                                                                       std::string_view name) {
  const opc::PackagePartEntry* part = opc::find_part_by_name(parts, name);
  if (part == nullptr) return std::unexpected(HomeFormattingError{HomeFormattingError::Kind::MissingPart, std::string(name), {}});
  auto text = platform::text::validate_utf8(part->bytes);
  if (!text) {
    return std::unexpected(
        HomeFormattingError{HomeFormattingError::Kind::InvalidUtf8, std::string(name), text.error().describe()});
  }
  return std::string(*text);
}

std::string canonical_design_scheme_name(std::uint8_t kind, std::string_view name) {
  struct Alias {
    std::uint8_t kind;
    std::string_view legacy, current;
  };
  static constexpr Alias kAliases[] = {
      {0, "Standard", "Standard"},          {0, "Headlines", "Strong Headings"},
      {0, "Aspect", "Warm"},                {1, "Standard", "Standard"},
      {1, "Headlines", "Strong Headings"},  {1, "Aspect", "Warm"},
      {1, "Blue Green", "Cool Blue Green"}, {1, "Grayscale", "Neutral Gray"},
      {2, "Aptos", "Aptos Display-Aptos"},  {2, "Calibri", "Calibri Light-Calibri"},
      {2, "Cambria", "Cambria"},            {2, "Headlines", "Arial-Aptos"},
      {2, "Aspect", "Cambria-Calibri"},     {3, "Effects subtle", "Subtle"},
      {3, "Effects soft", "Soft"},          {3, "Effects intense", "Intense"},
  };
  constexpr std::string_view kPrefix = "J3 ";
  if (name.starts_with(kPrefix)) {
    const std::string_view rest = name.substr(kPrefix.size());
    for (const Alias& alias : kAliases) {
      if (alias.kind == kind && alias.legacy == rest) return std::string(alias.current);
    }
  }
  return std::string(name);
}

std::optional<std::uint8_t> parse_hex_byte(std::string_view text) {
  while (text.starts_with('#')) text.remove_prefix(1);
  if (text.empty() || text.size() > 2) return std::nullopt;
  if (text.starts_with('+')) text.remove_prefix(1);
  auto value = platform::text::parse_unsigned_hex(text);
  if (!value || *value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(*value);
}

}  // namespace penlark::ooxml
