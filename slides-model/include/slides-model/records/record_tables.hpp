#pragma once
// The JSON description of every deck record, once: keys in declaration order
// (the order of the array form), whether each key is required, optional
// (null or absent) or defaulted (may also be left off the end of the array
// form), and when the writer leaves it out. Every JSON form of the deck
// model is derived from these tables; the writers emit keys in byte order.
//
// Forms that are not plain records are written by WriteOverride: the two
// untagged spacing unions (a bare number or {"points": n}), the adjacently
// tagged opaque reason, fixed-size arrays, name-keyed maps and the shapes of
// an opaque element (each carrying "kind": "shape").

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/json/record.hpp"
#include "slides-model/records/deck.hpp"

namespace q7::model {

// Shorthands for the key tables; the tables derive from this so that the
// names resolve inside them.
struct JsonRules {
  // Left out when none; may be absent, null, or left off the array form.
  template <class T, class M>
  static constexpr auto omit_none(std::string_view key, M T::*member) {
    return platform::json::field(key, member, platform::json::Absent::Omit).defaulted();
  }
  // Always written (none as null) but may be absent or cut off when read.
  template <class T, class M>
  static constexpr auto always_defaulted(std::string_view key, M T::*member) {
    return platform::json::field(key, member).defaulted();
  }
  template <class T, class M>
  static constexpr auto if_any(std::string_view key, M T::*member) {
    return platform::json::field(key, member, platform::json::Absent::OmitEmpty);
  }
  template <class T>
  static constexpr auto if_true(std::string_view key, bool T::*member) {
    return platform::json::field(key, member, platform::json::Absent::OmitFalse);
  }

  static constexpr bool is_true(const bool& b) { return b; }
  static constexpr bool is_left(const ParagraphAlign& a) { return a == ParagraphAlign::Left; }
  static constexpr bool is_top(const TextAnchor& a) { return a == TextAnchor::Top; }
  static constexpr bool is_zero_u8(const u8& v) { return v == 0; }
  static constexpr bool is_zero_i64(const i64& v) { return v == 0; }
  static constexpr bool is_zero_f64(const double& v) { return v == 0; }
  static constexpr bool is_left_tab(const TabAlign& a) { return a == TabAlign::Left; }
  static bool no_borders(const CellBorders& b) { return b.empty(); }
  static bool no_style_borders(const StyleBorders& b) { return b.empty(); }
  static bool no_parts(const TableStyleParts& p) { return p.empty(); }
  static bool no_text_styles(const MasterTextStyles& s) { return s.empty(); }
  static bool no_script_fonts(const ScriptFonts& s) { return s.empty(); }
};

inline constexpr std::array<std::string_view, 6> kElementKinds{"shape", "text", "picture", "table", "ink", "opaque"};

}  // namespace q7::model

