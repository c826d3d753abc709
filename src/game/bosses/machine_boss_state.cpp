/*
 * Resolves a state's boss from its actor first, then from the parent of its machine.
 */
#include "game/bosses/machine_boss_state.h"

#include "game/bosses/machine_boss.h"

namespace tarvik {

MachineBoss* MachineBossState::boss() const {
    if (auto* as_boss = dynamic_cast<MachineBoss*>(actor())) return as_boss;
    return dynamic_cast<MachineBoss*>(machine() ? machine()->parent() : nullptr);
}

}  // namespace tarvik
