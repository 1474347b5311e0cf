// Canonical XML 1.0 and Exclusive XML Canonicalization 1.0.
//
// One forward pass over the subtree's node ids (document order) with a stack
// of open elements. Each open element owns a slice of one shared pool: the
// namespace declarations its output ancestors and itself have written, kept
// sorted by prefix, which its children compare their own bindings against.

#include "platform/xml/c14n.hpp"

#include <algorithm>

#include "platform/text/utf8.hpp"
#include "platform/xml/escape.hpp"

namespace platform::xml {
namespace {

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

struct Binding {
  std::string_view prefix;  // empty for the default namespace
  std::string_view uri;
  bool operator<(const Binding& other) const { return prefix < other.prefix; }
};

struct AttributeRecord {
  std::string_view namespace_uri;
  std::string_view local;
  std::string_view written;  // the qualified name as in the source
  std::string_view value;
};

void write_processing_instruction(std::string& out, const XmlDocument& document, NodeId node) {
  out += "<?";
  out += document.local_name(node);
  const std::string_view value = document.text(node);
  if (!value.empty()) {
    out += ' ';
    out += value;
  }
  out += "?>";
}

void write_comment(std::string& out, const XmlDocument& document, NodeId node) {
  out += "<!--";
  out += document.text(node);
  out += "-->";
}

// The element's name as written: from after "<" up to white space, "/" or ">".
std::string_view written_element_name(const XmlDocument& document, NodeId element) {
  const std::string_view text = document.source_text();
  const std::size_t start = document.range(element).start + 1;
  std::size_t pos = start;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '/' || c == '>') break;
    std::size_t next = pos;
    if (text::is_unicode_white_space(text::next_scalar(text, next))) break;
    pos = next;
  }
  return text.substr(start, pos - start);
}

std::string_view prefix_of(std::string_view qualified) {
  const std::size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? std::string_view{} : qualified.substr(0, colon);
}

std::string_view written_attribute_name(const XmlAttribute& attribute, std::string_view source) {
  const std::size_t length = attribute.prefix.empty() ? attribute.local.size()
                                                      : attribute.prefix.size() + 1 + attribute.local.size();
  return source.substr(attribute.range.start, length);
}

class Canonicalizer {
 public:
  Canonicalizer(const XmlDocument& document, const C14nOptions& options) : document_(document), options_(options) {}

  void write_subtree(NodeId apex) {
    const std::size_t base = stack_.size();
    open_element(apex, /*apex=*/true);
    const NodeId end = document_.subtree_end(apex);
    for (NodeId node = apex + 1; node < end; ++node) {
      while (stack_.back().end <= node) close_element();
      switch (document_.kind(node)) {
        case NodeKind::Element: open_element(node, false); break;
        case NodeKind::Text: append_c14n_text(out_, document_.text(node)); break;
        case NodeKind::Comment:
          if (options_.with_comments) write_comment(out_, document_, node);
          break;
        case NodeKind::ProcessingInstruction: write_processing_instruction(out_, document_, node); break;
        case NodeKind::Document: break;
      }
    }
    while (stack_.size() > base) close_element();
  }

  std::string take() { return std::move(out_); }
  std::string& out() { return out_; }

 private:
  // Slices of pool_: an element's maps are its parent's unless it changes
  // them, so elements that declare and render nothing copy nothing.
  struct Slice {
    std::size_t begin = 0, end = 0;
  };
  struct Frame {
    NodeId end;
    std::string_view name;
    Slice scope;     // bindings in scope, without the xml namespace
    Slice rendered;  // declarations written by this element and its output ancestors
    std::size_t pool_mark;
  };

  std::span<const Binding> view(Slice slice) const {
    return std::span(pool_).subspan(slice.begin, slice.end - slice.begin);
  }
  std::span<const Binding> rendered() const { return stack_.empty() ? std::span<const Binding>{} : view(stack_.back().rendered); }

