#pragma once
// The formatting pass of the run properties reader, shared with the
// property-change reader so that prior properties nested in changes are read
// from an explicit stack instead of by recursion.

#include <string_view>
#include <vector>

#include "read/run/run_properties.hpp"
#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml::detail {

// Reads `rpr` without recording anything; its `rPrChange` children are
// appended to `changes` in document order for the caller to record.
RunPropertiesReading read_run_properties_pass(const XmlDocument& doc, NodeId rpr, std::string_view location,
                                              const ThemeColorMap& theme, std::vector<NodeId>& changes);

}  // namespace penlark::ooxml::detail
