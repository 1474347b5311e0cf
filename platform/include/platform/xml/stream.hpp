#pragma once
// The bounded streaming XML tokenizer: reads one part's XML text as events
// (start and end of elements, text, comments and instructions) handed to a
// visitor, without building a tree. It checks well-formedness and namespaces,
// refuses document type declarations and invalid UTF-8, and enforces the XML
// limits (nesting depth, attributes per element, name and text lengths).
//
// Two passes: the first checks the structure only (syntax, depth, DTDs,
// unclosed elements) and delivers nothing, so a visitor never sees an event
// of a text that fails it; the second checks names, attributes, namespaces,
// references and characters and calls the visitor. A failure in the second
// pass stops the scan after the events already delivered. Positions are byte
// offsets into the text as given, byte-order mark included. Nesting is
// walked with explicit stacks, never by recursion.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform::xml {

struct XmlLimits {
  std::uint64_t max_xml_depth = 1000;
  std::uint64_t max_xml_attributes = 4096;
  std::uint64_t max_xml_name_bytes = 1048576;
  std::uint64_t max_xml_text_bytes = 67108864;
};

// An immutable map from prefix to namespace URI (the empty prefix is the
// default namespace; an empty URI means no namespace). Shared by reference
// counting between an element, its descendants without declarations and any
// visitor that keeps a share; never changed once built, so shares need no
// locking. Deriving a scope costs O(d log n) for d declarations over n
// inherited bindings, whatever the nesting.
class XmlNamespaceScope : public std::enable_shared_from_this<XmlNamespaceScope> {
 public:
  struct Declaration {
    std::string_view prefix;
    std::string_view uri;
  };

  // An empty scope; see new_root_namespace_scope for the initial one.
  XmlNamespaceScope() = default;

  std::optional<std::string_view> find(std::string_view prefix) const;
  // The same as a pointer to the bound URI, null when the prefix is unbound.
  const std::string* find_uri(std::string_view prefix) const;
  std::size_t size() const { return size_; }
  // Every binding, ascending by prefix.
  std::vector<Declaration> bindings() const;
  // A new scope: these bindings with `declarations` inserted over them (a
  // later declaration of the same prefix wins).
  std::shared_ptr<const XmlNamespaceScope> with(std::span<const Declaration> declarations) const;
  // A share of this scope, for visitors that keep it past the event.
  std::shared_ptr<const XmlNamespaceScope> share() const { return shared_from_this(); }

 private:
  friend struct ScopeTree;
  struct Binding;
  struct Node;
  std::shared_ptr<const Node> root_;
  std::size_t size_ = 0;
};

// The initial scope: "" -> "", "xml" -> the XML namespace, "xmlns" -> the
// xmlns namespace.
std::shared_ptr<const XmlNamespaceScope> new_root_namespace_scope();

// Views valid only during the visit: names view the text, namespaces view
// the element's scope.
struct XmlElementName {
  std::string_view local;
  std::optional<std::string_view> namespace_uri;  // absent for no namespace
  std::optional<std::string_view> prefix;         // absent when written without one
};

struct XmlStreamAttribute {
  std::string_view local;
  std::optional<std::string_view> namespace_uri;
  std::optional<std::string_view> prefix;
  std::string_view value;  // decoded
};

namespace stream_event {

struct StartElement {
  const XmlElementName& name;
  const XmlNamespaceScope* scope = nullptr;  // never null; share() to keep it
  std::span<const XmlStreamAttribute> attributes;  // regular attributes in source order, no declarations
  std::uint64_t start = 0;  // the start tag's '<'
  std::uint64_t end = 0;    // after its '>'
};

// For an empty-element tag, end_tag_start, end_tag_end and element_end are
// all the position after "/>".
struct EndElement {
  const XmlElementName& name;
  std::uint64_t element_start = 0;  // the '<' of the start tag
  std::uint64_t element_end = 0;    // after the end tag's '>'
  std::uint64_t end_tag_start = 0;
  std::uint64_t end_tag_end = 0;
};

// The decoded text of one run, or the content of one CDATA section.
struct Text {
  std::string_view text;
};

// A comment or processing instruction was passed.
struct CommentOrInstruction {};

}  // namespace stream_event

using XmlStreamEvent = std::variant<stream_event::StartElement, stream_event::EndElement, stream_event::Text,
                                    stream_event::CommentOrInstruction>;

struct XmlStreamSummary {
  std::uint64_t element_count = 0;  // elements started
  std::uint64_t max_depth = 0;      // most elements open at once; the root alone gives 1
};

// A visitor: called once per event in document order; an error stops the scan
// and becomes its result unchanged.
class XmlStreamVisitor {
 public:
  virtual std::expected<void, std::string> visit(const XmlStreamEvent& event) = 0;

 protected:
  ~XmlStreamVisitor() = default;
};

// `xml11` reads a text without a declaration by the XML 1.1 rules: set for a
// fragment cut from a document that declared version 1.1.
std::expected<XmlStreamSummary, std::string> stream_xml_events(std::string_view text, const XmlLimits& limits,
                                                               XmlStreamVisitor& visitor, bool xml11 = false);

// Any callable taking `const XmlStreamEvent&` and returning either
// std::expected<void, std::string> or nothing (a visitor that cannot fail).
template <class F>
  requires(std::invocable<F&, const XmlStreamEvent&> &&
           !std::derived_from<std::remove_cvref_t<F>, XmlStreamVisitor>)
std::expected<XmlStreamSummary, std::string> stream_xml_events(std::string_view text, const XmlLimits& limits,
                                                               F&& visit, bool xml11 = false) {
  struct Adapter final : XmlStreamVisitor {
    explicit Adapter(F& f) : f(f) {}
    std::expected<void, std::string> visit(const XmlStreamEvent& event) override {
      if constexpr (std::is_void_v<std::invoke_result_t<F&, const XmlStreamEvent&>>) {
        f(event);
        return {};
      } else {
        return f(event);
      }
    }
    F& f;
  };
  Adapter adapter(visit);
  return stream_xml_events(text, limits, static_cast<XmlStreamVisitor&>(adapter), xml11);
}

// The first attribute whose local name is "color" (resp. "fldCharType"),
// whatever its namespace or prefix.
std::optional<XmlStreamAttribute> find_attribute_named_color(const stream_event::StartElement& element);
std::optional<XmlStreamAttribute> find_attribute_named_fld_char_type(const stream_event::StartElement& element);

}  // namespace platform::xml
