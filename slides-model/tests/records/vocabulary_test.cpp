#include "slides-model/records/vocabulary.hpp"

#include <gtest/gtest.h>

namespace q7::model {
namespace {

TEST(Vocabulary, TransitionOptionsAndTheDefaultTransition) {
  EXPECT_EQ(default_transition_option("fade"), "smoothly");
  EXPECT_EQ(default_transition_option("cut"), "none");
  EXPECT_EQ(default_transition_option("fly-through"), "in");
  EXPECT_FALSE(default_transition_option("dissolve"));
  EXPECT_FALSE(default_transition_option("Fade"));
  EXPECT_FALSE(default_transition_option(""));

  Transition expected;
  expected.kind = "none";
  expected.duration = 2000;
  expected.advanceOnClick = true;
  EXPECT_EQ(default_transition(), expected);
}

TEST(Vocabulary, EffectDurationsClassesAndMediaCommands) {
  struct Case {
    std::string_view effect;
    u32 duration;
    std::optional<std::string_view> effect_class;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"appear", 1, "entrance"},
           {"credits", 15000, "entrance"},
           {"exit-swivel", 5000, "exit"},
           {"exit-fade", 500, "exit"},
           {"spin", 2000, "emphasis"},
           {"fade", 500, "entrance"},
           {"path-up", 500, "path"},
           {"path-down-left", 500, std::nullopt},
           {"stop", 500, "media"},
           {"pause", 500, "media"},
           {"zip", 500, "entrance"},
           {" fade", 500, std::nullopt},
           {"fly", 500, std::nullopt},
       }) {
    SCOPED_TRACE(c.effect);
    EXPECT_EQ(default_animation_duration_ms(c.effect), c.duration);
    EXPECT_EQ(animation_effect_class(c.effect), c.effect_class);
  }
  const auto pause = media_command_preset("pause");
  ASSERT_TRUE(pause);
  EXPECT_EQ(pause->command, "togglePause");
  EXPECT_EQ(pause->code, 2u);
  const auto play = media_command_preset("play");
  ASSERT_TRUE(play);
  EXPECT_EQ(play->command, "playFrom(0.0)");
  EXPECT_EQ(play->code, 1u);
  EXPECT_EQ(play->accepted[0], "playFrom(");
  EXPECT_FALSE(media_command_preset("Play"));
}

}  // namespace
}  // namespace q7::model
