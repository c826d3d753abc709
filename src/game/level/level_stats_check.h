// LevelStatsCheck: whether a level's statistics may go into the save file. They reach the
// recorder from this world's run state or, on an online client, from the room server, so a
// value out of range or of the wrong type (a negative time, a NaN accuracy, a rank outside
// S..D, an unknown level id) is refused before SaveManager merges it into the stored bests.
#pragma once

#include <string>

#include "engine/core/variant.h"

namespace tarvik {

class LevelStatsCheck {
public:
    /// Empty when the statistics may be stored, else what is wrong with them.
    static std::string problem(const Dictionary& stats);
};

}  // namespace tarvik
