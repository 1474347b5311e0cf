// Top-level tables of a full read, each from a small tree of its own: the
// table's slice of the main text wrapped in a scope element that declares
// only the namespace prefixes the table uses. Tables longer than
// kScopedTableTreeMaxBytes are read a piece at a time and never as one tree.

#include <fmt/format.h>

#include <utility>

#include "penlark-ooxml/read/builder/model_builder.hpp"
#include "read/table/table_large.hpp"
#include "read/table/table_reader.hpp"
#include "platform/xml/lexical.hpp"

namespace penlark::ooxml {
namespace {

constexpr std::string_view kDeclarationMark = " xmlns";
constexpr std::string_view kScopeClose = "</j3-scope>";

}  // namespace

std::string kept_namespace_declarations(std::string_view namespace_context, std::string_view source) {
  std::string kept;
  std::size_t at = namespace_context.find(kDeclarationMark);
  while (at != std::string_view::npos) {
    const std::size_t piece_start = at + kDeclarationMark.size();
    const std::size_t next = namespace_context.find(kDeclarationMark, piece_start);
    const std::string_view piece = namespace_context.substr(
        piece_start, next == std::string_view::npos ? std::string_view::npos : next - piece_start);
    at = next;
    if (piece.starts_with(':')) {
      const std::size_t equals = piece.find('=');
      if (equals == std::string_view::npos) continue;
      std::string used(piece.substr(1, equals - 1));
      used.push_back(':');
      if (source.find(used) == std::string_view::npos) continue;
    }
    kept.append(kDeclarationMark).append(piece);
  }
  return kept;
}

std::expected<model::DocumentBlock, DocumentModelError> read_scoped_table(const BodyIndexBlock& table,
                                                                          std::string_view main_text,
                                                                          const DocxPackage& package,
                                                                          ModelBuildContext& context) {
  if (table.source_start > table.source_end || table.source_end > main_text.size())
    return std::unexpected(make_part_error("scoped table lies outside the main document text"));
  const std::string_view source = main_text.substr(table.source_start, table.source_end - table.source_start);
  const std::string location = fmt::format("body.block[{}]", table.block_ordinal);

  std::string scoped = "<j3-scope";
  scoped.append(kept_namespace_declarations(table.namespace_text(), source)).push_back('>');
  const std::size_t prefix_length = scoped.size();

  const std::string main_part = main_document_part_name(package);
  const PartReadContext part{.part_name = main_part,
                             .parts = package.parts(),
                             .relationships = package.relationships(),
                             .xml11 = platform::xml::xml_text_declares_version_1_1(main_text)};
  if (source.size() > kScopedTableTreeMaxBytes) {
    auto large = read_large_document_table(part, source, scoped, kScopeClose, table.auxiliary_pairs,
                                           table.block_ordinal, location, context);
    if (!large) return std::unexpected(make_part_error(std::move(large.error())));
    return model::DocumentBlock(std::move(*large));
  }
  scoped.append(source).append(kScopeClose);

  auto doc = platform::xml::parse_xml_tree(scoped, platform::xml::XmlParseOptions{.xml11 = part.xml11});
  if (!doc) return std::unexpected(make_part_error(doc.error().describe()));
  platform::xml::NodeId element = platform::xml::kNoNode;
  for (platform::xml::NodeId child = doc->first_child(doc->root_element()); child != platform::xml::kNoNode;
       child = doc->next_sibling(child)) {
    if (doc->is_element(child)) {
      element = child;
      break;
    }
  }
  if (element == platform::xml::kNoNode) return std::unexpected(make_part_error("scoped table lost its element"));

  std::map<std::size_t, std::uint32_t> table_moves;
  for (const auto& [offset, id] : table.auxiliary_pairs)
    if (offset < source.size()) table_moves.emplace(prefix_length + offset, id);

  std::swap(context.move_revision_ids, table_moves);
  model::DocumentTable read = read_table_block(part, *doc, element, table.block_ordinal, location, context);
  std::swap(context.move_revision_ids, table_moves);
  return model::DocumentBlock(std::move(read));
}

}  // namespace penlark::ooxml
