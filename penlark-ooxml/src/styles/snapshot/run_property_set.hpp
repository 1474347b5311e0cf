#pragma once
// The run properties the style snapshot resolves, read from one w:rPr, and
// the one step of the style cascade that lays a more specific set over a less
// specific one. Every property is unspecified (lower levels show through),
// cleared (the element switches it off and hides lower levels) or set;
// toggles are 0 off, 1 on, 2 unspecified. Reading never fails: malformed
// values degrade to unspecified or cleared.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "penlark-ooxml/xml/xml_readers.hpp"

namespace penlark::ooxml {

using platform::xml::kNoNode;

template <class T>
struct TriState {
  enum class State : std::uint8_t { Unspecified, Cleared, Set };
  State state = State::Unspecified;
  T value{};

  static TriState set(T v) { return {State::Set, std::move(v)}; }
  static TriState cleared() { return {State::Cleared, T{}}; }
  bool is_set() const { return state == State::Set; }
  bool specified() const { return state != State::Unspecified; }
  // The value when set; none when unspecified or cleared.
  std::optional<T> if_set() const { return is_set() ? std::optional<T>(value) : std::nullopt; }
  bool operator==(const TriState&) const = default;
};

inline constexpr std::uint8_t kToggleOff = 0;
inline constexpr std::uint8_t kToggleOn = 1;
inline constexpr std::uint8_t kToggleUnspecified = 2;

struct FontSlotSpec {
  std::optional<std::string> font_name;
  std::optional<std::string> theme_font;
  std::optional<std::string> source;  // present exactly when one of the two is
  bool has_font() const { return font_name.has_value() || theme_font.has_value(); }
  bool operator==(const FontSlotSpec&) const = default;
};

struct ThemeColorAttributes {
  std::string theme_color;
  std::optional<std::string> theme_shade;
  std::optional<std::string> theme_tint;
  bool operator==(const ThemeColorAttributes&) const = default;
};

struct RunBorderSpec {
  std::string style;
  std::optional<std::string> color;
  std::optional<std::uint16_t> size_eighth_points;
  std::optional<std::uint16_t> space_points;
  bool operator==(const RunBorderSpec&) const = default;
};

struct RunPropertySet {
  FontSlotSpec ascii_slot;
  FontSlotSpec h_ansi_slot;
  FontSlotSpec east_asia_slot;
  FontSlotSpec complex_script_slot;
  std::optional<std::string> font_hint;
  std::optional<std::uint16_t> size_half_points;
  std::uint8_t bold = kToggleUnspecified;
  std::uint8_t italic = kToggleUnspecified;
  TriState<std::string> color_rgb;
  TriState<ThemeColorAttributes> color_theme;
  TriState<std::string> underline;
  TriState<std::string> underline_color_rgb;
  TriState<std::string> highlight;
  TriState<std::string> shading_fill_rgb;
  TriState<RunBorderSpec> border;
  TriState<std::string> strike;
  TriState<std::string> vertical_align;
  std::optional<std::uint16_t> scale_percent;
  std::optional<std::int16_t> spacing_twips;
  std::optional<std::int16_t> position_half_points;
  std::optional<std::uint16_t> kern_half_points;
  std::uint8_t all_caps = kToggleUnspecified;
  std::uint8_t small_caps = kToggleUnspecified;
  std::uint8_t hidden = kToggleUnspecified;
  bool operator==(const RunPropertySet&) const = default;
};

// Reads `r_pr` (kNoNode: every property unspecified); `source` labels every
// font slot that carries a font; theme colours resolve against `theme_colors`.
RunPropertySet read_run_properties(const XmlDocument& doc, NodeId r_pr, std::string_view source,
                                   const ThemeColorMap& theme_colors);

// The overlay wherever it says anything, else the base.
RunPropertySet merge_run_properties(const RunPropertySet& overlay, const RunPropertySet& base);

// b/bCs or i/iCs: the complex-script name when the cs (else rtl) child is on.
std::uint8_t read_script_toggle(const XmlDocument& doc, NodeId r_pr, std::string_view plain, std::string_view complex);

// The stand-in for a missing or partial docDefaults: theme minorHAnsi on the
// Latin slots and the given size.
RunPropertySet implicit_doc_defaults_run_properties(std::uint16_t size_half_points);

// A run carries a br of type page or column anywhere below it.
bool has_page_or_column_break(const XmlDocument& doc, NodeId run);

}  // namespace penlark::ooxml
