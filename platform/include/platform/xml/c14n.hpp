#pragma once
// Canonical XML 1.0 and Exclusive XML Canonicalization 1.0, with or without
// comments, over the tree builder's nodes: of a whole document, or of one
// element with everything below it (the element is the apex of the node set,
// its ancestors are outside). No other node sets, and no Canonical XML 1.1.
// Canonicalisation cannot fail: every tree the builder made has a canonical
// form. The walk keeps an explicit stack, so any depth the builder accepted
// is handled.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/tree.hpp"

namespace platform::xml {

inline constexpr std::string_view kC14nAlgorithm = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr std::string_view kC14nWithCommentsAlgorithm =
    "http://www.w3.org/TR/2001/REC-xml-c14n-20010315#WithComments";
inline constexpr std::string_view kExcC14nAlgorithm = "http://www.w3.org/2001/10/xml-exc-c14n#";
inline constexpr std::string_view kExcC14nWithCommentsAlgorithm = "http://www.w3.org/2001/10/xml-exc-c14n#WithComments";

struct C14nOptions {
  // The InclusiveNamespaces PrefixList of the exclusive method; "#default"
  // stands for the default namespace. Not consulted in inclusive mode.
  std::vector<std::string> inclusive_prefixes;
  bool exclusive_mode = false;
  bool with_comments = false;
};

// Options for one of the four algorithm identifiers (compared byte for
// byte), carrying the prefix list; none for any other identifier.
std::optional<C14nOptions> c14n_options_for_algorithm(std::string_view algorithm,
                                                      std::vector<std::string> inclusive_prefixes);

// The canonical bytes of the whole document: its element, and the comments
// (when kept) and processing instructions around it; empty for a document
// without children.
std::string canonicalize_xml_document(const XmlDocument& document, const C14nOptions& options);

// The canonical bytes of `element` and its descendants.
std::string canonicalize_xml_element(const XmlDocument& document, NodeId element, const C14nOptions& options);

}  // namespace platform::xml