namespace platform::json {

// ---------------------------------------------------------------- name lists

#define Q7_ENUM_NAMES(E, ...)                                                 \
  template <>                                                                 \
  struct EnumTraits<q7::model::E> {                                           \
    static constexpr std::string_view name = #E;                              \
    static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
  };

Q7_ENUM_NAMES(ParagraphAlign, "left", "center", "right", "justify")
Q7_ENUM_NAMES(TabAlign, "left", "center", "right", "decimal")
Q7_ENUM_NAMES(TextAnchor, "top", "middle", "bottom")
Q7_ENUM_NAMES(TextVertical, "horz", "vert", "vert270", "wordArtVert", "eaVert", "mongolianVert", "wordArtVertRtl")
Q7_ENUM_NAMES(TextAutofit, "none", "shrink", "resize")
Q7_ENUM_NAMES(TextCap, "none", "all", "small")
Q7_ENUM_NAMES(ThemeFontSlot, "major", "minor")
Q7_ENUM_NAMES(PlaceholderKind, "title", "subtitle", "body", "picture", "date", "footer", "number")
Q7_ENUM_NAMES(ShadowKind, "outer", "inner", "preset")
Q7_ENUM_NAMES(NotesPlaceholderKind, "header", "date", "slideImage", "body", "footer", "pageNumber")
Q7_ENUM_NAMES(OpaquePart, "chart", "smartart", "equation", "ole", "other")
Q7_ENUM_NAMES(ChartKind, "column", "bar", "line", "pie", "doughnut", "area", "scatter")
Q7_ENUM_NAMES(ChartGrouping, "standard", "stacked", "percentStacked")
Q7_ENUM_NAMES(ChartLegend, "left", "right", "top", "bottom")

#undef Q7_ENUM_NAMES

// ---------------------------------------------------------------- tagged unions

template <>
struct VariantTraits<q7::model::Hyperlink> {
  static constexpr std::string_view name = "Hyperlink";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "kind";
  static constexpr std::array<std::string_view, 4> names{"url", "slide", "jump", "macro"};
};
template <>
struct VariantTraits<q7::model::PathCommand> {
  static constexpr std::string_view name = "PathCommand";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "op";
  static constexpr std::array<std::string_view, 4> names{"move", "line", "curve", "close"};
};
template <>
struct VariantTraits<q7::model::ParagraphBullet> {
  static constexpr std::string_view name = "ParagraphBullet";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "kind";
  static constexpr std::array<std::string_view, 3> names{"none", "char", "number"};
};
template <>
struct VariantTraits<q7::model::ThemeFillStyle> {
  static constexpr std::string_view name = "ThemeFillStyle";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "kind";
  static constexpr std::array<std::string_view, 4> names{"solid", "gradient", "none", "other"};
};
template <>
struct VariantTraits<q7::model::Element> {
  static constexpr std::string_view name = "Element";
  static constexpr Tagging tagging = Tagging::Internal;
  static constexpr std::string_view tag = "kind";
  static constexpr auto names = q7::model::kElementKinds;
};

// ---------------------------------------------------------------- records

#define Q7_RECORD(R)                                   \
  template <>                                          \
  struct RecordTraits<q7::model::R> : q7::model::JsonRules { \
    using T = q7::model::R;                            \
    static constexpr std::string_view name = #R;
#define Q7_UNIT_RECORD(R, N)                            \
  template <>                                           \
  struct RecordTraits<q7::model::R> {                   \
    static constexpr std::string_view name = N;         \
    static constexpr auto fields = Fields{};        \
    static constexpr bool unit = true;                  \
  };

// Geometry and links.
Q7_RECORD(Transform)
  static constexpr auto fields = Fields{field("x", &T::x), field("y", &T::y), field("width", &T::width),
                                            field("height", &T::height), field("rotation", &T::rotation)};
};
Q7_RECORD(PageSize)
  static constexpr auto fields = Fields{field("width", &T::width), field("height", &T::height)};
};
Q7_RECORD(PathSpace)
  static constexpr auto fields = Fields{field("width", &T::width), field("height", &T::height)};
};
Q7_RECORD(Crop)
  static constexpr auto fields = Fields{field("left", &T::left), field("top", &T::top), field("right", &T::right),
                                            field("bottom", &T::bottom)};
};
Q7_RECORD(SlidePoint)
  static constexpr auto fields = Fields{field("x", &T::x), field("y", &T::y)};
};
Q7_RECORD(SlideShare)
  static constexpr auto fields = Fields{field("x", &T::x), field("y", &T::y)};
};
Q7_RECORD(ShapePath)
  static constexpr auto fields =
      Fields{field("d", &T::d), field_if("fill", &T::fill, &is_true), field_if("stroke", &T::stroke, &is_true)};
};
Q7_RECORD(ShapeAdjust)
  static constexpr auto fields = Fields{field("name", &T::name), field("formula", &T::formula)};
};
Q7_RECORD(UrlLink)
  static constexpr auto fields = Fields{field("url", &T::url)};
};
Q7_RECORD(SlideLink)
  static constexpr auto fields = Fields{field("slideId", &T::slideId)};
};
Q7_RECORD(JumpLink)
  static constexpr auto fields = Fields{field("jump", &T::jump)};
};
Q7_RECORD(MacroLink)
  static constexpr auto fields = Fields{field("name", &T::name)};
};
Q7_RECORD(PathMove)
  static constexpr auto fields = Fields{field("x", &T::x), field("y", &T::y)};
  static constexpr bool closed = true;
};
Q7_RECORD(PathLine)
  static constexpr auto fields = Fields{field("x", &T::x), field("y", &T::y)};
  static constexpr bool closed = true;
};
Q7_RECORD(PathCurve)
  static constexpr auto fields = Fields{field("x1", &T::x1), field("y1", &T::y1), field("x2", &T::x2),
                                            field("y2", &T::y2), field("x", &T::x), field("y", &T::y)};
  static constexpr bool closed = true;
};
Q7_UNIT_RECORD(PathClose, "PathClose")

// Outlines, colours and fills.
Q7_RECORD(ShapeLine)
  static constexpr auto fields =
      Fields{always_defaulted("color", &T::color), field("width", &T::width), field("dash", &T::dash)};
};
Q7_RECORD(LineEnd)
  static constexpr auto fields = Fields{field("kind", &T::kind), field("width", &T::width), field("length", &T::length)};
};
Q7_RECORD(ColorOp)
  static constexpr auto fields = Fields{field("op", &T::op), field("value", &T::value)};
};
Q7_RECORD(StyleColorOp)
  static constexpr auto fields = Fields{field("op", &T::op), field("value", &T::value)};
};
Q7_RECORD(ThemeColorRef)
  static constexpr auto fields =
      Fields{field("slot", &T::slot), if_any("ops", &T::ops), omit_none("scheme", &T::scheme)};
};
Q7_RECORD(StyleColor)
  static constexpr auto fields =
      Fields{omit_none("color", &T::color), field("ops", &T::ops), omit_none("alpha", &T::alpha)};
};
Q7_RECORD(StyleFill)
  static constexpr auto fields = Fields{field("color", &T::color), omit_none("alpha", &T::alpha)};
};
Q7_RECORD(GradientStop)
  static constexpr auto fields =
      Fields{field("position", &T::position), field("color", &T::color), omit_none("alpha", &T::alpha)};
};
Q7_RECORD(ShapeGradient)
  static constexpr auto fields = Fields{field("angle", &T::angle), field("scaled", &T::scaled), field("stops", &T::stops)};
};
Q7_RECORD(GradientPath)
  static constexpr auto fields = Fields{field("kind", &T::kind), field("left", &T::left), field("top", &T::top),
                                            field("right", &T::right), field("bottom", &T::bottom)};
};
Q7_RECORD(BackgroundGradient)
  static constexpr auto fields = Fields{field("angle", &T::angle), field("scaled", &T::scaled),
                                            field("stops", &T::stops), field("path", &T::path, Absent::Omit)};
};
Q7_RECORD(PatternFill)
  static constexpr auto fields =
      Fields{field("preset", &T::preset), field("foreground", &T::foreground), field("background", &T::background),
                 omit_none("foregroundAlpha", &T::foregroundAlpha), omit_none("backgroundAlpha", &T::backgroundAlpha)};
  static constexpr bool closed = true;
};
Q7_RECORD(ColorChange)
  static constexpr auto fields = Fields{field("from", &T::from), field("to", &T::to),
                                            omit_none("toAlpha", &T::toAlpha), if_true("ignoreAlpha", &T::ignoreAlpha)};
};
Q7_RECORD(PictureTile)
  static constexpr auto fields = Fields{field("x", &T::x),           field("y", &T::y),
                                            field("scaleX", &T::scaleX), field("scaleY", &T::scaleY),
                                            field("flip", &T::flip),     field("align", &T::align)};
};
Q7_RECORD(PictureFill)
  static constexpr auto fields =
      Fields{field("mediaId", &T::mediaId),     omit_none("crop", &T::crop),   omit_none("stretch", &T::stretch),
                 omit_none("tile", &T::tile),       omit_none("alpha", &T::alpha), omit_none("duotone", &T::duotone)};
};
Q7_RECORD(PictureRecolor)
  static constexpr auto fields =
      Fields{if_true("grayscale", &T::grayscale), omit_none("duotone", &T::duotone),
                 omit_none("brightness", &T::brightness), omit_none("contrast", &T::contrast),
                 omit_none("colorChange", &T::colorChange)};
};

