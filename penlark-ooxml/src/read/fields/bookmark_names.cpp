// Bookmark end naming over a finished canonical document. Block lists nest
// through table cells to any depth, so both walks keep an explicit stack of
// the lists still to visit instead of recursing.

#include "read/fields/bookmark_names.hpp"

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using model::DocumentBlock;
using model::DocumentParagraph;
using model::DocumentTable;
using model::DocumentUnsupportedBlock;
using platform::text::is_unicode_white_space;

// The tokens of a marker detail, split at Unicode white space.
std::vector<std::string_view> split_at_white_space(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0, pos = 0;
  while (pos < text.size()) {
    const std::size_t before = pos;
    const char32_t c = platform::text::next_scalar(text, pos);
    if (!is_unicode_white_space(c)) continue;
    if (before > start) tokens.push_back(text.substr(start, before - start));
    start = pos;
  }
  if (start < text.size()) tokens.push_back(text.substr(start));
  return tokens;
}

void collect_paragraph_bookmarks(const DocumentParagraph& paragraph, BookmarkNameMap& names) {
  for (const auto& marker : paragraph.support_markers) {
    if (marker.kind != "bookmark-anchor-identity") continue;
    std::optional<std::string_view> id, name;
    for (const std::string_view token : split_at_white_space(marker.detail)) {
      if (token.size() > 3 && token.starts_with("id="))
        id = token.substr(3);
      else if (token.size() > 5 && token.starts_with("name="))
        name = token.substr(5);
    }
    if (id && name) names.insert_or_assign(std::string(*id), std::string(*name));
  }
}

// Visits every block of `blocks` and of the cells of its tables, in document
// order, without recursion.
template <class Blocks, class Visit>
void for_each_block(Blocks& blocks, Visit visit) {
  using Block = std::remove_reference_t<decltype(*blocks.begin())>;
  struct Frame {
    Block* next;
    Block* end;
  };
  std::vector<Frame> stack{{blocks.data(), blocks.data() + blocks.size()}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.end) {
      stack.pop_back();
      continue;
    }
    Block& block = *frame.next++;
    visit(block);
    if (auto* table = std::get_if<DocumentTable>(&block)) {
      // Cells are pushed last first so that they pop in document order.
      for (auto row = table->rows.rbegin(); row != table->rows.rend(); ++row)
        for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell)
          stack.push_back({cell->blocks.data(), cell->blocks.data() + cell->blocks.size()});
    }
  }
}

}  // namespace

void collect_bookmark_names(std::span<const DocumentBlock> blocks, BookmarkNameMap& names) {
  for_each_block(blocks, [&](const DocumentBlock& block) {
    if (const auto* paragraph = std::get_if<DocumentParagraph>(&block)) {
      collect_paragraph_bookmarks(*paragraph, names);
    } else if (const auto* unsupported = std::get_if<DocumentUnsupportedBlock>(&block)) {
      if (unsupported->element_name == "bookmarkStart" && unsupported->bookmark_id && unsupported->bookmark_name)
        names.insert_or_assign(*unsupported->bookmark_id, *unsupported->bookmark_name);
    }
  });
}

void fill_bookmark_end_names(std::span<DocumentBlock> blocks, const BookmarkNameMap& names) {
  for_each_block(blocks, [&](DocumentBlock& block) {
    auto* unsupported = std::get_if<DocumentUnsupportedBlock>(&block);
    if (unsupported == nullptr || unsupported->element_name != "bookmarkEnd") return;
    if (unsupported->bookmark_name || !unsupported->bookmark_id) return;
    const auto found = names.find(*unsupported->bookmark_id);
    if (found != names.end()) unsupported->bookmark_name = found->second;
  });
}

void name_bookmark_ends(model::CanonicalDocument& document) {
  BookmarkNameMap names;
  collect_bookmark_names(document.body.blocks, names);
  for (const auto& header : document.headers) collect_bookmark_names(header.blocks, names);
  for (const auto& footer : document.footers) collect_bookmark_names(footer.blocks, names);
  if (names.empty()) return;
  fill_bookmark_end_names(document.body.blocks, names);
  for (auto& header : document.headers) fill_bookmark_end_names(header.blocks, names);
  for (auto& footer : document.footers) fill_bookmark_end_names(footer.blocks, names);
}

}  // namespace penlark::ooxml
