// EnemyDeadState: the death of infantry and animals. The body reacts to the kind of damage
// that killed it (thrown back, blown up and spinning, burnt and shrinking, cut down, flattened,
// gone into a pit), lies for its record's corpse time and fades out, then is freed. When the
// sprite has a "death_<type>" animation the death is drawn by it instead of the built-in poses.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "game/core/damage.h"
#include "game/enemies/enemy_state.h"

namespace tarvik {

class EnemyDeadState : public EnemyState {
    TARVIK_CLASS(EnemyDeadState, EnemyState)

public:
    static constexpr const char* DEATH_ANIMATION_PREFIX = "death_";
    /// s a corpse lies without a record.
    static constexpr double DEFAULT_CORPSE_TIME = 1.0;

    EnemyDeadState() = default;
    static void bind(ClassBuilder<EnemyDeadState>& b);

    Vector2 knockback_velocity{70.0f, -120.0f};   ///< px/s, x mirrored by the push side
    Vector2 explosion_velocity{140.0f, -300.0f};  ///< px/s
    double spin_speed = 14.0;                     ///< rad/s of a blown-up body in the air
    double burn_shrink_speed = 1.5;               ///< height scale per s
    Color burnt_color{0.25f, 0.12f, 0.08f, 1.0f};
    Color laser_color{0.6f, 1.0f, 1.0f, 1.0f};
    Color melee_color{1.0f, 0.35f, 0.3f, 1.0f};
    double fade_time = 0.4;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    Damage::Type damage_type() const { return _type; }
    bool is_drawn() const { return _drawn; }
    bool is_fading() const { return _fading; }
    double time_left() const { return _time_left; }

private:
    void _pose(double delta);
    void _start_fade();

    Damage::Type _type = Damage::Type::BULLET;
    double _time_left = 0.0;
    bool _fading = false;
    bool _drawn = false;
};

}  // namespace tarvik
