/*
 * Runs an explosion's life from pool to pool. setup picks side and damage, on_pool_spawn restarts
 * the age, shapes the circle and announces the blast, and the physics step first switches the
 * hitbox off at active_time, then returns the node at lifetime. With the defaults it can hurt for
 * 0.1 s and stays for 0.4 s.
 */
#include "game/weapons/blast_area.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "game/core/layers.h"
#include "game/fx/area_blast.h"
#include "game/services/pools.h"

namespace tarvik {

namespace {

constexpr BlastDiscs DISCS{.grow_from = 0.55, .grow_by = 0.45, .core_share = 0.5, .core_end = 0.6};

}  // namespace

BlastArea::BlastArea() {
    set_z_index(DRAW_ORDER);
}

void BlastArea::bind(ClassBuilder<BlastArea>& b) {
    b.property("radius", &BlastArea::radius)
        .property("active_time", &BlastArea::active_time)
        .property("lifetime", &BlastArea::lifetime)
        .property("shake_intensity", &BlastArea::shake_intensity)
        .property("shake_duration", &BlastArea::shake_duration)
        .property("hit_stop_duration", &BlastArea::hit_stop_duration)
        .property("sound_key", &BlastArea::sound_key)
        .property("draw_placeholder", &BlastArea::draw_placeholder)
        .property("outer_color", &BlastArea::outer_color)
        .property("core_color", &BlastArea::core_color);
}

void BlastArea::_ready() {
    HitboxComponent::_ready();
    _remember_default_damage();
}

void BlastArea::_remember_default_damage() {
    // Only the first call stores: a scene damage of 30 is still remembered after a setup with 50,
    // so a later negative amount brings 30 back.
    if (_default_damage == NO_DEFAULT_DAMAGE) _default_damage = damage;
}

void BlastArea::setup(Damage::Team p_team, int damage_amount) {
    // A fresh node is set up before it is ready, so this may be the first look at the scene's
    // damage.
    _remember_default_damage();
    team = p_team;
    owner_slot = -1;
    damage = damage_amount < 0 ? _default_damage : damage_amount;
}

// Resets what the last use left behind. The layers follow team as it stands here; setup does not
// touch them.
void BlastArea::on_pool_spawn() {
    _age = 0.0;
    _ended = false;
    active = true;
    damage_type = Damage::Type::EXPLOSION;
    if (Collider* shape = _shape()) {
        shape->set_shape_kind(ShapeKind::CIRCLE);
        shape->set_radius(static_cast<float>(radius));
    }
    // No WORLD in either mask: a blast hurts through walls.
    set_collision_layer(Layers::attack_layer(team));
    set_collision_mask(Layers::attack_targets(team));
    _announce();
}

Collider* BlastArea::_shape() {
    // Every blast needs its own circle; a scene without one gets it here.
    return blast_circle(*this, radius);
}

void BlastArea::_announce() {
    announce_area_blast(*this);
}

void BlastArea::_physics_process(double delta) {
    // The hitbox steps before the age moves on, so it sees active as it stood before this step.
    HitboxComponent::_physics_process(delta);
    if (_ended) return;
    _age += delta;
    if (_age >= active_time) active = false;
    if (_age >= lifetime) _end();
}

void BlastArea::_end() {
    // Later steps then return early, so the node is given back once per use.
    _ended = true;
    active = false;
    Pools::give_back(this);
}

void BlastArea::_draw(Canvas& canvas) {
    if (!draw_placeholder) return;
    // A lifetime of zero counts as fully aged instead of dividing by zero; 0.1 s of 0.4 s gives
    // 0.25.
    const double t = std::clamp(lifetime > 0.0 ? _age / lifetime : 1.0, 0.0, 1.0);
    draw_blast_discs(canvas, DISCS, radius, t, outer_color, core_color);
}

}  // namespace tarvik
