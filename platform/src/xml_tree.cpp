// The XML tree builder. It drives the pull lexer and turns its events into a
// flat node table in document order: one pass, an explicit stack of open
// elements, no recursion. Names and undecoded values are views into the
// source text; decoded values go to one buffer sized by the text (decoding
// only ever shrinks a value), so no view moves once made. Every byte of the
// text is checked against the XML Char production before it is interpreted.

#include "platform/xml_tree.hpp"

#include "platform/utf8.hpp"
#include "platform/xml_lexer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace platform::xml {
namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Node ids stay below kNoNode.
constexpr std::uint64_t kMaxNodes = 0xFFFFFFFEu;
// Node offsets are 32-bit.
constexpr std::uint64_t kMaxText = 0xFFFFFFFFu;
// Names quoted in messages are cut to this many bytes.
constexpr std::size_t kQuotedNameLimit = 64;

struct Fault {
  std::string message;
  std::size_t offset = 0;
};
using Status = std::expected<void, Fault>;

std::unexpected<Fault> fault(std::string message, std::size_t offset) {
  return std::unexpected(Fault{std::move(message), offset});
}

// A name for a message: cut on a character boundary when it is long.
std::string_view shown(std::string_view name) {
  if (name.size() <= kQuotedNameLimit) return name;
  std::size_t cut = kQuotedNameLimit;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// ---- characters -----------------------------------------------------------

bool is_xml_char(char32_t c) {
  if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
  if (c <= 0xD7FF) return true;
  if (c < 0xE000) return false;
  if (c <= 0xFFFD) return true;
  return c >= 0x10000 && c <= 0x10FFFF;
}

// Length of the well-formed UTF-8 sequence at p[i], 0 when there is none.
std::size_t utf8_sequence_length(const unsigned char* p, std::size_t n, std::size_t i) {
  unsigned char b0 = p[i];
  auto cont = [&](std::size_t k, unsigned char lo, unsigned char hi) {
    return i + k < n && p[i + k] >= lo && p[i + k] <= hi;
  };
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1, 0x80, 0xBF) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
    unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
    unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
    return cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// Checks that [from, to) is UTF-8 made of XML characters. A range of the
// text ends where the text ends or before an ASCII delimiter, so a sequence
// never runs past `to` in valid text.
Status check_chars(std::string_view text, std::size_t from, std::size_t to) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  constexpr std::uint64_t kPlus60 = 0x6060606060606060ull;
  std::size_t i = from;
  while (i < to) {
    // Eight bytes at a time while they are all ASCII of at least 0x20: for
    // such bytes b + 0x60 sets the high bit without carrying.
    while (i + 8 <= to) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      if ((w & kHigh) != 0 || ((w + kPlus60) & kHigh) != kHigh) break;
      i += 8;
    }
    if (i >= to) break;
    unsigned char b = p[i];
    if (b >= 0x20 && b < 0x80) {
      ++i;
      continue;
    }
    if (b < 0x20) {
      if (b != 0x9 && b != 0xA && b != 0xD) return fault(fmt::format("invalid character U+{:04X}", b), i);
      ++i;
      continue;
    }
    std::size_t length = utf8_sequence_length(p, to, i);
    if (length == 0) return fault("invalid utf-8 sequence", i);
    std::size_t at = i;
    char32_t c = text::next_scalar(text, at);
    if (!is_xml_char(c)) return fault(fmt::format("invalid character U+{:04X}", static_cast<std::uint32_t>(c)), i);
    i += length;
  }
  return {};
}

// ---- names ----------------------------------------------------------------

constexpr std::array<bool, 128> kAsciiNameStart = [] {
  std::array<bool, 128> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
  for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
  table['_'] = true;
  table[':'] = true;
  return table;
}();

constexpr std::array<bool, 128> kAsciiNameChar = [] {
  std::array<bool, 128> table = kAsciiNameStart;
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  table['-'] = true;
  table['.'] = true;
  return table;
}();

