#pragma once
// Text records of the deck model: text bodies, formatted runs, paragraph
// formats with bullets, spacing and tab stops, level styles, master text
// styles, the whole-element text style and placeholders of layouts and
// masters. Text is one UTF-8 string whose lines are paragraphs; positions in
// operations count UTF-16 code units.

#include <optional>
#include <variant>
#include <vector>

#include "slides-model/records/basics.hpp"

namespace q7::model {

enum class ParagraphAlign : std::uint8_t { Left, Center, Right, Justify };
enum class TabAlign : std::uint8_t { Left, Center, Right, Decimal };
enum class TextAnchor : std::uint8_t { Top, Middle, Bottom };
enum class TextVertical : std::uint8_t { Horz, Vert, Vert270, WordArtVert, EaVert, MongolianVert, WordArtVertRtl };
enum class TextAutofit : std::uint8_t { None, Shrink, Resize };
enum class TextCap : std::uint8_t { None, All, Small };
enum class ThemeFontSlot : std::uint8_t { Major, Minor };
enum class PlaceholderKind : std::uint8_t { Title, Subtitle, Body, Picture, Date, Footer, Number };

struct TextInsets {
  i64 left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const TextInsets&) const = default;
};

struct TextColumns {
  u8 count = 0;
  i64 spacing = 0;
  bool operator==(const TextColumns&) const = default;
};

// Body properties; a field is set only where it differs from its default.
struct TextBody {
  std::optional<TextInsets> insets;
  std::optional<TextColumns> columns;
  std::optional<TextVertical> vertical;
  std::optional<TextAutofit> autofit;
  std::optional<bool> wrap;
  std::optional<u32> fontScale, lineSpacingReduction;
  bool operator==(const TextBody&) const = default;
};

struct TextRun {
  Text text;
  std::optional<bool> bold, italic, underline, strike;
  std::optional<double> size;
  std::optional<Text> font;
  std::optional<ThemeFontSlot> fontTheme;
  std::optional<Text> eastAsianFont, complexFont, color;
  std::optional<ThemeColorRef> colorTheme;
  std::optional<double> baseline;
  std::optional<Text> highlight;
  std::optional<double> spacing;
  std::optional<Hyperlink> link;
  std::optional<Text> field, lang;
  std::optional<i64> colorAlpha;
  std::optional<TextCap> cap;
  std::optional<bool> fillNone;
  std::optional<Text> underlineStyle, strikeStyle;
  bool operator==(const TextRun&) const = default;
};

// Line spacing and paragraph spacing: a multiple of single spacing (a bare
// number in JSON) or points ({"points": n}).
struct TextSpacing {
  enum class Unit : std::uint8_t { Lines, Points };
  Unit unit = Unit::Lines;
  double value = 0;
  bool operator==(const TextSpacing&) const = default;
};

// Bullet size: a share of the text size (a bare number) or points.
struct BulletSize {
  enum class Unit : std::uint8_t { Scale, Points };
  Unit unit = Unit::Scale;
  double value = 0;
  bool operator==(const BulletSize&) const = default;
};

struct TabStop {
  i64 position = 0;
  TabAlign align = TabAlign::Left;
  bool operator==(const TabStop&) const = default;
};

struct BulletNone {
  bool operator==(const BulletNone&) const = default;
};
struct BulletChar {
  Text chars;  // JSON "char"
  std::optional<Text> font;
  bool operator==(const BulletChar&) const = default;
};
struct BulletNumber {
  Text scheme;
  std::optional<u32> startAt;
  bool operator==(const BulletNumber&) const = default;
};
// Tagged by "kind": none, char, number.
struct ParagraphBullet : std::variant<BulletNone, BulletChar, BulletNumber> {
  using variant::variant;
};

struct ParagraphFormat {
  u8 level = 0;
  std::optional<ParagraphBullet> bullet;
  std::optional<TextSpacing> lineSpacing, spaceBefore, spaceAfter;
  std::optional<ParagraphAlign> align;
  bool rtl = false;
  std::optional<i64> marginLeft, indent;
  std::optional<Text> bulletColor;
  std::optional<BulletSize> bulletSize;
  std::vector<TabStop> tabs;
  bool operator==(const ParagraphFormat&) const = default;
  bool is_default() const { return *this == ParagraphFormat{}; }
};

struct ParagraphRange {
  u32 start = 0, end = 0;
  bool operator==(const ParagraphRange&) const = default;
};

struct LevelStyle {
  u8 level = 0;
  std::optional<ParagraphBullet> bullet;
  std::optional<i64> marginLeft, indent;
  std::optional<ParagraphAlign> align;
  std::optional<TextSpacing> lineSpacing, spaceBefore, spaceAfter;
  std::optional<Text> bulletColor;
  std::optional<BulletSize> bulletSize;
  std::vector<TabStop> tabs;
  std::optional<double> size;
  std::optional<Text> font, color;
  std::optional<bool> bold, italic, caps;
  bool operator==(const LevelStyle&) const = default;
};

struct MasterTextStyles {
  std::vector<LevelStyle> title, body, other;
  bool operator==(const MasterTextStyles&) const = default;
  bool empty() const { return title.empty() && body.empty() && other.empty(); }
};

// The text look of a whole text element.
struct TextStyle {
  Text fontFamily;
  double fontSize = 0;
  Text color;
  std::optional<ThemeColorRef> colorTheme;
  std::optional<bool> bold, italic, caps;
  std::optional<ShapeLine> outline;
  std::optional<BackgroundGradient> gradient;
  std::optional<ShapeEffects> effects;
  bool operator==(const TextStyle&) const = default;
};

// A placeholder of a layout or master. Its own text colour is kept beside
// the JSON fields: no JSON form carries it and equality leaves it out.
struct Placeholder {
  static constexpr u32 kNoIndex = 0xFFFFFFFFu;
  u32 idx = 0;
  PlaceholderKind kind = PlaceholderKind::Title;
  std::optional<Transform> transform;
  std::optional<double> fontSize;
  std::optional<ParagraphAlign> align;
  std::optional<TextAnchor> anchor;
  std::vector<LevelStyle> levels;
  std::optional<Text> own_text_color;

  bool operator==(const Placeholder& o) const {
    return idx == o.idx && kind == o.kind && transform == o.transform && fontSize == o.fontSize && align == o.align &&
           anchor == o.anchor && levels == o.levels;
  }
};

}  // namespace q7::model
