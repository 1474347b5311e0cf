// The streaming tokenizer: a structure pass over the lexer (depth, DTDs,
// unclosed elements), then an event pass that re-reads every piece of markup
// with the lexical rules, resolves namespaces and calls the visitor.
//
// The event pass allocates nothing per element once warm: names and values
// are views of the text (or of the reused start-tag storage), the attribute
// list and the text buffer are reused, and elements without declarations
// share their parent's scope. Namespace scopes are persistent balanced trees,
// so an element that declares d prefixes costs O(d log n) however many
// bindings it inherits.

#include "platform/xml/stream.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "text/byte_scan.hpp"
#include "platform/text/utf8.hpp"
#include "platform/xml/lexer.hpp"
#include "platform/xml/lexical.hpp"

namespace platform::xml {

struct XmlNamespaceScope::Binding {
  std::string prefix;
  std::string uri;
};

struct XmlNamespaceScope::Node {
  std::shared_ptr<const Binding> binding;
  std::shared_ptr<const Node> left;
  std::shared_ptr<const Node> right;
  int height = 1;
};

// Path-copying AVL insertion. The recursion follows the tree's height, which
// stays below 1.45 log2(n + 2), never the input's nesting.
struct ScopeTree {
  using Node = XmlNamespaceScope::Node;
  using Binding = XmlNamespaceScope::Binding;
  using NodePtr = std::shared_ptr<const Node>;

  static int height(const NodePtr& node) { return node ? node->height : 0; }

  static NodePtr make(std::shared_ptr<const Binding> binding, NodePtr left, NodePtr right) {
    int h = 1 + std::max(height(left), height(right));
    return std::make_shared<const Node>(Node{std::move(binding), std::move(left), std::move(right), h});
  }

  static NodePtr balance(const std::shared_ptr<const Binding>& binding, NodePtr left, NodePtr right) {
    const int hl = height(left);
    const int hr = height(right);
    if (hl > hr + 1) {
      if (height(left->left) >= height(left->right))
        return make(left->binding, left->left, make(binding, left->right, std::move(right)));
      const NodePtr& middle = left->right;
      return make(middle->binding, make(left->binding, left->left, middle->left),
                  make(binding, middle->right, std::move(right)));
    }
    if (hr > hl + 1) {
      if (height(right->right) >= height(right->left))
        return make(right->binding, make(binding, std::move(left), right->left), right->right);
      const NodePtr& middle = right->left;
      return make(middle->binding, make(binding, std::move(left), middle->left),
                  make(right->binding, middle->right, right->right));
    }
    return make(binding, std::move(left), std::move(right));
  }