// Effects.
Q7_RECORD(ShapeShadow)
  static constexpr auto fields =
      Fields{field("kind", &T::kind),         omit_none("preset", &T::preset), field("color", &T::color),
                 field("alpha", &T::alpha),       field("blur", &T::blur),         field("distance", &T::distance),
                 field("direction", &T::direction), omit_none("scaleX", &T::scaleX), omit_none("scaleY", &T::scaleY)};
};
Q7_RECORD(ShapeReflection)
  static constexpr auto fields = Fields{field("alpha", &T::alpha), field("size", &T::size), field("blur", &T::blur),
                                            field("distance", &T::distance), omit_none("direction", &T::direction)};
};
Q7_RECORD(ShapeGlow)
  static constexpr auto fields = Fields{field("color", &T::color), field("alpha", &T::alpha), field("radius", &T::radius)};
};
Q7_RECORD(ShapeSoftEdges)
  static constexpr auto fields = Fields{field("radius", &T::radius)};
};
Q7_RECORD(FillOverlay)
  static constexpr auto fields = Fields{field("blend", &T::blend), omit_none("color", &T::color),
                                            omit_none("alpha", &T::alpha), omit_none("gradient", &T::gradient)};
};
Q7_RECORD(ShapeEffects)
  static constexpr auto fields =
      Fields{omit_none("shadow", &T::shadow), omit_none("reflection", &T::reflection), omit_none("glow", &T::glow),
                 omit_none("softEdges", &T::softEdges), omit_none("fillOverlay", &T::fillOverlay)};
};

// Text.
Q7_RECORD(TextInsets)
  static constexpr auto fields = Fields{field("left", &T::left), field("top", &T::top), field("right", &T::right),
                                            field("bottom", &T::bottom)};
};
Q7_RECORD(TextColumns)
  static constexpr auto fields = Fields{field("count", &T::count), field("spacing", &T::spacing)};
};
Q7_RECORD(TextBody)
  static constexpr auto fields =
      Fields{omit_none("insets", &T::insets),       omit_none("columns", &T::columns),
                 omit_none("vertical", &T::vertical),   omit_none("autofit", &T::autofit),
                 omit_none("wrap", &T::wrap),           omit_none("fontScale", &T::fontScale),
                 omit_none("lineSpacingReduction", &T::lineSpacingReduction)};
};
Q7_RECORD(TextRun)
  static constexpr auto fields = Fields{
      field("text", &T::text),
      omit_none("bold", &T::bold),
      omit_none("italic", &T::italic),
      omit_none("underline", &T::underline),
      omit_none("strike", &T::strike),
      omit_none("size", &T::size),
      omit_none("font", &T::font),
      omit_none("fontTheme", &T::fontTheme),
      omit_none("eastAsianFont", &T::eastAsianFont),
      omit_none("complexFont", &T::complexFont),
      omit_none("color", &T::color),
      omit_none("colorTheme", &T::colorTheme),
      omit_none("baseline", &T::baseline),
      omit_none("highlight", &T::highlight),
      omit_none("spacing", &T::spacing),
      omit_none("link", &T::link),
      omit_none("field", &T::field),
      omit_none("lang", &T::lang),
      omit_none("colorAlpha", &T::colorAlpha),
      omit_none("cap", &T::cap),
      omit_none("fillNone", &T::fillNone),
      omit_none("underlineStyle", &T::underlineStyle),
      omit_none("strikeStyle", &T::strikeStyle)};
};
Q7_RECORD(TabStop)
  static constexpr auto fields = Fields{field("position", &T::position), field_if("align", &T::align, &is_left_tab)};
};
Q7_UNIT_RECORD(BulletNone, "BulletNone")
Q7_RECORD(BulletChar)
  static constexpr auto fields = Fields{field("char", &T::chars), omit_none("font", &T::font)};
};
Q7_RECORD(BulletNumber)
  static constexpr auto fields = Fields{field("scheme", &T::scheme), omit_none("startAt", &T::startAt)};
};
Q7_RECORD(ParagraphFormat)
  static constexpr auto fields = Fields{
      field_if("level", &T::level, &is_zero_u8),       omit_none("bullet", &T::bullet),
      omit_none("lineSpacing", &T::lineSpacing),       omit_none("spaceBefore", &T::spaceBefore),
      omit_none("spaceAfter", &T::spaceAfter),         omit_none("align", &T::align),
      if_true("rtl", &T::rtl),                         omit_none("marginLeft", &T::marginLeft),
      omit_none("indent", &T::indent),                 omit_none("bulletColor", &T::bulletColor),
      omit_none("bulletSize", &T::bulletSize),         if_any("tabs", &T::tabs)};
};
Q7_RECORD(ParagraphRange)
  static constexpr auto fields = Fields{field("start", &T::start), field("end", &T::end)};
};
Q7_RECORD(LevelStyle)
  static constexpr auto fields = Fields{
      field("level", &T::level),                 omit_none("bullet", &T::bullet),
      omit_none("marginLeft", &T::marginLeft),   omit_none("indent", &T::indent),
      omit_none("align", &T::align),             omit_none("lineSpacing", &T::lineSpacing),
      omit_none("spaceBefore", &T::spaceBefore), omit_none("spaceAfter", &T::spaceAfter),
      omit_none("bulletColor", &T::bulletColor), omit_none("bulletSize", &T::bulletSize),
      if_any("tabs", &T::tabs),                  omit_none("size", &T::size),
      omit_none("font", &T::font),               omit_none("color", &T::color),
      omit_none("bold", &T::bold),               omit_none("italic", &T::italic),
      omit_none("caps", &T::caps)};
};
Q7_RECORD(MasterTextStyles)
  static constexpr auto fields = Fields{if_any("title", &T::title), if_any("body", &T::body), if_any("other", &T::other)};
};
Q7_RECORD(TextStyle)
  static constexpr auto fields =
      Fields{field("fontFamily", &T::fontFamily), field("fontSize", &T::fontSize),
                 field("color", &T::color),           omit_none("colorTheme", &T::colorTheme),
                 omit_none("bold", &T::bold),         omit_none("italic", &T::italic),
                 omit_none("caps", &T::caps),         omit_none("outline", &T::outline),
                 omit_none("gradient", &T::gradient), omit_none("effects", &T::effects)};
};
Q7_RECORD(Placeholder)
  static constexpr auto fields =
      Fields{field("idx", &T::idx),         field("kind", &T::kind),   field("transform", &T::transform),
                 field("fontSize", &T::fontSize), omit_none("align", &T::align), omit_none("anchor", &T::anchor),
                 if_any("levels", &T::levels)};
};

