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

}  // namespace

std::size_t line_count(std::string_view text) { return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

std::vector<ParagraphFormat> fit_paragraphs_to_text(std::string_view text, std::vector<ParagraphFormat> list) {
  list = fit_to_count(std::move(list), line_count(text));
  if (std::all_of(list.begin(), list.end(), [](const ParagraphFormat& p) { return p.is_default(); })) list.clear();
  return list;
}

std::vector<ParagraphFormat> remap_paragraph_formats(std::string_view old_text,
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

}  // namespace q7::model
