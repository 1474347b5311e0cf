// Windowed reading of the body: the selected blocks are cut out of the main
// text by their byte ranges, grouped into chunks of bounded size and
// wrapped so that each chunk parses on its own; every block outside the
// read stands as a placeholder made from its index record alone, so a block
// outside a window costs neither parsing nor copying.

#include "penlark-ooxml/read/builder/body_window.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "read/body/body_blocks.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "read/paragraph/paragraph_reader.hpp"
#include "xml/xml_lookups.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "scan/raw_tag_scanner.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;

DocumentModelError chunk_error(std::string message) {
  return DocumentModelError::part_unparsable("word/document.xml", std::move(message));
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::uint64_t node_estimate(std::string_view text) {
  return saturating_add(2 * static_cast<std::uint64_t>(std::ranges::count(text, '<')), 1);
}

struct Estimate {
  std::uint64_t bytes = 0;
  std::uint64_t nodes = 0;
};

Estimate estimate_block(std::string_view source, const BodyIndexBlock& block) {
  const std::string_view wrapper =
      block.content_control_wrapper ? std::string_view(*block.content_control_wrapper) : std::string_view();
  const std::string closing = content_control_closing_tags(wrapper);
  Estimate estimate;
  estimate.bytes = saturating_add(saturating_add(source.size(), wrapper.size()),
                                  saturating_add(closing.size(), saturating_add(block.namespace_text().size(), 64)));
  estimate.nodes = saturating_add(saturating_add(node_estimate(source), node_estimate(wrapper)),
                                  saturating_add(node_estimate(closing), 4));
  return estimate;
}

std::optional<std::string_view> block_source(std::string_view text, const BodyIndexBlock& block) {
  if (block.source_start > block.source_end || block.source_end > text.size()) return std::nullopt;
  return text.substr(block.source_start, block.source_end - block.source_start);
}

// A chunk: the blocks [begin, end) of the considered list.
struct Chunk {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool any_selected = false;
};

Chunk next_chunk(std::span<const BodyIndexBlock> blocks, std::size_t begin, const CanonicalReadOptions& options,
                 std::string_view text) {
  Chunk chunk{begin, begin, false};
  Estimate total;
  while (chunk.end < blocks.size() && chunk.end - begin < kBodyChunkMaxBlocks) {
    const BodyIndexBlock& block = blocks[chunk.end];
    if (block_is_read_in_full(options, block)) {
      const Estimate estimate = estimate_block(block_source(text, block).value_or(""), block);
      const Estimate grown{saturating_add(total.bytes, estimate.bytes), saturating_add(total.nodes, estimate.nodes)};
      if (chunk.end > begin && (grown.bytes > kBodyChunkMaxBytes || grown.nodes > kBodyChunkMaxNodes)) break;
      total = grown;
      chunk.any_selected = true;
    }
    ++chunk.end;
  }
  return chunk;
}

bool writes_item(const CanonicalReadOptions& options, const BodyIndexBlock& block) {
  if (!block_is_read_in_full(options, block)) return false;
  return options.mode != CanonicalReadMode::Full || block.element_name != "tbl";
}

// The block element inside a restored content-control wrapper.
NodeId find_wrapped_block(const XmlDocument& doc, NodeId wrapper, std::string_view element_name) {
  if (doc.subtree_end(wrapper) <= wrapper + 1) return platform::xml::kNoNode;
  return find_first_element_named(doc, wrapper, element_name);
}

std::expected<void, DocumentModelError> read_chunk(const PartReadContext& part, std::string_view text,
                                                   std::span<const BodyIndexBlock> blocks,
                                                   const CanonicalReadOptions& options,
                                                   const BodyChunkReaders& readers, ModelBuildContext& context,
                                                   std::vector<model::DocumentBlock>& out) {
  std::string chunk_text = "<j3-body-chunk>";
  std::vector<std::size_t> item_offsets;
  for (const BodyIndexBlock& block : blocks) {
    if (!writes_item(options, block)) continue;
    auto source = block_source(text, block);
    if (!source) return std::unexpected(chunk_error("bounded body item lies outside the main document text"));
    chunk_text += "<j3-item";
    chunk_text += block.namespace_text();
    chunk_text += '>';
    if (block.content_control_wrapper) chunk_text += *block.content_control_wrapper;
    item_offsets.push_back(chunk_text.size());
    chunk_text += *source;
    if (block.content_control_wrapper) chunk_text += content_control_closing_tags(*block.content_control_wrapper);
    chunk_text += "</j3-item>";
  }
  chunk_text += "</j3-body-chunk>";

  auto doc = xml::parse_xml_tree(chunk_text, xml::XmlParseOptions{.xml11 = part.xml11});
  if (!doc) return std::unexpected(chunk_error("unable to parse bounded body chunk: " + doc.error().describe()));
  const std::vector<NodeId> items = element_children(*doc, doc->root_element());
  if (items.size() != item_offsets.size())
    return std::unexpected(chunk_error(fmt::format("bounded body chunk exposed {} items for {} source fragments",
                                                   items.size(), item_offsets.size())));

  context.move_revision_ids.clear();
  std::size_t next_item = 0;
  for (const BodyIndexBlock& block : blocks) {
    if (!block_is_read_in_full(options, block)) {
      push_windowed_placeholder_block(out, block);
      continue;
    }
    if (options.mode == CanonicalReadMode::Full && block.element_name == "tbl") {
      if (!readers.read_scoped_table)
        return std::unexpected(chunk_error("bounded body chunk has no reader for a table"));
      auto table = readers.read_scoped_table(block, context);
      if (!table) return std::unexpected(std::move(table.error()));
      out.push_back(std::move(*table));
      continue;
    }
    if (next_item >= items.size()) return std::unexpected(chunk_error("bounded body chunk omitted a selected item"));
    const NodeId item = items[next_item];
    const std::size_t source_offset = item_offsets[next_item];
    ++next_item;
    for (const auto& [offset, id] : block.auxiliary_pairs)
      context.move_revision_ids[static_cast<std::size_t>(saturating_add(source_offset, offset))] = id;

    NodeId element = doc->first_child(item);
    while (element != xml::kNoNode && !doc->is_element(element)) element = doc->next_sibling(element);
    if (element == xml::kNoNode) return std::unexpected(chunk_error("bounded body item has no element child"));
    if (block.content_control_wrapper) {
      element = find_wrapped_block(*doc, element, block.element_name);
      if (element == xml::kNoNode)
        return std::unexpected(
            chunk_error("bounded body item's synthetic content-control wrapper lost its inner element"));
    }
    if (readers.collect_layout_inputs && !block.paragraph_mark_moved_from)
      readers.collect_layout_inputs(*doc, element, block.block_ordinal);

    if (doc->local_name(element) == "p") {
      model::DocumentParagraph paragraph =
          read_paragraph(part, *doc, element, block.block_ordinal,
                         fmt::format("body.block[{}]", block.block_ordinal), false, context);
      // A paragraph whose mark moved away leaves its fields and revisions in
      // the context but no block.
      if (!block.paragraph_mark_moved_from) out.emplace_back(std::move(paragraph));
      continue;
    }
    out.push_back(read_body_block_children(part, *doc, element, block.block_ordinal, "body", context));
  }
  return {};
}

}  // namespace

