#pragma once
// Transition kinds with their default options, and animation effect names
// with their classes, default durations and media commands. Names compare
// whole, byte for byte.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "slides-model/records/deck.hpp"

namespace q7::model {

// The kind's default option; none for kinds that take no option and for
// unknown kinds.
std::optional<std::string_view> default_transition_option(std::string_view kind);
// The effect's default duration; 500 for effects without one.
u32 default_animation_duration_ms(std::string_view effect);
Transition default_transition();
// "entrance", "emphasis", "exit", "path" or "media"; none for unknown names.
std::optional<std::string_view> animation_effect_class(std::string_view effect);

struct MediaCommandPreset {
  std::string_view command;
  std::uint32_t code;
  std::array<std::string_view, 2> accepted;  // texts that stand for it; an empty second when one
};
// The row of "play", "pause" or "stop".
std::optional<MediaCommandPreset> media_command_preset(std::string_view effect);

}  // namespace q7::model
