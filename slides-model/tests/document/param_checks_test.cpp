#include "slides-model/document/param_checks.hpp"

#include <gtest/gtest.h>

#include "model_fixture.hpp"

namespace q7::model {
namespace {

using testing::params;

std::string check_text(const std::optional<std::string>& result) { return result ? *result : std::string("ok"); }

TEST(ParamChecks, ColourValues) {
  struct Case {
    std::string_view json;
    bool valid;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"null", true}, {R"("#abc")", true}, {R"("#A1b2C3")", true}, {R"("accent6")", true},
           {R"("folHlink")", true}, {R"("#abcd")", false}, {R"("accent7")", false}, {R"("Accent1")", false},
           {R"("")", false}, {"5", false},
       }) {
    SCOPED_TRACE(c.json);
    const auto value = params(c.json);
    EXPECT_EQ(is_valid_color_value(&value), c.valid);
  }
  EXPECT_FALSE(is_valid_color_value(nullptr));
  EXPECT_EQ(normalize_hex_color("#abc"), "#AABBCC");
  EXPECT_EQ(normalize_hex_color("#a1B2c3"), "#A1B2C3");
  EXPECT_FALSE(normalize_hex_color("abc123"));
  EXPECT_FALSE(normalize_hex_color("#12345"));
  EXPECT_FALSE(normalize_hex_color("#12345G"));
  EXPECT_EQ(default_shape_line(), (ShapeLine{"dk1", 9525, "solid"}));
  EXPECT_EQ(first_stop_color(ShapeGradient{0, false, {{100, "#111111", {}}, {0, "#222222", {}}}}), "#111111");
}

TEST(ParamChecks, TransformsInkAndLines) {
  struct Case {
    std::string_view check, json, message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"transform", R"({"x":27273042316900})", "ok"},
           {"transform", R"({"x":27273042316901})", "transform.x is outside the EMU range"},
           {"transform", R"({"x":-27273042329600,"width":1.5})", "transform.width must be a whole number of EMU"},
           {"transform", R"({"x":"1"})", "ok"},
           {"ink", R"({"path":{"width":0,"height":5}})", "path must have a positive whole width and height in EMU"},
           {"ink", R"({"path":{"width":10,"height":10},"points":[{"x":1,"y":1}]})",
            "points must be a list of at least 2 points"},
           {"ink", R"({"path":{"width":10,"height":10},"points":[{"x":3.2,"y":1},{"x":1,"y":1}]})",
            "every point needs whole x and y in EMU"},
           {"ink", R"({"path":{"width":10,"height":10},"points":[{"x":11,"y":0},{"x":1,"y":1}]})",
            "every point must lie inside the path space"},
           {"ink", R"({"path":{"width":10,"height":10},"points":[{"x":10,"y":10},{"x":0,"y":0}],"color":null})",
            "color must be a #RRGGBB colour or a theme colour slot"},
           {"ink", R"({"path":{"width":10,"height":10},"points":[{"x":10,"y":10},{"x":0,"y":0}],"color":"dk1","width":20116801})",
            "width must be a positive whole number of EMU not above 20116800"},
           {"ink", R"({"path":{"width":10,"height":10},"points":[{"x":10,"y":10},{"x":0,"y":0}],"color":"dk1","width":20116800})",
            "ok"},
           {"line", "{}", "line must name color, width or dash"},
           {"line", R"({"colour":"dk1"})", "line must name color, width or dash"},
           {"line", R"({"width":12700.0})", "line.width must be a whole number of EMU from 1 to 20116800"},
           {"line", R"({"width":0})", "line.width must be a whole number of EMU from 1 to 20116800"},
           {"line", R"({"dash":"Solid"})",
            "line.dash must be one of solid, sysDot, sysDash, dash, dashDot, lgDash, lgDashDot, lgDashDotDot"},
           {"line", R"({"color":null})", "ok"},
           {"line", "[]", "line must be an object"},
       }) {
    SCOPED_TRACE(c.json);
    const auto value = params(c.json);
    std::optional<std::string> result;
    if (c.check == "transform") result = check_transform_emu_bounds(value);
    if (c.check == "ink") result = check_ink_params(value);
    if (c.check == "line") result = check_line_param(value);
    EXPECT_EQ(check_text(result), c.message);
  }
  EXPECT_EQ(apply_line_params(std::nullopt, params(R"({"width":25400})")), (ShapeLine{"dk1", 25400, "solid"}));
  EXPECT_EQ(apply_line_params(ShapeLine{"#FF0000", 1, "dash"}, params(R"({"color":null})")),
            (ShapeLine{std::nullopt, 1, "dash"}));
}

