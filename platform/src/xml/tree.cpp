// The XML tree builder. It drives the pull lexer and turns its events into a
// flat node table in document order: one pass, an explicit stack of open
// elements, no recursion. Markup is checked and decoded by the lexical rules
// the tokenizer uses, with line ends normalised. Records hold offsets: into
// the source text for names and values as written, into one string for
// decoded values; names and namespace URIs are interned once per scope, and
// prefixes resolve through a map to their innermost binding.

#include "platform/xml/tree.hpp"

#include "text/byte_scan.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/lexer.hpp"
#include "platform/xml/lexical.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform::xml {
namespace {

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

// A fault of the lexical rules in a piece that starts at `base`.
std::unexpected<Fault> fault(XmlLexicalError error, std::size_t base) {
  return std::unexpected(Fault{std::move(error.message), base + error.offset});
}

constexpr std::uint64_t kNoLimit = UINT64_MAX;

// A name for a message: cut on a character boundary when it is long.
std::string_view shown(std::string_view name) {
  if (name.size() <= kQuotedNameLimit) return name;
  std::size_t cut = kQuotedNameLimit;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// ---- XML declaration -------------------------------------------------------

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The text has been decoded before it reaches the tree, so any encoding name
// is accepted, and any 1.x version is read by the 1.0 rules except 1.1.
// Returns whether the document is XML 1.1.
std::expected<bool, XmlLexicalError> check_xml_declaration(std::string_view content) {
  auto fields = read_xml_declaration(content, kNoLimit, kNoLimit);
  if (!fields) return std::unexpected(std::move(fields.error()));
  const std::string_view version = fields->version;
  if (version.size() <= 2 || !version.starts_with("1.") || !std::all_of(version.begin() + 2, version.end(), is_ascii_digit))
    return std::unexpected(XmlLexicalError{fmt::format("unexpected XML version {}", text::debug_quoted(version)), 0});
  if (const auto& encoding = fields->encoding;
      encoding && (encoding->empty() || !is_ascii_alpha(encoding->front()) ||
                   !std::all_of(encoding->begin(), encoding->end(), [](char c) {
                     return is_ascii_alpha(c) || is_ascii_digit(c) || c == '.' || c == '_' || c == '-';
                   })))
    return std::unexpected(XmlLexicalError{fmt::format("invalid XML encoding name {}", text::debug_quoted(*encoding)), 0});
  if (const auto& standalone = fields->standalone; standalone && *standalone != "yes" && *standalone != "no")
    return std::unexpected(
        XmlLexicalError{fmt::format("invalid XML standalone value {}", text::debug_quoted(*standalone)), 0});
  if (fields->others) return std::unexpected(XmlLexicalError{"malformed XML declaration", 0});
  return version == "1.1";
}

// Length of a name record's written form.
template <class Name>
std::size_t written_length(const Name& name) {
  return name.prefix_length ? name.prefix_length + 1 + name.local_length : name.local_length;
}

// Where an attribute's name starts: name records keep the first occurrence
// of a written name, so each attribute finds its own back from its value,
// over the quote, whitespace, '=' and whitespace.
template <class Name>
std::size_t attribute_name_start(std::string_view text, std::size_t value_start, const Name& name) {
  std::size_t at = value_start - 1;
  while (text[at - 1] != '=') --at;
  --at;
  while (is_xml_space(text[at - 1])) --at;
  return at - written_length(name);
}

// Large tables fill from start to end within one parse: backing them with
// huge pages where the system offers them on request saves most of the page
// faults of a fresh table. Only whole huge pages inside the block are asked
// for; anything else stays as it is.
void prefer_huge_pages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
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
        allow_dtd_(options.allow_dtd), xml11_(options.xml11) {
    doc_.text_ = text;
  }

  std::expected<XmlDocument, XmlParseError> run() {
    if (auto status = build(); !status) return std::unexpected(locate(text_, std::move(status.error())));
    return std::move(doc_);
  }

 private:
  struct Open {
    NodeId node;
    std::uint32_t scope_size;  // scope_ size before this element's declarations
  };
  // A prefix bound in the current scope; `shadowed` is the binding of the
  // same prefix it hides, if any.
  struct Binding {
    std::string_view prefix;
    std::uint32_t namespace_id;
    std::uint32_t shadowed;
  };
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  static constexpr std::uint32_t kXmlNamespaceId = 1;

  // Offsets fit in 32 bits: build() refuses longer texts first.
  static std::uint32_t offset(std::size_t value) { return static_cast<std::uint32_t>(value); }
  std::uint32_t offset_of(std::string_view piece) const { return offset(static_cast<std::size_t>(piece.data() - text_.data())); }

  Status build() {
    if (text_.size() >= kMaxText) return fault("document too large", 0);
    // The lexical rules read characters from valid UTF-8 only.
    if (auto valid = text::validate_utf8(text_); !valid) return fault(valid.error().describe(), valid.error().valid_up_to);
    reserve_tables();
    doc_.namespaces_ = {"", std::string(kXmlNamespaceUri)};
    Node& document = doc_.nodes_.emplace_back();
    document.end = document.inner_end = offset(text_.size());
    open_.push_back({0, 0});
    std::size_t last_end = lexer_.bom_length();
    bool first_event = true;
    LexEvent e;
    for (;;) {
      if (!lexer_.advance(e)) return fault(lexer_.error(), last_end);
      if (e.kind == LexKind::Eof) break;
      Status status;
      switch (e.kind) {
        case LexKind::StartTag:
        case LexKind::EmptyTag: status = start_element(e); break;
        case LexKind::EndTag: end_element(e); break;
        case LexKind::Text: status = add_text(e); break;
        case LexKind::CData: status = add_cdata(e); break;
        case LexKind::Comment: status = add_comment(e); break;
        case LexKind::ProcessingInstruction: status = add_processing_instruction(e); break;
        case LexKind::Declaration: {
          if (!first_event || e.start != lexer_.bom_length())
            return fault("XML declaration is only allowed at the start of the document", e.start);
          auto version = check_xml_declaration(lexer_.content(e));
          if (!version) return fault(std::move(version.error().message), e.start);
          xml11_ = *version;
          break;
        }
        case LexKind::DocType: status = skip_doctype(e); break;
        case LexKind::Eof: break;
      }
      if (!status) return status;
      first_event = false;
      last_end = e.end;
    }
    if (open_.size() > 1) {
      const Name& name = doc_.names_[doc_.nodes_[open_.back().node].name];
      std::string_view qualified = text_.substr(name.start, written_length(name));
      return fault(fmt::format("element `{}` is not closed", shown(qualified)), text_.size());
    }
    if (doc_.root_ == kNoNode) return fault("no root element", text_.size());
    doc_.nodes_[0].subtree_end = static_cast<NodeId>(doc_.nodes_.size());
    return {};
  }

  // Sizes the tables from one count of '<' and '=' so that they do not
  // regrow while they fill: nearly every node but text starts with a '<', and
  // every attribute has its '='. The caps keep a text of only '<' or '=' from
  // reserving several times its size up front; past them the tables grow.
  void reserve_tables() {
    std::size_t angles = 0, equals = 0;
    scan::count_bytes(text_.data(), text_.size(), '<', '=', angles, equals);
    doc_.nodes_.reserve(std::min(angles, text_.size() / 8) + 2);
    doc_.attributes_.reserve(std::min(equals, text_.size() / 8));
    prefer_huge_pages(doc_.nodes_.data(), doc_.nodes_.capacity() * sizeof(Node));
    prefer_huge_pages(doc_.attributes_.data(), doc_.attributes_.capacity() * sizeof(Attribute));
  }

  // ---- nodes

  std::expected<NodeId, Fault> add_node(NodeKind kind, const LexEvent& e) {
    if (doc_.nodes_.size() - 1 >= node_limit_) return fault(fmt::format("node limit of {} exceeded", node_limit_), e.start);
    auto id = static_cast<NodeId>(doc_.nodes_.size());
    Node& node = doc_.nodes_.emplace_back();
    node.kind = kind;
    node.parent = open_.back().node;
    node.subtree_end = id + 1;
    node.start = offset(e.start);
    node.end = offset(e.end);
    node.inner_start = offset(e.content_start);
    node.inner_end = offset(e.content_end);
    return id;
  }

  // The value of a node other than an element: `value` views the text, or
  // the strings from `decoded_from` on when `decoded` is set.
  void set_value(NodeId id, std::string_view value, bool decoded, std::size_t decoded_from) {
    Node& node = doc_.nodes_[id];
    if (decoded) {
      node.flags |= kValueInStrings;
      node.value_offset = offset(decoded_from);
      node.value_length = offset(doc_.strings_.size() - decoded_from);
    } else {
      node.value_offset = offset_of(value);
      node.value_length = offset(value.size());
    }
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
    const std::size_t mark = doc_.strings_.size();
    auto decoded = decode_xml_char_data(raw, xml11_, kNoLimit, XmlLineEnds::Normalize, doc_.strings_);
    if (!decoded) return fault(std::move(decoded.error()), e.start);
    set_value(*id, raw, *decoded, mark);
    return {};
  }

  static std::size_t find_non_space(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_xml_space(s[i])) ++i;
    return i;
  }

