/*
 * Finds the boss by a checked cast, null for another kind of actor, and runs the states'
 * countdown.
 */
#include "game/bosses/arena_boss_state.h"

#include "game/bosses/arena_boss.h"

namespace tarvik {

ArenaBoss* ArenaBossState::boss() const {
    return dynamic_cast<ArenaBoss*>(actor());
}

bool ArenaBossState::tick(double delta) {
    timer -= delta;
    return timer <= TIME_EPSILON;
}

}  // namespace tarvik