bool is_name_start_char(char32_t c) {
  if (c < 0x80) return kAsciiNameStart[c];
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
         (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool is_name_char(char32_t c) {
  if (c < 0x80) return kAsciiNameChar[c];
  return is_name_start_char(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Length of the Name that starts at `pos` and ends by `end`; 0 when none
// starts there. The range must hold valid UTF-8.
std::size_t scan_name(std::string_view s, std::size_t pos, std::size_t end) {
  std::size_t i = pos;
  bool first = true;
  while (i < end) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      if (!(first ? kAsciiNameStart[b] : kAsciiNameChar[b])) break;
      ++i;
    } else {
      std::size_t next = i;
      char32_t c = text::next_scalar(s, next);
      if (!(first ? is_name_start_char(c) : is_name_char(c))) break;
      i = next;
    }
    first = false;
  }
  return i - pos;
}

struct QName {
  std::string_view prefix, local;
};

// Splits prefix:local; fails unless both parts are colon-free and non-empty.
std::optional<QName> split_qname(std::string_view name) {
  std::size_t colon = name.find(':');
  if (colon == std::string_view::npos) return QName{{}, name};
  if (colon == 0 || colon + 1 == name.size() || name.find(':', colon + 1) != std::string_view::npos)
    return std::nullopt;
  return QName{name.substr(0, colon), name.substr(colon + 1)};
}

// ---- references and value normalisation ------------------------------------

char* encode_utf8(char* out, char32_t c) {
  auto put = [&](std::uint32_t byte) { *out++ = static_cast<char>(byte); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

// Decodes the reference at s[pos] == '&' into `out`; returns the position
// after its ';'. `base` turns positions in `s` into text offsets.
std::expected<std::size_t, Fault> decode_reference(std::string_view s, std::size_t pos, std::size_t base,
                                                   char*& out) {
  const std::size_t n = s.size();
  std::size_t i = pos + 1;
  if (i < n && s[i] == '#') {
    ++i;
    bool hex = i < n && s[i] == 'x';
    if (hex) ++i;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; i < n && s[i] != ';'; ++i, ++digits) {
      char c = s[i];
      int digit = -1;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (hex && c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (hex && c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      }
      if (digit < 0) return fault("invalid character reference", base + pos);
      // Saturate past the last code point; leading zeros stay harmless.
      value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
    }
    if (i >= n || digits == 0) return fault("invalid character reference", base + pos);
    if (!is_xml_char(value)) return fault("character reference to an invalid character", base + pos);
    out = encode_utf8(out, value);
    return i + 1;
  }
  std::size_t length = scan_name(s, i, n);
  if (length == 0 || i + length >= n || s[i + length] != ';') return fault("invalid entity reference", base + pos);
  std::string_view name = s.substr(i, length);
  char c;
  if (name == "lt") {
    c = '<';
  } else if (name == "gt") {
    c = '>';
  } else if (name == "amp") {
    c = '&';
  } else if (name == "apos") {
    c = '\'';
  } else if (name == "quot") {
    c = '"';
  } else {
    return fault(fmt::format("undefined entity `{}`", shown(name)), base + pos);
  }
  *out++ = c;
  return i + length + 1;
}

constexpr std::array<bool, 256> byte_set(std::string_view bytes) {
  std::array<bool, 256> table{};
  for (char c : bytes) table[static_cast<unsigned char>(c)] = true;
  return table;
}

constexpr auto kAttributeSpecial = byte_set("&<\t\n\r");
constexpr auto kTextSpecial = byte_set("&\r]");

std::size_t find_first(std::string_view s, const std::array<bool, 256>& set) {
  std::size_t i = 0;
  while (i < s.size() && !set[static_cast<unsigned char>(s[i])]) ++i;
  return i;
}

// ---- XML declaration -------------------------------------------------------

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool valid_version(std::string_view v) {
  return v.size() > 2 && v.starts_with("1.") && std::all_of(v.begin() + 2, v.end(), is_ascii_digit);
}

bool valid_encoding_name(std::string_view v) {
  if (v.empty() || !is_ascii_alpha(v[0])) return false;
  return std::all_of(v.begin() + 1, v.end(),
                     [](char c) { return is_ascii_alpha(c) || is_ascii_digit(c) || c == '.' || c == '_' || c == '-'; });
}

// The text after "<?xml" and before "?>": version, then optional encoding
// and standalone, each as name = quoted value.
bool valid_xml_declaration(std::string_view d) {
  static constexpr std::string_view kNames[] = {"version", "encoding", "standalone"};
  std::size_t pos = 0;
  std::size_t next_name = 0;
  for (;;) {
    std::size_t space = pos;
    while (pos < d.size() && is_xml_space(d[pos])) ++pos;
    if (pos == d.size()) break;
    if (pos == space) return false;
    std::size_t name_start = pos;
    while (pos < d.size() && is_ascii_alpha(d[pos])) ++pos;
    std::string_view name = d.substr(name_start, pos - name_start);
    while (next_name < 3 && kNames[next_name] != name) {
      if (next_name == 0) return false;  // version comes first
      ++next_name;
    }
    if (next_name == 3) return false;
    while (pos < d.size() && is_xml_space(d[pos])) ++pos;
    if (pos == d.size() || d[pos] != '=') return false;
    ++pos;
    while (pos < d.size() && is_xml_space(d[pos])) ++pos;
    if (pos == d.size() || (d[pos] != '"' && d[pos] != '\'')) return false;
    std::size_t close = d.find(d[pos], pos + 1);
    if (close == std::string_view::npos) return false;
    std::string_view value = d.substr(pos + 1, close - pos - 1);
    bool ok = next_name == 0   ? valid_version(value)
              : next_name == 1 ? valid_encoding_name(value)
                               : value == "yes" || value == "no";
    if (!ok) return false;
    ++next_name;
    pos = close + 1;
  }
  return next_name > 0;
}

// ---- error positions -------------------------------------------------------

XmlParseError locate(std::string_view text, Fault f) {
  XmlParseError error;
  error.offset = std::min(f.offset, text.size());
  error.message = std::move(f.message);
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < error.offset; ++i) {
    char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
      line_start = i + 1;
    }
  }
  error.line = line;
  error.column = error.offset - line_start + 1;
  return error;
}

}  // namespace

std::string XmlParseError::describe() const { return fmt::format("{} at line {} column {}", message, line, column); }

// ---- builder ----------------------------------------------------------------

class XmlDocument::Builder {
 public:
  Builder(std::string_view text, XmlParseOptions options)
      : text_(text), lexer_(text), node_limit_(std::min<std::uint64_t>(options.node_limit, kMaxNodes)),
        allow_dtd_(options.allow_dtd) {
    doc_.text_ = text;
  }

  std::expected<XmlDocument, XmlParseError> run() {
    if (auto status = build(); !status) return std::unexpected(locate(text_, std::move(status.error())));
    return std::move(doc_);
  }

 private:
  struct Open {
    NodeId node;
    NodeId last_child;
    std::uint32_t scope_size;  // scope_ size before this element's declarations
  };
  struct RawAttribute {
    std::string_view name;
    QName qname;
    std::string_view value;
    ByteRange range, value_range;
  };
  struct AttributeKey {
    std::string_view namespace_uri, local;
    std::uint32_t index;
  };

  // Offsets fit in 32 bits: build() refuses longer texts first.
  static std::uint32_t offset(std::size_t value) { return static_cast<std::uint32_t>(value); }

  Status build() {
    if (text_.size() >= kMaxText) return fault("document too large", 0);
    doc_.nodes_.push_back(Node{});
    open_.push_back({0, kNoNode, 0});
    std::size_t last_end = lexer_.bom_length();
    bool first_event = true;
    for (;;) {
      auto event = lexer_.next();
      if (!event) return fault(std::move(event.error()), last_end);
      const LexEvent& e = *event;
      if (e.kind == LexKind::Eof) break;
      if (auto status = check_chars(text_, e.start, e.end); !status) return status;
      Status status;
      switch (e.kind) {
        case LexKind::StartTag:
        case LexKind::EmptyTag: status = start_element(e); break;
        case LexKind::EndTag: status = end_element(e); break;
        case LexKind::Text: status = add_text(e); break;
        case LexKind::CData: status = add_cdata(e); break;
        case LexKind::Comment: status = add_comment(e); break;
        case LexKind::ProcessingInstruction: status = add_processing_instruction(e); break;
        case LexKind::Declaration:
          if (!first_event || e.start != lexer_.bom_length())
            return fault("xml declaration allowed only at the start of the document", e.start);
          if (!valid_xml_declaration(lexer_.content(e))) return fault("invalid xml declaration", e.start);
          break;
        case LexKind::DocType: status = skip_doctype(e); break;
        case LexKind::Eof: break;
      }
      if (!status) return status;
      first_event = false;
      last_end = e.end;
    }
    if (open_.size() > 1) {
      const Name& name = doc_.names_[doc_.nodes_[open_.back().node].name];
      std::string_view qualified = text_.substr(doc_.nodes_[open_.back().node].start + 1,
                                                name.prefix.empty() ? name.local.size()
                                                                    : name.prefix.size() + 1 + name.local.size());
      return fault(fmt::format("element `{}` is not closed", shown(qualified)), text_.size());
    }
    if (doc_.root_ == kNoNode) return fault("no root element", text_.size());
    Node& document = doc_.nodes_[0];
    document.end = document.inner_end = offset(text_.size());
    document.subtree_end = static_cast<NodeId>(doc_.nodes_.size());
    return {};
  }

  // ---- nodes

  std::expected<NodeId, Fault> add_node(NodeKind kind, const LexEvent& e) {
    if (doc_.nodes_.size() - 1 >= node_limit_) return fault(fmt::format("node limit of {} exceeded", node_limit_), e.start);
    auto id = static_cast<NodeId>(doc_.nodes_.size());
    Open& parent = open_.back();
    Node& node = doc_.nodes_.emplace_back();
    node.kind = kind;
    node.parent = parent.node;
    node.subtree_end = id + 1;
    node.start = offset(e.start);
    node.end = offset(e.end);
    node.inner_start = offset(e.content_start);
    node.inner_end = offset(e.content_end);
    if (parent.last_child == kNoNode) {
      doc_.nodes_[parent.node].first_child = id;
    } else {
      doc_.nodes_[parent.last_child].next_sibling = id;
    }
    parent.last_child = id;
    return id;
  }

  void set_value(NodeId id, std::string_view value) {
    Node& node = doc_.nodes_[id];
    node.value_in_strings = !in_text(value);
    node.value_offset = offset(static_cast<std::size_t>(value.data() - (node.value_in_strings ? doc_.strings_.get() : text_.data())));
    node.value_length = offset(value.size());
  }

  bool in_text(std::string_view value) const {
    return std::greater_equal<const char*>()(value.data(), text_.data()) &&
           std::less_equal<const char*>()(value.data() + value.size(), text_.data() + text_.size());
  }

  bool outside_root() const { return open_.size() == 1; }

  Status add_text(const LexEvent& e) {
    std::string_view raw = text_.substr(e.start, e.end - e.start);
    if (outside_root()) {
      if (!std::all_of(raw.begin(), raw.end(), is_xml_space))
        return fault("text outside the root element", e.start + find_non_space(raw));
      return {};
    }
    auto id = add_node(NodeKind::Text, e);
    if (!id) return std::unexpected(std::move(id.error()));
    auto value = decode_text(raw, e.start);
    if (!value) return std::unexpected(std::move(value.error()));
    set_value(*id, *value);
    return {};
  }

  static std::size_t find_non_space(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_xml_space(s[i])) ++i;
    return i;
  }

  Status add_cdata(const LexEvent& e) {
    if (outside_root()) return fault("text outside the root element", e.start);
    auto id = add_node(NodeKind::Text, e);
    if (!id) return std::unexpected(std::move(id.error()));
    doc_.nodes_[*id].cdata = true;
    set_value(*id, normalize_line_ends(lexer_.content(e)));
    return {};
  }

  Status add_comment(const LexEvent& e) {
    std::string_view content = lexer_.content(e);
    if (content.ends_with('-')) return fault("comment ends with `-`", e.end - 4);
    auto id = add_node(NodeKind::Comment, e);
    if (!id) return std::unexpected(std::move(id.error()));
    set_value(*id, normalize_line_ends(content));
    return {};
  }

  Status add_processing_instruction(const LexEvent& e) {
    std::size_t target_length = scan_name(text_, e.content_start, e.content_end);
    std::string_view target = text_.substr(e.content_start, target_length);
    std::size_t after = e.content_start + target_length;
    if (target_length == 0 || (after < e.content_end && !is_xml_space(text_[after])))
      return fault("invalid processing instruction target", e.content_start);
    if (target.find(':') != std::string_view::npos)
      return fault("invalid processing instruction target", e.content_start);
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
      return fault("reserved processing instruction target", e.content_start);
    auto id = add_node(NodeKind::ProcessingInstruction, e);
    if (!id) return std::unexpected(std::move(id.error()));
    while (after < e.content_end && is_xml_space(text_[after])) ++after;
    set_value(*id, normalize_line_ends(text_.substr(after, e.content_end - after)));
    doc_.nodes_[*id].name = static_cast<std::uint32_t>(doc_.names_.size());
    doc_.names_.push_back({{}, target, {}});
    return {};
  }

  Status skip_doctype(const LexEvent& e) {
    if (!allow_dtd_) return fault("DTD is not allowed", e.start);
    if (seen_doctype_ || doc_.root_ != kNoNode) return fault("misplaced DTD", e.start);
    seen_doctype_ = true;
    return {};
  }

  // ---- elements

  Status start_element(const LexEvent& e) {
    if (outside_root() && doc_.root_ != kNoNode) return fault("more than one root element", e.start);
    std::string_view element_name;
    if (auto status = split_start_tag(e, element_name); !status) return status;
    auto id = add_node(NodeKind::Element, e);
    if (!id) return std::unexpected(std::move(id.error()));
    if (outside_root()) doc_.root_ = *id;
    auto scope_size = static_cast<std::uint32_t>(scope_.size());
    if (auto status = declare_namespaces(*id); !status) return status;
    auto name = intern_element_name(element_name, e.content_start);
    if (!name) return std::unexpected(std::move(name.error()));
    Node* node = &doc_.nodes_[*id];
    node->name = *name;
    if (auto status = add_attributes(*id); !status) return status;

    node = &doc_.nodes_[*id];
    node->inner_start = offset(e.end);
    if (e.kind == LexKind::EmptyTag) {
      node->inner_end = offset(e.end);
      if (scope_.size() != scope_size) {
        scope_.resize(scope_size);
        ++scope_generation_;
      }
      return {};
    }
    open_.push_back({*id, kNoNode, scope_size});
    return {};
  }

  // The names_ entry for an element name in the current scope. Elements
  // mostly repeat a few names under one set of declarations, so entries are
  // shared through a small cache keyed by the written name and valid while
  // the scope is unchanged.
  std::expected<std::uint32_t, Fault> intern_element_name(std::string_view written, std::size_t at) {
    NameCacheEntry& entry = name_cache_[(written.size() * 31 + static_cast<unsigned char>(written.back()) * 7 +
                                         static_cast<unsigned char>(written[written.size() / 2])) %
                                        name_cache_.size()];
    if (entry.generation == scope_generation_ && entry.written == written) return entry.name;
    auto qname = split_qname(written);
    if (!qname) return fault(fmt::format("invalid element name `{}`", shown(written)), at);
    if (qname->prefix == "xmlns")
      return fault(fmt::format("element `{}` uses the reserved prefix xmlns", shown(written)), at);
    auto uri = resolve(qname->prefix);
    if (!uri) return fault(fmt::format("unbound namespace prefix `{}`", shown(qname->prefix)), at);
    auto index = static_cast<std::uint32_t>(doc_.names_.size());
    doc_.names_.push_back({qname->prefix, qname->local, *uri});
    entry = {written, scope_generation_, index};
    return index;
  }

  Status end_element(const LexEvent& e) {
    // The lexer has matched the name against the open start tag.
    if (outside_root()) return fault("end tag without a start tag", e.start);
    Open open = open_.back();
    open_.pop_back();
    Node& node = doc_.nodes_[open.node];
    node.inner_end = offset(e.start);
    node.end = offset(e.end);
    node.subtree_end = static_cast<NodeId>(doc_.nodes_.size());
    if (scope_.size() != open.scope_size) {
      scope_.resize(open.scope_size);
      ++scope_generation_;
    }
    return {};
  }

  // Splits the tag's content into its name and raw_ attributes, with values
  // normalised.
  Status split_start_tag(const LexEvent& e, std::string_view& name) {
    raw_.clear();
    const std::size_t end = e.content_end;
    std::size_t pos = e.content_start;
    std::size_t length = scan_name(text_, pos, end);
    if (length == 0) return fault("invalid element name", pos);
    name = text_.substr(pos, length);
    pos += length;
    for (;;) {
      std::size_t space = pos;
      while (pos < end && is_xml_space(text_[pos])) ++pos;
      if (pos == end) return {};
      if (pos == space) {
        if (raw_.empty()) return fault("invalid element name", pos);
        return fault("missing whitespace between attributes", pos);
      }
      std::size_t name_start = pos;
      length = scan_name(text_, pos, end);
      if (length == 0) return fault("invalid attribute name", pos);
      std::string_view attribute_name = text_.substr(pos, length);
      auto qname = split_qname(attribute_name);
      if (!qname) return fault(fmt::format("invalid attribute name `{}`", shown(attribute_name)), pos);
      pos += length;
      while (pos < end && is_xml_space(text_[pos])) ++pos;
      if (pos == end || text_[pos] != '=') return fault("missing `=` after attribute name", pos);
      ++pos;
      while (pos < end && is_xml_space(text_[pos])) ++pos;
      if (pos == end || (text_[pos] != '"' && text_[pos] != '\'')) return fault("attribute value must be quoted", pos);
      const void* close = std::memchr(text_.data() + pos + 1, text_[pos], end - pos - 1);
      if (!close) return fault("attribute value not closed", pos);
      std::size_t value_end = static_cast<std::size_t>(static_cast<const char*>(close) - text_.data());
      std::size_t value_start = pos + 1;
      auto value = decode_attribute_value(text_.substr(value_start, value_end - value_start), value_start);
      if (!value) return std::unexpected(std::move(value.error()));
      raw_.push_back({attribute_name, *qname, *value, {name_start, value_end + 1}, {value_start, value_end}});
      pos = value_end + 1;
    }
  }

  static bool is_declaration(const RawAttribute& a) { return a.qname.prefix == "xmlns" || a.name == "xmlns"; }

  Status declare_namespaces(NodeId id) {
    auto begin = static_cast<std::uint32_t>(doc_.declarations_.size());
    for (const RawAttribute& a : raw_) {
      if (!is_declaration(a)) continue;
      std::string_view prefix = a.qname.prefix.empty() ? std::string_view{} : a.qname.local;
      if (prefix == "xmlns") return fault("the prefix xmlns cannot be declared", a.range.start);
      if (prefix == "xml" ? a.value != kXmlNamespace : a.value == kXmlNamespace)
        return fault("the xml namespace is bound only to the prefix xml", a.range.start);
      if (a.value == kXmlnsNamespace) return fault("the xmlns namespace cannot be declared", a.range.start);
      if (!prefix.empty() && a.value.empty())
        return fault(fmt::format("empty namespace URI for prefix `{}`", shown(prefix)), a.range.start);
      if (doc_.declarations_.size() >= kMaxNodes) return fault("too many namespace declarations", a.range.start);
      scope_.push_back(static_cast<std::uint32_t>(doc_.declarations_.size()));
      doc_.declarations_.push_back({prefix, a.value});
    }
    auto end = static_cast<std::uint32_t>(doc_.declarations_.size());
    if (end != begin) ++scope_generation_;
    Node& node = doc_.nodes_[id];
    node.declarations_begin = begin;
    node.declarations_end = end;
    return {};
  }

  Status add_attributes(NodeId id) {
    keys_.clear();
    auto begin = static_cast<std::uint32_t>(doc_.attributes_.size());
    for (std::size_t i = 0; i < raw_.size(); ++i) {
      const RawAttribute& a = raw_[i];
      if (is_declaration(a)) {
        keys_.push_back({kXmlnsNamespace, a.qname.prefix.empty() ? std::string_view{} : a.qname.local,
                         static_cast<std::uint32_t>(i)});
        continue;
      }
      std::string_view uri;
      if (!a.qname.prefix.empty()) {
        auto resolved = resolve(a.qname.prefix);
        if (!resolved) return fault(fmt::format("unbound namespace prefix `{}`", shown(a.qname.prefix)), a.range.start);
        uri = *resolved;
      }
      if (doc_.attributes_.size() >= kMaxNodes) return fault("too many attributes", a.range.start);
      doc_.attributes_.push_back({a.qname.prefix, a.qname.local, uri, a.value, a.range, a.value_range});
      keys_.push_back({uri, a.qname.local, static_cast<std::uint32_t>(i)});
    }
    if (std::size_t dup = find_duplicate(); dup != raw_.size())
      return fault(fmt::format("duplicate attribute `{}`", shown(raw_[dup].name)), raw_[dup].range.start);
    Node& node = doc_.nodes_[id];
    node.attributes_begin = begin;
    node.attributes_end = static_cast<std::uint32_t>(doc_.attributes_.size());
    return {};
  }

  // Index into raw_ of the first attribute whose expanded name repeats an
  // earlier one, or raw_.size(). Sorting keeps large tags from costing n².
  std::size_t find_duplicate() {
    const std::size_t n = keys_.size();
    std::size_t first = raw_.size();
    if (n <= 16) {
      for (std::size_t j = 1; j < n && first == raw_.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
          if (keys_[i].local == keys_[j].local && keys_[i].namespace_uri == keys_[j].namespace_uri) {
            first = keys_[j].index;
            break;
          }
      return first;
    }
    std::sort(keys_.begin(), keys_.end(), [](const AttributeKey& a, const AttributeKey& b) {
      if (a.local != b.local) return a.local < b.local;
      if (a.namespace_uri != b.namespace_uri) return a.namespace_uri < b.namespace_uri;
      return a.index < b.index;
    });
    for (std::size_t i = 1; i < n; ++i)
      if (keys_[i].local == keys_[i - 1].local && keys_[i].namespace_uri == keys_[i - 1].namespace_uri)
        first = std::min<std::size_t>(first, keys_[i].index);
    return first;
  }

  // The URI bound to a prefix in the current scope ("" for no default
  // namespace), none when a non-empty prefix is unbound. Most lookups repeat
  // the previous prefix, so one answer is kept until the scope changes.
  std::optional<std::string_view> resolve(std::string_view prefix) {
    if (prefix == "xml") return kXmlNamespace;
    if (cache_generation_ == scope_generation_ && cache_valid_ && cache_prefix_ == prefix) return cache_uri_;
    std::optional<std::string_view> found;
    for (std::size_t i = scope_.size(); i-- > 0;) {
      const XmlNamespaceBinding& binding = doc_.declarations_[scope_[i]];
      if (binding.prefix == prefix) {
        found = binding.uri;
        break;
      }
    }
    if (!found && prefix.empty()) found = std::string_view{};
    if (!found) return std::nullopt;
    cache_valid_ = true;
    cache_generation_ = scope_generation_;
    cache_prefix_ = prefix;
    cache_uri_ = *found;
    return found;
  }

  // ---- decoding

  // A buffer of the text's size; decoded values are never longer than their
  // source and every source byte is decoded at most once.
  char* strings_cursor() {
    if (!doc_.strings_) doc_.strings_ = std::make_unique_for_overwrite<char[]>(text_.size());
    return doc_.strings_.get() + doc_.strings_size_;
  }

  std::string_view commit(char* begin, char* end) {
    auto length = static_cast<std::size_t>(end - begin);
    doc_.strings_size_ += length;
    return {begin, length};
  }

  std::expected<std::string_view, Fault> decode_attribute_value(std::string_view raw, std::size_t base) {
    std::size_t i = find_first(raw, kAttributeSpecial);
    if (i == raw.size()) return raw;
    char* begin = strings_cursor();
    char* out = begin;
    std::memcpy(out, raw.data(), i);
    out += i;
    while (i < raw.size()) {
      char c = raw[i];
      switch (c) {
        case '<': return fault("`<` is not allowed in attribute values", base + i);
        case '&': {
          auto next = decode_reference(raw, i, base, out);
          if (!next) return std::unexpected(std::move(next.error()));
          i = *next;
          continue;
        }
        case '\r':
          // CR LF is one line end, and a line end is one space.
          if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
          [[fallthrough]];
        case '\t':
        case '\n': *out++ = ' '; break;
        default: *out++ = c; break;
      }
      ++i;
    }
    return commit(begin, out);
  }

  std::expected<std::string_view, Fault> decode_text(std::string_view raw, std::size_t base) {
    std::size_t i = find_first(raw, kTextSpecial);
    if (i == raw.size()) return raw;
    // A text with only harmless ']' stays borrowed.
    char* begin = nullptr;
    char* out = nullptr;
    auto start_copy = [&] {
      begin = strings_cursor();
      std::memcpy(begin, raw.data(), i);
      out = begin + i;
    };
    while (i < raw.size()) {
      char c = raw[i];
      if (c == ']') {
        if (raw.compare(i, 3, "]]>") == 0) return fault("`]]>` is not allowed in text", base + i);
        if (out) *out++ = c;
        ++i;
        continue;
      }
      if (c == '&' || c == '\r') {
        if (!out) start_copy();
        if (c == '&') {
          auto next = decode_reference(raw, i, base, out);
          if (!next) return std::unexpected(std::move(next.error()));
          i = *next;
          continue;
        }
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        *out++ = '\n';
        ++i;
        continue;
      }
      if (out) *out++ = c;
      ++i;
    }
    if (!out) return raw;
    return commit(begin, out);
  }

  // CR LF and lone CR become LF.
  std::string_view normalize_line_ends(std::string_view raw) {
    const void* cr = std::memchr(raw.data(), '\r', raw.size());
    if (!cr) return raw;
    char* begin = strings_cursor();
    char* out = begin;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      char c = raw[i];
      if (c == '\r') {
        if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
        c = '\n';
      }
      *out++ = c;
    }
    return commit(begin, out);
  }

  std::string_view text_;
  XmlLexer lexer_;
  std::uint64_t node_limit_;
  bool allow_dtd_;
  bool seen_doctype_ = false;
  XmlDocument doc_;
  std::vector<Open> open_;
  std::vector<std::uint32_t> scope_;  // indices into declarations_, outermost first
  std::uint64_t scope_generation_ = 0;
  bool cache_valid_ = false;
  std::uint64_t cache_generation_ = 0;
  std::string_view cache_prefix_, cache_uri_;
  std::vector<RawAttribute> raw_;
  std::vector<AttributeKey> keys_;
  struct NameCacheEntry {
    std::string_view written;
    std::uint64_t generation = ~std::uint64_t{0};
    std::uint32_t name = 0;
  };
  std::array<NameCacheEntry, 64> name_cache_{};
};