  // A new slice: `base` with `changes` entered (a change of an existing
  // prefix replaces it), kept sorted.
  Slice extend(Slice base, std::span<const Binding> changes) {
    if (changes.empty()) return base;
    const std::size_t begin = pool_.size();
    for (std::size_t i = base.begin; i < base.end; ++i) pool_.push_back(pool_[i]);
    for (const Binding& binding : changes) {
      auto first = pool_.begin() + static_cast<std::ptrdiff_t>(begin);
      auto it = std::lower_bound(first, pool_.end(), binding);
      if (it != pool_.end() && it->prefix == binding.prefix) {
        it->uri = binding.uri;
      } else {
        pool_.insert(it, binding);
      }
    }
    return {begin, pool_.size()};
  }

  static std::string_view lookup(std::span<const Binding> map, std::string_view prefix) {
    auto it = std::lower_bound(map.begin(), map.end(), Binding{prefix, {}});
    return it != map.end() && it->prefix == prefix ? it->uri : std::string_view{};
  }
  static bool contains(std::span<const Binding> map, std::string_view prefix) {
    auto it = std::lower_bound(map.begin(), map.end(), Binding{prefix, {}});
    return it != map.end() && it->prefix == prefix;
  }

  // The bindings in scope at the element but those of the xml namespace:
  // all of them for the apex, the parent's with its own declarations below.
  Slice in_scope(NodeId element, bool apex) {
    std::vector<Binding> changes;
    const auto bindings = apex ? document_.namespaces_in_scope(element) : document_.declared_namespaces(element);
    for (const XmlNamespaceBinding& binding : bindings) {
      if (binding.uri != kXmlNamespace) changes.push_back({binding.prefix, binding.uri});
    }
    std::stable_sort(changes.begin(), changes.end());
    return extend(apex ? Slice{pool_.size(), pool_.size()} : stack_.back().scope, changes);
  }

  std::vector<Binding> declarations_to_write(NodeId element, std::string_view name,
                                             std::span<const Binding> scope) const {
    const auto parent_rendered = rendered();
    std::vector<Binding> output;
    auto test = [&](std::string_view prefix, std::string_view uri) {
      if (lookup(parent_rendered, prefix) != uri) output.push_back({prefix, uri});
    };
    if (options_.exclusive_mode) {
      std::vector<std::string_view> used{prefix_of(name)};
      for (const XmlAttribute attribute : document_.attributes(element)) {
        const std::string_view prefix = prefix_of(written_attribute_name(attribute, document_.source_text()));
        if (!prefix.empty() && prefix != "xml" && prefix != "xmlns") used.push_back(prefix);
      }
      for (const std::string& prefix : options_.inclusive_prefixes) {
        used.push_back(prefix == "#default" ? std::string_view{} : std::string_view(prefix));
      }
      std::sort(used.begin(), used.end());
      used.erase(std::unique(used.begin(), used.end()), used.end());
      for (const std::string_view prefix : used) test(prefix, lookup(scope, prefix));
    } else {
      for (const Binding& binding : scope) test(binding.prefix, binding.uri);
      if (!contains(scope, {}) && !lookup(parent_rendered, {}).empty()) output.push_back({{}, {}});
    }
    std::stable_sort(output.begin(), output.end());
    return output;
  }

  std::vector<AttributeRecord> attribute_records(NodeId element, bool apex) const {
    const std::string_view source = document_.source_text();
    std::vector<AttributeRecord> records;
    for (const XmlAttribute attribute : document_.attributes(element)) {
      records.push_back({attribute.namespace_uri, attribute.local, written_attribute_name(attribute, source),
                         attribute.value});
    }
    if (apex && !options_.exclusive_mode) {
      // xml: attributes of the ancestors, the nearest one of each name.
      std::vector<AttributeRecord> inherited;
      auto known = [&](std::string_view local) {
        for (const auto& r : records)
          if (r.namespace_uri == kXmlNamespace && r.local == local) return true;
        for (const auto& r : inherited)
          if (r.local == local) return true;
        return false;
      };
      for (NodeId ancestor = document_.parent(element); document_.is_element(ancestor);
           ancestor = document_.parent(ancestor)) {
        for (const XmlAttribute attribute : document_.attributes(ancestor)) {
          if (attribute.namespace_uri != kXmlNamespace || known(attribute.local)) continue;
          inherited.push_back({kXmlNamespace, attribute.local, written_attribute_name(attribute, source),
                               attribute.value});
        }
      }
      std::sort(inherited.begin(), inherited.end(),
                [](const AttributeRecord& a, const AttributeRecord& b) { return a.local < b.local; });
      records.insert(records.end(), inherited.begin(), inherited.end());
    }
    std::stable_sort(records.begin(), records.end(), [](const AttributeRecord& a, const AttributeRecord& b) {
      if (a.namespace_uri != b.namespace_uri) return a.namespace_uri < b.namespace_uri;
      return a.local < b.local;
    });
    return records;
  }