  // CR LF and lone CR become LF.
  void set_normalized_value(NodeId id, std::string_view raw) {
    const std::size_t mark = doc_.strings_.size();
    set_value(id, raw, normalize_xml_line_ends(raw, doc_.strings_), mark);
  }

  Status add_cdata(const LexEvent& e) {
    if (outside_root()) return fault("text outside the root element", e.start);
    if (auto checked = check_xml_markup_content(lexer_.content(e), xml11_, kNoLimit); !checked)
      return fault(std::move(checked.error()), e.content_start);
    auto id = add_node(NodeKind::Text, e);
    if (!id) return std::unexpected(std::move(id.error()));
    doc_.nodes_[*id].flags |= kCData;
    set_normalized_value(*id, lexer_.content(e));
    return {};
  }

  Status add_comment(const LexEvent& e) {
    std::string_view content = lexer_.content(e);
    if (auto checked = check_xml_markup_content(content, xml11_, kNoLimit); !checked)
      return fault(std::move(checked.error()), e.content_start);
    if (content.ends_with('-')) return fault("comment ends with `-`", e.end - 4);
    auto id = add_node(NodeKind::Comment, e);
    if (!id) return std::unexpected(std::move(id.error()));
    set_normalized_value(*id, content);
    return {};
  }

  Status add_processing_instruction(const LexEvent& e) {
    auto target = check_xml_processing_instruction(lexer_.content(e), xml11_, kNoLimit, kNoLimit);
    if (!target) return fault(std::move(target.error()), e.content_start);
    // Namespaces leave no room for colons in targets.
    if (std::size_t colon = target->find(':'); colon != std::string_view::npos)
      return fault(fmt::format("invalid processing instruction name {}", text::debug_quoted(*target)),
                   e.content_start + colon);
    auto id = add_node(NodeKind::ProcessingInstruction, e);
    if (!id) return std::unexpected(std::move(id.error()));
    std::size_t after = e.content_start + target->size();
    while (after < e.content_end && is_xml_space(text_[after])) ++after;
    set_normalized_value(*id, text_.substr(after, e.content_end - after));
    return {};
  }