// Elements.
Q7_RECORD(ShapeElement)
  static constexpr auto fields = Fields{
      field("id", &T::id),
      field("preset", &T::preset),
      field("transform", &T::transform),
      field("fill", &T::fill),
      omit_none("fillTheme", &T::fillTheme),
      omit_none("line", &T::line),
      omit_none("lineTheme", &T::lineTheme),
      omit_none("fillAlpha", &T::fillAlpha),
      omit_none("lineAlpha", &T::lineAlpha),
      omit_none("lineGradient", &T::lineGradient),
      omit_none("lineHead", &T::lineHead),
      omit_none("lineTail", &T::lineTail),
      omit_none("gradient", &T::gradient),
      omit_none("pictureFill", &T::pictureFill),
      omit_none("patternFill", &T::patternFill),
      omit_none("link", &T::link),
      field("text", &T::text),
      if_any("runs", &T::runs),
      omit_none("body", &T::body),
      field("groupId", &T::groupId),
      omit_none("altText", &T::altText),
      omit_none("decorative", &T::decorative),
      omit_none("hidden", &T::hidden),
      omit_none("noSelect", &T::noSelect),
      if_true("flipH", &T::flipH),
      if_true("flipV", &T::flipV),
      if_true("lockAspect", &T::lockAspect),
      omit_none("effects", &T::effects),
      if_any("paths", &T::paths),
      if_any("adjust", &T::adjust),
      omit_none("textRect", &T::textRect),
      field_if("align", &T::align, &is_left),
      field_if("anchor", &T::anchor, &is_top)};
};
Q7_RECORD(TextElement)
  static constexpr auto fields = Fields{
      field("id", &T::id),
      field("transform", &T::transform),
      omit_none("link", &T::link),
      field("text", &T::text),
      if_any("runs", &T::runs),
      if_any("paragraphs", &T::paragraphs),
      omit_none("body", &T::body),
      field("placeholder", &T::placeholder),
      omit_none("placeholderIdx", &T::placeholderIdx),
      field("inherited", &T::inherited),
      field("style", &T::style),
      field("groupId", &T::groupId),
      omit_none("altText", &T::altText),
      omit_none("decorative", &T::decorative),
      omit_none("hidden", &T::hidden),
      omit_none("noSelect", &T::noSelect),
      omit_none("line", &T::line),
      omit_none("lineTheme", &T::lineTheme),
      omit_none("lineAlpha", &T::lineAlpha),
      omit_none("lineGradient", &T::lineGradient),
      omit_none("fill", &T::fill),
      omit_none("fillTheme", &T::fillTheme),
      omit_none("fillAlpha", &T::fillAlpha),
      omit_none("gradient", &T::gradient),
      omit_none("pictureFill", &T::pictureFill),
      if_any("preset", &T::preset),
      if_any("paths", &T::paths),
      omit_none("textRect", &T::textRect),
      field_if("align", &T::align, &is_left),
      field_if("anchor", &T::anchor, &is_top),
      if_true("lockAspect", &T::lockAspect),
      omit_none("effects", &T::effects)};
};
Q7_RECORD(MediaBookmark)
  static constexpr auto fields = Fields{field("name", &T::name), field("time", &T::time)};
};
Q7_RECORD(CaptionTrack)
  static constexpr auto fields =
      Fields{field("id", &T::id), field("label", &T::label), field("lang", &T::lang), field("part", &T::part)};
};
Q7_RECORD(MediaLink)
  static constexpr auto fields =
      Fields{field("kind", &T::kind),           field("mediaId", &T::mediaId),
                 omit_none("fullScreen", &T::fullScreen), omit_none("showWhenStopped", &T::showWhenStopped),
                 omit_none("loopPlay", &T::loopPlay), if_any("bookmarks", &T::bookmarks),
                 omit_none("trimStart", &T::trimStart), omit_none("trimEnd", &T::trimEnd),
                 omit_none("fadeIn", &T::fadeIn),   omit_none("fadeOut", &T::fadeOut),
                 omit_none("volume", &T::volume),   omit_none("mute", &T::mute),
                 omit_none("rewind", &T::rewind),   if_any("captions", &T::captions)};
};
Q7_RECORD(PictureElement)
  static constexpr auto fields = Fields{
      field("id", &T::id),
      field("transform", &T::transform),
      field("mediaId", &T::mediaId),
      omit_none("link", &T::link),
      omit_none("media", &T::media),
      always_defaulted("groupId", &T::groupId),
      omit_none("altText", &T::altText),
      omit_none("decorative", &T::decorative),
      omit_none("hidden", &T::hidden),
      omit_none("noSelect", &T::noSelect),
      omit_none("crop", &T::crop),
      if_any("preset", &T::preset),
      if_any("paths", &T::paths),
      omit_none("alpha", &T::alpha),
      if_true("flipH", &T::flipH),
      if_true("flipV", &T::flipV),
      if_true("lockAspect", &T::lockAspect),
      omit_none("line", &T::line),
      omit_none("lineAlpha", &T::lineAlpha),
      omit_none("lineGradient", &T::lineGradient),
      omit_none("effects", &T::effects),
      omit_none("recolor", &T::recolor)};
};
Q7_RECORD(CellBorders)
  static constexpr auto fields =
      Fields{omit_none("left", &T::left),   omit_none("right", &T::right),
                 omit_none("top", &T::top),     omit_none("bottom", &T::bottom),
                 omit_none("diagonalDown", &T::diagonalDown), omit_none("diagonalUp", &T::diagonalUp)};
};
Q7_RECORD(TableCell)
  static constexpr auto fields =
      Fields{field("text", &T::text),
                 if_any("runs", &T::runs),
                 field("fill", &T::fill, Absent::Omit).defaulted(),
                 field_if("borders", &T::borders, &no_borders),
                 omit_none("gridSpan", &T::gridSpan),
                 omit_none("rowSpan", &T::rowSpan),
                 if_true("hMerge", &T::hMerge),
                 if_true("vMerge", &T::vMerge),
                 omit_none("anchor", &T::anchor),
                 omit_none("insets", &T::insets),
                 omit_none("vertical", &T::vertical),
                 if_any("paragraphs", &T::paragraphs)};
};
Q7_RECORD(TableRow)
  static constexpr auto fields = Fields{field("height", &T::height), field("cells", &T::cells)};
};
Q7_RECORD(TableElement)
  static constexpr auto fields =
      Fields{field("id", &T::id),
                 field("transform", &T::transform),
                 field("columns", &T::columns),
                 field("rows", &T::rows),
                 omit_none("style", &T::style),
                 field("firstRow", &T::firstRow),
                 field("bandRow", &T::bandRow),
                 if_true("firstCol", &T::firstCol),
                 if_true("lastRow", &T::lastRow),
                 if_true("lastCol", &T::lastCol),
                 if_true("bandCol", &T::bandCol),
                 always_defaulted("groupId", &T::groupId),
                 omit_none("altText", &T::altText),
                 omit_none("decorative", &T::decorative),
                 omit_none("hidden", &T::hidden),
                 omit_none("noSelect", &T::noSelect)};
};
Q7_RECORD(StyleBorders)
  static constexpr auto fields =
      Fields{omit_none("left", &T::left),       omit_none("right", &T::right),  omit_none("top", &T::top),
                 omit_none("bottom", &T::bottom),   omit_none("insideH", &T::insideH),
                 omit_none("insideV", &T::insideV)};
};
Q7_RECORD(TableStylePart)
  static constexpr auto fields =
      Fields{omit_none("fill", &T::fill), omit_none("ink", &T::ink), omit_none("bold", &T::bold),
                 omit_none("italic", &T::italic), field_if("borders", &T::borders, &no_style_borders)};
};
Q7_RECORD(TableStyleParts)
  static constexpr auto fields =
      Fields{omit_none("wholeTbl", &T::wholeTbl), omit_none("band1V", &T::band1V), omit_none("band2V", &T::band2V),
                 omit_none("band1H", &T::band1H),     omit_none("band2H", &T::band2H), omit_none("lastCol", &T::lastCol),
                 omit_none("firstCol", &T::firstCol), omit_none("lastRow", &T::lastRow),
                 omit_none("firstRow", &T::firstRow), omit_none("seCell", &T::seCell), omit_none("swCell", &T::swCell),
                 omit_none("neCell", &T::neCell),     omit_none("nwCell", &T::nwCell)};
};
Q7_RECORD(TableStyle)
  static constexpr auto fields =
      Fields{field("id", &T::id), field("name", &T::name), omit_none("background", &T::background),
                 omit_none("backgroundGradient", &T::backgroundGradient),
                 omit_none("backgroundEffects", &T::backgroundEffects), field_if("parts", &T::parts, &no_parts)};
};
Q7_RECORD(InkElement)
  static constexpr auto fields =
      Fields{field("id", &T::id),       field("transform", &T::transform), field("path", &T::path),
                 field("points", &T::points), field("color", &T::color),       field("width", &T::width),
                 always_defaulted("groupId", &T::groupId), omit_none("altText", &T::altText),
                 omit_none("decorative", &T::decorative), omit_none("hidden", &T::hidden),
                 omit_none("noSelect", &T::noSelect)};
};

