// SfxRecipe: one sound effect of the placeholder set: the key the game plays it by (its file is
// "sfx/<key>.wav") and the function that synthesises it.
#pragma once

#include <string_view>
#include <vector>

#include "tools/sound/synth.h"

namespace tarvik {

struct SfxRecipe {
    std::string_view key;
    Sound (*make)();
};

using SfxRecipes = std::vector<SfxRecipe>;

}  // namespace tarvik