  void open_element(NodeId element, bool apex) {
    const std::string_view name = written_element_name(document_, element);
    const std::size_t mark = pool_.size();
    const Slice scope = in_scope(element, apex);
    const std::vector<Binding> output = declarations_to_write(element, name, view(scope));
    const Slice parent_rendered = stack_.empty() ? Slice{pool_.size(), pool_.size()} : stack_.back().rendered;
    const Slice rendered = extend(parent_rendered, output);
    stack_.push_back({document_.subtree_end(element), name, scope, rendered, mark});

    out_ += '<';
    out_ += name;
    for (const Binding& binding : output) {
      out_ += binding.prefix.empty() ? " xmlns" : " xmlns:";
      out_ += binding.prefix;
      out_ += "=\"";
      append_c14n_attribute(out_, binding.uri);
      out_ += '"';
    }
    for (const AttributeRecord& record : attribute_records(element, apex)) {
      out_ += ' ';
      out_ += record.written;
      out_ += "=\"";
      append_c14n_attribute(out_, record.value);
      out_ += '"';
    }
    out_ += '>';
  }

  void close_element() {
    const Frame frame = stack_.back();
    stack_.pop_back();
    pool_.resize(frame.pool_mark);
    out_ += "</";
    out_ += frame.name;
    out_ += '>';
  }

  const XmlDocument& document_;
  const C14nOptions& options_;
  std::vector<Frame> stack_;
  std::vector<Binding> pool_;
  std::string out_;
};

}  // namespace

std::optional<C14nOptions> c14n_options_for_algorithm(std::string_view algorithm,
                                                      std::vector<std::string> inclusive_prefixes) {
  C14nOptions options;
  if (algorithm == kC14nAlgorithm) {
  } else if (algorithm == kC14nWithCommentsAlgorithm) {
    options.with_comments = true;
  } else if (algorithm == kExcC14nAlgorithm) {
    options.exclusive_mode = true;
  } else if (algorithm == kExcC14nWithCommentsAlgorithm) {
    options.exclusive_mode = true;
    options.with_comments = true;
  } else {
    return std::nullopt;
  }
  options.inclusive_prefixes = std::move(inclusive_prefixes);
  return options;
}

std::string canonicalize_xml_element(const XmlDocument& document, NodeId element, const C14nOptions& options) {
  if (!document.is_element(element)) return {};
  Canonicalizer canonicalizer(document, options);
  canonicalizer.write_subtree(element);
  return canonicalizer.take();
}

std::string canonicalize_xml_document(const XmlDocument& document, const C14nOptions& options) {
  Canonicalizer canonicalizer(document, options);
  std::string& out = canonicalizer.out();
  bool before_element = true;
  for (const NodeId child : document.children(document.document())) {
    switch (document.kind(child)) {
      case NodeKind::Element:
        canonicalizer.write_subtree(child);
        before_element = false;
        break;
      case NodeKind::ProcessingInstruction:
        if (!before_element) out += '\n';
        write_processing_instruction(out, document, child);
        if (before_element) out += '\n';
        break;
      case NodeKind::Comment:
        if (!options.with_comments) break;
        if (!before_element) out += '\n';
        write_comment(out, document, child);
        if (before_element) out += '\n';
        break;
      default: break;
    }
  }
  return canonicalizer.take();
}

}  // namespace platform::xml