// Charts.
Q7_RECORD(ChartSeries)
  static constexpr auto fields =
      Fields{omit_none("name", &T::name),     omit_none("color", &T::color),     field("values", &T::values),
                 if_any("x", &T::x),              if_any("points", &T::points),      if_true("noLine", &T::noLine),
                 if_true("noMarkers", &T::noMarkers), omit_none("symbol", &T::symbol),
                 omit_none("markerSize", &T::markerSize), omit_none("lineWidth", &T::lineWidth),
                 if_any("words", &T::words)};
};
Q7_RECORD(ChartAxis)
  static constexpr auto fields =
      Fields{field("min", &T::min),           field("max", &T::max),       field("unit", &T::unit),
                 omit_none("format", &T::format), if_any("ticks", &T::ticks), if_true("deleted", &T::deleted),
                 if_true("noLine", &T::noLine)};
};
Q7_RECORD(ChartBox)
  static constexpr auto fields =
      Fields{field("x", &T::x), field("y", &T::y), omit_none("width", &T::width), omit_none("height", &T::height),
                 if_true("edge", &T::edge), if_true("inner", &T::inner)};
};
Q7_RECORD(ChartText)
  static constexpr auto fields =
      Fields{omit_none("size", &T::size),   omit_none("bold", &T::bold),
                 omit_none("italic", &T::italic), omit_none("color", &T::color),
                 omit_none("colorTheme", &T::colorTheme), omit_none("family", &T::family)};
};
Q7_RECORD(ChartLayer)
  static constexpr auto fields =
      Fields{field("kind", &T::kind),       field("series", &T::series),
                 omit_none("grouping", &T::grouping), field("gap", &T::gap).defaulted(),
                 omit_none("overlap", &T::overlap), if_true("labels", &T::labels), omit_none("axis", &T::axis)};
};
Q7_RECORD(ChartView)
  static constexpr auto fields = Fields{
      field("kind", &T::kind),
      if_any("categories", &T::categories),
      field("series", &T::series),
      omit_none("title", &T::title),
      if_any("titleSizes", &T::titleSizes),
      omit_none("legend", &T::legend),
      if_true("gridlines", &T::gridlines),
      if_true("labels", &T::labels),
      field("axis", &T::axis),
      field("gap", &T::gap).defaulted(),
      omit_none("grouping", &T::grouping),
      omit_none("overlap", &T::overlap),
      if_true("varyColors", &T::varyColors),
      field_if("firstSlice", &T::firstSlice, &is_zero_i64),
      omit_none("hole", &T::hole),
      omit_none("xAxis", &T::xAxis),
      if_any("palette", &T::palette),
      omit_none("gridWidth", &T::gridWidth),
      omit_none("gridColor", &T::gridColor),
      omit_none("axisColor", &T::axisColor),
      omit_none("gridTheme", &T::gridTheme),
      omit_none("axisTheme", &T::axisTheme),
      omit_none("plotFill", &T::plotFill),
      if_true("categoriesDeleted", &T::categoriesDeleted),
      if_any("layout", &T::layout),
      omit_none("labelFormat", &T::labelFormat),
      omit_none("categoryRotation", &T::categoryRotation),
      if_any("text", &T::text),
      if_any("combo", &T::combo)};
};
Q7_RECORD(OpaqueElement)
  static constexpr auto fields =
      Fields{field("id", &T::id),
                 field("transform", &T::transform),
                 field("part", &T::part),
                 if_true("flipH", &T::flipH),
                 if_true("flipV", &T::flipV),
                 omit_none("title", &T::title),
                 omit_none("preview", &T::preview),
                 always_defaulted("groupId", &T::groupId),
                 omit_none("altText", &T::altText),
                 omit_none("decorative", &T::decorative),
                 omit_none("hidden", &T::hidden),
                 omit_none("noSelect", &T::noSelect),
                 if_any("shapes", &T::shapes),
                 omit_none("equation", &T::equation),
                 omit_none("chart", &T::chart),
                 omit_none("reason", &T::reason)};
};

