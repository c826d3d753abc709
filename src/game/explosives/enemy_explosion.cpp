/*
 * Carries one blast from spawn to release. configure stores the blast's values, on_pool_spawn
 * applies them to the shape and collision layers and announces the blast, and the physics step
 * then offers hits and counts the age. Since the spawn hook is what reads the radius, team and
 * harmful flag, configure has to run before it. on_pool_release brings back the values saved by
 * configure.
 */
#include "game/explosives/enemy_explosion.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/canvas.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

EnemyExplosion::EnemyExplosion() {
    damage_type = Damage::Type::EXPLOSION;
    team = Damage::Team::ENEMY;
}

void EnemyExplosion::bind(ClassBuilder<EnemyExplosion>& b) {
    b.property("radius", &EnemyExplosion::radius)
        .property("harmful", &EnemyExplosion::harmful)
        .property("damage_window", &EnemyExplosion::damage_window)
        .property("lifetime", &EnemyExplosion::lifetime)
        .property("shake", &EnemyExplosion::shake)
        .property("shake_duration", &EnemyExplosion::shake_duration)
        .property("sound_key", &EnemyExplosion::sound_key)
        .property("show_placeholder", &EnemyExplosion::show_placeholder)
        .property("core_color", &EnemyExplosion::core_color)
        .property("outer_color", &EnemyExplosion::outer_color);
}

double EnemyExplosion::shake_for(double strength, double blast_radius) {
    // A radius of 33 gives 33 / 22 = 1.5, so a strength of 3 becomes 4.5; a radius of 5 stops at
    // the lower limit and gives 1.5.
    return strength * std::clamp(blast_radius / REFERENCE_RADIUS, MIN_SHAKE_SCALE, MAX_SHAKE_SCALE);
}

void EnemyExplosion::_ready() {
    Super::_ready();
    // Colliders keep their shape by value, so resizing this one touches no other blast.
    for (const auto& child : children()) {
        if (auto* collider = dynamic_cast<Collider*>(child.get())) {
            _shape = collider;
            break;
        }
    }
    // Only a scene without a collider child gets this circle; otherwise the first one found is
    // resized at each spawn.
    if (!_shape) _shape = add_new_child<Collider>(ShapeDef::circle(static_cast<float>(radius)));
    set_z_index(DRAW_ORDER);
}

void EnemyExplosion::configure(double blast_radius, int blast_damage, Damage::Team blast_team,
                               bool blast_harmful) {
    // Saved once per instance: a second configure before the release would otherwise store the
    // first blast's values as the defaults.
    if (!_defaults_stored) {
        _defaults = {radius, damage, team, harmful};
        _defaults_stored = true;
    }
    radius = blast_radius;
    damage = blast_damage;
    team = blast_team;
    harmful = blast_harmful;
}

void EnemyExplosion::on_pool_spawn() {
    _age = 0.0;
    // Ids left from the previous blast would keep this one from hitting the same hurtboxes.
    _met.clear();
    damage_type = Damage::Type::EXPLOSION;
    // The collider keeps the previous blast's size until it is set here.
    if (Collider* shape = _shape.get()) shape->set_radius(static_cast<float>(radius));
    active = harmful;
    _apply_layers();
    if (auto* sprite = get_node_as<AnimatedSprite>("Sprite")) {
        // A reused sprite may still stand at the frame where its last blast ended.
        sprite->set_frame(0);
        sprite->play();
    }
    _announce();
}

void EnemyExplosion::on_pool_release() {
    active = false;
    owner_slot = -1;
    if (_defaults_stored) {
        radius = _defaults.radius;
        damage = _defaults.damage;
        team = _defaults.team;
        harmful = _defaults.harmful;
    }
}

void EnemyExplosion::_apply_layers() {
    set_collision_layer(Layers::attack_layer(team));
    // The same side rule as every blast, radial damage included.
    set_collision_mask(Layers::blast_targets(team));
}

void EnemyExplosion::_announce() {
    if (Events* events = Services::of(this).events()) {
        events->explosion.emit(global_position(), static_cast<float>(radius),
                               static_cast<int>(team));
        if (shake > 0.0) {
            events->screen_shake.emit(static_cast<float>(shake_for(shake, radius)),
                                      static_cast<float>(shake_duration));
        }
    }
    if (AudioManager* audio = Services::of(this).audio_manager();
        audio != nullptr && !sound_key.empty()) {
        audio->play_sfx(sound_key);
    }
}

void EnemyExplosion::_physics_process(double delta) {
    Super::_physics_process(delta);
    _age += delta;
    if (active) {
        // The age already includes this step: with a window of 0.1 and steps of 0.04, hits are
        // offered at 0.04 and 0.08, and the step at 0.12 closes the window.
        if (_age > damage_window) {
            active = false;
        } else {
            _offer_overlaps();
        }
    }
    if (_age >= lifetime) _release_self();
}

void EnemyExplosion::_offer_overlaps() {
    // Weak handles: a hit's listeners may free what overlaps before the loop reaches it.
    std::vector<Ref<HurtboxComponent>> inside;
    // Collecting first also keeps apply_hit from running while the list of overlaps is being
    // walked.
    for (OverlapArea* area : overlapping_areas()) {
        if (auto* hurtbox = dynamic_cast<HurtboxComponent*>(area)) inside.emplace_back(hurtbox);
    }
    for (const Ref<HurtboxComponent>& ref : inside) {
        if (HurtboxComponent* hurtbox = ref.get()) apply_hit(hurtbox);
    }
}

void EnemyExplosion::apply_hit(HurtboxComponent* hurtbox) {
    if (!active || hurtbox == nullptr || _was_met(hurtbox->instance_id())) return;
    // Recorded before the base call, so a listener that leads back here with the same hurtbox
    // finds it already met.
    _met.push_back(hurtbox->instance_id());
    Super::apply_hit(hurtbox);
}

bool EnemyExplosion::_was_met(uint64_t hurtbox_id) const {
    return std::find(_met.begin(), _met.end(), hurtbox_id) != _met.end();
}

void EnemyExplosion::_release_self() {
    Pools::give_back(this);
}

void EnemyExplosion::_draw(Canvas& canvas) {
    if (!show_placeholder) return;
    // t goes from 0 to 1 over the lifetime; the floor of 0.01 prevents a division by zero.
    const double t = std::clamp(_age / std::max(lifetime, 0.01), 0.0, 1.0);
    const auto r = static_cast<float>(radius);
    Color outer = outer_color;
    outer.a *= static_cast<float>(1.0 - t);
    // The outer disc grows from 0.6 to 1.1 times the radius as it fades.
    canvas.draw_circle({}, r * static_cast<float>(0.6 + 0.5 * t), outer);
    // The core's opacity reaches zero at half the lifetime and would turn negative after it. At t
    // = 0.25 it is drawn at half opacity and about 0.41 times the radius.
    if (t < 0.5) {
        Color core = core_color;
        core.a *= static_cast<float>(1.0 - 2.0 * t);
        canvas.draw_circle({}, r * 0.55f * static_cast<float>(1.0 - t), core);
    }
}

}  // namespace tarvik
