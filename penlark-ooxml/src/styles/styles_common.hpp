#pragma once
// What the style, theme and font-table readers share: the support marker they
// raise for a missing part or element, and the one error they return when a
// part they need cannot be decoded or parsed. A missing part is never an
// error: it yields empty values and a marker.

#include <cstdint>
#include <string>

namespace penlark::ooxml {

// A style-side support marker: kind, location, detail (exact bytes).
struct StyleSupportMarker {
  std::string kind;
  std::string location;
  std::string detail;

  bool operator==(const StyleSupportMarker&) const = default;
};

enum class StyleSnapshotReadErrorKind : std::uint8_t { Decode, Parse };

// A part that is not UTF-8 (detail: the decoder's message) or whose XML does
// not parse or lacks its root (detail: the parser's message or the fixed
// "missing <...> root" text).
struct StyleSnapshotReadError {
  StyleSnapshotReadErrorKind kind = StyleSnapshotReadErrorKind::Parse;
  std::string part_name;
  std::string detail;

  // "unable to decode OOXML part {} as UTF-8 while building D2 style
  // snapshot: {}" or "unable to parse OOXML part {} while building D2 style
  // snapshot: {}".
  std::string message() const;

  bool operator==(const StyleSnapshotReadError&) const = default;
};

}  // namespace penlark::ooxml