  Status skip_doctype(const LexEvent& e) {
    if (!allow_dtd_) return fault("DTD is not allowed", e.start);
    if (seen_doctype_ || doc_.root_ != kNoNode) return fault("misplaced DTD", e.start);
    if (auto checked = check_xml_markup_content(lexer_.content(e), xml11_, kNoLimit); !checked)
      return fault(std::move(checked.error()), e.content_start);
    seen_doctype_ = true;
    return {};
  }

  // ---- elements

  Status start_element(const LexEvent& e) {
    if (outside_root() && doc_.root_ != kNoNode) return fault("more than one root element", e.start);
    if (auto parsed = parse_xml_start_tag(lexer_.content(e), xml11_, kNoLimit, kNoLimit, tag_, SIZE_MAX,
                                          XmlLineEnds::Normalize);
        !parsed)
      return fault(std::move(parsed.error()), e.content_start);
    auto id = add_node(NodeKind::Element, e);
    if (!id) return std::unexpected(std::move(id.error()));
    if (outside_root()) doc_.root_ = *id;
    const auto scope_size = static_cast<std::uint32_t>(scope_.size());
    if (auto status = declare_namespaces(*id); !status) return status;

    const XmlQualifiedName& qname = tag_.name;
    if (qname.prefix == "xmlns")
      return fault(fmt::format("element `{}` uses the reserved prefix xmlns", shown(written(qname))), e.content_start);
    const std::uint32_t name = intern_name(qname, false);
    if (name == kNone) return fault(fmt::format("unbound namespace prefix `{}`", shown(qname.prefix)), e.content_start);
    auto attributes_begin = static_cast<std::uint32_t>(doc_.attributes_.size());
    if (auto status = add_attributes(e.content_start); !status) return status;

    Node& node = doc_.nodes_[*id];
    node.name = name;
    node.attributes_begin = attributes_begin;
    node.attributes_end = static_cast<std::uint32_t>(doc_.attributes_.size());
    node.inner_start = offset(e.end);
    if (e.kind == LexKind::EmptyTag) {
      node.inner_end = offset(e.end);
      close_scope(scope_size);
      return {};
    }
    open_.push_back({*id, scope_size});
    return {};
  }

