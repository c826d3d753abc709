// PlayerDead: the soldier's death. The body is launched (or vanishes after a fall), tumbles to
// rest, and after the respawn delay it respawns or ends the slot's run, on the authority only.
#pragma once

#include "engine/core/math_types.h"
#include "game/core/damage.h"
#include "game/core/ticks.h"
#include "game/player/states/player_state.h"

namespace tarvik {

class PlayerDead : public PlayerState {
    TARVIK_CLASS(PlayerDead, PlayerState)

public:
    /// How fast a dead body's horizontal speed dies away, in px/s².
    static constexpr double GROUND_DRAG = 200.0;

    PlayerDead() = default;
    static void bind(ClassBuilder<PlayerDead>& b);

    /// px/s launch at death; x is mirrored by the facing, so the body flies backwards and up.
    Vector2 death_hop_velocity{-70.0f, -225.0f};
    /// px/s launch instead of the hop for an explosion.
    Vector2 explosion_launch_velocity{-125.0f, -325.0f};

    /// The type of the killing hit (read from the entry message's "damage_type").
    Damage::Type damage_type = Damage::Type::BULLET;

    /// Seconds left before the wait ends.
    double wait_left() const { return _timer.seconds_left(); }
    bool has_lives() const { return _has_lives; }
    bool is_done() const { return _done; }

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    Countdown _timer;
    bool _has_lives = true;
    bool _done = false;
    bool _fell = false;
};

}  // namespace tarvik