// Timing and review.
Q7_RECORD(Transition)
  static constexpr auto fields =
      Fields{field("kind", &T::kind),           field("option", &T::option),
                 field("duration", &T::duration),   field("sound", &T::sound),
                 field("soundLoop", &T::soundLoop), field("advanceOnClick", &T::advanceOnClick),
                 field("advanceAfter", &T::advanceAfter), omit_none("spokes", &T::spokes)};
};
Q7_RECORD(MotionPath)
  static constexpr auto fields =
      Fields{field("commands", &T::commands),           omit_none("editMode", &T::editMode),
                 omit_none("angle", &T::angle),             omit_none("pointTypes", &T::pointTypes),
                 omit_none("center", &T::center),           field_if("accelerate", &T::accelerate, &is_zero_f64),
                 field_if("decelerate", &T::decelerate, &is_zero_f64)};
};
Q7_RECORD(Animation)
  static constexpr auto fields =
      Fields{field("id", &T::id),           field("elementId", &T::elementId), field("effect", &T::effect),
                 field("trigger", &T::trigger), field("duration", &T::duration),
                 omit_none("direction", &T::direction), omit_none("paragraphs", &T::paragraphs),
                 omit_none("motion", &T::motion),      omit_none("triggeredBy", &T::triggeredBy)};
};
Q7_RECORD(CommentReply)
  static constexpr auto fields = Fields{field("id", &T::id), field("author", &T::author),
                                            field("created", &T::created), field("text", &T::text)};
};
Q7_RECORD(Comment)
  static constexpr auto fields =
      Fields{field("id", &T::id),         field("author", &T::author),   field("created", &T::created),
                 field("text", &T::text),     omit_none("elementId", &T::elementId),
                 omit_none("position", &T::position), if_true("resolved", &T::resolved),
                 field("replies", &T::replies)};
};

