#include "slides-model/document/paragraph_params.hpp"

#include <gtest/gtest.h>

#include "model_fixture.hpp"

namespace q7::model {
namespace {

using testing::params;

constexpr std::string_view kLevel = "level must be a whole number from 0 to 8, promote or demote";
constexpr std::string_view kBullet =
    "bullet must be {kind: none}, {kind: char, char, font?} or {kind: number, scheme, startAt?}, or null";
constexpr std::string_view kScheme =
    "bullet.scheme must be one of arabicPeriod, arabicParenR, arabicParenBoth, alphaLcPeriod, alphaUcPeriod, "
    "alphaLcParenR, alphaUcParenR, romanLcPeriod, romanUcPeriod";
constexpr std::string_view kStart = "bullet.startAt must be a whole number from 1 to 32767";
constexpr std::string_view kLine =
    "lineSpacing must be a multiple of single spacing above 0 up to 132 or {points} above 0 up to 1584, in "
    "hundredths, or null";
constexpr std::string_view kBefore =
    "spaceBefore must be a multiple of single spacing from 0 up to 132 or {points} from 0 up to 1584, in "
    "hundredths, or null";

TEST(ParagraphPatch, ReadsEachKeyWithItsMessage) {
  struct Case {
    std::string_view json, message;  // empty message: accepted
  };
  for (const Case& c : std::initializer_list<Case>{
           {R"({"level":8})", ""},
           {R"({"level":"promote","lineSpacing":1.5})", ""},
           {R"({"level":9})", kLevel},
           {R"({"level":-1})", kLevel},
           {R"({"level":2.0})", kLevel},
           {R"({"level":null})", kLevel},
           {R"({"bullet":null})", ""},
           {R"({"bullet":{"kind":"none","font":"x"}})", kBullet},
           {R"({"bullet":"none"})", kBullet},
           {R"({"bullet":{"kind":"number","scheme":"arabicPlain"}})", kScheme},
           {R"({"bullet":{"kind":"number","scheme":"arabicPeriod","startAt":0}})", kStart},
           {R"({"bullet":{"kind":"number","scheme":"arabicPeriod","startAt":32767}})", ""},
           {R"({"bullet":{"kind":"number","scheme":"arabicPeriod","x":1}})", kBullet},
           {R"({"bullet":{"kind":"char","char":"->"}})", ""},
           {R"({"bullet":{"kind":"char","char":""}})", kBullet},
           {R"({"bullet":{"kind":"char","char":"a\nb"}})", kBullet},
           {R"({"bullet":{"kind":"char","char":"*","font":""}})", kBullet},
           {R"({"bullet":{"kind":7}})", kBullet},
           {R"({"lineSpacing":0})", kLine},
           {R"({"spaceBefore":0})", ""},
           {R"({"lineSpacing":1.005})", kLine},
           {R"({"lineSpacing":{"points":1584}})", ""},
           {R"({"lineSpacing":{"points":1584.01}})", kLine},
           {R"({"spaceBefore":{"points":1,"x":2}})", kBefore},
           {R"({"spaceAfter":null,"other":1})", ""},
       }) {
    SCOPED_TRACE(c.json);
    const auto patch = parse_paragraph_patch(params(c.json));
    EXPECT_EQ(patch ? std::string() : patch.error(), c.message);
  }
  const auto patch = parse_paragraph_patch(
      params(R"({"level":3,"bullet":{"kind":"number","scheme":"romanUcPeriod","startAt":4},"spaceAfter":{"points":6}})"));
  ASSERT_TRUE(patch);
  EXPECT_EQ(patch->level, (decltype(patch->level){u8{3}}));
  EXPECT_EQ(std::get<ParagraphBullet>(patch->bullet), ParagraphBullet(BulletNumber{"romanUcPeriod", 4}));
  EXPECT_EQ(std::get<TextSpacing>(patch->spaceAfter), (TextSpacing{TextSpacing::Unit::Points, 6}));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(patch->lineSpacing));
}

TEST(ParagraphPatch, ListsOfFormatsHaveOneMessage) {
  struct Case {
    std::string_view json;
    bool valid;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"[]", true},
           {"null", false},
           {"{}", false},
           {R"([{}])", true},
           {R"([{"bullet":{"kind":"number","scheme":"hebrew2Minus"}}])", true},
           {R"([{"bullet":{"kind":"number","scheme":""}}])", false},
           {R"([{"rtl":null}])", false},
           {R"([{"colour":"#abc"}])", false},
           {R"([{"bulletColor":"#abc"}])", true},
           {R"([{"bulletColor":"accent7"}])", false},
           {R"([{"bulletSize":0.25},{"bulletSize":{"points":18}}])", true},
           {R"([{"bulletSize":4.5}])", false},
           {R"([{"bulletSize":{"points":18.005}}])", false},
           {R"([{"tabs":[{"position":914400},{"position":-5,"align":"decimal"}]}])", true},
           {R"([{"tabs":[{"position":1.0}]}])", false},
           {R"([{"tabs":[{"position":1,"align":"justify"}]}])", false},
           {R"([{"level":"demote"}])", false},
           {R"([{"level":9}])", false},
           {R"([{"align":"justify","rtl":true,"marginLeft":1,"indent":-1}])", true},
           {R"([{"align":"start"}])", false},
       }) {
    SCOPED_TRACE(c.json);
    const auto message = validate_paragraph_formats(params(c.json));
    EXPECT_EQ(!message, c.valid);
    if (message) {
      EXPECT_EQ(*message,
                "paragraphs must be paragraph formats: level 0…8, bullet none, char or number, lineSpacing, "
                "spaceBefore, spaceAfter, align, rtl, marginLeft, indent");
    }
  }
}

}  // namespace
}  // namespace q7::model
