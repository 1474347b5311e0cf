// The full-source pass of a model build: the package's source-facts scan of
// the main document part in body-index mode, turned into the block records
// the body is later read from (with the move positions inside each block)
// and the document's sections. Only paragraphs and the body's own sectPr
// are parsed, each alone in a small wrapper that declares the namespaces in
// scope at its place; tables and other blocks are indexed by byte range.

#include <fmt/format.h>

#include <map>
#include <unordered_map>

#include "read/body/body_blocks.hpp"
#include "penlark-ooxml/read/builder/body_window.hpp"
#include "penlark-ooxml/scan/move_pairing.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"
#include "scan/raw_tag_scanner.hpp"

namespace penlark::ooxml {
namespace {

namespace xml = platform::xml;

DocumentModelError source_error(std::string message) {
  return DocumentModelError::part_unparsable("word/document.xml", std::move(message));
}

NodeId first_element_child(const XmlDocument& doc, NodeId node) {
  NodeId child = doc.first_child(node);
  while (child != xml::kNoNode && !doc.is_element(child)) child = doc.next_sibling(child);
  return child;
}

// "{prefix}:" of the element the text starts with, empty without one.
std::string element_prefix(std::string_view source) {
  if (!source.starts_with('<')) return {};
  std::size_t end = 1;
  while (end < source.size() && source[end] != '/' && source[end] != '>' &&
         unicode_white_space_length(source, end) == 0)
    ++end;
  const std::string_view name = source.substr(1, end - 1);
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string() : fmt::format("{}:", name.substr(0, colon));
}

std::uint64_t last_ordinal(std::uint64_t next) { return next == 0 ? 0 : next - 1; }

class SourcePass {
 public:
  SourcePass(const PartReadContext& part, std::string_view text, const BodySourceIndex& scan,
             const std::map<std::uint64_t, std::uint32_t>& moves, ModelBuildContext& context,
             std::uint64_t namespace_budget)
      : part_(part), text_(text), scan_(scan), moves_(moves), context_(context), namespaces_(namespace_budget) {}

  std::expected<void, DocumentModelError> run() {
    for (const BodyBlockRecord& record : scan_.blocks) {
      if (record.start > record.end || record.end > text_.size())
        return std::unexpected(source_error("empty source fragment"));
      auto step = record.local_name == "sectPr" ? read_body_section(record) : index_block(record);
      if (!step) return step;
    }
    close_sections();
    return {};
  }

  std::vector<BodyIndexBlock> blocks;
  std::vector<model::DocumentSection> sections;

 private:
  std::expected<SharedNamespaceText, DocumentModelError> declarations_of(const BodyBlockRecord& record) {
    auto text = record.namespace_scope ? namespaces_.text_of(*record.namespace_scope)
                                       : std::optional(std::make_shared<const std::string>());
    if (!text)
      return std::unexpected(source_error(
          fmt::format("namespace declarations of body blocks exceed {} bytes", namespaces_.budget())));
    return std::move(*text);
  }

  std::string_view source_of(const BodyBlockRecord& record) const {
    return text_.substr(record.start, record.end - record.start);
  }

  std::expected<xml::XmlDocument, DocumentModelError> parse(const std::string& wrapped) const {
    auto doc = xml::parse_xml_tree(wrapped, xml::XmlParseOptions{.xml11 = part_.xml11});
    if (!doc) return std::unexpected(source_error(doc.error().describe()));
    return std::move(*doc);
  }

  std::expected<void, DocumentModelError> read_body_section(const BodyBlockRecord& record) {
    const std::string_view source = source_of(record);
    const std::string prefix = element_prefix(source);
    auto declarations = declarations_of(record);
    if (!declarations) return std::unexpected(std::move(declarations.error()));
    const std::string wrapped =
        fmt::format("<j3-item{}><{}body>{}</{}body></j3-item>", **declarations, prefix, source, prefix);
    auto doc = parse(wrapped);
    if (!doc) return std::unexpected(std::move(doc.error()));
    const NodeId body = first_element_child(*doc, doc->root_element());
    if (body == xml::kNoNode) return std::unexpected(source_error("empty source fragment"));
    const NodeId sect_pr = first_element_child(*doc, body);
    if (sect_pr == xml::kNoNode) return std::unexpected(source_error("empty trailing section fragment"));
    trailing_ = build_document_section(part_, *doc, sect_pr, sections.size(), section_start_, last_ordinal(counted_),
                                       context_);
    return {};
  }

