#include "game/bosses/arena_boss_dormant_state.h"

#include "game/bosses/arena_boss.h"

namespace tarvik {

void ArenaBossDormantState::bind(ClassBuilder<ArenaBossDormantState>& b) {
    b.property("hidden_while_dormant", &ArenaBossDormantState::hidden_while_dormant);
}

void ArenaBossDormantState::enter(const Dictionary& /*msg*/) {
    ArenaBoss* b = boss();
    if (!b) return;
    b->set_vulnerable(false);
    b->set_contact_active(false);
    // An activation in the frame the boss entered the level came first; it stays awake.
    if (hidden_while_dormant && !b->is_active()) b->set_visible(false);
}

}  // namespace tarvik
