// MachineDeadState: the death of machines (drone, helicopter, tank, turret): a chain of small
// harmless blasts, one larger final blast with a screen shake, a dark wreck that lies for a
// while and fades; a flying machine falls first and blows up on landing; a machine that
// destroyed itself simply vanishes. A "death_<type>" animation of the sprite draws the death.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/resource/resource_fwd.h"
#include "game/core/damage.h"
#include "game/enemies/enemy_state.h"

namespace tarvik {

class MachineDeadState : public EnemyState {
    TARVIK_CLASS(MachineDeadState, EnemyState)

public:
    /// s a vanished machine is kept before it is freed.
    static constexpr double VANISH_TIME = 0.05;
    /// s a lasered machine's empty wreck is kept.
    static constexpr double LASER_WRECK_TIME = 0.1;
    static constexpr double WRECK_FADE_TIME = 0.5;
    static constexpr double FINAL_SHAKE_TIME = 0.3;
    /// The chain's pace for FIRE, as a share of chain_interval.
    static constexpr double FIRE_INTERVAL_SCALE = 1.6;
    static constexpr int FIRE_EXTRA_BLASTS = 2;

    MachineDeadState();
    ~MachineDeadState() override;
    static void bind(ClassBuilder<MachineDeadState>& b);

    std::shared_ptr<SceneAsset> explosion_scene;
    bool falls = false;  ///< flying machines fall before their final blast
    int chain_count = 3;
    double chain_interval = 0.15;
    /// Where small blasts go off, relative to the enemy; its centre is the final blast's point.
    Rect2 chain_area{-12.0f, -24.0f, 24.0f, 20.0f};
    double small_radius = 9.0;
    double final_radius = 26.0;
    double wreck_time = 1.6;
    Color wreck_color{0.22f, 0.2f, 0.2f, 1.0f};
    Color burn_color{0.12f, 0.08f, 0.06f, 1.0f};
    Color laser_color{0.6f, 1.0f, 1.0f, 1.0f};
    Vector2 blast_velocity{60.0f, -160.0f};  ///< px/s, x mirrored by the push side
    double fall_spin_speed = 6.0;            ///< rad/s
    double max_fall_time = 3.0;
    double final_shake = 4.0;
    /// An undrawn death leaves the sprite's animation running instead of freezing it.
    bool keep_sprite_playing = false;
    /// Nodes of the enemy hidden when the death is drawn (barrels, rotors).
    std::vector<std::string> hide_on_drawn_death;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    Damage::Type damage_type() const { return _type; }
    int blasts_left() const { return _blasts_left; }
    bool final_blast_done() const { return _final_done; }
    bool is_vanishing() const { return _vanishing; }
    bool is_drawn() const { return _drawn; }
    bool is_ending() const { return _ending; }

private:
    void _chain_step(double delta);
    void _final_blast();
    void _spin(double speed, double delta) const;
    void _end(double fade);

    Damage::Type _type = Damage::Type::BULLET;
    int _blasts_left = 0;
    double _next_blast = 0.0;
    bool _final_done = false;
    double _wreck_left = 0.0;
    double _fallen = 0.0;
    bool _ending = false;
    bool _vanishing = false;
    bool _drawn = false;
    Rng _rng;
};

}  // namespace tarvik
