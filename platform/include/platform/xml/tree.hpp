#pragma once
// The XML tree builder: parses a whole text into a flat node table in which
// every element, attribute, text node, comment and processing instruction
// keeps its exact byte range in the source text, with namespaces resolved and
// the prefixes in scope of every element available. It expands no entities
// beyond the five predefined ones and character references, refuses document
// type declarations unless asked to skip them, and never recurses on input
// depth. The source text must outlive the tree.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::xml {

struct ByteRange {
  std::size_t start = 0;
  std::size_t end = 0;  // exclusive
  bool operator==(const ByteRange&) const = default;
};

enum class NodeKind : std::uint8_t { Document, Element, Text, Comment, ProcessingInstruction };

using NodeId = std::uint32_t;
inline constexpr NodeId kNoNode = 0xFFFFFFFFu;

// An attribute as the accessors hand it out: views of the source text or of
// the document's decoded strings, valid as long as both live.
struct XmlAttribute {
  std::string_view prefix;         // empty when unprefixed
  std::string_view local;
  std::string_view namespace_uri;  // empty for no namespace
  std::string_view value;          // normalised and decoded
  ByteRange range;                 // name through closing quote
  ByteRange value_range;           // between the quotes
};

struct XmlNamespaceBinding {
  std::string_view prefix;  // empty for the default namespace
  std::string_view uri;     // empty when the default namespace is undeclared
};

struct XmlParseOptions {
  // When set, a document type declaration is skipped instead of refused; its
  // entities are still never expanded.
  bool allow_dtd = false;
  std::uint64_t node_limit = 0xFFFFFFFFu;
  // Reads a text without a declaration by the XML 1.1 rules: set for a
  // fragment cut from a document that declared version 1.1.
  bool xml11 = false;
};

struct XmlParseError {
  std::string message;
  std::size_t offset = 0;  // byte offset where the fault was found
  std::size_t line = 1;    // 1-based
  std::size_t column = 1;  // 1-based, in bytes
  // "<message> at line L column C"
  std::string describe() const;
};

class XmlDocument;

// The attributes of one element in source order, each made into an
// XmlAttribute when read.
class XmlAttributeList {
 public:
  class iterator {
   public:
    using value_type = XmlAttribute;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    XmlAttribute operator*() const;
    iterator& operator++() {
      ++index_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const iterator&) const = default;

   private:
    friend class XmlAttributeList;
    iterator(const XmlDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}
    const XmlDocument* doc_ = nullptr;
    std::uint32_t index_ = 0;
  };

  XmlAttributeList() = default;
  std::size_t size() const { return end_ - begin_; }
  bool empty() const { return begin_ == end_; }
  XmlAttribute operator[](std::size_t i) const;
  iterator begin() const { return {doc_, begin_}; }
  iterator end() const { return {doc_, end_}; }

 private:
  friend class XmlDocument;
  XmlAttributeList(const XmlDocument* doc, std::uint32_t begin, std::uint32_t end)
      : doc_(doc), begin_(begin), end_(end) {}
  const XmlDocument* doc_ = nullptr;
  std::uint32_t begin_ = 0, end_ = 0;
};

// Node ids outside the tree (kNoNode included) read as an empty node: no
// name, no children, empty ranges, and kind() Document. Records are compact
// (offsets, not views; names and namespaces interned), so a tree costs a few
// dozen bytes per node; the views are made by the accessors.
class XmlDocument {
 public:
  std::string_view source_text() const { return text_; }

  NodeId document() const { return 0; }
  // The single root element.
  NodeId root_element() const { return root_; }

  NodeKind kind(NodeId node) const;
  bool is_element(NodeId node) const { return node < nodes_.size() && nodes_[node].kind == NodeKind::Element; }
  // Text nodes that were written as CDATA sections.
  bool is_cdata(NodeId node) const;
  // Elements: the local name; processing instructions: the target.
  std::string_view local_name(NodeId element) const;
  std::string_view prefix(NodeId element) const;         // empty when unprefixed
  std::string_view namespace_uri(NodeId element) const;  // empty for no namespace
  bool has_name(NodeId element, std::string_view namespace_uri, std::string_view local) const;

  // Attributes in source order; namespace declarations are not attributes.
  XmlAttributeList attributes(NodeId element) const;
  // The attribute without namespace of that local name.
  std::optional<std::string_view> attribute(NodeId element, std::string_view local) const;
  std::optional<std::string_view> attribute(NodeId element, std::string_view namespace_uri,
                                            std::string_view local) const;
  std::optional<XmlAttribute> find_attribute(NodeId element, std::string_view namespace_uri,
                                             std::string_view local) const;
  // Namespace declarations made on this element itself, in source order.
  std::vector<XmlNamespaceBinding> declared_namespaces(NodeId element) const;
  // Every declaration in scope at the element, outermost element first and
  // each element's declarations in source order; a prefix redeclared further
  // in appears once, with the innermost URI. The predeclared xml prefix is not
  // listed; an undeclared default namespace (xmlns="") is, with an empty URI.
  std::vector<XmlNamespaceBinding> namespaces_in_scope(NodeId element) const;
  // The URI bound to the prefix at the element ("" for the default
  // namespace); none when the prefix is unbound or the default namespace is
  // absent or undeclared. "xml" is always bound.
  std::optional<std::string_view> lookup_namespace(NodeId element, std::string_view prefix) const;

