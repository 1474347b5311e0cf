// Value rules shared by the style, theme and model readers. Every function is
// total: what it cannot read gives none.

#include "xml/value_rules.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "penlark-model/census/document_statistics.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/utf8.hpp"

namespace penlark::ooxml {
namespace {

using platform::text::ascii_upper;
using platform::text::equals_ascii_case_insensitive;
using platform::text::is_unicode_white_space;

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return platform::text::is_ascii_hex_digit(c); }
// Only for bytes already checked by is_hex_digit.
std::uint8_t hex_value(char c) { return static_cast<std::uint8_t>(platform::text::hex_digit_value(c)); }

std::string_view drop_leading_hashes(std::string_view text) {
  while (!text.empty() && text.front() == '#') text.remove_prefix(1);
  return text;
}

// A decimal floating-point number of the whole text (an optional sign,
// digits, fraction, exponent); none when it does not read.
std::optional<double> parse_float_text(std::string_view text) {
  if (text.size() >= 2 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Out of range either way: strtod tells overflow (infinite) from underflow (zero).
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
  }
  if (error != std::errc{}) return std::nullopt;
  return value;
}

std::int64_t saturate_to_i64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::string format_rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(6, '0');
  const std::uint8_t channels[3] = {r, g, b};
  for (int i = 0; i < 3; ++i) {
    out[2 * i] = kDigits[channels[i] >> 4];
    out[2 * i + 1] = kDigits[channels[i] & 0xF];
  }
  return out;
}

}  // namespace

std::optional<std::string> normalize_rgb_hex_color(std::string_view text) {
  if (text.size() == 4 && (equals_ascii_case_insensitive(text, "none") || equals_ascii_case_insensitive(text, "auto")))
    return std::nullopt;
  std::string_view rest = drop_leading_hashes(trim_unicode_white_space(text));
  if (rest.size() != 6 || !std::ranges::all_of(rest, is_hex_digit)) return std::nullopt;
  return platform::text::ascii_uppercase_copy(rest);
}

void push_unique_string(std::vector<std::string>& list, std::string_view text) {
  if (text.empty() || std::ranges::find(list, text) != list.end()) return;
  list.emplace_back(text);
}

std::optional<std::uint16_t> parse_length_to_half_points(std::string_view text) {
  const std::string_view trimmed = trim_unicode_white_space(text);
  if (trimmed.empty() || std::ranges::all_of(trimmed, is_ascii_digit)) return std::nullopt;
  const std::size_t number_end = std::min(trimmed.find_first_not_of("0123456789+."), trimmed.size());
  if (number_end == trimmed.size()) return std::nullopt;

  // The number: an optional leading '+', digits, at most one '.', one digit at least.
  std::string_view number = trimmed.substr(0, number_end);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  if (number.find('+') != std::string_view::npos) return std::nullopt;
  if (std::ranges::count(number, '.') > 1 || std::ranges::none_of(number, is_ascii_digit)) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value) || value < 0)
    return std::nullopt;

  const std::string unit = platform::text::ascii_lowercase(trim_unicode_white_space(trimmed.substr(number_end)));
  double points;
  if (unit == "pt") {
    points = value;
  } else if (unit == "mm") {
    points = value / 25.4 * 72.0;
  } else if (unit == "cm") {
    points = value / 2.54 * 72.0;
  } else if (unit == "in") {
    points = value * 72.0;
  } else if (unit == "pc" || unit == "pi") {
    points = value * 12.0;
  } else {
    return std::nullopt;
  }
  const double half_points = std::round(points * 2.0);
  if (!(half_points >= 0.0 && half_points <= 65535.0)) return std::nullopt;
  return static_cast<std::uint16_t>(half_points);
}

