#pragma once
// Small queries over a parsed part: each walks the children or descendants
// of a node once, keeps the nodes a fixed predicate accepts and hands back
// their source text, text, a count or a flag. The first-match half of a
// concatenation and its continuation are one call here; the results are the
// whole concatenations in document order. Nothing fails: a missing element,
// attribute or text contributes nothing (or the stated default).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "opc/package_error.hpp"
#include "platform/xml/tree.hpp"

namespace penlark::ooxml {

using platform::xml::ByteRange;
using platform::xml::NodeId;
using platform::xml::XmlDocument;

// The source text of each node, concatenated (or listed) in order.
std::string concat_node_source_texts(const XmlDocument& document, std::span<const NodeId> nodes);
std::vector<std::string> collect_node_source_texts(const XmlDocument& document, std::span<const NodeId> nodes);

// The run properties kept when a cell's text is replaced: the source text of
// the children of `run_properties` in the main namespace named b, i, u, sz,
// bCs, iCs, szCs, color or rFonts.
std::string copied_run_property_xml(const XmlDocument& document, NodeId run_properties);
// The cell properties kept when a tcPr is rebuilt: shd, tcMar, vAlign,
// noWrap, tcBorders, textDirection in the main namespace.
std::string copied_cell_property_xml(const XmlDocument& document, NodeId cell_properties);
bool is_copied_run_property_name(std::string_view local);
bool is_tc_pr_trailing_child_name(std::string_view local);

// For each node, the node and its descendants that are elements whose local
// name is in `names` (any namespace): their text where they have one.
std::string named_descendant_texts(const XmlDocument& document, std::span<const NodeId> nodes,
                                   std::span<const std::string_view> names);
// `start` plus the scalars of the text of each child named t (any namespace).
std::uint64_t count_run_text_characters(const XmlDocument& document, std::span<const NodeId> nodes,
                                        std::uint64_t start);
// The text of t, TAB for tab, LF for br below `node`, leaving out anything
// inside (or at) an element named del or moveFrom.
std::string collect_visible_text(const XmlDocument& document, NodeId node);
// The gridSpan of each cell: 1 when missing or not a number, 0 read as 1.
std::vector<std::uint32_t> read_cell_grid_spans(const XmlDocument& document, std::span<const NodeId> cells);
// Of the descendants of `scope`, the element named `local` (any namespace)
// whose w:id equals `id` and which starts after byte `position`, earliest
// first; kNoNode when there is none.
NodeId find_next_element_with_w_id(const XmlDocument& document, NodeId scope, std::string_view local, std::int32_t id,
                                   std::size_t position);

struct BibliographySourceSummary {
  std::string inner_xml;
  ByteRange range;
  bool has_ref_order = false;
};
std::vector<BibliographySourceSummary> summarize_bibliography_sources(const XmlDocument& document,
                                                                      std::span<const NodeId> sources);
// The text between the end of an element's start tag and the start of its
// end tag.
std::string_view source_inner_xml(const XmlDocument& document, NodeId element);

// Widow and orphan control of an ODT paragraph style from its fo:widows and
// fo:orphans: unset when neither is a valid unsigned number, else on exactly
// when every valid one is non-zero.
std::optional<bool> fold_widow_orphan_control(const XmlDocument& document, NodeId paragraph_properties);

// The first child element in the main namespace with that local name.
NodeId find_w_child_element(const XmlDocument& document, NodeId element, std::string_view local);
// The main-namespace attribute as an unsigned 32-bit decimal ("+" allowed).
std::optional<std::uint32_t> parse_w_attribute_u32(const XmlDocument& document, NodeId element,
                                                   std::string_view local);
// w:id (main namespace, else unprefixed id) as a signed 32-bit decimal.
std::optional<std::int32_t> parse_w_id_attribute(const XmlDocument& document, NodeId element);
// The main-namespace attribute as a signed 32-bit decimal (one sign allowed).
std::optional<std::int32_t> w_attr_i32(const XmlDocument& document, NodeId element, std::string_view local);

// The error of the Home formatting operations, of which part reading gives
// the first two kinds.
struct HomeFormattingError {
  enum class Kind : std::uint8_t { MissingPart, InvalidUtf8, MalformedXml, InvalidRequest };
  Kind kind = Kind::MissingPart;
  std::string part;     // MissingPart, InvalidUtf8, MalformedXml
  std::string message;  // the decoder's or reader's description, or the request message
  // "missing required OOXML part {}", "invalid UTF-8 in {}: {}", "malformed
  // XML in {}: {}", "invalid Home formatting request: {}".
  std::string display() const;
};

// The text of the first part whose name equals `name` without regard to
// ASCII case.
std::expected<std::string, HomeFormattingError> read_part_text_by_name(std::span<const opc::PackagePartEntry> parts,
                                                                       std::string_view name);

// Current names of built-in themes and schemes given by their legacy
// product-prefixed names; kind 0 theme, 1 colour, 2 font, 3 format scheme.
std::string canonical_design_scheme_name(std::uint8_t kind, std::string_view name);
// One or two hexadecimal digits after any leading "#" (one "+" allowed).
std::optional<std::uint8_t> parse_hex_byte(std::string_view text);

}  // namespace penlark::ooxml