std::expected<XmlDocument, XmlParseError> parse_xml_tree(std::string_view text, XmlParseOptions options) {
  return XmlDocument::Builder(text, options).run();
}

// ---- copies -------------------------------------------------------------------

XmlDocument::XmlDocument(const XmlDocument& other)
    : text_(other.text_), root_(other.root_), nodes_(other.nodes_), names_(other.names_),
      attributes_(other.attributes_), declarations_(other.declarations_), strings_size_(other.strings_size_) {
  if (other.strings_) {
    strings_ = std::make_unique_for_overwrite<char[]>(text_.size());
    std::memcpy(strings_.get(), other.strings_.get(), strings_size_);
    rebase_strings(other.strings_.get());
  }
}

XmlDocument& XmlDocument::operator=(const XmlDocument& other) {
  if (this != &other) *this = XmlDocument(other);
  return *this;
}

// Points views that went into another document's string buffer at this one's.
void XmlDocument::rebase_strings(const char* old_base) {
  auto fix = [&](std::string_view& view) {
    if (view.empty()) return;
    if (std::less<const char*>()(view.data(), old_base) ||
        !std::less<const char*>()(view.data(), old_base + strings_size_))
      return;
    view = {strings_.get() + (view.data() - old_base), view.size()};
  };
  for (Name& name : names_) fix(name.namespace_uri);
  for (XmlAttribute& attribute : attributes_) {
    fix(attribute.value);
    fix(attribute.namespace_uri);
  }
  for (XmlNamespaceBinding& binding : declarations_) fix(binding.uri);
}

