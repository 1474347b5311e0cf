#pragma once
// The id of one face of a font database: its slot and the slot's version when
// the face was added. An id whose version no longer matches addresses no face.

#include <compare>
#include <cstdint>

namespace penlark::style {

struct FaceId {
  std::uint32_t version = 0;  // never 0 for a live face
  std::uint32_t slot = 0;
  bool operator==(const FaceId&) const = default;
  std::strong_ordering operator<=>(const FaceId& other) const {
    if (auto c = slot <=> other.slot; c != 0) return c;
    return version <=> other.version;
  }
};

}  // namespace penlark::style
