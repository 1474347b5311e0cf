#pragma once
// Element lookups and value readers shared by signature verification and
// signature inspection.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/tree.hpp"

namespace opc {

inline constexpr std::string_view kXmlDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";

// An element of that local name with no namespace or the XML-DSig one.
bool is_dsig_element(const platform::xml::XmlDocument& document, platform::xml::NodeId node, std::string_view local);
// The first such element in document order, or kNoNode.
platform::xml::NodeId find_first_dsig_element(const platform::xml::XmlDocument& document, std::string_view local);
// The first such child, or kNoNode.
platform::xml::NodeId find_dsig_child(const platform::xml::XmlDocument& document, platform::xml::NodeId parent,
                                      std::string_view local);
std::vector<platform::xml::NodeId> collect_dsig_reference_children(const platform::xml::XmlDocument& document,
                                                                   platform::xml::NodeId parent);
// The Transform children of the first Transforms child of a Reference.
std::vector<platform::xml::NodeId> reference_transforms(const platform::xml::XmlDocument& document,
                                                        platform::xml::NodeId reference);
// The PrefixList of the first InclusiveNamespaces child (any namespace),
// split at Unicode white space.
std::vector<std::string> inclusive_namespace_prefixes(const platform::xml::XmlDocument& document,
                                                      platform::xml::NodeId element);

// Base64 after removing every Unicode white space character; none when it
// is not canonical base64.
std::optional<std::vector<std::uint8_t>> decode_base64_text(std::string_view text);
// The decoded texts of all XML-DSig X509Certificate elements, in document
// order; elements without text or with bad base64 are skipped.
std::vector<std::vector<std::uint8_t>> collect_embedded_certificates(const platform::xml::XmlDocument& document);

// The covered part named by a manifest reference URI: cut before "?",
// percent-decoded (the undecoded text when that is not UTF-8), leading "/"
// removed.
std::string manifest_target_part_name(std::string_view uri);

}  // namespace opc