  void end_element(const LexEvent& e) {
    // The lexer has matched the name against the open start tag, so an
    // element is open.
    Open open = open_.back();
    open_.pop_back();
    Node& node = doc_.nodes_[open.node];
    node.inner_end = offset(e.start);
    node.end = offset(e.end);
    node.subtree_end = static_cast<NodeId>(doc_.nodes_.size());
    close_scope(open.scope_size);
  }

  static std::string_view written(const XmlQualifiedName& name) {
    if (name.prefix.empty()) return name.local;
    return {name.prefix.data(), name.prefix.size() + 1 + name.local.size()};
  }
  static bool is_declaration(const XmlRawAttribute& a) {
    return a.prefix.empty() ? a.local == "xmlns" : a.prefix == "xmlns";
  }

  Status declare_namespaces(NodeId id) {
    const auto first = static_cast<std::uint32_t>(doc_.declarations_.size());
    for (const XmlRawAttribute& a : tag_.attributes) {
      if (!is_declaration(a)) continue;
      const std::size_t at = offset_of(written({a.prefix, a.local}));
      std::string_view prefix = a.prefix.empty() ? std::string_view{} : a.local;
      if (auto checked = check_xml_namespace_declaration(prefix, a.value); !checked)
        return fault(std::move(checked.error()), at);
      // Beyond the tokenizer's rules: the two reserved namespaces belong to
      // their own prefixes alone.
      if (a.value == kXmlNamespaceUri && prefix != "xml")
        return fault("the xml namespace is bound only to the prefix xml", at);
      if (a.value == kXmlnsNamespaceUri) return fault("the xmlns namespace cannot be declared", at);
      for (std::uint32_t i = first; i < doc_.declarations_.size(); ++i) {
        if (doc_.declarations_[i].prefix_length == prefix.size() &&
            text_.substr(doc_.declarations_[i].prefix_start, prefix.size()) == prefix)
          return fault(fmt::format("duplicate attribute `{}`", shown(written({a.prefix, a.local}))), at);
      }
      if (doc_.declarations_.size() >= kMaxNodes) return fault("too many namespace declarations", at);
      const std::uint32_t namespace_id = intern_namespace(a.value);
      doc_.declarations_.push_back({id, prefix.empty() ? 0 : offset_of(prefix), offset(prefix.size()), namespace_id});
      bind(prefix, namespace_id);
    }
    return {};
  }

  Status add_attributes(std::size_t tag_start) {
    const std::size_t first = doc_.attributes_.size();
    for (const XmlRawAttribute& a : tag_.attributes) {
      if (is_declaration(a)) continue;
      const std::uint32_t name = intern_name({a.prefix, a.local}, true);
      if (name == kNone) return fault(fmt::format("unbound namespace prefix `{}`", shown(a.prefix)), offset_of(written({a.prefix, a.local})));
      if (doc_.attributes_.size() >= kMaxNodes) return fault("too many attributes", offset_of(a.local));
      Attribute& record = doc_.attributes_.emplace_back();
      record.name = name;
      record.value_start = offset(tag_start + a.value_begin);
      record.value_end = offset(tag_start + a.value_end);
      if (a.value.data() != text_.data() + tag_start + a.value_begin) {
        record.decoded = offset(doc_.strings_.size());
        record.decoded_length = offset(a.value.size());
        doc_.strings_.append(a.value);
      }
    }
    if (std::size_t duplicate = find_duplicate(first); duplicate != doc_.attributes_.size()) {
      const Name& name = doc_.names_[doc_.attributes_[duplicate].name];
      return fault(fmt::format("duplicate attribute `{}`", shown(text_.substr(name.start, written_length(name)))),
                   name_start_of(duplicate));
    }
    return {};
  }

  std::size_t name_start_of(std::size_t attribute) const {
    const Attribute& record = doc_.attributes_[attribute];
    return attribute_name_start(text_, record.value_start, doc_.names_[record.name]);
  }