bool block_is_read_in_full(const CanonicalReadOptions& options, const BodyIndexBlock& block) {
  switch (options.mode) {
    case CanonicalReadMode::Full: return true;
    case CanonicalReadMode::MarkedItems: return block.has_page_break;
    case CanonicalReadMode::Window:
    case CanonicalReadMode::WindowPrefix:
      return options.window_start <= block.block_ordinal && block.block_ordinal < options.window_end;
  }
  return false;
}

std::size_t considered_block_count(std::span<const BodyIndexBlock> blocks, const CanonicalReadOptions& options) {
  if (options.mode != CanonicalReadMode::WindowPrefix) return blocks.size();
  const auto past = std::ranges::partition_point(
      blocks, [&](const BodyIndexBlock& block) { return block.block_ordinal <= options.window_end; });
  return static_cast<std::size_t>(past - blocks.begin());
}

void push_windowed_placeholder_block(std::vector<model::DocumentBlock>& blocks, const BodyIndexBlock& block) {
  if (block.paragraph_mark_moved_from) return;
  if (block.element_name == "tbl") {
    model::DocumentTable table;
    table.block_index = block.block_ordinal;
    blocks.emplace_back(std::move(table));
    return;
  }
  model::DocumentUnsupportedBlock placeholder;
  placeholder.block_index = block.block_ordinal;
  placeholder.element_name = std::string(kWindowedPlaceholderName);
  blocks.emplace_back(std::move(placeholder));
}