  static NodePtr insert(const NodePtr& node, const std::shared_ptr<const Binding>& binding, bool& added) {
    if (!node) {
      added = true;
      return make(binding, nullptr, nullptr);
    }
    const auto order = std::string_view(binding->prefix) <=> std::string_view(node->binding->prefix);
    if (order < 0) return balance(node->binding, insert(node->left, binding, added), node->right);
    if (order > 0) return balance(node->binding, node->left, insert(node->right, binding, added));
    return make(binding, node->left, node->right);
  }
};

const std::string* XmlNamespaceScope::find_uri(std::string_view prefix) const {
  const Node* node = root_.get();
  while (node) {
    const auto order = prefix <=> std::string_view(node->binding->prefix);
    if (order == 0) return &node->binding->uri;
    node = order < 0 ? node->left.get() : node->right.get();
  }
  return nullptr;
}

std::optional<std::string_view> XmlNamespaceScope::find(std::string_view prefix) const {
  if (const std::string* uri = find_uri(prefix)) return std::string_view(*uri);
  return std::nullopt;
}

std::vector<XmlNamespaceScope::Declaration> XmlNamespaceScope::bindings() const {
  std::vector<Declaration> out;
  out.reserve(size_);
  std::vector<const Node*> stack;
  const Node* node = root_.get();
  while (node || !stack.empty()) {
    while (node) {
      stack.push_back(node);
      node = node->left.get();
    }
    node = stack.back();
    stack.pop_back();
    out.push_back({node->binding->prefix, node->binding->uri});
    node = node->right.get();
  }
  return out;
}

std::shared_ptr<const XmlNamespaceScope> XmlNamespaceScope::with(std::span<const Declaration> declarations) const {
  auto scope = std::make_shared<XmlNamespaceScope>();
  scope->root_ = root_;
  scope->size_ = size_;
  for (const Declaration& declaration : declarations) {
    auto binding = std::make_shared<const Binding>(Binding{std::string(declaration.prefix), std::string(declaration.uri)});
    bool added = false;
    scope->root_ = ScopeTree::insert(scope->root_, binding, added);
    if (added) ++scope->size_;
  }
  return scope;
}

std::shared_ptr<const XmlNamespaceScope> new_root_namespace_scope() {
  const XmlNamespaceScope::Declaration initial[] = {
      {"", ""},
      {"xml", kXmlNamespaceUri},
      {"xmlns", kXmlnsNamespaceUri},
  };
  return XmlNamespaceScope().with(initial);
}

namespace {

std::unexpected<std::string> fail(std::string message) { return std::unexpected(std::move(message)); }

std::optional<std::string_view> optional_prefix(std::string_view prefix) {
  if (prefix.empty()) return std::nullopt;
  return prefix;
}

// Pass 1: structure only, nothing delivered.
std::expected<void, std::string> prescan_xml_structure(std::string_view text, const XmlLimits& limits) {
  XmlLexer lexer(text);
  std::uint64_t depth = 0;
  LexEvent event;
  for (;;) {
    if (!lexer.advance(event)) return std::unexpected(lexer.error());
    switch (event.kind) {
      case LexKind::StartTag:
        if (++depth > limits.max_xml_depth) return fail("XML depth limit exceeded");
        break;
      case LexKind::EmptyTag:
        if (depth + 1 > limits.max_xml_depth) return fail("XML depth limit exceeded");
        break;
      case LexKind::EndTag:
        if (depth > 0) --depth;  // the lexer refuses an end tag with nothing open
        break;
      case LexKind::DocType:
        return fail("DTD and entity declarations are forbidden");
      case LexKind::Eof:
        if (depth != 0) return fail("unclosed XML element");
        return {};
      default:
        break;
    }
  }
}

struct NameKey {
  std::optional<std::string_view> first;  // prefix or namespace
  std::string_view local;
  bool operator==(const NameKey&) const = default;
};

struct NameKeyHash {
  std::size_t operator()(const NameKey& key) const {
    std::size_t h = std::hash<std::string_view>{}(key.local);
    if (key.first) h ^= std::hash<std::string_view>{}(*key.first) * 0x9E3779B97F4A7C15ull + 1;
    return h;
  }
};

struct OpenElement {
  OpenElement(std::string_view local, std::optional<std::string_view> namespace_uri,
              std::optional<std::string_view> prefix, const XmlNamespaceScope* scope,
              std::shared_ptr<const XmlNamespaceScope> owned_scope, std::uint64_t start)
      : name{local, namespace_uri, prefix}, scope(scope), owned_scope(std::move(owned_scope)), start(start) {}

  XmlElementName name;
  const XmlNamespaceScope* scope;
  std::shared_ptr<const XmlNamespaceScope> owned_scope;  // set when the element declares namespaces
  std::uint64_t start;  // the start tag's '<'
};

// Pass 2.
class EventPass {
 public:
  EventPass(std::string_view text, const XmlLimits& limits, XmlStreamVisitor& visitor, bool xml11)
      : text_(text), limits_(limits), visitor_(visitor), root_scope_(new_root_namespace_scope()), xml11_(xml11) {
    kept_attributes_ = limits.max_xml_attributes >= SIZE_MAX ? SIZE_MAX
                                                             : static_cast<std::size_t>(limits.max_xml_attributes) + 1;
  }

  std::expected<XmlStreamSummary, std::string> run();

 private:
  std::expected<void, std::string> flush_text(std::size_t start, std::size_t end);
  std::expected<void, std::string> start_element(const LexEvent& event, bool empty);
  std::expected<void, std::string> end_element(const LexEvent& event);
  std::expected<void, std::string> pop_element(std::uint64_t end_tag_start, std::uint64_t end);
  // The URI bound to a prefix in a scope, through a small cache: elements
  // mostly repeat the few prefixes of the scope they share.
  const std::string* lookup(const XmlNamespaceScope* scope, std::string_view prefix) {
    const std::size_t slot = (prefix.size() + (prefix.empty() ? 0 : static_cast<unsigned char>(prefix.back()))) & 7;
    const CachedLookup& entry = cache_[slot];
    if (entry.scope == scope && entry.prefix.size() == prefix.size() &&
        scan::same_text(entry.prefix.data(), prefix.data(), prefix.size()))
      return entry.uri;
    return lookup_and_keep(scope, prefix, slot);
  }
  const std::string* lookup_and_keep(const XmlNamespaceScope* scope, std::string_view prefix, std::size_t slot);
  void forget_lookups() { cache_.fill({}); }

