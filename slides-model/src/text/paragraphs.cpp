// Paragraph list upkeep across text edits.

#include "slides-model/text/paragraphs.hpp"

#include <algorithm>
#include <string>

#include "platform/text/utf16.hpp"
#include "slides-model/text/text_edits.hpp"

namespace q7::model {
namespace {

std::vector<ParagraphFormat> fit_to_count(std::vector<ParagraphFormat> list, std::size_t n) {
  list.resize(n);
  return list;
}

template <typename Change>
std::vector<ParagraphFormat> change_lines(std::string_view text, std::vector<ParagraphFormat> list,
                                          const std::vector<std::size_t>* lines, Change change) {
  list = fit_to_count(std::move(list), line_count(text));
  if (lines)
    for (std::size_t line : *lines) change(list[line]);
  else
    for (ParagraphFormat& format : list) change(format);
  return fit_paragraphs_to_text(text, std::move(list));
}

void apply_spacing(std::optional<TextSpacing>& value, const ParagraphPatch::SpacingChange& change) {
  if (std::holds_alternative<ParagraphPatch::Clear>(change))
    value.reset();
  else if (const auto* set = std::get_if<TextSpacing>(&change))
    value = *set;
}

}  // namespace

std::size_t line_count(std::string_view text) { return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

std::vector<ParagraphFormat> fit_paragraphs_to_text(std::string_view text, std::vector<ParagraphFormat> list) {
  list = fit_to_count(std::move(list), line_count(text));
  if (std::all_of(list.begin(), list.end(), [](const ParagraphFormat& p) { return p.is_default(); })) list.clear();
  return list;
}

std::vector<ParagraphFormat> paragraphs_per_line(std::string_view text, std::vector<ParagraphFormat> list) {
  return fit_to_count(std::move(list), line_count(text));
}

std::vector<ParagraphFormat> remap_paragraphs_after_edit(std::string_view old_text,
                                                         const std::vector<ParagraphFormat>& list,
                                                         std::string_view new_text) {
  if (list.empty()) return {};
  const std::vector<ParagraphFormat> formats = fit_to_count(list, line_count(old_text));
  const std::u16string t = platform::text::to_utf16(old_text);
  const std::u16string u = platform::text::to_utf16(new_text);
  const std::size_t m = t.size(), n = u.size();
  const auto [p, s] = utf16_affixes(t, u);

  // Line feeds of the old text before each position.
  std::vector<std::size_t> feeds_before(m + 1, 0);
  for (std::size_t i = 0; i < m; ++i) feeds_before[i + 1] = feeds_before[i] + (t[i] == u'\n' ? 1 : 0);

  std::vector<ParagraphFormat> out;
  std::size_t j = 0;  // start of the current line of the new text
  while (true) {
    std::size_t o;
    if (j < p)
      o = j;
    else if (j < n - s)
      o = p == 0 ? 0 : p - 1;
    else
      o = j + m - n;  // j >= n - s implies j + m >= n
    o = std::min(o, m);
    const std::size_t k = feeds_before[o];
    out.push_back(k < formats.size() ? formats[k] : ParagraphFormat{});
    const std::size_t next = u.find(u'\n', j);
    if (next == std::u16string::npos) break;
    j = next + 1;
  }
  return fit_paragraphs_to_text(new_text, std::move(out));
}

std::pair<std::vector<ParagraphFormat>, ParagraphAlign> hoist_paragraph_alignment(
    std::string_view text, std::vector<ParagraphFormat> list, ParagraphAlign body_align) {
  list = fit_to_count(std::move(list), line_count(text));
  const ParagraphAlign first = list.front().align.value_or(body_align);
  for (ParagraphFormat& format : list) {
    const ParagraphAlign effective = format.align.value_or(body_align);
    format.align = effective == first ? std::nullopt : std::optional<ParagraphAlign>(effective);
  }
  return {fit_paragraphs_to_text(text, std::move(list)), first};
}

void refit_element_paragraphs(TextElement& element) {
  auto [list, align] = hoist_paragraph_alignment(element.text, std::move(element.paragraphs), element.align);
  element.paragraphs = std::move(list);
  element.align = align;
}

ParagraphFormat apply_paragraph_patch(const ParagraphFormat& format, const ParagraphPatch& patch) {
  ParagraphFormat out = format;
  if (const auto* level = std::get_if<u8>(&patch.level))
    out.level = *level;
  else if (std::holds_alternative<ParagraphPatch::Promote>(patch.level))
    out.level = out.level == 0 ? 0 : static_cast<u8>(out.level - 1);
  else if (std::holds_alternative<ParagraphPatch::Demote>(patch.level))
    out.level = static_cast<u8>(std::min(out.level + 1, 8));
  if (std::holds_alternative<ParagraphPatch::Clear>(patch.bullet))
    out.bullet.reset();
  else if (const auto* bullet = std::get_if<ParagraphBullet>(&patch.bullet))
    out.bullet = *bullet;
  apply_spacing(out.lineSpacing, patch.lineSpacing);
  apply_spacing(out.spaceBefore, patch.spaceBefore);
  apply_spacing(out.spaceAfter, patch.spaceAfter);
  return out;
}

std::vector<std::size_t> paragraphs_touched_by_range(std::string_view text, std::uint64_t start, std::uint64_t end) {
  std::vector<std::size_t> lines;
  std::uint64_t line_start = 0;
  for (std::size_t line = 0;; ++line) {
    const std::size_t feed = text.find('\n');
    const std::uint64_t line_end = line_start + platform::text::utf16_length(text.substr(0, feed));
    const bool touched = start < end ? end > line_start && line_end >= start : line_start <= end && line_end >= start;
    if (touched) lines.push_back(line);
    if (feed == std::string_view::npos) break;
    text.remove_prefix(feed + 1);
    line_start = line_end + 1;
  }
  return lines;
}

std::vector<ParagraphFormat> clear_paragraph_alignment(std::string_view text, std::vector<ParagraphFormat> list) {
  return change_lines(text, std::move(list), nullptr, [](ParagraphFormat& format) { format.align.reset(); });
}

std::vector<ParagraphFormat> align_paragraphs_in_range(std::string_view text, std::vector<ParagraphFormat> list,
                                                       std::uint64_t start, std::uint64_t end, ParagraphAlign align) {
  const auto lines = paragraphs_touched_by_range(text, start, end);
  return change_lines(text, std::move(list), &lines, [align](ParagraphFormat& format) { format.align = align; });
}

std::vector<ParagraphFormat> patch_paragraphs_in_range(std::string_view text, std::vector<ParagraphFormat> list,
                                                       std::optional<TextRange> range, const ParagraphPatch& patch) {
  std::vector<std::size_t> lines;
  if (range) lines = paragraphs_touched_by_range(text, range->start, range->end);
  return change_lines(text, std::move(list), range ? &lines : nullptr,
                      [&patch](ParagraphFormat& format) { format = apply_paragraph_patch(format, patch); });
}

}  // namespace q7::model
