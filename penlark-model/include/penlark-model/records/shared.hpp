#pragma once
// Records and enumerations that every area of the canonical document model
// uses: support markers, style and numbering references, and the closed
// enumerations with the JSON strings they are written as.
//
// Every record of the model is a plain value: copies are deep, and equality
// compares every member, in memory-only members too.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace penlark::model {

// JSON strings: "left", "center", "right", "char".
enum class TabAlignment : std::uint8_t { Left, Center, Right, Char };

// JSON strings: "margin", "indent".
enum class PositionalTabRelativeTo : std::uint8_t { Margin, Indent };

// Direction stated in a paragraph's own properties.
// JSON strings: "rtl_explicit_direct", "ltr_explicit_direct".
enum class ParagraphDirectionality : std::uint8_t { RtlExplicitDirect, LtrExplicitDirect };

// Direction stated in a run's own properties.
// JSON strings: "rtl_explicit_run_properties", "ltr_explicit_run_properties".
enum class RunDirectionality : std::uint8_t { RtlExplicitRunProperties, LtrExplicitRunProperties };

// Paragraph direction a style definition sets.
// JSON strings: "rtl_explicit_style_definition", "ltr_explicit_style_definition".
enum class StyleParagraphDirectionality : std::uint8_t {
  RtlExplicitStyleDefinition,
  LtrExplicitStyleDefinition
};

// The JSON strings of each enumeration, indexed by enumerator value.
template <class E>
struct EnumJsonNames;

template <>
struct EnumJsonNames<TabAlignment> {
  static constexpr std::array<std::string_view, 4> names{"left", "center", "right", "char"};
};
template <>
struct EnumJsonNames<PositionalTabRelativeTo> {
  static constexpr std::array<std::string_view, 2> names{"margin", "indent"};
};
template <>
struct EnumJsonNames<ParagraphDirectionality> {
  static constexpr std::array<std::string_view, 2> names{"rtl_explicit_direct", "ltr_explicit_direct"};
};
template <>
struct EnumJsonNames<RunDirectionality> {
  static constexpr std::array<std::string_view, 2> names{"rtl_explicit_run_properties",
                                                         "ltr_explicit_run_properties"};
};
template <>
struct EnumJsonNames<StyleParagraphDirectionality> {
  static constexpr std::array<std::string_view, 2> names{"rtl_explicit_style_definition",
                                                         "ltr_explicit_style_definition"};
};

// The JSON string of `value`; empty for a value outside the enumeration.
template <class E>
constexpr std::string_view enum_json_name(E value) {
  const auto index = static_cast<std::size_t>(std::to_underlying(value));
  const auto& names = EnumJsonNames<E>::names;
  return index < names.size() ? names[index] : std::string_view{};
}

// The enumerator written as `name` (exact, case-sensitive), or none.
template <class E>
constexpr std::optional<E> enum_from_json_name(std::string_view name) {
  const auto& names = EnumJsonNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

// A feature present but not modelled, or modelled with a note. Kinds,
// locations and details compare as exact bytes.
struct DocumentSupportMarker {
  std::string kind;
  std::string location;
  std::string detail;

  bool operator==(const DocumentSupportMarker&) const = default;
};

// A reference to a style definition by its id.
struct DocumentStyleRef {
  std::string style_id;

  bool operator==(const DocumentStyleRef&) const = default;
};

// A paragraph's or style's numbering instance and level.
struct DocumentNumberingRef {
  std::uint32_t num_id = 0;
  std::uint32_t ilvl = 0;

  bool operator==(const DocumentNumberingRef&) const = default;
};

}  // namespace penlark::model
