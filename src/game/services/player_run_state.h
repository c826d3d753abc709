// PlayerRunState: one player slot's part of the run (score, lives, grenades, unbanked hostages
// and the level's shot counts). A plain record: GameState changes it and emits the signals, and
// an online client overwrites it from snapshots.
#pragma once

#include <algorithm>

namespace tarvik {

struct PlayerRunState {
    int slot = 0;
    int lives = 3;
    int grenades = 10;
    int score = 0;
    /// Freed by this slot and not yet banked at a checkpoint; lost on death.
    int hostages_freed = 0;
    int shots_fired = 0;  ///< in the current level
    int shots_hit = 0;    ///< at most one per shot

    /// shots_hit / shots_fired within 0..1, and 0 before the first shot.
    double accuracy() const {
        if (shots_fired <= 0) return 0.0;
        return std::clamp(static_cast<double>(shots_hit) / shots_fired, 0.0, 1.0);
    }
};

}  // namespace tarvik
