// SniperState: the base of the sniper's states ("Idle", "Aim"): the record as a SniperData, the
// clamped aim at the target and the laser line, a direct child "Laser" outside "Visual" that
// stops at the first wall.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "game/enemies/enemy_state.h"

namespace tarvik {

class SniperData;

class SniperState : public EnemyState {
    TARVIK_CLASS(SniperState, EnemyState)

public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* AIM = "Aim";
    static constexpr const char* LASER_PATH = "Laser";

    // What a sniper with a plain EnemyData record uses.
    static constexpr double DEFAULT_LASER_LENGTH = 400.0;
    static constexpr double DEFAULT_LASER_WIDTH = 1.0;
    static constexpr double DEFAULT_MAX_AIM_DEGREES = 70.0;

    SniperState() = default;

    /// The record as a SniperData; null when it is another kind or missing.
    SniperData* sniper_data() const;
    /// The "Laser" line, or null.
    Line* laser() const;
    /// Forward, or toward the target's aim point turned at most max_aim_degrees off it; forward
    /// when the target is behind or straight above or below.
    Vector2 aim_direction() const;
    /// Shows the laser from the muzzle along `direction`, cut at the first WORLD shape.
    void draw_laser(Vector2 direction, Color color) const;
    void hide_laser() const;

protected:
    /// Gravity, no horizontal speed, slide: the sniper never walks.
    void _stand(double delta) const;
    Color _laser_color() const;
    Color _laser_lock_color() const;
};

}  // namespace tarvik
