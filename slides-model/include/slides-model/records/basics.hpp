#pragma once
// The small records of the deck model that bigger ones hold: geometry
// (transforms, sizes, points, paths), links, outlines, colours and fills,
// and effects. Records are plain owned values: a copy is deep and equality is
// structural (a float that is not a number equals nothing, -0 equals 0).
// Units: EMU for lengths, degrees for angles, whole percent for alphas,
// shares (0..1) for crops.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace q7::model {

using i64 = std::int64_t;
using u8 = std::uint8_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;
using Text = std::string;
using TextPair = std::array<std::string, 2>;

// ---------------------------------------------------------------- geometry

struct Transform {
  i64 x = 0, y = 0, width = 0, height = 0;
  double rotation = 0;
  bool operator==(const Transform&) const = default;
};

struct PageSize {
  i64 width = 0, height = 0;
  bool operator==(const PageSize&) const = default;
};

// The coordinate space of an ink stroke's points.
struct PathSpace {
  i64 width = 0, height = 0;
  bool operator==(const PathSpace&) const = default;
};

struct Crop {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Crop&) const = default;
};

struct SlidePoint {
  i64 x = 0, y = 0;
  bool operator==(const SlidePoint&) const = default;
};

// A point as shares of the slide's width and height.
struct SlideShare {
  double x = 0, y = 0;
  bool operator==(const SlideShare&) const = default;
};

// One path of a custom geometry; `d` is path data in percent of the box.
struct ShapePath {
  Text d;
  bool fill = true;
  bool stroke = true;
  bool operator==(const ShapePath&) const = default;
};

struct ShapeAdjust {
  Text name, formula;
  bool operator==(const ShapeAdjust&) const = default;
};

// ---------------------------------------------------------------- links

struct UrlLink {
  Text url;
  bool operator==(const UrlLink&) const = default;
};
struct SlideLink {
  Text slideId;
  bool operator==(const SlideLink&) const = default;
};
struct JumpLink {
  Text jump;
  bool operator==(const JumpLink&) const = default;
};
struct MacroLink {
  Text name;
  bool operator==(const MacroLink&) const = default;
};
// Tagged by "kind": url, slide, jump, macro.
struct Hyperlink : std::variant<UrlLink, SlideLink, JumpLink, MacroLink> {
  using variant::variant;
};

// One step of a motion path, tagged by "op".
struct PathMove {
  double x = 0, y = 0;
  bool operator==(const PathMove&) const = default;
};
struct PathLine {
  double x = 0, y = 0;
  bool operator==(const PathLine&) const = default;
};
struct PathCurve {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
  bool operator==(const PathCurve&) const = default;
};
struct PathClose {
  bool operator==(const PathClose&) const = default;
};
struct PathCommand : std::variant<PathMove, PathLine, PathCurve, PathClose> {
  using variant::variant;
};

// ---------------------------------------------------------------- outlines

struct ShapeLine {
  std::optional<Text> color;  // "#RRGGBB" or a theme slot; none: no colour of its own
  i64 width = 0;
  Text dash;
  bool operator==(const ShapeLine&) const = default;
};

struct LineEnd {
  Text kind, width, length;
  bool operator==(const LineEnd&) const = default;
};

// ---------------------------------------------------------------- colours

struct ColorOp {
  Text op;
  i64 value = 0;
  bool operator==(const ColorOp&) const = default;
};
struct StyleColorOp {
  Text op;
  i64 value = 0;
  bool operator==(const StyleColorOp&) const = default;
};

// A colour taken from the theme: a slot, its transforms and the alias
// (bg1, tx1, bg2, tx2) it was named by.
struct ThemeColorRef {
  Text slot;
  std::vector<ColorOp> ops;
  std::optional<Text> scheme;
  bool operator==(const ThemeColorRef&) const = default;
};

// The colour of a style; no base colour stands for the placeholder colour.
struct StyleColor {
  std::optional<Text> color;
  std::vector<StyleColorOp> ops;
  std::optional<i64> alpha;
  bool operator==(const StyleColor&) const = default;
};

struct StyleFill {
  std::optional<Text> color;
  std::optional<i64> alpha;
  bool operator==(const StyleFill&) const = default;
};

struct GradientStop {
  double position = 0;
  Text color;
  std::optional<i64> alpha;
  bool operator==(const GradientStop&) const = default;
};

struct ShapeGradient {
  double angle = 0;
  bool scaled = false;
  std::vector<GradientStop> stops;
  bool operator==(const ShapeGradient&) const = default;
};

struct GradientPath {
  Text kind;
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const GradientPath&) const = default;
};

// A gradient with an optional path: linear without one.
struct BackgroundGradient {
  double angle = 0;
  bool scaled = false;
  std::vector<GradientStop> stops;
  std::optional<GradientPath> path;
  bool operator==(const BackgroundGradient&) const = default;
};

struct PatternFill {
  Text preset, foreground, background;
  std::optional<i64> foregroundAlpha, backgroundAlpha;
  bool operator==(const PatternFill&) const = default;
};

struct ColorChange {
  Text from, to;
  std::optional<i64> toAlpha;
  bool ignoreAlpha = false;
  bool operator==(const ColorChange&) const = default;
};

struct PictureTile {
  i64 x = 0, y = 0;
  double scaleX = 0, scaleY = 0;
  Text flip, align;
  bool operator==(const PictureTile&) const = default;
};

struct PictureFill {
  Text mediaId;
  std::optional<Crop> crop, stretch;
  std::optional<PictureTile> tile;
  std::optional<i64> alpha;
  std::optional<TextPair> duotone;
  bool operator==(const PictureFill&) const = default;
};

struct PictureRecolor {
  bool grayscale = false;
  std::optional<TextPair> duotone;
  std::optional<double> brightness, contrast;
  std::optional<ColorChange> colorChange;
  bool operator==(const PictureRecolor&) const = default;
};

// ---------------------------------------------------------------- effects

enum class ShadowKind : std::uint8_t { Outer, Inner, Preset };

struct ShapeShadow {
  ShadowKind kind = ShadowKind::Outer;
  std::optional<i64> preset;
  Text color;
  i64 alpha = 0, blur = 0, distance = 0, direction = 0;
  std::optional<i64> scaleX, scaleY;
  bool operator==(const ShapeShadow&) const = default;
};

struct ShapeReflection {
  i64 alpha = 0, size = 0, blur = 0, distance = 0;
  std::optional<i64> direction;
  bool operator==(const ShapeReflection&) const = default;
};

struct ShapeGlow {
  Text color;
  i64 alpha = 0, radius = 0;
  bool operator==(const ShapeGlow&) const = default;
};

struct ShapeSoftEdges {
  i64 radius = 0;
  bool operator==(const ShapeSoftEdges&) const = default;
};

struct FillOverlay {
  Text blend;
  std::optional<Text> color;
  std::optional<i64> alpha;
  std::optional<ShapeGradient> gradient;
  bool operator==(const FillOverlay&) const = default;
};

struct ShapeEffects {
  std::optional<ShapeShadow> shadow;
  std::optional<ShapeReflection> reflection;
  std::optional<ShapeGlow> glow;
  std::optional<ShapeSoftEdges> softEdges;
  std::optional<FillOverlay> fillOverlay;
  bool operator==(const ShapeEffects&) const = default;
};

}  // namespace q7::model
