// ArenaBossDormantState: the first state of every arena boss: nothing to hit, nothing that
// hurts, hidden unless told otherwise, until the boss is activated.
#pragma once

#include "game/bosses/arena_boss_state.h"

namespace tarvik {

class ArenaBossDormantState : public ArenaBossState {
    TARVIK_CLASS(ArenaBossDormantState, ArenaBossState)

public:
    ArenaBossDormantState() = default;
    static void bind(ClassBuilder<ArenaBossDormantState>& b);

    bool hidden_while_dormant = true;

    void enter(const Dictionary& msg) override;
};

}  // namespace tarvik