  // Index of the first attribute from `first` on whose expanded name repeats
  // an earlier one, or the count. Sorting keeps large tags from costing n².
  std::size_t find_duplicate(std::size_t first) {
    const std::size_t end = doc_.attributes_.size();
    const std::size_t n = end - first;
    auto same = [&](std::uint32_t x, std::uint32_t y) {
      if (x == y) return true;
      const Name& a = doc_.names_[x];
      const Name& b = doc_.names_[y];
      return a.namespace_id == b.namespace_id && a.local_length == b.local_length && local_of(a) == local_of(b);
    };
    if (n <= 16) {
      for (std::size_t j = first + 1; j < end; ++j)
        for (std::size_t i = first; i < j; ++i)
          if (same(doc_.attributes_[i].name, doc_.attributes_[j].name)) return j;
      return end;
    }
    keys_.clear();
    for (std::size_t i = first; i < end; ++i) keys_.push_back(static_cast<std::uint32_t>(i));
    auto key = [&](std::uint32_t i) {
      const Name& name = doc_.names_[doc_.attributes_[i].name];
      return std::pair(local_of(name), name.namespace_id);
    };
    std::sort(keys_.begin(), keys_.end(), [&](std::uint32_t a, std::uint32_t b) {
      auto ka = key(a), kb = key(b);
      return ka != kb ? ka < kb : a < b;
    });
    std::size_t found = end;
    for (std::size_t i = 1; i < keys_.size(); ++i)
      if (key(keys_[i]) == key(keys_[i - 1])) found = std::min<std::size_t>(found, keys_[i]);
    return found;
  }

  std::string_view local_of(const Name& name) const {
    return text_.substr(name.start + (name.prefix_length ? name.prefix_length + 1 : 0), name.local_length);
  }

  // ---- names and namespaces

  // The names_ entry of a written name in the current scope, kNone when its
  // prefix is unbound (a plain number: an optional here costs a stall on
  // every return). Documents repeat a few names under one set of
  // declarations, so entries are shared through a small cache keyed by the
  // written name and valid until the scope changes.
  std::uint32_t intern_name(XmlQualifiedName qname, bool attribute) {
    const std::string_view name = written(qname);
    // Names are never empty; their length and three bytes tell most apart.
    const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(name[i])); };
    const std::size_t hash = (name.size() * 7 + byte(0) * 31 + byte(name.size() / 2) * 131 +
                              byte(name.size() - 1) * 17 + qname.prefix.size() * 5) ^
                             static_cast<std::size_t>(attribute);
    NameCacheEntry& entry = name_cache_[hash % name_cache_.size()];
    if (entry.generation == scope_generation_ && entry.attribute == attribute && entry.length == name.size() &&
        scan::same_text(entry.data, name.data(), name.size()))
      return entry.name;
    std::uint32_t namespace_id = 0;
    if (!qname.prefix.empty() || !attribute) {
      auto bound = resolve(qname.prefix);
      if (!bound) return kNone;
      namespace_id = *bound;
    }
    auto index = static_cast<std::uint32_t>(doc_.names_.size());
    doc_.names_.push_back({offset_of(name), offset(qname.prefix.size()), offset(qname.local.size()), namespace_id});
    entry = {name.data(), offset(name.size()), attribute, scope_generation_, index};
    return index;
  }

  // The namespace bound to a prefix (0, none, for an unbound or undeclared
  // default namespace); nothing when a non-empty prefix is unbound.
  std::optional<std::uint32_t> resolve(std::string_view prefix) {
    if (prefix == "xml") return kXmlNamespaceId;
    auto found = top_binding_.find(prefix);
    if (found == top_binding_.end()) {
      if (prefix.empty()) return 0;
      return std::nullopt;
    }
    return scope_[found->second].namespace_id;
  }

  void bind(std::string_view prefix, std::uint32_t namespace_id) {
    auto [it, added] = top_binding_.try_emplace(prefix, static_cast<std::uint32_t>(scope_.size()));
    const std::uint32_t shadowed = added ? kNone : it->second;
    it->second = static_cast<std::uint32_t>(scope_.size());
    scope_.push_back({prefix, namespace_id, shadowed});
    ++scope_generation_;
  }

  void close_scope(std::uint32_t size) {
    if (scope_.size() == size) return;
    while (scope_.size() > size) {
      const Binding& binding = scope_.back();
      if (binding.shadowed == kNone) {
        top_binding_.erase(binding.prefix);
      } else {
        top_binding_[binding.prefix] = binding.shadowed;
      }
      scope_.pop_back();
    }
    ++scope_generation_;
  }

  std::uint32_t intern_namespace(std::string_view uri) {
    if (uri.empty()) return 0;
    auto [it, added] = namespace_ids_.try_emplace(std::string(uri), static_cast<std::uint32_t>(doc_.namespaces_.size()));
    if (added) doc_.namespaces_.emplace_back(uri);
    return it->second;
  }

  std::string_view text_;
  XmlLexer lexer_;
  std::uint64_t node_limit_;
  bool allow_dtd_;
  bool seen_doctype_ = false;
  bool xml11_ = false;
  XmlDocument doc_;
  std::vector<Open> open_;
  std::vector<Binding> scope_;
  std::unordered_map<std::string_view, std::uint32_t> top_binding_;  // prefix -> its innermost binding in scope_
  std::unordered_map<std::string, std::uint32_t> namespace_ids_{{std::string(kXmlNamespaceUri), kXmlNamespaceId}};
  std::uint64_t scope_generation_ = 0;
  XmlStartTag tag_;
  std::vector<std::uint32_t> keys_;
  struct NameCacheEntry {
    const char* data = nullptr;
    std::uint32_t length = 0;
    bool attribute = false;
    std::uint64_t generation = ~std::uint64_t{0};
    std::uint32_t name = 0;
  };
  std::array<NameCacheEntry, 256> name_cache_{};
};