// ---- accessors -----------------------------------------------------------------

const XmlDocument::Node* XmlDocument::element_at(NodeId node) const {
  const Node* n = node_at(node);
  return n && n->kind == NodeKind::Element ? n : nullptr;
}

NodeKind XmlDocument::kind(NodeId node) const {
  const Node* n = node_at(node);
  return n ? n->kind : NodeKind::Document;
}

bool XmlDocument::is_cdata(NodeId node) const {
  const Node* n = node_at(node);
  return n && n->cdata;
}

std::string_view XmlDocument::local_name(NodeId element) const {
  const Node* n = node_at(element);
  if (!n || (n->kind != NodeKind::Element && n->kind != NodeKind::ProcessingInstruction)) return {};
  return names_[n->name].local;
}

std::string_view XmlDocument::prefix(NodeId element) const {
  const Node* n = element_at(element);
  return n ? names_[n->name].prefix : std::string_view{};
}

std::string_view XmlDocument::namespace_uri(NodeId element) const {
  const Node* n = element_at(element);
  return n ? names_[n->name].namespace_uri : std::string_view{};
}

bool XmlDocument::has_name(NodeId element, std::string_view uri, std::string_view local) const {
  const Node* n = element_at(element);
  if (!n) return false;
  const Name& name = names_[n->name];
  return name.local == local && name.namespace_uri == uri;
}