// Themes.
Q7_RECORD(ColorMapping)
  static constexpr auto fields =
      Fields{field("bg1", &T::bg1), field("tx1", &T::tx1), field("bg2", &T::bg2), field("tx2", &T::tx2)};
};
Q7_RECORD(ThemeColors)
  static constexpr auto fields =
      Fields{field("dk1", &T::dk1),         field("lt1", &T::lt1),         field("dk2", &T::dk2),
                 field("lt2", &T::lt2),         field("accent1", &T::accent1), field("accent2", &T::accent2),
                 field("accent3", &T::accent3), field("accent4", &T::accent4), field("accent5", &T::accent5),
                 field("accent6", &T::accent6), field("hlink", &T::hlink),     field("folHlink", &T::folHlink)};
};
Q7_RECORD(ScriptFont)
  static constexpr auto fields = Fields{field("script", &T::script), field("typeface", &T::typeface)};
};
Q7_RECORD(ScriptFonts)
  static constexpr auto fields = Fields{omit_none("eastAsian", &T::eastAsian), omit_none("complex", &T::complex),
                                            if_any("scripts", &T::scripts)};
};
Q7_RECORD(ThemeFonts)
  static constexpr auto fields =
      Fields{field("major", &T::major), field("minor", &T::minor),
                 field_if("majorScripts", &T::majorScripts, &no_script_fonts),
                 field_if("minorScripts", &T::minorScripts, &no_script_fonts)};
};
Q7_RECORD(ThemeStop)
  static constexpr auto fields = Fields{field("position", &T::position), field("color", &T::color)};
};
Q7_RECORD(FillSolid)
  static constexpr auto fields = Fields{field("color", &T::color)};
};
Q7_RECORD(FillGradient)
  static constexpr auto fields = Fields{field("angle", &T::angle), field("scaled", &T::scaled),
                                            field("path", &T::path, Absent::Omit), field("stops", &T::stops)};
};
Q7_UNIT_RECORD(FillNone, "FillNone")
Q7_UNIT_RECORD(FillOther, "FillOther")
Q7_RECORD(ThemeLineStyle)
  static constexpr auto fields = Fields{field("width", &T::width), field("dash", &T::dash), field("color", &T::color)};
};
Q7_RECORD(ThemeShadow)
  static constexpr auto fields = Fields{field("kind", &T::kind), field("blur", &T::blur),
                                            field("distance", &T::distance), field("direction", &T::direction),
                                            field("color", &T::color)};
};
Q7_RECORD(ThemeGlow)
  static constexpr auto fields = Fields{field("radius", &T::radius), field("color", &T::color)};
};
Q7_RECORD(ThemeEffectStyle)
  static constexpr auto fields = Fields{omit_none("shadow", &T::shadow), omit_none("glow", &T::glow),
                                            omit_none("softEdges", &T::softEdges),
                                            omit_none("reflection", &T::reflection)};
};
Q7_RECORD(ThemeFormats)
  static constexpr auto fields =
      Fields{field("fills", &T::fills), field("lines", &T::lines), field("effects", &T::effects)};
};
Q7_RECORD(Theme)
  static constexpr auto fields =
      Fields{field("id", &T::id),           field("name", &T::name),       field("colors", &T::colors),
                 field("fonts", &T::fonts),     field("colorsId", &T::colorsId), field("fontsId", &T::fontsId),
                 field("variant", &T::variant), omit_none("formats", &T::formats)};
};