std::expected<XmlDocument, XmlParseError> parse_xml_tree(std::string_view text, XmlParseOptions options) {
  return XmlDocument::Builder(text, options).run();
}

// ---- accessors -----------------------------------------------------------------

const XmlDocument::Node* XmlDocument::element_at(NodeId node) const {
  const Node* n = node_at(node);
  return n && n->kind == NodeKind::Element ? n : nullptr;
}

std::string_view XmlDocument::local_of(const Name& name) const {
  return slice(name.start + (name.prefix_length ? name.prefix_length + 1 : 0), name.local_length);
}

XmlAttribute XmlDocument::attribute_at(std::uint32_t index) const {
  const Attribute& record = attributes_[index];
  const Name& name = names_[record.name];
  XmlAttribute out;
  out.prefix = prefix_of(name);
  out.local = local_of(name);
  out.namespace_uri = uri(name.namespace_id);
  out.value = record.decoded == kPlain
                  ? slice(record.value_start, record.value_end - record.value_start)
                  : std::string_view(strings_).substr(record.decoded, record.decoded_length);
  out.value_range = {record.value_start, record.value_end};
  out.range = {attribute_name_start(text_, record.value_start, name), record.value_end + std::size_t{1}};
  return out;
}

NodeKind XmlDocument::kind(NodeId node) const {
  const Node* n = node_at(node);
  return n ? n->kind : NodeKind::Document;
}

bool XmlDocument::is_cdata(NodeId node) const {
  const Node* n = node_at(node);
  return n && (n->flags & kCData);
}

std::string_view XmlDocument::local_name(NodeId element) const {
  const Node* n = node_at(element);
  if (!n) return {};
  if (n->kind == NodeKind::Element) return local_of(names_[n->name]);
  if (n->kind != NodeKind::ProcessingInstruction) return {};
  // The target runs to the first whitespace of the content.
  std::string_view content = slice(n->inner_start, n->inner_end - n->inner_start);
  std::size_t end = 0;
  while (end < content.size() && !is_xml_space(content[end])) ++end;
  return content.substr(0, end);
}

std::string_view XmlDocument::prefix(NodeId element) const {
  const Node* n = element_at(element);
  return n ? prefix_of(names_[n->name]) : std::string_view{};
}

std::string_view XmlDocument::namespace_uri(NodeId element) const {
  const Node* n = element_at(element);
  return n ? uri(names_[n->name].namespace_id) : std::string_view{};
}

bool XmlDocument::has_name(NodeId element, std::string_view namespace_uri, std::string_view local) const {
  const Node* n = element_at(element);
  if (!n) return false;
  const Name& name = names_[n->name];
  return name.local_length == local.size() && local_of(name) == local && uri(name.namespace_id) == namespace_uri;
}

