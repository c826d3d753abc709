/*
 * Arms, ages and retires a pooled blast that is either an announced explosion or a self-drawn
 * puff. configure sets the side, size, damage and clock of one use; it is called directly, through
 * setup, or by on_pool_spawn with the defaults. The physics step then advances the age, offers the
 * overlapping hurtboxes to apply_hit while the blast is active, and gives it back to the pool at
 * the end of its lifetime.
 */
#include "game/bosses/boss_blast.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/render/canvas.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/fx/blast_announcement.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

BossBlast::BossBlast() {
    damage_type = Damage::Type::EXPLOSION;
    team = Damage::Team::ENEMY;
    active = false;
}

void BossBlast::bind(ClassBuilder<BossBlast>& b) {
    b.property("default_radius", &BossBlast::default_radius)
        .property("default_team", &BossBlast::default_team)
        .property("default_damage", &BossBlast::default_damage)
        .property("lifetime", &BossBlast::lifetime)
        .property("damage_window", &BossBlast::damage_window)
        .property("shake_px", &BossBlast::shake_px)
        .property("sound_key", &BossBlast::sound_key)
        .property("core_color", &BossBlast::core_color)
        .property("fire_color", &BossBlast::fire_color)
        .property("smoke_color", &BossBlast::smoke_color);
}

// Takes the first Collider among the children and adds a circle when there is none. The result is
// cached, so _ready and configure can both call it, in either order.
void BossBlast::_find_shape() {
    if (_shape) return;
    for (const auto& child : children()) {
        if (auto* collider = dynamic_cast<Collider*>(child.get())) {
            _shape = collider;
            return;
        }
    }
    _shape = add_new_child<Collider>(ShapeDef::circle(static_cast<float>(radius)));
}

void BossBlast::_ready() {
    Super::_ready();
    _find_shape();
    set_z_index(DRAW_ORDER);
}

// The position must be set before this call, since an explosion is announced at global_position()
// as it stands here. _age and _met are cleared because a pooled node still holds those of its last
// use.
void BossBlast::configure(double blast_radius, Damage::Team blast_team, int blast_damage,
                          bool as_explosion) {
    _configured = true;
    _explosion = as_explosion;
    _age.reset();
    _met.clear();
    radius = std::max(blast_radius, 1.0);
    team = blast_team;
    damage = blast_damage;
    damage_type = Damage::Type::EXPLOSION;
    active = damage > 0;
    // Without damage the blast has no layer and no mask, so it takes part in no collisions.
    if (!active) {
        set_collision_layer(0);
        set_collision_mask(0);
    } else if (team == Damage::Team::PLAYER) {
        set_collision_layer(Layers::PLAYER_PROJECTILE);
        set_collision_mask(Layers::PLAYER_ATTACK_TARGETS);
    } else {
        set_collision_layer(Layers::ENEMY_PROJECTILE);
        set_collision_mask(Layers::ENEMY_ATTACK_TARGETS);
    }
    _find_shape();
    // A shape other than a circle keeps its own size.
    if (Collider* shape = _shape.get(); shape && shape->shape().kind == ShapeKind::CIRCLE) {
        shape->set_radius(static_cast<float>(radius));
    }
    if (_explosion) {
        announce_blast(*this, {.at = global_position(),
                               .radius = radius,
                               .team = team,
                               .shake_intensity = active ? shake_px : 0.0,
                               .shake_duration = SHAKE_TIME});
        if (AudioManager* audio = Services::of(this).audio_manager(); audio && !sound_key.empty()) {
            audio->play_sfx(sound_key, active ? HURTING_DB : HARMLESS_DB);
        }
    } else if (active && shake_px > 0.0) {
        // A puff has no announcement to carry its shake, so a hurting one asks for it directly.
        if (Events* events = Services::of(this).events()) {
            events->screen_shake.emit(static_cast<float>(shake_px), static_cast<float>(SHAKE_TIME));
        }
    }
}

void BossBlast::setup(Damage::Team blast_team, int blast_damage) {
    // Only a negative damage takes the default: -1 becomes default_damage, while 0 stays 0 and
    // gives a harmless blast.
    configure(default_radius, blast_team, blast_damage < 0 ? default_damage : blast_damage);
}

void BossBlast::on_pool_spawn() {
    // A blast configured before this call keeps its settings; on_pool_release clears the flag for
    // the next use.
    if (!_configured) configure(default_radius, default_team, default_damage);
}

void BossBlast::on_pool_release() {
    _configured = false;
    active = false;
    owner_slot = -1;
}

void BossBlast::_physics_process(double delta) {
    Super::_physics_process(delta);
    _age.advance(delta);
    if (active) {
        // The step that reaches damage_window already offers no more hits, though the blast lives
        // on until its lifetime is over.
        if (_age.reached(damage_window)) {
            active = false;
        } else {
            _offer_overlaps();
        }
    }
    if (_age.reached(lifetime)) Pools::give_back(this);
}

void BossBlast::_offer_overlaps() {
    // Weak handles: a hit's listeners may free what overlaps before the loop reaches it.
    std::vector<Ref<HurtboxComponent>> inside;
    for (OverlapArea* area : overlapping_areas()) {
        if (auto* hurtbox = dynamic_cast<HurtboxComponent*>(area)) inside.emplace_back(hurtbox);
    }
    for (const Ref<HurtboxComponent>& ref : inside) {
        if (HurtboxComponent* hurtbox = ref.get()) apply_hit(hurtbox);
    }
}

void BossBlast::apply_hit(HurtboxComponent* hurtbox) {
    if (!active || hurtbox == nullptr) return;
    if (std::find(_met.begin(), _met.end(), hurtbox->instance_id()) != _met.end()) return;
    // Noted before the hit is passed on, so a listener that leads back here can't hit the same
    // hurtbox twice.
    _met.push_back(hurtbox->instance_id());
    Super::apply_hit(hurtbox);
}

void BossBlast::_draw(Canvas& canvas) {
    if (_explosion) return;
    const double k = std::clamp(_age.seconds() / std::max(lifetime, 0.01), 0.0, 1.0);
    // As k goes from 0 to 1 the smoke grows from 0.6 to 1.2 times the radius: 10.8 to 21.6 px for
    // a radius of 18. The fire disc shrinks against it, to half its size at the end.
    const auto r = static_cast<float>(radius * (0.6 + 0.6 * k));
    const auto fade = static_cast<float>(1.0 - k);
    Color smoke = smoke_color;
    smoke.a = 0.8f * fade;
    canvas.draw_circle({}, r, smoke);
    Color fire = fire_color;
    fire.a = fade;
    canvas.draw_circle({}, r * static_cast<float>(1.0 - 0.5 * k), fire);
    // The core's opacity reaches 0 just at k = 0.4, so it stops being drawn without a jump.
    if (k < 0.4) {
        Color core = core_color;
        core.a = static_cast<float>(1.0 - 2.5 * k);
        canvas.draw_circle({}, r / 2.0f, core);
    }
}

}  // namespace tarvik