bool is_windowed_placeholder(const model::DocumentBlock& block) {
  const auto* unsupported = std::get_if<model::DocumentUnsupportedBlock>(&block);
  return unsupported && unsupported->element_name == kWindowedPlaceholderName;
}

// The wrapper's own spelling decides the prefix: a wrapper written without
// one (the main namespace as the default namespace) is closed without one.
std::string content_control_closing_tags(std::string_view wrapper) {
  std::string_view prefix = "w";
  if (wrapper.starts_with('<')) {
    std::size_t end = 1;
    while (end < wrapper.size() && wrapper[end] != '>' && wrapper[end] != '/' &&
           unicode_white_space_length(wrapper, end) == 0)
      ++end;
    const std::string_view name = wrapper.substr(1, end - 1);
    const std::size_t colon = name.find(':');
    prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
  }
  if (prefix.empty()) return "</sdtContent></sdt>";
  return fmt::format("</{0}:sdtContent></{0}:sdt>", prefix);
}

std::expected<void, DocumentModelError> read_body_chunks(const PartReadContext& part, std::string_view main_text,
                                                         std::span<const BodyIndexBlock> blocks,
                                                         const CanonicalReadOptions& options,
                                                         const BodyChunkReaders& readers, ModelBuildContext& context,
                                                         std::vector<model::DocumentBlock>& out) {
  blocks = blocks.first(considered_block_count(blocks, options));
  std::size_t begin = 0;
  while (begin < blocks.size()) {
    const Chunk chunk = next_chunk(blocks, begin, options, main_text);
    const auto chunk_blocks = blocks.subspan(chunk.begin, chunk.end - chunk.begin);
    begin = chunk.end;
    if (options.mode != CanonicalReadMode::Full && !chunk.any_selected) {
      for (const BodyIndexBlock& block : chunk_blocks) push_windowed_placeholder_block(out, block);
      continue;
    }
    auto read = read_chunk(part, main_text, chunk_blocks, options, readers, context, out);
    if (!read) {
      context.move_revision_ids.clear();
      return read;
    }
  }
  context.move_revision_ids.clear();
  return {};
}

std::expected<std::vector<model::DocumentSection>, DocumentModelError> read_index_sections(
    const PartReadContext& part, std::string_view main_text, const StreamingBodyIndex& index,
    ModelBuildContext& context) {
  std::vector<model::DocumentSection> sections;
  for (const BodyIndexSection& section : index.sections) {
    if (section.sect_pr_start > section.sect_pr_end || section.sect_pr_end > main_text.size())
      return std::unexpected(chunk_error("bounded section fragment lies outside the main document text"));
    const std::string fragment =
        fmt::format("<j3-item{}>{}</j3-item>", section.namespace_text(),
                    main_text.substr(section.sect_pr_start, section.sect_pr_end - section.sect_pr_start));
    auto doc = xml::parse_xml_tree(fragment, xml::XmlParseOptions{.xml11 = part.xml11});
    if (!doc)
      return std::unexpected(chunk_error("unable to parse bounded section fragment: " + doc.error().describe()));
    NodeId sect_pr = doc->first_child(doc->root_element());
    while (sect_pr != xml::kNoNode && !doc->is_element(sect_pr)) sect_pr = doc->next_sibling(sect_pr);
    if (sect_pr == xml::kNoNode) return std::unexpected(chunk_error("bounded section fragment has no element child"));
    sections.push_back(build_document_section(part, *doc, sect_pr, sections.size(), section.first_block_ordinal,
                                              section.last_block_ordinal, context));
  }
  if (index.has_body_section_properties) return sections;
  const std::uint64_t last_end = sections.empty() ? 0 : sections.back().block_range_end;
  if (sections.empty() || saturating_add(last_end, 1) < index.counted_block_count) {
    model::DocumentSection closing;
    closing.section_index = sections.size();
    closing.block_range_start = sections.empty() ? 0 : saturating_add(last_end, 1);
    closing.block_range_end = std::max<std::uint64_t>(index.counted_block_count, 1) - 1;
    sections.push_back(std::move(closing));
  }
  return sections;
}

}  // namespace penlark::ooxml
