// The six effects of an image entry, by number, and their entry words.
#pragma once

#include <string_view>

enum EffectId { Twirl = 1, Flip = 2, Invert = 3, FadeOut = 4, Wipe = 5, DropOut = 6 };

constexpr int EFFECT_COUNT = 6;

// "Twirl", "Flip", "Invert", "FadeOut", "Wipe", "DropOut"; empty for any other number.
constexpr std::string_view EffectName(int effect) {
  constexpr std::string_view NAMES[] = {"", "Twirl", "Flip", "Invert", "FadeOut", "Wipe", "DropOut"};
  return effect >= 1 && effect <= EFFECT_COUNT ? NAMES[effect] : std::string_view{};
}
