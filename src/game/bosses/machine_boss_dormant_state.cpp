/*
 * Hides the boss node on entry and does nothing else.
 */
#include "game/bosses/machine_boss_dormant_state.h"

#include "game/bosses/machine_boss.h"

namespace tarvik {

void MachineBossDormantState::enter(const Dictionary& /*msg*/) {
    if (MachineBoss* owner = boss()) owner->set_visible(false);
}

}  // namespace tarvik
