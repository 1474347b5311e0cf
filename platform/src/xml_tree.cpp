// The XML tree builder. It drives the pull lexer and turns its events into a
// flat node table in document order: one pass, an explicit stack of open
// elements, no recursion. Markup is checked and decoded by the lexical rules
// the tokenizer uses, with line ends normalised. Names and undecoded values
// are views into the source text; decoded values go to one buffer sized by
// the text (decoding only ever shrinks a value), so no view moves once made.

#include "platform/xml_tree.hpp"

#include "platform/utf8.hpp"
#include "platform/xml_lexer.hpp"
#include "platform/xml_lexical.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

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
    XmlQualifiedName qname;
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
    // The lexical rules read characters from valid UTF-8 only.
    if (auto valid = text::validate_utf8(text_); !valid) return fault(valid.error().describe(), valid.error().valid_up_to);
    doc_.nodes_.push_back(Node{});
    open_.push_back({0, kNoNode, 0});
    std::size_t last_end = lexer_.bom_length();
    bool first_event = true;
    for (;;) {
      auto event = lexer_.next();
      if (!event) return fault(std::move(event.error()), last_end);
      const LexEvent& e = *event;
      if (e.kind == LexKind::Eof) break;
      Status status;
      switch (e.kind) {
        case LexKind::StartTag:
        case LexKind::EmptyTag: status = start_element(e); break;
        case LexKind::EndTag: status = end_element(e); break;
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
    scratch_.clear();
    auto decoded = decode_xml_char_data(raw, xml11_, kNoLimit, XmlLineEnds::Normalize, scratch_);
    if (!decoded) return fault(std::move(decoded.error()), e.start);
    set_value(*id, *decoded ? store(scratch_) : raw);
    return {};
  }

  static std::size_t find_non_space(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_xml_space(s[i])) ++i;
    return i;
  }

  Status add_cdata(const LexEvent& e) {
    if (outside_root()) return fault("text outside the root element", e.start);
    if (auto checked = check_xml_markup_content(lexer_.content(e), xml11_, kNoLimit); !checked)
      return fault(std::move(checked.error()), e.content_start);
    auto id = add_node(NodeKind::Text, e);
    if (!id) return std::unexpected(std::move(id.error()));
    doc_.nodes_[*id].cdata = true;
    set_value(*id, normalize_line_ends(lexer_.content(e)));
    return {};
  }

  Status add_comment(const LexEvent& e) {
    std::string_view content = lexer_.content(e);
    if (auto checked = check_xml_markup_content(content, xml11_, kNoLimit); !checked)
      return fault(std::move(checked.error()), e.content_start);
    if (content.ends_with('-')) return fault("comment ends with `-`", e.end - 4);
    auto id = add_node(NodeKind::Comment, e);
    if (!id) return std::unexpected(std::move(id.error()));
    set_value(*id, normalize_line_ends(content));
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
    set_value(*id, normalize_line_ends(text_.substr(after, e.content_end - after)));
    doc_.nodes_[*id].name = static_cast<std::uint32_t>(doc_.names_.size());
    doc_.names_.push_back({{}, *target, {}});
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
    collect_attributes(e.content_start);
    auto id = add_node(NodeKind::Element, e);
    if (!id) return std::unexpected(std::move(id.error()));
    if (outside_root()) doc_.root_ = *id;
    auto scope_size = static_cast<std::uint32_t>(scope_.size());
    if (auto status = declare_namespaces(*id); !status) return status;
    std::string_view written = lexer_.content(e).substr(0, tag_.name.prefix.empty()
                                                               ? tag_.name.local.size()
                                                               : tag_.name.prefix.size() + 1 + tag_.name.local.size());
    auto name = intern_element_name(written, tag_.name, e.content_start);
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
  std::expected<std::uint32_t, Fault> intern_element_name(std::string_view written, XmlQualifiedName qname,
                                                          std::size_t at) {
    NameCacheEntry& entry = name_cache_[(written.size() * 31 + static_cast<unsigned char>(written.back()) * 7 +
                                         static_cast<unsigned char>(written[written.size() / 2])) %
                                        name_cache_.size()];
    if (entry.generation == scope_generation_ && entry.written == written) return entry.name;
    if (qname.prefix == "xmlns")
      return fault(fmt::format("element `{}` uses the reserved prefix xmlns", shown(written)), at);
    auto uri = resolve(qname.prefix);
    if (!uri) return fault(fmt::format("unbound namespace prefix `{}`", shown(qname.prefix)), at);
    auto index = static_cast<std::uint32_t>(doc_.names_.size());
    doc_.names_.push_back({qname.prefix, qname.local, *uri});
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

  // The parsed tag's attributes as raw_, with their ranges in the text and
  // decoded values moved to the strings buffer.
  void collect_attributes(std::size_t tag_start) {
    raw_.clear();
    const char* base = text_.data();
    for (const XmlRawAttribute& a : tag_.attributes) {
      const std::size_t name_start = static_cast<std::size_t>((a.prefix.empty() ? a.local : a.prefix).data() - base);
      const std::size_t name_end = static_cast<std::size_t>(a.local.data() + a.local.size() - base);
      const std::size_t value_start = tag_start + a.value_begin;
      const std::size_t value_end = tag_start + a.value_end;
      std::string_view value = a.value.data() == base + value_start ? a.value : store(a.value);
      raw_.push_back({text_.substr(name_start, name_end - name_start), {a.prefix, a.local}, value,
                      {name_start, value_end + 1}, {value_start, value_end}});
    }
  }

  static bool is_declaration(const RawAttribute& a) { return a.qname.prefix == "xmlns" || a.name == "xmlns"; }

  Status declare_namespaces(NodeId id) {
    auto begin = static_cast<std::uint32_t>(doc_.declarations_.size());
    for (const RawAttribute& a : raw_) {
      if (!is_declaration(a)) continue;
      std::string_view prefix = a.qname.prefix.empty() ? std::string_view{} : a.qname.local;
      if (auto checked = check_xml_namespace_declaration(prefix, a.value); !checked)
        return fault(std::move(checked.error()), a.range.start);
      // Beyond the tokenizer's rules: the two reserved namespaces belong to
      // their own prefixes alone.
      if (a.value == kXmlNamespaceUri && prefix != "xml")
        return fault("the xml namespace is bound only to the prefix xml", a.range.start);
      if (a.value == kXmlnsNamespaceUri) return fault("the xmlns namespace cannot be declared", a.range.start);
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
        keys_.push_back({kXmlnsNamespaceUri, a.qname.prefix.empty() ? std::string_view{} : a.qname.local,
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
    if (prefix == "xml") return kXmlNamespaceUri;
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

  // ---- decoded values

  // Copies a decoded value into the strings buffer: one buffer of the
  // text's size, as decoded values are never longer than their source and
  // every source byte is decoded at most once.
  std::string_view store(std::string_view value) {
    if (!doc_.strings_) doc_.strings_ = std::make_unique_for_overwrite<char[]>(text_.size());
    char* begin = doc_.strings_.get() + doc_.strings_size_;
    std::memcpy(begin, value.data(), value.size());
    doc_.strings_size_ += value.size();
    return {begin, value.size()};
  }

  // CR LF and lone CR become LF.
  std::string_view normalize_line_ends(std::string_view raw) {
    scratch_.clear();
    return normalize_xml_line_ends(raw, scratch_) ? store(scratch_) : raw;
  }

  std::string_view text_;
  XmlLexer lexer_;
  std::uint64_t node_limit_;
  bool allow_dtd_;
  bool seen_doctype_ = false;
  bool xml11_ = false;
  XmlDocument doc_;
  std::vector<Open> open_;
  std::vector<std::uint32_t> scope_;  // indices into declarations_, outermost first
  std::uint64_t scope_generation_ = 0;
  bool cache_valid_ = false;
  std::uint64_t cache_generation_ = 0;
  std::string_view cache_prefix_, cache_uri_;
  XmlStartTag tag_;
  std::string scratch_;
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
  if (prefix == "xml") return kXmlNamespaceUri;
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