  std::expected<void, DocumentModelError> index_block(const BodyBlockRecord& record) {
    BodyIndexBlock block;
    block.element_name = record.local_name;
    auto declarations = declarations_of(record);
    if (!declarations) return std::unexpected(std::move(declarations.error()));
    block.namespace_context = std::move(*declarations);
    block.source_start = record.start;
    block.source_end = record.end;
    block.block_ordinal = counted_;
    if (record.local_name == "p") {
      const std::string_view source = source_of(record);
      // The tree views the wrapped text, which must outlive it.
      const std::string wrapped = fmt::format("<j3-item{}>{}</j3-item>", *block.namespace_context, source);
      auto doc = parse(wrapped);
      if (!doc) return std::unexpected(std::move(doc.error()));
      const NodeId paragraph = first_element_child(*doc, doc->root_element());
      if (paragraph == xml::kNoNode) return std::unexpected(source_error("empty source fragment"));
      const NodeId properties = find_child_element_by_local_name(*doc, paragraph, "pPr");
      const NodeId mark = properties == xml::kNoNode ? xml::kNoNode
                                                     : find_child_element_by_local_name(*doc, properties, "rPr");
      block.paragraph_mark_moved_from =
          mark != xml::kNoNode && find_child_element_by_local_name(*doc, mark, "moveFrom") != xml::kNoNode;
      block.has_page_break = paragraph_has_page_break(source);
      const NodeId sect_pr = properties == xml::kNoNode
                                 ? xml::kNoNode
                                 : find_child_element_by_local_name(*doc, properties, "sectPr");
      if (sect_pr != xml::kNoNode) {
        const std::uint64_t next_start = counted_ + (block.paragraph_mark_moved_from ? 0 : 1);
        sections.push_back(build_document_section(part_, *doc, sect_pr, sections.size(), section_start_,
                                                  last_ordinal(next_start), context_));
        section_start_ = next_start;
      }
      if (record.enclosing_control)
        block.content_control_wrapper = content_control_wrapper_prefix(text_, record.enclosing_control->first,
                                                                       record.enclosing_control->second);
    }
    if (!block.paragraph_mark_moved_from) ++counted_;
    for (auto it = moves_.lower_bound(record.start); it != moves_.end() && it->first < record.end; ++it)
      block.auxiliary_pairs.emplace_back(it->first - record.start, it->second);
    blocks.push_back(std::move(block));
    return {};
  }

  void close_sections() {
    if (trailing_) {
      sections.push_back(std::move(*trailing_));
      return;
    }
    if (section_start_ < counted_ || sections.empty()) {
      model::DocumentSection closing;
      closing.section_index = sections.size();
      closing.block_range_start = section_start_;
      closing.block_range_end = last_ordinal(counted_);
      sections.push_back(std::move(closing));
    }
  }

  const PartReadContext& part_;
  std::string_view text_;
  const BodySourceIndex& scan_;
  const std::map<std::uint64_t, std::uint32_t>& moves_;
  ModelBuildContext& context_;
  NamespaceTexts namespaces_;
  std::optional<model::DocumentSection> trailing_;
  std::uint64_t counted_ = 0;
  std::uint64_t section_start_ = 0;
};

}  // namespace

std::expected<BodySourcePass, DocumentModelError> build_body_source_index(const PartReadContext& part,
                                                                          std::string_view main_text,
                                                                          std::string_view main_part_name,
                                                                          ModelBuildContext& context,
                                                                          const BodyScanLimits& limits) {
  auto scan = collect_body_index_source_facts(main_text, main_part_name, limits);
  if (!scan) return std::unexpected(source_error(scan.error()));

  const MoveRangePairing pairing = pair_tracked_move_ranges(scan->body_index);
  context.move_revision_ids.clear();
  for (const auto& [offset, number] : pairing.move_number_by_start)
    context.move_revision_ids[static_cast<std::size_t>(offset)] = number;
  for (const auto& [id, number] : pairing.to_range_moves) context.move_range_ids[id] = number;

  BodySourcePass result;
  for (const FieldResultRecord& record : scan->body_index.field_results) {
    std::string trimmed(trim_unicode_white_space(record.instruction));
    context.multi_paragraph_field_keys.emplace(fmt::format("{}.block[{}]", record.location, record.begin_paragraph),
                                               trimmed);
    result.multi_paragraph_fields.push_back({
        .instruction = record.instruction,
        .result_text = record.result_text,
        .location = fmt::format("{}.block[{}]", record.location, record.first_result_paragraph),
        .placement_block_index = record.first_result_paragraph,
        .instruction_block_index = record.begin_paragraph,
    });
  }

  SourcePass pass(part, main_text, scan->body_index, pairing.move_number_by_start, context,
                  limits.namespace_text_bytes);
  if (auto read = pass.run(); !read) return std::unexpected(std::move(read.error()));
  result.blocks = std::move(pass.blocks);
  result.sections = std::move(pass.sections);
  result.background_color = scan->body_index.page_background_color;
  result.scan = std::move(*scan);
  return result;
}

}  // namespace penlark::ooxml
