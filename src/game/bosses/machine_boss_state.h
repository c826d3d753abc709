// MachineBossState: the base of every machine-boss state; its actor is the boss.
#pragma once

#include "game/bosses/bosses_fwd.h"
#include "game/core/state.h"
#include "game/core/state_machine.h"  // State::machine() needs the full type

namespace tarvik {

class MachineBossState : public State {
    TARVIK_CLASS(MachineBossState, State)

public:
    MachineBossState() = default;

    /// The actor as a machine boss; null before the machine's start-up or under another actor.
    MachineBoss* boss() const;
    /// Called once at the end of the boss's start-up: states are ready before their boss, so
    /// one that needs the boss's nodes takes them here.
    virtual void on_boss_ready() {}
};

}  // namespace tarvik
