#include "slides-model/records/deck_json.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace q7::model {
namespace {

std::string text_of(const platform::json::Value& value) { return compact_json_text(value); }

Transform frame() { return Transform{1, 2, 3, 4, 90}; }

TEST(DeckJson, WritesSmallRecordsWithTheirOmissions) {
  struct Case {
    std::string name;
    platform::json::Value value;
    std::string_view expected;
  };
  ShapePath unfilled{"M 0 0 L 100 100", false, true};
  ShapeLine no_color{std::nullopt, 12700, "solid"};
  ThemeColorRef ref{"accent1", {}, std::nullopt};
  TextRun bold_off{.text = "a", .bold = false};
  ParagraphFormat plain;
  Placeholder bare{.idx = 3, .kind = PlaceholderKind::Body};
  Transition none{.kind = "none", .duration = 2000, .advanceOnClick = true};
  for (Case& c : std::vector<Case>{
           {"page size", page_size_to_json_value(PageSize{1, 2}), R"({"height":2,"width":1})"},
           {"placeholder", placeholder_to_json_value(bare), R"({"fontSize":null,"idx":3,"kind":"body","transform":null})"},
           {"animation",
            animation_to_json_value(Animation{"a1", "e1", "fade", "on-click", 500, {}, {}, {}, {}}),
            R"({"duration":500,"effect":"fade","elementId":"e1","id":"a1","trigger":"on-click"})"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text_of(c.value), c.expected);
  }
  // Records nested in a slide and an element.
  Slide slide{.id = "s1", .layoutId = "l1", .transition = none};
  EXPECT_EQ(text_of(slide_to_json_value(slide)),
            R"({"elements":[],"hidden":false,"id":"s1","layoutId":"l1","notes":"",)"
            R"("transition":{"advanceAfter":null,"advanceOnClick":true,"duration":2000,"kind":"none","option":null,)"
            R"("sound":null,"soundLoop":false}})");
  ShapeElement shape{.id = "s1-2", .preset = "", .transform = frame(), .fillTheme = ref, .line = no_color};
  shape.paths.push_back(unfilled);
  shape.runs.push_back(bold_off);
  EXPECT_EQ(text_of(element_to_json_value(Element(shape))),
            R"({"fill":null,"fillTheme":{"slot":"accent1"},"groupId":null,"id":"s1-2","kind":"shape",)"
            R"("line":{"color":null,"dash":"solid","width":12700},"paths":[{"d":"M 0 0 L 100 100","fill":false}],)"
            R"("preset":"","runs":[{"bold":false,"text":"a"}],"text":"",)"
            R"("transform":{"height":4,"rotation":90.0,"width":3,"x":1,"y":2}})");
  TextElement box{.id = "t", .transform = frame(), .text = "", .style = TextStyle{"Calibri", 18, "#000000"}};
  box.align = ParagraphAlign::Center;
  box.paragraphs.push_back(plain);
  EXPECT_EQ(text_of(element_to_json_value(Element(box))),
            R"({"align":"center","groupId":null,"id":"t","inherited":false,"kind":"text","paragraphs":[{}],)"
            R"("placeholder":null,"style":{"color":"#000000","fontFamily":"Calibri","fontSize":18.0},"text":"",)"
            R"("transform":{"height":4,"rotation":90.0,"width":3,"x":1,"y":2}})");
}

TEST(DeckJson, KeepsThreeStateCellFillsAndSpacingForms) {
  TableCell unset{.text = "a"};
  TableCell none{.text = "b", .fill = std::optional<Text>()};
  TableCell red{.text = "c", .fill = std::optional<Text>("#FF0000")};
  red.borders.bottom = ShapeLine{"dk1", 9525, "solid"};
  TableElement table{.id = "t", .transform = frame(), .columns = {10}, .rows = {TableRow{5, {unset, none, red}}}};
  EXPECT_EQ(text_of(element_to_json_value(Element(table))),
            R"({"bandRow":false,"columns":[10],"firstRow":false,"groupId":null,"id":"t","kind":"table",)"
            R"("rows":[{"cells":[{"text":"a"},{"fill":null,"text":"b"},)"
            R"({"borders":{"bottom":{"color":"dk1","dash":"solid","width":9525}},"fill":"#FF0000","text":"c"}],)"
            R"("height":5}],"transform":{"height":4,"rotation":90.0,"width":3,"x":1,"y":2}})");

  TextElement spaced{.id = "t", .transform = frame(), .text = "x", .style = TextStyle{"F", 10, "dk1"}};
  ParagraphFormat p;
  p.lineSpacing = TextSpacing{TextSpacing::Unit::Lines, 1.5};
  p.spaceBefore = TextSpacing{TextSpacing::Unit::Points, 12};
  p.bullet = ParagraphBullet(BulletChar{"-", std::nullopt});
  p.tabs.push_back(TabStop{914400, TabAlign::Left});
  p.tabs.push_back(TabStop{914400, TabAlign::Right});
  spaced.paragraphs.push_back(p);
  const std::string text = text_of(element_to_json_value(Element(spaced)));
  EXPECT_NE(text.find(R"("paragraphs":[{"bullet":{"char":"-","kind":"char"},"lineSpacing":1.5,)"
                      R"("spaceBefore":{"points":12.0},"tabs":[{"position":914400},{"align":"right","position":914400}]}])"),
            std::string::npos)
      << text;
}

TEST(DeckJson, WritesNonFiniteFloatsAsNullAndOpaqueShapesWithTheirKind) {
  OpaqueElement opaque{.id = "o", .transform = frame(), .part = OpaquePart::Smartart};
  opaque.shapes.push_back(ShapeElement{.id = "o1", .preset = "rect", .transform = frame(), .text = ""});
  opaque.reason = OpaqueReason{OpaqueReason::Kind::ChartKind, "radar"};
  opaque.transform.rotation = std::numeric_limits<double>::infinity();
  const std::string text = text_of(element_to_json_value(Element(opaque)));
  EXPECT_NE(text.find(R"("shapes":[{"fill":null,"groupId":null,"id":"o1","kind":"shape","preset":"rect")"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("reason":{"kind":"chartKind","value":"radar"})"), std::string::npos);
  EXPECT_NE(text.find(R"("rotation":null)"), std::string::npos);

  MotionPath path{.commands = {PathMove{0.5, 0.25}, PathClose{}}, .accelerate = -0.0, .decelerate = std::nan("")};
  Animation animated{"a", "e", "path-custom", "on-click", 1, {}, {}, path, {}};
  EXPECT_EQ(text_of(animation_to_json_value(animated)),
            R"({"duration":1,"effect":"path-custom","elementId":"e","id":"a",)"
            R"("motion":{"commands":[{"op":"move","x":0.5,"y":0.25},{"op":"close"}],"decelerate":null},"trigger":"on-click"})");
}

TEST(DeckJson, DeckContainersLeaveOutEmptyParts) {
  Deck deck;
  deck.id = "deck1";
  deck.title = "T";
  deck.pageSize = {10, 20};
  deck.theme.id = "th";
  deck.readOnlyRecommended = false;
  Master master{.id = "m", .name = "M", .themeId = "th", .background = ""};
  deck.masters.push_back(master);
  const std::string text = deck_to_compact_text(deck);
  EXPECT_EQ(text,
            R"({"id":"deck1","layouts":[],"masters":[{"background":"","id":"m","name":"M","placeholders":[],"themeId":"th"}],)"
            R"("pageSize":{"height":20,"width":10},"readOnlyRecommended":false,"rev":0,"slides":[],)"
            R"("theme":{"colors":{"accent1":"","accent2":"","accent3":"","accent4":"","accent5":"","accent6":"",)"
            R"("dk1":"","dk2":"","folHlink":"","hlink":"","lt1":"","lt2":""},"colorsId":"","fonts":{"major":"","minor":""},)"
            R"("fontsId":"","id":"th","name":"","variant":1},"title":"T"})");
  EXPECT_EQ(compact_json_text(deck_to_json_value(deck)), text);
  deck.masters[0].textStyles.other.push_back(LevelStyle{.level = 0, .bold = true});
  EXPECT_NE(deck_to_compact_text(deck).find(R"("textStyles":{"other":[{"bold":true,"level":0}]})"), std::string::npos);
}

TEST(DeckJson, SlidePictureTextLeavesOutWhatThePictureDoesNotShow) {
  Slide slide{.id = "s", .layoutId = "l", .notes = "hello", .hidden = true};
  slide.transition.kind = "fade";
  slide.comments.push_back(Comment{.id = "c", .author = "a", .created = "t", .text = "x"});
  EXPECT_EQ(slide_picture_to_compact_text(slide), R"({"elements":[],"id":"s","layoutId":"l"})");
  slide.background = "#FF0000";
  EXPECT_EQ(slide_picture_to_compact_text(slide), R"({"background":"#FF0000","elements":[],"id":"s","layoutId":"l"})");
}

}  // namespace
}  // namespace q7::model
