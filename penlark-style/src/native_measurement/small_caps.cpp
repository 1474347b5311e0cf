#include "penlark-style/native_measurement/small_caps.hpp"

#include "platform/text/case_mapping.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::style {

std::uint16_t small_caps_size_half_points(std::uint16_t size) {
  const std::uint32_t reduced = (8u * size + 4u) / 10u;
  return reduced < 2 ? 1 : static_cast<std::uint16_t>(reduced);
}

std::vector<SmallCapsSegment> segment_small_caps_text(std::string_view text, std::uint16_t size) {
  std::vector<SmallCapsSegment> segments;
  const std::uint16_t reduced = small_caps_size_half_points(size);
  std::string valid;
  if (!platform::text::validate_utf8(text)) {
    valid = platform::text::decode_utf8_lossy(platform::text::as_bytes(text));
    text = valid;
  }
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = platform::text::next_scalar(text, pos);
    const std::uint16_t at = platform::text::has_lowercase_property(c) ? reduced : size;
    if (segments.empty() || segments.back().font_size_half_points != at) segments.push_back({{}, at});
    platform::text::append_upper_full(segments.back().text, c);
  }
  return segments;
}

}  // namespace penlark::style