std::optional<std::int64_t> parse_length_to_emu(std::string_view text) {
  struct Unit {
    std::string_view suffix;
    double emu;
  };
  static constexpr Unit kUnits[] = {{"pt", 12700}, {"px", 9525}, {"in", 914400}, {"cm", 360000}, {"mm", 36000}};
  double multiplier = 12700;
  std::string_view number = text;
  if (text.size() >= 2) {
    for (const Unit& unit : kUnits) {
      if (text.ends_with(unit.suffix)) {
        number = trim_unicode_white_space(text.substr(0, text.size() - 2));
        multiplier = unit.emu;
        break;
      }
    }
  }
  const std::optional<double> value = parse_float_text(number);
  if (!value) return std::nullopt;
  // Infinities saturate and NaN becomes 0, as a saturating conversion does.
  return saturate_to_i64(std::round(multiplier * *value));
}

std::optional<std::array<std::uint8_t, 3>> parse_rgb_hex_triplet(std::string_view text) {
  const std::string_view rest = drop_leading_hashes(trim_unicode_white_space(text));
  if (rest.size() != 6 || !std::ranges::all_of(rest, is_hex_digit)) return std::nullopt;
  std::array<std::uint8_t, 3> rgb{};
  for (std::size_t i = 0; i < 3; ++i)
    rgb[i] = static_cast<std::uint8_t>(hex_value(rest[2 * i]) << 4 | hex_value(rest[2 * i + 1]));
  return rgb;
}

std::optional<std::uint8_t> parse_hex_byte_value(std::string_view text) {
  const std::string_view rest = drop_leading_hashes(trim_unicode_white_space(text));
  if (rest.size() == 1 && is_hex_digit(rest[0])) return hex_value(rest[0]);
  if (rest.size() == 2 && rest[0] == '+' && is_hex_digit(rest[1])) return hex_value(rest[1]);
  if (rest.size() == 2 && is_hex_digit(rest[0]) && is_hex_digit(rest[1]))
    return static_cast<std::uint8_t>(hex_value(rest[0]) << 4 | hex_value(rest[1]));
  return std::nullopt;
}

std::optional<std::string> apply_theme_tint_shade_to_hex(std::string_view rgb, std::optional<std::string_view> tint,
                                                         std::optional<std::string_view> shade) {
  const auto channels = parse_rgb_hex_triplet(rgb);
  if (!channels) return std::nullopt;
  constexpr double kEpsilon = 0x1p-52;
  const double r = (*channels)[0] / 255.0, g = (*channels)[1] / 255.0, b = (*channels)[2] / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  double lightness = (max + min) / 2.0;
  const double delta = max - min;
  double saturation = 0.0, position = 0.0;
  if (delta > kEpsilon) {
    saturation = delta / (1.0 - std::fabs(2.0 * lightness - 1.0));
    double sector;
    if (std::fabs(max - r) <= kEpsilon)
      sector = std::fmod((g - b) / delta, 6.0);
    else if (std::fabs(max - g) <= kEpsilon)
      sector = (b - r) / delta + 2.0;
    else
      sector = (r - g) / delta + 4.0;
    double hue = sector / 6.0;
    if (hue < 0) hue += 1.0;
    position = 12.0 * hue;
  }

  const std::optional<std::uint8_t> tint_value = tint ? parse_hex_byte_value(*tint) : std::nullopt;
  const std::optional<std::uint8_t> shade_value = shade ? parse_hex_byte_value(*shade) : std::nullopt;
  if (tint_value) {
    const double t = *tint_value / 255.0;
    lightness = lightness * t + (1.0 - t);
  } else if (shade_value) {
    lightness = lightness * (*shade_value / 255.0);
  }
  lightness = std::clamp(lightness, 0.0, 1.0);

  const double a = saturation * std::min(lightness, 1.0 - lightness);
  auto channel = [&](double offset) {
    double k = std::fmod(offset + position, 12.0);
    if (k < 0) k += 12.0;
    const double v = std::clamp(lightness - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0})), 0.0, 1.0);
    return static_cast<std::uint8_t>(std::clamp(std::round(v * 255.0), 0.0, 255.0));
  };
  return format_rgb(channel(0), channel(8), channel(4));
}

