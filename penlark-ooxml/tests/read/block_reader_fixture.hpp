#pragma once
// Parsed body fragments for the block, table and section reader tests, the
// n-th element of a local name, and marker kinds and details gathered for
// compact checks.

#include <string>
#include <string_view>
#include <vector>

#include "read/paragraph/paragraph_fixture.hpp"
#include "penlark-model/records/shared.hpp"
#include "platform/xml/tree.hpp"
#include "styles/styles_fixture.hpp"

namespace penlark::ooxml::block_fixture {

inline constexpr std::string_view kWordNs =
    R"( xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";

// `body` inside <w:body> with the w and r namespaces; kept alive for the
// whole test program.
inline platform::xml::XmlDocument parse_body(std::string_view body) {
  return styles_fixture::parse("<w:body" + std::string(kWordNs) + ">" + std::string(body) + "</w:body>");
}

using paragraph_fixture::kinds;
using paragraph_fixture::nth_element;

// "kind @ location: detail" of every marker, for whole-list comparisons.
inline std::vector<std::string> described(const std::vector<model::DocumentSupportMarker>& markers) {
  std::vector<std::string> out;
  for (const auto& marker : markers) out.push_back(marker.kind + " @ " + marker.location + ": " + marker.detail);
  return out;
}

}  // namespace penlark::ooxml::block_fixture