std::span<const XmlAttribute> XmlDocument::attributes(NodeId element) const {
  const Node* n = element_at(element);
  if (!n) return {};
  return std::span<const XmlAttribute>(attributes_).subspan(n->attributes_begin, n->attributes_end - n->attributes_begin);
}

const XmlAttribute* XmlDocument::find_attribute(NodeId element, std::string_view uri, std::string_view local) const {
  for (const XmlAttribute& a : attributes(element))
    if (a.local == local && a.namespace_uri == uri) return &a;
  return nullptr;
}

std::optional<std::string_view> XmlDocument::attribute(NodeId element, std::string_view local) const {
  return attribute(element, {}, local);
}

std::optional<std::string_view> XmlDocument::attribute(NodeId element, std::string_view uri,
                                                       std::string_view local) const {
  const XmlAttribute* a = find_attribute(element, uri, local);
  if (!a) return std::nullopt;
  return a->value;
}

std::span<const XmlNamespaceBinding> XmlDocument::declared_namespaces(NodeId element) const {
  const Node* n = element_at(element);
  if (!n) return {};
  return std::span<const XmlNamespaceBinding>(declarations_)
      .subspan(n->declarations_begin, n->declarations_end - n->declarations_begin);
}

std::vector<XmlNamespaceBinding> XmlDocument::namespaces_in_scope(NodeId element) const {
  // Innermost first, skipping prefixes already seen, then reversed.
  std::vector<XmlNamespaceBinding> result;
  for (NodeId at = element; element_at(at); at = nodes_[at].parent) {
    auto declared = declared_namespaces(at);
    for (auto it = declared.rbegin(); it != declared.rend(); ++it) {
      bool seen = std::any_of(result.begin(), result.end(),
                              [&](const XmlNamespaceBinding& b) { return b.prefix == it->prefix; });
      if (!seen) result.push_back(*it);
    }
  }
  std::reverse(result.begin(), result.end());
  return result;
}

