// The block numbering index of a package, from its main part, its body index
// and its styles part. Every error of a step is passed on unchanged; a block
// fragment that does not parse is reported against the main document part.

#include "penlark-ooxml/read/builder/body_numbering_index.hpp"

#include <utility>

#include "package/package_part_text.hpp"
#include "styles/styles_definitions.hpp"
#include "styles/styles_part.hpp"

namespace penlark::ooxml {
namespace {

DocumentModelError fragment_error(const NumberingFragmentError& error) {
  return DocumentModelError::part_unparsable("word/document.xml", error.message());
}

}  // namespace

NumberingBlockSource numbering_block_source(const BodyIndexBlock& block) {
  NumberingBlockSource source;
  source.block_ordinal = block.block_ordinal;
  source.element_name = block.element_name;
  source.source_start = block.source_start;
  source.source_end = block.source_end;
  source.paragraph_mark_moved_from = block.paragraph_mark_moved_from;
  source.namespace_context = block.namespace_text();
  return source;
}

std::expected<std::optional<std::vector<BlockNumberingEntry>>, DocumentModelError> read_body_block_numbering_entries(
    const BodyIndexBlock& block, std::string_view main_text, const NumberingIndexContext& context) {
  auto entries = read_block_numbering_entries(numbering_block_source(block), main_text, context);
  if (!entries) return std::unexpected(fragment_error(entries.error()));
  return std::move(*entries);
}

std::expected<BodyNumberingIndex, DocumentModelError> read_body_numbering_index(const DocxPackage& package) {
  const std::string main_part = main_document_part_name(package);
  const auto text = require_package_part_text(package, main_part);
  if (!text) return std::unexpected(text.error());
  const std::string_view main_text = *text;

  auto index = package_body_index(package);
  if (!index) return std::unexpected(std::move(index.error()));

  const std::optional<StylesPartTree> styles = read_styles_part_tree(package.parts(), package.relationships());
  auto definitions = read_styles_part_definitions(package.parts(), styles ? &*styles : nullptr);
  if (!definitions) return std::unexpected(std::move(definitions.error()));
  auto context = std::make_shared<const NumberingIndexContext>(
      build_numbering_index_context(styles ? &styles->document : nullptr, definitions->style_definitions));

  auto map = std::make_shared<BlockNumberingMap>();
  for (const BodyIndexBlock& block : index->get().blocks) {
    auto entries = read_body_block_numbering_entries(block, main_text, *context);
    if (!entries) return std::unexpected(std::move(entries.error()));
    if (*entries) map->insert_or_assign(block.block_ordinal, std::move(**entries));
  }
  // The package's own index, shared rather than copied.
  return BodyNumberingIndex{*package.shared_body_index_slot(), std::move(map), std::move(context)};
}

std::expected<std::reference_wrapper<const BodyNumberingIndex>, DocumentModelError> body_numbering_index_of_package(
    const DocxPackage& package) {
  if (const auto* stored = package.derived().get<BodyNumberingIndex>()) return std::cref(*stored);
  auto index = read_body_numbering_index(package);
  if (!index) return std::unexpected(std::move(index.error()));
  return std::cref(package.derived().store(std::move(*index)));
}

}  // namespace penlark::ooxml