// Containers.
Q7_RECORD(Slide)
  static constexpr auto fields =
      Fields{omit_none("colorMap", &T::colorMap),
                 field("id", &T::id),
                 field("layoutId", &T::layoutId),
                 field("elements", &T::elements),
                 field("notes", &T::notes),
                 field("hidden", &T::hidden),
                 field("transition", &T::transition),
                 omit_none("background", &T::background),
                 omit_none("backgroundGradient", &T::backgroundGradient),
                 omit_none("backgroundAlpha", &T::backgroundAlpha),
                 omit_none("backgroundPicture", &T::backgroundPicture),
                 if_any("animations", &T::animations),
                 if_any("comments", &T::comments),
                 if_true("hidesMasterShapes", &T::hidesMasterShapes)};
};
Q7_RECORD(Layout)
  static constexpr auto fields =
      Fields{omit_none("colorMap", &T::colorMap),
                 field("id", &T::id),
                 field("name", &T::name),
                 field("masterId", &T::masterId),
                 omit_none("layoutType", &T::layoutType),
                 field("placeholders", &T::placeholders),
                 omit_none("background", &T::background),
                 omit_none("backgroundGradient", &T::backgroundGradient),
                 omit_none("backgroundPicture", &T::backgroundPicture),
                 if_any("elements", &T::elements),
                 if_true("hidesMasterShapes", &T::hidesMasterShapes)};
};
Q7_RECORD(Master)
  static constexpr auto fields =
      Fields{omit_none("colorMap", &T::colorMap),
                 field("id", &T::id),
                 field("name", &T::name),
                 field("themeId", &T::themeId),
                 field("background", &T::background),
                 omit_none("backgroundGradient", &T::backgroundGradient),
                 omit_none("backgroundPicture", &T::backgroundPicture),
                 omit_none("backgroundStyle", &T::backgroundStyle),
                 field("placeholders", &T::placeholders),
                 field_if("textStyles", &T::textStyles, &no_text_styles),
                 if_any("elements", &T::elements),
                 if_true("preserve", &T::preserve)};
};
Q7_RECORD(Section)
  static constexpr auto fields = Fields{field("id", &T::id), field("name", &T::name), field("slideIds", &T::slideIds)};
};
Q7_RECORD(CustomShow)
  static constexpr auto fields = Fields{field("id", &T::id), field("name", &T::name), field("slideIds", &T::slideIds)};
};
Q7_RECORD(ShowRange)
  static constexpr auto fields = Fields{field("from", &T::from).usize(), field("to", &T::to).usize()};
};
Q7_RECORD(ShowSettings)
  static constexpr auto fields =
      Fields{field("useTimings", &T::useTimings), field("loop", &T::loop), field("showNarration", &T::showNarration),
                 field("showAnimation", &T::showAnimation), field("showMediaControls", &T::showMediaControls).defaulted(),
                 omit_none("range", &T::range), omit_none("customShow", &T::customShow)};
};
Q7_RECORD(FooterDate)
  static constexpr auto fields = Fields{field("text", &T::text), omit_none("field", &T::field)};
};
Q7_RECORD(NotesHeaderFooter)
  static constexpr auto fields = Fields{omit_none("header", &T::header), omit_none("footer", &T::footer),
                                            omit_none("date", &T::date), field("pageNumber", &T::pageNumber)};
};
Q7_RECORD(NotesPlaceholder)
  static constexpr auto fields = Fields{field("kind", &T::kind), field("transform", &T::transform)};
};
Q7_RECORD(NotesMaster)
  static constexpr auto fields = Fields{field("placeholders", &T::placeholders)};
};
Q7_RECORD(Deck)
  static constexpr auto fields =
      Fields{field("id", &T::id),
                 field("title", &T::title),
                 field("pageSize", &T::pageSize),
                 omit_none("firstSlideNumber", &T::firstSlideNumber),
                 omit_none("notesSize", &T::notesSize),
                 field("slides", &T::slides),
                 field("theme", &T::theme),
                 if_any("masterThemes", &T::masterThemes),
                 field("masters", &T::masters),
                 field("layouts", &T::layouts),
                 omit_none("show", &T::show),
                 omit_none("notesHeaderFooter", &T::notesHeaderFooter),
                 omit_none("notesMaster", &T::notesMaster),
                 omit_none("handoutMaster", &T::handoutMaster),
                 if_any("sections", &T::sections),
                 if_any("customShows", &T::customShows),
                 if_any("tableStyles", &T::tableStyles),
                 omit_none("readOnlyRecommended", &T::readOnlyRecommended),
                 field("rev", &T::rev)};
};

#undef Q7_RECORD
#undef Q7_UNIT_RECORD

// ---------------------------------------------------------------- forms that are not plain records

namespace detail {
template <class W, class Spacing>
void write_spacing(W& w, const Spacing& s, bool points) {
  if (!points) {
    w.floating(s.value);
    return;
  }
  w.begin_object();
  w.key("points");
  w.floating(s.value);
  w.end_object();
}
}  // namespace detail

template <>
struct WriteOverride<q7::model::TextSpacing> {
  template <class W>
  static void write(W& w, const q7::model::TextSpacing& s) {
    detail::write_spacing(w, s, s.unit == q7::model::TextSpacing::Unit::Points);
  }
};
template <>
struct WriteOverride<q7::model::BulletSize> {
  template <class W>
  static void write(W& w, const q7::model::BulletSize& s) {
    detail::write_spacing(w, s, s.unit == q7::model::BulletSize::Unit::Points);
  }
};

template <>
struct WriteOverride<q7::model::OpaqueReason> {
  template <class W>
  static void write(W& w, const q7::model::OpaqueReason& r) {
    static constexpr std::array<std::string_view, 3> kNames{"chartKind", "noDrawing", "noPreview"};
    w.begin_object();
    w.key("kind");
    w.string(kNames[static_cast<std::size_t>(r.kind)]);
    if (r.kind == q7::model::OpaqueReason::Kind::ChartKind) {
      w.key("value");
      w.string(r.value);
    }
    w.end_object();
  }
};

template <class T, std::size_t N>
struct WriteOverride<std::array<T, N>> {
  template <class W>
  static void write(W& w, const std::array<T, N>& a) {
    w.begin_array();
    for (const T& item : a) write_json(w, item);
    w.end_array();
  }
};

// Name-keyed maps, keys in byte order.
template <class T>
struct WriteOverride<std::map<std::string, T>> {
  template <class W>
  static void write(W& w, const std::map<std::string, T>& map) {
    w.begin_object();
    for (const auto& [key, value] : map) {
      w.key(key);
      write_json(w, value);
    }
    w.end_object();
  }
};

// The shapes of an opaque element are written as complete shape elements.
template <>
struct WriteOverride<std::vector<q7::model::ShapeElement>> {
  template <class W>
  static void write(W& w, const std::vector<q7::model::ShapeElement>& shapes) {
    w.begin_array();
    for (const auto& shape : shapes) {
      w.begin_object();
      detail::write_members(w, shape, "kind", "shape");
      w.end_object();
    }
    w.end_array();
  }
};

}  // namespace platform::json