std::optional<std::string_view> XmlDocument::lookup_namespace(NodeId element, std::string_view prefix) const {
  if (!element_at(element)) return std::nullopt;
  if (prefix == "xml") return kXmlNamespace;
  for (NodeId at = element; element_at(at); at = nodes_[at].parent) {
    auto declared = declared_namespaces(at);
    for (auto it = declared.rbegin(); it != declared.rend(); ++it) {
      if (it->prefix != prefix) continue;
      if (it->uri.empty()) return std::nullopt;
      return it->uri;
    }
  }
  return std::nullopt;
}

NodeId XmlDocument::parent(NodeId node) const {
  const Node* n = node_at(node);
  return n ? n->parent : kNoNode;
}

NodeId XmlDocument::first_child(NodeId node) const {
  const Node* n = node_at(node);
  return n ? n->first_child : kNoNode;
}

NodeId XmlDocument::next_sibling(NodeId node) const {
  const Node* n = node_at(node);
  return n ? n->next_sibling : kNoNode;
}

std::vector<NodeId> XmlDocument::children(NodeId node) const {
  std::vector<NodeId> result;
  for (NodeId child = first_child(node); child != kNoNode; child = nodes_[child].next_sibling) result.push_back(child);
  return result;
}

NodeId XmlDocument::subtree_end(NodeId node) const {
  const Node* n = node_at(node);
  return n ? n->subtree_end : node;
}