XmlAttributeList XmlDocument::attributes(NodeId element) const {
  const Node* n = element_at(element);
  if (!n) return {};
  return XmlAttributeList(this, n->attributes_begin, n->attributes_end);
}

std::optional<XmlAttribute> XmlDocument::find_attribute(NodeId element, std::string_view namespace_uri,
                                                        std::string_view local) const {
  const Node* n = element_at(element);
  if (!n) return std::nullopt;
  for (std::uint32_t i = n->attributes_begin; i < n->attributes_end; ++i) {
    const Name& name = names_[attributes_[i].name];
    if (name.local_length == local.size() && local_of(name) == local && uri(name.namespace_id) == namespace_uri)
      return attribute_at(i);
  }
  return std::nullopt;
}

std::optional<std::string_view> XmlDocument::attribute(NodeId element, std::string_view local) const {
  return attribute(element, {}, local);
}

std::optional<std::string_view> XmlDocument::attribute(NodeId element, std::string_view namespace_uri,
                                                       std::string_view local) const {
  auto found = find_attribute(element, namespace_uri, local);
  if (!found) return std::nullopt;
  return found->value;
}

std::span<const XmlDocument::Declaration> XmlDocument::declarations_of(NodeId element) const {
  auto first = std::lower_bound(declarations_.begin(), declarations_.end(), element,
                                [](const Declaration& d, NodeId id) { return d.element < id; });
  auto last = first;
  while (last != declarations_.end() && last->element == element) ++last;
  return {first, last};
}

std::vector<XmlNamespaceBinding> XmlDocument::declared_namespaces(NodeId element) const {
  std::vector<XmlNamespaceBinding> result;
  if (!element_at(element)) return result;
  for (const Declaration& d : declarations_of(element))
    result.push_back({slice(d.prefix_start, d.prefix_length), uri(d.namespace_id)});
  return result;
}

std::vector<XmlNamespaceBinding> XmlDocument::namespaces_in_scope(NodeId element) const {
  // Innermost first, skipping prefixes already seen, then reversed.
  std::vector<XmlNamespaceBinding> result;
  for (NodeId at = element; element_at(at); at = nodes_[at].parent) {
    auto declared = declarations_of(at);
    for (auto it = declared.rbegin(); it != declared.rend(); ++it) {
      std::string_view prefix = slice(it->prefix_start, it->prefix_length);
      bool seen = std::any_of(result.begin(), result.end(),
                              [&](const XmlNamespaceBinding& b) { return b.prefix == prefix; });
      if (!seen) result.push_back({prefix, uri(it->namespace_id)});
    }
  }
  std::reverse(result.begin(), result.end());
  return result;
}

std::optional<std::string_view> XmlDocument::lookup_namespace(NodeId element, std::string_view prefix) const {
  if (!element_at(element)) return std::nullopt;
  if (prefix == "xml") return kXmlNamespaceUri;
  for (NodeId at = element; element_at(at); at = nodes_[at].parent) {
    auto declared = declarations_of(at);
    for (auto it = declared.rbegin(); it != declared.rend(); ++it) {
      if (slice(it->prefix_start, it->prefix_length) != prefix) continue;
      if (it->namespace_id == 0) return std::nullopt;
      return uri(it->namespace_id);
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
  return n && n->subtree_end > node + 1 ? node + 1 : kNoNode;
}

NodeId XmlDocument::next_sibling(NodeId node) const {
  const Node* n = node_at(node);
  if (!n || n->parent == kNoNode) return kNoNode;
  return n->subtree_end < nodes_[n->parent].subtree_end ? n->subtree_end : kNoNode;
}

std::vector<NodeId> XmlDocument::children(NodeId node) const {
  std::vector<NodeId> result;
  for (NodeId child = first_child(node); child != kNoNode; child = next_sibling(child)) result.push_back(child);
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
      if (n->flags & kValueInStrings) return std::string_view(strings_).substr(n->value_offset, n->value_length);
      return slice(n->value_offset, n->value_length);
    case NodeKind::Document: return {};
  }
  return {};
}

std::optional<std::string_view> XmlDocument::element_text(NodeId element) const {
  const Node* n = element_at(element);
  if (!n || n->subtree_end <= element + 1 || nodes_[element + 1].kind != NodeKind::Text) return std::nullopt;
  return text(element + 1);
}

}  // namespace platform::xml
