#pragma once
// Small capitals: letters that were lower case are drawn as capitals at 80
// percent of the size (rounded to the nearest half point, at least 1).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace penlark::style {

struct SmallCapsSegment {
  std::string text;  // upper case
  std::uint16_t font_size_half_points = 0;
  bool operator==(const SmallCapsSegment&) const = default;
};

std::uint16_t small_caps_size_half_points(std::uint16_t size);

// Consecutive characters of one size, each replaced by its full upper-case
// mapping; characters with the Lowercase property take the reduced size.
std::vector<SmallCapsSegment> segment_small_caps_text(std::string_view text, std::uint16_t size);

}  // namespace penlark::style
