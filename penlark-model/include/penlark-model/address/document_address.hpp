#pragma once
// How the editing layers address text: a caret position in one node of one
// story, and a range between two positions. Offsets count UTF-16 code units.

#include <cstdint>
#include <string>

namespace penlark::model {

enum class PositionAffinity : std::uint8_t { Upstream, Downstream };

struct DocumentPosition {
  std::string story_id;
  std::string node_id;
  std::uint32_t utf16_offset = 0;
  PositionAffinity affinity = PositionAffinity::Downstream;

  bool operator==(const DocumentPosition&) const = default;
};

struct DocumentRange {
  DocumentPosition anchor;
  DocumentPosition focus;

  bool operator==(const DocumentRange&) const = default;
};

}  // namespace penlark::model
