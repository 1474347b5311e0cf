// Slide-edge and text-contrast warnings over slide snapshots.

#include <cmath>

#include <fmt/format.h>

#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"
#include "slides-model/document/operations.hpp"

namespace q7::model {
namespace {

namespace json = platform::json;

const json::Value* field(const json::Value& object, std::string_view key) {
  const json::Object* o = object.if_object();
  return o ? o->find(key) : nullptr;
}

std::string text_field(const json::Value& object, std::string_view key) {
  const std::string* text = as_string(field(object, key));
  return text ? *text : std::string();
}

struct Rgb {
  double r, g, b;
};

std::optional<Rgb> parse_hex_color_unit(const json::Value* value) {
  const std::string* text = as_string(value);
  if (!text || text->size() != 7 || (*text)[0] != '#') return std::nullopt;
  double parts[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = platform::text::hex_digit_value((*text)[1 + 2 * i]);
    const int lo = platform::text::hex_digit_value((*text)[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i] = (hi * 16 + lo) / 255.0;
  }
  return Rgb{parts[0], parts[1], parts[2]};
}

double luminance(const Rgb& c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

bool blank(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size())
    if (!platform::text::is_unicode_white_space(platform::text::next_scalar(text, pos))) return false;
  return true;
}

}  // namespace

std::vector<std::string> deck_quality_warnings(const std::vector<const json::Value*>& slides, double slide_width,
                                               double slide_height) {
  std::vector<std::string> warnings;
  for (const json::Value* slide : slides) {
    const std::string slide_id = text_field(*slide, "id");
    const json::Value* elements = field(*slide, "elements");
    if (!elements || !elements->if_array()) continue;
    for (const json::Value& element : *elements->if_array()) {
      const std::string id = text_field(element, "id");
      if (const json::Value* transform = field(element, "transform")) {
        const auto x = as_number(field(*transform, "x")), y = as_number(field(*transform, "y"));
        const auto w = as_number(field(*transform, "width")), h = as_number(field(*transform, "height"));
        if (x && y && w && h && (*x < 0 || *y < 0 || *x + *w > slide_width || *y + *h > slide_height))
          warnings.push_back(fmt::format("{} on {} goes past the slide edge", id, slide_id));
      }
      const std::string* kind = as_string(field(element, "kind"));
      const auto fill = parse_hex_color_unit(field(element, "fill"));
      const json::Value* runs = field(element, "runs");
      if (!kind || *kind != "shape" || !fill || !runs || !runs->if_array()) continue;
      const double fill_luminance = luminance(*fill);
      for (const json::Value& run : *runs->if_array()) {
        const std::string* text = as_string(field(run, "text"));
        const auto color = parse_hex_color_unit(field(run, "color"));
        if (!text || blank(*text) || !color) continue;
        const double a = luminance(*color);
        const double contrast = (std::max(a, fill_luminance) + 0.05) / (std::min(a, fill_luminance) + 0.05);
        if (contrast < 3) {
          warnings.push_back(fmt::format("{} on {} has low text contrast against its fill", id, slide_id));
          break;
        }
      }
    }
  }
  return warnings;
}

}  // namespace q7::model
