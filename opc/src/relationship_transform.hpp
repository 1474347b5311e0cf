#pragma once
// The OPC RelationshipTransform of package signatures: a relationships part
// cut down to the relationships a signature selects by Id or by type, in the
// form the transform prescribes, ready to be canonicalised and digested.
// Anything the transform does not define (markup compatibility, unknown
// elements, namespaced attributes, nested content) is refused with a reason.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/tree.hpp"

namespace opc {

inline constexpr std::string_view kRelationshipTransformAlgorithm =
    "http://schemas.openxmlformats.org/package/2006/RelationshipTransform";
inline constexpr std::string_view kDigitalSignatureNamespace =
    "http://schemas.openxmlformats.org/package/2006/digital-signature";

struct RelationshipSelectors {
  std::vector<std::string> source_ids;    // RelationshipReference SourceId values
  std::vector<std::string> source_types;  // RelationshipsGroupReference SourceType values
};

// The selectors among the children of a RelationshipTransform Transform
// element, in child order; children in another namespace than the
// digital-signature one (none counts) and children without the attribute
// are skipped.
RelationshipSelectors relationship_transform_selectors(const platform::xml::XmlDocument& document,
                                                       platform::xml::NodeId transform);

// The transformed relationships XML, or the reason it cannot be made.
std::expected<std::string, std::string> apply_relationship_transform(std::string_view relationships_text,
                                                                     const RelationshipSelectors& selectors);

}  // namespace opc
