#pragma once
// The deck document and the records only slides, layouts, masters, themes
// and the deck hold: transitions, animations, comments, themes with their
// colour, font and format schemes, sections, custom shows, show settings and
// the notes and handout masters. Records refer to each other by id texts.

#include <optional>
#include <variant>
#include <vector>

#include "slides-model/records/basics.hpp"
#include "slides-model/records/elements.hpp"
#include "slides-model/records/text.hpp"

namespace q7::model {

struct Transition {
  Text kind;
  std::optional<Text> option;
  u32 duration = 0;
  std::optional<Text> sound;
  bool soundLoop = false;
  bool advanceOnClick = false;
  std::optional<u32> advanceAfter;
  std::optional<u32> spokes;
  bool operator==(const Transition&) const = default;
};

struct MotionPath {
  std::vector<PathCommand> commands;
  std::optional<Text> editMode;
  std::optional<double> angle;
  std::optional<Text> pointTypes;
  std::optional<SlideShare> center;
  double accelerate = 0, decelerate = 0;
  bool operator==(const MotionPath&) const = default;
};

struct Animation {
  Text id, elementId, effect, trigger;
  u32 duration = 0;
  std::optional<Text> direction;
  std::optional<ParagraphRange> paragraphs;
  std::optional<MotionPath> motion;
  std::optional<Text> triggeredBy;
  bool operator==(const Animation&) const = default;
};

struct CommentReply {
  Text id, author, created, text;
  bool operator==(const CommentReply&) const = default;
};

struct Comment {
  Text id, author, created, text;
  std::optional<Text> elementId;
  std::optional<SlidePoint> position;
  bool resolved = false;
  std::vector<CommentReply> replies;
  bool operator==(const Comment&) const = default;
};

// ---------------------------------------------------------------- themes

// The slot each logical colour stands for.
struct ColorMapping {
  Text bg1, tx1, bg2, tx2;
  bool operator==(const ColorMapping&) const = default;
};

struct ThemeColors {
  Text dk1, lt1, dk2, lt2, accent1, accent2, accent3, accent4, accent5, accent6, hlink, folHlink;
  bool operator==(const ThemeColors&) const = default;
};

struct ScriptFont {
  Text script, typeface;
  bool operator==(const ScriptFont&) const = default;
};

struct ScriptFonts {
  std::optional<Text> eastAsian, complex;
  std::vector<ScriptFont> scripts;
  bool operator==(const ScriptFonts&) const = default;
  bool empty() const { return *this == ScriptFonts{}; }
};

struct ThemeFonts {
  Text major, minor;
  ScriptFonts majorScripts, minorScripts;
  bool operator==(const ThemeFonts&) const = default;
};

struct ThemeStop {
  double position = 0;
  StyleColor color;
  bool operator==(const ThemeStop&) const = default;
};

struct FillSolid {
  StyleColor color;
  bool operator==(const FillSolid&) const = default;
};
struct FillGradient {
  double angle = 0;
  bool scaled = false;
  std::optional<GradientPath> path;
  std::vector<ThemeStop> stops;
  bool operator==(const FillGradient&) const = default;
};
struct FillNone {
  bool operator==(const FillNone&) const = default;
};
struct FillOther {
  bool operator==(const FillOther&) const = default;
};
// Tagged by "kind": solid, gradient, none, other.
struct ThemeFillStyle : std::variant<FillSolid, FillGradient, FillNone, FillOther> {
  using variant::variant;
};

struct ThemeLineStyle {
  i64 width = 0;
  Text dash;
  std::optional<StyleColor> color;
  bool operator==(const ThemeLineStyle&) const = default;
};

struct ThemeShadow {
  Text kind;
  i64 blur = 0, distance = 0;
  double direction = 0;
  StyleColor color;
  bool operator==(const ThemeShadow&) const = default;
};

struct ThemeGlow {
  i64 radius = 0;
  StyleColor color;
  bool operator==(const ThemeGlow&) const = default;
};

struct ThemeEffectStyle {
  std::optional<ThemeShadow> shadow;
  std::optional<ThemeGlow> glow;
  std::optional<ShapeSoftEdges> softEdges;
  std::optional<ShapeReflection> reflection;
  bool operator==(const ThemeEffectStyle&) const = default;
};

struct ThemeFormats {
  std::vector<ThemeFillStyle> fills;
  std::vector<ThemeLineStyle> lines;
  std::vector<ThemeEffectStyle> effects;
  bool operator==(const ThemeFormats&) const = default;
};

struct Theme {
  Text id, name;
  ThemeColors colors;
  ThemeFonts fonts;
  Text colorsId, fontsId;
  u32 variant = 1;
  std::optional<ThemeFormats> formats;
  bool operator==(const Theme&) const = default;
};

// ---------------------------------------------------------------- slides, layouts, masters

struct Slide {
  std::optional<ColorMapping> colorMap;
  Text id;
  Text layoutId;
  std::vector<Element> elements;
  Text notes;
  bool hidden = false;
  Transition transition;
  std::optional<Text> background;
  std::optional<BackgroundGradient> backgroundGradient;
  std::optional<i64> backgroundAlpha;
  std::optional<PictureFill> backgroundPicture;
  std::vector<Animation> animations;
  std::vector<Comment> comments;
  bool hidesMasterShapes = false;
  bool operator==(const Slide&) const = default;
};

// A layout's own text colour is kept beside its JSON fields.
struct Layout {
  std::optional<ColorMapping> colorMap;
  Text id, name, masterId;
  std::optional<Text> layoutType;
  std::vector<Placeholder> placeholders;
  std::optional<Text> background;
  std::optional<BackgroundGradient> backgroundGradient;
  std::optional<PictureFill> backgroundPicture;
  std::vector<Element> elements;
  bool hidesMasterShapes = false;
  std::optional<Text> own_text_color;
  bool operator==(const Layout&) const = default;
};

struct Master {
  std::optional<ColorMapping> colorMap;
  Text id, name, themeId;
  Text background;
  std::optional<BackgroundGradient> backgroundGradient;
  std::optional<PictureFill> backgroundPicture;
  std::optional<u8> backgroundStyle;
  std::vector<Placeholder> placeholders;
  MasterTextStyles textStyles;
  std::vector<Element> elements;
  bool preserve = false;
  bool operator==(const Master&) const = default;
};

// ---------------------------------------------------------------- the deck

struct Section {
  Text id, name;
  std::vector<Text> slideIds;
  bool operator==(const Section&) const = default;
};

struct CustomShow {
  u64 id = 0;
  Text name;
  std::vector<Text> slideIds;
  bool operator==(const CustomShow&) const = default;
};

struct ShowRange {
  u64 from = 0, to = 0;
  bool operator==(const ShowRange&) const = default;
};

struct ShowSettings {
  bool useTimings = false, loop = false, showNarration = false, showAnimation = false;
  bool showMediaControls = false;
  std::optional<ShowRange> range;
  std::optional<u64> customShow;
  bool operator==(const ShowSettings&) const = default;
};

struct FooterDate {
  Text text;
  std::optional<Text> field;
  bool operator==(const FooterDate&) const = default;
};

struct NotesHeaderFooter {
  std::optional<Text> header, footer;
  std::optional<FooterDate> date;
  bool pageNumber = false;
  bool operator==(const NotesHeaderFooter&) const = default;
};

enum class NotesPlaceholderKind : std::uint8_t { Header, Date, SlideImage, Body, Footer, PageNumber };

struct NotesPlaceholder {
  NotesPlaceholderKind kind = NotesPlaceholderKind::Header;
  Transform transform;
  bool operator==(const NotesPlaceholder&) const = default;
};

struct NotesMaster {
  std::vector<NotesPlaceholder> placeholders;
  bool operator==(const NotesMaster&) const = default;
};

struct Deck {
  Text id, title;
  PageSize pageSize;
  std::optional<u32> firstSlideNumber;
  std::optional<PageSize> notesSize;
  std::vector<Slide> slides;
  Theme theme;
  std::vector<Theme> masterThemes;
  std::vector<Master> masters;
  std::vector<Layout> layouts;
  std::optional<ShowSettings> show;
  std::optional<NotesHeaderFooter> notesHeaderFooter;
  std::optional<NotesMaster> notesMaster, handoutMaster;
  std::vector<Section> sections;
  std::vector<CustomShow> customShows;
  std::vector<TableStyle> tableStyles;
  std::optional<bool> readOnlyRecommended;
  u64 rev = 0;
  bool operator==(const Deck&) const = default;
};

}  // namespace q7::model