ByteRange XmlDocument::range(NodeId node) const {
  const Node* n = node_at(node);
  return n ? ByteRange{n->start, n->end} : ByteRange{};
}

std::string_view XmlDocument::source(NodeId node) const {
  ByteRange r = range(node);
  return text_.substr(r.start, r.end - r.start);
}

ByteRange XmlDocument::start_tag_range(NodeId element) const {
  const Node* n = element_at(element);
  return n ? ByteRange{n->start, n->inner_start} : ByteRange{};
}

ByteRange XmlDocument::end_tag_range(NodeId element) const {
  const Node* n = element_at(element);
  if (!n) return {};
  if (n->inner_start == n->end) return {n->start, n->end};  // empty element tag
  return {n->inner_end, n->end};
}

ByteRange XmlDocument::content_range(NodeId node) const {
  const Node* n = node_at(node);
  return n ? ByteRange{n->inner_start, n->inner_end} : ByteRange{};
}

std::string_view XmlDocument::text(NodeId node) const {
  const Node* n = node_at(node);
  if (!n) return {};
  switch (n->kind) {
    case NodeKind::Element: return element_text(node).value_or(std::string_view{});
    case NodeKind::Text:
    case NodeKind::Comment:
    case NodeKind::ProcessingInstruction:
      if (n->value_in_strings) return {strings_.get() + n->value_offset, n->value_length};
      return text_.substr(n->value_offset, n->value_length);
    case NodeKind::Document: return {};
  }
  return {};
}

std::optional<std::string_view> XmlDocument::element_text(NodeId element) const {
  const Node* n = element_at(element);
  if (!n || n->first_child == kNoNode || nodes_[n->first_child].kind != NodeKind::Text) return std::nullopt;
  return text(n->first_child);
}

}  // namespace platform::xml