TEST(ParamChecks, Predicates) {
  EXPECT_TRUE(gradient_stops_valid(*params(R"([{"position":100,"color":"accent1"},{"position":0,"color":"#fff","alpha":0}])").if_array()));
  for (std::string_view bad : {R"([{"position":100.5,"color":"accent1"}])", R"([{"position":1,"color":"dk1","alpha":50.0}])",
                               R"([{"position":1,"color":"dk1","alpha":null}])", R"([{"position":1,"color":null}])"})
    EXPECT_FALSE(gradient_stops_valid(*params(bad).if_array())) << bad;
  EXPECT_FALSE(any_table_flag_not_boolean(params(R"({"firstRow":1})")));
  EXPECT_TRUE(any_table_flag_not_boolean(params(R"({"lastCol":"yes"})")));
  EXPECT_EQ(opaque_part_from_name("ole"), OpaquePart::Ole);
  EXPECT_FALSE(opaque_part_from_name("Chart"));
  EXPECT_TRUE(picture_recolor_is_empty(PictureRecolor{}));
  std::vector<Element> elements{TextElement{.id = "t"}, PictureElement{.id = "p"}, ShapeElement{.id = "both"},
                                PictureElement{.id = "both"}};
  EXPECT_EQ(first_id_not_a_shape({"t", "p"}, elements), "p");
  EXPECT_FALSE(first_id_not_a_shape({"both", "t"}, elements));
  EXPECT_TRUE(has_self_triggered_animation({Animation{.id = "a", .elementId = "m", .triggeredBy = "m"}}, "m"));
}

TEST(ParamChecks, NamesNumbersAndMembers) {
  struct Case {
    std::string_view name;
    std::optional<u32> number;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"Bookmark 12", 12}, {"Bookmark  +7 ", 7}, {"Bookmark", std::nullopt}, {"bookmark 3", std::nullopt},
           {"Bookmark 4294967295", 4294967295u}, {"Bookmark 4294967296", std::nullopt}, {"Bookmark -1", std::nullopt},
           {"Bookmark 1 2", std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bookmark_default_number(c.name), c.number);
  }
  EXPECT_EQ(placeholder_kind_text(PlaceholderKind::Subtitle), "subtitle");
  EXPECT_EQ(placeholder_kind_text(std::nullopt), "");
  EXPECT_EQ(placeholder_kind_name(Placeholder{.kind = PlaceholderKind::Number}), "number");

  const auto path = params(R"({"kind":"circle","left":0,"top":50,"right":100.5,"bottom":0})");
  EXPECT_TRUE(is_path_gradient_shape(true, path));
  EXPECT_FALSE(is_path_gradient_shape(false, path));
  for (std::string_view bad : {R"({"kind":"circle","left":0,"top":0,"right":0,"bottom":0,"x":1})",
                               R"({"kind":"oval","left":0,"top":0,"right":0,"bottom":0})",
                               R"({"kind":"rect","left":"0","top":0,"right":0,"bottom":0})"})
    EXPECT_FALSE(is_path_gradient_shape(true, params(bad))) << bad;

  const auto object = params(R"({"a":1,"b":[2]})");
  const auto taken = take_member(*object.if_object(), "b");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->first, "b");
  EXPECT_EQ(taken->second, params("[2]"));
  EXPECT_FALSE(take_member(*object.if_object(), "c"));
}

}  // namespace
}  // namespace q7::model
