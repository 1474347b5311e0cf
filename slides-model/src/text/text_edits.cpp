// UTF-16 positions over UTF-8 text.

#include "slides-model/text/text_edits.hpp"

#include <algorithm>

#include "platform/text/utf16.hpp"

namespace q7::model {

using platform::text::is_high_surrogate;
using platform::text::is_low_surrogate;

std::size_t utf16_len(std::string_view text) { return platform::text::utf16_length(text); }

Utf16Affixes utf16_affixes(std::u16string_view a, std::u16string_view b, bool whole_pairs) {
  const std::size_t n = a.size(), m = b.size();
  std::size_t p = 0;
  while (p < n && p < m && a[p] == b[p]) ++p;
  if (whole_pairs && p > 0 && ((p < n && is_low_surrogate(a[p])) || (p < m && is_low_surrogate(b[p])))) --p;
  std::size_t s = 0;
  const std::size_t room = std::min(n - p, m - p);
  while (s < room && a[n - 1 - s] == b[m - 1 - s]) ++s;
  return {p, s};
}

std::optional<std::string> utf16_substring(std::string_view text, std::uint64_t start, std::uint64_t length) {
  const std::u16string units = platform::text::to_utf16(text);
  if (start > units.size() || length > units.size() - start) return std::nullopt;
  return platform::text::from_utf16(std::u16string_view(units).substr(start, length));
}

TextChangeSpan text_change_span(std::string_view old_text, std::string_view new_text) {
  const std::u16string a = platform::text::to_utf16(old_text);
  const std::u16string b = platform::text::to_utf16(new_text);
  const std::size_t n = a.size(), m = b.size();
  auto [p, s] = utf16_affixes(a, b);
  if (p < std::max(n, m) && p > 0 && is_high_surrogate(a[p - 1])) --p;
  std::size_t old_end = n - s, new_end = m - s;
  if (s >= 1 && s <= n && is_low_surrogate(a[n - s])) {
    ++old_end;
    ++new_end;
  }
  return {p, std::max(old_end, p), std::max(new_end, p)};
}

std::optional<std::string> splice_text_utf16(std::string_view text, std::uint64_t at, std::uint64_t remove,
                                             std::string_view insert) {
  const std::u16string units = platform::text::to_utf16(text);
  if (at > units.size() || remove > units.size() - at) return std::nullopt;
  const std::u16string_view view(units);
  auto prefix = platform::text::from_utf16(view.substr(0, at));
  auto suffix = platform::text::from_utf16(view.substr(at + remove));
  if (!prefix || !suffix) return std::nullopt;
  std::string out = std::move(*prefix);
  out.append(insert);
  out.append(*suffix);
  return out;
}

}  // namespace q7::model
