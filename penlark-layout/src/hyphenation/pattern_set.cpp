// Parsing a TeX pattern text into a pattern set. Patterns are first put into
// a trie of ordered maps, which is then laid out flat in breadth-first order
// with each node's children contiguous and sorted, so that lookups are a
// binary search over a few characters and the set is a handful of vectors.

#include <algorithm>
#include <map>

#include "penlark-layout/hyphenation/hyphenation.hpp"
#include "platform/text/case_mapping.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::layout {
namespace {

struct BuildNode {
  std::map<char32_t, std::uint32_t> children;
  std::vector<std::uint8_t> points;
};

bool is_white_space_at(std::string_view text, std::size_t pos, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    length = 1;
    return platform::text::is_unicode_white_space(lead);
  }
  length = platform::text::scalar_length(lead);
  if (pos + length > text.size()) {
    length = 1;
    return false;
  }
  std::size_t at = pos;
  return platform::text::is_unicode_white_space(platform::text::next_scalar(text, at));
}

// Appends the white-space separated tokens of `line`; true when a token
// closed the section.
bool take_line_tokens(std::string_view line, std::vector<std::string_view>& tokens) {
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t length = 1;
    while (pos < line.size() && is_white_space_at(line, pos, length)) pos += length;
    const std::size_t start = pos;
    while (pos < line.size() && !is_white_space_at(line, pos, length)) pos += length;
    if (start == pos) break;
    const std::string_view token = line.substr(start, pos - start);
    if (token == "}") return true;
    if (token.ends_with('}')) {
      tokens.push_back(token.substr(0, token.size() - 1));
      return true;
    }
    tokens.push_back(token);
  }
  return false;
}

}  // namespace

std::vector<std::string_view> extract_tex_section_tokens(std::string_view text, std::string_view marker) {
  std::vector<std::string_view> tokens;
  bool inside = false;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (const std::size_t comment = line.find('%'); comment != std::string_view::npos) line = line.substr(0, comment);
    if (!inside) {
      const std::size_t at = line.find(marker);
      if (at == std::string_view::npos) continue;
      inside = true;
      line = line.substr(at + marker.size());
    }
    if (take_line_tokens(line, tokens)) break;
    if (end == text.size()) break;
  }
  return tokens;
}

std::optional<std::uint32_t> HyphenationPatternSet::child(std::uint32_t node, char32_t c) const {
  const Node& n = nodes[node];
  const auto begin = child_chars.begin() + n.first_child;
  const auto end = begin + n.child_count;
  const auto found = std::lower_bound(begin, end, c);
  if (found == end || *found != c) return std::nullopt;
  return child_nodes[static_cast<std::size_t>(found - child_chars.begin())];
}

const std::vector<std::uint32_t>* HyphenationPatternSet::exception(std::string_view lower_word) const {
  const auto found = std::lower_bound(exceptions.begin(), exceptions.end(), lower_word,
                                      [](const auto& entry, std::string_view word) { return entry.first < word; });
  if (found == exceptions.end() || found->first != lower_word) return nullptr;
  return &found->second;
}

HyphenationPatternSet build_hyphenation_pattern_set_from_text(std::string_view text, std::uint32_t left_min,
                                                              std::uint32_t right_min) {
  HyphenationPatternSet set;
  set.left_min = left_min;
  set.right_min = right_min;
  // Patterns whose text is not UTF-8 cannot be matched; such a text is read
  // with replacement characters.
  std::string lossy;
  if (!platform::text::validate_utf8(text)) {
    lossy = platform::text::decode_utf8_lossy(platform::text::as_bytes(text));
    text = lossy;
  }

  std::vector<BuildNode> build(1);
  for (const std::string_view token : extract_tex_section_tokens(text, "\\patterns{")) {
    std::vector<std::uint8_t> values{0};
    std::u32string key;
    for (std::size_t pos = 0; pos < token.size();) {
      const char32_t c = platform::text::next_scalar(token, pos);
      if (c >= U'0' && c <= U'9') {
        values.back() = static_cast<std::uint8_t>(c - U'0');
      } else {
        key.push_back(c);
        values.push_back(0);
      }
    }
    if (key.empty()) continue;
    ++set.pattern_count;
    std::uint32_t node = 0;
    for (const char32_t c : key) {
      const auto found = build[node].children.find(c);
      if (found != build[node].children.end()) {
        node = found->second;
        continue;
      }
      const auto next = static_cast<std::uint32_t>(build.size());
      build[node].children.emplace(c, next);
      build.emplace_back();
      node = next;
    }
    build[node].points = std::move(values);
  }

  // Breadth-first layout: a node's children get consecutive new indexes.
  std::vector<std::uint32_t> order{0};
  std::vector<std::uint32_t> new_index(build.size(), 0);
  for (std::size_t i = 0; i < order.size(); ++i)
    for (const auto& [c, child] : build[order[i]].children) {
      new_index[child] = static_cast<std::uint32_t>(order.size());
      order.push_back(child);
    }
  set.nodes.resize(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const BuildNode& from = build[order[i]];
    HyphenationPatternSet::Node& to = set.nodes[i];
    to.first_child = static_cast<std::uint32_t>(set.child_chars.size());
    to.child_count = static_cast<std::uint32_t>(from.children.size());
    for (const auto& [c, child] : from.children) {
      set.child_chars.push_back(c);
      set.child_nodes.push_back(new_index[child]);
    }
    to.points_offset = static_cast<std::uint32_t>(set.points.size());
    to.points_count = static_cast<std::uint32_t>(from.points.size());
    set.points.insert(set.points.end(), from.points.begin(), from.points.end());
  }

  std::map<std::string, std::vector<std::uint32_t>, std::less<>> exceptions;
  for (const std::string_view token : extract_tex_section_tokens(text, "\\hyphenation{")) {
    std::string word;
    std::vector<std::uint32_t> positions;
    std::uint32_t characters = 0;
    for (std::size_t pos = 0; pos < token.size();) {
      const char32_t c = platform::text::next_scalar(token, pos);
      if (c == U'-') {
        positions.push_back(characters);
        continue;
      }
      platform::text::append_utf8(word, c);
      ++characters;
    }
    if (word.empty()) continue;
    ++set.exception_count;
    exceptions.insert_or_assign(platform::text::to_lower_full(word), std::move(positions));
  }
  set.exceptions.assign(std::make_move_iterator(exceptions.begin()), std::make_move_iterator(exceptions.end()));
  return set;
}

HyphenationPatternSet build_hyphenation_pattern_set(HyphenationLanguage language) {
  const bool english = language == HyphenationLanguage::AmericanEnglish;
  return build_hyphenation_pattern_set_from_text(embedded_hyphenation_patterns(language), 2, english ? 3 : 2);
}

const HyphenationPatternSet& english_hyphenation_pattern_set() {
  static const HyphenationPatternSet set = build_hyphenation_pattern_set(HyphenationLanguage::AmericanEnglish);
  return set;
}

const HyphenationPatternSet& russian_hyphenation_pattern_set() {
  static const HyphenationPatternSet set = build_hyphenation_pattern_set(HyphenationLanguage::Russian);
  return set;
}

}  // namespace penlark::layout
