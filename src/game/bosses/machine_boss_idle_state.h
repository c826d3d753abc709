// MachineBossIdleState: between attacks the boss rolls back to its home position, waits (the
// wait divided by its phase speed) and draws its next attack by weight, never the one before
// while another is possible. With nothing to draw it keeps waiting and draws again.
#pragma once

#include <string>
#include <vector>

#include "engine/object/object.h"
#include "game/bosses/machine_boss_state.h"
#include "game/core/ticks.h"

namespace tarvik {

class MachineBossAttack;

class MachineBossIdleState : public MachineBossState {
    TARVIK_CLASS(MachineBossIdleState, MachineBossState)

public:
    /// s between two draws that found nothing.
    static constexpr double RETRY_TIME = 0.3;

    MachineBossIdleState() = default;
    static void bind(ClassBuilder<MachineBossIdleState>& b);

    /// s at speed factor 1.
    double idle_time = 0.9;
    /// px/s back toward home; 0 or less stays put.
    double return_speed = 60.0;

    /// The attacks that may be drawn now, in child order, minus the last one while another
    /// remains.
    std::vector<MachineBossAttack*> candidates() const;
    /// One weighted draw from the candidates with the boss's generator; null when there is
    /// none or their weights sum to 0 or less.
    MachineBossAttack* draw_attack() const;
    const std::string& last_attack() const { return _last_attack; }

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    Countdown _wait;
    std::string _last_attack;
};

}  // namespace tarvik
