/*
 * Runs the death from the killing hit to the end of the respawn wait. enter() reads the damage
 * type, starts the timer and lets begin_death() launch the body and report whether lives remain.
 * That answer is kept until finish_death() needs it.
 */
#include "game/player/states/player_dead.h"

#include "engine/core/math.h"
#include "game/core/role.h"
#include "game/player/player.h"

namespace tarvik {
namespace {

/// The entry message's type; anything outside the enum (it may come from a message) is a shot.
Damage::Type damage_type_of(const Dictionary& msg) {
    const Variant value = msg.get("damage_type");
    if (!value.is_number()) return Damage::Type::BULLET;
    const int64_t type = value.to_int();
    // Checked before the cast, so a number such as -1 never becomes a Damage::Type.
    if (type < 0 || type >= Damage::TYPE_COUNT) return Damage::Type::BULLET;
    return static_cast<Damage::Type>(type);
}

}  // namespace

void PlayerDead::bind(ClassBuilder<PlayerDead>& b) {
    b.property("death_hop_velocity", &PlayerDead::death_hop_velocity)
        .property("explosion_launch_velocity", &PlayerDead::explosion_launch_velocity);
}

void PlayerDead::enter(const Dictionary& msg) {
    damage_type = damage_type_of(msg);
    _fell = damage_type == Damage::Type::FALL;
    _done = false;
    _has_lives = true;
    Player* p = player();
    if (!p) return;
    _timer.start(p->life.respawn_delay);
    const Vector2 launch =
        damage_type == Damage::Type::EXPLOSION ? explosion_launch_velocity : death_hop_velocity;
    _has_lives = p->life.begin_death(damage_type, launch);
}

void PlayerDead::physics_update(double delta) {
    Player* p = player();
    if (!p) return;
    // After a fall the body gets no gravity or movement, but the wait below still runs.
    if (!_fell) {
        p->movement.apply_gravity(delta);
        Vector2 v = p->velocity();
        // At 60 steps a second this takes about 3.3 px/s off per step, so a 70 px/s hop loses its
        // sideways speed in 0.35 s.
        v.x = math::move_toward(v.x, 0.0f, static_cast<float>(GROUND_DRAG * delta));
        p->set_velocity(v);
        p->move_and_slide();
    }
    if (_done || !Role::of(this).is_authority()) return;
    _timer.advance(delta);
    if (_timer.running()) return;
    // Set before the call: a respawn inside it leaves this state at once.
    _done = true;
    p->life.finish_death(_fell, _has_lives);
}

}  // namespace tarvik
