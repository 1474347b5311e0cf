// Liang's algorithm over a pattern set. A word is decoded once into a small
// buffer of lower-case characters; the Liang values live in another; nothing
// is allocated unless the word has break points.

#include <algorithm>
#include <array>

#include "penlark-layout/hyphenation/hyphenation.hpp"
#include "platform/text/case_mapping.hpp"
#include "platform/text/unicode_properties.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::layout {
namespace {

enum class Script : std::uint8_t { None, Ascii, Cyrillic };

bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

bool is_cyrillic_letter(char32_t c) {
  return c >= 0x0400 && c <= 0x04FF && platform::text::has_alphabetic_property(c);
}

bool is_upper(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z';
  return c >= 0xC0 && platform::text::has_uppercase_property(c);
}

bool is_lower(char32_t c) {
  if (c < 0x80) return c >= U'a' && c <= U'z';
  return c >= 0xAA && platform::text::has_lowercase_property(c);
}

// A vector whose first N elements live on the stack.
template <class T, std::size_t N>
class SmallVector {
 public:
  void push_back(T value) {
    if (size_ < N) {
      local_[size_++] = value;
      return;
    }
    if (size_ == N) heap_.assign(local_.begin(), local_.end());
    heap_.push_back(value);
    ++size_;
  }
  void assign(std::size_t n, T value) {
    size_ = 0;
    heap_.clear();
    for (std::size_t i = 0; i < n; ++i) push_back(value);
  }
  T* data() { return size_ > N ? heap_.data() : local_.data(); }
  std::size_t size() const { return size_; }

 private:
  std::array<T, N> local_{};
  std::vector<T> heap_;
  std::size_t size_ = 0;
};

}  // namespace

std::vector<std::uint32_t> collect_odd_hyphenation_points(std::span<const std::uint8_t> values,
                                                          std::uint32_t left_min, std::uint32_t last) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t p = std::max<std::uint32_t>(left_min, 1); p <= last; ++p)
    if (p + 1 < values.size() && values[p + 1] % 2 == 1) out.push_back(p);
  return out;
}

std::vector<std::uint32_t> hyphenate_word_with(const HyphenationPatternSet& set, std::string_view word,
                                               const HyphenationSettings& settings) {
  if (!platform::text::validate_utf8(word)) return {};
  // Decode, classify and lower-case in one pass.
  SmallVector<char32_t, 64> framed;  // "." + lower-case word + "."
  framed.push_back(U'.');
  Script script = Script::None;
  bool any_upper = false, any_lower = false;
  for (std::size_t pos = 0; pos < word.size();) {
    const char32_t c = platform::text::next_scalar(word, pos);
    any_upper = any_upper || is_upper(c);
    any_lower = any_lower || is_lower(c);
    const Script kind = is_ascii_letter(c) ? Script::Ascii : is_cyrillic_letter(c) ? Script::Cyrillic : Script::None;
    if (kind == Script::None || (script != Script::None && kind != script)) return {};
    script = kind;
    // Within ASCII and the Cyrillic block the full lower-case mapping is the
    // simple one, so the number of characters never changes.
    framed.push_back(platform::text::simple_lowercase(c));
  }
  if (settings.do_not_hyphenate_caps && any_upper && !any_lower) return {};
  const auto n = static_cast<std::uint32_t>(framed.size() - 1);
  if (script == Script::None || n < set.left_min + set.right_min) return {};

  if (!set.exceptions.empty()) {
    std::string lower;
    lower.reserve(word.size());
    for (std::size_t i = 1; i <= n; ++i) platform::text::append_utf8(lower, framed.data()[i]);
    if (const auto* positions = set.exception(lower)) {
      std::vector<std::uint32_t> out;
      for (const std::uint32_t p : *positions)
        if (p >= set.left_min && p <= n && n - p >= set.right_min) out.push_back(p);
      return out;
    }
  }

  framed.push_back(U'.');
  const std::size_t m = framed.size();
  const char32_t* chars = framed.data();
  SmallVector<std::uint8_t, 72> values;
  values.assign(m + 1, 0);
  std::uint8_t* value = values.data();
  for (std::size_t i = 0; i < m; ++i) {
    std::uint32_t node = 0;
    for (std::size_t j = i; j < m; ++j) {
      const auto next = set.child(node, chars[j]);
      if (!next) break;
      node = *next;
      const HyphenationPatternSet::Node& reached = set.nodes[node];
      const std::uint8_t* points = set.points.data() + reached.points_offset;
      for (std::uint32_t k = 0; k < reached.points_count && i + k <= m; ++k)
        value[i + k] = std::max(value[i + k], points[k]);
    }
  }
  return collect_odd_hyphenation_points({value, m + 1}, set.left_min, n - set.right_min);
}

std::vector<std::uint32_t> hyphenate_word(std::string_view word, const HyphenationSettings& settings) {
  // The first character decides the set; the rules above refuse a word that
  // mixes scripts.
  if (word.empty()) return {};
  const auto lead = static_cast<unsigned char>(word.front());
  const bool ascii = lead < 0x80;
  return hyphenate_word_with(ascii ? english_hyphenation_pattern_set() : russian_hyphenation_pattern_set(), word,
                             settings);
}

}  // namespace penlark::layout