  std::string_view content(const LexEvent& event) const {
    return text_.substr(event.content_start, event.content_end - event.content_start);
  }
  std::expected<void, std::string> deliver(const XmlStreamEvent& event) { return visitor_.visit(event); }

  std::string_view text_;
  const XmlLimits& limits_;
  XmlStreamVisitor& visitor_;
  std::shared_ptr<const XmlNamespaceScope> root_scope_;
  std::size_t kept_attributes_;
  std::size_t bom_ = 0;

  bool xml11_;
  bool root_seen_ = false;
  XmlStreamSummary summary_;
  std::vector<OpenElement> stack_;
  std::string text_buffer_;
  XmlStartTag start_tag_;
  std::vector<XmlNamespaceScope::Declaration> declarations_;
  std::vector<XmlStreamAttribute> attributes_;
  // Duplicate checks scan linearly while an element has few attributes or
  // declarations and switch to these sets beyond, so that thousands of them
  // stay linear in cost.
  static constexpr std::size_t kLinearNames = 16;
  std::unordered_set<NameKey, NameKeyHash> names_;
  std::unordered_set<std::string_view> prefixes_;

  // Whether (first, local) differs from the (member, local) names of
  // attributes_[0, count); called with count = 0, 1, 2, ... within one walk.
  bool is_new_name(std::size_t count, const std::optional<std::string_view>& first, std::string_view local,
                   std::optional<std::string_view> XmlStreamAttribute::*member) {
    if (count < kLinearNames) {
      for (std::size_t i = 0; i < count; ++i) {
        const XmlStreamAttribute& seen = attributes_[i];
        if (seen.local == local && seen.*member == first) return false;
      }
      return true;
    }
    if (count == kLinearNames) {
      names_.clear();
      for (std::size_t i = 0; i < count; ++i) names_.insert({attributes_[i].*member, attributes_[i].local});
    }
    return names_.insert({first, local}).second;
  }

  // Whether this element has not declared `prefix` yet ("" for the default).
  bool is_new_declaration(std::string_view prefix) {
    const std::size_t count = declarations_.size();
    if (count < kLinearNames) {
      for (const XmlNamespaceScope::Declaration& declared : declarations_) {
        if (declared.prefix == prefix) return false;
      }
      return true;
    }
    if (count == kLinearNames) {
      prefixes_.clear();
      for (const XmlNamespaceScope::Declaration& declared : declarations_) prefixes_.insert(declared.prefix);
    }
    return prefixes_.insert(prefix).second;
  }

