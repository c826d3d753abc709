// MachineBossDormantState: the first state of every machine boss: hidden until activate().
#pragma once

#include "game/bosses/machine_boss_state.h"

namespace tarvik {

class MachineBossDormantState : public MachineBossState {
    TARVIK_CLASS(MachineBossDormantState, MachineBossState)

public:
    MachineBossDormantState() = default;

    void enter(const Dictionary& msg) override;
};

}  // namespace tarvik