  NodeId parent(NodeId node) const;
  NodeId first_child(NodeId node) const;
  NodeId next_sibling(NodeId node) const;
  // Children in document order.
  std::vector<NodeId> children(NodeId node) const;
  // The node and everything below it, in document order. Node ids are
  // assigned in document order, so this is the id range [node, subtree_end).
  NodeId subtree_end(NodeId node) const;

  // Start tag through end tag for elements; the raw bytes for other nodes;
  // the whole text for the document.
  ByteRange range(NodeId node) const;
  std::string_view source(NodeId node) const;
  // Elements: the start tag's range.
  ByteRange start_tag_range(NodeId element) const;
  // Elements: the end tag's range; equal to the start tag's for an empty
  // element tag.
  ByteRange end_tag_range(NodeId element) const;
  // Elements: the bytes between the start tag and the end tag (empty, at the
  // start tag's end, for an empty element tag). CDATA, comments and
  // processing instructions: the bytes between the delimiters. Text: its range.
  ByteRange content_range(NodeId node) const;

  // Text and CDATA nodes: the decoded content. Comments: their content;
  // processing instructions: the data after the target (line ends
  // normalised in both). Elements: the text of the first child when it is a
  // text node, else empty.
  std::string_view text(NodeId node) const;
  std::optional<std::string_view> element_text(NodeId element) const;

  // Every node, the document node included.
  std::size_t node_count() const { return nodes_.size(); }

 private:
  friend std::expected<XmlDocument, XmlParseError> parse_xml_tree(std::string_view, XmlParseOptions);
  friend class XmlAttributeList;
  class Builder;

  // Offsets are 32-bit: texts of 4 GiB and more are refused. The first and
  // next children follow from document order: a node's first child is the
  // next id, its next sibling its subtree end.
  struct Node {
    NodeId parent = kNoNode;
    NodeId subtree_end = 0;
    // The node runs over [start, end); elements have their start tag over
    // [start, inner_start) and their end tag over [inner_end, end), other
    // nodes their content between the delimiters over [inner_start, inner_end).
    std::uint32_t start = 0, end = 0, inner_start = 0, inner_end = 0;
    // Elements: the name and the attributes [attributes_begin,
    // attributes_end). Other nodes: the decoded value, in the strings or the
    // text as the flags say.
    union {
      std::uint32_t name = 0;
      std::uint32_t value_length;
    };
    union {
      std::uint32_t attributes_begin = 0;
      std::uint32_t value_offset;
    };
    std::uint32_t attributes_end = 0;
    NodeKind kind = NodeKind::Document;
    std::uint8_t flags = 0;
  };
  static constexpr std::uint8_t kCData = 1, kValueInStrings = 2;

  // Shared by all elements or attributes of the same written name in the
  // same scope; the name is a slice of the text.
  struct Name {
    std::uint32_t start = 0;         // the qualified name's first byte
    std::uint32_t prefix_length = 0;  // 0 when unprefixed; the local name follows the colon
    std::uint32_t local_length = 0;
    std::uint32_t namespace_id = 0;   // into namespaces_; 0 for no namespace
  };
  struct Attribute {
    std::uint32_t name = 0;
    std::uint32_t value_start = 0, value_end = 0;  // as written, between the quotes
    std::uint32_t decoded = kPlain;                // into strings_, or kPlain: the value as written
    std::uint32_t decoded_length = 0;
  };
  static constexpr std::uint32_t kPlain = 0xFFFFFFFFu;
  struct Declaration {
    NodeId element = 0;
    std::uint32_t prefix_start = 0, prefix_length = 0;  // length 0 for the default namespace
    std::uint32_t namespace_id = 0;
  };

  const Node* node_at(NodeId node) const { return node < nodes_.size() ? &nodes_[node] : nullptr; }
  const Node* element_at(NodeId node) const;
  std::string_view slice(std::uint32_t start, std::uint32_t length) const { return text_.substr(start, length); }
  std::string_view local_of(const Name& name) const;
  std::string_view prefix_of(const Name& name) const { return slice(name.start, name.prefix_length); }
  std::string_view uri(std::uint32_t namespace_id) const { return namespaces_[namespace_id]; }
  XmlAttribute attribute_at(std::uint32_t index) const;
  std::span<const Declaration> declarations_of(NodeId element) const;

  std::string_view text_;
  NodeId root_ = kNoNode;
  std::vector<Node> nodes_;
  std::vector<Name> names_;
  std::vector<Attribute> attributes_;
  std::vector<Declaration> declarations_;  // ascending by element
  std::vector<std::string> namespaces_;    // [0] is "", no namespace
  std::string strings_;                    // decoded values
};

inline XmlAttribute XmlAttributeList::iterator::operator*() const { return doc_->attribute_at(index_); }
inline XmlAttribute XmlAttributeList::operator[](std::size_t i) const {
  return doc_->attribute_at(begin_ + static_cast<std::uint32_t>(i));
}

// Parses the whole text. Refuses document type declarations (unless
// options.allow_dtd, which skips them), references other than character
// references and the five predefined entities, unbound prefixes, duplicate
// attributes, characters outside the XML Char production and more nodes than
// options.node_limit (the document node not counted), and texts of 4 GiB or more.
// White space outside the root element makes no node.
std::expected<XmlDocument, XmlParseError> parse_xml_tree(std::string_view text, XmlParseOptions options = {});

}  // namespace platform::xml
