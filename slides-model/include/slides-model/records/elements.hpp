#pragma once
// Everything drawn on a slide, layout or master: the `Element` union of six
// kinds (shape, text, picture, table, ink, opaque) and the records they hold
// (media links, table rows and cells, table styles, charts, opaque reasons).

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "slides-model/records/basics.hpp"
#include "slides-model/records/text.hpp"

namespace q7::model {

// A shape with optional text.
struct ShapeElement {
  Text id;
  Text preset;
  Transform transform;
  std::optional<Text> fill;
  std::optional<ThemeColorRef> fillTheme;
  std::optional<ShapeLine> line;
  std::optional<ThemeColorRef> lineTheme;
  std::optional<i64> fillAlpha;
  std::optional<i64> lineAlpha;
  std::optional<ShapeGradient> lineGradient;
  std::optional<LineEnd> lineHead, lineTail;
  std::optional<BackgroundGradient> gradient;
  std::optional<PictureFill> pictureFill;
  std::optional<PatternFill> patternFill;
  std::optional<Hyperlink> link;
  Text text;
  std::vector<TextRun> runs;
  std::optional<TextBody> body;
  std::optional<Text> groupId;
  std::optional<Text> altText;
  std::optional<bool> decorative, hidden, noSelect;
  bool flipH = false, flipV = false, lockAspect = false;
  std::optional<ShapeEffects> effects;
  std::vector<ShapePath> paths;
  std::vector<ShapeAdjust> adjust;
  std::optional<std::array<double, 4>> textRect;
  ParagraphAlign align = ParagraphAlign::Left;
  TextAnchor anchor = TextAnchor::Top;
  bool operator==(const ShapeElement&) const = default;
};

// A text box, or a slide placeholder when `placeholder` is set.
struct TextElement {
  Text id;
  Transform transform;
  std::optional<Hyperlink> link;
  Text text;
  std::vector<TextRun> runs;
  std::vector<ParagraphFormat> paragraphs;
  std::optional<TextBody> body;
  std::optional<PlaceholderKind> placeholder;
  std::optional<u32> placeholderIdx;
  bool inherited = false;
  TextStyle style;
  std::optional<Text> groupId;
  std::optional<Text> altText;
  std::optional<bool> decorative, hidden, noSelect;
  std::optional<ShapeLine> line;
  std::optional<ThemeColorRef> lineTheme;
  std::optional<i64> lineAlpha;
  std::optional<ShapeGradient> lineGradient;
  std::optional<Text> fill;
  std::optional<ThemeColorRef> fillTheme;
  std::optional<i64> fillAlpha;
  std::optional<BackgroundGradient> gradient;
  std::optional<PictureFill> pictureFill;
  Text preset;
  std::vector<ShapePath> paths;
  std::optional<std::array<double, 4>> textRect;
  ParagraphAlign align = ParagraphAlign::Left;
  TextAnchor anchor = TextAnchor::Top;
  bool lockAspect = false;
  std::optional<ShapeEffects> effects;
  bool operator==(const TextElement&) const = default;
};

struct MediaBookmark {
  Text name;
  double time = 0;
  bool operator==(const MediaBookmark&) const = default;
};

struct CaptionTrack {
  Text id, label, lang, part;
  bool operator==(const CaptionTrack&) const = default;
};

// The video or audio clip that a picture is the poster of.
struct MediaLink {
  Text kind;
  Text mediaId;
  std::optional<bool> fullScreen, showWhenStopped, loopPlay;
  std::vector<MediaBookmark> bookmarks;
  std::optional<u32> trimStart, trimEnd, fadeIn, fadeOut, volume;
  std::optional<bool> mute, rewind;
  std::vector<CaptionTrack> captions;
  bool operator==(const MediaLink&) const = default;
};

struct PictureElement {
  Text id;
  Transform transform;
  Text mediaId;
  std::optional<Hyperlink> link;
  std::optional<MediaLink> media;
  std::optional<Text> groupId;
  std::optional<Text> altText;
  std::optional<bool> decorative, hidden, noSelect;
  std::optional<Crop> crop;
  Text preset;
  std::vector<ShapePath> paths;
  std::optional<i64> alpha;
  bool flipH = false, flipV = false, lockAspect = false;
  std::optional<ShapeLine> line;
  std::optional<i64> lineAlpha;
  std::optional<ShapeGradient> lineGradient;
  std::optional<ShapeEffects> effects;
  std::optional<PictureRecolor> recolor;
  bool operator==(const PictureElement&) const = default;
};

struct CellBorders {
  std::optional<ShapeLine> left, right, top, bottom, diagonalDown, diagonalUp;
  bool operator==(const CellBorders&) const = default;
  bool empty() const { return *this == CellBorders{}; }
};

struct TableCell {
  Text text;
  std::vector<TextRun> runs;
  // Three states: no fill setting, explicitly no fill (inner none), a colour.
  std::optional<std::optional<Text>> fill;
  CellBorders borders;
  std::optional<i64> gridSpan, rowSpan;
  bool hMerge = false, vMerge = false;
  std::optional<TextAnchor> anchor;
  std::optional<TextInsets> insets;
  std::optional<TextVertical> vertical;
  std::vector<ParagraphFormat> paragraphs;
  bool operator==(const TableCell&) const = default;
};

struct TableRow {
  i64 height = 0;
  std::vector<TableCell> cells;
  bool operator==(const TableRow&) const = default;
};

struct TableElement {
  Text id;
  Transform transform;
  std::vector<i64> columns;
  std::vector<TableRow> rows;
  std::optional<Text> style;
  bool firstRow = false, bandRow = false;
  bool firstCol = false, lastRow = false, lastCol = false, bandCol = false;
  std::optional<Text> groupId;
  std::optional<Text> altText;
  std::optional<bool> decorative, hidden, noSelect;
  bool operator==(const TableElement&) const = default;
};

struct StyleBorders {
  std::optional<ShapeLine> left, right, top, bottom, insideH, insideV;
  bool operator==(const StyleBorders&) const = default;
  bool empty() const { return *this == StyleBorders{}; }
};

struct TableStylePart {
  std::optional<StyleFill> fill;
  std::optional<Text> ink;
  std::optional<bool> bold, italic;
  StyleBorders borders;
  bool operator==(const TableStylePart&) const = default;
};

struct TableStyleParts {
  std::optional<TableStylePart> wholeTbl, band1V, band2V, band1H, band2H, lastCol, firstCol, lastRow, firstRow,
      seCell, swCell, neCell, nwCell;
  bool operator==(const TableStyleParts&) const = default;
  bool empty() const { return *this == TableStyleParts{}; }
};

struct TableStyle {
  Text id, name;
  std::optional<StyleFill> background;
  std::optional<ShapeGradient> backgroundGradient;
  std::optional<ShapeEffects> backgroundEffects;
  TableStyleParts parts;
  bool operator==(const TableStyle&) const = default;
};

// A freehand stroke.
struct InkElement {
  Text id;
  Transform transform;
  PathSpace path;
  std::vector<SlidePoint> points;
  Text color;
  i64 width = 0;
  std::optional<Text> groupId;
  std::optional<Text> altText;
  std::optional<bool> decorative, hidden, noSelect;
  bool operator==(const InkElement&) const = default;
};

// ---------------------------------------------------------------- charts

enum class ChartKind : std::uint8_t { Column, Bar, Line, Pie, Doughnut, Area, Scatter };
enum class ChartGrouping : std::uint8_t { Standard, Stacked, PercentStacked };
enum class ChartLegend : std::uint8_t { Left, Right, Top, Bottom };

struct ChartSeries {
  std::optional<Text> name, color;
  std::vector<std::optional<double>> values;
  std::vector<std::optional<double>> x;
  std::vector<std::optional<Text>> points;
  bool noLine = false, noMarkers = false;
  std::optional<Text> symbol;
  std::optional<i64> markerSize, lineWidth;
  std::vector<std::optional<Text>> words;
  bool operator==(const ChartSeries&) const = default;
};

struct ChartAxis {
  double min = 0, max = 0, unit = 0;
  std::optional<Text> format;
  std::vector<Text> ticks;
  bool deleted = false, noLine = false;
  bool operator==(const ChartAxis&) const = default;
};

struct ChartBox {
  double x = 0, y = 0;
  std::optional<double> width, height;
  bool edge = false, inner = false;
  bool operator==(const ChartBox&) const = default;
};

struct ChartText {
  std::optional<double> size;
  std::optional<bool> bold, italic;
  std::optional<Text> color;
  std::optional<ThemeColorRef> colorTheme;
  std::optional<Text> family;
  bool operator==(const ChartText&) const = default;
};

struct ChartLayer {
  ChartKind kind = ChartKind::Column;
  std::vector<ChartSeries> series;
  std::optional<ChartGrouping> grouping;
  i64 gap = 150;
  std::optional<i64> overlap;
  bool labels = false;
  std::optional<ChartAxis> axis;
  bool operator==(const ChartLayer&) const = default;
};

struct ChartView {
  ChartKind kind = ChartKind::Column;
  std::vector<Text> categories;
  std::vector<ChartSeries> series;
  std::optional<Text> title;
  std::vector<std::optional<double>> titleSizes;
  std::optional<ChartLegend> legend;
  bool gridlines = false, labels = false;
  ChartAxis axis;
  i64 gap = 150;
  std::optional<ChartGrouping> grouping;
  std::optional<i64> overlap;
  bool varyColors = false;
  i64 firstSlice = 0;
  std::optional<i64> hole;
  std::optional<ChartAxis> xAxis;
  std::vector<Text> palette;
  std::optional<i64> gridWidth;
  std::optional<Text> gridColor, axisColor;
  std::optional<ThemeColorRef> gridTheme, axisTheme;
  std::optional<Text> plotFill;
  bool categoriesDeleted = false;
  std::map<std::string, ChartBox> layout;
  std::optional<Text> labelFormat;
  std::optional<double> categoryRotation;
  std::map<std::string, ChartText> text;
  std::vector<ChartLayer> combo;
  bool operator==(const ChartView&) const = default;
};

// ---------------------------------------------------------------- opaque content

enum class OpaquePart : std::uint8_t { Chart, Smartart, Equation, Ole, Other };

// Why an element has no modelled drawing; adjacently tagged ("kind", "value").
struct OpaqueReason {
  enum class Kind : std::uint8_t { ChartKind, NoDrawing, NoPreview };
  Kind kind = Kind::NoDrawing;
  Text value;  // ChartKind only
  bool operator==(const OpaqueReason&) const = default;
};

struct OpaqueElement {
  Text id;
  Transform transform;
  OpaquePart part = OpaquePart::Other;
  bool flipH = false, flipV = false;
  std::optional<Text> title, preview;
  std::optional<Text> groupId;
  std::optional<Text> altText;
  std::optional<bool> decorative, hidden, noSelect;
  std::vector<ShapeElement> shapes;
  std::optional<Text> equation;
  std::optional<ChartView> chart;
  std::optional<OpaqueReason> reason;
  bool operator==(const OpaqueElement&) const = default;
};

// Tagged by "kind": shape, text, picture, table, ink, opaque.
struct Element : std::variant<ShapeElement, TextElement, PictureElement, TableElement, InkElement, OpaqueElement> {
  using variant::variant;
};

// The id and group id every kind carries.
const Text& element_id(const Element& element);
const std::optional<Text>& element_group_id(const Element& element);
void set_element_id(Element& element, Text id);
void set_element_group_id(Element& element, std::optional<Text> group_id);

}  // namespace q7::model
