#pragma once
// A tag walk over XML text that has already passed the tokenizer (a slice of
// a checked part): start, end and empty-element tags with their local names,
// comments, CDATA sections, declarations and instructions skipped. It
// checks nothing and never fails: text it cannot follow ends the walk. Used
// where a slice must be looked at without its namespace declarations.

#include <cstddef>
#include <optional>
#include <string_view>

namespace penlark::ooxml {

enum class RawTagKind { Start, End, Empty };

struct RawTag {
  RawTagKind kind = RawTagKind::Start;
  std::string_view local_name;  // after the first ':'
  std::string_view text;        // '<' through '>'
};

inline bool is_raw_tag_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The byte length of the Unicode White_Space character at `at`, 0 when
// there is none.
inline std::size_t unicode_white_space_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return (b0 >= 0x09 && b0 <= 0x0D) || b0 == 0x20 ? 1 : 0;
  char32_t c = 0;
  std::size_t length = 0;
  if ((b0 & 0xE0) == 0xC0 && at + 1 < text.size()) {
    length = 2;
    c = (static_cast<char32_t>(b0 & 0x1F) << 6) | (byte(1) & 0x3F);
  } else if ((b0 & 0xF0) == 0xE0 && at + 2 < text.size()) {
    length = 3;
    c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (static_cast<char32_t>(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  } else {
    return 0;
  }
  const bool space = c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
                     c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
  return space ? length : 0;
}

class RawTagScanner {
 public:
  explicit RawTagScanner(std::string_view text) : text_(text) {}

  std::optional<RawTag> next() {
    while (true) {
      const std::size_t open = text_.find('<', at_);
      if (open == std::string_view::npos || open + 1 >= text_.size()) return std::nullopt;
      const std::string_view rest = text_.substr(open);
      if (rest.starts_with("<!--")) {
        if (!skip_past(open, "-->")) return std::nullopt;
        continue;
      }
      if (rest.starts_with("<![CDATA[")) {
        if (!skip_past(open, "]]>")) return std::nullopt;
        continue;
      }
      if (rest.starts_with("<?")) {
        if (!skip_past(open, "?>")) return std::nullopt;
        continue;
      }
      if (rest.starts_with("<!")) {
        if (!skip_past(open, ">")) return std::nullopt;
        continue;
      }
      const std::size_t close = tag_end(open);
      if (close == std::string_view::npos) return std::nullopt;
      at_ = close + 1;
      RawTag tag;
      tag.text = text_.substr(open, close + 1 - open);
      std::size_t name_start = open + 1;
      if (text_[name_start] == '/') {
        tag.kind = RawTagKind::End;
        ++name_start;
      } else if (text_[close - 1] == '/') {
        tag.kind = RawTagKind::Empty;
      }
      std::size_t name_end = name_start;
      while (name_end < close && !is_raw_tag_space(text_[name_end]) && text_[name_end] != '/') ++name_end;
      std::string_view name = text_.substr(name_start, name_end - name_start);
      if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
      tag.local_name = name;
      return tag;
    }
  }

 private:
  bool skip_past(std::size_t from, std::string_view terminator) {
    const std::size_t found = text_.find(terminator, from + 2);
    if (found == std::string_view::npos) return false;
    at_ = found + terminator.size();
    return true;
  }

  // The '>' that ends the tag at `open`, quoted values skipped.
  std::size_t tag_end(std::size_t open) const {
    char quote = 0;
    for (std::size_t i = open + 1; i < text_.size(); ++i) {
      const char c = text_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        return i;
      }
    }
    return std::string_view::npos;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// Calls `visit(key, raw value)` for every attribute of a raw start tag, in
// source order, the value as it stands between its quotes.
template <class Visit>
void for_each_raw_attribute(std::string_view tag, Visit visit) {
  std::size_t at = tag.empty() || tag.front() != '<' ? 0 : 1;
  while (at < tag.size() && !is_raw_tag_space(tag[at]) && tag[at] != '>' && tag[at] != '/') ++at;
  while (at < tag.size()) {
    while (at < tag.size() && (is_raw_tag_space(tag[at]) || tag[at] == '/')) ++at;
    if (at >= tag.size() || tag[at] == '>') return;
    const std::size_t key_start = at;
    while (at < tag.size() && !is_raw_tag_space(tag[at]) && tag[at] != '=' && tag[at] != '>') ++at;
    const std::string_view key = tag.substr(key_start, at - key_start);
    while (at < tag.size() && is_raw_tag_space(tag[at])) ++at;
    if (at >= tag.size() || tag[at] != '=') continue;
    ++at;
    while (at < tag.size() && is_raw_tag_space(tag[at])) ++at;
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return;
    const char quote = tag[at++];
    const std::size_t close = tag.find(quote, at);
    if (close == std::string_view::npos) return;
    visit(key, tag.substr(at, close - at));
    at = close + 1;
  }
}

}  // namespace penlark::ooxml
