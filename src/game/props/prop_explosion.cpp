/*
 * Runs one pooled blast from its spawn to its return. setup picks the side and the damage,
 * on_pool_spawn turns the side into a collision mask and announces the blast, and _physics_process
 * ends first the damage and later the whole blast. on_pool_release puts back the scene's own
 * values. The mask is built from team at spawn, so setup has to run before that to change whom the
 * blast finds.
 */
#include "game/props/prop_explosion.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/core/layers.h"
#include "game/fx/area_blast.h"
#include "game/services/pools.h"

namespace tarvik {

namespace {

constexpr BlastDiscs DISCS{.grow_from = 0.5, .grow_by = 0.5, .core_share = 0.45, .core_end = 0.6};

}  // namespace

PropExplosion::PropExplosion() {
    set_z_index(DRAW_ORDER);
    damage_type = Damage::Type::EXPLOSION;
}

void PropExplosion::bind(ClassBuilder<PropExplosion>& b) {
    b.property("radius", &PropExplosion::radius)
        .property("deals_damage", &PropExplosion::deals_damage)
        .property("active_time", &PropExplosion::active_time)
        .property("lifetime", &PropExplosion::lifetime)
        .property("shake_intensity", &PropExplosion::shake_intensity)
        .property("shake_duration", &PropExplosion::shake_duration)
        .property("hit_stop_duration", &PropExplosion::hit_stop_duration)
        .property("sound_key", &PropExplosion::sound_key)
        .property("draw_placeholder", &PropExplosion::draw_placeholder)
        .property("outer_color", &PropExplosion::outer_color)
        .property("core_color", &PropExplosion::core_color);
}

uint32_t PropExplosion::mask_for(Damage::Team team) {
    switch (team) {
        case Damage::Team::PLAYER:
            return Layers::ENEMY_HURTBOX | Layers::DESTRUCTIBLE;
        case Damage::Team::ENEMY:
            return Layers::PLAYER_HURTBOX;
        // NEUTRAL leaves the switch for the return below, which covers both sides and the props.
        case Damage::Team::NEUTRAL:
            break;
    }
    return Layers::ENEMY_HURTBOX | Layers::PLAYER_HURTBOX | Layers::DESTRUCTIBLE;
}

void PropExplosion::_ready() {
    HitboxComponent::_ready();
    _remember_scene_values();
    damage_type = Damage::Type::EXPLOSION;
    _shape();
    // Until the pools activate it, it hurts nothing.
    set_collision_layer(0);
    set_collision_mask(0);
}

void PropExplosion::_remember_scene_values() {
    // A fresh node may be set up before it is ready, so this may be the first look.
    if (_remembered) return;
    // Once setup has written team or damage, another look would store those as the scene's values;
    // the flag keeps the first ones.
    _remembered = true;
    _scene_team = team;
    _scene_damage = damage;
}

void PropExplosion::setup(Damage::Team p_team, int damage_amount) {
    // This must come before the two writes below, which overwrite what it saves.
    _remember_scene_values();
    team = p_team;
    // 0 is a real amount and is taken; a negative one leaves the damage as it is.
    if (damage_amount >= 0) damage = damage_amount;
}

void PropExplosion::on_pool_spawn() {
    _age = 0.0;
    _ended = false;
    active = deals_damage;
    damage_type = Damage::Type::EXPLOSION;
    // The radius is applied at each spawn, so a change to the property since the last one takes
    // effect.
    _shape()->set_radius(static_cast<float>(radius));
    set_collision_layer(0);
    set_collision_mask(deals_damage ? mask_for(team) : 0);
    _announce();
}

void PropExplosion::on_pool_release() {
    _remember_scene_values();
    team = _scene_team;
    damage = _scene_damage;
    owner_slot = -1;
    active = false;
    set_collision_mask(0);
}

Collider* PropExplosion::_shape() {
    return blast_circle(*this, radius);
}

void PropExplosion::_announce() {
    announce_area_blast(*this);
}

void PropExplosion::_physics_process(double delta) {
    // The base step runs before the age is checked, so even a very short active_time leaves the
    // blast active for one step.
    HitboxComponent::_physics_process(delta);
    if (_ended) return;
    _age += delta;
    // With the defaults the damage ends at 0.1 s, while the blast stays visible until 0.35 s.
    if (_age >= active_time) active = false;
    if (_age >= lifetime) {
        _ended = true;
        active = false;
        Pools::give_back(this);
    }
}

void PropExplosion::_draw(Canvas& canvas) {
    if (!draw_placeholder || _ended) return;
    // The lower bound avoids a division by zero for a lifetime of 0; at age 0.07 of 0.35, t is
    // 0.2.
    const double t = std::clamp(_age / std::max(lifetime, 0.001), 0.0, 1.0);
    draw_blast_discs(canvas, DISCS, radius, t, outer_color, core_color);
}

}  // namespace tarvik