std::optional<std::string> prefer_stored_color_within_one(std::optional<std::string> theme_derived,
                                                          std::optional<std::string> stored) {
  if (!theme_derived) return stored;
  if (!stored) return theme_derived;
  const auto theme_rgb = parse_rgb_hex_triplet(*theme_derived);
  const auto stored_rgb = parse_rgb_hex_triplet(*stored);
  if (theme_rgb && stored_rgb) {
    bool within_one = true;
    for (std::size_t i = 0; i < 3; ++i) within_one = within_one && std::abs((*theme_rgb)[i] - (*stored_rgb)[i]) <= 1;
    if (within_one) return stored;
  }
  return theme_derived;
}

std::optional<std::string> read_underline_color(const XmlDocument& doc, NodeId element) {
  const auto color = get_attr_by_local_name(doc, element, "color");
  if (!color || color->size() != 6 || !std::ranges::all_of(*color, is_hex_digit)) return std::nullopt;
  return platform::text::ascii_uppercase_copy(*color);
}

std::optional<std::string> normalize_high_ansi_theme_font(std::string_view text) {
  if (equals_ascii_case_insensitive(text, "majorHighAnsi")) return "majorHAnsi";
  if (equals_ascii_case_insensitive(text, "minorHighAnsi")) return "minorHAnsi";
  return std::nullopt;
}

std::strong_ordering compare_natural_order(std::string_view a, std::string_view b) {
  using u128 = unsigned __int128;
  auto take_number = [](std::string_view& text) {
    constexpr u128 kMax = ~u128{0};
    u128 value = 0;
    std::size_t i = 0;
    for (; i < text.size() && is_ascii_digit(text[i]); ++i) {
      const unsigned digit = static_cast<unsigned>(text[i] - '0');
      value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    text.remove_prefix(i);
    return value;
  };
  while (true) {
    if (a.empty()) return b.empty() ? std::strong_ordering::equal : std::strong_ordering::less;
    if (b.empty()) return std::strong_ordering::greater;
    const bool a_digit = is_ascii_digit(a.front()), b_digit = is_ascii_digit(b.front());
    if (a_digit != b_digit) return a_digit ? std::strong_ordering::less : std::strong_ordering::greater;
    if (!a_digit) {
      const auto x = static_cast<unsigned char>(a.front()), y = static_cast<unsigned char>(b.front());
      if (x != y) return x <=> y;
      a.remove_prefix(1);
      b.remove_prefix(1);
      continue;
    }
    const u128 x = take_number(a), y = take_number(b);
    if (x != y) return x < y ? std::strong_ordering::less : std::strong_ordering::greater;
  }
}

std::optional<std::pair<std::int64_t, std::int64_t>> parse_point_pair(std::string_view text) {
  std::vector<std::string_view> parts;
  if (text.find(',') != std::string_view::npos) {
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = text.find(',', start);
      parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  } else {
    // Split at runs of white space, as a whitespace tokenizer does.
    std::size_t pos = 0, token_start = std::string_view::npos;
    while (pos < text.size()) {
      const std::size_t here = pos;
      const char32_t c = platform::text::next_scalar(text, pos);
      if (is_unicode_white_space(c)) {
        if (token_start != std::string_view::npos) parts.push_back(text.substr(token_start, here - token_start));
        token_start = std::string_view::npos;
      } else if (token_start == std::string_view::npos) {
        token_start = here;
      }
    }
    if (token_start != std::string_view::npos) parts.push_back(text.substr(token_start));
  }
  if (parts.size() != 2) return std::nullopt;
  const auto first = parse_length_to_emu(trim_unicode_white_space(parts[0]));
  const auto second = parse_length_to_emu(trim_unicode_white_space(parts[1]));
  if (!first || !second) return std::nullopt;
  return std::pair{*first, *second};
}

model::DocumentSupportMarker track_revisions_support_marker(bool tracking, std::string location) {
  return model::build_track_revisions_marker(tracking, std::move(location));
}

}  // namespace penlark::ooxml
