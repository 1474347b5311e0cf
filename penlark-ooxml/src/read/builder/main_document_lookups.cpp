// Small lookups over the main document text and the package's body index:
// where a top-level paragraph's bytes lie, and how to parse one block on its
// own. They never build a model; absent is their only negative answer.

#include <algorithm>

#include "penlark-ooxml/read/builder/body_numbering_index.hpp"
#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

bool is_xml_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The body index of the package's block numbering index, once that exists.
const StreamingBodyIndex* cached_body_index(const DocxPackage& package) {
  const BodyNumberingIndex* bundle = package.derived().get<BodyNumberingIndex>();
  return bundle != nullptr ? bundle->body_index.get() : nullptr;
}

}  // namespace

std::optional<BlockSource> top_level_paragraph_source(const DocxPackage& package, std::uint64_t block_ordinal) {
  const StreamingBodyIndex* index = cached_body_index(package);
  if (index == nullptr) return std::nullopt;
  const auto& blocks = index->blocks;
  const auto found = std::ranges::find_if(
      blocks, [&](const BodyIndexBlock& block) { return block.block_ordinal == block_ordinal; });
  if (found == blocks.end()) return std::nullopt;
  // A paragraph whose mark is moved away shares its ordinal with the next
  // block: neither stands alone.
  if (std::any_of(found + 1, blocks.end(),
                  [&](const BodyIndexBlock& block) { return block.block_ordinal == block_ordinal; }))
    return std::nullopt;
  if (found->element_name != "p" || found->content_control_wrapper) return std::nullopt;
  return BlockSource{found->source_start, found->source_end, found->namespace_context};
}

std::optional<BlockSource> top_level_paragraph_run_source(const DocxPackage& package, std::uint64_t first_ordinal,
                                                          std::uint64_t count) {
  const StreamingBodyIndex* index = cached_body_index(package);
  if (index == nullptr || count == 0) return std::nullopt;
  const std::string main_part = main_document_part_name(package);
  if (find_package_part_by_name(package, main_part) == nullptr) return std::nullopt;
  const std::uint64_t end_ordinal = first_ordinal + count;
  if (end_ordinal < first_ordinal || index->blocks.size() < end_ordinal) return std::nullopt;
  auto text_or = read_package_part_text(package, main_part);
  if (!text_or || !*text_or) return std::nullopt;
  const std::string_view text = **text_or;

  if (!index->body_content_start) return std::nullopt;

  // Only white space may lie between the body's start tag and each block.
  std::uint64_t at = *index->body_content_start;
  for (std::uint64_t i = 0; i < end_ordinal; ++i) {
    const BodyIndexBlock& block = index->blocks[i];
    if (block.source_start < at || block.source_start > text.size() || block.source_end > text.size() ||
        block.source_end < block.source_start)
      return std::nullopt;
    if (block.paragraph_mark_moved_from || block.content_control_wrapper) return std::nullopt;
    const std::string_view gap = text.substr(at, block.source_start - at);
    if (!std::ranges::all_of(gap, is_xml_space)) return std::nullopt;
    at = block.source_end;
  }

  const BodyIndexBlock& first = index->blocks[first_ordinal];
  for (std::uint64_t i = first_ordinal; i < end_ordinal; ++i) {
    const BodyIndexBlock& block = index->blocks[i];
    if (block.block_ordinal != i || block.element_name != "p") return std::nullopt;
    const std::string_view source = text.substr(block.source_start, block.source_end - block.source_start);
    if (!platform::text::validate_utf8(source) || source.find('>') == std::string_view::npos ||
        !start_tag_declares_no_namespace(source) || block.namespace_text() != first.namespace_text())
      return std::nullopt;
  }
  return BlockSource{first.source_start, index->blocks[end_ordinal - 1].source_end, first.namespace_context};
}

std::optional<BlockFragment> parse_block_fragment(std::string_view namespace_context, std::string_view text,
                                                  bool xml11) {
  if (!platform::text::validate_utf8(text)) return std::nullopt;
  std::string wrapped = "<j3-item";
  wrapped.append(namespace_context).append(">").append(text).append("</j3-item>");
  auto owned = std::make_unique<const std::string>(std::move(wrapped));
  auto tree = platform::xml::parse_xml_tree(*owned, platform::xml::XmlParseOptions{.xml11 = xml11});
  if (!tree) return std::nullopt;
  return BlockFragment{std::move(owned), std::move(*tree)};
}

bool start_tag_declares_no_namespace(std::string_view text) {
  const std::size_t close = text.find('>');
  if (close == std::string_view::npos) return false;
  return text.substr(0, close).find("xmlns") == std::string_view::npos;
}

}  // namespace penlark::ooxml