  // Prefix lookups keyed by scope and prefix; cleared whenever a scope may
  // die, so a reused address never answers for a dead scope.
  struct CachedLookup {
    const XmlNamespaceScope* scope = nullptr;
    std::string_view prefix;
    const std::string* uri = nullptr;
  };
  std::array<CachedLookup, 8> cache_{};
};

const std::string* EventPass::lookup_and_keep(const XmlNamespaceScope* scope, std::string_view prefix,
                                              std::size_t slot) {
  CachedLookup& entry = cache_[slot];
  const std::string* uri = scope->find_uri(prefix);
  entry.scope = scope;
  entry.prefix = prefix;
  entry.uri = uri;
  return uri;
}

std::expected<XmlStreamSummary, std::string> EventPass::run() {
  // The structure pass has matched every end tag and closed every reference.
  XmlLexer lexer(text_, {.check_end_names = false, .check_references = false});
  bom_ = lexer.bom_length();
  bool pending = false;
  std::size_t pending_start = 0;
  LexEvent current;
  LexEvent* event = &current;
  for (;;) {
    if (!lexer.advance(current)) return std::unexpected(lexer.error());
    if (event->kind == LexKind::Text) {
      if (!pending) pending_start = event->start;
      pending = true;
      continue;
    }
    if (pending) {
      pending = false;
      if (auto flushed = flush_text(pending_start, event->start); !flushed) return std::unexpected(flushed.error());
    }
    std::expected<void, std::string> step;
    switch (event->kind) {
      case LexKind::StartTag:
        step = start_element(*event, false);
        break;
      case LexKind::EmptyTag:
        step = start_element(*event, true);
        break;
      case LexKind::EndTag:
        step = end_element(*event);
        break;
      case LexKind::CData:
        if (stack_.empty()) return fail("CDATA is not allowed outside the XML root element");
        if (auto checked = check_xml_markup_content(content(*event), xml11_, limits_.max_xml_text_bytes); !checked)
          return std::unexpected(std::move(checked.error().message));
        text_buffer_.assign(content(*event));
        step = deliver(XmlStreamEvent(std::in_place_type<stream_event::Text>, text_buffer_));
        break;
      case LexKind::Comment:
        if (auto checked = check_xml_markup_content(content(*event), xml11_, limits_.max_xml_text_bytes); !checked)
          return std::unexpected(std::move(checked.error().message));
        step = deliver(stream_event::CommentOrInstruction{});
        break;
      case LexKind::ProcessingInstruction:
        if (auto checked = check_xml_processing_instruction(content(*event), xml11_, limits_.max_xml_name_bytes,
                                                            limits_.max_xml_text_bytes);
            !checked)
          return std::unexpected(std::move(checked.error().message));
        step = deliver(stream_event::CommentOrInstruction{});
        break;
      case LexKind::Declaration: {
        if (event->start != bom_) return fail("XML declaration is only allowed at the start of the document");
        auto version = parse_xml_declaration(content(*event), limits_.max_xml_name_bytes, limits_.max_xml_text_bytes);
        if (!version) return std::unexpected(std::move(version.error().message));
        xml11_ = *version;
        break;
      }
      case LexKind::DocType:
        return fail("DTD and entity declarations are forbidden");
      case LexKind::Eof:
        if (!root_seen_) return fail("no XML root element");
        return summary_;
      case LexKind::Text:
        break;
    }
    if (!step) return std::unexpected(std::move(step.error()));
  }
}

std::expected<void, std::string> EventPass::flush_text(std::size_t start, std::size_t end) {
  std::string_view run = text_.substr(start, end - start);
  if (stack_.empty()) {
    for (char c : run) {
      if (!is_xml_space(c)) return fail("text is not allowed outside the XML root element");
    }
    return {};
  }
  text_buffer_.clear();
  if (auto decoded = validate_xml_char_data(run, xml11_, limits_.max_xml_text_bytes, text_buffer_); !decoded)
    return std::unexpected(std::move(decoded.error().message));
  return deliver(XmlStreamEvent(std::in_place_type<stream_event::Text>, text_buffer_));
}

std::expected<void, std::string> EventPass::start_element(const LexEvent& event, bool empty) {
  if (root_seen_ && stack_.empty()) return fail("multiple XML root elements");
  if (auto parsed = parse_xml_start_tag(content(event), xml11_, limits_.max_xml_name_bytes,
                                        limits_.max_xml_text_bytes, start_tag_, kept_attributes_);
      !parsed)
    return std::unexpected(std::move(parsed.error().message));
  const XmlQualifiedName& qname = start_tag_.name;
  if (qname.prefix == "xml" || qname.prefix == "xmlns")
    return fail(fmt::format("invalid XML element prefix {}", text::debug_optional(qname.prefix)));

  declarations_.clear();
  attributes_.clear();
  for (const XmlRawAttribute& raw : start_tag_.attributes) {
    const bool prefixed = raw.prefix == "xmlns";
    if (prefixed || (raw.prefix.empty() && raw.local == "xmlns")) {
      const std::string_view prefix = prefixed ? raw.local : std::string_view{};
      if (auto checked = check_xml_namespace_declaration(prefix, raw.value); !checked) return checked;
      if (is_new_declaration(prefix)) declarations_.push_back({prefix, raw.value});
    } else {
      if (!is_new_name(attributes_.size(), optional_prefix(raw.prefix), raw.local, &XmlStreamAttribute::prefix))
        return fail("duplicate XML attribute name");
      if (attributes_.size() >= limits_.max_xml_attributes)
        return fail("XML attribute count exceeds the configured limit");
      // Field by field: the parse has just stored these views in halves,
      // and copying them whole would wait on those stores.
      XmlStreamAttribute& attribute = attributes_.emplace_back();
      const std::size_t local_size = raw.local.size(), value_size = raw.value.size();
      attribute.local = std::string_view(raw.local.data(), local_size);
      attribute.value = std::string_view(raw.value.data(), value_size);
      if (const std::size_t prefix_size = raw.prefix.size()) attribute.prefix.emplace(raw.prefix.data(), prefix_size);
    }
  }

  const XmlNamespaceScope* parent_scope = stack_.empty() ? root_scope_.get() : stack_.back().scope;
  std::shared_ptr<const XmlNamespaceScope> owned_scope;
  const XmlNamespaceScope* scope = parent_scope;
  if (!declarations_.empty()) {
    owned_scope = parent_scope->with(declarations_);
    scope = owned_scope.get();
  }

  const std::string* uri = lookup(scope, qname.prefix);
  if (!uri) return fail(fmt::format("unbound XML namespace prefix {}", text::debug_optional(optional_prefix(qname.prefix))));

  for (std::size_t i = 0; i < attributes_.size(); ++i) {
    XmlStreamAttribute& attribute = attributes_[i];
    if (attribute.prefix) {
      // Attributes mostly share their element's prefix.
      const std::string* bound =
          qname.prefix.size() == attribute.prefix->size() &&
                  scan::same_text(qname.prefix.data(), attribute.prefix->data(), qname.prefix.size())
              ? uri
              : lookup(scope, *attribute.prefix);
      if (!bound) return fail(fmt::format("unbound XML namespace prefix {}", text::debug_optional(attribute.prefix)));
      if (!bound->empty()) attribute.namespace_uri = std::string_view(*bound);
    }
    if (!is_new_name(i, attribute.namespace_uri, attribute.local, &XmlStreamAttribute::namespace_uri))
      return fail("duplicate expanded XML attribute name");
  }

  // Built in place: the event below reads these fields right away.
  OpenElement& open = stack_.emplace_back(qname.local, uri->empty() ? std::nullopt : std::optional<std::string_view>(*uri),
                                          optional_prefix(qname.prefix), scope, std::move(owned_scope), event.start);
  summary_.max_depth = std::max<std::uint64_t>(summary_.max_depth, stack_.size());
  if (auto visited = deliver(XmlStreamEvent(std::in_place_type<stream_event::StartElement>, open.name, scope,
                                            std::span<const XmlStreamAttribute>(attributes_), event.start, event.end));
      !visited)
    return visited;
  if (empty) {
    if (auto popped = pop_element(event.end, event.end); !popped) return popped;
  }
  ++summary_.element_count;
  root_seen_ = true;
  return {};
}

std::expected<void, std::string> EventPass::end_element(const LexEvent& event) {
  if (stack_.empty())  // kept out by the structure pass
    return fail(fmt::format("ill-formed document: close tag `</{}>` does not match any open tag", content(event)));
  return pop_element(event.start, event.end);
}

std::expected<void, std::string> EventPass::pop_element(std::uint64_t end_tag_start, std::uint64_t end) {
  const OpenElement& element = stack_.back();
  auto visited = deliver(XmlStreamEvent(std::in_place_type<stream_event::EndElement>, element.name, element.start,
                                        end, end_tag_start, end));
  // The element's own scope dies here unless the visitor kept a share.
  if (element.owned_scope) forget_lookups();
  stack_.pop_back();
  return visited;
}

std::optional<XmlStreamAttribute> find_attribute_named(const stream_event::StartElement& element,
                                                       std::string_view local) {
  for (const XmlStreamAttribute& attribute : element.attributes) {
    if (attribute.local == local) return attribute;
  }
  return std::nullopt;
}

}  // namespace

std::expected<XmlStreamSummary, std::string> stream_xml_events(std::string_view text, const XmlLimits& limits,
                                                               XmlStreamVisitor& visitor, bool xml11) {
  // Every rule below reads characters from valid UTF-8 only.
  if (auto valid = text::validate_utf8(text); !valid) return fail(valid.error().describe());
  if (auto structure = prescan_xml_structure(text, limits); !structure) return std::unexpected(structure.error());
  return EventPass(text, limits, visitor, xml11).run();
}

std::optional<XmlStreamAttribute> find_attribute_named_color(const stream_event::StartElement& element) {
  return find_attribute_named(element, "color");
}

std::optional<XmlStreamAttribute> find_attribute_named_fld_char_type(const stream_event::StartElement& element) {
  return find_attribute_named(element, "fldCharType");
}

}  // namespace platform::xml
